/*
 * Feeds small XML documents to a PropertiesParser and compares what lands in the maps and
 * localisation table of a TandoAppBase, or the exact error text with its line number. Most tests
 * go through the fixture's Parse, which wraps the text in a Buffer and runs one parser on it; a
 * few drive a parser directly to see how it behaves after a failure or with files on disk. The app
 * object is the state shared within a test: values from earlier parses stay in it, so loops that
 * check for absence clear the map first.
 */
#include "TandoAppFramework/Resources/PropertiesParser.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/Buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Tando;

namespace {

// The length is passed explicitly, so zero bytes and bytes above 0x7F reach the parser as they
// are; the encoding tests depend on that.
Buffer MakeBuffer(const std::string& bytes)
{
    Buffer b;
    b.SetData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    return b;
}

// Returns the folder for this process and makes sure it exists. The results of mkdir are ignored
// because the folders may exist from an earlier call; a real failure shows up later, when a file
// in the folder cannot be opened.
std::string PropsScratchDir()
{
    const char* tmp = getenv("ZINDLE_TEST_TMP");
    // ctest runs the tests of one program in parallel processes: one folder each.
    std::string dir =
        std::string(tmp != nullptr ? tmp : "/tmp/zindle-properties-test") + "/pid-" + std::to_string(getpid());
    std::string partial;
    // Creates each parent before its child, as mkdir makes one level at a time. For "/tmp/a" the
    // leading slash is skipped because partial is still empty, the slash at index 4 creates
    // "/tmp", and the extra round at i == size creates "/tmp/a". That extra round is why the loop
    // runs to <= and why dir[i] is guarded.
    for (size_t i = 0; i <= dir.size(); ++i) {
        if ((i == dir.size() || dir[i] == '/') && !partial.empty())
            mkdir(partial.c_str(), 0755);
        if (i < dir.size())
            partial += dir[i];
    }
    return dir;
}

// Writes the bytes unchanged, replacing a file of the same name, and returns the full path. The
// path is returned even if the file could not be opened.
std::string PropsWriteFile(const std::string& name, const std::string& bytes)
{
    std::string path = PropsScratchDir() + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    // EXPECT_NE records a failure but carries on, so the null check is still needed before fwrite.
    if (f != nullptr) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return path;
}

// Turns each byte into one wide character without decoding, which is right for ASCII only. The
// callers pass number texts and file paths; a UTF-8 text with accents would come out wrong.
std::wstring Widen(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// GoogleTest builds a new fixture for each test, so tests do not see each other's properties,
// while several Parse calls in one test add to the same app.
class PropertiesParserTest : public ::testing::Test {
protected:
    TandoAppBase app;

    // Parses the UTF-8 text with a fresh reader; the error text goes to *error.
    bool Parse(const std::string& text, std::wstring* error = nullptr)
    {
        // A parser keeps its first failure for good (see FirstFailureSticks), so reusing one
        // across the cases of a loop would repeat the first error for all later cases.
        PropertiesParser parser(&app);
        bool ok = parser.ParsePropertiesBuffer(MakeBuffer(text));
        if (error != nullptr)
            *error = parser.GetErrorText();
        return ok;
    }

    // The error text of a document that must fail.
    std::wstring ErrorOf(const std::string& text)
    {
        std::wstring error;
        // This has to be EXPECT and not ASSERT: the ASSERT macros return without a value and do
        // not compile in a function that returns one.
        EXPECT_FALSE(Parse(text, &error)) << text;
        return error;
    }
};

} // namespace

TEST_F(PropertiesParserTest, FillsEveryPropertyMapAndTheLocalisationTable)
{
    const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!-- game properties -->\n"
                            "<Properties>\n"
                            "  <String id=\"Title\">Zindle</String>\n"
                            "  <String id=\"1234\">  Caf\xC3\xA9   &amp;  more </String>\n"
                            "  <StringArray id=\"Names\">\n"
                            "    <String>one</String>\n"
                            "    <!-- skipped -->\n"
                            "    <String>two words</String>\n"
                            "    <String></String>\n"
                            "  </StringArray>\n"
                            "  <Boolean id=\"Sound\" note=\"ignored\">yes</Boolean>\n"
                            "  <Integer id=\"Colour\">0xFF8000</Integer>\n"
                            "  <Double id=\"Speed\">-1.25</Double>\n"
                            "</Properties>\n";
    std::wstring error;
    ASSERT_TRUE(Parse(doc, &error)) << error.size();
    EXPECT_EQ(error, L"");

    EXPECT_EQ(app.mStringProperties["Title"], L"Zindle");
    // One value covers four steps of text handling: the blanks at both ends go, inner runs of
    // blanks shrink to one space, &amp; becomes an ampersand, and the two bytes C3 A9 become the
    // single character U+00E9.
    EXPECT_EQ(app.mStringProperties["1234"], L"Caf\u00E9 & more");
    // The comment between the items adds no entry, but the empty String element does, so the list
    // has three entries.
    EXPECT_EQ(app.mStringListProperties["Names"], (std::vector<std::string>{"one", "two words", ""}));
    EXPECT_EQ(app.mBoolProperties["Sound"], true);
    EXPECT_EQ(app.mIntProperties["Colour"], 0xFF8000);
    EXPECT_EQ(app.mDoubleProperties["Speed"], -1.25);

    // Numeric keys also fill the localisation table; other keys do not.
    EXPECT_EQ(app.mLocTable.GetString(1234, L"fallback"), L"Caf\u00E9 & more");
    // Guards against "Title" being turned into the number 0 and filed under that key, as a lenient
    // conversion such as atoi would do.
    EXPECT_EQ(app.mLocTable.GetString(0, L"fallback"), L"fallback");
}

TEST_F(PropertiesParserTest, IntegerValues)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The accepted form is an optional minus, then decimal digits, or hex digits after 0x or a
    // bare x: "-x10" is minus 16. The limit is on the value and not on the digit count, so
    // "0x00000000FF" passes with ten hex digits while "0x100000000", one more than 32 bits hold,
    // fails. Decimal must fit a signed int, hex may use all 32 bits, hence "0xFFFFFFFF" gives -1.
    const Case cases[] = {
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"-12", true, -12},
        {"  42  ", true, 42},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"0xFFFFFFFF", true, -1}, // a 32-bit pattern, such as a colour
        {"0x00000000FF", true, 255},
        {"-x10", true, -16},
        {"-", true, 0},
        {"12a", false, 0},
        {"ff", false, 0},
        {"", false, 0},
        {"1 2", false, 0},
        {"2147483648", false, 0}, // would wrap to a negative value
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"0x100000000", false, 0},
    };
    for (const Case& c : cases) {
        // The app outlives the round, so without this the "n" of an earlier good case would still
        // be there when a bad case checks that nothing was stored.
        app.mIntProperties.clear();
        std::string doc = std::string("<Properties>\n<Integer id=\"n\">") + c.text + "</Integer></Properties>";
        std::wstring error;
        EXPECT_EQ(Parse(doc, &error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(app.mIntProperties["n"], c.value) << c.text;
        } else {
            EXPECT_EQ(error, L"Invalid Integer Value: '" + Widen(c.text) + L"' on Line 2") << c.text;
            // Uses count because operator[] would insert the key it is looking for.
            EXPECT_EQ(app.mIntProperties.count("n"), 0u) << c.text;
        }
    }
}

TEST_F(PropertiesParserTest, BooleanValues)
{
    struct Case {
        const char* text;
        bool value;
    };
    // Four spellings for each value, in mixed case, as letter case does not matter.
    const Case good[] = {
        {"1", true},  {"yes", true}, {"On", true},   {"TRUE", true},
        {"0", false}, {"no", false}, {"off", false}, {"False", false},
    };
    for (const Case& c : good) {
        app.mBoolProperties.clear();
        std::string doc = std::string("<Properties><Boolean id=\"b\">") + c.text + "</Boolean></Properties>";
        ASSERT_TRUE(Parse(doc)) << c.text;
        EXPECT_EQ(app.mBoolProperties["b"], c.value) << c.text;
    }
    // The message quotes the value in capitals, whereas Integer and Double errors quote it as
    // written.
    EXPECT_EQ(ErrorOf("<Properties><Boolean id=\"b\">maybe</Boolean></Properties>"),
              L"Invalid Boolean Value: 'MAYBE' on Line 1");
    EXPECT_EQ(ErrorOf("<Properties>\n\n<Boolean id=\"b\"></Boolean></Properties>"),
              L"Invalid Boolean Value: '' on Line 3");
}

TEST_F(PropertiesParserTest, DoubleValues)
{
    struct Case {
        std::string text;
        bool ok;
        double value;
    };
    // The good values are sums of powers of two, so they can be compared exactly. Exponents are
    // refused, so "1e3" fails although strtod would take it. Four hundred nines are well formed
    // but exceed the largest double, about 1.8e308, and must fail instead of storing infinity.
    const std::vector<Case> cases = {
        {"3.25", true, 3.25}, {"-0.5", true, -0.5},
        {".5", true, 0.5},    {"7", true, 7.0},
        {"1e3", false, 0},    {"1.2.3", false, 0},
        {"", false, 0},       {std::string(400, '9'), false, 0}, // beyond a double: infinity
    };
    for (const Case& c : cases) {
        app.mDoubleProperties.clear();
        std::string doc = "<Properties><Double id=\"d\">" + c.text + "</Double></Properties>";
        std::wstring error;
        EXPECT_EQ(Parse(doc, &error), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(app.mDoubleProperties["d"], c.value) << c.text;
        else
            EXPECT_EQ(error, L"Invalid Double Value: '" + Widen(c.text) + L"' on Line 1") << c.text;
    }
}

TEST_F(PropertiesParserTest, RepeatedIds)
{
    // Each pair carries two different values under one id, so the result tells which of them won.
    const std::string doc = "<Properties>"
                            "<StringArray id=\"L\"><String>first</String></StringArray>"
                            "<StringArray id=\"L\"><String>second</String></StringArray>"
                            "<String id=\"7\">old</String><String id=\"7\">new</String>"
                            "<Boolean id=\"B\">yes</Boolean><Boolean id=\"B\">no</Boolean>"
                            "<Integer id=\"I\">1</Integer><Integer id=\"I\">2</Integer>"
                            "<Double id=\"D\">1.5</Double><Double id=\"D\">2.5</Double>"
                            "</Properties>";
    ASSERT_TRUE(Parse(doc));
    // A repeated StringArray neither replaces nor extends the first one, unlike the single values
    // below, where the later one wins.
    EXPECT_EQ(app.mStringListProperties["L"], std::vector<std::string>{"first"});
    EXPECT_EQ(app.mStringProperties["7"], L"new");
    EXPECT_EQ(app.mLocTable.GetString(7, L""), L"old"); // the table keeps the first text
    EXPECT_EQ(app.mBoolProperties["B"], false);
    EXPECT_EQ(app.mIntProperties["I"], 2);
    EXPECT_EQ(app.mDoubleProperties["D"], 2.5);
}

TEST_F(PropertiesParserTest, DocumentShapes)
{
    // Two Properties elements are both read; a value without id goes under the
    // empty key; instructions are ignored at every level; of texts split by a
    // comment the last counts.
    const std::string doc = "<Properties><String id=\"a\">1</String></Properties>\n"
                            "<?pi top?>\n"
                            "<Properties><?pi inside?><String>no id</String>"
                            "<String id=\"b\">x<!-- c -->y<?pi value?></String></Properties>";
    ASSERT_TRUE(Parse(doc));
    EXPECT_EQ(app.mStringProperties["a"], L"1");
    EXPECT_EQ(app.mStringProperties[""], L"no id");
    EXPECT_EQ(app.mStringProperties["b"], L"y");

    // Self-closing value elements give the empty text.
    ASSERT_TRUE(Parse("<Properties><String id=\"e\"/><StringArray id=\"E\"/></Properties>"));
    EXPECT_EQ(app.mStringProperties["e"], L"");
    // Count comes before the lookup on the next line, because operator[] would create the entry
    // and hide a missing one.
    EXPECT_EQ(app.mStringListProperties.count("E"), 1u);
    EXPECT_TRUE(app.mStringListProperties["E"].empty());

    // An empty document and one that ends between nodes before Properties is
    // closed are accepted with what they held.
    EXPECT_TRUE(Parse(""));
    EXPECT_TRUE(Parse("<Properties><String id=\"t\">kept</String>"));
    EXPECT_EQ(app.mStringProperties["t"], L"kept");
    EXPECT_TRUE(Parse("<Properties><String id=\"u\">"));
    // A value is stored when its element is closed, so a cut right after the start tag loses it
    // without an error. With one character of text after the tag the same cut is an error, as
    // ErrorTexts shows.
    EXPECT_EQ(app.mStringProperties.count("u"), 0u);
}

TEST_F(PropertiesParserTest, ErrorTexts)
{
    struct Case {
        const char* doc;
        const wchar_t* error;
    };
    const Case cases[] = {
        {"<Other/>", L"Invalid Section 'Other' on Line 1"},
        {"stray", L"Unexpected End of File on Line 1"},
        {"stray<Properties/>", L"Element Not Expected 'stray' on Line 1"},
        {"<Properties>\n<Color id=\"c\">1</Color></Properties>", L"Invalid Section 'Color' on Line 2"},
        {"<Properties><string id=\"c\">1</string></Properties>", L"Invalid Section 'string' on Line 1"},
        {"<Properties><String id=\"a\">1</String>\n  stray  text \n<String id=\"b\">2</String></Properties>",
         L"Element Not Expected 'stray text' on Line 3"},
        {"<Properties><String id=\"s\">a<b/>c</String></Properties>", L"Unexpected Section: 'b' on Line 1"},
        {"<Properties><StringArray id=\"l\"><String>a<i>b</i></String></StringArray></Properties>",
         L"Unexpected Section: 'i' on Line 1"},
        {"<Properties><StringArray id=\"l\"><Item>a</Item></StringArray></Properties>",
         L"Invalid Section 'Item' on Line 1"},
        {"<Properties><StringArray id=\"l\">loose</StringArray></Properties>",
         L"Element Not Expected 'loose' on Line 1"},
        // The XML reader's failures, with the line suffix.
        {"<Properties>\n</Other>", L"End 'Other' Doesn't Match Start 'Properties' on Line 2"},
        {"</Properties>", L"Unexpected End on Line 1"},
        {"<Properties><String id=\"a\">x", L"Unexpected End of File on Line 1"},
        {"<Properties>\n\n<String id=\"a\"\x01></String></Properties>", L"Illegal Character on Line 3"},
        {"<Properties><<String/></Properties>", L"Unexpected '<' on Line 1"},
        {"<Properties>></Properties>", L"Unexpected '>' on Line 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.doc), c.error) << c.doc;
}

TEST_F(PropertiesParserTest, FailureKeepsValuesReadBefore)
{
    std::wstring error;
    EXPECT_FALSE(Parse("<Properties><String id=\"s\">kept</String><Integer id=\"i\">5</Integer>"
                       "<Integer id=\"bad\">x</Integer><String id=\"t\">never</String></Properties>",
                       &error));
    EXPECT_EQ(error, L"Invalid Integer Value: 'x' on Line 1");
    // Nothing is rolled back on failure: elements finished before the bad one stay in the app, and
    // reading stops there, so "t" is never stored.
    EXPECT_EQ(app.mStringProperties["s"], L"kept");
    EXPECT_EQ(app.mIntProperties["i"], 5);
    EXPECT_EQ(app.mStringProperties.count("t"), 0u);
}

TEST_F(PropertiesParserTest, FirstFailureSticks)
{
    // One parser is used throughout here, on purpose. The second document has a fault of its own,
    // and Fail is called directly, so that either could show up if the first text were
    // overwritten.
    PropertiesParser parser(&app);
    EXPECT_FALSE(parser.ParsePropertiesBuffer(MakeBuffer("<Bad/>")));
    EXPECT_EQ(parser.GetErrorText(), L"Invalid Section 'Bad' on Line 1");
    EXPECT_FALSE(parser.ParsePropertiesBuffer(MakeBuffer("<Properties><Nope/></Properties>")));
    EXPECT_EQ(parser.GetErrorText(), L"Invalid Section 'Bad' on Line 1");
    parser.Fail(L"later");
    EXPECT_EQ(parser.GetErrorText(), L"Invalid Section 'Bad' on Line 1");
}

TEST_F(PropertiesParserTest, BufferByteOrderMarkAndBadBytes)
{
    // The three leading bytes are the UTF-8 byte order mark. They must be skipped, or they would
    // count as stray text before Properties. The value's three bytes decode to the single
    // character U+20AC.
    ASSERT_TRUE(Parse("\xEF\xBB\xBF<Properties><String id=\"m\">\xE2\x82\xAC</String></Properties>"));
    EXPECT_EQ(app.mStringProperties["m"], L"\u20AC");

    // Bytes that are not UTF-8 stop the text; that is reported, not taken as
    // the end of the document, wherever the cut falls.
    EXPECT_EQ(ErrorOf("<Properties><String id=\"a\">1</String>\n\xFF<String id=\"b\">2</String></Properties>"),
              L"Illegal Character on Line 2");
    EXPECT_EQ(app.mStringProperties["a"], L"1");
    EXPECT_EQ(app.mStringProperties.count("b"), 0u);
    // E9 opens a three-byte UTF-8 sequence, but the '<' after it cannot continue one, so the text
    // stops inside the value.
    EXPECT_EQ(ErrorOf("<Properties><String id=\"c\">caf\xE9</String></Properties>"), L"Illegal Character on Line 1");
    // A failure before the bad bytes is still the one reported.
    EXPECT_EQ(ErrorOf("<Properties><Nope/>\xFF</Properties>"), L"Invalid Section 'Nope' on Line 1");
}

TEST_F(PropertiesParserTest, Files)
{
    // UTF-16 little-endian with its mark.
    std::string utf16("\xFF\xFE", 2);
    // ASCII characters in UTF-16 little-endian are the character's byte followed by a zero byte:
    // '<' becomes 3C 00.
    for (char c : std::string("<Properties>\n<Integer id=\"n\">7</Integer>\n</Properties>")) {
        utf16 += c;
        utf16 += '\0';
    }
    std::string path = PropsWriteFile("content16.xml", utf16);
    {
        PropertiesParser parser(&app);
        EXPECT_TRUE(parser.ParsePropertiesFile(path));
        EXPECT_EQ(app.mIntProperties["n"], 7);
    }

    path = PropsWriteFile("broken.xml", "\xEF\xBB\xBF<Properties>\n<Double id=\"d\">1,5</Double>\n</Properties>");
    {
        PropertiesParser parser(&app);
        EXPECT_FALSE(parser.ParsePropertiesFile(path));
        // For files the name is added after the line suffix. The mark at the start does not shift
        // the line count.
        EXPECT_EQ(parser.GetErrorText(), L"Invalid Double Value: '1,5' on Line 2 in File '" + Widen(path) + L"'");
    }

    // The "missing" folder is never created, so opening the file fails whatever earlier runs left
    // behind.
    std::string missing = PropsScratchDir() + "/missing/none.xml";
    {
        PropertiesParser parser(&app);
        EXPECT_FALSE(parser.ParsePropertiesFile(missing));
        // No line or file suffix here, as the failure comes before there is any text to read.
        EXPECT_EQ(parser.GetErrorText(), L"Unable to open file " + Widen(missing));
    }
}

TEST_F(PropertiesParserTest, TruncatedDocumentsNeverCrash)
{
    const std::string doc = "<?xml version=\"1.0\"?>\n<Properties>\n<String id=\"1\">a &amp; b</String>\n"
                            "<StringArray id=\"L\"><String>x</String></StringArray>\n<Boolean id=\"b\">on</Boolean>\n"
                            "<Integer id=\"i\">0x10</Integer>\n<Double id=\"d\">2.5</Double>\n</Properties>\n";
    // Tries each prefix from the empty text to the whole document. Some cuts are accepted and
    // others fail, so the check is the rule that holds for both: success exactly when there is no
    // error text.
    for (size_t len = 0; len <= doc.size(); ++len) {
        std::wstring error;
        bool ok = Parse(doc.substr(0, len), &error);
        EXPECT_EQ(ok, error.empty()) << len;
    }
    // The last round parses the whole document, so the value is 0x10, which is 16.
    EXPECT_EQ(app.mIntProperties["i"], 16);
}
