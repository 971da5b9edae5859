/*
 * Checks a reader that delivers a UTF-16 file one 16-bit unit at a time and counts line feeds as
 * it goes. The tests write small files, open them and then read, search, step back or copy the
 * reader. Position 0 is special and shapes many of the expectations: PeekChar shows unit 0 there,
 * while NextChar passes over it and returns unit 1, which keeps the byte-order mark out of the
 * text. At the end, or after a failed Open, NextChar returns 0, a value the file itself may also
 * hold.
 */
#include "DataLib/TextReader.h"

#include "support/Utf16FileFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using Tando::TextReader;
using namespace Utf16FileFixture;

namespace {

// Names the folder after the running test, so equal file names in two tests do not collide. Call
// it only inside a test, because current_test_info() is null outside one.
std::string Dir()
{
    return ScratchDir(std::string("TextReader_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Everything NextChar delivers up to the end of the file.
std::wstring ReadAll(TextReader& r)
{
    std::wstring out;
    // Asks EndOfFile instead of stopping at a 0 from NextChar, since a zero unit in the file is a
    // character like the others.
    while (!r.EndOfFile())
        out.push_back(r.NextChar());
    return out;
}

} // namespace

TEST(TextReader, MissingFileDoesNotOpen)
{
    TextReader r;
    EXPECT_FALSE(r.Open(Dir() + "nothing.txt"));
    EXPECT_TRUE(r.EndOfFile());
    EXPECT_EQ(r.NextChar(), 0);
}

TEST(TextReader, DeliversUnitsAfterTheByteOrderMark)
{
    std::string path = Dir() + "a.txt";
    ASSERT_TRUE(WriteUtf16(path, L"ab\u00e9\u4e2d"));
    TextReader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.PeekChar(), 0xFEFF); // position 0 shows unit 0 itself
    EXPECT_EQ(ReadAll(r), L"ab\u00e9\u4e2d");
    EXPECT_EQ(r.NextChar(), 0);
    EXPECT_EQ(r.PeekChar(), 0);
}

TEST(TextReader, SurrogatePairsAreTwoCharacters)
{
    std::string path = Dir() + "s.txt";
    // U+1F600 lies above 0xFFFF, so UTF-16 stores it as 0xD83D 0xDE00. The reader hands out both
    // halves and does not join them, even where wchar_t could hold the whole code point.
    ASSERT_TRUE(WriteUtf16(path, L"\U0001F600"));
    TextReader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(ReadAll(r), std::wstring({wchar_t(0xD83D), wchar_t(0xDE00)}));
}

TEST(TextReader, WithoutByteOrderMarkFirstCharacterIsLostUnlessWhiteSpace)
{
    std::string dir = Dir();
    ASSERT_TRUE(WriteUtf16(dir + "x.txt", L"xyz", false));
    ASSERT_TRUE(WriteUtf16(dir + "sp.txt", L" yz", false));
    TextReader r;
    ASSERT_TRUE(r.Open(dir + "x.txt"));
    // The 'x' at position 0 is not white space, so the reader stays there and the next NextChar
    // steps over it.
    r.SkipWhitespace();
    EXPECT_EQ(ReadAll(r), L"yz");

    TextReader s;
    ASSERT_TRUE(s.Open(dir + "sp.txt"));
    // Skipping the space already moves the reader to position 1, so NextChar has nothing left to
    // pass over and 'y' is kept.
    s.SkipWhitespace();
    EXPECT_EQ(ReadAll(s), L"yz");
}

TEST(TextReader, OddByteCountIgnoresLastByte)
{
    std::string path = Dir() + "odd.txt";
    // Three whole units take 6 bytes and the added 'c' makes 7. Half a unit cannot form a
    // character and is dropped.
    ASSERT_TRUE(WriteBytes(path, Utf16Bytes(L"ab") + "c"));
    TextReader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(ReadAll(r), L"ab");
}

TEST(TextReader, EmptyAndMarkOnlyFilesHoldNothing)
{
    std::string dir = Dir();
    ASSERT_TRUE(WriteBytes(dir + "empty.txt", ""));
    ASSERT_TRUE(WriteUtf16(dir + "bom.txt", L""));
    for (const char* name : {"empty.txt", "bom.txt"}) {
        SCOPED_TRACE(name);
        TextReader r;
        // Open succeeds on both files, so its success does not promise that there is a character
        // to read.
        ASSERT_TRUE(r.Open(dir + name));
        EXPECT_EQ(r.NextChar(), 0);
        EXPECT_TRUE(r.EndOfFile());
        EXPECT_FALSE(r.GotoChar(0, true));
    }
}

TEST(TextReader, CountsLineFeedsBothWays)
{
    std::string path = Dir() + "l.txt";
    ASSERT_TRUE(WriteUtf16(path, L"\nA\nB"));
    TextReader r;
    EXPECT_EQ(r.GetLine(), 0);
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.NextChar(), L'\n');
    EXPECT_EQ(r.GetLine(), 1);
    EXPECT_EQ(r.NextChar(), L'A');
    EXPECT_EQ(r.NextChar(), L'\n');
    EXPECT_EQ(r.GetLine(), 2);
    r.UngetChar(); // back over the line feed
    EXPECT_EQ(r.GetLine(), 1);
    EXPECT_EQ(r.PeekChar(), L'\n');
    // Zero and negative counts move nothing; in particular, -3 must not become a step forward.
    r.UngetChars(0);
    r.UngetChars(-3);
    EXPECT_EQ(r.PeekChar(), L'\n');
    // Goes back over 'A' and the first line feed. One line feed is crossed, so the count drops
    // from 1 to 0.
    r.UngetChars(2);
    EXPECT_EQ(r.GetLine(), 0);
    EXPECT_EQ(r.PeekChar(), L'\n');
}

TEST(TextReader, UngetAtStartDoesNothing)
{
    std::string path = Dir() + "u.txt";
    ASSERT_TRUE(WriteUtf16(path, L"Q"));
    TextReader r;
    ASSERT_TRUE(r.Open(path));
    // Position 0 is the lower limit. The NextChar after it still passes the mark and returns 'Q'.
    r.UngetChar();
    EXPECT_EQ(r.NextChar(), L'Q');
}

TEST(TextReader, CloseThenOpenCountsFromOne)
{
    std::string path = Dir() + "c.txt";
    ASSERT_TRUE(WriteUtf16(path, L"a\nb"));
    TextReader r;
    ASSERT_TRUE(r.Open(path));
    ReadAll(r);
    EXPECT_EQ(r.GetLine(), 1);
    r.Close();
    EXPECT_EQ(r.GetLine(), 1);
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(ReadAll(r), L"a\nb");
    // The text has one line feed, so this count began at 1. On the fresh reader it began at 0 and
    // ended at 1.
    EXPECT_EQ(r.GetLine(), 2);
}

TEST(TextReader, OpenOnAnUsedReaderStartsOver)
{
    std::string dir = Dir();
    ASSERT_TRUE(WriteUtf16(dir + "long.txt", L"0123456789"));
    ASSERT_TRUE(WriteUtf16(dir + "short.txt", L"ab"));
    TextReader r;
    ASSERT_TRUE(r.Open(dir + "long.txt"));
    ReadAll(r);
    // There is no Close in between. The old position, 11, lies beyond the 3 units of the short
    // file, so Open has to set it back.
    ASSERT_TRUE(r.Open(dir + "short.txt"));
    EXPECT_EQ(ReadAll(r), L"ab");
}

TEST(TextReader, MarkAndRewindKeepTheLineCount)
{
    std::string path = Dir() + "m.txt";
    ASSERT_TRUE(WriteUtf16(path, L"ab\ncd"));
    TextReader r;
    ASSERT_TRUE(r.Open(path));
    r.NextChar();
    r.Mark();
    EXPECT_EQ(r.NextChar(), L'b');
    EXPECT_EQ(r.NextChar(), L'\n');
    EXPECT_EQ(r.GetLine(), 1);
    // Moves the position back to 'b' but leaves the line count alone, unlike UngetChar, which
    // takes a line off when it crosses a line feed. A caller that needs the line at the mark must
    // keep it separately.
    r.RewindToMark();
    EXPECT_EQ(r.GetLine(), 1);
    EXPECT_EQ(r.NextChar(), L'b');
}

TEST(TextReader, GotoCharStandsOnOrAfterTheCharacter)
{
    std::string path = Dir() + "g.txt";
    ASSERT_TRUE(WriteUtf16(path, L"ab\ncd;ef"));
    TextReader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_TRUE(r.GotoChar(L';', false));
    EXPECT_EQ(r.PeekChar(), L';');
    EXPECT_EQ(r.GetLine(), 1);
    // The search includes the character the reader stands on, so it finds the same ';' again and
    // this time moves past it.
    EXPECT_TRUE(r.GotoChar(L';', true));
    EXPECT_EQ(r.PeekChar(), L'e');
    EXPECT_FALSE(r.GotoChar(L';', true));
    EXPECT_TRUE(r.EndOfFile());
}

TEST(TextReader, GotoStringRestartsOneCharacterLater)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* find;
        bool after;
        bool found;
        wchar_t next; // character at the position afterwards
    };
    // In "aaab!" the try for "aab" at index 0 fails when the third 'a' meets 'b'. The next try
    // starts at index 1 and matches, leaving '!' after the match or the second 'a' at its start.
    // Going on behind the failed character would miss it. A failed search ends at the end of the
    // file, where PeekChar gives 0.
    const Case cases[] = {
        {L"aaab!", L"aab", true, true, L'!'}, {L"aaab!", L"aab", false, true, L'a'},
        {L"x**/y", L"*/", true, true, L'y'},  {L"x* /y", L"*/", true, false, 0},
        {L"abc", L"abcd", true, false, 0},    {L"abc", L"", true, true, L'a'},
    };
    std::string dir = Dir();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        std::string path = dir + std::to_string(n++) + ".txt";
        ASSERT_TRUE(WriteUtf16(path, c.text));
        TextReader r;
        ASSERT_TRUE(r.Open(path));
        r.NextChar(); // leave the byte-order mark
        // NextChar went from position 0 to 2 and this returns to 1, so the search begins on the
        // first character.
        r.UngetChar();
        EXPECT_EQ(r.GotoString(c.find, c.after), c.found);
        EXPECT_EQ(r.PeekChar(), c.next);
    }
}

TEST(TextReader, GotoStringAcrossLinesKeepsLineCount)
{
    std::string path = Dir() + "gl.txt";
    ASSERT_TRUE(WriteUtf16(path, L"*\n*\n*/z"));
    TextReader r;
    ASSERT_TRUE(r.Open(path));
    // The first two '*' each begin a match that breaks at a line feed. However the reader backs
    // up, each line feed may count only once, which gives 2.
    EXPECT_TRUE(r.GotoString(L"*/", false));
    EXPECT_EQ(r.GetLine(), 2);
    EXPECT_EQ(r.NextChar(), L'*');
}

TEST(TextReader, SkipWhitespaceUsesTheFixedSet)
{
    std::string path = Dir() + "w.txt";
    // Space, tab, line feed, vertical tab, form feed, carriage return; then a
    // no-break space, which is not white space.
    ASSERT_TRUE(WriteUtf16(path, L" \t\n\v\f\r\u00a0x"));
    TextReader r;
    ASSERT_TRUE(r.Open(path));
    r.SkipWhitespace(); // stands on the byte-order mark
    EXPECT_EQ(r.PeekChar(), 0xFEFF);
    r.NextChar();
    r.UngetChar();
    r.SkipWhitespace();
    // Only the line feed adds to the count; carriage return, vertical tab and form feed do not.
    EXPECT_EQ(r.GetLine(), 1);
    EXPECT_EQ(r.NextChar(), 0x00A0);
}

TEST(TextReader, RefusesFilesAboveTheSizeCap)
{
    std::string path = Dir() + "big.txt";
    ASSERT_TRUE(WriteUtf16(path, L"x"));
    // Two bytes over the cap is one unit too many. truncate fills the added length with zeros.
    ASSERT_EQ(::truncate(path.c_str(), TextReader::MAX_FILE_BYTES + 2), 0); // sparse
    TextReader r;
    EXPECT_FALSE(r.Open(path));
    EXPECT_TRUE(r.EndOfFile());
    EXPECT_EQ(r.NextChar(), 0);

    // The cap itself is still read.
    ASSERT_EQ(::truncate(path.c_str(), TextReader::MAX_FILE_BYTES), 0);
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.NextChar(), L'x');
    EXPECT_EQ(r.NextChar(), 0);
    // The 0 just read was a real zero unit from the filled part, so the reader is not at the end.
    EXPECT_FALSE(r.EndOfFile());
}

TEST(TextReader, RefusesFoldersAndPipes)
{
    std::string dir = Dir();
    TextReader r;
    // Linux lets a folder be opened read-only, so a successful open call alone would not show that
    // the path is a regular file.
    EXPECT_FALSE(r.Open(dir));
    std::string fifo = dir + "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(r.Open(fifo)); // must not block waiting for a writer
    EXPECT_EQ(r.NextChar(), 0);
}

TEST(TextReader, CopiesOwnTheirBuffers)
{
    std::string path = Dir() + "cp.txt";
    ASSERT_TRUE(WriteUtf16(path, L"abc"));
    auto original = std::make_unique<TextReader>();
    ASSERT_TRUE(original->Open(path));
    // Moves past 'a' first, so the copies also show that they take over the position.
    original->NextChar();
    TextReader copy(*original);
    TextReader assigned;
    assigned = *original;
    original.reset(); // frees the original buffer; the copies keep theirs
    EXPECT_EQ(ReadAll(copy), L"bc");
    EXPECT_EQ(ReadAll(assigned), L"bc");

    TextReader moved(std::move(copy));
    EXPECT_TRUE(copy.EndOfFile());
    // The reader was at the end when it was moved. Stepping back two units shows that buffer and
    // position both came along.
    moved.UngetChars(2);
    EXPECT_EQ(ReadAll(moved), L"bc");
}
