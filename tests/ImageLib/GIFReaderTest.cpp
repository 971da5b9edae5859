#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>

#include "ImageLib/ImageLib.h"
#include "support/ImageFixtures.h"

using namespace ImageFixtures;

namespace {

typedef std::unique_ptr<ImageLib::Image> ImagePtr;

// 0xRRGGBB table entry as a decoded pixel (red in bits 0-7, full alpha).
uint32_t Decoded(uint32_t rgb)
{
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

const std::vector<uint32_t> kEightColours = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030,
                                             0xFFFFFF, 0x808080, 0x123456, 0xABCDEF};

std::vector<uint32_t> Expected(const std::vector<uint8_t>& indices, const std::vector<uint32_t>& table,
                               int transparent = -1)
{
    std::vector<uint32_t> out;
    for (uint8_t i : indices)
        out.push_back(static_cast<int>(i) == transparent ? 0u : Decoded(table[i]));
    return out;
}

std::vector<uint8_t> Pattern(size_t count, unsigned colours)
{
    std::vector<uint8_t> indices;
    for (size_t i = 0; i < count; ++i)
        indices.push_back(static_cast<uint8_t>((i * 7 + i / 5) % colours));
    return indices;
}

ImagePtr Decode(const Bytes& file)
{
    std::string path = ScratchDir() + "/pic.gif";
    WriteFile(path, file);
    return ImagePtr(GetGIFImage(path));
}

} // namespace

struct EncodingCase {
    const char* what;
    Bytes (*encode)(const std::vector<uint8_t>&, unsigned);
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.what;
}

class GIFEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(GIFEncoding, DecodesExactPixels)
{
    GifSpec spec;
    spec.width = 7;
    spec.height = 5;
    spec.globalTable = kEightColours;
    spec.minimumCodeSize = 3;
    std::vector<uint8_t> indices = Pattern(35, 8);
    // Runs of one index make the encoder send codes for strings not yet in the
    // reader's table.
    for (int i = 14; i < 28; ++i)
        indices[i] = 6;
    spec.data = GetParam().encode(indices, 3);

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, 7);
    EXPECT_EQ(image->mHeight, 5);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours));
}

TEST_P(GIFEncoding, InterlacedRowsLandInPictureOrder)
{
    GifSpec spec;
    spec.width = 3;
    spec.height = 10;
    spec.globalTable = kEightColours;
    spec.interlaced = true;
    spec.minimumCodeSize = 3;
    std::vector<uint8_t> indices = Pattern(30, 8);
    spec.data = GetParam().encode(InterlaceRows(indices, 3, 10), 3);

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours));
}

INSTANTIATE_TEST_SUITE_P(Cases, GIFEncoding,
                         ::testing::Values(EncodingCase{"compressed", LzwCompress},
                                           EncodingCase{"literals", LzwLiterals}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(GIFReader, InterlacedRowsAreFilledInPassOrder)
{
    // Two rows of data only: a 10-row interlaced picture fills rows 0 and 8 first.
    GifSpec spec;
    spec.width = 2;
    spec.height = 10;
    spec.globalTable = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF};
    spec.interlaced = true;
    // clear, then four indices (the width grows after the third), no end code
    spec.data = PackCodes({{4, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 4}});

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    std::vector<uint32_t> expected(20, 0);
    expected[0] = Decoded(0xFFFFFF);
    expected[1] = Decoded(0xFF0000);
    expected[16] = Decoded(0x0000FF);
    expected[17] = Decoded(0xFFFFFF);
    EXPECT_EQ(PixelsOf(*image), expected);
}

TEST(GIFReader, LargeImageUsesTwelveBitCodesAndTableResets)
{
    GifSpec spec;
    spec.width = 120;
    spec.height = 100;
    for (uint32_t i = 0; i < 256; ++i)
        spec.globalTable.push_back(i * 0x010101u ^ 0x00A05F);
    spec.minimumCodeSize = 8;
    std::mt19937 random(7);
    std::vector<uint8_t> indices(120 * 100);
    for (uint8_t& index : indices)
        index = static_cast<uint8_t>(random() % 256);
    spec.data = LzwCompress(indices, 8);

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, spec.globalTable));
}

TEST(GIFReader, LocalTableTakesPrecedence)
{
    GifSpec spec;
    spec.width = 4;
    spec.height = 1;
    spec.globalTable = {0x111111, 0x222222};
    spec.localTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    std::vector<uint8_t> indices = {3, 2, 1, 0};
    spec.data = LzwCompress(indices, 2);

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, spec.localTable));
}

TEST(GIFReader, TransparentIndexBecomesTransparentBlack)
{
    GifSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.globalTable = kEightColours;
    spec.transparentIndex = 5;
    spec.comment = true;
    spec.minimumCodeSize = 3;
    std::vector<uint8_t> indices = {5, 1, 5, 5, 0, 7, 5, 2};
    spec.data = LzwCompress(indices, 3);

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours, 5));
    EXPECT_EQ(image->GetBits()[0], 0u);
}

TEST(GIFReader, ShortGraphicControlBlockSetsNoTransparency)
{
    GifSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.globalTable = kEightColours;
    spec.transparentIndex = 5;
    spec.minimumCodeSize = 3;
    std::vector<uint8_t> indices = {5, 1};
    spec.data = LzwCompress(indices, 3);
    Bytes file = MakeGIF(spec);
    // The extension's block claims 2 bytes instead of 4, so it holds no index.
    size_t at = 13 + 8 * 3 + 2;
    ASSERT_EQ(file[at], 4);
    file[at] = 2;

    ImagePtr image = Decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours));
}

TEST(GIFReader, IndicesBeyondTheTableAreTransparentBlack)
{
    GifSpec spec;
    spec.width = 4;
    spec.height = 1;
    spec.globalTable = {0xFF0000, 0x00FF00};
    spec.data = LzwCompress({0, 1, 2, 3}, 2);

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{Decoded(0xFF0000), Decoded(0x00FF00), 0, 0}));
}

TEST(GIFReader, LargestMinimumCodeSizeDecodes)
{
    GifSpec spec;
    spec.width = 5;
    spec.height = 1;
    spec.globalTable = kEightColours;
    spec.minimumCodeSize = 11;
    std::vector<uint8_t> indices = {1, 2, 3, 4, 7};
    spec.data = LzwLiterals(indices, 11);

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours));
}

TEST(GIFReader, DataEndingEarlyLeavesTheRestTransparentBlack)
{
    GifSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.globalTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // clear and six indices fill exactly three bytes; then the empty block
    spec.data = PackCodes({{4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 4}, {1, 4}, {2, 4}});

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{Decoded(0xFFFFFF), Decoded(0x0000FF), Decoded(0x00FF00),
                                                       Decoded(0xFF0000), Decoded(0x00FF00), Decoded(0x0000FF),
                                                       0, 0}));
}

TEST(GIFReader, CodeAfterClearThatNamesNoStringEndsDecoding)
{
    GifSpec spec;
    spec.width = 8;
    spec.height = 1;
    spec.globalTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // clear, index 1, clear, then code 6: the first free code, which has no string
    // yet. Taken as a string it would make code 6 its own prefix.
    spec.data = PackCodes({{4, 3}, {1, 3}, {4, 3}, {6, 3}, {6, 3}, {6, 3}});

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{Decoded(0x00FF00), 0, 0, 0, 0, 0, 0, 0}));
}

TEST(GIFReader, EveryTruncationFailsCleanly)
{
    GifSpec spec;
    spec.width = 9;
    spec.height = 7;
    spec.globalTable = kEightColours;
    spec.transparentIndex = 4;
    spec.comment = true;
    spec.interlaced = true;
    spec.minimumCodeSize = 3;
    std::vector<uint8_t> indices = Pattern(63, 8);
    spec.data = LzwCompress(InterlaceRows(indices, 9, 7), 3);
    Bytes whole = MakeGIF(spec);
    std::vector<uint32_t> expected = Expected(indices, kEightColours, 4);
    std::string path = ScratchDir() + "/cut.gif";

    for (size_t length = 0; length < whole.size(); ++length) {
        WriteFile(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        ImagePtr image(GetGIFImage(path));
        if (!image)
            continue;
        // Each pixel is either what the whole file gives, or transparent black.
        ASSERT_EQ(image->mWidth, 9);
        ASSERT_EQ(image->mHeight, 7);
        std::vector<uint32_t> pixels = PixelsOf(*image);
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_TRUE(pixels[i] == expected[i] || pixels[i] == 0) << "length " << length << " pixel " << i;
    }
}

TEST(GIFReader, MutatedFilesFailCleanly)
{
    GifSpec spec;
    spec.width = 40;
    spec.height = 30;
    for (uint32_t i = 0; i < 256; ++i)
        spec.globalTable.push_back(i * 0x010101u);
    spec.transparentIndex = 9;
    spec.minimumCodeSize = 8;
    std::mt19937 random(11);
    std::vector<uint8_t> indices(40 * 30);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i % 3 == 0 ? random() % 256 : i / 40);
    spec.data = LzwCompress(indices, 8);
    const Bytes whole = MakeGIF(spec);
    std::string path = ScratchDir() + "/mutated.gif";

    for (int round = 0; round < 400; ++round) {
        Bytes file = whole;
        int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i)
            file[random() % file.size()] = static_cast<uint8_t>(random());
        WriteFile(path, file);
        ImagePtr image(GetGIFImage(path));
        if (image) {
            ASSERT_GT(image->mWidth, 0);
            ASSERT_LE(image->mWidth, ImageLib::MAX_IMAGE_SIDE);
            ASSERT_GT(image->mHeight, 0);
            ASSERT_LE(image->mHeight, ImageLib::MAX_IMAGE_SIDE);
        }
    }
}

struct RefusedGif {
    const char* what;
    Bytes (*make)();
};

void PrintTo(const RefusedGif& c, std::ostream* os)
{
    *os << c.what;
}

class GIFRefused : public ::testing::TestWithParam<RefusedGif> {};

TEST_P(GIFRefused, ReturnsNull)
{
    EXPECT_FALSE(Decode(GetParam().make()));
}

namespace {

GifSpec SmallSpec()
{
    GifSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.globalTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    spec.data = LzwCompress({0, 1, 2, 3}, 2);
    return spec;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, GIFRefused,
    ::testing::Values(
        RefusedGif{"emptyFile", [] { return Bytes(); }},
        RefusedGif{"badSignature",
                   [] {
                       Bytes file = MakeGIF(SmallSpec());
                       file[4] = '8';
                       return file;
                   }},
        RefusedGif{"zeroWidth",
                   [] {
                       GifSpec spec = SmallSpec();
                       spec.width = 0;
                       return MakeGIF(spec);
                   }},
        RefusedGif{"zeroHeight",
                   [] {
                       GifSpec spec = SmallSpec();
                       spec.height = 0;
                       return MakeGIF(spec);
                   }},
        RefusedGif{"noImage",
                   [] {
                       Bytes file = {'G', 'I', 'F', '8', '7', 'a', 2, 0, 2, 0, 0, 0, 0, 0x21, 0xFE, 1, 'x', 0, 0x3B};
                       return file;
                   }},
        RefusedGif{"noColourTable",
                   [] {
                       GifSpec spec = SmallSpec();
                       spec.globalTable.clear();
                       return MakeGIF(spec);
                   }},
        RefusedGif{"codeSize12",
                   [] {
                       GifSpec spec = SmallSpec();
                       spec.minimumCodeSize = 12;
                       spec.data = PackCodes({{4096, 13}, {1, 13}, {4097, 13}});
                       return MakeGIF(spec);
                   }},
        RefusedGif{"noColourTableAndCodeSize12",
                   [] {
                       GifSpec spec = SmallSpec();
                       spec.globalTable.clear();
                       spec.minimumCodeSize = 12;
                       spec.data = PackCodes({{4096, 13}, {1, 13}, {4097, 13}});
                       return MakeGIF(spec);
                   }},
        RefusedGif{"codeSize255",
                   [] {
                       GifSpec spec = SmallSpec();
                       spec.minimumCodeSize = 255;
                       return MakeGIF(spec);
                   }},
        RefusedGif{"wideByOne",
                   [] {
                       GifSpec spec = SmallSpec();
                       spec.width = ImageLib::MAX_IMAGE_SIDE + 1;
                       return MakeGIF(spec);
                   }},
        RefusedGif{"largest",
                   [] {
                       GifSpec spec = SmallSpec();
                       spec.width = 65535;
                       spec.height = 65535;
                       return MakeGIF(spec);
                   }},
        RefusedGif{"cutInLocalTable",
                   [] {
                       GifSpec spec = SmallSpec();
                       spec.globalTable.clear();
                       spec.localTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
                       Bytes file = MakeGIF(spec);
                       file.resize(13 + 10 + 5);
                       return file;
                   }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(GIFReader, WidestAllowedPictureDecodes)
{
    GifSpec spec;
    spec.width = ImageLib::MAX_IMAGE_SIDE;
    spec.height = 1;
    spec.globalTable = {0xFF0000, 0x00FF00};
    spec.data = LzwCompress(std::vector<uint8_t>(ImageLib::MAX_IMAGE_SIDE, 1), 2);

    ImagePtr image = Decode(MakeGIF(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, ImageLib::MAX_IMAGE_SIDE);
    EXPECT_EQ(image->GetBits()[ImageLib::MAX_IMAGE_SIDE - 1], Decoded(0x00FF00));
}

TEST(GIFReader, MissingFileGivesNull)
{
    EXPECT_EQ(GetGIFImage(ScratchDir() + "/absent.gif"), nullptr);
}

TEST(GIFReader, ReadBlobBlockReadsOneSubBlock)
{
    std::string path = ScratchDir() + "/blocks.bin";
    WriteFile(path, Bytes{3, 'a', 'b', 'c', 0, 5, 'x', 'y'});
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char buf[256] = {};
    EXPECT_EQ(ReadBlobBlock(file, buf), 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
    EXPECT_EQ(ReadBlobBlock(file, buf), 0);
    // A block cut short counts only what it holds; then the end of the file gives 0.
    EXPECT_EQ(ReadBlobBlock(file, buf), 2);
    EXPECT_EQ(ReadBlobBlock(file, buf), 0);
    fclose(file);
}
