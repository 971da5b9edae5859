/*
 * Writes small TGA files built by MakeTGA to the scratch directory and checks what GetTGAImage
 * returns. SamplePixels supplies the stored bytes and SamplePixel the matching expected value, so
 * the two must stay in step. Accepted files are 32-bit, top-down and left to right; other depths
 * and orientations give null. A file with a complete header but missing pixels may still load,
 * with transparent black in the gaps, as long as no more than one widest row is missing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ImageLib/ImageLib.h"
#include "support/ImageFixtures.h"

using namespace ImageFixtures;

namespace {

typedef std::unique_ptr<ImageLib::Image> ImagePtr;

// Pixel bytes in file order (blue, green, red, alpha), one distinct pixel each.
Bytes SamplePixels(unsigned count)
{
    Bytes pixels;
    // Counts up to 16 keep the alpha byte from wrapping past 0xFF; the tests use at most six.
    for (unsigned i = 0; i < count; ++i) {
        pixels.push_back(static_cast<uint8_t>(0x10 + i)); // blue
        pixels.push_back(static_cast<uint8_t>(0x40 + i)); // green
        pixels.push_back(static_cast<uint8_t>(0x80 + i)); // red
        pixels.push_back(static_cast<uint8_t>(0xF0 + i)); // alpha
    }
    return pixels;
}

// The pixel as a 32-bit value with blue in the lowest byte, so pixel 0 is 0xF0804010. This is the
// file's own order; the PNG tests expect red there instead.
uint32_t SamplePixel(unsigned i)
{
    return (0x10u + i) | (0x40u + i) << 8 | (0x80u + i) << 16 | (0xF0u + i) << 24;
}

} // namespace

TEST(TGAReader, Reads32BitTopDownPixelsAsStored)
{
    std::string path = ScratchDir() + "/pic.tga";
    // Two rows of three distinct pixels, so a flipped or mirrored picture would not match.
    WriteFile(path, MakeTGA(3, 2, 32, 0x28, SamplePixels(6)));

    ImagePtr image(GetTGAImage(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, 3);
    EXPECT_EQ(image->mHeight, 2);
    std::vector<uint32_t> expected;
    for (unsigned i = 0; i < 6; ++i)
        expected.push_back(SamplePixel(i));
    EXPECT_EQ(PixelsOf(*image), expected);
}

TEST(TGAReader, SkipsTheImageIdField)
{
    std::string path = ScratchDir() + "/id.tga";
    // The seven bytes of text lie between the 18-byte header and the pixels. Being no multiple of
    // four, they would also shift the channels if the reader did not skip them.
    WriteFile(path, MakeTGA(2, 1, 32, 0x28, SamplePixels(2), Bytes{'m', 'a', 'd', 'e', ' ', 'b', 'y'}));

    ImagePtr image(GetTGAImage(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{SamplePixel(0), SamplePixel(1)}));
}

TEST(TGAReader, SkipsAColourMap)
{
    // A true-colour file may still carry a colour map: two 24-bit entries here.
    Bytes file = MakeTGA(2, 1, 32, 0x28, Bytes{1, 2, 3, 4, 5, 6});
    // Byte 1 says that a colour map is present, byte 5 is the low byte of its entry count and byte
    // 7 the bits per entry. Two entries of 24 bits make the six bytes given to MakeTGA above.
    file[1] = 1;
    file[5] = 2;
    file[7] = 24;
    Bytes pixels = SamplePixels(2);
    // The real pixels follow the map, so reading straight after the header would return map bytes.
    file.insert(file.end(), pixels.begin(), pixels.end());
    std::string path = ScratchDir() + "/map.tga";
    WriteFile(path, file);

    ImagePtr image(GetTGAImage(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{SamplePixel(0), SamplePixel(1)}));
}

struct RefusedHeader {
    const char* what;
    unsigned depth;
    unsigned descriptor;
};

void PrintTo(const RefusedHeader& c, std::ostream* os)
{
    *os << c.what;
}

class TGARefusedHeader : public ::testing::TestWithParam<RefusedHeader> {};

TEST_P(TGARefusedHeader, ReturnsNull)
{
    std::string path = ScratchDir() + "/refused.tga";
    // All cases carry 16 bytes of pixels, enough for 2 by 2 at any of the depths, so a short file
    // cannot be the reason for the null.
    WriteFile(path, MakeTGA(2, 2, GetParam().depth, GetParam().descriptor, SamplePixels(4)));
    EXPECT_EQ(GetTGAImage(path), nullptr);
}

// In the descriptor, 0x20 means top-down, 0x10 right to left, and the low four bits count the
// alpha bits. The accepted 0x28 is thus top-down with 8 alpha bits, and each descriptor case
// changes one of these.
INSTANTIATE_TEST_SUITE_P(Cases, TGARefusedHeader,
                         ::testing::Values(RefusedHeader{"depth24", 24, 0x28}, RefusedHeader{"depth16", 16, 0x28},
                                           RefusedHeader{"bottomUp", 32, 0x08}, RefusedHeader{"noAlphaBits", 32, 0x20},
                                           RefusedHeader{"rightToLeft", 32, 0x38}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

TEST(TGAReader, MissingFileGivesNull)
{
    EXPECT_EQ(GetTGAImage(ScratchDir() + "/absent.tga"), nullptr);
}

TEST(TGAReader, FileShorterThanItsHeaderIsRefused)
{
    std::string dir = ScratchDir();
    Bytes whole = MakeTGA(1, 1, 32, 0x28, SamplePixels(1));
    // A TGA header has 18 bytes, so lengths 0 to 17 all end inside it.
    for (size_t length = 0; length < 18; ++length) {
        std::string path = dir + "/short.tga";
        WriteFile(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        EXPECT_EQ(GetTGAImage(path), nullptr) << "length " << length;
    }
}

TEST(TGAReader, PixelsBeyondAShortFileAreTransparentBlack)
{
    std::string path = ScratchDir() + "/cut.tga";
    Bytes whole = MakeTGA(2, 2, 32, 0x28, SamplePixels(4));
    // One whole pixel and half of the second.
    WriteFile(path, Bytes(whole.begin(), whole.begin() + 18 + 6));

    ImagePtr image(GetTGAImage(path));
    ASSERT_TRUE(image);
    // The half-read second pixel is dropped whole: its two stored bytes would otherwise give
    // 0x4111.
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{SamplePixel(0), 0, 0, 0}));
}

TEST(TGAReader, HeaderAskingFarMoreThanTheFileHoldsIsRefused)
{
    // Within the size limits, but the file holds a few pixels of 64 MiB.
    std::string path = ScratchDir() + "/huge.tga";
    // 4096 * 4096 * 4 bytes are asked for and 16 are there.
    WriteFile(path, MakeTGA(4096, 4096, 32, 0x28, SamplePixels(4)));
    EXPECT_EQ(GetTGAImage(path), nullptr);

    // A picture missing no more than one widest row still loads as cut short.
    WriteFile(path, MakeTGA(16384, 1, 32, 0x28, SamplePixels(2)));
    // One row of 16384 pixels needs 65536 bytes and 8 are there, so 65528 are missing, less than a
    // widest row. With two rows, below, 131064 are missing and the file is refused.
    ImagePtr cut(GetTGAImage(path));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->GetBits()[1], SamplePixel(1));
    EXPECT_EQ(cut->GetBits()[2], 0u);
    EXPECT_EQ(cut->GetBits()[16383], 0u);
    WriteFile(path, MakeTGA(16384, 2, 32, 0x28, SamplePixels(2)));
    EXPECT_EQ(GetTGAImage(path), nullptr);
}

struct SizeCase {
    const char* what;
    unsigned width;
    unsigned height;
    // Whether a picture is expected; when false, the test ends after checking for null.
    bool accepted;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.what;
}

class TGASize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TGASize, HeaderSizeIsCapped)
{
    const SizeCase& c = GetParam();
    std::string path = ScratchDir() + "/size.tga";
    // Header only: an accepted size gives a transparent picture of that size.
    WriteFile(path, MakeTGA(c.width, c.height, 32, 0x28, Bytes()));
    ImagePtr image(GetTGAImage(path));
    if (!c.accepted) {
        EXPECT_FALSE(image);
        return;
    }
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, static_cast<int>(c.width));
    EXPECT_EQ(image->mHeight, static_cast<int>(c.height));
    // Fatal, so a bad picture reports its first wrong pixel and not thousands.
    for (uint32_t pixel : PixelsOf(*image))
        ASSERT_EQ(pixel, 0u);
}

// 65535 is the most a TGA size field can hold. The two accepted sizes have no pixel data at all,
// so they miss exactly one widest row, the most that is tolerated.
INSTANTIATE_TEST_SUITE_P(Cases, TGASize,
                         ::testing::Values(SizeCase{"largest", 65535, 65535, false},
                                           SizeCase{"wideByOne", ImageLib::MAX_IMAGE_SIDE + 1, 1, false},
                                           SizeCase{"tallByOne", 1, ImageLib::MAX_IMAGE_SIDE + 1, false},
                                           SizeCase{"widest", ImageLib::MAX_IMAGE_SIDE, 1, true},
                                           SizeCase{"tallest", 1, ImageLib::MAX_IMAGE_SIDE, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.what); });
