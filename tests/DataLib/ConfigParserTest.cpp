/*
 * Checks the configuration reader by writing small UTF-16 files into a scratch folder made for
 * each test, pulling items from them with ReadNext and comparing both the items and the error
 * text. Most tests go through ReadAll, which turns a whole read into a list of strings, and the
 * fixture wraps it once for a reader that records errors and once for one that throws them. Line
 * numbers in the expected errors count from 0 and show how far the reader had got, which is often
 * the line after the faulty one because the line end was already taken.
 */
#include "DataLib/ConfigParser.h"

#include "support/Utf16FileFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using Tando::ConfigParser;
using Tando::ParserException;
using namespace Utf16FileFixture;

namespace {

// Reads every item as text ("G |name", "K key=value", "E name") until
// ReadNext answers false, giving up after a bound so that a reader that never
// ends fails the test instead of hanging it.
struct Reading {
    std::vector<std::wstring> items;
    // True only when ReadNext answered false. If neither this nor threw is set, the read was given
    // up at the bound.
    bool ended = false;
    bool threw = false;
    std::wstring thrown;
};

// The value text as the reader holds it, before any value parsing.
std::wstring RawValue(ConfigParser& p)
{
    Tando::StringParser& v = p.GetValParser();
    std::wstring out;
    // The loop relies on GetChar answering 0 past the last character. It looks characters up by
    // index and calls none of the Read operations.
    for (int i = 0; v.GetChar(i) != 0; ++i)
        out.push_back(v.GetChar(i));
    return out;
}

// Items read before an exception stay in the result, so a test can check both what came out and
// what was thrown. The bound counts items, not lines or files, and must exceed the number of items
// a test expects.
Reading ReadAll(ConfigParser& p, int bound = 1000)
{
    Reading run;
    try {
        for (int i = 0; i < bound; ++i) {
            if (!p.ReadNext()) {
                run.ended = true;
                break;
            }
            switch (p.GetType()) {
            case Tando::CONFIG_GROUP_START: run.items.push_back(L"G |" + p.GetGroupName()); break;
            case Tando::CONFIG_KEY_VALUE: run.items.push_back(L"K " + p.GetKey() + L"=" + RawValue(p)); break;
            case Tando::CONFIG_GROUP_END: run.items.push_back(L"E " + p.GetGroupName()); break;
            // A type outside the three known ones becomes an item that no expected list contains,
            // so it fails the comparison instead of being passed over.
            default: run.items.push_back(L"?");
            }
        }
    } catch (const ParserException& e) {
        run.threw = true;
        run.thrown = e.mMessage;
    }
    return run;
}

class ConfigParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so tests that use the same file names, such
        // as t.cfg, do not overwrite each other's files.
        mDir =
            ScratchDir(std::string("ConfigParser_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_FALSE(mDir.empty());
    }

    // Writes a configuration file (UTF-16 with a byte-order mark) and answers
    // its full path.
    std::string Write(const std::string& name, const std::wstring& text)
    {
        std::string path = mDir + name;
        // An EXPECT is needed here because the fatal ASSERT macros return without a value and do
        // not compile in a function that returns a string.
        EXPECT_TRUE(WriteUtf16(path, text));
        return path;
    }

    // Items of one file read by a reader that does not throw.
    Reading Parse(const std::wstring& text, std::wstring* error = nullptr)
    {
        // The name matters: the expected error texts in the tables end in "(t.cfg:line)". Each
        // call overwrites the file of the call before.
        std::string path = Write("t.cfg", text);
        ConfigParser p(false);
        EXPECT_TRUE(p.Open(path, true));
        Reading run = ReadAll(p);
        if (error != nullptr)
            *error = p.GetError();
        return run;
    }

    // The exception text of a throwing reader over one file ("" if none).
    std::wstring Thrown(const std::wstring& text)
    {
        std::string path = Write("t.cfg", text);
        ConfigParser p(true);
        EXPECT_TRUE(p.Open(path, true));
        Reading run = ReadAll(p);
        EXPECT_TRUE(run.ended || run.threw) << "the reader did not end";
        return run.thrown;
    }

    // File names are appended to this directly, so it has to end in a separator.
    std::string mDir;
};

using Items = std::vector<std::wstring>;

} // namespace

// Each row gives a text and the full item list it must produce. A word is a key only when the
// colon follows it directly: "Key : v" before a brace opens a group of type Key named ": v". An
// empty value goes on with the next line, so "A:" followed by "B: 2" is one item whose value is
// "B: 2". Group end items repeat the name of the group they close.
TEST_F(ConfigParserTest, LanguageCases)
{
    struct Case {
        const wchar_t* text;
        Items items;
    };
    const Case cases[] = {
        // Name and value are not trimmed before a brace on the same line.
        {L"Type Name { Key: value }", {L"G |Name ", L"K Key=value ", L"E Name "}},
        {L"Type\n{\n}", {L"G |", L"E "}},
        {L"Type Name\n{\n}", {L"G |Name", L"E Name"}},
        {L"Type{}", {L"G |", L"E "}},
        {L"Type \"My \\\"N\\\"\" {}", {L"G |My \"N\"", L"E My \"N\""}},
        {L"Key : v\n{\n}", {L"G |: v", L"E : v"}},
        {L"a: 1; b: 2", {L"K a=1", L"K b=2"}},
        {L"Name:value", {L"K Name=value"}},
        {L"A:\nB: 2", {L"K A=B: 2"}},
        {L"A:   \t spaced   value  \t\r\nB: 1", {L"K A=spaced   value", L"K B=1"}},
        {L"k: value // comment\nx: 1", {L"K k=value", L"K x=1"}},
        {L"k: a/b/c", {L"K k=a/b/c"}},
        {L"k: va/* one\n two */ x: 1", {L"K k=va", L"K x=1"}},
        {L"k: va/* same line */lue", {L"K k=value"}},
        {L"// all comment\n/* and\nmore */ k: 1", {L"K k=1"}},
        {L"k: first \\\n  second", {L"K k=first   second"}},
        {L"k: \"a; b // c\" d", {L"K k=\"a; b // c\" d"}},
        {L"k: path\\name", {L"K k=path\\name"}},
        {L"G {\n k: v\n}\nafter: 1", {L"G |", L"K k=v", L"E ", L"K after=1"}},
        {L"A x {\n B y {\n  k: 1\n }\n}", {L"G |x ", L"G |y ", L"K k=1", L"E y ", L"E x "}},
        {L"", {}},
        {L"  \n // only a comment\n", {}},
        // A no-break space is not white space: it belongs to the word.
        {L"a\u00a0b: 1", {L"K a\u00a0b=1"}},
        // Vertical tab and form feed are.
        {L"\v\fk:\v1", {L"K k=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        std::wstring error;
        Reading run = Parse(c.text, &error);
        // A reader that does not throw answers false after an error as well as at the end of the
        // text, so the empty error text is checked too.
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.items, c.items);
        EXPECT_EQ(error, L"");
    }
}

TEST_F(ConfigParserTest, GroupTypesAndNames)
{
    std::string path = Write("g.cfg", L"Stage \"First One\" {\n level: 3\n}\nstage Second {\n}");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(path, true));
    EXPECT_EQ(p.GetType(), Tando::CONFIG_NOTHING);
    EXPECT_EQ(p.GetGroupName(), L"");
    EXPECT_TRUE(p.GroupTypeIs(L"", -1)); // no group open: the empty type

    ASSERT_TRUE(p.ReadNext());
    EXPECT_EQ(p.GetType(), Tando::CONFIG_GROUP_START);
    // Group types compare without regard to case. The second argument is the depth at which the
    // group is expected, with 1 for an outermost group.
    EXPECT_TRUE(p.GroupTypeIs(L"STAGE", 1));
    EXPECT_FALSE(p.GroupTypeIs(L"Level", 1));
    EXPECT_EQ(p.GetGroupName(), L"First One");

    ASSERT_TRUE(p.ReadNext());
    EXPECT_EQ(p.GetType(), Tando::CONFIG_KEY_VALUE);
    EXPECT_TRUE(p.KeyIs(L"LEVEL"));
    // The whole key has to match; a leading part of it is not enough.
    EXPECT_FALSE(p.KeyIs(L"lev"));
    EXPECT_EQ(p.GetKey(), L"level");
    EXPECT_EQ(p.GetValParser().ReadInt(), 3);
    // While a key is the current item, the group name is still that of the group around it.
    EXPECT_EQ(p.GetGroupName(), L"First One");

    ASSERT_TRUE(p.ReadNext());
    EXPECT_EQ(p.GetType(), Tando::CONFIG_GROUP_END);
    EXPECT_EQ(p.GetGroupName(), L"First One"); // leaves at the next ReadNext

    ASSERT_TRUE(p.ReadNext());
    EXPECT_TRUE(p.GroupTypeIs(L"Stage", 1));
    EXPECT_EQ(p.GetGroupName(), L"Second "); // the blank before '{' stays
    ASSERT_TRUE(p.ReadNext());
    EXPECT_FALSE(p.ReadNext());
    EXPECT_EQ(p.GetError(), L"");
}

// The inner group does have the type asked for, but it lies at depth 2 and the caller expects
// depth 1. That is reported as an error rather than answered with false, whereas a different type
// at the right depth just answers false.
TEST_F(ConfigParserTest, GroupAtTheWrongDepthIsUnexpected)
{
    std::string path = Write("d.cfg", L"Outer {\n Stage x {\n }\n}");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(path, true));
    ASSERT_TRUE(p.ReadNext());
    ASSERT_TRUE(p.ReadNext());
    try {
        p.GroupTypeIs(L"Stage", 1);
        FAIL() << "no exception";
    } catch (const ParserException& e) {
        EXPECT_EQ(e.mMessage, L"Unexpected Group - Stage (d.cfg:1)");
    }
    EXPECT_FALSE(p.ReadNext()); // a reported error ends reading
}

// The number in each text is the count of line ends read so far: in "a: 1", an empty line and "}",
// two were passed, hence 2. For an include the line end after the path has been read too, so it
// shows up inside the message and moves the number to 1.
TEST_F(ConfigParserTest, ErrorTextsWithFileAndLine)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* error;
    };
    const Case cases[] = {
        {L"}", L"Unexpected } (t.cfg:0)"},
        {L"a: 1\n\n}", L"Unexpected } (t.cfg:2)"},
        {L"Key : v\nfoo: 1", L"Expecting { (t.cfg:1)"},
        {L"Type Name\nName2 {", L"Expecting { (t.cfg:1)"},
        {L"k: \"open\nx: 1", L"Carriage return found in quote (t.cfg:1)"},
        {L"Type \"bad\\q\" {\n}", L"Invalid escape char: \\q (t.cfg:0)"},
        {L"IncludeFile: nope.cfg\n", L"File not found: nope.cfg\n (t.cfg:1)"},
        {L"IncludeFile: \n", L"File not found: \n (t.cfg:1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        // The exception must carry exactly the text that GetError gives in a reader that does not
        // throw.
        EXPECT_EQ(Thrown(c.text), c.error);

        // Without throwing the same text is recorded and reading ends.
        std::wstring error;
        Reading run = Parse(c.text, &error);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(error, c.error);
    }
}

// When the text stops inside a group, the items before that point are still delivered, and then
// reading ends with an error and no group end items. A quote or comment left open does not get an
// error of its own here; the missing brace is what is reported.
TEST_F(ConfigParserTest, TruncatedInputEndsInAnErrorNotAHang)
{
    struct Case {
        const wchar_t* text;
        Items items;
        const wchar_t* error;
    };
    const Case cases[] = {
        {L"Stage A\n{\n Key: 1\n", {L"G |A", L"K Key=1"}, L"Expecting } (t.cfg:3)"},
        {L"Stage A {", {L"G |A "}, L"Expecting } (t.cfg:0)"},
        {L"Stage A\n{\n Level B\n{\n  k: 1", {L"G |A", L"G |B", L"K k=1"}, L"Expecting } (t.cfg:4)"},
        {L"Stage {\n k: [ code\n", {L"G |", L"K k=code"}, L"Expecting } (t.cfg:2)"},
        {L"Stage {\n k: \"quote", {L"G |", L"K k=\"quote"}, L"Expecting } (t.cfg:1)"},
        {L"Stage {\n /* comment", {L"G |"}, L"Expecting } (t.cfg:1)"},
        {L"Stage A", {}, L"Expecting { (t.cfg:0)"},
        {L"Stage", {}, L"Expecting { (t.cfg:0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        std::wstring error;
        Reading run = Parse(c.text, &error);
        EXPECT_TRUE(run.ended) << "ReadNext kept answering true";
        EXPECT_EQ(run.items, c.items);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Thrown(c.text), c.error);
    }
}

// One closing brace ends c, and the text stops with b and a still open. Because the last item was
// a group end, each further ReadNext closes one more group and no error is recorded, unlike a text
// that stops after a key or a group start.
TEST_F(ConfigParserTest, GroupsLeftOpenAfterAGroupEndCloseOnePerCall)
{
    std::wstring error;
    Reading run = Parse(L"A a\n{\n B b\n{\n  C c\n{\n  }", &error);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.items, (Items{L"G |a", L"G |b", L"G |c", L"E c", L"E b", L"E a"}));
    EXPECT_EQ(error, L"");
}

// The brackets around a block are dropped, while braces and semicolons within it are plain text. A
// "]" ends the block only when nothing but blanks stands between it and a line end. So in the
// first row "x] y" keeps its bracket and the "]" on its own line closes, and in the last row
// "[tail]" keeps the bracket because no line end follows.
TEST_F(ConfigParserTest, CodeBlocks)
{
    struct Case {
        const wchar_t* text;
        Items items;
    };
    const Case cases[] = {
        // The line that ends the block goes with it, so the value goes on
        // with the next line; a blank line or a brace ends it.
        {L"Script: [\n  a { b } // note\n  x] y\n]\n\nNext: 1", {L"K Script=a { b } \n  x] y", L"K Next=1"}},
        {L"G {\nCode: [one /* gone */two]  \n}", {L"G |", L"K Code=one two", L"E "}},
        {L"Code: pre[mid]\npost\nk: 3", {L"K Code=premidpost", L"K k=3"}},
        {L"Code: [x]\nk: 4", {L"K Code=xk: 4"}},
        {L"Code: [a ; b]\n", {L"K Code=a ; b"}},
        {L"Code: [tail]", {L"K Code=tail]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        std::wstring error;
        Reading run = Parse(c.text, &error);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.items, c.items);
        EXPECT_EQ(error, L"");
    }
}

TEST_F(ConfigParserTest, UnexpectedKeyNamesTheKeyLine)
{
    std::string path = Write("k.cfg", L"A: 1\nB:\n\n  value\nC: 2");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(path, true));
    ASSERT_TRUE(p.ReadNext());
    ASSERT_TRUE(p.ReadNext());
    ASSERT_TRUE(p.KeyIs(L"B"));
    try {
        p.ErrorUnexpectedKey();
        FAIL() << "no exception";
    } catch (const ParserException& e) {
        EXPECT_EQ(e.mMessage, L"Unexpected Key - B (k.cfg:1)");
    }
}

// Once an error is recorded, a later one changes nothing, even if it asks to be thrown. The
// recorded error also ends reading, so B is never delivered.
TEST_F(ConfigParserTest, OnlyTheFirstErrorIsKept)
{
    std::string path = Write("e.cfg", L"A: 1\nB: 2");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(path, true));
    ASSERT_TRUE(p.ReadNext());
    EXPECT_FALSE(p.ErrorNoException(L"first", false));
    EXPECT_FALSE(p.Error(L"second", false, true)); // neither kept nor thrown
    EXPECT_EQ(p.GetError(), L"first (e.cfg:1)");
    EXPECT_FALSE(p.ReadNext());
}

TEST_F(ConfigParserTest, ValueErrorsGetFileAndLineAndDoNotEndReading)
{
    std::string path = Write("v.cfg", L"A: x\nB: 2\n");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(path, true));
    ASSERT_TRUE(p.ReadNext());
    EXPECT_THROW(p.GetValParser().ReadInt(), ParserException);
    EXPECT_EQ(p.GetError(), L"Expecting Integer (v.cfg:1)");
    ASSERT_TRUE(p.ReadNext());
    EXPECT_EQ(p.GetValParser().ReadInt(), 2);
    EXPECT_FALSE(p.ReadNext());
}

// The second argument of Open decides whether a missing file counts as an error at all. With false
// nothing is recorded or thrown, even by a throwing reader; with true the reader's own mode
// decides between an exception and a recorded text.
TEST_F(ConfigParserTest, MissingFile)
{
    ConfigParser quiet(true);
    EXPECT_FALSE(quiet.Open(mDir + "none.cfg", false));
    EXPECT_EQ(quiet.GetError(), L"");
    EXPECT_FALSE(quiet.ReadNext());

    ConfigParser loud(true);
    try {
        (void)loud.Open(mDir + "none.cfg", true); // throws
        FAIL() << "no exception";
    } catch (const ParserException& e) {
        // Widening one char at a time gives the right text only while the folder's path is plain
        // ASCII.
        std::wstring path(mDir.begin(), mDir.end());
        EXPECT_EQ(e.mMessage, L"Unable to open file: " + path + L"none.cfg (none.cfg:0)");
    }

    ConfigParser recorded(false);
    EXPECT_FALSE(recorded.Open(mDir + "none.cfg", true));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(recorded.GetError().rfind(L"Unable to open file: ", 0), 0u);
}

TEST_F(ConfigParserTest, EmptyAndMarkOnlyFilesHaveNoItems)
{
    // Even an empty text gets a byte-order mark from Write, so the file with no bytes at all has
    // to be made with WriteBytes.
    std::string bom = Write("bom.cfg", L"");
    std::string empty = mDir + "empty.cfg";
    ASSERT_TRUE(WriteBytes(empty, ""));
    for (const std::string& path : {bom, empty}) {
        ConfigParser p(true);
        ASSERT_TRUE(p.Open(path, true));
        EXPECT_FALSE(p.ReadNext());
        EXPECT_EQ(p.GetError(), L"");
    }
}

// An include line yields no item itself; the items of the named file take its place. The keyword
// is matched without regard to case, the comment after the path is not part of it, and the path is
// taken from the folder of the including file.
TEST_F(ConfigParserTest, IncludesReadInPlace)
{
    std::string top = Write("levels/stages.cfg", L"A: 1\nincludefile: sub/x.cfg // the rest\nB: 2\n");
    Write("levels/sub/x.cfg", L"Group g\n{\n X: 9\n}\n");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(top, true));
    Reading run = ReadAll(p);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.items, (Items{L"K A=1", L"G |g", L"K X=9", L"E g", L"K B=2"}));
}

// The end of an included file is not the end of the text, so a group may still be open there and
// be closed by the file that included it.
TEST_F(ConfigParserTest, GroupsMaySpanIncludedFiles)
{
    std::string top = Write("top.cfg", L"Stage s\n{\nIncludeFile: body.cfg\n}\n");
    Write("body.cfg", L"k: 1\n");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(top, true));
    Reading run = ReadAll(p);
    EXPECT_EQ(run.items, (Items{L"G |s", L"K k=1", L"E s"}));
}

TEST_F(ConfigParserTest, ErrorInsideAnIncludeNamesBothFiles)
{
    std::string top = Write("levels/stages.cfg", L"A: 1\nIncludeFile: sub/x.cfg\nB: 2\n");
    Write("levels/sub/x.cfg", L"X: 9\n}\n");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(top, true));
    Reading run = ReadAll(p);
    EXPECT_TRUE(run.threw);
    EXPECT_EQ(run.thrown, L"Unexpected } (stages.cfg:2)(x.cfg:1)");
}

// Each path starts from the folder of the file that holds it: levels/sub/x.cfg names ../y.cfg,
// which is levels/y.cfg, and that names sub/z.cfg, which is levels/sub/z.cfg. Taken from the first
// file's folder, ../y.cfg would point above levels and not be found. Every include stands before
// its file's key, so the innermost key comes out first.
TEST_F(ConfigParserTest, IncludeFromASubFolderResolvesAgainstItsOwnFolder)
{
    std::string top = Write("levels/stages.cfg", L"IncludeFile: sub/x.cfg\nEnd: 1\n");
    Write("levels/sub/x.cfg", L"IncludeFile: ../y.cfg\nX: 1\n");
    Write("levels/y.cfg", L"IncludeFile: sub/z.cfg\nY: 1\n");
    Write("levels/sub/z.cfg", L"Z: 1\n");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(top, true));
    Reading run = ReadAll(p);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.items, (Items{L"K Z=1", L"K Y=1", L"K X=1", L"K End=1"}));
}

TEST_F(ConfigParserTest, MissingIncludeNamesThePathAsWritten)
{
    std::string top = Write("levels/stages.cfg", L"A: 1\nIncludeFile: sub/none.cfg\n");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(top, true));
    Reading run = ReadAll(p);
    EXPECT_EQ(run.thrown, L"File not found: sub/none.cfg\n (stages.cfg:2)");
    EXPECT_EQ(run.items, (Items{L"K A=1"}));
}

// An include is refused when the named file is still open further out. The refused file is not
// opened, so it adds no entry of its own to the list of files. In the second half ../a.cfg is
// recognised as the a.cfg already open although it is spelled differently.
TEST_F(ConfigParserTest, SelfAndMutualIncludesAreRefused)
{
    std::string self = Write("self.cfg", L"k: 1\nIncludeFile: self.cfg\n");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(self, true));
    Reading run = ReadAll(p);
    EXPECT_TRUE(run.threw);
    EXPECT_EQ(run.thrown, L"Recursive include: self.cfg (self.cfg:2)");

    std::string a = Write("a.cfg", L"IncludeFile: sub/b.cfg\n");
    Write("sub/b.cfg", L"IncludeFile: ../a.cfg\n");
    ConfigParser q(false);
    ASSERT_TRUE(q.Open(a, true));
    run = ReadAll(q);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(q.GetError(), L"Recursive include: ../a.cfg (a.cfg:1)(b.cfg:1)");
}

TEST_F(ConfigParserTest, IncludeDepthIsBounded)
{
    // f0 includes f1, which includes f2, ... far past the bound.
    const int files = static_cast<int>(ConfigParser::MAX_OPEN_FILES) + 5;
    // The last file names one that is never written, but the bound stops the chain before it gets
    // there.
    for (int i = 0; i < files; ++i)
        Write("f" + std::to_string(i) + ".cfg", L"IncludeFile: f" + std::to_wstring(i + 1) + L".cfg\n");
    ConfigParser p(false);
    ASSERT_TRUE(p.Open(mDir + "f0.cfg", true));
    Reading run = ReadAll(p);
    EXPECT_TRUE(run.ended);
    const std::wstring& error = p.GetError();
    // The names are written out for a bound of 100: f0 to f99 are open and f100 is refused.
    // Changing MAX_OPEN_FILES means changing these texts as well.
    EXPECT_EQ(error.rfind(L"Too many nested includes: f100.cfg (f0.cfg:1)(f1.cfg:1)", 0), 0u) << error;
    EXPECT_NE(error.find(L"(f99.cfg:1)"), std::wstring::npos);
}

// None of the 20000 includes yields an item, so the first ReadNext has to go through them all
// before it reaches Last. A nested call for each would use up the stack, and a file left open
// after its end would run into the bound on open files.
TEST_F(ConfigParserTest, ManyIncludesInARowDoNotExhaustTheStack)
{
    std::wstring top;
    for (int i = 0; i < 20000; ++i)
        top += L"IncludeFile: empty.cfg\n";
    top += L"Last: 1\n";
    Write("empty.cfg", L"");
    std::string path = Write("many.cfg", top);
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(path, true));
    Reading run = ReadAll(p);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.items, (Items{L"K Last=1"}));
}

TEST_F(ConfigParserTest, IncludedFilesEachOwnTheirText)
{
    // Files pushed and popped many times over, and records copied: each
    // holds its own buffer (the sanitizer reports any shared or freed one).
    std::string top = Write("top.cfg", L"IncludeFile: a.cfg\nIncludeFile: a.cfg\nT: 1\n");
    Write("a.cfg", L"IncludeFile: b.cfg\nA: 1\n");
    Write("b.cfg", L"B: 1\n");
    ConfigParser p(true);
    ASSERT_TRUE(p.Open(top, true));
    Reading run = ReadAll(p);
    // A file may be included again once it has been closed; only one that is still open counts as
    // recursive.
    EXPECT_EQ(run.items, (Items{L"K B=1", L"K A=1", L"K B=1", L"K A=1", L"K T=1"}));

    ConfigParser::FileInfo info;
    ASSERT_TRUE(info.mReader.Open(top));
    {
        // Reading from the copy must not move the original, and the copy is destroyed at the end
        // of this block, before the original is read. A shared buffer would be gone by then.
        ConfigParser::FileInfo copy = info;
        EXPECT_EQ(copy.mReader.NextChar(), L'I');
    }
    EXPECT_EQ(info.mReader.NextChar(), L'I');
}

// A file under net_content may include only from its own folder and below. The limit is the
// including file's folder, not net_content as a whole, so sub/inner.cfg may not reach
// ../sibling.cfg. Every refused target exists, so a refusal cannot be confused with a file that
// was not found.
TEST_F(ConfigParserTest, DownloadedContentStaysInItsFolder)
{
    Write("levels/secret.cfg", L"Secret: 1\n");
    Write("net_content/sub/ok.cfg", L"Ok: 1\n");
    Write("net_content/sibling.cfg", L"Sibling: 1\n");
    // The link itself lies inside the folder and only its target is outside, so comparing the
    // written paths would not be enough to refuse it.
    ASSERT_EQ(::symlink((mDir + "levels/secret.cfg").c_str(), (mDir + "net_content/link.cfg").c_str()), 0);

    struct Case {
        const char* file;
        const wchar_t* include;
        const wchar_t* error;
    };
    const Case cases[] = {
        {"net_content/latestVersion.cfg", L"../levels/secret.cfg",
         L"Include outside its folder: ../levels/secret.cfg (latestVersion.cfg:1)"},
        {"net_content/latestVersion.cfg", L"sub/../../levels/secret.cfg",
         L"Include outside its folder: sub/../../levels/secret.cfg (latestVersion.cfg:1)"},
        {"net_content/latestVersion.cfg", L"link.cfg", L"Include outside its folder: link.cfg (latestVersion.cfg:1)"},
        {"net_content/sub/inner.cfg", L"../sibling.cfg", L"Include outside its folder: ../sibling.cfg (inner.cfg:1)"},
        {"net_content/latestVersion.cfg", L"sub/ok.cfg", L""},
        {"net_content/latestVersion.cfg", L"sub/none.cfg", L"File not found: sub/none.cfg\n (latestVersion.cfg:1)"},
        // Files outside the downloaded content may include across folders.
        {"levels/stages.cfg", L"../net_content/sibling.cfg", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.include)));
        std::string path = Write(c.file, L"IncludeFile: " + std::wstring(c.include) + L"\n");
        ConfigParser p(false);
        ASSERT_TRUE(p.Open(path, true));
        Reading run = ReadAll(p);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(p.GetError(), c.error);
        // An allowed include brings in exactly the one key of its target; a failed one must
        // deliver nothing from it.
        if (*c.error == 0) {
            EXPECT_EQ(run.items.size(), 1u);
        } else {
            EXPECT_TRUE(run.items.empty());
        }
    }

    // An absolute path from downloaded content.
    std::wstring absolute(mDir.begin(), mDir.end());
    absolute += L"levels/secret.cfg";
    std::string path = Write("net_content/abs.cfg", L"IncludeFile: " + absolute + L"\n");
    ConfigParser p(false);
    ASSERT_TRUE(p.Open(path, true));
    Reading run = ReadAll(p);
    EXPECT_TRUE(run.items.empty());
    EXPECT_EQ(p.GetError(), L"Include outside its folder: " + absolute + L" (abs.cfg:1)");
}

// The first read stops with an error and with Group still open. Open has to drop both: a kept
// error would end the second read at once, and a kept group would add an error or an extra end
// item after b.
TEST_F(ConfigParserTest, OpenStartsAFreshRead)
{
    std::string one = Write("one.cfg", L"Group {\n a: 1\n");
    std::string two = Write("two.cfg", L"b: 2\n");
    ConfigParser p(false);
    ASSERT_TRUE(p.Open(one, true));
    ReadAll(p);
    EXPECT_NE(p.GetError(), L"");
    ASSERT_TRUE(p.Open(two, true));
    EXPECT_EQ(p.GetError(), L"");
    EXPECT_EQ(p.GetType(), Tando::CONFIG_NOTHING);
    Reading run = ReadAll(p);
    EXPECT_EQ(run.items, (Items{L"K b=2"}));
}

TEST_F(ConfigParserTest, ThrowingCanBeSwitched)
{
    std::string path = Write("s.cfg", L"k: x\n}");
    ConfigParser p(true);
    p.SetThrowExceptions(false);
    ASSERT_TRUE(p.Open(path, true));
    ASSERT_TRUE(p.ReadNext());
    EXPECT_EQ(p.GetValParser().ReadInt(), 0); // the value parser follows too
    EXPECT_FALSE(p.ReadNext());
    // The failed value read has not taken the place of the first error, so the stray brace is what
    // GetError reports.
    EXPECT_EQ(p.GetError(), L"Unexpected } (s.cfg:1)");
}
