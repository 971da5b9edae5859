/*
 * Checks a byte buffer that keeps its own copy of what it is given, and the UTF-8 decoder that
 * works on raw bytes. The decoder tests go through a helper that copies the input to a block of
 * exact size and records the return value, the character and how far the text pointer moved. The
 * whole-text tests fill a buffer and compare its wide string, so they show how single decoding
 * steps combine: a leading byte order mark is dropped and decoding ends at the first bad sequence.
 * Several tests rely on ASan to report an overrun or a leak that the expectations alone would
 * miss.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "TandoAppFramework/Base/Buffer.h"

using Tando::Buffer;
using Tando::TandoString;

namespace {

// Returned by value, so callers can decode straight from the temporary. The size is narrowed to
// int because SetData takes an int length.
Buffer MakeBuffer(const std::vector<unsigned char>& bytes)
{
    Buffer b;
    b.SetData(bytes.data(), static_cast<int>(bytes.size()));
    return b;
}

// Keeps the reported length apart from the real pointer movement, so a decoder that returns 2 but
// moves the text by 1 is caught.
struct Decoded {
    int used;
    wchar_t ch;
    long advanced;
};

// Decodes from a heap block of exactly `bytes`, so ASan catches a read past it.
Decoded Decode(const std::vector<unsigned char>& bytes, int len = -1)
{
    // A negative length means the whole input here and never reaches the decoder, which is why
    // NegativeLengthIsEmpty calls GetUTF8Char directly.
    if (len < 0)
        len = static_cast<int>(bytes.size());
    // `len` must not exceed the input size, or the end iterator would lie past the vector. With
    // `len` 0 the vector is empty and its data pointer may be null.
    std::vector<char> exact(bytes.begin(), bytes.begin() + len);
    const char* start = exact.data();
    const char* text = start;
    // A marker that no valid case in these tables decodes to, so finding it afterwards proves the
    // decoder left the output alone.
    wchar_t ch = L'?';
    int used = GetUTF8Char(&text, len, &ch);
    return Decoded{used, ch, static_cast<long>(text - start)};
}

} // namespace

TEST(Buffer, StartsEmpty)
{
    Buffer b;
    EXPECT_EQ(b.GetDataPtr(), nullptr);
    EXPECT_EQ(b.GetDataLen(), 0);
    EXPECT_EQ(b.mDataBitSize, 0);
    EXPECT_EQ(b.UTF8ToWideString(), TandoString());
}

// Ten bytes must report 80 bits. Element 0 still reads 0 after the source is set to 99, and
// element 9 is 9 * 7 = 63.
TEST(Buffer, SetDataCopiesAndClearEmpties)
{
    unsigned char bytes[10];
    for (int i = 0; i < 10; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    Buffer b;
    b.SetData(bytes, 10);
    bytes[0] = 99; // the buffer holds its own copy
    EXPECT_EQ(b.GetDataLen(), 10);
    EXPECT_EQ(b.mDataBitSize, 80);
    ASSERT_NE(b.GetDataPtr(), nullptr);
    EXPECT_EQ(b.GetDataPtr()[0], 0);
    EXPECT_EQ(b.GetDataPtr()[9], 63);

    unsigned char two[2] = {1, 2};
    b.SetData(two, 2); // replaces, does not append
    EXPECT_EQ(b.GetDataLen(), 2);
    EXPECT_EQ(b.GetDataPtr()[1], 2);

    b.Clear();
    EXPECT_EQ(b.GetDataLen(), 0);
    EXPECT_EQ(b.GetDataPtr(), nullptr);

    // A valid pointer with length 0 must leave the buffer as Clear does, with a null data pointer
    // rather than an empty allocation.
    b.SetData(two, 0);
    EXPECT_EQ(b.GetDataPtr(), nullptr);
}

TEST(Buffer, SetDataFromItsOwnContent)
{
    // The old content must not be dropped before it has been copied.
    Buffer b = MakeBuffer({'h', 'e', 'l', 'l', 'o'});
    // Source and destination overlap: the pointer lies inside the buffer's own storage, and bytes
    // 1 to 3 are "ell".
    b.SetData(b.GetDataPtr() + 1, 3);
    ASSERT_EQ(b.GetDataLen(), 3);
    EXPECT_EQ(std::memcmp(b.GetDataPtr(), "ell", 3), 0);
}

TEST(Buffer, SetDataRefusesLengthsItCannotHold)
{
    // A single byte, so copying by any of the oversized lengths below would run off the array.
    unsigned char one[1] = {42};
    struct Case {
        const unsigned char* data;
        int len;
    } cases[] = {
        {one, -1},
        {nullptr, 5},
        {one, INT_MAX}, // its bit size would overflow
        {one, Buffer::MAX_DATA_LEN + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        // Starting with three bytes shows that a refused call also empties the buffer; if it
        // merely returned early, the old length 3 would remain.
        Buffer b = MakeBuffer({1, 2, 3});
        b.SetData(c.data, c.len); // must not read len bytes from data
        EXPECT_EQ(b.GetDataLen(), 0);
        EXPECT_EQ(b.GetDataPtr(), nullptr);
        EXPECT_EQ(b.mDataBitSize, 0);
    }
}

TEST(Buffer, DeletesThroughABasePointer)
{
    // The string of 100 characters is too long for the usual in-place storage of short strings, so
    // it owns heap memory that a skipped destructor would leak.
    struct Derived : Buffer {
        std::string mExtra = std::string(100, 'x');
    };
    Buffer* b = new Derived;
    b->SetData(reinterpret_cast<const unsigned char*>("abc"), 3);
    delete b; // ASan reports a leak of mExtra if the destructor is not virtual
}

// The cases sit mostly at the edges of each sequence length. C3 A9 gives (3 << 6) | 0x29 = 0xE9,
// and DF BF gives 0x7FF, the last value two bytes can hold. The largest value, 0x3FFFFFF, takes 26
// bits, so the table needs a wchar_t wider than 16 bits.
TEST(GetUTF8Char, DecodesValidSequences)
{
    struct Case {
        std::vector<unsigned char> bytes;
        int used;
        wchar_t ch;
    } cases[] = {
        {{'A'}, 1, L'A'},
        {{0x00}, 1, 0},
        {{0x7F}, 1, 0x7F},
        {{0xC2, 0x80}, 2, 0x80},
        {{0xC3, 0xA9}, 2, 0xE9},
        {{0xDF, 0xBF}, 2, 0x7FF},
        {{0xE0, 0xA0, 0x80}, 3, 0x800},
        {{0xE2, 0x82, 0xAC}, 3, 0x20AC},
        {{0xED, 0x9F, 0xBF}, 3, 0xD7FF}, // just below the surrogates
        {{0xEE, 0x80, 0x80}, 3, 0xE000}, // just above them
        {{0xEF, 0xBB, 0xBF}, 3, 0xFEFF},
        {{0xEF, 0xBF, 0xBD}, 3, 0xFFFD},
        {{0xF0, 0x90, 0x80, 0x80}, 4, 0x10000},
        {{0xF0, 0x9F, 0x98, 0x80}, 4, 0x1F600},
        {{0xF4, 0x8F, 0xBF, 0xBF}, 4, 0x10FFFF},
        {{0xF4, 0x90, 0x80, 0x80}, 4, 0x110000}, // above Unicode, still 32-bit
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, 5, 0x200000},
        {{0xFB, 0xBF, 0xBF, 0xBF, 0xBF}, 5, 0x3FFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected U+" << std::hex << static_cast<long>(c.ch));
        Decoded d = Decode(c.bytes);
        EXPECT_EQ(d.used, c.used);
        EXPECT_EQ(d.ch, c.ch);
        EXPECT_EQ(d.advanced, c.used);
    }
}

// An overlong sequence spells a value that fits in fewer bytes: C1 BF carries 0x7F, E0 9F BF
// carries 0x7FF and F0 8F BF BF carries 0xFFFF. ED A0 80 is well formed bit by bit but yields the
// surrogate 0xD800.
TEST(GetUTF8Char, RefusesInvalidSequencesWithoutTouchingOutputs)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"lone continuation 80", {0x80}},
        {"lone continuation BF", {0xBF, 'A'}},
        {"FE", {0xFE, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"FF", {0xFF}},
        {"six-byte lead FC", {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}},
        {"second byte not a continuation", {0xC3, 0x41}},
        {"third byte not a continuation", {0xE2, 0x82, 0x41}},
        {"fourth byte not a continuation", {0xF0, 0x9F, 0x98, 0xC3}},
        {"overlong zero C0 80", {0xC0, 0x80}},
        {"overlong C1 BF", {0xC1, 0xBF}},
        {"overlong three-byte E0 80 80", {0xE0, 0x80, 0x80}},
        {"overlong three-byte E0 9F BF", {0xE0, 0x9F, 0xBF}},
        {"overlong four-byte F0 80 80 80", {0xF0, 0x80, 0x80, 0x80}},
        {"overlong four-byte F0 8F BF BF", {0xF0, 0x8F, 0xBF, 0xBF}},
        {"overlong five-byte F8 80 80 80 80", {0xF8, 0x80, 0x80, 0x80, 0x80}},
        {"overlong five-byte F8 87 BF BF BF", {0xF8, 0x87, 0xBF, 0xBF, 0xBF}},
        {"surrogate D800", {0xED, 0xA0, 0x80}},
        {"surrogate DBFF", {0xED, 0xAF, 0xBF}},
        {"surrogate DC00", {0xED, 0xB0, 0x80}},
        {"surrogate DFFF", {0xED, 0xBF, 0xBF}},
        {"non-character FFFE", {0xEF, 0xBF, 0xBE}},
        {"non-character FFFF", {0xEF, 0xBF, 0xBF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded d = Decode(c.bytes);
        // Zero is the sign of refusal. A decoded NUL still returns 1, so callers must test the
        // count and not the character.
        EXPECT_EQ(d.used, 0);
        EXPECT_EQ(d.ch, L'?');
        EXPECT_EQ(d.advanced, 0);
    }
}

TEST(GetUTF8Char, RefusesTruncatedSequencesWithoutReadingPastTheEnd)
{
    // Each input is cut short; the decoder only sees `len` bytes, held in a
    // block of exactly that size.
    struct Case {
        std::vector<unsigned char> bytes;
        int len;
    } cases[] = {
        {{0xC3, 0xA9}, 1},
        {{0xE2, 0x82, 0xAC}, 1},
        {{0xE2, 0x82, 0xAC}, 2},
        {{0xF0, 0x9F, 0x98, 0x80}, 1},
        {{0xF0, 0x9F, 0x98, 0x80}, 3},
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, 4},
        {{0xC0, 0x80}, 1}, // an overlong lead alone
        {{'A'}, 0},
    };
    for (const Case& c : cases) {
        // The cast to int prints the lead byte as a number; an unsigned char would be streamed as
        // a raw character.
        SCOPED_TRACE(testing::Message() << "len " << c.len << " lead " << std::hex << int(c.bytes[0]));
        Decoded d = Decode(c.bytes, c.len);
        EXPECT_EQ(d.used, 0);
        EXPECT_EQ(d.ch, L'?');
        EXPECT_EQ(d.advanced, 0);
    }
}

// The text holds a readable character, so a result of 0 comes from the length alone.
TEST(GetUTF8Char, NegativeLengthIsEmpty)
{
    const char* text = "A";
    wchar_t ch = L'?';
    EXPECT_EQ(GetUTF8Char(&text, -3, &ch), 0);
    EXPECT_EQ(ch, L'?');
}

TEST(Buffer, UTF8ToWideStringDecodesWholeText)
{
    // Sequences of 1, 2, 3, 4 and 1 bytes: eleven bytes become five wide characters.
    Buffer b = MakeBuffer({'H', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, '!'});
    EXPECT_EQ(b.UTF8ToWideString(), TandoString(L"H\u00E9\u20AC\U0001F600!"));
}

// The mark is dropped once and by position. Of two marks in a row the second stays as U+FEFF, and
// a buffer holding just the mark gives an empty string.
TEST(Buffer, UTF8ToWideStringDropsOnlyALeadingByteOrderMark)
{
    EXPECT_EQ(MakeBuffer({0xEF, 0xBB, 0xBF, 'H', 'i'}).UTF8ToWideString(), TandoString(L"Hi"));
    EXPECT_EQ(MakeBuffer({'H', 'i', 0xEF, 0xBB, 0xBF}).UTF8ToWideString(), TandoString(L"Hi\uFEFF"));
    EXPECT_EQ(MakeBuffer({0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF}).UTF8ToWideString(), TandoString(L"\uFEFF"));
    EXPECT_EQ(MakeBuffer({0xEF, 0xBB, 0xBF}).UTF8ToWideString(), TandoString());
}

// Decoding stops and does not resynchronise: in "ab", FF, "cd" the valid "cd" is lost too. What
// was decoded before the bad sequence is kept.
TEST(Buffer, UTF8ToWideStringStopsAtTheFirstUndecodableSequence)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const wchar_t* expected;
    } cases[] = {
        {"invalid byte", {'a', 'b', 0xFF, 'c', 'd'}, L"ab"}, {"surrogate", {'a', 0xED, 0xA0, 0x80, 'b'}, L"a"},
        {"overlong", {'a', 0xC0, 0xAF, 'b'}, L"a"},          {"truncated at the end", {'a', 'b', 0xE2, 0x82}, L"ab"},
        {"truncated lead at the end", {'x', 0xF0}, L"x"},    {"invalid first", {0x80, 'a'}, L""},
        {"nul is a character", {'a', 0x00, 'b'}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null `expected` marks the NUL case. Its text needs an explicit length of 3, since a
        // plain wide literal would be measured up to the embedded zero and give "a".
        TandoString expected = c.expected ? TandoString(c.expected) : TandoString(L"a\0b", 3);
        EXPECT_EQ(MakeBuffer(c.bytes).UTF8ToWideString(), expected);
    }
}
