/*
 * Runs the pull parser over strings and small files and compares the nodes, attributes, paths,
 * line numbers and error texts it gives. A test sets a source and then calls NextElement until it
 * returns false; HasFailed then tells an error from a clean end. ReadAll does this loop and turns
 * the result into a list of short strings, so a whole document can be checked against one expected
 * list. FirstNode and AttributeOrder serve the tests that look inside a single element. File tests
 * write their bytes to a folder named after the process.
 */
#include "TandoAppFramework/Resources/XMLParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Tando;

namespace {

// One node as "S:name", "E:name", "T:text" or "I:target"; the outcome as
// "end" (clean end of input) or "fail:<error text>".
std::wstring Describe(const XMLElement& e)
{
    switch (e.mKind) {
    case XML_START: return L"S:" + e.mValue;
    case XML_END: return L"E:" + e.mValue;
    case XML_TEXT: return L"T:" + e.mValue;
    case XML_INSTRUCTION: return L"I:" + e.mValue;
    // Gives an unexpected kind a mark that no expected list contains, so the comparison fails and
    // shows it.
    default: return L"?:" + e.mValue;
    }
}

// Collects node descriptions until NextElement returns false, then adds the outcome as the last
// entry, which is why tests often look only at back(). The cap turns a parser that never ends into
// a failed comparison instead of a hang. It must be larger than the number of nodes expected: with
// maxNodes 200, a document of exactly 200 nodes stops at "too many nodes" before its end is seen.
std::vector<std::wstring> ReadAll(XMLParser& parser, size_t maxNodes = 10000)
{
    std::vector<std::wstring> out;
    XMLElement e;
    while (out.size() < maxNodes) {
        if (!parser.NextElement(&e)) {
            out.push_back(parser.HasFailed() ? L"fail:" + parser.GetErrorText() : L"end");
            return out;
        }
        out.push_back(Describe(e));
    }
    out.push_back(L"too many nodes");
    return out;
}

// Uses a new parser for each text, so no failure, path or line number carries over between cases.
std::vector<std::wstring> ReadAll(const std::wstring& text)
{
    XMLParser parser;
    parser.SetStringSource(text);
    return ReadAll(parser);
}

// Reads the first node, which the test expects to be there.
XMLElement FirstNode(XMLParser& parser, const std::wstring& text)
{
    parser.SetStringSource(text);
    XMLElement e;
    EXPECT_TRUE(parser.NextElement(&e)) << parser.GetErrorText();
    return e;
}

// Lists names in document order. A name that is stored in the map but kept out of the order list,
// such as "/", does not show up here.
std::vector<std::wstring> AttributeOrder(const XMLElement& e)
{
    std::vector<std::wstring> names;
    for (const auto& it : e.mAttributeOrder)
        names.push_back(it->first);
    return names;
}

std::string XmlScratchDir()
{
    const char* tmp = getenv("ZINDLE_TEST_TMP");
    // ctest runs the tests of one program in parallel processes: one folder each.
    std::string dir =
        std::string(tmp != nullptr ? tmp : "/tmp/zindle-xmlparser-test") + "/pid-" + std::to_string(getpid());
    // Creates the folders one level at a time, as mkdir makes only the last part of a path. For
    // "/tmp/x" the first slash finds partial empty and makes nothing, the second slash makes
    // "/tmp", and the step at i == dir.size() makes "/tmp/x". Calls for folders that already exist
    // fail without effect, so the function can run repeatedly.
    std::string partial;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!partial.empty())
                mkdir(partial.c_str(), 0755);
        }
        if (i < dir.size())
            partial += dir[i];
    }
    return dir;
}

// Writes in binary mode with an explicit size, so NUL bytes and byte order marks reach the file
// unchanged. If the file can't be created, the expectation fails but the path is still returned,
// and the caller goes on with it.
std::string XmlWriteFile(const std::string& name, const std::string& bytes)
{
    std::string path = XmlScratchDir() + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return path;
}

// One document and the list ReadAll must give for it, whose last entry is the outcome and not a
// node.
struct SequenceCase {
    const wchar_t* input;
    std::vector<std::wstring> expected;
};

} // namespace

TEST(XMLParserTest, NodeSequences)
{
    // A self-closing tag gives a start and an end node. Comments give no node but split the text
    // around them, so "x<!-- c -->y" is two text nodes. Runs of white space shrink to one space,
    // except between double quotes, where markup is plain text too. An unknown entity such as
    // "&foo;" becomes "&". Input may end cleanly with an element still open, as in "<a b/>", where
    // the slash belongs to the attribute name; ending inside a tag, comment or unfinished text is
    // an error.
    const std::vector<SequenceCase> cases = {
        {L"<a b=\"1\"/>", {L"S:a", L"E:a", L"end"}},
        {L"<a/>", {L"S:a", L"E:a", L"end"}},
        {L"<a />", {L"S:a", L"E:a", L"end"}},
        {L"<a b=\"1\" />", {L"S:a", L"E:a", L"end"}},
        {L"<a><b>x</b></a>", {L"S:a", L"S:b", L"T:x", L"E:b", L"E:a", L"end"}},
        {L"<a>  two   words  </a>", {L"S:a", L"T:two words", L"E:a", L"end"}},
        {L"<a>say  \"x  y\"   now</a>", {L"S:a", L"T:say \"x  y\" now", L"E:a", L"end"}},
        {L"<a>say \"<b>\" now</a>", {L"S:a", L"T:say \"<b>\" now", L"E:a", L"end"}},
        {L"<?xml version=\"1.0\"?><a/>", {L"I:xml", L"S:a", L"E:a", L"end"}},
        {L"<!-- note --><a/>", {L"S:a", L"E:a", L"end"}},
        {L"<!----><a/>", {L"S:a", L"E:a", L"end"}},
        {L"<!-- a > b -- c --><a/>", {L"S:a", L"E:a", L"end"}},
        {L"<a>x<!-- c -->y</a>", {L"S:a", L"T:x", L"T:y", L"E:a", L"end"}},
        {L"<a>&lt;&amp;&gt;&quot;&apos;</a>", {L"S:a", L"T:<&>\"'", L"E:a", L"end"}},
        {L"<a>&foo;</a>", {L"S:a", L"T:&", L"E:a", L"end"}},
        {L"<a></a >", {L"S:a", L"E:a", L"end"}},
        {L"<a/>  \n\t ", {L"S:a", L"E:a", L"end"}},
        {L"", {L"end"}},
        {L"   ", {L"end"}},
        {L"<a><b/><c/></a>", {L"S:a", L"S:b", L"E:b", L"S:c", L"E:c", L"E:a", L"end"}},
        {L"<a b/>", {L"S:a", L"end"}},
        {L"<!DOCTYPE html><a/>", {L"S:!DOCTYPE", L"S:a", L"E:a", L"end"}},
        // Errors, word for word.
        {L"<a></b>", {L"S:a", L"fail:End 'b' Doesn't Match Start 'a'"}},
        {L"<a><b></a>", {L"S:a", L"S:b", L"fail:End 'a' Doesn't Match Start 'b'"}},
        {L"</a>", {L"fail:Unexpected End"}},
        {L"<a/></a>", {L"S:a", L"E:a", L"fail:Unexpected End"}},
        {L"<a", {L"fail:Unexpected End of File"}},
        {L"<a b=\"1", {L"fail:Unexpected End of File"}},
        {L"<a>text", {L"S:a", L"fail:Unexpected End of File"}},
        {L"<!-- open", {L"fail:Unexpected End of File"}},
        {L"<?xml ", {L"fail:Unexpected End of File"}},
        {L"<a <b>", {L"fail:Unexpected '<'"}},
        {L"<a></a<", {L"S:a", L"fail:Unexpected '<'"}},
        {L">", {L"fail:Unexpected '>'"}},
        {L"<a>x > y</a>", {L"S:a", L"fail:Unexpected '>'"}},
        {L"<a>\x01</a>", {L"S:a", L"fail:Illegal Character"}},
        {L"<a\x7>", {L"fail:Illegal Character"}},
    };
    for (const SequenceCase& c : cases)
        EXPECT_EQ(ReadAll(c.input), c.expected) << std::wstring(c.input);
}

TEST(XMLParserTest, NulCharacterIsIllegal)
{
    // The length is given because the text holds a NUL: "<a>", the NUL and "</a>" make 8
    // characters. Built from the pointer alone, the string would stop after "<a>" and the case
    // would test nothing.
    EXPECT_EQ(ReadAll(std::wstring(L"<a>\0</a>", 8)), (std::vector<std::wstring>{L"S:a", L"fail:Illegal Character"}));
}

TEST(XMLParserTest, ControlCharactersInsideQuotesAreKept)
{
    XMLParser parser;
    // The same character U+0001 is an error in plain text and in a tag outside quotes, as the node
    // sequences show.
    XMLElement e = FirstNode(parser, L"<a b=\"x\x01y\">");
    EXPECT_EQ(e.mAttributes[L"b"], L"x\x01y");
}

TEST(XMLParserTest, SelfClosingTagWithAttribute)
{
    // The slash is tried right after a closing quote, after a space and right after an unquoted
    // value. In all three forms it must close the tag and stay out of the value, which remains
    // "1".
    for (const wchar_t* text : {L"<a b=\"1\"/>", L"<a b=\"1\" />", L"<a b=1/>"}) {
        XMLParser parser;
        parser.SetStringSource(text);
        XMLElement e;
        ASSERT_TRUE(parser.NextElement(&e)) << parser.GetErrorText();
        EXPECT_EQ(e.mKind, XML_START);
        EXPECT_EQ(e.mValue, L"a");
        EXPECT_EQ(e.mAttributes.size(), 1u);
        EXPECT_EQ(e.mAttributes[L"b"], L"1");
        EXPECT_EQ(e.mRawAttributes[L"b"], L"1");
        EXPECT_EQ(AttributeOrder(e), std::vector<std::wstring>{L"b"});
        // The end node comes from the same tag. The element is reused on purpose: the attributes
        // of the start node must be gone.
        ASSERT_TRUE(parser.NextElement(&e));
        EXPECT_EQ(e.mKind, XML_END);
        EXPECT_TRUE(e.mAttributes.empty());
        EXPECT_FALSE(parser.NextElement(&e));
        EXPECT_FALSE(parser.HasFailed());
    }
}

TEST(XMLParserTest, PathsOfNodes)
{
    XMLParser parser;
    parser.SetStringSource(L"<a><b/>t</a>");
    XMLElement e;
    // A start tag carries its parent's path, an end tag the path that still
    // includes the element it closes.
    struct Expect {
        int kind;
        const wchar_t* path;
    };
    // Traced for this text: a starts at the top with an empty path, b starts inside "a", b ends as
    // "a/b", and both the text and the end of a see "a".
    const Expect expected[] = {
        {XML_START, L""}, {XML_START, L"a"}, {XML_END, L"a/b"}, {XML_TEXT, L"a"}, {XML_END, L"a"},
    };
    for (const Expect& x : expected) {
        ASSERT_TRUE(parser.NextElement(&e)) << parser.GetErrorText();
        EXPECT_EQ(e.mKind, x.kind);
        EXPECT_EQ(e.mPath, x.path);
    }
    EXPECT_FALSE(parser.NextElement(&e));

    // The parser's path after a self-closing tag: a after the start, empty after the end.
    XMLParser p2;
    p2.SetStringSource(L"<a/><z/>");
    ASSERT_TRUE(p2.NextElement(&e));
    ASSERT_TRUE(p2.NextElement(&e));
    EXPECT_EQ(e.mPath, L"a"); // the end tag still includes a
    ASSERT_TRUE(p2.NextElement(&e));
    EXPECT_EQ(e.mPath, L""); // a was closed before z began
}

TEST(XMLParserTest, ProcessingInstruction)
{
    XMLParser parser;
    XMLElement e = FirstNode(parser, L"<?xml version=\"1.0\"?>");
    EXPECT_EQ(e.mKind, XML_INSTRUCTION);
    EXPECT_EQ(e.mValue, L"xml");
    // The target ends at the first white space, and the body starts with that white space, so the
    // leading space is part of it.
    EXPECT_EQ(e.mBody, L" version=\"1.0\"");

    // The parser is reused although the previous text was not read to its end; setting a source
    // starts over.
    e = FirstNode(parser, L"<?pi?>");
    EXPECT_EQ(e.mKind, XML_INSTRUCTION);
    EXPECT_EQ(e.mValue, L"pi");
    EXPECT_EQ(e.mBody, L"");

    // The body is not decoded and keeps '<' and '>' that are not preceded by '?'.
    e = FirstNode(parser, L"<?t a > &lt; b?>");
    EXPECT_EQ(e.mValue, L"t");
    EXPECT_EQ(e.mBody, L" a > &lt; b");
}

TEST(XMLParserTest, EntitiesInTextAndAttributes)
{
    XMLParser parser;
    // Entities are decoded in attribute names as well as in values. The raw maps are keyed by the
    // undecoded name, so the same attribute is "n&" in one map and "n&amp;" in the other, and a
    // lookup must use the spelling that fits the map.
    parser.SetStringSource(L"<a n&amp;=\"x&lt;y\">&lt;&nbsp;&cr;z</a>");
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mAttributes.count(L"n&"), 1u);
    EXPECT_EQ(e.mAttributes[L"n&"], L"x<y");
    EXPECT_EQ(e.mRawAttributes[L"n&amp;"], L"x&lt;y");
    EXPECT_EQ(e.mRawAttributeOrder.front()->first, L"n&amp;");
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mKind, XML_TEXT);
    // In the text, "&lt;" gives "<", "&nbsp;" a space and "&cr;" a line feed, while the raw value
    // keeps the entities as written.
    EXPECT_EQ(e.mValue, L"< \nz");
    EXPECT_EQ(e.mRawValue, L"&lt;&nbsp;&cr;z");
}

TEST(XMLParserTest, SelfClosingAttributeValueIsDecodedOnce)
{
    // The slash glued to the value closes the tag; the entity that spells
    // another entity stays one level decoded.
    XMLParser parser;
    // "&amp;lt;" decodes once to "&lt;". A second pass, for instance after the slash has been
    // taken off, would turn it into "<".
    parser.SetStringSource(L"<a b=\"&amp;lt;\"/>");
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mAttributes[L"b"], L"&lt;");
    EXPECT_EQ(e.mRawAttributes[L"b"], L"&amp;lt;");
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mKind, XML_END);
    EXPECT_EQ(e.mValue, L"a");
}

TEST(XMLParserTest, AttributeForms)
{
    struct Case {
        const wchar_t* input;
        std::vector<std::pair<std::wstring, std::wstring>> attributes; // in document order
        const wchar_t* pathAfter;
    };
    // A name without a value gets an empty one. White space around "=" is allowed before a double
    // quote, but "b= 1" without quotes joins into the name "b1" with an empty value. Single quotes
    // are ordinary characters and stay in the value. A slash right after a bare name becomes part
    // of it, giving "b/", whereas a slash after a quoted value and a line feed closes the tag and
    // leaves no attribute in the order list.
    const std::vector<Case> cases = {
        {L"<a b c=\"2\">", {{L"b", L""}, {L"c", L"2"}}, L"a"},
        {L"<a b/>", {{L"b/", L""}}, L"a"},
        {L"<a b= 1>", {{L"b1", L""}}, L"a"},
        {L"<a b= \"1\">", {{L"b", L"1"}}, L"a"},
        {L"<a b =\"1\">", {{L"b", L"1"}}, L"a"},
        {L"<a b=1 c=2>", {{L"b", L"1"}, {L"c", L"2"}}, L"a"},
        {L"<a b=\"\" c>", {{L"b", L""}, {L"c", L""}}, L"a"},
        {L"<a b='1'>", {{L"b", L"'1'"}}, L"a"},
        {L"<a b=\"x y=z\">", {{L"b", L"x y=z"}}, L"a"},
        {L"<a b=\"1\"   >", {{L"b", L"1"}}, L"a"},
        {L"<a b=\"1\"\n/>", {{L"b", L"1"}}, L"a"},
    };
    for (const Case& c : cases) {
        XMLParser parser;
        XMLElement e = FirstNode(parser, c.input);
        std::vector<std::pair<std::wstring, std::wstring>> got;
        for (const auto& it : e.mAttributeOrder)
            got.push_back(*it);
        EXPECT_EQ(got, c.attributes) << std::wstring(c.input);
        // The order list alone would not show an attribute stored without being listed, so the
        // size of the map is compared too.
        EXPECT_EQ(e.mAttributes.size(), c.attributes.size());
    }
}

TEST(XMLParserTest, RepeatedAttributeKeepsFirstPlaceAndLastValue)
{
    XMLParser parser;
    // The second x replaces the value in place: the order stays x, y, with x now "3". The raw map
    // and its list follow the same rule, so the raw list has two entries and not three.
    XMLElement e = FirstNode(parser, L"<a x=\"1\" y=\"2\" x=\"3\">");
    EXPECT_EQ(AttributeOrder(e), (std::vector<std::wstring>{L"x", L"y"}));
    EXPECT_EQ(e.mAttributes[L"x"], L"3");
    EXPECT_EQ(e.mRawAttributes[L"x"], L"3");
    EXPECT_EQ(e.mRawAttributeOrder.size(), 2u);
}

TEST(XMLParserTest, AddAttributeReportsNewNamesAndHidesSlash)
{
    XMLParser parser;
    XMLElement e;
    // The result tells whether the name was new to the map, not whether it was listed. After "b",
    // "/" and "a" the map holds three names but the order list only two, and the second "b"
    // returns false while still replacing the value.
    EXPECT_TRUE(parser.AddAttribute(&e, L"b", L"1"));
    EXPECT_TRUE(parser.AddAttribute(&e, L"/", L""));
    EXPECT_TRUE(parser.AddAttribute(&e, L"a", L"2"));
    EXPECT_FALSE(parser.AddAttribute(&e, L"b", L"3"));
    EXPECT_EQ(AttributeOrder(e), (std::vector<std::wstring>{L"b", L"a"}));
    EXPECT_EQ(e.mAttributes.size(), 3u);
    EXPECT_EQ(e.mAttributes[L"b"], L"3");

    // The encoded call fills the raw map and raw list, which were untouched until now. "/" and "c"
    // are both new there, and only "c" is listed.
    EXPECT_TRUE(parser.AddAttributeEncoded(&e, L"/", L""));
    EXPECT_TRUE(parser.AddAttributeEncoded(&e, L"c", L"&amp;"));
    EXPECT_FALSE(parser.AddAttributeEncoded(&e, L"c", L"x"));
    EXPECT_EQ(e.mRawAttributeOrder.size(), 1u);
    EXPECT_EQ(e.mRawAttributes[L"c"], L"x");

    // A slash after white space in a tag stores "/" unlisted.
    XMLElement t = FirstNode(parser, L"<a / c>");
    EXPECT_EQ(t.mAttributes.count(L"/"), 1u);
    EXPECT_EQ(AttributeOrder(t), std::vector<std::wstring>{L"c"});
}

TEST(XMLParserTest, ElementIsResetBeforeEachNode)
{
    XMLParser parser;
    // Each node sets something the next one lacks: the instruction has a body, the start tag has
    // attributes and the text has neither. Leftovers in the reused element would therefore show.
    parser.SetStringSource(L"<?pi body?><a x=\"1\">t</a>");
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mBody, L" body");
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mBody, L"");
    EXPECT_EQ(e.mAttributes.size(), 1u);
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mKind, XML_TEXT);
    EXPECT_TRUE(e.mAttributes.empty());
    EXPECT_TRUE(e.mRawAttributes.empty());
    EXPECT_TRUE(e.mAttributeOrder.empty());
    EXPECT_TRUE(e.mRawAttributeOrder.empty());
}

TEST(XMLParserTest, LineNumbersCountEveryLineFeed)
{
    XMLParser parser;
    // The line is 0 until a source is set and 1 from then on, before anything has been read.
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    parser.SetStringSource(L"<a b=\"x\ny\">\n<!-- one\ntwo -->\n<?pi\n?><c/></a>");
    EXPECT_EQ(parser.GetCurrentLineNum(), 1);
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mAttributes[L"b"], L"x\ny");
    // The line feed inside the quoted value is counted, which moves the line from 1 to 2.
    EXPECT_EQ(parser.GetCurrentLineNum(), 2);
    ASSERT_TRUE(parser.NextElement(&e)); // comment and instruction
    EXPECT_EQ(e.mKind, XML_INSTRUCTION);
    EXPECT_EQ(parser.GetCurrentLineNum(), 6);

    // A failure's line is where reading stopped.
    parser.SetStringSource(L"<a>\n\n</b>");
    EXPECT_EQ(ReadAll(parser).back(), L"fail:End 'b' Doesn't Match Start 'a'");
    EXPECT_EQ(parser.GetCurrentLineNum(), 3);
}

TEST(XMLParserTest, InitClearsFailureAndLaterFailureReplacesText)
{
    XMLParser parser;
    parser.SetStringSource(L"</a>");
    XMLElement e;
    EXPECT_FALSE(parser.NextElement(&e));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), L"Unexpected End");
    // Reading on after a failure goes on from where it stopped.
    parser.Fail(L"Other");
    EXPECT_EQ(parser.GetErrorText(), L"Other");

    // Setting a source clears the failure and its text, and the full read below shows that the
    // parser works normally again.
    parser.SetStringSource(L"<a/>");
    EXPECT_FALSE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), L"");
    EXPECT_EQ(ReadAll(parser), (std::vector<std::wstring>{L"S:a", L"E:a", L"end"}));
}

TEST(XMLParserTest, NarrowStringSourceWidensBytes)
{
    XMLParser parser;
    // The narrow overload turns each byte into one character and does no UTF-8 decoding, so the
    // two bytes C3 A9 become U+00C3 and U+00A9. The same bytes in a file with a UTF-8 byte order
    // mark give the single character U+00E9.
    parser.SetStringSource(std::string("<a>\xC3\xA9</a>"));
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mValue, std::wstring(L"\u00C3\u00A9"));
}

TEST(XMLParserTest, NoElementIsAnInternalError)
{
    XMLParser parser;
    parser.SetStringSource(L"<a/>");
    // A null element must be reported as a failure through the return value and the error text,
    // without being written to.
    EXPECT_FALSE(parser.NextElement(nullptr));
    EXPECT_EQ(parser.GetErrorText(), L"Internal Error");
}

namespace {

// A source whose character reads fail as if no place had been given.
class FailingSourceParser : public XMLParser {
public:
    // Leaves the character unset, so the parser has to go by the result alone.
    CharReadResult GetChar(wchar_t*) override { return CHAR_FAILED; }
};

} // namespace

TEST(XMLParserTest, FailedCharacterReadIsAnInternalError)
{
    // NextElement reads through the virtual GetChar, so the override reaches it. The error must
    // differ from "Illegal Character", which is for bad input and not for a failed call.
    FailingSourceParser parser;
    parser.SetStringSource(L"<a/>");
    XMLElement e;
    EXPECT_FALSE(parser.NextElement(&e));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), L"Internal Error");
}

TEST(XMLParserTest, UnopenableFile)
{
    XMLParser parser;
    // The missing parent folder makes opening fail whatever earlier runs left in the scratch
    // folder.
    std::string name = XmlScratchDir() + "/no-such-folder/missing.xml";
    EXPECT_FALSE(parser.OpenFile(name));
    EXPECT_TRUE(parser.HasFailed());
    // The name is widened one character at a time for the expected text. No source was started, so
    // the line number stays 0 and the file name stays empty.
    EXPECT_EQ(parser.GetErrorText(), L"Unable to open file " + std::wstring(name.begin(), name.end()));
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    EXPECT_EQ(parser.GetFileName(), "");
}

TEST(XMLParserTest, ReadsFilesByTheirByteOrderMark)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The length is explicit because the bytes contain NULs: 2 bytes of byte order mark plus 8
    // characters of 2 bytes each make 18. The little-endian text also ends in a NUL that belongs
    // to its last character.
    const std::string utf16le("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18);
    const std::string utf16be("\xFE\xFF\0<\0a\0>\0\xE9\0<\0/\0a\0>", 18);
    const Case cases[] = {
        {"utf8.xml", "\xEF\xBB\xBF<a>\xC3\xA9</a>"},
        {"utf16le.xml", utf16le},
        {"utf16be.xml", utf16be},
    };
    for (const Case& c : cases) {
        std::string path = XmlWriteFile(c.name, c.bytes);
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(path)) << c.name;
        EXPECT_EQ(parser.GetFileName(), path);
        EXPECT_EQ(parser.GetCurrentLineNum(), 1);
        // The three encodings spell the same document, so they must give the same nodes, with the
        // letter as the single character U+00E9.
        EXPECT_EQ(ReadAll(parser), (std::vector<std::wstring>{L"S:a", L"T:\u00E9", L"E:a", L"end"})) << c.name;
    }
}

TEST(XMLParserTest, InvalidBytesInFileAreIllegalCharacters)
{
    // C0 80 is an overlong form of NUL, which UTF-8 forbids. It must be rejected as a bad sequence
    // and not read as a character.
    std::string path = XmlWriteFile("bad.xml", "\xEF\xBB\xBF<a>\xC0\x80</a>");
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    EXPECT_EQ(ReadAll(parser), (std::vector<std::wstring>{L"S:a", L"fail:Illegal Character"}));

    // Ending inside a multi-byte sequence is an invalid sequence too.
    path = XmlWriteFile("cut.xml", "\xEF\xBB\xBF<a>\xE2\x82");
    ASSERT_TRUE(parser.OpenFile(path));
    EXPECT_EQ(ReadAll(parser), (std::vector<std::wstring>{L"S:a", L"fail:Illegal Character"}));
}

TEST(XMLParserTest, EveryTruncationOfADocumentEndsCleanly)
{
    const std::wstring doc = L"<?xml version=\"1.0\"?>\n<!-- properties -->\n<Properties a=\"1\" b='2'>\n"
                             L"  <String id=\"x\">Hello &amp; \"quoted  text\"</String>\n"
                             L"  <Empty/><Spaced b=\"q\" />\n</Properties>\n";
    // Cuts the document at each length from 0, the empty text, to its full size. The document is
    // well formed, so a cut can only fall between nodes, which is a clean end, or inside one,
    // which is an unexpected end of file. Any other error, or reaching the cap of 100 nodes, means
    // the parser misread a prefix.
    for (size_t len = 0; len <= doc.size(); ++len) {
        XMLParser parser;
        parser.SetStringSource(doc.substr(0, len));
        std::vector<std::wstring> nodes = ReadAll(parser, 100);
        const std::wstring& last = nodes.back();
        EXPECT_TRUE(last == L"end" || last == L"fail:Unexpected End of File") << len << " " << nodes.size();
    }
}

TEST(XMLParserTest, ArbitraryInputNeverCrashesOrHangs)
{
    // Deterministic junk built from the characters that drive the reader.
    const wchar_t alphabet[] = L"<>/?!-=\"' \n\tab&;x\x01";
    // Leaves out the terminating NUL of the literal, so index n - 1 is the last real character.
    const size_t n = sizeof(alphabet) / sizeof(alphabet[0]) - 1;
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::wstring text;
        // Lengths go from 1 to 40 and start again, so the 3000 rounds try each length 75 times.
        int len = 1 + round % 40;
        for (int i = 0; i < len; ++i) {
            // Unsigned arithmetic wraps around by definition, which the generator relies on. The
            // upper bits pick the character because the low bits of such a generator repeat after
            // short cycles.
            seed = seed * 1664525u + 1013904223u;
            text += alphabet[(seed >> 16) % n];
        }
        XMLParser parser;
        parser.SetStringSource(text);
        // The cap of 200 is far above what 40 characters can spell, so reaching it means the
        // parser keeps returning nodes without moving forward.
        std::vector<std::wstring> nodes = ReadAll(parser, 200);
        ASSERT_NE(nodes.back(), L"too many nodes");
    }
}

TEST(XMLParserTest, NameLimit)
{
    // A name of exactly the limit must pass, and one more "n" must fail. The longer name is tried
    // as a start tag, an attribute, an end tag and an instruction target, so the limit has to hold
    // in each of these places.
    std::wstring name(XMLParser::MAX_NAME_CHARS, L'n');
    EXPECT_EQ(ReadAll(L"<" + name + L"/>").back(), L"end");
    EXPECT_EQ(ReadAll(L"<" + name + L"n>").back(), L"fail:Name Too Long");
    EXPECT_EQ(ReadAll(L"<a " + name + L"n=\"1\">").back(), L"fail:Name Too Long");
    EXPECT_EQ(ReadAll(L"<a></" + name + L"n>").back(), L"fail:Name Too Long");
    EXPECT_EQ(ReadAll(L"<?" + name + L"n?>").back(), L"fail:Name Too Long");
}

TEST(XMLParserTest, ValueLimit)
{
    // Text of exactly the limit passes and one more "v" fails. Quoted and unquoted attribute
    // values have the same limit, and the closing slash doesn't count towards it.
    std::wstring value(XMLParser::MAX_VALUE_CHARS, L'v');
    EXPECT_EQ(ReadAll(L"<a>" + value + L"</a>").back(), L"end");
    // A slash glued to a value at the limit still closes the tag.
    EXPECT_EQ(ReadAll(L"<a b=\"" + value + L"\"/>").back(), L"end");
    EXPECT_EQ(ReadAll(L"<a b=" + value + L"/>").back(), L"end");
    EXPECT_EQ(ReadAll(L"<a>" + value + L"v</a>").back(), L"fail:Value Too Long");
    EXPECT_EQ(ReadAll(L"<a b=\"" + value + L"v\">").back(), L"fail:Value Too Long");
    // A comment gives no node but is still limited in length. In the instruction below, the space
    // before the value is part of the body as well.
    EXPECT_EQ(ReadAll(L"<!--" + value + L"v-->").back(), L"fail:Value Too Long");
    EXPECT_EQ(ReadAll(L"<?pi " + value + L"v?>").back(), L"fail:Value Too Long");
}

TEST(XMLParserTest, NestingLimit)
{
    // Each level adds "a/" to the path.
    const int levels = XMLParser::MAX_PATH_CHARS / 2;
    std::wstring deep;
    for (int i = 0; i < levels; ++i)
        deep += L"<a>";
    // The elements are left open, which is a clean end, so the list holds one start node per level
    // plus "end". This needs fewer levels than the default cap of ReadAll.
    std::vector<std::wstring> nodes = ReadAll(deep);
    EXPECT_EQ(nodes.back(), L"end");
    EXPECT_EQ(nodes.size(), static_cast<size_t>(levels) + 1);

    // One more level takes the path past its limit, and the failure must come in place of that
    // start node.
    nodes = ReadAll(deep + L"<a>");
    EXPECT_EQ(nodes.back(), L"fail:Nesting Too Deep");
}

TEST(XMLParserTest, DocumentLimit)
{
    // White space between nodes is read and dropped; the limit still counts it.
    std::wstring text = L"<a/>" + std::wstring(XMLParser::MAX_DOCUMENT_CHARS, L' ');
    // The text is four characters over the limit, namely the length of "<a/>". Both nodes are
    // returned before the failure, so the limit is applied while reading and not when the source
    // is set.
    EXPECT_EQ(ReadAll(text), (std::vector<std::wstring>{L"S:a", L"E:a", L"fail:Document Too Large"}));

    text.resize(XMLParser::MAX_DOCUMENT_CHARS - 4); // room for the generated end tag
    EXPECT_EQ(ReadAll(text).back(), L"end");
}
