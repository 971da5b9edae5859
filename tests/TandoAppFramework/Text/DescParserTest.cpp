/*
 * Exercises the descriptor parser from single tokens up to whole files, by running small texts
 * through it and comparing what comes back. Text takes one of two routes: straight into the
 * parser's list or line functions, or through a scratch file that is loaded, cut into statements
 * and dispatched to a recording subclass. That subclass also fills the define table, which the
 * resolving and conversion tests then look words up in. Parsed elements are mostly compared in
 * their written-back form, so those checks also depend on the writer. The last tests push nesting,
 * length and size past their limits and feed in random input.
 */
#include "TandoAppFramework/Text/DescParser.h"

#include "support/Utf16FileFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Tando;

namespace {

// A parser whose commands are recorded, with a "Define" command built from
// the define-table operations as a font does, and "Fail", which fails.
class TestParser : public DescParser {
public:
    // One dispatched statement as it looked at the moment of the call. Line and statement text are
    // copied because the parser resets both once loading ends.
    struct Command {
        std::wstring text; // the statement's list, written back enclosed
        int line;
        std::wstring statement;
    };

    std::vector<Command> commands;
    std::vector<std::wstring> errors; // every message, in order

    using DescParser::mCurrentStatement;
    using DescParser::mErrorText;
    using DescParser::mSeparatorFlags;
    using DescParser::mStatementLineNum;
    using DescParser::RemoveDefine;
    using DescParser::SetDefine;

    // Records the message before forwarding it, because the base keeps just the first one in
    // mErrorText. The two together let a test tell a single report from several.
    bool Error(const std::wstring& message) override
    {
        errors.push_back(message);
        return DescParser::Error(message);
    }

    // Recording comes before any check, so a command that fails still appears in the list. Tests
    // on stopped loads rely on this: "A; Fail 2; B" leaves (A) and (Fail, 2).
    bool HandleCommand(const ListDataElement& command) override
    {
        commands.push_back(Command{DataElementToString(&command, true), mStatementLineNum, mCurrentStatement});
        // The cast needs the first element to be a word, not a list. The base class ensures it by
        // reporting "Missing Command" for a statement such as "(a) b" without calling this method.
        const std::wstring& name = static_cast<const SingleDataElement*>(command.mElementVector[0])->mString;
        if (wcscasecmp(name.c_str(), L"Fail") == 0)
            return false;
        if (wcscasecmp(name.c_str(), L"Define") == 0)
            return Define(command);
        return true;
    }

    // Expects exactly three elements: the command word, a plain name and a value. List values are
    // resolved before they are stored, so later changes to the defines they mention do not affect
    // them. Other values are stored as they stand, quotes included.
    bool Define(const ListDataElement& command)
    {
        if (command.mElementVector.size() != 3 || command.mElementVector[1]->mIsList)
            return false;
        const std::wstring& name = static_cast<const SingleDataElement*>(command.mElementVector[1])->mString;
        // Removal comes before the value is resolved, so a define cannot refer to its own old
        // value: "Define L (L 2)" fails on L even if L existed. A failure after this point leaves
        // the name undefined.
        RemoveDefine(name);
        const DataElement* value = command.mElementVector[2];
        if (value->mIsList) {
            ListDataElement* resolved = new ListDataElement();
            if (!GetValues(*static_cast<const ListDataElement*>(value), resolved)) {
                // The list has not been handed to SetDefine yet, so it still belongs to this
                // function and must be freed here.
                delete resolved;
                return false;
            }
            return SetDefine(name, resolved);
        }
        // A word naming a define stores a copy of that define's value; any other word or literal
        // stores a copy of itself. An unknown word is therefore no error here, unlike inside a
        // list.
        const DataElement* named = Dereference(static_cast<const SingleDataElement*>(value)->mString);
        return SetDefine(name, (named != nullptr ? named : value)->Duplicate());
    }

    std::vector<std::wstring> CommandTexts() const
    {
        std::vector<std::wstring> texts;
        for (const Command& c : commands)
            texts.push_back(c.text);
        return texts;
    }
};

// This test's own folder (files of one test may be written one after another).
std::string Scratch()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterized tests contain slashes, as in "Cases/DescParserLoad", which would
    // otherwise become nested folders.
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    const char* base = std::getenv("ZINDLE_TEST_TMP");
    // An empty environment variable counts as unset; otherwise the folder would land directly
    // under the root.
    const std::string dir =
        std::string(base != nullptr && *base != 0 ? base : "/tmp/zindle-test") + "/DescParser/" + name;
    Utf16FileFixture::MakeDirs(dir);
    return dir + "/";
}

// Calls with the same file name within one test overwrite each other. A failed write is reported
// without ending the test, and the path is returned regardless.
std::string WriteFile(const std::string& bytes, const std::string& name = "desc.txt")
{
    const std::string path = Scratch() + name;
    EXPECT_TRUE(Utf16FileFixture::WriteBytes(path, bytes));
    return path;
}

// The statement parsed into a fresh list, written back enclosed; or the
// first error message when parsing fails.
std::wstring Parse(TestParser& parser, const std::wstring& text)
{
    ListDataElement list;
    if (!parser.ParseToList(text, &list, false))
        return L"error: " + parser.mErrorText;
    return DescParser::DataElementToString(&list, true);
}

// Runs descriptor statements given as text (they define things for the
// conversion tests).
void RunText(TestParser& parser, const std::string& text)
{
    ASSERT_TRUE(parser.LoadDescriptor(WriteFile(text, "setup.txt"))) << std::string(text);
    parser.commands.clear();
}

// First element of a parsed text.
struct Parsed {
    ListDataElement list;
    const DataElement* first = nullptr;
};

// Returns through a parameter because gtest's fatal assertions need a void function. After a
// failure, out->first is still null.
void ParseFirst(TestParser& parser, const std::wstring& text, Parsed* out)
{
    ASSERT_TRUE(parser.ParseToList(text, &out->list, false));
    ASSERT_FALSE(out->list.mElementVector.empty());
    out->first = out->list.mElementVector[0];
}

// ---------------------------------------------------------------------------
// Tokenizing

struct TokenCase {
    const wchar_t* text;
    const wchar_t* expected; // written back enclosed, or "error: <message>"
};

class DescParserTokenize : public testing::TestWithParam<TokenCase> {};

TEST_P(DescParserTokenize, ParsesIntoElements)
{
    TestParser parser;
    EXPECT_EQ(Parse(parser, GetParam().text), GetParam().expected) << GetParam().text;
}

// Separators are blanks, newlines and commas, and runs of them count as one. A list needs a
// separator, "=" or a bracket before it, so "a(b)" fails while "(b)(c)" passes. Blanks around "="
// are skipped. An "=" with no word before it is dropped: "= b" gives b, and "(x)=y" gives two
// members because a list takes no value. Quotes hide brackets and separators, a backslash keeps
// the next character in the word, and a backslash at the very end vanishes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescParserTokenize,
    testing::Values(
        TokenCase{L"", L"()"}, TokenCase{L"a b,c", L"(a, b, c)"}, TokenCase{L"a\tb\n,, c", L"(a, b, c)"},
        TokenCase{L"a (1 2) (3,(4))", L"(a, (1, 2), (3, (4)))"}, TokenCase{L"a,(b) (c)", L"(a, (b), (c))"},
        TokenCase{L"a (b)(c)", L"(a, (b), (c))"}, TokenCase{L"a=1", L"(a=1)"},
        TokenCase{L"a = (1 2) b", L"(a=(1, 2), b)"}, TokenCase{L"a=b=c d", L"(a=b=c, d)"},
        TokenCase{L"a =\n 'x y'", L"(a='x y')"}, TokenCase{L"= b", L"(b)"}, TokenCase{L"(x)=y", L"((x), y)"},
        TokenCase{L"a (=b)", L"(a, (b))"}, TokenCase{L"a 'b c' \"d;e\"", L"(a, 'b c', \"d;e\")"},
        TokenCase{L"a'b c'd", L"(a'b c'd)"}, TokenCase{L"a ('x)' y)", L"(a, ('x)', y))"},
        TokenCase{L"a \"it's\" 'say \"hi\"'", L"(a, \"it's\", 'say \"hi\"')"}, TokenCase{L"[x] {y}", L"([x], {y})"},
        TokenCase{L"a#b #c", L"(a#b, #c)"}, TokenCase{L"a\\ b", L"(a\\ b)"}, TokenCase{L"a\\(b\\)", L"(a\\(b\\))"},
        TokenCase{L"'it\\'s'", L"('it\\'s')"}, TokenCase{L"a b\\", L"(a, b)"}, TokenCase{L"'x\ny'", L"('x\ny')"},
        TokenCase{L"a(b)", L"error: Unexpected List Start"}, TokenCase{L"a=b(c)", L"error: Unexpected List Start"},
        TokenCase{L"a (b", L"error: Unterminated List"}, TokenCase{L"a ((b) c", L"error: Unterminated List"},
        TokenCase{L"a b)", L"error: Unexpected List End"}, TokenCase{L"a 'b", L"error: Unterminated Single Quotes"},
        TokenCase{L"a \"b", L"error: Unterminated Double Quotes"},
        TokenCase{L"a ('b)", L"error: Unterminated Single Quotes"}));

TEST(DescParser, AttachedValueIsNotAListMember)
{
    TestParser parser;
    ListDataElement list;
    ASSERT_TRUE(parser.ParseToList(L"a = (1 2) b", &list, false));
    ASSERT_EQ(list.mElementVector.size(), 2u);
    const SingleDataElement* a = static_cast<const SingleDataElement*>(list.mElementVector[0]);
    EXPECT_EQ(a->mString, L"a");
    // The three parts of the text give two members, a and b, because (1 2) hangs from a as its
    // value. Code that walks only the members would not see it.
    ASSERT_NE(a->mValue, nullptr);
    EXPECT_TRUE(a->mValue->mIsList);
}

TEST(DescParser, ParseToListSharesThePositionWithTheCaller)
{
    TestParser parser;
    ListDataElement list;
    // Index 3 is just behind the opening bracket, which the caller is taken to have consumed.
    // Reading "1 (2))" uses indexes 3 to 8, closing bracket included, so the position ends at 9
    // and " tail" is left unread.
    size_t pos = 3;
    ASSERT_TRUE(parser.ParseToList(L"xx(1 (2)) tail", &list, true, &pos));
    EXPECT_EQ(pos, 9u);
    EXPECT_EQ(DescParser::DataElementToString(&list, true), L"(1, (2))");

    pos = 100; // past the end: nothing to read
    ListDataElement empty;
    EXPECT_TRUE(parser.ParseToList(L"abc", &empty, false, &pos));
    EXPECT_TRUE(empty.mElementVector.empty());
}

TEST(DescParser, ParseDescriptorLineDispatchesTheCommand)
{
    TestParser parser;
    // A statement made of nothing but separators succeeds without dispatching anything.
    EXPECT_TRUE(parser.ParseDescriptorLine(L"  \n , "));
    EXPECT_TRUE(parser.commands.empty());

    EXPECT_TRUE(parser.ParseDescriptorLine(L"'Cmd' x (1)"));
    ASSERT_EQ(parser.commands.size(), 1u);
    EXPECT_EQ(parser.commands[0].text, L"('Cmd', x, (1))");

    EXPECT_FALSE(parser.ParseDescriptorLine(L"Fail 1"));

    EXPECT_FALSE(parser.ParseDescriptorLine(L"(a) b"));
    EXPECT_EQ(parser.errors, std::vector<std::wstring>{L"Missing Command"});
    // The two are 'Cmd' and Fail. The statement starting with a list was rejected before
    // HandleCommand could record it.
    EXPECT_EQ(parser.commands.size(), 2u);
}

// ---------------------------------------------------------------------------
// Reading files

struct LoadCase {
    const char* name;
    const char* bytes;
    std::vector<std::wstring> commands;
};

class DescParserLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(DescParserLoad, CutsStatements)
{
    TestParser parser;
    EXPECT_TRUE(parser.LoadDescriptor(WriteFile(GetParam().bytes)));
    EXPECT_EQ(parser.CommandTexts(), GetParam().commands);
    EXPECT_TRUE(parser.errors.empty());
}

// A "#" starts a comment where no text precedes it on the line or after a semicolon; in "B #x" it
// is part of a word. A comment runs to the line end and hides semicolons and brackets. Indentation
// of a continued line is dropped even inside quotes, so 'x, newline, five blanks, y' keeps only
// the newline. Carriage returns vanish everywhere. Without a byte order mark each byte is one
// character, so E9 reads as U+00E9; with the UTF-8 mark, sequences are decoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescParserLoad,
    testing::Values(LoadCase{"LastStatementNeedsNoSemicolon", "A 1 2; B 'x'", {L"(A, 1, 2)", L"(B, 'x')"}},
                    LoadCase{"EmptyStatementsAndLines", ";;\n\n   \n\t\n;", {}}, LoadCase{"EmptyFile", "", {}},
                    LoadCase{"CarriageReturnsDropped", "A 'x\r\ny';\r\nB\r", {L"(A, 'x\ny')", L"(B)"}},
                    LoadCase{"Comments", "# head\nA 1; # tail ; B\n  # indented\nB #x", {L"(A, 1)", L"(B, #x)"}},
                    LoadCase{"CommentInsideAStatement", "A\n# (\n 1;", {L"(A, 1)"}},
                    LoadCase{"SemicolonInQuotes", "A 'a;b' \"c;d\";", {L"(A, 'a;b', \"c;d\")"}},
                    LoadCase{"QuoteSpansLines", "A 'x\n     y'", {L"(A, 'x\ny')"}},
                    LoadCase{"StatementSpansLines", "A 1\n  2\n  (3\n 4);B", {L"(A, 1, 2, (3, 4))", L"(B)"}},
                    LoadCase{"EscapesKeepBothCharacters", "A 'it\\'s;' \"q\\\"\";", {L"(A, 'it\\'s;', \"q\\\"\")"}},
                    LoadCase{"BackslashOutsideQuotes", "A a\\ b;", {L"(A, a\\ b)"}},
                    LoadCase{"OneBytePerCharacter", "A \xE9;", {L"(A, \u00E9)"}},
                    LoadCase{"Utf8WithMark",
                             "\xEF\xBB\xBF"
                             "A '\xC3\xA9\xE2\x82\xAC';",
                             {L"(A, '\u00E9\u20AC')"}}),
    [](const testing::TestParamInfo<LoadCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(DescParser, LoadsUtf16)
{
    TestParser parser;
    // The second quoted character lies above U+FFFF and takes a surrogate pair in UTF-16, so the
    // reader has to join two units into one character.
    const std::string bytes = Utf16FileFixture::Utf16Bytes(L"Name '\u00E9\U0001F600';\nNext 1");
    EXPECT_TRUE(parser.LoadDescriptor(WriteFile(bytes)));
    EXPECT_EQ(parser.CommandTexts(), (std::vector<std::wstring>{L"(Name, '\u00E9\U0001F600')", L"(Next, 1)"}));
}

TEST(DescParser, ReportsStatementLineAndText)
{
    TestParser parser;
    ASSERT_TRUE(parser.LoadDescriptor(WriteFile("\n\nA\n 1;\n\nB; C\n")));
    ASSERT_EQ(parser.commands.size(), 3u);
    EXPECT_EQ(parser.commands[0].line, 3);
    EXPECT_EQ(parser.commands[0].statement, L"A\n1");
    EXPECT_EQ(parser.commands[1].line, 6);
    EXPECT_EQ(parser.commands[1].statement, L"B");
    EXPECT_EQ(parser.commands[2].line, 6);
    EXPECT_EQ(parser.commands[2].statement, L"C\n");
    // Reset once reading ends.
    EXPECT_EQ(parser.mStatementLineNum, 0);
    EXPECT_TRUE(parser.mCurrentStatement.empty());
}

TEST(DescParser, FailedCommandStopsLoading)
{
    TestParser parser;
    EXPECT_FALSE(parser.LoadDescriptor(WriteFile("A;\nFail 2;\nB;")));
    EXPECT_EQ(parser.CommandTexts(), (std::vector<std::wstring>{L"(A)", L"(Fail, 2)"}));
    // The line number and statement text are reset on the failure path too, so a caller can't read
    // a position after LoadDescriptor returns.
    EXPECT_EQ(parser.mStatementLineNum, 0);
    EXPECT_TRUE(parser.mCurrentStatement.empty());
    EXPECT_TRUE(parser.EndOfFile()); // the file was closed
}

TEST(DescParser, ParseFailureStopsLoadingWithItsMessage)
{
    TestParser parser;
    EXPECT_FALSE(parser.LoadDescriptor(WriteFile("A;\nB (1;\nC;")));
    // B never reaches HandleCommand, since parsing its list fails before dispatch, and C is not
    // run after it.
    EXPECT_EQ(parser.CommandTexts(), std::vector<std::wstring>{L"(A)"});
    EXPECT_EQ(parser.mErrorText, L"Unterminated List");
    EXPECT_TRUE(parser.EndOfFile());
}

TEST(DescParser, ErrorKeepsTheFirstMessageOfALoad)
{
    TestParser parser;
    // Error returns false each time, so a caller can report and fail in one return statement.
    EXPECT_FALSE(parser.Error(L"first"));
    EXPECT_FALSE(parser.Error(L"second"));
    EXPECT_EQ(parser.mErrorText, L"first");

    // A new load starts with no message.
    EXPECT_TRUE(parser.LoadDescriptor(WriteFile("A;")));
    EXPECT_TRUE(parser.mErrorText.empty());
}

TEST(DescParser, UnopenableFileIsReportedWithItsPath)
{
    TestParser parser;
    const std::string path = Scratch() + "missing\xE9.txt";
    EXPECT_FALSE(parser.LoadDescriptor(path));
    std::wstring widened;
    // The path is expected back with one character per byte. Going through unsigned char keeps E9
    // at 233; where char is signed, a direct cast would start from -23 and give a different
    // character.
    for (char c : path)
        widened.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    EXPECT_EQ(parser.mErrorText, L"Unable to open file: " + widened);
    EXPECT_TRUE(parser.commands.empty());
}

TEST(DescParser, InvalidCharacterStopsLoading)
{
    TestParser parser;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the A would be read as part of it. FF can't occur in valid UTF-8, so reading
    // fails within the second statement. The first has already been dispatched by then, as
    // statements run while the file is being read.
    EXPECT_FALSE(parser.LoadDescriptor(WriteFile("\xEF\xBB\xBF"
                                                 "A 1;\nB \xFF;\nC;")));
    EXPECT_EQ(parser.CommandTexts(), std::vector<std::wstring>{L"(A, 1)"});
    EXPECT_EQ(parser.errors, std::vector<std::wstring>{L"Invalid Character"});
    EXPECT_TRUE(parser.EndOfFile());
}

// Linux lets a folder be opened for reading and fails only at the read, so a successful open does
// not prove that there is a file. The message must still be the one for a file that can't be
// opened.
TEST(DescParser, FolderIsNoDescriptor)
{
    TestParser parser;
    const std::string dir = Scratch() + "folder";
    Utf16FileFixture::MakeDirs(dir);
    EXPECT_FALSE(parser.LoadDescriptor(dir));
    EXPECT_EQ(parser.mErrorText, L"Unable to open file: " + std::wstring(dir.begin(), dir.end()));
}

// A file that opens but whose reads fail (the process's memory file, read at
// the unmapped address 0): the read error must end the load as a failure,
// not as the end of an empty descriptor.
TEST(DescParser, ReadErrorFails)
{
    // Where this file can't be opened, loading would fail with the message for unopenable files
    // and never reach a read error, so the test is skipped.
    FILE* probe = std::fopen("/proc/self/mem", "r");
    if (probe == nullptr)
        GTEST_SKIP() << "no /proc/self/mem here";
    std::fclose(probe);

    TestParser parser;
    EXPECT_FALSE(parser.LoadDescriptor("/proc/self/mem"));
    EXPECT_EQ(parser.mErrorText, L"Internal Error");
    EXPECT_TRUE(parser.commands.empty());
}

TEST(DescParser, LineStartSeparator)
{
    TestParser parser;
    parser.mSeparatorFlags = DescParser::SEPARATOR_LINE_START;
    EXPECT_TRUE(parser.LoadDescriptor(WriteFile("A 1\n  2\nB; 3\n#c\n   \nC\n\tD")));
    EXPECT_EQ(parser.CommandTexts(), (std::vector<std::wstring>{L"(A, 1, 2)", L"(B;, 3)", L"(C, D)"}));
    ASSERT_EQ(parser.commands.size(), 3u);
    EXPECT_EQ(parser.commands[2].line, 6);

    // A blank line in between: the next line is judged by its own start.
    TestParser blankLine;
    blankLine.mSeparatorFlags = DescParser::SEPARATOR_LINE_START;
    EXPECT_TRUE(blankLine.LoadDescriptor(WriteFile("A\n  \nB", "blank.txt")));
    EXPECT_EQ(blankLine.CommandTexts(), (std::vector<std::wstring>{L"(A)", L"(B)"}));

    TestParser both;
    // With both flags either separator ends a statement, so "B; 3" is cut in two while the
    // indented 2 still belongs to A.
    both.mSeparatorFlags = DescParser::SEPARATOR_SEMICOLON | DescParser::SEPARATOR_LINE_START;
    EXPECT_TRUE(both.LoadDescriptor(WriteFile("A 1\n  2\nB; 3\nC", "both.txt")));
    EXPECT_EQ(both.CommandTexts(), (std::vector<std::wstring>{L"(A, 1, 2)", L"(B)", L"(3)", L"(C)"}));
}

// The character that ends a statement at a line start is pushed back; when
// that statement fails, it must not leak into the next load.
TEST(DescParser, FailedLoadLeavesNoCharacterForTheNext)
{
    TestParser parser;
    parser.mSeparatorFlags = DescParser::SEPARATOR_LINE_START;
    EXPECT_FALSE(parser.LoadDescriptor(WriteFile("Fail\nX", "first.txt")));
    EXPECT_TRUE(parser.EndOfFile());
    // Fail was recorded by the first load and would show up in the comparison below. Were the X
    // still held back, the second load would see "XB" instead of "B".
    parser.commands.clear();
    EXPECT_TRUE(parser.LoadDescriptor(WriteFile("B", "second.txt")));
    EXPECT_EQ(parser.CommandTexts(), std::vector<std::wstring>{L"(B)"});
}

// ---------------------------------------------------------------------------
// Quotes and immediates

struct UnquoteCase {
    const wchar_t* text;
    const wchar_t* expected;
};

class DescParserUnquote : public testing::TestWithParam<UnquoteCase> {};

TEST_P(DescParserUnquote, RemovesQuotes)
{
    EXPECT_EQ(DescParser::Unquote(GetParam().text), GetParam().expected) << GetParam().text;
}

// Text that does not begin with a quote is returned unchanged. Otherwise the first and last
// characters go, without checking that the last is a quote: 'abc with no closing quote gives ab.
// Inside, a backslash is removed and the next character kept literally, so \n gives n and not a
// newline. A quote of the enclosing kind stays if another quote stands directly before it, the
// opening one included, and is dropped otherwise: 'a''b' gives a'b, but 'a'b' gives ab.
INSTANTIATE_TEST_SUITE_P(Cases, DescParserUnquote,
                         testing::Values(UnquoteCase{L"plain", L"plain"}, UnquoteCase{L"", L""},
                                         UnquoteCase{L"a'b'", L"a'b'"}, UnquoteCase{L"'abc'", L"abc"},
                                         UnquoteCase{L"\"abc\"", L"abc"}, UnquoteCase{L"'a''b'", L"a'b"},
                                         UnquoteCase{L"'it\\'s'", L"it's"}, UnquoteCase{L"\"it's\"", L"it's"},
                                         UnquoteCase{L"'a\\nb'", L"anb"}, UnquoteCase{L"'a\\\\b'", L"a\\b"},
                                         UnquoteCase{L"'''x'", L"''x"}, UnquoteCase{L"'a'b'", L"ab"},
                                         UnquoteCase{L"'abc", L"ab"}, UnquoteCase{L"''", L""}, UnquoteCase{L"'", L""}));

// The first character alone decides: a digit, a sign or a quote. So "9x" and a bare "-" pass
// without being numbers, while ".5" does not and is treated as the name of a define.
TEST(DescParser, IsImmediate)
{
    for (const wchar_t* text : {L"0", L"9x", L"-", L"+1", L"'a'", L"\"b\""})
        EXPECT_TRUE(DescParser::IsImmediate(text)) << text;
    for (const wchar_t* text : {L"", L"a1", L"Size", L".5", L"#", L"(", L"\\1"})
        EXPECT_FALSE(DescParser::IsImmediate(text)) << text;
}

// ---------------------------------------------------------------------------
// Defines and resolving

TEST(DescParser, GetValuesResolvesDefinesAndLiterals)
{
    TestParser parser;
    RunText(parser, "Define Three 3; Define Pair (1 'two' three); Define Size 12;");
    const DataElement* pair = parser.Dereference(L"pAiR");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(DescParser::DataElementToString(pair, true), L"(1, two, 3)");

    Parsed p;
    ParseFirst(parser, L"(pair +5 (size) \"q\\\"x\" -1 a=7)", &p);
    RunText(parser, "Define A 'alpha';");
    ListDataElement dest;
    // This leftover must be gone afterwards, which shows that the destination is emptied, not
    // appended to.
    dest.mElementVector.push_back(new SingleDataElement(L"stale"));
    ASSERT_TRUE(parser.GetValues(*static_cast<const ListDataElement*>(p.first), &dest));
    // Attached values are dropped; a define's value is a copy.
    EXPECT_EQ(DescParser::DataElementToString(&dest, true), L"((1, two, 3), +5, (12), q\"x, -1, 'alpha')");
    EXPECT_NE(dest.mElementVector[0], pair);
}

TEST(DescParser, GetValuesReportsAnUndefinedWord)
{
    TestParser parser;
    Parsed p;
    ParseFirst(parser, L"(1 (2 Missing) 3)", &p);
    ListDataElement dest;
    EXPECT_FALSE(parser.GetValues(*static_cast<const ListDataElement*>(p.first), &dest));
    // The unknown word sits one level down, yet there must be one report only: the outer list
    // passes the failure on without adding its own message.
    EXPECT_EQ(parser.errors, std::vector<std::wstring>{L"Unable to Dereference \"Missing\""});
}

// Source and destination may overlap. The destination is emptied before the source is read, so the
// inner list, being the destination here, contributes () instead of (2, 3). When a list is
// resolved into itself, nothing remains to read and the result is empty. Neither case may recurse
// without end or touch freed elements.
TEST(DescParser, GetValuesIntoItsOwnSource)
{
    TestParser parser;
    ListDataElement list;
    ASSERT_TRUE(parser.ParseToList(L"1 (2 3)", &list, false));
    EXPECT_TRUE(parser.GetValues(list, static_cast<ListDataElement*>(list.mElementVector[1])));
    EXPECT_EQ(DescParser::DataElementToString(&list, true), L"(1, (1, ()))");
    EXPECT_TRUE(parser.GetValues(list, &list));
    EXPECT_TRUE(list.mElementVector.empty());
}

TEST(DescParser, RedefiningReplacesTheValue)
{
    TestParser parser;
    RunText(parser, "Define X 1; Define x (2 3);");
    EXPECT_EQ(DescParser::DataElementToString(parser.Dereference(L"X"), true), L"(2, 3)");

    // The old value is gone before the new one resolves.
    EXPECT_FALSE(parser.LoadDescriptor(WriteFile("Define L (1); Define L (L 2);")));
    EXPECT_EQ(parser.mErrorText, L"Unable to Dereference \"L\"");
    EXPECT_EQ(parser.Dereference(L"l"), nullptr);

    // S is removed first and then finds no define, so the word itself is stored. The list form
    // above fails in the same situation because each word in a list has to resolve.
    RunText(parser, "Define S 1; Define S S;");
    EXPECT_EQ(DescParser::DataElementToString(parser.Dereference(L"s"), true), L"S");
}

// A failed load is not rolled back: defines made before the failing statement stay in the table.
TEST(DescParser, DefinesOutliveAFailedLoad)
{
    TestParser parser;
    EXPECT_FALSE(parser.LoadDescriptor(WriteFile("Define Kept 7; Fail;")));
    ASSERT_NE(parser.Dereference(L"KEPT"), nullptr);
    EXPECT_EQ(DescParser::DataElementToString(parser.Dereference(L"kept"), true), L"7");
}

// ---------------------------------------------------------------------------
// Conversions

class DescParserConvert : public testing::Test {
protected:
    void SetUp() override
    {
        RunText(parser, "Define Word 'hello'; Define Num '42'; Define List (1 2); Define Nest ((1) 2);"
                        "Define Hex 0x10;");
    }

    // The parsed text is held until the fixture is destroyed, so returned pointers stay valid for
    // the whole test. The result is null if parsing failed.
    const DataElement* Element(const std::wstring& text)
    {
        parsed.push_back(std::make_unique<Parsed>());
        ParseFirst(parser, text, parsed.back().get());
        return parsed.back()->first;
    }

    TestParser parser;
    std::vector<std::unique_ptr<Parsed>> parsed;
};

// A bare word is looked up first and falls back to its own text when undefined, without an error.
// Lists, defines holding lists and words with an attached value are refused.
TEST_F(DescParserConvert, DataToString)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"'Word'", true, L"Word"}, // quoted: never a define
        {L"Word", true, L"hello"},  // a single define, unquoted
        {L"word", true, L"hello"},  {L"nothing", true, L"nothing"}, {L"\"a''b\"", true, L"a''b"},
        {L"List", false, L""},      {L"(1)", false, L""},           {L"a=1", false, L""},
    };
    for (const Case& c : cases) {
        // Starts with junk so that a refused conversion has to clear the output, not merely leave
        // it alone.
        std::wstring out = L"junk";
        EXPECT_EQ(parser.DataToString(Element(c.text), &out), c.ok) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
    EXPECT_TRUE(parser.errors.empty());
}

// Decimal and 0x numbers convert, bare, quoted or through a define. A leading plus is refused
// although IsImmediate accepts it, and "1.5" is refused instead of being cut to 1. On failure the
// output becomes 0, hence the start value of 99.
TEST_F(DescParserConvert, DataToInt)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        int expected;
    };
    const Case cases[] = {
        {L"12", true, 12},  {L"-7", true, -7},   {L"0x1F", true, 31}, {L"'42'", true, 42},
        {L"Num", true, 42}, {L"Hex", true, 16},  {L"+3", false, 0},   {L"abc", false, 0},
        {L"1.5", false, 0}, {L"List", false, 0}, {L"(1)", false, 0},
    };
    for (const Case& c : cases) {
        int out = 99;
        EXPECT_EQ(parser.DataToInt(Element(c.text), &out), c.ok) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST_F(DescParserConvert, DataToList)
{
    ListDataElement out;
    EXPECT_TRUE(parser.DataToList(Element(L"(1 Num 'x')"), &out));
    EXPECT_EQ(DescParser::DataElementToString(&out, true), L"(1, '42', x)");

    out.mElementVector.push_back(new SingleDataElement(L"old"));
    EXPECT_TRUE(parser.DataToList(Element(L"list"), &out));
    EXPECT_EQ(DescParser::DataElementToString(&out, true), L"(1, 2)");
    // Differing addresses show that the elements were copied. Sharing them would leave two lists
    // owning the same element.
    EXPECT_NE(out.mElementVector[0],
              static_cast<const ListDataElement*>(parser.Dereference(L"List"))->mElementVector[0]);

    EXPECT_FALSE(parser.DataToList(Element(L"Word"), &out));
    // An unknown bare word fails silently, because nothing says it was meant to be a list. The
    // same word inside a list goes through resolving and is reported, as the last check shows.
    EXPECT_FALSE(parser.DataToList(Element(L"Undefined"), &out));
    EXPECT_TRUE(parser.errors.empty());

    EXPECT_FALSE(parser.DataToList(Element(L"(Undefined)"), &out));
    EXPECT_EQ(parser.errors, std::vector<std::wstring>{L"Unable to Dereference \"Undefined\""});
}

// Elements must all be plain after resolving, so a nested list is refused whether written directly
// or reached through Nest, and the output is emptied each time. Define values keep their quotes
// here too.
TEST_F(DescParserConvert, DataToStringVector)
{
    std::vector<std::wstring> out;
    EXPECT_TRUE(parser.DataToStringVector(Element(L"('a' \"b\" 3 word)"), &out));
    EXPECT_EQ(out, (std::vector<std::wstring>{L"a", L"b", L"3", L"'hello'"}));

    EXPECT_TRUE(parser.DataToStringVector(Element(L"List"), &out));
    EXPECT_EQ(out, (std::vector<std::wstring>{L"1", L"2"}));

    out = {L"junk"};
    EXPECT_FALSE(parser.DataToStringVector(Element(L"Word"), &out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(parser.DataToStringVector(Element(L"((1) 2)"), &out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(parser.DataToStringVector(Element(L"Nest"), &out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(parser.errors.empty());

    // Unlike DataToList, this conversion does report an unknown bare word.
    EXPECT_FALSE(parser.DataToStringVector(Element(L"Undefined"), &out));
    EXPECT_EQ(parser.errors, std::vector<std::wstring>{L"Unable to Dereference \"Undefined\""});
}

TEST_F(DescParserConvert, DataToIntAndDoubleVectors)
{
    std::vector<int> ints;
    EXPECT_TRUE(parser.DataToIntVector(Element(L"(1 -2 0x10 '7')"), &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, -2, 16, 7}));
    EXPECT_TRUE(parser.DataToIntVector(Element(L"List"), &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));
    EXPECT_FALSE(parser.DataToIntVector(Element(L"(1 +2)"), &ints));
    EXPECT_FALSE(parser.DataToIntVector(Element(L"(1 2.5)"), &ints));

    std::vector<double> doubles;
    EXPECT_TRUE(parser.DataToDoubleVector(Element(L"('.5' -1.25 3)"), &doubles));
    // Exact comparison works because these values have exact binary forms. Quoting is what lets
    // '.5' through: the quote makes it a literal, and the number is read after unquoting.
    EXPECT_EQ(doubles, (std::vector<double>{0.5, -1.25, 3.0}));
    EXPECT_FALSE(parser.DataToDoubleVector(Element(L"(1e3)"), &doubles));
    EXPECT_FALSE(parser.DataToDoubleVector(Element(L"Word"), &doubles));
    EXPECT_TRUE(parser.errors.empty());
    // A bare word starting with '.' is no literal: it names a define.
    EXPECT_FALSE(parser.DataToDoubleVector(Element(L"(.5)"), &doubles));
    EXPECT_EQ(parser.errors, std::vector<std::wstring>{L"Unable to Dereference \".5\""});
}

// The enclosed form adds outer brackets and commas; the other uses blanks and leaves out the
// outermost brackets only. Inner lists and lists attached as values keep theirs in both forms. A
// null element gives an empty string.
TEST(DescParser, DataElementToString)
{
    TestParser parser;
    ListDataElement list;
    ASSERT_TRUE(parser.ParseToList(L"(1 2) w=v x='a b'=(c)", &list, false));
    EXPECT_EQ(DescParser::DataElementToString(&list, true), L"((1, 2), w=v, x='a b'=(c))");
    EXPECT_EQ(DescParser::DataElementToString(&list, false), L"(1, 2) w=v x='a b'=(c)");
    EXPECT_EQ(DescParser::DataElementToString(list.mElementVector[0], false), L"1 2");
    EXPECT_EQ(DescParser::DataElementToString(nullptr, true), L"");
}

// ---------------------------------------------------------------------------
// Untrusted input: every size is bounded and malformed input fails cleanly.

TEST(DescParser, NestingIsBounded)
{
    TestParser parser;
    // The statement itself is a list and uses up one level, hence the minus one.
    const int deepest = DescParser::MAX_NESTING - 1; // lists inside a statement
    const std::wstring ok = L"A " + std::wstring(deepest, L'(') + L"x" + std::wstring(deepest, L')');
    EXPECT_TRUE(parser.ParseDescriptorLine(ok));

    const std::wstring tooDeep = L"A " + std::wstring(deepest + 1, L'(') + L"x" + std::wstring(deepest + 1, L')');
    EXPECT_FALSE(parser.ParseDescriptorLine(tooDeep));
    EXPECT_EQ(parser.mErrorText, L"Nesting Too Deep");

    TestParser huge;
    // No bracket is closed here, yet the message is about nesting and not an unterminated list.
    // The limit must therefore act on the way down, before the end of the text and before
    // recursion can exhaust the stack.
    EXPECT_FALSE(huge.ParseDescriptorLine(L"A " + std::wstring(100000, L'(')));
    EXPECT_EQ(huge.mErrorText, L"Nesting Too Deep");

    // Each "=x" hangs from the word before it, so a chain of attached values is as deep as nested
    // lists and falls under the same limit.
    std::wstring chain = L"A x";
    for (int i = 0; i < 100000; ++i)
        chain += L"=x";
    TestParser chained;
    EXPECT_FALSE(chained.ParseDescriptorLine(chain));
    EXPECT_EQ(chained.mErrorText, L"Nesting Too Deep");
}

// Every statement here is short and shallow; the depth grows through resolving. L0 is one list
// deep, L1 holds a copy of it and is two deep, so L29 is 30 deep. The parser's check on text can't
// catch this, so resolving needs its own.
TEST(DescParser, DefinesCannotNestWithoutBound)
{
    TestParser parser;
    std::string text = "Define L0 (1);";
    for (int i = 1; i < 100; ++i)
        text += "Define L" + std::to_string(i) + " (L" + std::to_string(i - 1) + ");";
    EXPECT_FALSE(parser.LoadDescriptor(WriteFile(text)));
    EXPECT_EQ(parser.mErrorText, L"Nesting Too Deep");
    EXPECT_NE(parser.Dereference(L"L29"), nullptr);
    EXPECT_EQ(parser.Dereference(L"L31"), nullptr);
}

TEST(DescParser, StatementLengthIsBounded)
{
    const size_t max = DescParser::MAX_STATEMENT_LENGTH;
    TestParser parser;
    // "A " takes two characters, so this statement is exactly as long as allowed; the semicolon
    // does not count. The next one is a single character longer and has to fail, and B after it
    // must not run.
    EXPECT_TRUE(parser.LoadDescriptor(WriteFile("A " + std::string(max - 2, 'x') + ";\n")));
    ASSERT_EQ(parser.commands.size(), 1u);

    TestParser longer;
    EXPECT_FALSE(longer.LoadDescriptor(WriteFile("A " + std::string(max - 1, 'x') + ";B;", "long.txt")));
    EXPECT_EQ(longer.mErrorText, L"Statement Too Long");
    EXPECT_TRUE(longer.commands.empty());
}

// Each define doubles the one before: without a bound, a few dozen lines
// would ask for terabytes.
TEST(DescParser, ResolvedValuesAreBounded)
{
    TestParser parser;
    std::string text = "Define D0 (1 2 3 4 5 6 7 8);";
    for (int i = 1; i < 60; ++i)
        text += "Define D" + std::to_string(i) + " (D" + std::to_string(i - 1) + " D" + std::to_string(i - 1) + ");";
    EXPECT_FALSE(parser.LoadDescriptor(WriteFile(text)));
    EXPECT_EQ(parser.mErrorText, L"Value Too Large");
    EXPECT_EQ(parser.Dereference(L"D59"), nullptr);
}

TEST(DescParser, DefineTableIsBounded)
{
    TestParser parser;
    // Big is a list of a third of the table; copies of it fill the table.
    std::string text = "Define D0 (1 2 3 4 5 6 7 8);";
    // D14 ends up with 8 * 16384 = 131072 numbers, and D0 to D13 together hold nearly as many
    // again, so the series itself already takes up much of the table.
    for (int i = 1; i <= 14; ++i)
        text += "Define D" + std::to_string(i) + " (D" + std::to_string(i - 1) + " D" + std::to_string(i - 1) + ");";
    text += "Define Big D14;";
    for (int i = 0; i < 8; ++i)
        text += "Define Copy" + std::to_string(i) + " Big;";
    EXPECT_FALSE(parser.LoadDescriptor(WriteFile(text)));
    EXPECT_EQ(parser.mErrorText, L"Define Table Full");
    int copies = 0;
    // Counts the copies up to the first missing one. The test asks only that some but not all fit,
    // so it doesn't depend on the exact cost of an element; the loop after it checks that no later
    // copy slipped in once the load had failed.
    while (copies < 8 && parser.Dereference(L"Copy" + std::to_wstring(copies)) != nullptr)
        ++copies;
    EXPECT_GE(copies, 1);
    EXPECT_LT(copies, 8);
    for (int i = copies; i < 8; ++i)
        EXPECT_EQ(parser.Dereference(L"Copy" + std::to_wstring(i)), nullptr) << i;

    // Releasing a define makes room again.
    EXPECT_FALSE(parser.SetDefine(L"Again", parser.Dereference(L"Big")->Duplicate()));
    EXPECT_TRUE(parser.RemoveDefine(L"copy0"));
    EXPECT_TRUE(parser.SetDefine(L"Again", parser.Dereference(L"Big")->Duplicate()));
    EXPECT_FALSE(parser.RemoveDefine(L"copy0"));
}

// Random statements built from the language's special characters: parsing,
// resolving and converting must never crash (the sanitizers watch), and what
// parses writes back to text that parses to the same elements.
TEST(DescParser, RandomInputNeverCrashes)
{
    // Brackets, "=", commas and blanks appear twice to make them more frequent. The letters a, b
    // and x are names defined below, so random words often hit a define.
    const wchar_t alphabet[] = L"()()'\"\\==;,,#  \n\tab1-+.xX0";
    // Minus one leaves out the terminating null character.
    const size_t alphabetSize = sizeof(alphabet) / sizeof(alphabet[0]) - 1;
    // A fixed seed, used with plain remainders instead of library distributions, gives the same
    // inputs on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    TestParser parser;
    RunText(parser, "Define b 0x5; Define a (1 (2 b) 'q'); Define x a;");

    int parsedCount = 0;
    for (int round = 0; round < 3000; ++round) {
        std::wstring text;
        const size_t length = random() % 60;
        for (size_t i = 0; i < length; ++i)
            text.push_back(alphabet[random() % alphabetSize]);

        ListDataElement list;
        if (!parser.ParseToList(text, &list, false))
            continue;
        ++parsedCount;
        // Written without the outer brackets, because parsing the enclosed form would give a list
        // holding one list and the comparison would not match.
        const std::wstring written = DescParser::DataElementToString(&list, false);
        ListDataElement again;
        ASSERT_TRUE(parser.ParseToList(written, &again, false)) << text;
        EXPECT_EQ(DescParser::DataElementToString(&again, true), DescParser::DataElementToString(&list, true)) << text;

        for (const DataElement* e : list.mElementVector) {
            std::wstring s;
            int n = 0;
            ListDataElement l;
            std::vector<std::wstring> texts;
            std::vector<int> ints;
            std::vector<double> doubles;
            // Results are ignored on purpose: random elements may convert or not, and only a crash
            // or a sanitizer report counts.
            parser.DataToString(e, &s);
            parser.DataToInt(e, &n);
            parser.DataToList(e, &l);
            parser.DataToStringVector(e, &texts);
            parser.DataToIntVector(e, &ints);
            parser.DataToDoubleVector(e, &doubles);
        }
    }

    // Enough of the soup parses for the checks above to mean something.
    EXPECT_GT(parsedCount, 300);

    // The same soup as files, bytes above 127 and invalid UTF-8 included.
    std::string bytes;
    for (int file = 0; file < 200; ++file) {
        bytes.clear();
        // Every third file gets the UTF-8 mark and so goes through decoding, where stray bytes can
        // be invalid. Without a mark, bytes above 127 are plain characters.
        if (file % 3 == 0)
            bytes = "\xEF\xBB\xBF";
        const size_t length = random() % 300;
        for (size_t i = 0; i < length; ++i) {
            // About one byte in ten is any value from 0 to 255; the rest come from the alphabet,
            // which is all ASCII and so fits in a char.
            if (random() % 10 == 0)
                bytes.push_back(static_cast<char>(random() % 256));
            else
                bytes.push_back(static_cast<char>(alphabet[random() % alphabetSize]));
        }
        TestParser fresh;
        (void)fresh.LoadDescriptor(WriteFile(bytes, "soup.txt")); // random bytes: only the state after counts
        // Whether the load succeeded or failed, the file must be closed and the line number reset.
        // A new parser for each file keeps state from an earlier one out of these checks.
        EXPECT_TRUE(fresh.EndOfFile());
        EXPECT_EQ(fresh.mStatementLineNum, 0);
    }
}

} // namespace
