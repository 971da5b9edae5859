/*
 * Checks which file the image loader opens for a requested name, how it merges a separate alpha
 * picture into the colour picture, and how it premultiplies. The fixture tests write tiny pictures
 * into a scratch folder, load a name through Load, and compare a width or packed pixels. Candidate
 * files get different widths or alpha values, so the result itself shows which one was read. The
 * compose colour and the current folder belong to the whole process, so tests that change them
 * depend on their being put back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <png.h>

#include "ImageLib/ImageLib.h"
#include "support/ImageFixtures.h"

using namespace ImageFixtures;

namespace {

typedef std::unique_ptr<ImageLib::Image> ImagePtr;

// Packs red into the low byte and alpha into the top one: RGBA(10, 20, 30, 40) is 0x281E140A.
// Nothing is masked, so an argument above 255 would spill into the next field.
uint32_t RGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

// One file per kind, each of its own width so the test can tell which was read.
Bytes TgaOfWidth(unsigned width)
{
    // At 32 bits a pixel takes four bytes, hence width * 4. All of them are 0x11, so as an alpha
    // picture this yields 0x11 whichever byte is taken.
    return MakeTGA(width, 1, 32, 0x28, Bytes(width * 4, 0x11));
}

Bytes JpgOfWidth(unsigned width)
{
    return MakeJPEG(width, 1, 1, Bytes(width, 0x80));
}

// One row with a pixel per value: {200, 7} makes a 2x1 picture. As an alpha picture, these values
// are the alphas the tests expect.
Bytes PngGrey(std::vector<uint8_t> values)
{
    PngLayout layout;
    layout.width = static_cast<unsigned>(values.size());
    layout.height = 1;
    layout.colourType = PNG_COLOR_TYPE_GRAY;
    layout.rows = values;
    return MakePNG(layout);
}

Bytes PngOfWidth(unsigned width)
{
    return PngGrey(std::vector<uint8_t>(width, 0x22));
}

Bytes GifOfWidth(unsigned width)
{
    GifLayout layout;
    layout.width = width;
    layout.height = 1;
    layout.globalTable = {0x000000, 0xFFFFFF};
    // Every pixel is index 1, the table's white, so the picture gives alpha 0xFF when it serves as
    // an alpha picture.
    layout.data = LzwCompress(std::vector<uint8_t>(width, 1), 2);
    return MakeGIF(layout);
}

Bytes PngRGBA(std::vector<uint8_t> samples)
{
    PngLayout layout;
    // Four samples make a pixel, so eight samples give width 2. The division drops a remainder, so
    // pass a multiple of four.
    layout.width = static_cast<unsigned>(samples.size() / 4);
    layout.height = 1;
    layout.colourType = PNG_COLOR_TYPE_RGBA;
    layout.rows = samples;
    return MakePNG(layout);
}

class ImageLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = ScratchDir();
        std::filesystem::create_directories(mDir + "/images");
    }

    // The colour is a global, so a test that sets it would otherwise change what a later test of
    // the white default sees.
    void TearDown() override { ImageLib::gAlphaComposeColor = 0xFFFFFF; }

    void Write(const std::string& name, const Bytes& bytes)
    {
        std::filesystem::path path = mDir + "/" + name;
        // Names may contain folders, as in images/set.v2/ball.png, and these must exist before the
        // file is written.
        std::filesystem::create_directories(path.parent_path());
        WriteFile(path.string(), bytes);
    }

    // The returned pointer owns the image; a failed load becomes an empty ImagePtr, which the
    // tests check as false.
    ImagePtr Load(const std::string& name, bool withAlpha, bool premultiplied = false)
    {
        return ImagePtr(ImageLib::GetImage(mDir + "/" + name, withAlpha, premultiplied));
    }

    std::string mDir;
};

} // namespace

struct ChoiceCase {
    const char* what;
    std::vector<std::string> files; // names under images/; the extension picks the kind
    // Path passed to Load, relative to the scratch folder. Its extension may be absent or differ
    // in case from the file's.
    std::string asked;
    int expectedWidth; // 0: nothing loads
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ChoiceCase.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.what;
}

class ImageLibChoice : public ImageLibTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ImageLibChoice, PicksTheReaderByExtension)
{
    // The contents are readable even where the load must fail: a .jp2 holds a real JPEG and a .bmp
    // a real PNG. A null result for those therefore comes from the extension, and a loader that
    // went by content would return width 2 or 6 instead.
    for (const std::string& file : GetParam().files) {
        std::string ext = std::filesystem::path(file).extension().string();
        if (ext == ".tga")
            Write(file, TgaOfWidth(1));
        else if (ext == ".jpg" || ext == ".jp2")
            Write(file, JpgOfWidth(2));
        else if (ext == ".png")
            Write(file, PngOfWidth(3));
        else if (ext == ".pnx")
            Write(file, PngOfWidth(4));
        else if (ext == ".gif")
            Write(file, GifOfWidth(5));
        else
            Write(file, PngOfWidth(6));
    }
    ImagePtr image = Load(GetParam().asked, false);
    if (GetParam().expectedWidth == 0) {
        EXPECT_FALSE(image);
        return;
    }
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, GetParam().expectedWidth);
}

// The noExtension cases form a chain in which each winner is missing from the next case, which
// fixes the order TGA, JPG, PNG, PNX, GIF. The last argument turns the label into the test name,
// so labels must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageLibChoice,
    ::testing::Values(
        ChoiceCase{"upperCaseExtensionOpensLowerCaseFile", {"images/ball.png"}, "images/ball.PNG", 3},
        ChoiceCase{"mixedCaseTga", {"images/ball.tga"}, "images/ball.Tga", 1},
        ChoiceCase{"pnxIsReadAsPng", {"images/ball.pnx"}, "images/ball.pnx", 4},
        ChoiceCase{"unknownExtensionLoadsNothing", {"images/ball.png", "images/ball.bmp"}, "images/ball.bmp", 0},
        ChoiceCase{"extensionLimitsTheReader", {"images/ball.tga"}, "images/ball.png", 0},
        ChoiceCase{"jp2NeverLoads", {"images/ball.jp2"}, "images/ball.jp2", 0},
        ChoiceCase{"noExtensionTgaFirst",
                   {"images/ball.gif", "images/ball.png", "images/ball.jpg", "images/ball.tga"},
                   "images/ball",
                   1},
        ChoiceCase{
            "noExtensionJpgBeforePng", {"images/ball.gif", "images/ball.png", "images/ball.jpg"}, "images/ball", 2},
        ChoiceCase{"noExtensionPngBeforePnx", {"images/ball.pnx", "images/ball.png"}, "images/ball", 3},
        ChoiceCase{"noExtensionPnxBeforeGif", {"images/ball.gif", "images/ball.pnx"}, "images/ball", 4},
        ChoiceCase{"noExtensionGifLast", {"images/ball.gif"}, "images/ball", 5},
        ChoiceCase{"dotInAFolderIsNoExtension", {"images/set.v2/ball.png"}, "images/set.v2/ball", 3},
        ChoiceCase{"nothingThere", {}, "images/ball", 0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

// The alpha picture's value replaces the pixel's own alpha rather than scaling it: 40 becomes 200
// and 80 becomes 7, while the colour fields stay as they were.
TEST_F(ImageLibTest, AlphaPictureGivesEveryPixelItsAlpha)
{
    Write("images/ball.png", PngRGBA({10, 20, 30, 40, 50, 60, 70, 80}));
    Write("images/_ball.png", PngGrey({200, 7}));

    ImagePtr image = Load("images/ball.png", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{RGBA(10, 20, 30, 200), RGBA(50, 60, 70, 7)}));
}

TEST_F(ImageLibTest, WithoutAlphaLookUpTheAlphaPictureIsIgnored)
{
    Write("images/ball.png", PngRGBA({10, 20, 30, 40, 50, 60, 70, 80}));
    Write("images/_ball.png", PngGrey({200, 7}));

    ImagePtr image = Load("images/ball.png", false);
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{RGBA(10, 20, 30, 40), RGBA(50, 60, 70, 80)}));
}

// Each source has its own alpha: 4 in ball.png itself, 11 in _ball.png and 0x11 (17) in ball_.tga.
// Mind that 11 and 0x11 are different numbers here.
TEST_F(ImageLibTest, LeadingUnderscoreIsTriedBeforeTrailingUnderscore)
{
    Write("images/ball.png", PngRGBA({1, 2, 3, 4}));
    Write("images/_ball.png", PngGrey({11}));
    Write("images/ball_.tga", TgaOfWidth(1));

    ImagePtr image = Load("images/ball.png", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBits()[0] >> 24, 11u);
}

TEST_F(ImageLibTest, LeadingUnderscoreKeepsTheExtension)
{
    // For ball.jpg only _ball.jpg counts; then ball_ is tried with every reader.
    Write("images/ball.jpg", JpgOfWidth(1));
    // A decoy: if the extension were ignored, the alpha would come out as 11 instead of 0xFF.
    Write("images/_ball.png", PngGrey({11}));
    Write("images/ball_.gif", GifOfWidth(1));

    ImagePtr image = Load("images/ball.jpg", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBits()[0] >> 24, 0xFFu); // the GIF's white: low byte 0xFF
    // Shows the colour still comes from ball.jpg; the tolerance is for lossy JPEG coding.
    EXPECT_NEAR(static_cast<int>(image->GetBits()[0] & 0xFF), 0x80, 2);
}

TEST_F(ImageLibTest, TrailingUnderscoreTriesReadersInOrder)
{
    Write("images/ball.png", PngRGBA({1, 2, 3, 4}));
    // TGA pixels keep the file's byte order, so the alpha is the blue byte (0x11).
    Write("images/ball_.tga", TgaOfWidth(1));
    // Also matches, but comes after TGA in the order; picking it would give alpha 99.
    Write("images/ball_.png", PngGrey({99}));

    ImagePtr image = Load("images/ball.png", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBits()[0], RGBA(1, 2, 3, 0x11));
}

// The colour picture is 2x1 and the alpha picture 3x1. A mismatch does not fail the load; the
// pixels keep their own alphas, 40 and 80.
TEST_F(ImageLibTest, AlphaPictureOfAnotherSizeIsNotUsed)
{
    Write("images/ball.png", PngRGBA({10, 20, 30, 40, 50, 60, 70, 80}));
    Write("images/_ball.png", PngGrey({200, 7, 9}));

    ImagePtr image = Load("images/ball.png", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{RGBA(10, 20, 30, 40), RGBA(50, 60, 70, 80)}));
}

// With no colour picture, the result takes its size and alpha from the alpha picture: 200 is 0xC8
// and 7 is 0x07, above a white colour field.
TEST_F(ImageLibTest, AlphaPictureAloneIsWhiteByDefault)
{
    Write("images/_ball.png", PngGrey({200, 7}));

    ImagePtr image = Load("images/ball.png", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0xC8FFFFFFu, 0x07FFFFFFu}));
}

TEST_F(ImageLibTest, AlphaPictureAloneTakesTheComposeColour)
{
    Write("images/ball_.png", PngGrey({200, 7}));
    // The value goes unchanged into the low 24 bits of each pixel, so its lowest byte, 0x56, lands
    // in the red field.
    ImageLib::gAlphaComposeColor = 0x123456;

    ImagePtr image = Load("images/ball", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0xC8123456u, 0x07123456u}));
}

TEST_F(ImageLibTest, PathWithoutFolderPutsTheUnderscoreFirst)
{
    Write("ball.png", PngRGBA({10, 20, 30, 40}));
    Write("_ball.png", PngGrey({33}));
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(mDir);

    ImagePtr image(ImageLib::GetImage("ball.png", true));
    // Restored before the assertion, because a failing ASSERT_TRUE returns from the test at once
    // and would leave later tests in the scratch folder.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBits()[0], RGBA(10, 20, 30, 33));
}

TEST_F(ImageLibTest, NothingAtAllGivesNull)
{
    EXPECT_FALSE(Load("images/ball.png", true));
    EXPECT_FALSE(Load("images/ball", true));
}

TEST_F(ImageLibTest, BrokenColourPictureFallsBackToItsAlphaPicture)
{
    // Just the first four bytes of the PNG signature: the file exists but cannot be decoded, and
    // is then treated like a missing colour picture.
    Write("images/ball.png", Bytes{0x89, 'P', 'N', 'G'});
    Write("images/_ball.png", PngGrey({5}));

    ImagePtr image = Load("images/ball.png", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBits()[0], 0x05FFFFFFu);
}

// field * alpha / 255 by plain division.
uint32_t Premultiplied(uint32_t p)
{
    // Multiplying before dividing keeps the precision: field 10 at alpha 200 gives 2000 / 255 = 7.
    // Alpha itself is kept as it is.
    uint32_t a = p >> 24;
    return ((p & 0xFF) * a / 255) | (((p >> 8) & 0xFF) * a / 255) << 8 | (((p >> 16) & 0xFF) * a / 255) << 16 | a << 24;
}

// The premultiplied load against the straight one, premultiplied afterwards:
// PNG rows as they decode, an interlaced PNG once whole, colour whose alpha
// comes from an alpha picture, an alpha picture alone, and a reader that
// cannot premultiply as it goes.
TEST_F(ImageLibTest, PremultipliedLoadMultipliesTheFinalAlphaIn)
{
    // Nine by nine reaches one pixel past the 8x8 pattern of PNG interlacing in both directions.
    // The colour values wrap at 256 by the cast, while alpha climbs from 0 to 240 without
    // wrapping.
    PngLayout interlaced;
    interlaced.width = 9;
    interlaced.height = 9;
    interlaced.colourType = PNG_COLOR_TYPE_RGBA;
    interlaced.interlaced = true;
    for (unsigned i = 0; i < 81; ++i) {
        uint8_t v = static_cast<uint8_t>(i * 37);
        interlaced.rows.insert(interlaced.rows.end(),
                               {v, static_cast<uint8_t>(255 - v), 200, static_cast<uint8_t>(i * 3)});
    }
    Write("plain.png", PngRGBA({10, 20, 30, 200, 255, 255, 255, 128, 1, 254, 128, 1, 9, 8, 7, 255, 40, 50, 60, 0}));
    Write("laced.png", MakePNG(interlaced));
    // Its own alpha is 255, so multiplying before the merge would leave the colours unchanged. The
    // expected result uses 200 and 51 from _merged.png, turning the second white pixel into 51 in
    // each field.
    Write("merged.png", PngRGBA({10, 20, 30, 255, 255, 255, 255, 255}));
    Write("_merged.png", PngGrey({200, 51}));
    Write("_lone.png", PngGrey({200, 7}));
    Write("pic.tga", MakeTGA(2, 1, 32, 0x28, Bytes{10, 20, 30, 128, 50, 60, 70, 0}));

    for (const char* name : {"plain.png", "laced.png", "merged.png", "lone.png", "pic.tga"}) {
        // The straight load provides the expected pixels, so this test checks only the
        // multiplication, not the merge.
        ImagePtr straight = Load(name, true);
        ImagePtr premultiplied = Load(name, true, true);
        ASSERT_TRUE(straight && premultiplied) << name;
        std::vector<uint32_t> expected = PixelsOf(*straight);
        for (uint32_t& p : expected)
            p = Premultiplied(p);
        EXPECT_EQ(PixelsOf(*premultiplied), expected) << name;
    }
}

TEST(ImageLibPremultiply, EveryFieldAndAlphaRoundsDownAtAnyLength)
{
    // Every field value against every alpha, in buffers of lengths that do
    // and do not fill whole groups of four.
    std::vector<uint32_t> all;
    // The three colour fields are c, 255 - c and c ^ 0x5A. Each runs through all 256 values as c
    // does, so 65536 pixels cover every value and alpha pair in every channel.
    for (uint32_t c = 0; c < 256; ++c)
        for (uint32_t a = 0; a < 256; ++a)
            all.push_back(c | (255 - c) << 8 | (c ^ 0x5A) << 16 | a << 24);
    // Length 0 must be accepted, and 65535 leaves three pixels after the last whole group of four.
    // Each round copies from the untouched list because the call works in place.
    for (size_t length : {size_t{0}, size_t{1}, size_t{3}, size_t{5}, all.size() - 1, all.size()}) {
        std::vector<uint32_t> pixels(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        ImageLib::PremultiplyPixels(pixels.data(), pixels.size());
        for (size_t i = 0; i < length; ++i)
            ASSERT_EQ(pixels[i], Premultiplied(all[i])) << "length " << length << " pixel " << i;
    }
}

TEST(ImageLibImage, NewImageIsEmpty)
{
    ImageLib::Image image;
    EXPECT_EQ(image.mWidth, 0);
    EXPECT_EQ(image.mHeight, 0);
    EXPECT_EQ(image.GetBits(), nullptr);
}
