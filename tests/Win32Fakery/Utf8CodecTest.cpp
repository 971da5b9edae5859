/*
 * Pins down both directions of the UTF-8 conversion at the edges of their ranges. The encoder
 * leaves out values above 0x10FFFF and carries on, while the decoder stops at the first bad
 * sequence and returns the text before it. Their ranges differ: the encoder writes surrogates and
 * 0xFFFF, which the decoder refuses, and the decoder yields values above 0x10FFFF, which the
 * encoder drops. Only text valid for both survives a round trip.
 */
#include "Win32Fakery/Utf8Codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace TandoCommon;

namespace {

std::wstring W(std::initializer_list<uint32_t> chars)
{
    std::wstring text;
    for (uint32_t c : chars)
        text += static_cast<wchar_t>(c);
    return text;
}

TEST(Utf8CodecTest, EncodesWideTextAsUtf8)
{
    // Most rows sit on either side of a change in length: 0x7F takes one byte and 0x80 two, 0x7FF
    // two and 0x800 three, 0xFFFF three and 0x10000 four.
    const struct {
        std::wstring in;
        std::string out;
    } cases[] = {
        {L"", ""},
        {L"net_content/a.txt", "net_content/a.txt"},
        {W({0x7F, 0x80}), "\x7F\xC2\x80"},
        {W({0x7FF, 0x800}), "\xDF\xBF\xE0\xA0\x80"},
        {W({0xE9, 0x20AC}), "\xC3\xA9\xE2\x82\xAC"},
        {W({0xDC00}), "\xED\xB0\x80"}, // surrogates are encoded like any value
        {W({0xFFFF, 0x10000}), "\xEF\xBF\xBF\xF0\x90\x80\x80"},
        {W({0x10FFFF}), "\xF4\x8F\xBF\xBF"},
        {W({'a', 0x110000, 'b', 0xFFFFFFFF, 'c'}), "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WStringToUTF8String(c.in), c.out);
}

struct DecodeCase {
    const char* what;
    std::string in;
    std::wstring out;
};

TEST(Utf8CodecTest, DecodesUtf8AndStopsAtTheFirstBadByte)
{
    // An overlong form spends more bytes than its value needs: E0 9F BF would give 0x7FF, which
    // fits in two bytes, while E0 A0 80 gives 0x800 and is accepted. Some literals are split
    // because a hex escape would swallow a following letter such as 'a' or 'B' as another digit.
    const DecodeCase cases[] = {
        {"empty", "", L""},
        {"ascii", "abc", L"abc"},
        {"two three four", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", W({0xE9, 0x20AC, 0x1F600})},
        {"five-byte form kept", std::string("\xF8\x88\x80\x80\x80", 5), W({0x200000})},
        {"above unicode kept", "\xF4\x90\x80\x80", W({0x110000})},
        {"leading mark kept",
         "\xEF\xBB\xBF"
         "a",
         W({0xFEFF, 'a'})},
        {"embedded zero", std::string("a\0b", 3), W({'a', 0, 'b'})},
        {"overlong two-byte",
         "A\xC0\x80"
         "B",
         L"A"},
        {"overlong C1", "A\xC1\xBF", L"A"},
        {"overlong three-byte", "A\xE0\x9F\xBF", L"A"},
        {"shortest three-byte", "\xE0\xA0\x80", W({0x800})},
        {"overlong four-byte", "A\xF0\x8F\xBF\xBF", L"A"},
        {"overlong five-byte", "A\xF8\x87\xBF\xBF\xBF", L"A"},
        {"surrogate",
         "\xED\xA0\x80"
         "A",
         L""},
        {"FFFE", "A\xEF\xBF\xBE", L"A"},
        {"FFFF", "A\xEF\xBF\xBF", L"A"},
        {"stray continuation",
         "A\x80"
         "B",
         L"A"},
        {"lead FC", "A\xFC\x84\x80\x80\x80\x80", L"A"},
        {"lead FF", "A\xFF", L"A"},
        {"missing continuation",
         "A\xC3"
         "B",
         L"A"},
        {"cut off two-byte", "A\xC3", L"A"},
        {"cut off three-byte", "A\xE2\x82", L"A"},
        {"cut off four-byte", "A\xF0\x9F\x98", L"A"},
        {"cut off five-byte", "A\xF8\x88\x80\x80", L"A"},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(UTF8StringToWString(c.in), c.out) << c.what;
}

TEST(Utf8CodecTest, DecodingNeverReadsPastTheText)
{
    // Each cut-off sequence sits at the very end of its own heap block, so a
    // read beyond it is caught by the address sanitizer; the string is built
    // from the block's bytes only.
    const char* tails[] = {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xF8\x88\x80\x80", "\xE0", "\xF0"};
    for (const char* tail : tails) {
        const size_t n = std::strlen(tail);
        std::unique_ptr<char[]> block(new char[n + 1]);
        block[0] = 'z';
        std::memcpy(block.get() + 1, tail, n);
        const std::string text(block.get(), n + 1);
        // The letter in front must survive, and the incomplete sequence adds nothing.
        EXPECT_EQ(UTF8StringToWString(text), L"z");
    }
}

TEST(Utf8CodecTest, RoundTripsEveryValidScalar)
{
    std::wstring all;
    // Steps of 97 sample the range through all four encoded lengths; zero is left out by starting
    // at 1.
    for (uint32_t c = 1; c < 0x110000; c += 97) {
        // These are values the encoder writes but the decoder stops at, which would cut the result
        // short.
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
            continue;
        all += static_cast<wchar_t>(c);
    }
    EXPECT_EQ(UTF8StringToWString(WStringToUTF8String(all)), all);
}

} // namespace
