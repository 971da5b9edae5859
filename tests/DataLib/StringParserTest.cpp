/*
 * Checks a parser that moves a position through wide text and reports trouble by a stored message,
 * an exception or a caller's default. Most tests are tables that give the input, the expected
 * value, the error state and the next unread character, because the stopping point decides what a
 * following read sees. An error stays recorded until Set supplies a text or another error
 * overwrites it, and numeric reads with a default return that default in the meantime. Exceptions
 * need mThrowOnError as well as a read that permits them.
 */
#include "DataLib/StringParser.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <list>
#include <string>
#include <vector>

using Tando::ParserException;
using Tando::StringParser;

TEST(StringParser, DefaultParserReadsAnEmptyText)
{
    StringParser p;
    EXPECT_TRUE(p.EndOfString());
    // The end of the text reads as character 0, so callers can look ahead without testing the
    // length first.
    EXPECT_EQ(p.GetChar(0), 0);
    EXPECT_FALSE(p.HadError());
    EXPECT_FALSE(p.mThrowOnError);
    EXPECT_EQ(p.ReadInt(5), 5);
}

TEST(StringParser, GetCharStaysInsideTheText)
{
    std::wstring text = L"ab";
    StringParser p(text);
    // The argument is an offset from the current position, here 0, and anything outside the text
    // on either side gives 0. The extreme values check the bounds test over the full int range.
    EXPECT_EQ(p.GetChar(-1), 0);
    EXPECT_EQ(p.GetChar(0), L'a');
    EXPECT_EQ(p.GetChar(1), L'b');
    EXPECT_EQ(p.GetChar(2), 0);
    EXPECT_EQ(p.GetChar(INT_MAX), 0);
    EXPECT_EQ(p.GetChar(INT_MIN), 0);
}

TEST(StringParser, ReadIntCases)
{
    struct Case {
        const wchar_t* text;
        int value;
        bool error;
        wchar_t next; // character at the position afterwards
    };
    // Decimal values clamp, while hex ones are 32-bit patterns with the minus applied afterwards:
    // 0xFFFFFFFF is -1, and -0x123456789 is 1 because nine digits give all ones first. A leading 0
    // does not mean octal, so 08 is 8. A lone minus reads as 0 without error, but 0x without a
    // digit is an error, and the prefix is consumed by then, which leaves 'g' next in 0xg.
    const Case cases[] = {
        {L"0x1F", 31, false, 0},
        {L"-0x10", -16, false, 0},
        {L"0X", 0, true, 0},
        {L"0xg", 0, true, L'g'},
        {L"08", 8, false, 0},
        {L"-", 0, false, 0},
        {L"-x", 0, false, L'x'},
        {L"+5", 0, true, L'+'},
        {L"12abc", 12, false, L'a'},
        {L" \t\v\f\r\n42 ", 42, false, L' '},
        {L"\u00a042", 0, true, 0x00A0}, // a no-break space is not white space
        {L"\u0663", 0, true, 0x0663},   // nor is an Arabic-Indic digit a digit
        {L"2147483647", INT_MAX, false, 0},
        {L"-2147483648", INT_MIN, false, 0},
        {L"2147483648", INT_MAX, false, 0}, // clamps to the 32-bit range
        {L"-2147483649", INT_MIN, false, 0},
        {L"99999999999999999999999", INT_MAX, false, 0},
        {L"-99999999999999999999999", INT_MIN, false, 0},
        {L"0xFFFFFFFF", -1, false, 0},
        {L"0x80000000", INT_MIN, false, 0},
        {L"-0x80000000", INT_MIN, false, 0},
        {L"0x7fffffff", INT_MAX, false, 0},
        {L"0x123456789", -1, false, 0}, // more than eight digits: all bits set
        {L"-0x123456789", 1, false, 0},
        {L"0x00000000000000ff", 255, false, 0}, // leading zeros are not significant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        std::wstring text = c.text;
        StringParser p(text);
        EXPECT_EQ(p.ReadInt(), c.value);
        EXPECT_EQ(p.HadError(), c.error);
        if (c.error) {
            EXPECT_EQ(p.GetError(), L"Expecting Integer");
        }
        EXPECT_EQ(p.GetChar(0), c.next);
    }
}

TEST(StringParser, ReadIntWithDefault)
{
    std::wstring bad = L"abc";
    StringParser p(bad);
    // With a default, a failed read records no error, so the caller cannot tell a missing number
    // from one equal to the default.
    EXPECT_EQ(p.ReadInt(7), 7);
    EXPECT_FALSE(p.HadError());

    std::wstring good = L"5";
    p.Set(good);
    p.Error(L"earlier", false);
    EXPECT_EQ(p.ReadInt(7), 7); // no reading after an earlier error
    EXPECT_EQ(p.GetChar(0), L'5');
    EXPECT_EQ(p.GetError(), L"earlier");

    // Set clears the earlier error and puts the position at the start, so the same text can now be
    // read.
    p.Set(good);
    EXPECT_EQ(p.ReadInt(7), 5);
}

TEST(StringParser, ThrowsOnlyWhenAskedAndAllowed)
{
    std::wstring bad = L"x";
    StringParser p(bad);
    p.mThrowOnError = true;
    EXPECT_EQ(p.ReadInt(3), 3); // defaulted reads never throw
    EXPECT_FALSE(p.HadError());
    try {
        p.ReadInt();
        FAIL() << "no exception";
    } catch (const ParserException& e) {
        EXPECT_EQ(e.mMessage, L"Expecting Integer");
    }
    // The message is stored even when it is thrown, so code that catches the exception can still
    // ask the parser.
    EXPECT_TRUE(p.HadError());
    // The second argument decides whether this error may throw. The new text replaces the one
    // stored by the failed read.
    EXPECT_FALSE(p.Error(L"quiet", false));
    EXPECT_EQ(p.GetError(), L"quiet");
    EXPECT_THROW(p.Error(L"loud", true), ParserException);

    p.mThrowOnError = false;
    // Permission to throw is not enough while mThrowOnError is off; the call just returns false.
    EXPECT_FALSE(p.Error(L"loud", true));
}

TEST(StringParser, ReadIntOrFloatCases)
{
    struct Case {
        const wchar_t* text;
        float value;
        bool isFloat;
        bool error;
        wchar_t next;
    };
    // Both outputs start as (unchanged, true); a lone '.' leaves them so.
    const float unchanged = -123.0f;
    // isFloat follows the dot and not the value: 5. is a float, while 12 and 0x10 are integers.
    // Without a dot the text is handled as an integer, which explains why abc sets both outputs (0
    // and false) and a lone dot sets neither. With 1.5e3 the value is 1500, yet the position stops
    // at 'e', so the next read meets the exponent again.
    const Case cases[] = {
        {L"1.2.3", 1.2f, true, false, L'.'},
        {L"12", 12.0f, false, false, 0},
        {L".5", 0.5f, true, false, 0},
        {L"-.5", -0.5f, true, false, 0},
        {L"5.", 5.0f, true, false, 0},
        {L"  -2.25x", -2.25f, true, false, L'x'},
        {L"1.5e3", 1500.0f, true, false, L'e'}, // the exponent counts but stays unread
        {L"1.5e-1", 0.15f, true, false, L'e'},
        {L"1.5e", 1.5f, true, false, L'e'},
        {L"0x10", 16.0f, false, false, 0},
        {L"-", 0.0f, false, false, 0},
        {L".", unchanged, true, true, 0},
        {L"-.", unchanged, true, true, 0},
        {L"abc", 0.0f, false, true, L'a'},
        {L"1.0e400", FLT_MAX, true, false, L'e'}, // clamps to the finite range
        {L"-1.0e400", -FLT_MAX, true, false, L'e'},
        {L"1.0e39", FLT_MAX, true, false, L'e'},
        {L"1.0e-400", 0.0f, true, false, L'e'},
        {L"3.0e38", 3.0e38f, true, false, L'e'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        std::wstring text = c.text;
        StringParser p(text);
        // The sentinel is a value that no row produces by parsing, so an untouched output can be
        // told from a parsed 0.
        float value = unchanged;
        bool isFloat = true;
        p.ReadIntOrFloat(value, isFloat, false);
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(isFloat, c.isFloat);
        EXPECT_EQ(p.HadError(), c.error);
        EXPECT_EQ(p.GetChar(0), c.next);
    }
}

TEST(StringParser, ReadIntOrFloatErrorTexts)
{
    std::wstring dot = L".";
    StringParser p(dot);
    float v = 0;
    bool f = false;
    p.ReadIntOrFloat(v, f, false);
    EXPECT_EQ(p.GetError(), L"Expecting Number");
    p.Set(dot);
    p.mThrowOnError = true;
    // The third argument lets this read throw; the table test passes false to stay quiet.
    EXPECT_THROW(p.ReadIntOrFloat(v, f, true), ParserException);
}

TEST(StringParser, NumbersIgnoreTheNumericLocale)
{
    // A locale with a decimal comma, when the system has one.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* set = nullptr;
    for (const char* name : names) {
        // setlocale returns null for a locale that is not installed, so the loop stops at the
        // first one that took effect.
        if ((set = std::setlocale(LC_NUMERIC, name)) != nullptr)
            break;
    }
    std::wstring text = L"2.5";
    StringParser p(text);
    // A conversion that followed the locale would expect a comma, stop at the dot and return 2.
    EXPECT_FLOAT_EQ(p.ReadFloat(0.0f), 2.5f);
    // The locale belongs to the whole process, so it is set back before the possible skip. The
    // read above has been checked either way.
    std::setlocale(LC_NUMERIC, "C");
    if (set == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
}

TEST(StringParser, ReadFloatWithDefault)
{
    std::wstring bad = L"abc";
    StringParser p(bad);
    EXPECT_FLOAT_EQ(p.ReadFloat(4.5f), 4.5f);
    EXPECT_FALSE(p.HadError());
    std::wstring dot = L".";
    p.Set(dot);
    // A lone dot leaves the number unset inside the parser, so the default has to come back here
    // too.
    EXPECT_FLOAT_EQ(p.ReadFloat(4.5f), 4.5f);
    std::wstring good = L"2.5, 3";
    p.Set(good);
    EXPECT_FLOAT_EQ(p.ReadFloat(0.0f), 2.5f);
    // The float stops at the comma, which must be taken before the next number; ReadFloat then
    // skips the space by itself and accepts 3 without a dot.
    EXPECT_TRUE(p.CheckNextChar(L','));
    EXPECT_FLOAT_EQ(p.ReadFloat(0.0f), 3.0f);
    p.Set(good);
    p.Error(L"earlier", false);
    EXPECT_FLOAT_EQ(p.ReadFloat(9.0f), 9.0f);
}

TEST(StringParser, ReadStringCases)
{
    struct Case {
        const wchar_t* text;
        bool stopAtSpace;
        bool trim;
        const wchar_t* result;
        bool ok;
        wchar_t next;
    };
    // A bare string ends at a comma, and at white space if stopAtSpace is set. Quoted parts join
    // only when '+' directly follows the closing quote; a space before it ends the string, so the
    // second form yields just ab. On an error the output keeps what was gathered so far, and the
    // position stays at the offending character: "a\qb" gives a with 'q' next. Reaching the end of
    // the text without a closing quote is no error.
    const Case cases[] = {
        {L"  abc def", true, false, L"abc", true, L' '},
        {L" a b ,c", false, false, L"a b ", true, L','},
        {L" a b ,c", false, true, L"a b", true, L','},
        {L"a\\b", true, true, L"a\\b", true, 0}, // no escapes outside quotes
        {L"\"ab\"+  \"cd\" x", true, true, L"abcd", true, L' '},
        {L"\"ab\" + \"cd\"", true, true, L"ab", true, L' '},
        {L"\"ab\"+x", true, true, L"ab", false, L'x'},
        {L"\"ab", true, true, L"ab", true, 0},
        {L"\" ab \"", false, true, L" ab ", true, 0}, // a closed quote is not trimmed
        {L"\" ab ", false, true, L"ab", true, 0},     // an open one is, as a bare string
        {L"\"a,b c\"", true, true, L"a,b c", true, 0},
        {L"\"a\\\"b\\\\c\\nd\\te\"", true, true, L"a\"b\\c\nd\te", true, 0},
        {L"\"a\\qb\"", true, true, L"a", false, L'q'},
        {L"\"a\nb\"", true, true, L"a", false, L'\n'},
        {L"", true, true, L"", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        std::wstring text = c.text;
        StringParser p(text);
        // The old content must vanish in every row, even for an empty text.
        std::wstring out = L"old";
        EXPECT_EQ(p.ReadString(out, c.stopAtSpace, c.trim), c.ok);
        EXPECT_EQ(out, c.result);
        EXPECT_EQ(p.GetChar(0), c.next);
    }
}

TEST(StringParser, ReadStringErrorTexts)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* error;
    };
    // A backslash at the very end has no character to name, so its message stops after the
    // backslash. A raw line break inside quotes counts as a missing end quote.
    const Case cases[] = {
        {L"\"a\\qb\"", L"Invalid escape char: \\q"},
        {L"\"a\\", L"Invalid escape char: \\"},
        {L"\"a\nb\"", L"Missing end quote"},
        {L"\"a\"+b", L"Missing continued quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        std::wstring text = c.text;
        StringParser p(text);
        std::wstring out;
        EXPECT_FALSE(p.ReadString(out, true, true));
        EXPECT_EQ(p.GetError(), c.error);
        // String errors throw whenever the parser throws.
        p.Set(text);
        p.mThrowOnError = true;
        try {
            p.ReadString(out, true, true);
            // ADD_FAILURE lets the remaining rows run, whereas FAIL would return from the test.
            ADD_FAILURE() << "no exception";
        } catch (const ParserException& e) {
            EXPECT_EQ(e.mMessage, c.error);
        }
    }
}

TEST(StringParser, ReadStringReturningTheString)
{
    std::wstring text = L"  one two";
    StringParser p(text);
    EXPECT_EQ(p.ReadString(true, true), L"one");
    // The first read stopped at the space after one. This read skips it as leading space and, no
    // longer stopping at spaces, runs to the end.
    EXPECT_EQ(p.ReadString(false, true), L"two");
    EXPECT_TRUE(p.EndOfString());
}

TEST(StringParser, NarrowReadStringTestsTheLowByte)
{
    struct Case {
        std::wstring text;
        bool stopAtSpace;
        std::string result;
    };
    // Apart from the opening quote, characters are tested after being cut to one byte: 0x0120
    // keeps 0x20 and ends the string as a space would. The expected bytes a, 0xE9, b are written
    // as two literals because the hex escape would otherwise swallow the b as another digit.
    const Case cases[] = {
        {L"path/to.cfg", true, "path/to.cfg"},
        {L"\u0141x", true, "Ax"}, // U+0141 keeps its low byte 0x41
        {L"a\u0120b", true, "a"}, // U+0120 narrows to a space
        {L"a\u00e9b c", true,
         "a\xe9"
         "b"},                        // bytes from 128 up are not space
        {L"\"a\u0122b\"", true, "a"}, // U+0122 narrows to a closing quote
        {L"\u0122ab", true, "\"ab"},  // but only '"' itself opens one
        {L"a\u012Cb", false, "a"},    // U+012C narrows to a comma
        {L"\"a\\nb\"", true, "a\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(c.text));
        StringParser p(c.text);
        std::string out = "old";
        EXPECT_TRUE(p.ReadString(out, c.stopAtSpace, true));
        EXPECT_EQ(out, c.result);
    }
}

TEST(StringParser, ReadHTMLStringFoldsWhiteSpace)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* result;
        bool ok;
    };
    // A run of white space becomes one space, or two after a full stop, so "a.b. c" widens only
    // the gap after the second dot. A backslash before a line break gives a real line break and
    // removes the spaces around it. Quoted text keeps its spacing and has only its escapes
    // decoded. White space at either end is dropped, also before an invalid escape, so "bad \q"
    // leaves bad.
    const Case cases[] = {
        {L"Hello.   World  again", L"Hello.  World again", true},
        {L"one\\\n  two", L"one\ntwo", true},
        {L"one \\\n two  ", L"one\ntwo", true},
        {L"  lead\ttab\nfeed  ", L"lead tab feed", true},
        {L"a.b. c", L"a.b.  c", true},
        {L"\"  quoted  \\n text \"", L"  quoted  \n text ", true},
        {L"back\\\\slash", L"back\\slash", true},
        {L"bad \\q", L"bad", false},
        {L"", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        std::wstring text = c.text;
        StringParser p(text);
        std::wstring out = L"old"; // emptied first
        EXPECT_EQ(p.ReadHTMLString(out), c.ok);
        EXPECT_EQ(out, c.result);
        if (!c.ok) {
            EXPECT_EQ(p.GetError(), L"Invalid escape char: \\q");
        }
    }
}

TEST(StringParser, ReadBoolCases)
{
    struct Case {
        const wchar_t* text;
        bool value;
        bool error;
    };
    // The whole string has to match y, true, n or false in either case, so truex and yes both
    // fail. Quotes and surrounding spaces do not matter, and a failed read returns false, which
    // only HadError tells apart from a real false.
    const Case cases[] = {
        {L"Y", true, false},      {L"TRUE", true, false},  {L" true ", true, false}, {L"n", false, false},
        {L"False", false, false}, {L"\"y\"", true, false}, {L"1", false, true},      {L"yes", false, true},
        {L"", false, true},       {L"truex", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        std::wstring text = c.text;
        StringParser p(text);
        EXPECT_EQ(p.ReadBool(), c.value);
        EXPECT_EQ(p.HadError(), c.error);
        if (c.error) {
            EXPECT_EQ(p.GetError(), L"Expecting Boolean");
            // Set clears the recorded error and rewinds, so the throwing run starts from the same
            // state as the quiet one.
            p.Set(text);
            p.mThrowOnError = true;
            EXPECT_THROW(p.ReadBool(), ParserException);
        }
    }
}

TEST(StringParser, CheckAndEnsureNextChar)
{
    std::wstring text = L"  , x";
    StringParser p(text);
    EXPECT_TRUE(p.CheckNextChar(L','));
    // A failed check still moves past white space but leaves the character itself, so several
    // candidates can be tried in turn.
    EXPECT_FALSE(p.CheckNextChar(L','));
    EXPECT_EQ(p.GetChar(0), L'x'); // white space skipped, 'x' not taken
    EXPECT_FALSE(p.HadError());
    // Unlike CheckNextChar, a mismatch here records an error whose message names the expected
    // character.
    EXPECT_FALSE(p.EnsureNextChar(L';'));
    EXPECT_EQ(p.GetError(), L"Expecting ;");
    // Matching goes on although the error above is still stored, unlike numeric reads with a
    // default, which stop at an earlier error.
    EXPECT_TRUE(p.EnsureNextChar(L'x'));
    EXPECT_TRUE(p.EndOfString());
    EXPECT_FALSE(p.CheckNextChar(0)); // the terminating character is never taken
    p.mThrowOnError = true;
    EXPECT_THROW(p.EnsureNextChar(L'x'), ParserException);
}

TEST(StringParser, SetClearsTheErrorAndKeepsThrowing)
{
    std::wstring a = L"x";
    StringParser p(a);
    p.mThrowOnError = true;
    // Passing false records the error without throwing, although the parser is set to throw.
    p.Error(L"e", false);
    std::wstring b = L"9";
    p.Set(b);
    EXPECT_FALSE(p.HadError());
    EXPECT_TRUE(p.mThrowOnError);
    EXPECT_EQ(p.ReadInt(), 9);
}

TEST(StringParser, ReadIntList)
{
    std::wstring text = L"1, 2 ,3";
    StringParser p(text);
    std::vector<int> list = {99};
    // The last argument empties the list first, which removes the 99; with false the new numbers
    // are added behind the old ones.
    EXPECT_TRUE(Tando::StringParser_ReadIntList(p, list, true));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    std::wstring two = L"1 2";
    p.Set(two);
    std::list<int> appended = {0};
    // Without a comma the list simply ends, so the 2 stays unread and the call still succeeds.
    EXPECT_TRUE(Tando::StringParser_ReadIntList(p, appended, false));
    EXPECT_EQ(appended, (std::list<int>{0, 1}));

    std::wstring bad = L"1,x";
    p.Set(bad);
    EXPECT_FALSE(Tando::StringParser_ReadIntList(p, list, true));
    // Numbers read before the failure stay in the list, so a caller that gets false must expect a
    // partial result.
    EXPECT_EQ(list, (std::vector<int>{1}));
    EXPECT_EQ(p.GetError(), L"Expecting Integer");

    p.Set(bad);
    p.mThrowOnError = true;
    EXPECT_THROW(Tando::StringParser_ReadIntList(p, list, true), ParserException);

    // Blank text is a valid empty list and no error, although a plain ReadInt would fail on it.
    std::wstring empty = L"   ";
    p.Set(empty);
    EXPECT_TRUE(Tando::StringParser_ReadIntList(p, list, true));
    EXPECT_TRUE(list.empty());
}

TEST(StringParser, ReadStringListWideAndNarrow)
{
    std::wstring text = L"a, \"b c\", d";
    StringParser p(text);
    std::vector<std::wstring> wide = {L"old"};
    EXPECT_TRUE(Tando::StringParser_ReadStringList(p, wide, true));
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"a", L"b c", L"d"}));

    p.Set(text);
    std::list<std::string> narrow = {"old"};
    EXPECT_TRUE(Tando::StringParser_ReadStringList(p, narrow, false));
    // The same wide text fills a narrow list, since the element type selects the matching
    // ReadString; the comma inside the quotes would be data, and the quotes themselves are gone.
    EXPECT_EQ(narrow, (std::list<std::string>{"old", "a", "b c", "d"}));

    // A missing comma ends the list; a bad string still counts as read.
    std::wstring stop = L"a b, c";
    p.Set(stop);
    EXPECT_TRUE(Tando::StringParser_ReadStringList(p, wide, true));
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"a"}));
    std::wstring bad = L"\"a\\q\", b";
    p.Set(bad);
    EXPECT_TRUE(Tando::StringParser_ReadStringList(p, wide, true));
    // The return value does not reveal a bad string, unlike in the integer list, so callers have
    // to ask HadError.
    EXPECT_TRUE(p.HadError());
}
