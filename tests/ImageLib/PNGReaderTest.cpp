/*
 * Builds small PNG files in memory and checks what GetPNGImage makes of them. A PngLayout
 * describes the picture, MakePNG turns it into file bytes, and PngDecode writes those to the
 * scratch directory and reads them back through the decoder. The parameterised cases compare
 * decoded pixels with a hand-written list for a range of colour types and depths. The remaining
 * tests cover the size limits, damaged or foreign input, for which the expected answer is a null
 * image, and the route of error messages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <png.h>
#include <string>
#include <vector>

#include "ImageLib/ImageLib.h"
#include "Win32Fakery/Log.h"
#include "support/ImageFixtures.h"

using namespace ImageFixtures;

namespace {

// The decoder hands back a raw pointer that the caller has to delete; this wrapper does so, and a
// null result becomes an empty pointer.
typedef std::unique_ptr<ImageLib::Image> ImagePtr;

// Red goes into the lowest byte and alpha into the highest, so PngRGBA(1, 2, 3, 4) is 0x04030201.
// Nothing is masked: an argument above 255 would spill into the next channel.
uint32_t PngRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

// Each call overwrites the same pic.png, so only the latest file exists. A refused file gives an
// empty pointer, which the tests check with EXPECT_FALSE.
ImagePtr PngDecode(const Bytes& file)
{
    std::string path = ScratchDir() + "/pic.png";
    WriteFile(path, file);
    return ImagePtr(GetPNGImage(path));
}

} // namespace

struct PngCase {
    // Used as the test's name suffix too, so it must be unique in its suite and made of letters,
    // digits and underscores.
    const char* what;
    PngLayout layout;
    std::vector<uint32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of PngCase.
void PrintTo(const PngCase& c, std::ostream* os)
{
    *os << c.what;
}

class PNGDecode : public ::testing::TestWithParam<PngCase> {};

TEST_P(PNGDecode, GivesEightBitRGBA)
{
    const PngCase& c = GetParam();
    ImagePtr image = PngDecode(MakePNG(c.layout));
    // Fatal, because the lines below dereference the image.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, static_cast<int>(c.layout.width));
    EXPECT_EQ(image->mHeight, static_cast<int>(c.layout.height));
    EXPECT_EQ(PixelsOf(*image), c.expected);
}

namespace {

// The rows are packed samples only, without the filter byte PNG puts before each row: a 3 by 1
// grey picture of 8 bits passes just three bytes.
PngLayout Layout(unsigned w, unsigned h, int colourType, int depth, Bytes rows)
{
    PngLayout layout;
    layout.width = w;
    layout.height = h;
    layout.colourType = colourType;
    layout.bitDepth = depth;
    layout.rows = std::move(rows);
    return layout;
}

// Palette entries are written 0xRRGGBB, the reverse of PngRGBA's order. The alpha list may be
// shorter than the palette; colours past its end are opaque, so {0, 128} for four colours gives
// alphas 0, 128, 255, 255.
PngLayout WithPalette(PngLayout layout, std::vector<uint32_t> palette, Bytes alpha)
{
    layout.palette = std::move(palette);
    layout.paletteAlpha = std::move(alpha);
    return layout;
}

// Only sets the flag; the rows are still given in plain top-down order.
PngLayout Interlaced(PngLayout layout)
{
    layout.interlaced = true;
    return layout;
}

// A 9 x 9 RGBA picture whose every pixel differs, so a misplaced Adam7 pass shows.
Bytes NineByNine()
{
    Bytes rows;
    for (unsigned y = 0; y < 9; ++y) {
        // Nine is one more than Adam7's 8 by 8 tile, so the pattern starts again in both
        // directions. No channel wraps: the largest values are 160, 160 and 80, and alpha stays at
        // 239 or more.
        for (unsigned x = 0; x < 9; ++x) {
            rows.push_back(static_cast<uint8_t>(x * 20));
            rows.push_back(static_cast<uint8_t>(y * 20));
            rows.push_back(static_cast<uint8_t>(x + y * 9));
            rows.push_back(static_cast<uint8_t>(255 - x - y));
        }
    }
    return rows;
}

// Repeats the formulas of NineByNine in packed form; change both together.
std::vector<uint32_t> NineByNinePixels()
{
    std::vector<uint32_t> out;
    for (unsigned y = 0; y < 9; ++y) {
        for (unsigned x = 0; x < 9; ++x)
            out.push_back(PngRGBA(x * 20, y * 20, x + y * 9, 255 - x - y));
    }
    return out;
}

} // namespace

// Samples below 8 bits are packed from the high bit down and stretched to the full range. In
// grey4, 0x5F holds 5 and 15, and 5 * 17 is 0x55. In grey1, 0xA0 starts with the bits 1, 0, 1,
// giving white, black, white. In palette2Bit, 0x1B is 00 01 10 11, the indices 0 to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, PNGDecode,
    ::testing::Values(
        PngCase{"grey8",
                Layout(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 0x7F, 0xFF}),
                {PngRGBA(0, 0, 0, 255), PngRGBA(0x7F, 0x7F, 0x7F, 255), PngRGBA(255, 255, 255, 255)}},
        PngCase{"grey4",
                Layout(2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x5F}),
                {PngRGBA(0x55, 0x55, 0x55, 255), PngRGBA(255, 255, 255, 255)}},
        PngCase{"grey1",
                Layout(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}),
                {PngRGBA(255, 255, 255, 255), PngRGBA(0, 0, 0, 255), PngRGBA(255, 255, 255, 255)}},
        PngCase{"greyAlpha8",
                Layout(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 40}),
                {PngRGBA(10, 10, 10, 20), PngRGBA(30, 30, 30, 40)}},
        PngCase{"rgb8",
                Layout(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}),
                {PngRGBA(1, 2, 3, 255), PngRGBA(4, 5, 6, 255)}},
        PngCase{"rgba8",
                Layout(2, 2, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}),
                {PngRGBA(1, 2, 3, 4), PngRGBA(5, 6, 7, 8), PngRGBA(9, 10, 11, 12), PngRGBA(13, 14, 15, 0)}},
        PngCase{
            "paletteWithTransparency",
            WithPalette(Layout(4, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3}), {0xFF0000, 0x00FF00, 0x0000FF, 0x102030},
                        {0, 128}),
            {PngRGBA(255, 0, 0, 0), PngRGBA(0, 255, 0, 128), PngRGBA(0, 0, 255, 255), PngRGBA(0x10, 0x20, 0x30, 255)}},
        PngCase{
            "palette2Bit",
            WithPalette(Layout(4, 1, PNG_COLOR_TYPE_PALETTE, 2, {0x1B}), {0xFF0000, 0x00FF00, 0x0000FF, 0x102030},
                        {255, 255, 7}),
            {PngRGBA(255, 0, 0, 255), PngRGBA(0, 255, 0, 255), PngRGBA(0, 0, 255, 7), PngRGBA(0x10, 0x20, 0x30, 255)}},
        // 16-bit channels are cut to their high byte.
        PngCase{
            "rgba16",
            Layout(2, 1, PNG_COLOR_TYPE_RGBA, 16,
                   {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x7F, 0xFE, 0xFF, 0x40, 0x00}),
            {PngRGBA(0x12, 0x56, 0x9A, 0xFF), PngRGBA(0x00, 0x80, 0xFE, 0x40)}},
        PngCase{"rgb16",
                Layout(1, 1, PNG_COLOR_TYPE_RGB, 16, {0xAB, 0xCD, 0x01, 0x02, 0xFF, 0xEE}),
                {PngRGBA(0xAB, 0x01, 0xFF, 0xFF)}},
        PngCase{"grey16",
                Layout(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0xC0, 0xFF, 0x3F, 0x00}),
                {PngRGBA(0xC0, 0xC0, 0xC0, 255), PngRGBA(0x3F, 0x3F, 0x3F, 255)}},
        PngCase{"greyAlpha16",
                Layout(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x44, 0x99, 0x88, 0x11}),
                {PngRGBA(0x44, 0x44, 0x44, 0x88)}},
        PngCase{"interlacedRGBA", Interlaced(Layout(9, 9, PNG_COLOR_TYPE_RGBA, 8, NineByNine())), NineByNinePixels()}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

TEST(PNGReader, WidestAllowedPictureDecodes)
{
    Bytes row(ImageLib::MAX_IMAGE_SIDE, 0);
    // Only the last pixel is lit, so a row cut short or shifted would show.
    row.back() = 200;
    ImagePtr image = PngDecode(MakePNG(Layout(ImageLib::MAX_IMAGE_SIDE, 1, PNG_COLOR_TYPE_GRAY, 8, row)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBits()[ImageLib::MAX_IMAGE_SIDE - 1], PngRGBA(200, 200, 200, 255));
}

struct HugeCase {
    const char* what;
    uint32_t width;
    uint32_t height;
};

void PrintTo(const HugeCase& c, std::ostream* os)
{
    *os << c.what;
}

class PNGHugeHeader : public ::testing::TestWithParam<HugeCase> {};

TEST_P(PNGHugeHeader, IsRefused)
{
    // Only the header: a reader that trusted it would allocate before noticing.
    Bytes file = MakePNGHeaderOnly(GetParam().width, GetParam().height, 8, PNG_COLOR_TYPE_RGBA);
    Bytes rest = MakePNG(Layout(1, 1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4}));
    // Skips the 8-byte signature and the 25-byte IHDR chunk (length 4, type 4, data 13, CRC 4).
    // What follows is well formed but holds a single pixel.
    file.insert(file.end(), rest.begin() + 33, rest.end()); // the fixture's IDAT and IEND
    EXPECT_FALSE(PngDecode(file));
}

// The cases exceed a side, or the pixel count. 70000 * 70000 is 4900000000, which wraps to
// 605032704 in 32 bits, so the product needs a wider type. 4096 by 4097 is one row more than
// 16777216 pixels. 0x7FFFFFFF is the largest side PNG permits.
INSTANTIATE_TEST_SUITE_P(Cases, PNGHugeHeader,
                         ::testing::Values(HugeCase{"wideByOne", ImageLib::MAX_IMAGE_SIDE + 1, 1},
                                           HugeCase{"tallByOne", 1, ImageLib::MAX_IMAGE_SIDE + 1},
                                           HugeCase{"overflows32Bits", 70000, 70000},
                                           HugeCase{"pixelsByOneRow", 4096, 4097},
                                           HugeCase{"widestTooTall", ImageLib::MAX_IMAGE_SIDE, 1025},
                                           HugeCase{"largestPng", 0x7FFFFFFF, 0x7FFFFFFF}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

TEST(PNGReader, EveryTruncationIsRefused)
{
    Bytes whole = MakePNG(Interlaced(Layout(9, 9, PNG_COLOR_TYPE_RGBA, 8, NineByNine())));
    std::string path = ScratchDir() + "/cut.png";
    // Runs from the empty file to one lacking just its last byte, so even a cut inside the closing
    // IEND chunk must be refused.
    for (size_t length = 0; length < whole.size(); ++length) {
        WriteFile(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        EXPECT_EQ(GetPNGImage(path), nullptr) << "length " << length;
    }
}

TEST(PNGReader, CorruptChunkIsRefused)
{
    Bytes file = MakePNG(Layout(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}));
    // Byte 20 is the top byte of the height, after 8 bytes of signature, 8 of chunk length and
    // type, and 4 of width.
    file[20] ^= 0x01; // inside IHDR: its CRC no longer matches
    EXPECT_FALSE(PngDecode(file));
}

// libpng's messages reach the log, tagged as image messages, not the console.
TEST(PNGReader, LibraryErrorsGoToTheLog)
{
    std::vector<std::string> errors;
    // The sink is process-wide and refers to the local vector, so it has to be removed before this
    // test returns.
    Tando::SetLogSink([&](Tando::LogLevel level, const char* tag, const char* message) {
        if (level == Tando::LogLevel::Error && std::string(tag) == "Image")
            errors.push_back(message);
    });
    Bytes file = MakePNG(Layout(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}));
    file[20] ^= 0x01;
    // By default libpng prints its errors to stderr; capturing it shows that nothing takes that
    // way.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PngDecode(file));
    std::string console = testing::internal::GetCapturedStderr();
    // Done before the fatal check below, which could otherwise leave the test with the sink still
    // in place.
    Tando::SetLogSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("CRC"), std::string::npos) << errors[0];
    EXPECT_EQ(console, "");
}

TEST(PNGReader, OtherFilesAreRefused)
{
    // The opening 13 bytes of a 1 by 1 GIF, stored under a .png name: the content decides, not the
    // extension.
    EXPECT_FALSE(PngDecode(Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(GetPNGImage(ScratchDir() + "/absent.png"), nullptr);
}
