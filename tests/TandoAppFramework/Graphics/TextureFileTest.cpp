// Texture files: exact pixels in every format from ".tex" and ".txz" files
// the tests write, the path rules, and files that must be refused cleanly
// (they may come from the content server).

#include "TandoAppFramework/Graphics/TextureFile.h"

#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "support/ImageDrawTestSupport.h"
#include "support/ImageFixtures.h"
#include "support/LogCapture.h"
#include "support/TextureFixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using ImageFixtures::ReadFile;
using ImageFixtures::ScratchDir;
using ImageFixtures::WriteFile;
using TandoTest::Pixel;
using TandoTest::PixelImage;
using TextureFixtures::Bytes;
using TextureFixtures::Deflate;
using TextureFixtures::Header;
using TextureFixtures::MakeTex;
using TextureFixtures::MakeTxz;
using TextureFixtures::SamplePixels;

namespace {

// The formats a texture file may hold; tests loop over them so that both the 4-byte and the 2-byte
// pixel sizes are covered.
const PixelFormat kFormats[] = {PIXEL_FORMAT_RGBA8888, PIXEL_FORMAT_RGBA4444, PIXEL_FORMAT_RGBA5551,
                                PIXEL_FORMAT_RGB565};

// The first argument is taken by value, so it can be extended without changing the caller's bytes.
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes PixelsOf(const Tando::TextureFileData& data)
{
    return Bytes(data.mPixels.get(), data.mPixels.get() + data.mByteCount);
}

// A result that a failed read must leave alone.
Tando::TextureFileData Untouched()
{
    // Size and format get marks that a stray write would disturb. The byte count and pixels keep
    // their defaults, which ExpectUntouched takes to be 0 and null.
    Tando::TextureFileData data;
    data.mWidth = 7;
    data.mHeight = 9;
    data.mFormat = 3;
    return data;
}

void ExpectUntouched(const Tando::TextureFileData& data)
{
    EXPECT_EQ(data.mWidth, 7);
    EXPECT_EQ(data.mHeight, 9);
    EXPECT_EQ(data.mFormat, 3);
    EXPECT_EQ(data.mByteCount, 0u);
    EXPECT_EQ(data.mPixels, nullptr);
}

} // namespace

// ---------------------------------------------------------------------------
// Reading pixels

TEST(TextureFile, RawAndCompressedFilesGiveExactPixelsInEachFormat)
{
    std::string dir = ScratchDir();
    for (PixelFormat format : kFormats) {
        SCOPED_TRACE("format " + std::to_string(format));
        // 5 x 3: odd sizes, no row padding.
        Bytes pixels = SamplePixels(5, 3, format, static_cast<unsigned>(format));
        WriteFile(dir + "/raw.tex", MakeTex(5, 3, format, pixels));
        WriteFile(dir + "/packed.txz", MakeTxz(5, 3, format, pixels));

        Tando::TextureFileData raw;
        ASSERT_TRUE(Tando::ReadTexFile((dir + "/raw.tex").c_str(), &raw));
        EXPECT_EQ(raw.mWidth, 5);
        EXPECT_EQ(raw.mHeight, 3);
        EXPECT_EQ(raw.mFormat, format);
        // In the 2-byte formats a row is 10 bytes, so a reader that rounded rows up to 4 bytes
        // would return shifted pixels or refuse the file.
        EXPECT_EQ(PixelsOf(raw), pixels);

        // A separate result, so that the compressed read cannot pass on values left by the raw
        // one.
        Tando::TextureFileData packed;
        ASSERT_TRUE(Tando::ReadCompressedTexFile((dir + "/packed.txz").c_str(), &packed));
        EXPECT_EQ(packed.mWidth, 5);
        EXPECT_EQ(packed.mHeight, 3);
        EXPECT_EQ(packed.mFormat, format);
        EXPECT_EQ(PixelsOf(packed), pixels);
    }
}

// A stream larger than one 4096-byte input block, and one whose output fills
// the buffer exactly before its trailer arrives.
TEST(TextureFile, CompressedBodyOverManyInputBlocks)
{
    std::string dir = ScratchDir();
    Bytes pixels = SamplePixels(120, 70, PIXEL_FORMAT_RGBA8888, 9); // hardly compressible
    Bytes file = MakeTxz(120, 70, PIXEL_FORMAT_RGBA8888, pixels);
    // Guards the premise of the test: if the 33600 pixel bytes packed down to a block or two,
    // refilling the input would hardly be exercised.
    ASSERT_GT(file.size(), 3u * 4096u);
    WriteFile(dir + "/big.txz", file);
    Tando::TextureFileData data;
    ASSERT_TRUE(Tando::ReadCompressedTexFile((dir + "/big.txz").c_str(), &data));
    EXPECT_EQ(PixelsOf(data), pixels);

    // A stored block (level 0) sized so that the output is full before the
    // Adler-32, which straddles the first and second input blocks.
    Bytes flat = SamplePixels(1022, 1, PIXEL_FORMAT_RGBA8888, 3);
    Bytes body = Deflate(flat, 0);
    // 1022 pixels are 4088 bytes; with 2 bytes of zlib header, 5 of stored-block header and 4 of
    // Adler-32 the body is 4099. The first input block then ends one byte into the checksum, and
    // the reader must fetch more input although no output room is left.
    ASSERT_TRUE(body.size() - 4 < 4096 && body.size() > 4096) << body.size();
    WriteFile(dir + "/edge.txz", Concat(Header(0x0A75, 1022, 1, PIXEL_FORMAT_RGBA8888), body));
    Tando::TextureFileData edge;
    ASSERT_TRUE(Tando::ReadCompressedTexFile((dir + "/edge.txz").c_str(), &edge));
    EXPECT_EQ(PixelsOf(edge), flat);
}

// ---------------------------------------------------------------------------
// Choosing the file

TEST(TextureFile, PathRules)
{
    std::string dir = ScratchDir();
    Bytes pixels = SamplePixels(2, 2, PIXEL_FORMAT_RGBA4444);
    Bytes tex = MakeTex(2, 2, PIXEL_FORMAT_RGBA4444, pixels);
    Bytes txz = MakeTxz(2, 2, PIXEL_FORMAT_RGBA4444, pixels);
    ::mkdir((dir + "/levels.old").c_str(), 0755);
    WriteFile(dir + "/ball.tex", tex);
    WriteFile(dir + "/ball.txz", txz);
    // Names that differ only in case hold the same bytes, so a file system that ignores case does
    // not change the expected results.
    WriteFile(dir + "/BALL.TEX", tex);
    WriteFile(dir + "/BALL.TXZ", txz);
    WriteFile(dir + "/ball.png", tex); // texture bytes under a picture's name
    WriteFile(dir + "/levels.old/ball.tex", tex);
    WriteFile(dir + "/levels.old/ball.txz", txz);

    struct Case {
        const char* path;
        bool raw;
        bool compressed;
    };
    const Case cases[] = {
        {"/ball", true, true}, // the extension is appended
        {"/ball.tex", true, false},
        {"/ball.txz", false, true},
        {"/BALL.TEX", true, false},       // ".tex" in any case
        {"/BALL.TXZ", false, false},      // ".txz" exactly
        {"/ball.png", false, false},      // another extension: not opened
        {"/levels.old/ball", true, true}, // only the file name's dot counts
        {"/missing", false, false},
    };
    for (const Case& c : cases) {
        std::string path = dir + c.path;
        Tando::TextureFileData raw;
        Tando::TextureFileData packed;
        // Both readers get each path, so one that accepts the other's extension shows up as well
        // as one that misses its own.
        EXPECT_EQ(Tando::ReadTexFile(path.c_str(), &raw), c.raw) << c.path;
        EXPECT_EQ(Tando::ReadCompressedTexFile(path.c_str(), &packed), c.compressed) << c.path;
        if (c.raw) {
            EXPECT_EQ(PixelsOf(raw), pixels) << c.path;
        }
        if (c.compressed) {
            EXPECT_EQ(PixelsOf(packed), pixels) << c.path;
        }
    }
    Tando::TextureFileData none;
    EXPECT_FALSE(Tando::ReadTexFile(nullptr, &none));
    EXPECT_EQ(LoadTexImage(nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Refused files

TEST(TextureFile, RefusesBadRawFiles)
{
    std::string dir = ScratchDir();
    Bytes good = MakeTex(2, 2, PIXEL_FORMAT_RGBA4444, SamplePixels(2, 2, PIXEL_FORMAT_RGBA4444));
    // 8 bytes of header and 2 x 2 pixels of 2 bytes. The cases below rely on this when they add 8
    // body bytes or cut one off.
    ASSERT_EQ(good.size(), 16u);

    struct Case {
        const char* what;
        Bytes file;
        const char* message; // the line printed, or "" for none
    };
    Bytes longer = good;
    longer.push_back(0);
    Bytes shorter(good.begin(), good.end() - 1);
    Bytes wrongMagic = good;
    // The magic 0x0A75 is stored low byte first, so this makes it 0x0A76.
    wrongMagic[0] = 0x76;
    // The messages split the refusals into two kinds: a missing body, a wrong magic or a zero side
    // is silent, while a size that does not match the header is reported with the path. For an
    // unknown format the line about the format itself comes first.
    const Case cases[] = {
        {"header only", Header(0x0A75, 2, 2, 2), ""},
        {"short header", Bytes{0x75, 0x0A, 2, 0, 2}, ""},
        {"empty", Bytes(), ""},
        {"wrong magic", wrongMagic, ""},
        {"width 0", Concat(Header(0x0A75, 0, 2, 2), Bytes(8)), ""},
        {"height 0", Concat(Header(0x0A75, 2, 0, 2), Bytes(8)), ""},
        {"one byte too many", longer, "LoadTexImage - invalid file "},
        {"one byte short", shorter, "LoadTexImage - invalid file "},
        {"format 0", Concat(Header(0x0A75, 2, 2, 0), Bytes(8)),
         "Unsupported pixel format!\nLoadTexImage - invalid file "},
        {"format 5", Concat(Header(0x0A75, 2, 2, 5), Bytes(8)),
         "Unsupported pixel format!\nLoadTexImage - invalid file "},
        // 65535 x 65535 x 4 overflows 32 bits; the file is tiny.
        {"huge header", Concat(Header(0x0A75, 65535, 65535, 1), Bytes(16)), "LoadTexImage - invalid file "},
        // 32768 x 32769 x 4 is 2^32 + 131072: in 32 bits it would match the body.
        {"wrapping header", Concat(Header(0x0A75, 32768, 32769, 1), Bytes(131072)), "LoadTexImage - invalid file "},
    };
    for (const Case& c : cases) {
        std::string path = dir + "/bad.tex";
        WriteFile(path, c.file);
        Tando::TextureFileData data = Untouched();
        TandoTest::CaptureLog();
        bool ok = Tando::ReadTexFile(path.c_str(), &data);
        // The log is taken before LoadTexImage runs below, so the exact comparison covers the
        // output of one read only.
        std::string out = TandoTest::GetCapturedLog();
        EXPECT_FALSE(ok) << c.what;
        ExpectUntouched(data);
        if (*c.message == '\0') {
            EXPECT_EQ(out, "") << c.what;
        } else {
            EXPECT_EQ(out, std::string(c.message) + path + "\n") << c.what;
        }
        EXPECT_EQ(LoadTexImage(path.c_str()), nullptr) << c.what;
    }
}

// Sides above the limit are refused even when the file size matches.
TEST(TextureFile, RefusesSidesAboveTheLimit)
{
    std::string dir = ScratchDir();
    const int side = Tando::MAX_TEXTURE_FILE_SIDE + 1;
    // The body has exactly the 2 bytes per pixel that the header promises, which leaves the side
    // as the only reason to refuse. One file is too wide and the other too tall, so both sides are
    // checked.
    WriteFile(dir + "/wide.tex", MakeTex(side, 1, PIXEL_FORMAT_RGB565, Bytes(static_cast<size_t>(side) * 2)));
    WriteFile(dir + "/tall.txz", MakeTxz(1, side, PIXEL_FORMAT_RGB565, Bytes(static_cast<size_t>(side) * 2)));
    Tando::TextureFileData data = Untouched();
    EXPECT_FALSE(Tando::ReadTexFile((dir + "/wide.tex").c_str(), &data));
    EXPECT_FALSE(Tando::ReadCompressedTexFile((dir + "/tall.txz").c_str(), &data));
    ExpectUntouched(data);

    // The limit itself is fine.
    const int limit = Tando::MAX_TEXTURE_FILE_SIDE;
    WriteFile(dir + "/limit.txz", MakeTxz(limit, 1, PIXEL_FORMAT_RGB565, Bytes(static_cast<size_t>(limit) * 2)));
    // This read fills the same result, so it has to come after ExpectUntouched. The all-zero
    // pixels compress very tightly, which must not count against a genuine file.
    EXPECT_TRUE(Tando::ReadCompressedTexFile((dir + "/limit.txz").c_str(), &data));
}

TEST(TextureFile, RefusesDamagedCompressedFiles)
{
    std::string dir = ScratchDir();
    const int w = 40;
    const int h = 30;
    Bytes pixels = SamplePixels(w, h, PIXEL_FORMAT_RGBA8888, 5);
    Bytes good = MakeTxz(w, h, PIXEL_FORMAT_RGBA8888, pixels);
    // Header and stream are split so that the cases below can put an intact stream behind a header
    // that does not fit it.
    Bytes header(good.begin(), good.begin() + 8);
    Bytes body(good.begin() + 8, good.end());
    // The garbled case flips bytes 40 to 59 of the file; this makes sure they fall inside the
    // stream.
    ASSERT_GT(body.size(), 100u);

    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // A zlib stream ends with a 4-byte Adler-32, so all the pixels are still there and only the
    // proof of their integrity is gone.
    Bytes noTrailer(good.begin(), good.end() - 4);
    Bytes badChecksum = good;
    badChecksum.back() ^= 0x55;
    Bytes garbled = good;
    for (size_t i = 40; i < 60; ++i)
        garbled[i] ^= 0xA5;
    Bytes badZlibHeader = good;
    // Byte 8 of the file is the first of the zlib stream. Its low four bits name the method, and 0
    // is not deflate, which is 8.
    badZlibHeader[8] = 0x00;
    // FDICT set, with the header's check bits made valid again.
    Bytes presetDictionary = good;
    // Keeps the two level bits, clears the five check bits and sets the dictionary flag.
    unsigned flags = (presetDictionary[9] & 0xC0u) | 0x20u;
    // The two header bytes, read as a big-endian number, must be a multiple of 31. From 0x78 and
    // 0xA0, 30880 leaves 4, so 27 is added and the byte becomes 0xBB. The outer remainder turns 31
    // into 0 when nothing is needed, so the sum stays within the five check bits. With a valid
    // header, inflate asks for a dictionary, a positive code that a test for negative errors alone
    // would miss.
    flags += (31 - ((presetDictionary[8] * 256u + flags) % 31)) % 31;
    presetDictionary[9] = static_cast<uint8_t>(flags);

    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"truncated stream", truncated},
        {"no Adler-32", noTrailer},
        {"bad Adler-32", badChecksum},
        {"garbled data", garbled},
        {"not a zlib header", badZlibHeader},
        {"preset dictionary", presetDictionary},
        {"one body byte", Concat(header, Bytes{0x78})},
        // The stream holds more pixels than the header's size...
        {"stream too long", Concat(Header(0x0A75, w, h - 1, PIXEL_FORMAT_RGBA8888), body)},
        // ...or fewer: the rest would be whatever memory held.
        {"stream too short", Concat(Header(0x0A75, w, h + 1, PIXEL_FORMAT_RGBA8888), body)},
        // A tiny body cannot inflate to 4 GiB; refused before allocating.
        {"huge header", Concat(Header(0x0A75, 65535, 65535, PIXEL_FORMAT_RGBA8888), body)},
        {"1 GiB from a tiny body", Concat(Header(0x0A75, 16384, 16384, PIXEL_FORMAT_RGBA8888), body)},
        {"wrong magic", Concat(Header(0x0A76, w, h, PIXEL_FORMAT_RGBA8888), body)},
        {"format 7", Concat(Header(0x0A75, w, h, 7), body)},
        {"header only", header},
    };
    for (const Case& c : cases) {
        std::string path = dir + "/bad.txz";
        WriteFile(path, c.file);
        Tando::TextureFileData data = Untouched();
        // The log is captured and dropped: this test settles the result, not which message goes
        // with it.
        TandoTest::CaptureLog();
        EXPECT_FALSE(Tando::ReadCompressedTexFile(path.c_str(), &data)) << c.what;
        TandoTest::GetCapturedLog();
        ExpectUntouched(data);
        TandoTest::CaptureLog();
        EXPECT_EQ(LoadCompressedTexImage(path.c_str()), nullptr) << c.what;
        TandoTest::GetCapturedLog();
    }
}

// ---------------------------------------------------------------------------
// The inflating reader

TEST(TextureFile, UncompressFileToBufferResults)
{
    std::string dir = ScratchDir();
    Bytes data = SamplePixels(64, 64, PIXEL_FORMAT_RGBA8888, 2);
    Bytes stream = Deflate(data);
    struct Case {
        const char* what;
        Bytes file;
        int size;
        int result;
        int produced;
    };
    // Where the decoder stops in a cut or damaged stream is not fixed, so those cases give -1 for
    // the produced count, meaning it is only checked against the buffer size.
    Bytes truncated(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 3));
    Bytes damaged = stream;
    // The byte after the two-byte zlib header, where the first deflate block begins.
    damaged[2] ^= 0xFF;
    int n = static_cast<int>(data.size());
    // Success reports the bytes really produced, not the buffer size, so a caller that needs an
    // exact size has to compare the count. A stream that is too long still fills the buffer, n - 1
    // bytes, before the error.
    const Case cases[] = {
        {"exact", stream, n, 0, n},
        {"room to spare", stream, n + 100, 0, n},
        {"too long for the buffer", stream, n - 1, Z_DATA_ERROR, n - 1},
        {"truncated", truncated, n, Z_DATA_ERROR, -1},
        {"damaged", damaged, n, Z_DATA_ERROR, -1},
        {"empty file", Bytes(), n, Z_DATA_ERROR, 0},
    };
    for (const Case& c : cases) {
        std::string path = dir + "/stream.z";
        WriteFile(path, c.file);
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        // The 16 extra bytes are not mentioned to the function; they hold a mark that shows any
        // write past the stated size.
        std::vector<char> buffer(static_cast<size_t>(c.size) + 16, 0x11);
        int produced = -99;
        EXPECT_EQ(UncompressFileToBuffer(file, buffer.data(), c.size, &produced), c.result) << c.what;
        // The caller opened the file and closes it. The check above is an EXPECT, so a failure
        // there does not skip this line.
        std::fclose(file);
        if (c.produced >= 0) {
            EXPECT_EQ(produced, c.produced) << c.what;
        }
        EXPECT_LE(produced, c.size) << c.what;
        for (size_t i = static_cast<size_t>(c.size); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0x11) << c.what << ": wrote past the buffer";
        if (c.result == 0) {
            EXPECT_TRUE(std::equal(data.begin(), data.end(), reinterpret_cast<uint8_t*>(buffer.data()))) << c.what;
        }
    }

    // Reading a folder is a read error.
    FILE* folder = std::fopen(dir.c_str(), "rb");
    // On Linux a folder can be opened for reading and only the read itself fails. That must give
    // -1, unlike the empty file above, which is bad data.
    ASSERT_NE(folder, nullptr);
    char small[16];
    EXPECT_EQ(UncompressFileToBuffer(folder, small, sizeof(small)), -1);
    std::fclose(folder);
}

// The input block is the caller's own: two threads inflating different files
// at once each get their own pixels.
TEST(TextureFile, TwoThreadsReadCompressedFilesAtOnce)
{
    std::string dir = ScratchDir();
    Bytes a = SamplePixels(96, 64, PIXEL_FORMAT_RGBA8888, 11);
    Bytes b = SamplePixels(96, 64, PIXEL_FORMAT_RGBA8888, 12);
    WriteFile(dir + "/a.txz", MakeTxz(96, 64, PIXEL_FORMAT_RGBA8888, a));
    WriteFile(dir + "/b.txz", MakeTxz(96, 64, PIXEL_FORMAT_RGBA8888, b));

    // Both threads add to this count, so it is atomic; it is checked once both have been joined.
    std::atomic<int> failures(0);
    auto reader = [&](const std::string& path, const Bytes& expected) {
        // A single read could be over before the other thread starts; many rounds make it likely
        // that the two overlap.
        for (int i = 0; i < 60; ++i) {
            Tando::TextureFileData data;
            if (!Tando::ReadCompressedTexFile(path.c_str(), &data) || PixelsOf(data) != expected)
                ++failures;
        }
    };
    // std::thread copies its arguments, so std::cref is needed to pass the pixels by reference.
    // They outlive the threads because both are joined before the test returns.
    std::thread first(reader, dir + "/a.txz", std::cref(a));
    std::thread second(reader, dir + "/b.txz", std::cref(b));
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
}

// ---------------------------------------------------------------------------
// The loaders: a texture holding the file's pixels unchanged

using TextureFileImageTest = TandoTest::ImageDrawTest;

TEST_F(TextureFileImageTest, LoadersUploadTheFilePixelsInTheirFormat)
{
    std::string dir = ScratchDir();
    for (PixelFormat format : kFormats) {
        for (bool compressed : {false, true}) {
            SCOPED_TRACE("format " + std::to_string(format) + (compressed ? " .txz" : " .tex"));
            const int w = 6;
            const int h = 4;
            Bytes pixels = SamplePixels(w, h, format, static_cast<unsigned>(format) + 20);
            // The path has no extension, so each loader has to append its own to find the file.
            std::string path = dir + "/tile";
            WriteFile(path + (compressed ? ".txz" : ".tex"),
                      compressed ? MakeTxz(w, h, format, pixels) : MakeTex(w, h, format, pixels));
            std::unique_ptr<Tando::DDImage> image(compressed ? LoadCompressedTexImage(path.c_str())
                                                             : LoadTexImage(path.c_str()));
            // The file goes before the image is drawn, so the texture has to hold the pixels
            // itself. It also leaves nothing behind for the other loader to pick up in the next
            // round.
            std::remove((path + (compressed ? ".txz" : ".tex")).c_str());
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->mWidth, w);
            EXPECT_EQ(image->mHeight, h);
            EXPECT_EQ(image->mFormat, format);
            EXPECT_FALSE(image->mIsSubImage);

            // googletest calls SetUp once for a test, but this loop draws eight images, so the
            // set-up is repeated by hand for each.
            SetUp();
            Tando::Graphics g(nullptr);
            g.DrawImage(image.get(), 0, 0);
            PixelImage screen = ReadScreen();
            size_t bytesPerPixel = static_cast<size_t>(GetBytesPerPixel(format));
            // Pixels are found by row, then column: in a 2-byte format, x = 2 and y = 1 start at
            // byte (6 + 2) * 2 = 16. The expected colour comes from the file's own bytes, not from
            // the loaded image.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(screen.At(x, y), TextureFixtures::DrawnTexel(
                                                   format, &pixels[(static_cast<size_t>(y) * w + x) * bytesPerPixel]))
                        << "pixel " << x << ", " << y;
            // The pixel just right of the image must be blank, so the drawing is no wider than the
            // file says.
            EXPECT_EQ(screen.At(w, 0), Pixel{});
        }
    }
}
