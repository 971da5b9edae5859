/*
 * Tests a character reader that draws on a put-back stack and an open file, and decodes bytes as
 * single-byte text, UTF-8 or UTF-16. Most decoding rules sit in one table: each row is written to
 * a scratch file, read to the end by ReadAll and compared result by result. The separate tests
 * cover the order of the sources, the end-of-file state, and what survives opening, closing and
 * reopening. Stacked characters come out before those of the file, and the encoding is either
 * detected from a byte-order mark or forced by SetEncodingType.
 */
#include "TandoAppFramework/Resources/EncodingParser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Tando;

namespace {

// Gives the running test an empty folder of its own, below ZINDLE_TEST_TMP if that is set and not
// empty. Each call wipes the folder, so a test that needs several files calls this once and keeps
// the path.
std::filesystem::path ScratchDir()
{
    const char* env = std::getenv("ZINDLE_TEST_TMP");
    std::filesystem::path dir = env != nullptr && env[0] != 0 ? env : "/tmp/zindle-encodingparser-test";
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string sub = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their suite and test names, which would otherwise create
    // nested folders.
    for (char& c : sub) {
        if (c == '/')
            c = '_';
    }
    dir /= sub;
    // Removal comes first so that files from an earlier run cannot be picked up.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes the bytes unchanged in binary mode. The stream closes when the function returns, so the
// file is complete before a parser opens it.
std::string WriteBytes(const std::filesystem::path& dir, const std::string& name,
                       const std::vector<unsigned char>& bytes)
{
    const std::filesystem::path path = dir / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// One GetChar call: its result and the character, which is 0 unless the result is CHAR_OK.
typedef std::pair<CharReadResult, wchar_t> Read;

Read R(CharReadResult result, wchar_t c = 0)
{
    return Read(result, c);
}

// Reads until CHAR_END (inclusive), keeping every result; characters only
// where one was delivered.
std::vector<Read> ReadAll(EncodingParser& parser)
{
    std::vector<Read> reads;
    // The limit keeps a parser that never reports the end from hanging the test; it is well above
    // the longest expected sequence.
    for (int i = 0; i < 64; ++i) {
        wchar_t c = 0;
        const CharReadResult result = parser.GetChar(&c);
        // The character is dropped for other results, so the tables need not say what GetChar
        // leaves in it after a failure.
        reads.push_back(R(result, result == CHAR_OK ? c : 0));
        if (result == CHAR_END)
            break;
    }
    return reads;
}

// One row of the decoding table: the file's bytes, and every result expected up to and including
// CHAR_END.
struct FileCase {
    // Also becomes the test's name through CaseName, so it has to stay unique once spaces and
    // signs have turned into underscores.
    const char* what;
    std::vector<unsigned char> bytes;
    // Empty means that the parser detects the encoding itself.
    std::optional<EncodingType> forced;
    std::vector<Read> expected;
};

// Found by GoogleTest when it prints a parameter, so failures show the label instead of a raw dump
// of the struct.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.what;
}

class EncodingParserFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(EncodingParserFileTest, DecodesFileAsExpected)
{
    const FileCase& c = GetParam();
    const std::string path = WriteBytes(ScratchDir(), "in.bin", c.bytes);

    EncodingParser parser;
    // A forced encoding is set before the file is opened, so that it governs the handling of the
    // mark as well.
    if (c.forced)
        parser.SetEncodingType(*c.forced);
    ASSERT_TRUE(parser.OpenFile(path));
    EXPECT_EQ(ReadAll(parser), c.expected);
    // The end repeats.
    wchar_t ch;
    // The end was already reported once inside ReadAll; asking again must give the same answer.
    EXPECT_EQ(parser.GetChar(&ch), CHAR_END);
    EXPECT_TRUE(parser.EndOfFile());
}

// Expected values follow from the bits. In UTF-8, C3 A9 gives (3 << 6) + 0x29 = 0xE9, and E2 82 AC
// gives 0x2000 + 0x80 + 0x2C = 0x20AC. In UTF-16, the pair D83D DE00 gives 0x10000 + (0x3D << 10)
// + 0x200 = 0x1F600. An invalid sequence yields one CHAR_INVALID, and the byte or unit that broke
// it is consumed too: after C3 41 42 only 'B' follows. An odd last byte in UTF-16 is dropped
// without an error.
const std::vector<FileCase> kFileCases = {
    // Detection by byte-order mark; the mark is never delivered.
    {"utf16 le mark", {0xFF, 0xFE, 0x41, 0x00}, {}, {R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf16 be mark", {0xFE, 0xFF, 0x00, 0x41}, {}, {R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 mark", {0xEF, 0xBB, 0xBF, 0xC3, 0xA9}, {}, {R(CHAR_OK, 0xE9), R(CHAR_END)}},
    {"no mark is one byte per char", {0xC3, 0xA9}, {}, {R(CHAR_OK, 0xC3), R(CHAR_OK, 0xA9), R(CHAR_END)}},
    {"empty file", {}, {}, {R(CHAR_END)}},
    {"one byte file", {0x41}, {}, {R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"half a utf8 mark is text", {0xEF, 0xBB}, {}, {R(CHAR_OK, 0xEF), R(CHAR_OK, 0xBB), R(CHAR_END)}},
    {"utf8 multi-byte forms",
     {0xEF, 0xBB, 0xBF, 0x41, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80},
     {},
     {R(CHAR_OK, L'A'), R(CHAR_OK, 0x20AC), R(CHAR_OK, 0x1F600), R(CHAR_END)}},
    {"utf8 five-byte form kept",
     {0xEF, 0xBB, 0xBF, 0xF8, 0x88, 0x80, 0x80, 0x80},
     {},
     {R(CHAR_OK, 0x200000), R(CHAR_END)}},
    {"utf8 second mark is a character",
     {0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 0x41},
     {},
     {R(CHAR_OK, 0xFEFF), R(CHAR_OK, L'A'), R(CHAR_END)}},

    // Invalid UTF-8: reported once, reading goes on after the bad sequence.
    {"utf8 overlong two-byte",
     {0xEF, 0xBB, 0xBF, 0xC0, 0x80, 0x41},
     {},
     {R(CHAR_INVALID), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 overlong three-byte",
     {0xEF, 0xBB, 0xBF, 0xE0, 0x80, 0x80, 0x41},
     {},
     {R(CHAR_INVALID), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 overlong four-byte",
     {0xEF, 0xBB, 0xBF, 0xF0, 0x80, 0x80, 0x80, 0x41},
     {},
     {R(CHAR_INVALID), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 overlong five-byte",
     {0xEF, 0xBB, 0xBF, 0xF8, 0x80, 0x80, 0x80, 0x80, 0x41},
     {},
     {R(CHAR_INVALID), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 surrogate",
     {0xEF, 0xBB, 0xBF, 0xED, 0xA0, 0x80, 0x41},
     {},
     {R(CHAR_INVALID), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 FFFE", {0xEF, 0xBB, 0xBF, 0xEF, 0xBF, 0xBE, 0x41}, {}, {R(CHAR_INVALID), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 FFFF", {0xEF, 0xBB, 0xBF, 0xEF, 0xBF, 0xBF, 0x41}, {}, {R(CHAR_INVALID), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 stray continuation", {0xEF, 0xBB, 0xBF, 0x80, 0x41}, {}, {R(CHAR_INVALID), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 lead FE", {0xEF, 0xBB, 0xBF, 0xFE, 0x41}, {}, {R(CHAR_INVALID), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf8 missing continuation consumes the bad byte",
     {0xEF, 0xBB, 0xBF, 0xC3, 0x41, 0x42},
     {},
     {R(CHAR_INVALID), R(CHAR_OK, L'B'), R(CHAR_END)}},
    {"utf8 cut off at the end",
     {0xEF, 0xBB, 0xBF, 0x41, 0xE2, 0x82},
     {},
     {R(CHAR_OK, L'A'), R(CHAR_INVALID), R(CHAR_END)}},
    {"utf8 lone lead at the end", {0xEF, 0xBB, 0xBF, 0xF0}, {}, {R(CHAR_INVALID), R(CHAR_END)}},

    // UTF-16.
    {"utf16 odd byte count", {0xFF, 0xFE, 0x41, 0x00, 0x42}, {}, {R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"utf16 le pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, {}, {R(CHAR_OK, 0x1F600), R(CHAR_END)}},
    {"utf16 be pair", {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}, {}, {R(CHAR_OK, 0x1F600), R(CHAR_END)}},
    {"utf16 high surrogate without low",
     {0xFF, 0xFE, 0x3D, 0xD8, 0x41, 0x00, 0x42, 0x00},
     {},
     {R(CHAR_INVALID), R(CHAR_OK, L'B'), R(CHAR_END)}},
    {"utf16 high surrogate at the end", {0xFF, 0xFE, 0x3D, 0xD8}, {}, {R(CHAR_INVALID), R(CHAR_END)}},
    {"utf16 lone low surrogate passes", {0xFF, 0xFE, 0x00, 0xDC}, {}, {R(CHAR_OK, 0xDC00), R(CHAR_END)}},

    // Forced decodings.
    {"forced le returns the mark",
     {0xFF, 0xFE, 0x41, 0x00},
     ENCODING_UTF16_LE,
     {R(CHAR_OK, 0xFEFF), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"forced be returns the mark",
     {0xFE, 0xFF, 0x00, 0x41},
     ENCODING_UTF16_BE,
     {R(CHAR_OK, 0xFEFF), R(CHAR_OK, L'A'), R(CHAR_END)}},
    {"forced be pair", {0xD8, 0x3D, 0xDE, 0x00}, ENCODING_UTF16_BE, {R(CHAR_OK, 0x1F600), R(CHAR_END)}},
    {"forced ascii keeps mark bytes",
     {0xEF, 0xBB, 0xBF},
     ENCODING_ASCII,
     {R(CHAR_OK, 0xEF), R(CHAR_OK, 0xBB), R(CHAR_OK, 0xBF), R(CHAR_END)}},
    {"forced utf8 without mark", {0x41, 0xC3, 0xA9}, ENCODING_UTF8, {R(CHAR_OK, L'A'), R(CHAR_OK, 0xE9), R(CHAR_END)}},
    {"forced utf16 without mark is little-endian",
     {0x41, 0x00, 0x42, 0x00},
     ENCODING_UTF16,
     {R(CHAR_OK, L'A'), R(CHAR_OK, L'B'), R(CHAR_END)}},
    {"forced utf16 with be mark", {0xFE, 0xFF, 0x00, 0x41}, ENCODING_UTF16, {R(CHAR_OK, L'A'), R(CHAR_END)}},
};

// GoogleTest accepts only letters, digits and underscores in these names, so "utf16 le mark"
// becomes "utf16_le_mark".
std::string CaseName(const testing::TestParamInfo<FileCase>& info)
{
    std::string name = info.param.what;
    for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values other than EOF, which
        // a signed char can hold.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, EncodingParserFileTest, testing::ValuesIn(kFileCases), CaseName);

TEST(EncodingParserTest, NewSourceHasNothingToRead)
{
    EncodingParser parser;
    EXPECT_TRUE(parser.EndOfFile());
    EXPECT_FALSE(parser.CloseFile());
    // Set beforehand to show that GetChar leaves the variable alone at the end.
    wchar_t c = L'x';
    EXPECT_EQ(parser.GetChar(&c), CHAR_END);
    EXPECT_EQ(c, L'x');
}

TEST(EncodingParserTest, GetCharWithoutPlaceFailsAndConsumesNothing)
{
    EncodingParser parser;
    parser.SetStringSource(std::wstring(L"a"));
    // The null pointer is refused before anything is taken, so the next call still delivers the
    // 'a'.
    EXPECT_EQ(parser.GetChar(nullptr), CHAR_FAILED);
    wchar_t c = 0;
    EXPECT_EQ(parser.GetChar(&c), CHAR_OK);
    EXPECT_EQ(c, L'a');

    // Nor from a file.
    const std::string path = WriteBytes(ScratchDir(), "a.txt", {'z'});
    ASSERT_TRUE(parser.OpenFile(path));
    EXPECT_EQ(parser.GetChar(nullptr), CHAR_FAILED);
    EXPECT_EQ(parser.GetChar(&c), CHAR_OK);
    EXPECT_EQ(c, L'z');
}

TEST(EncodingParserTest, PutBackIsLastInFirstOut)
{
    EncodingParser parser;
    parser.PutChar(L'x');
    parser.PutChar(L'y');
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, L'y'), R(CHAR_OK, L'x'), R(CHAR_END)}));
}

// Characters come off the stack last in, first out, yet the string has to read forwards. It
// therefore behaves as if pushed from its end, d to a, on top of the earlier 'x'.
TEST(EncodingParserTest, PutStringComesInOrderBeforeEarlierPushes)
{
    EncodingParser parser;
    EXPECT_TRUE(parser.PutChar(L'x'));
    EXPECT_TRUE(parser.PutString(L"abcd"));
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, L'a'), R(CHAR_OK, L'b'), R(CHAR_OK, L'c'),
                                                  R(CHAR_OK, L'd'), R(CHAR_OK, L'x'), R(CHAR_END)}));
}

TEST(EncodingParserTest, StringSourceReadsInOrderThenEnds)
{
    EncodingParser parser;
    parser.SetStringSource(std::wstring(L"hi"));
    EXPECT_FALSE(parser.EndOfFile());
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, L'h'), R(CHAR_OK, L'i'), R(CHAR_END)}));
    EXPECT_TRUE(parser.EndOfFile());
}

// Setting a string source discards what was put back before: the 'q' never appears.
TEST(EncodingParserTest, StringSourceReplacesPutBackStack)
{
    EncodingParser parser;
    parser.PutChar(L'q');
    parser.SetStringSource(std::wstring(L"ab"));
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, L'a'), R(CHAR_OK, L'b'), R(CHAR_END)}));
}

// The two bytes would be a single 0xE9 in UTF-8; here each becomes a character of its own.
TEST(EncodingParserTest, NarrowStringSourceWidensBytesWithoutDecoding)
{
    EncodingParser parser;
    parser.SetStringSource(std::string("\xC3\xA9"));
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, 0xC3), R(CHAR_OK, 0xA9), R(CHAR_END)}));
}

// Notes the text that reaches the wide overload before passing it on to the base class.
class RecordingParser : public EncodingParser {
public:
    using EncodingParser::SetStringSource;
    void SetStringSource(const std::wstring& text) override
    {
        mSeen = text;
        EncodingParser::SetStringSource(text);
    }
    std::wstring mSeen;
};

TEST(EncodingParserTest, NarrowStringSourceGoesThroughTheVirtualSlot)
{
    RecordingParser parser;
    // Called through the base type, the narrow overload has to hand its widened text to the
    // virtual wide one, so a subclass that overrides only the wide one sees both kinds.
    static_cast<EncodingParser&>(parser).SetStringSource(std::string("ab"));
    EXPECT_EQ(parser.mSeen, L"ab");
}

// The string source clears the stack but not the file: once the string is used up, reading goes on
// in the file.
TEST(EncodingParserTest, StringSourceIsReadBeforeTheOpenFile)
{
    const std::string path = WriteBytes(ScratchDir(), "f.txt", {'f'});
    EncodingParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    parser.SetStringSource(std::wstring(L"s"));
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, L's'), R(CHAR_OK, L'f'), R(CHAR_END)}));
}

// Unlike SetStringSource, opening a file leaves put-back characters in place, and they are read
// first.
TEST(EncodingParserTest, OpenFileKeepsPutBackStack)
{
    const std::string path = WriteBytes(ScratchDir(), "f.txt", {'f'});
    EncodingParser parser;
    parser.PutChar(L'p');
    ASSERT_TRUE(parser.OpenFile(path));
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, L'p'), R(CHAR_OK, L'f'), R(CHAR_END)}));
}

TEST(EncodingParserTest, MissingFileFailsAndLeavesNoFile)
{
    const std::filesystem::path dir = ScratchDir();
    EncodingParser parser;
    ASSERT_TRUE(parser.OpenFile(WriteBytes(dir, "f.txt", {'f'})));
    // The failed call also gives up the file opened just before, so the parser does not fall back
    // to the old one and the 'f' is never read.
    EXPECT_FALSE(parser.OpenFile((dir / "missing.txt").string()));
    EXPECT_TRUE(parser.EndOfFile());
    EXPECT_FALSE(parser.CloseFile());
    wchar_t c;
    EXPECT_EQ(parser.GetChar(&c), CHAR_END);
}

// On Linux fopen can succeed on a directory in read mode, so an open that works does not prove
// there is a file to read.
TEST(EncodingParserTest, FolderIsNoFile)
{
    const std::filesystem::path dir = ScratchDir();
    EncodingParser parser;
    EXPECT_FALSE(parser.OpenFile(dir.string()));
    EXPECT_TRUE(parser.EndOfFile());
    EXPECT_FALSE(parser.CloseFile());
}

TEST(EncodingParserTest, EndOfFileIsSetOnlyAfterAReadHitsTheEnd)
{
    const std::string path = WriteBytes(ScratchDir(), "f.txt", {'a'});
    EncodingParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    EXPECT_FALSE(parser.EndOfFile());
    wchar_t c;
    ASSERT_EQ(parser.GetChar(&c), CHAR_OK);
    // The only byte has been read, but the end is not known until a read finds nothing more.
    EXPECT_FALSE(parser.EndOfFile());
    EXPECT_EQ(parser.GetChar(&c), CHAR_END);
    EXPECT_TRUE(parser.EndOfFile());
    // A character put back makes the source readable again, even though the file is at its end.
    parser.PutChar(L'b');
    EXPECT_FALSE(parser.EndOfFile());
}

TEST(EncodingParserTest, CloseFileReportsWhetherOneWasOpen)
{
    const std::string path = WriteBytes(ScratchDir(), "f.txt", {'a'});
    EncodingParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    EXPECT_TRUE(parser.CloseFile());
    EXPECT_FALSE(parser.CloseFile());
    wchar_t c;
    EXPECT_EQ(parser.GetChar(&c), CHAR_END);
}

// Had the UTF-16 setting detected in the first file stuck, C3 A9 would be read as one unit instead
// of two single-byte characters.
TEST(EncodingParserTest, ReopeningDetectsAfresh)
{
    const std::filesystem::path dir = ScratchDir();
    const std::string utf16 = WriteBytes(dir, "u16.txt", {0xFE, 0xFF, 0x00, 0x41});
    const std::string plain = WriteBytes(dir, "plain.txt", {0xC3, 0xA9});
    EncodingParser parser;
    ASSERT_TRUE(parser.OpenFile(utf16));
    ASSERT_TRUE(parser.OpenFile(plain)); // the first stream is closed, not leaked
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, 0xC3), R(CHAR_OK, 0xA9), R(CHAR_END)}));
}

// Without a mark, ENCODING_UTF16 means little-endian, so 42 00 is 'B'. Big-endian order left over
// from the first file would give 0x4200.
TEST(EncodingParserTest, ByteOrderOfOneFileDoesNotCarryToTheNext)
{
    const std::filesystem::path dir = ScratchDir();
    const std::string big = WriteBytes(dir, "be.txt", {0xFE, 0xFF, 0x00, 0x41});
    const std::string unmarked = WriteBytes(dir, "le.txt", {0x42, 0x00});
    EncodingParser parser;
    ASSERT_TRUE(parser.OpenFile(big));
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, L'A'), R(CHAR_END)}));
    parser.SetEncodingType(ENCODING_UTF16);
    ASSERT_TRUE(parser.OpenFile(unmarked));
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, L'B'), R(CHAR_END)}));
}

TEST(EncodingParserTest, EncodingSetWhileOpenAppliesToTheOpenFile)
{
    const std::string path = WriteBytes(ScratchDir(), "f.txt", {0x41, 0xC3, 0xA9});
    EncodingParser parser;
    ASSERT_TRUE(parser.OpenFile(path)); // no mark: one byte per character
    wchar_t c;
    ASSERT_EQ(parser.GetChar(&c), CHAR_OK);
    EXPECT_EQ(c, L'A');
    // Takes effect from the current position: the 'A' is already consumed, and the remaining C3 A9
    // now decode to one 0xE9.
    parser.SetEncodingType(ENCODING_UTF8);
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, 0xE9), R(CHAR_END)}));
}

TEST(EncodingParserTest, UnknownEncodingChangesNothing)
{
    const std::string path = WriteBytes(ScratchDir(), "f.txt", {0xFF, 0xFE, 0x41, 0x00});
    EncodingParser parser;
    // A value that the parser does not know neither forces a decoding nor turns detection off.
    parser.SetEncodingType(static_cast<EncodingType>(7));
    ASSERT_TRUE(parser.OpenFile(path)); // still detected from the mark
    EXPECT_EQ(ReadAll(parser), (std::vector<Read>{R(CHAR_OK, L'A'), R(CHAR_END)}));
}

TEST(EncodingParserTest, ForcedEncodingOutlivesCloseFile)
{
    const std::filesystem::path dir = ScratchDir();
    EncodingParser parser;
    parser.SetEncodingType(ENCODING_ASCII);
    ASSERT_TRUE(parser.OpenFile(WriteBytes(dir, "a.txt", {0x41})));
    // Closing drops the file but not the forced encoding, so the next file's mark comes back as
    // the plain characters FF and FE.
    parser.CloseFile();
    ASSERT_TRUE(parser.OpenFile(WriteBytes(dir, "b.txt", {0xFF, 0xFE, 0x41, 0x00})));
    EXPECT_EQ(ReadAll(parser),
              (std::vector<Read>{R(CHAR_OK, 0xFF), R(CHAR_OK, 0xFE), R(CHAR_OK, 0x41), R(CHAR_OK, 0x00), R(CHAR_END)}));
}

} // namespace
