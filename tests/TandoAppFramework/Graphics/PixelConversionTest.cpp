/*
 * Checks the in-place conversion of 32-bit pixels: premultiplying colour by alpha, packing into
 * the 16-bit formats, passing 8888 through and refusing other formats. Test pixels are built as
 * words with the first channel in the low byte, handed to the function, and read back as words,
 * bytes or packed 16-bit values. The result overwrites its source, so the tests that compare it
 * with the input keep a copy first.
 */
#include "TandoAppFramework/Graphics/PixelConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using Tando::ConvertPixels;
using Tando::PremultiplyPixels;

namespace {

uint32_t ConvPixel(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t a)
{
    // Shifts bind tighter than |, so no brackets are needed. Nothing is masked: an argument above
    // 255 would spill into the next channel.
    return b0 | b1 << 8 | b2 << 16 | a << 24;
}

// The i-th 16-bit value of a converted buffer, read as little-endian bytes.
uint16_t Packed(const std::vector<uint32_t>& pixels, size_t i)
{
    // A char pointer may alias the words, which a uint16_t pointer may not. The index counts
    // halves of words: value 3 is bytes 6 and 7, in the second word.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
    return static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

} // namespace

TEST(PixelConversion, PremultipliesEachColourFieldByAlphaRoundingDown)
{
    struct Case {
        uint32_t in;
        uint32_t out;
    };
    const Case cases[] = {
        {ConvPixel(255, 255, 255, 128), ConvPixel(128, 128, 128, 128)}, // 255 * 128 / 255
        {ConvPixel(200, 100, 7, 255), ConvPixel(200, 100, 7, 255)},     // opaque: unchanged
        {ConvPixel(200, 100, 7, 0), ConvPixel(0, 0, 0, 0)},             // transparent: black
        {ConvPixel(1, 254, 128, 1), ConvPixel(0, 0, 0, 1)},             // 254 / 255 rounds down
        {ConvPixel(255, 51, 10, 51), ConvPixel(51, 10, 2, 51)},         // 51*51/255 = 10.2, 10*51/255 = 2
    };
    for (const Case& c : cases) {
        uint32_t p = c.in;
        PremultiplyPixels(&p, 1);
        EXPECT_EQ(p, c.out) << std::hex << "input 0x" << c.in;
    }
}

TEST(PixelConversion, PacksEachFormat)
{
    struct Case {
        PixelFormat format;
        uint32_t in; // already premultiplied
        uint16_t out;
    };
    // Packing keeps the top bits of a channel: 0x12, 0x34, 0x56, 0x78 give the nibbles 1, 3, 5, 7,
    // and 128 gives 16 in five bits but 32 in six, hence 0x8410.
    const Case cases[] = {
        {PIXEL_FORMAT_RGBA4444, ConvPixel(255, 0, 0, 255), 0xF00F}, // opaque red
        {PIXEL_FORMAT_RGBA4444, ConvPixel(0x12, 0x34, 0x56, 0x78), 0x1357},
        {PIXEL_FORMAT_RGBA5551, ConvPixel(255, 255, 255, 255), 0xFFFF},
        {PIXEL_FORMAT_RGBA5551, ConvPixel(0x08, 0x10, 0x18, 0x7F),
         static_cast<uint16_t>(1 << 11 | 2 << 6 | 3 << 1 | 0)},
        {PIXEL_FORMAT_RGBA5551, ConvPixel(0, 0, 0, 0x80), 0x0001},
        {PIXEL_FORMAT_RGB565, ConvPixel(128, 128, 128, 128), 0x8410}, // half-transparent white, premultiplied
        {PIXEL_FORMAT_RGB565, ConvPixel(255, 0, 0, 0), 0xF800},
        {PIXEL_FORMAT_RGB565, ConvPixel(0, 255, 0, 0), 0x07E0},
        {PIXEL_FORMAT_RGB565, ConvPixel(0, 0, 255, 0), 0x001F},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels{c.in};
        ASSERT_TRUE(ConvertPixels(pixels.data(), 1, c.format));
        EXPECT_EQ(Packed(pixels, 0), c.out) << "format " << c.format << std::hex << " input 0x" << c.in;
    }
}

TEST(PixelConversion, Rgba8888KeepsTheWordsSoMemoryHoldsB0B1B2Alpha)
{
    std::vector<uint32_t> pixels{ConvPixel(1, 2, 3, 4), ConvPixel(250, 251, 252, 253)};
    ASSERT_TRUE(ConvertPixels(pixels.data(), pixels.size(), PIXEL_FORMAT_RGBA8888));
    unsigned char bytes[8];
    std::memcpy(bytes, pixels.data(), 8);
    const unsigned char expected[8] = {1, 2, 3, 4, 250, 251, 252, 253};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 8));
}

// The 16-bit values go from the start of the same buffer; every pixel of a
// longer run must come out from its own word, not from one already packed.
TEST(PixelConversion, PacksAWholeBufferInPlaceInOrder)
{
    const int count = 257;
    std::vector<uint32_t> pixels(count);
    for (int i = 0; i < count; ++i)
        pixels[i] = ConvPixel(i & 0xFF, (i * 7) & 0xFF, (i * 13) & 0xFF, 0xFF);
    // The packed values overwrite about the first half of the buffer, so the expected ones must
    // come from a copy.
    std::vector<uint32_t> source = pixels;
    ASSERT_TRUE(ConvertPixels(pixels.data(), count, PIXEL_FORMAT_RGB565));
    for (int i = 0; i < count; ++i) {
        uint32_t p = source[i];
        // For i = 100 the channels are 100, 188 and 20, which cut to 12, 47 and 2 and pack to
        // 0x65E2.
        uint16_t expected =
            static_cast<uint16_t>(((p & 0xFF) >> 3) << 11 | (((p >> 8) & 0xFF) >> 2) << 5 | ((p >> 16) & 0xFF) >> 3);
        ASSERT_EQ(Packed(pixels, i), expected) << "pixel " << i;
    }
}

TEST(PixelConversion, RefusesOtherFormatsWithoutChangingThePixels)
{
    // Values on both sides of the valid range 1 to 4.
    for (PixelFormat format : {0, -1, 5, 7}) {
        std::vector<uint32_t> pixels{ConvPixel(1, 2, 3, 4), ConvPixel(5, 6, 7, 8)};
        std::vector<uint32_t> before = pixels;
        EXPECT_FALSE(ConvertPixels(pixels.data(), pixels.size(), format)) << format;
        EXPECT_EQ(pixels, before);
    }
}
