/*
 * Runs the JPEG reader on files made by MakeJPEG, written to a scratch folder and read back
 * through GetJPEGImage. Small pictures check size, channel order and row order, with a tolerance
 * because the coding is lossy. The failure tests cut or patch the bytes of a good file and expect
 * null, or for some cuts a full-sized picture. Library errors must come back as a null result and
 * a log entry, without ending the process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ImageLib/ImageLib.h"
#include "Win32Fakery/Log.h"
#include "support/ImageFixtures.h"

using namespace ImageFixtures;

namespace {

typedef std::unique_ptr<ImageLib::Image> ImagePtr;

// Each call overwrites the same pic.jpg. The returned pointer owns the image and is empty when the
// reader gives null.
ImagePtr JpegDecode(const Bytes& file)
{
    std::string path = ScratchDir() + "/pic.jpg";
    WriteFile(path, file);
    return ImagePtr(GetJPEGImage(path));
}

// Repeats one pixel's samples, so colour needs as many entries as the picture has components:
// three for RGB, one for grey. A 16x8 RGB picture comes to 384 bytes.
Bytes Flat(unsigned width, unsigned height, Bytes colour)
{
    Bytes samples;
    for (unsigned i = 0; i < width * height; ++i)
        samples.insert(samples.end(), colour.begin(), colour.end());
    return samples;
}

// Lossy coding moves a flat colour by a step or two at most.
void ExpectNear(uint32_t pixel, unsigned r, unsigned g, unsigned b)
{
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), static_cast<int>(r), 2);
    EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(g), 2);
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(b), 2);
    // Alpha is compared exactly: JPEG stores none, and the reader must fill in full opacity.
    EXPECT_EQ(pixel >> 24, 0xFFu);
}

// Offset of the frame header's height field (SOF0 marker + 5).
size_t FrameSizeOffset(const Bytes& file)
{
    // After the two marker bytes come two length bytes and one precision byte, then height and
    // width with two bytes each, then the component count. That puts the width at the result + 2
    // and the count at the result + 4. A match is at least 5, so 0 can mean not found.
    for (size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0)
            return i + 5;
    }
    return 0;
}

} // namespace

TEST(JPEGReader, FlatColourComesOutWithRedInTheLowByte)
{
    ImagePtr image = JpegDecode(MakeJPEG(16, 8, 3, Flat(16, 8, {200, 100, 40})));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, 16);
    EXPECT_EQ(image->mHeight, 8);
    for (uint32_t pixel : PixelsOf(*image))
        ExpectNear(pixel, 200, 100, 40);
}

TEST(JPEGReader, GreyPictureComesOutAsEqualChannels)
{
    ImagePtr image = JpegDecode(MakeJPEG(5, 3, 1, Flat(5, 3, {77})));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, 5);
    EXPECT_EQ(image->mHeight, 3);
    for (uint32_t pixel : PixelsOf(*image)) {
        ExpectNear(pixel, 77, 77, 77);
        // Exact, unlike the check above: coding may shift the grey level, but the three channels
        // must shift together.
        EXPECT_EQ(pixel & 0xFF, pixel >> 8 & 0xFF);
        EXPECT_EQ(pixel & 0xFF, pixel >> 16 & 0xFF);
    }
}

TEST(JPEGReader, RowsComeFromTheTop)
{
    Bytes samples = Flat(8, 16, {0, 0, 255});
    // Turns the first eight of the sixteen blue rows red, 8 * 8 * 3 = 192 bytes. Green is already
    // 0.
    for (size_t i = 0; i < 8 * 8 * 3; i += 3) {
        samples[i] = 255;
        samples[i + 2] = 0;
    }
    ImagePtr image = JpegDecode(MakeJPEG(8, 16, 3, samples));
    ASSERT_TRUE(image);
    // Rows near the border between the two colours blend; the far ones do not.
    ExpectNear(image->GetBits()[0], 255, 0, 0);
    ExpectNear(image->GetBits()[8 * 15 + 7], 0, 0, 255);
}

TEST(JPEGReader, LibraryErrorsGiveNullInsteadOfEndingTheProgram)
{
    std::string path = ScratchDir() + "/junk.jpg";
    WriteFile(path, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'});
    EXPECT_EQ(GetJPEGImage(path), nullptr);

    // A valid start with a corrupt frame header: an error deep inside the library.
    Bytes file = MakeJPEG(8, 8, 3, Flat(8, 8, {1, 2, 3}));
    size_t at = FrameSizeOffset(file);
    ASSERT_GT(at, 0u);
    file[at + 4] = 0; // no components
    WriteFile(path, file);
    EXPECT_EQ(GetJPEGImage(path), nullptr);
}

// libjpeg's messages reach the log, tagged as image messages, not the console.
TEST(JPEGReader, LibraryErrorsGoToTheLog)
{
    std::vector<std::string> errors;
    Tando::SetLogSink([&](Tando::LogLevel level, const char* tag, const char* message) {
        if (level == Tando::LogLevel::Error && std::string(tag) == "Image")
            errors.push_back(message);
    });
    std::string path = ScratchDir() + "/junk.jpg";
    WriteFile(path, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'});
    // libjpeg's default handler prints to stderr, so the capture must begin before the call to
    // show that nothing gets there.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetJPEGImage(path), nullptr);
    std::string console = testing::internal::GetCapturedStderr();
    // The sink holds a reference to the local errors list, so it is removed before the assertion
    // below can leave the test early.
    Tando::SetLogSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("JPEG"), std::string::npos) << errors[0];
    EXPECT_EQ(console, "");
}

TEST(JPEGReader, EveryTruncationFailsCleanly)
{
    Bytes whole = MakeJPEG(24, 16, 3, Flat(24, 16, {10, 200, 90}));
    std::string path = ScratchDir() + "/cut.jpg";
    // Counts the cuts that still give a picture. Without the final check, a reader that refused
    // every cut file would pass.
    int pictures = 0;
    for (size_t length = 0; length < whole.size(); ++length) {
        WriteFile(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        ImagePtr image(GetJPEGImage(path));
        // Null is an accepted outcome for a cut file; a picture that is returned must have the
        // full size and be opaque.
        if (!image)
            continue;
        // Cut inside the coded data: the library fills the rest and warns.
        ++pictures;
        ASSERT_EQ(image->mWidth, 24);
        ASSERT_EQ(image->mHeight, 16);
        for (uint32_t pixel : PixelsOf(*image))
            ASSERT_EQ(pixel >> 24, 0xFFu);
    }
    EXPECT_GT(pictures, 0);
}

struct HugeJpeg {
    const char* what;
    unsigned width;
    unsigned height;
};

void PrintTo(const HugeJpeg& c, std::ostream* os)
{
    *os << c.what;
}

class JPEGHugeHeader : public ::testing::TestWithParam<HugeJpeg> {};

// The header is patched after encoding, so the coded data still describes 16x16 pixels while the
// header claims far more.
TEST_P(JPEGHugeHeader, IsRefused)
{
    Bytes file = MakeJPEG(16, 16, 3, Flat(16, 16, {1, 2, 3}));
    size_t at = FrameSizeOffset(file);
    ASSERT_GT(at, 0u);
    // JPEG stores these high byte first, height before width: 4096 becomes 0x10, 0x00. Sizes must
    // fit in 16 bits.
    file[at] = static_cast<uint8_t>(GetParam().height >> 8);
    file[at + 1] = static_cast<uint8_t>(GetParam().height);
    file[at + 2] = static_cast<uint8_t>(GetParam().width >> 8);
    file[at + 3] = static_cast<uint8_t>(GetParam().width);
    EXPECT_FALSE(JpegDecode(file));
}

INSTANTIATE_TEST_SUITE_P(Cases, JPEGHugeHeader,
                         ::testing::Values(HugeJpeg{"wideByOne", ImageLib::MAX_IMAGE_SIDE + 1, 16},
                                           HugeJpeg{"tallByOne", 16, ImageLib::MAX_IMAGE_SIDE + 1},
                                           HugeJpeg{"largest", 65500, 65500},
                                           // Within the size limits, but far more blocks than the file has bits.
                                           HugeJpeg{"moreThanTheDataFills", 4096, 4096}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

TEST(JPEGReader, MissingFileGivesNull)
{
    EXPECT_EQ(GetJPEGImage(ScratchDir() + "/absent.jpg"), nullptr);
}

// The file holds an ordinary JPEG that GetJPEGImage could read, so null here does not come from a
// missing or empty file.
TEST(JPEGReader, Jpeg2000IsNeverRead)
{
    std::string path = ScratchDir() + "/pic.jp2";
    WriteFile(path, MakeJPEG(8, 8, 3, Flat(8, 8, {1, 2, 3})));
    EXPECT_EQ(GetJPEG2000Image(path), nullptr);
}
