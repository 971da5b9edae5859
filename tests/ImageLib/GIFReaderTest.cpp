/*
 * GIF files are built in memory, written to a scratch directory and read back through GetGIFImage,
 * and the resulting pixels are compared with values worked out from the colour indices. A test
 * fills a GifLayout, encodes its indices into the data field and lets MakeGIF assemble the bytes;
 * Decode then does the round trip through the disk. Where the data stops or names nothing, the
 * reader must leave transparent black. Other tests hand it broken headers, cut files and randomly
 * changed bytes, and expect either null or a picture within the size limits.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>

#include "ImageLib/ImageLib.h"
#include "support/ImageFixtures.h"

using namespace ImageFixtures;

namespace {

// GetGIFImage returns a raw pointer that the caller has to delete, so each result is wrapped at
// once. A null result makes the wrapper test as false.
typedef std::unique_ptr<ImageLib::Image> ImagePtr;

// 0xRRGGBB table entry as a decoded pixel (red in bits 0-7, full alpha).
uint32_t Decoded(uint32_t rgb)
{
    // Red and blue change places and the alpha is set to full, so 0x123456 becomes 0xFF563412.
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

const std::vector<uint32_t> kEightColours = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030,
                                             0xFFFFFF, 0x808080, 0x123456, 0xABCDEF};

// Indices are looked up without a bounds check, so each must lie inside the table unless it is the
// transparent one. The default of -1 matches no index, as a uint8_t converts to 0 to 255, and so
// means that every pixel is opaque.
std::vector<uint32_t> Expected(const std::vector<uint8_t>& indices, const std::vector<uint32_t>& table,
                               int transparent = -1)
{
    std::vector<uint32_t> out;
    for (uint8_t i : indices)
        out.push_back(static_cast<int>(i) == transparent ? 0u : Decoded(table[i]));
    return out;
}

// The i / 5 term shifts the sequence every five entries so that rows do not simply repeat. With 8
// colours it begins 0, 7, 6, 5, 4, 4, 3. It uses no random source, so the expected pixels are the
// same in each run.
std::vector<uint8_t> Pattern(size_t count, unsigned colours)
{
    std::vector<uint8_t> indices;
    for (size_t i = 0; i < count; ++i)
        indices.push_back(static_cast<uint8_t>((i * 7 + i / 5) % colours));
    return indices;
}

// Each call overwrites the same scratch file, so the image must be fully read before the next one.
// The file is written even when the bytes are broken, since refusing them is the reader's task.
ImagePtr Decode(const Bytes& file)
{
    std::string path = ScratchDir() + "/pic.gif";
    WriteFile(path, file);
    return ImagePtr(GetGIFImage(path));
}

} // namespace

// The second argument of encode is the minimum code size and must equal the layout's
// minimumCodeSize, or the reader would take codes of the wrong width from the data.
struct EncodingCase {
    const char* what;
    Bytes (*encode)(const std::vector<uint8_t>&, unsigned);
};

// GoogleTest finds this overload by its argument type and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.what;
}

class GIFEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(GIFEncoding, DecodesExactPixels)
{
    GifLayout layout;
    layout.width = 7;
    layout.height = 5;
    layout.globalTable = kEightColours;
    layout.minimumCodeSize = 3;
    // The 35 indices fill the 7 x 5 picture. Entries 14 to 27, which are the third and fourth
    // rows, are then overwritten with one value to provoke the case where a code refers to the
    // string that is only just being built.
    std::vector<uint8_t> indices = Pattern(35, 8);
    // Runs of one index make the encoder send codes for strings not yet in the
    // reader's table.
    for (int i = 14; i < 28; ++i)
        indices[i] = 6;
    layout.data = GetParam().encode(indices, 3);

    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, 7);
    EXPECT_EQ(image->mHeight, 5);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours));
}

TEST_P(GIFEncoding, InterlacedRowsLandInPictureOrder)
{
    GifLayout layout;
    layout.width = 3;
    layout.height = 10;
    layout.globalTable = kEightColours;
    layout.interlaced = true;
    layout.minimumCodeSize = 3;
    // The indices are kept in picture order and only the encoded copy is rearranged. Ten rows are
    // stored as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so each of the four passes has at least one row, and
    // the reader has to undo that order.
    std::vector<uint8_t> indices = Pattern(30, 8);
    layout.data = GetParam().encode(InterlaceRows(indices, 3, 10), 3);

    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours));
}

// The same two tests run once for each encoder. The name in what becomes part of the test's name,
// so it may hold letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, GIFEncoding,
                         ::testing::Values(EncodingCase{"compressed", LzwCompress},
                                           EncodingCase{"literals", LzwLiterals}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

TEST(GIFReader, InterlacedRowsAreFilledInPassOrder)
{
    // Two rows of data only: a 10-row interlaced picture fills rows 0 and 8 first.
    GifLayout layout;
    layout.width = 2;
    layout.height = 10;
    layout.globalTable = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF};
    layout.interlaced = true;
    // clear, then four indices (the width grows after the third), no end code
    layout.data = PackCodes({{4, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 4}});

    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    // With two pixels to a row, row 0 is at entries 0 and 1 and row 8 at 16 and 17. A reader that
    // filled rows from top to bottom would put the second pair at 2 and 3.
    std::vector<uint32_t> expected(20, 0);
    expected[0] = Decoded(0xFFFFFF);
    expected[1] = Decoded(0xFF0000);
    expected[16] = Decoded(0x0000FF);
    expected[17] = Decoded(0xFFFFFF);
    EXPECT_EQ(PixelsOf(*image), expected);
}

TEST(GIFReader, LargeImageUsesTwelveBitCodesAndTableResets)
{
    GifLayout layout;
    layout.width = 120;
    layout.height = 100;
    // Multiplication binds before the exclusive or, so entry 0 is 0x00A05F and entry 1 is
    // 0x01A15E. The red byte equals the index, so no two entries are alike and a wrong index
    // always shows as a wrong colour.
    for (uint32_t i = 0; i < 256; ++i)
        layout.globalTable.push_back(i * 0x010101u ^ 0x00A05F);
    layout.minimumCodeSize = 8;
    // Random indices hardly compress, so nearly each of the 12000 pixels costs a code and adds a
    // string. A table of 4096 codes has 3838 free after the 256 colours, clear and end, so it
    // fills about three times. The fixed seed keeps the file the same in each run.
    std::mt19937 random(7);
    std::vector<uint8_t> indices(120 * 100);
    for (uint8_t& index : indices)
        index = static_cast<uint8_t>(random() % 256);
    layout.data = LzwCompress(indices, 8);

    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, layout.globalTable));
}

TEST(GIFReader, LocalTableTakesPrecedence)
{
    GifLayout layout;
    layout.width = 4;
    layout.height = 1;
    // The global table has just two entries and different colours, so using it by mistake would
    // give wrong pixels for all four indices.
    layout.globalTable = {0x111111, 0x222222};
    layout.localTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    std::vector<uint8_t> indices = {3, 2, 1, 0};
    layout.data = LzwCompress(indices, 2);

    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, layout.localTable));
}

TEST(GIFReader, TransparentIndexBecomesTransparentBlack)
{
    GifLayout layout;
    layout.width = 4;
    layout.height = 2;
    layout.globalTable = kEightColours;
    // Index 5 has a colour of its own, 0x808080, so the test can tell a pixel that was made
    // transparent from one that was looked up. The comment is switched on to have another
    // extension in the file, which must not disturb the transparent index.
    layout.transparentIndex = 5;
    layout.comment = true;
    layout.minimumCodeSize = 3;
    std::vector<uint8_t> indices = {5, 1, 5, 5, 0, 7, 5, 2};
    layout.data = LzwCompress(indices, 3);

    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours, 5));
    // The whole value has to be 0, not only its alpha, so no trace of the grey table entry may
    // remain.
    EXPECT_EQ(image->GetBits()[0], 0u);
}

TEST(GIFReader, ShortGraphicControlBlockSetsNoTransparency)
{
    GifLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.globalTable = kEightColours;
    layout.transparentIndex = 5;
    layout.minimumCodeSize = 3;
    std::vector<uint8_t> indices = {5, 1};
    layout.data = LzwCompress(indices, 3);
    // The file is built correctly first and then altered by a single byte, so the short block is
    // the only thing out of order.
    Bytes file = MakeGIF(layout);
    // The extension's block claims 2 bytes instead of 4, so it holds no index.
    size_t at = 13 + 8 * 3 + 2;
    // The offset is 13 bytes for the signature and screen description, 24 for eight colours and 2
    // that introduce the extension, which makes 39. Checking for the expected length of 4 stops
    // the test if MakeGIF ever lays the file out differently, before the wrong byte is changed.
    ASSERT_EQ(file[at], 4);
    file[at] = 2;

    ImagePtr image = Decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours));
}

TEST(GIFReader, IndicesBeyondTheTableAreTransparentBlack)
{
    GifLayout layout;
    layout.width = 4;
    layout.height = 1;
    // Two colours with a code size of 2 leave the indices 2 and 3 valid as codes but without a
    // colour. They must not read past the end of the table.
    layout.globalTable = {0xFF0000, 0x00FF00};
    layout.data = LzwCompress({0, 1, 2, 3}, 2);

    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{Decoded(0xFF0000), Decoded(0x00FF00), 0, 0}));
}

TEST(GIFReader, LargestMinimumCodeSizeDecodes)
{
    GifLayout layout;
    layout.width = 5;
    layout.height = 1;
    layout.globalTable = kEightColours;
    // With 11 the clear code is 2048 and codes start at 12 bits, the widest that GIF allows. So
    // this is the upper end of the accepted range, and the case codeSize12 below is the first one
    // refused.
    layout.minimumCodeSize = 11;
    std::vector<uint8_t> indices = {1, 2, 3, 4, 7};
    layout.data = LzwLiterals(indices, 11);

    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), Expected(indices, kEightColours));
}

TEST(GIFReader, DataEndingEarlyLeavesTheRestTransparentBlack)
{
    GifLayout layout;
    layout.width = 4;
    layout.height = 2;
    layout.globalTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // clear and six indices fill exactly three bytes; then the empty block
    layout.data = PackCodes({{4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 4}, {1, 4}, {2, 4}});

    // Three codes of 3 bits and four of 4 bits make 24 bits. Six of the eight pixels get a colour
    // and the last two stay 0, and the missing end code must not turn the picture into a failure.
    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{Decoded(0xFFFFFF), Decoded(0x0000FF), Decoded(0x00FF00),
                                                       Decoded(0xFF0000), Decoded(0x00FF00), Decoded(0x0000FF), 0, 0}));
}

TEST(GIFReader, CodeAfterClearThatNamesNoStringEndsDecoding)
{
    GifLayout layout;
    layout.width = 8;
    layout.height = 1;
    layout.globalTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // clear, index 1, clear, then code 6: the first free code, which has no string
    // yet. Taken as a string it would make code 6 its own prefix.
    layout.data = PackCodes({{4, 3}, {1, 3}, {4, 3}, {6, 3}, {6, 3}, {6, 3}});

    // Normally the next free code may be used before its string is complete, because it extends
    // the previous string. Straight after a clear there is no previous string, so decoding must
    // stop there. The one pixel written earlier is kept.
    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{Decoded(0x00FF00), 0, 0, 0, 0, 0, 0, 0}));
}

TEST(GIFReader, EveryTruncationFailsCleanly)
{
    GifLayout layout;
    layout.width = 9;
    layout.height = 7;
    layout.globalTable = kEightColours;
    layout.transparentIndex = 4;
    layout.comment = true;
    layout.interlaced = true;
    layout.minimumCodeSize = 3;
    std::vector<uint8_t> indices = Pattern(63, 8);
    layout.data = LzwCompress(InterlaceRows(indices, 9, 7), 3);
    // Interlacing, transparency, the comment and the colour table are all switched on, so the cuts
    // fall into as many different parts of the file as possible.
    Bytes whole = MakeGIF(layout);
    std::vector<uint32_t> expected = Expected(indices, kEightColours, 4);
    std::string path = ScratchDir() + "/cut.gif";

    // Each length from 0 to one byte short of the whole file is tried. A cut in the early parts
    // may give null, while a later one may give a picture with a part missing.
    for (size_t length = 0; length < whole.size(); ++length) {
        WriteFile(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        ImagePtr image(GetGIFImage(path));
        if (!image)
            continue;
        // Each pixel is either what the whole file gives, or transparent black.
        ASSERT_EQ(image->mWidth, 9);
        ASSERT_EQ(image->mHeight, 7);
        // A zero pixel may mean either missing data or the transparent index 4, so the loop
        // accepts both. What it rules out is a wrong colour or a pixel in the wrong place.
        std::vector<uint32_t> pixels = PixelsOf(*image);
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_TRUE(pixels[i] == expected[i] || pixels[i] == 0) << "length " << length << " pixel " << i;
    }
}

TEST(GIFReader, MutatedFilesFailCleanly)
{
    GifLayout layout;
    layout.width = 40;
    layout.height = 30;
    for (uint32_t i = 0; i < 256; ++i)
        layout.globalTable.push_back(i * 0x010101u);
    layout.transparentIndex = 9;
    layout.minimumCodeSize = 8;
    std::mt19937 random(11);
    std::vector<uint8_t> indices(40 * 30);
    // Each third index is random and the others hold the row number, so the data has both strings
    // that repeat and ones that do not. Changed bytes can then upset long as well as short codes.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i % 3 == 0 ? random() % 256 : i / 40);
    layout.data = LzwCompress(indices, 8);
    const Bytes whole = MakeGIF(layout);
    std::string path = ScratchDir() + "/mutated.gif";

    for (int round = 0; round < 400; ++round) {
        Bytes file = whole;
        // Between one and eight bytes are replaced. The same position may be hit twice and a byte
        // may get its old value again, so a round can also leave the file intact.
        int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i)
            file[random() % file.size()] = static_cast<uint8_t>(random());
        WriteFile(path, file);
        ImagePtr image(GetGIFImage(path));
        // The changed bytes may alter the header too, so neither the original size nor the pixels
        // can be expected. Only the limits on the sides hold for a picture that is accepted.
        if (image) {
            ASSERT_GT(image->mWidth, 0);
            ASSERT_LE(image->mWidth, ImageLib::MAX_IMAGE_SIDE);
            ASSERT_GT(image->mHeight, 0);
            ASSERT_LE(image->mHeight, ImageLib::MAX_IMAGE_SIDE);
        }
    }
}

// The file is made by a function, not stored, so each case builds its bytes only when its test
// runs. The lambdas below capture nothing, which is what lets them convert to this plain function
// pointer.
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

// A correct 2 x 2 picture that the cases below start from, so that a refusal comes from what the
// case changes and not from something else in the file.
GifLayout SmallLayout()
{
    GifLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.globalTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    layout.data = LzwCompress({0, 1, 2, 3}, 2);
    return layout;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, GIFRefused,
                         ::testing::Values(RefusedGif{"emptyFile", [] { return Bytes(); }},
                                           RefusedGif{"badSignature",
                                                      [] {
                                                          Bytes file = MakeGIF(SmallLayout());
                                                          // The fifth byte is the version digit, 7 or 9 in a
                                                          // real GIF. With 8 the rest of the signature still
                                                          // matches, so all of it has to be compared.
                                                          file[4] = '8';
                                                          return file;
                                                      }},
                                           RefusedGif{"zeroWidth",
                                                      [] {
                                                          GifLayout layout = SmallLayout();
                                                          layout.width = 0;
                                                          return MakeGIF(layout);
                                                      }},
                                           RefusedGif{"zeroHeight",
                                                      [] {
                                                          GifLayout layout = SmallLayout();
                                                          layout.height = 0;
                                                          return MakeGIF(layout);
                                                      }},
                                           RefusedGif{"noImage",
                                                      [] {
                                                          Bytes file = {'G', 'I', 'F', '8',  '7',  'a', 2,   0, 2,   0,
                                                                        0,   0,   0,   0x21, 0xFE, 1,   'x', 0, 0x3B};
                                                          return file;
                                                      }},
                                           RefusedGif{"noColourTable",
                                                      [] {
                                                          GifLayout layout = SmallLayout();
                                                          // The layout has no local table either, so there is
                                                          // nothing to turn an index into a colour.
                                                          layout.globalTable.clear();
                                                          return MakeGIF(layout);
                                                      }},
                                           RefusedGif{"codeSize12",
                                                      [] {
                                                          GifLayout layout = SmallLayout();
                                                          layout.minimumCodeSize = 12;
                                                          // The codes are the right ones for a size of 12:
                                                          // clear is 4096, end is 4097, and each takes 13
                                                          // bits. With consistent data the refusal can only
                                                          // come from the size itself, which goes beyond GIF's
                                                          // 12-bit codes.
                                                          layout.data = PackCodes({{4096, 13}, {1, 13}, {4097, 13}});
                                                          return MakeGIF(layout);
                                                      }},
                                           RefusedGif{"noColourTableAndCodeSize12",
                                                      [] {
                                                          GifLayout layout = SmallLayout();
                                                          // Two reasons for refusal at once, so neither check
                                                          // may depend on the other having passed.
                                                          layout.globalTable.clear();
                                                          layout.minimumCodeSize = 12;
                                                          layout.data = PackCodes({{4096, 13}, {1, 13}, {4097, 13}});
                                                          return MakeGIF(layout);
                                                      }},
                                           RefusedGif{"codeSize255",
                                                      [] {
                                                          GifLayout layout = SmallLayout();
                                                          layout.minimumCodeSize = 255;
                                                          return MakeGIF(layout);
                                                      }},
                                           RefusedGif{"wideByOne",
                                                      [] {
                                                          GifLayout layout = SmallLayout();
                                                          // One pixel past the limit;
                                                          // WidestAllowedPictureDecodes further down covers
                                                          // the limit itself.
                                                          layout.width = ImageLib::MAX_IMAGE_SIDE + 1;
                                                          return MakeGIF(layout);
                                                      }},
                                           RefusedGif{"largest",
                                                      [] {
                                                          GifLayout layout = SmallLayout();
                                                          // 65535 is the largest side the 16-bit header fields
                                                          // can hold. The product is 4294836225, more than a
                                                          // signed 32-bit int can take, so the sides must be
                                                          // checked before they are multiplied.
                                                          layout.width = 65535;
                                                          layout.height = 65535;
                                                          return MakeGIF(layout);
                                                      }},
                                           RefusedGif{"cutInLocalTable",
                                                      [] {
                                                          GifLayout layout = SmallLayout();
                                                          layout.globalTable.clear();
                                                          layout.localTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
                                                          Bytes file = MakeGIF(layout);
                                                          // The file keeps 13 bytes of header, 10 of image
                                                          // description and 5 of the 12 bytes in the local
                                                          // table, so it ends inside the second colour. The
                                                          // global table was cleared so that the local one
                                                          // starts at this offset.
                                                          file.resize(13 + 10 + 5);
                                                          return file;
                                                      }}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

TEST(GIFReader, WidestAllowedPictureDecodes)
{
    GifLayout layout;
    layout.width = ImageLib::MAX_IMAGE_SIDE;
    layout.height = 1;
    layout.globalTable = {0xFF0000, 0x00FF00};
    // Each index is 1 and only the last pixel is checked, since it has the right colour only if
    // the codes were followed all the way across the row.
    layout.data = LzwCompress(std::vector<uint8_t>(ImageLib::MAX_IMAGE_SIDE, 1), 2);

    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, ImageLib::MAX_IMAGE_SIDE);
    EXPECT_EQ(image->GetBits()[ImageLib::MAX_IMAGE_SIDE - 1], Decoded(0x00FF00));
}

TEST(GIFReader, HeaderAskingMoreThanItsDataCanFillIsRefused)
{
    // Three bytes of codes can fill at most a few thousand pixels, not 4096 x 4096.
    GifLayout layout;
    layout.width = 4096;
    layout.height = 4096;
    layout.globalTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    layout.data = PackCodes({{4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 4}, {1, 4}, {2, 4}});
    // These are the same seven codes that decode in the 4 x 2 test, so the refusal is due to the
    // size alone. It spares the reader a buffer of 16777216 pixels for a file of a few bytes.
    EXPECT_FALSE(Decode(MakeGIF(layout)));

    // The same data under a header it can fill still decodes, cut short.
    layout.width = 64;
    layout.height = 64;
    // 64 x 64 is 4096 pixels although the data gives only six. The limit is therefore the most
    // that the data could possibly fill, not what it really does, and files that are merely cut
    // short still pass.
    ImagePtr image = Decode(MakeGIF(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBits()[0], Decoded(0xFFFFFF));
    EXPECT_EQ(image->GetBits()[64 * 64 - 1], 0u);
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
    // A block's length is a single byte, at most 255, so 256 bytes are enough for any block.
    char buf[256] = {};
    EXPECT_EQ(ReadBlobBlock(file, buf), 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // The length byte 0 marks the end of a chain of blocks. The return value is the same 0 as at
    // the end of the file, so a loop that reads until 0 stops in both cases.
    EXPECT_EQ(ReadBlobBlock(file, buf), 0);
    // A block cut short counts only what it holds; then the end of the file gives 0.
    EXPECT_EQ(ReadBlobBlock(file, buf), 2);
    // The block before this one claimed 5 bytes while the file had just 2 left, and the earlier
    // call returned 2. Callers must go by the count returned, as the bytes after it in the buffer
    // are left over from before.
    EXPECT_EQ(ReadBlobBlock(file, buf), 0);
    fclose(file);
}
