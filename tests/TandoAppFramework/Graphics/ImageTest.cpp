#include "TandoAppFramework/Graphics/Image.h"

#include "TandoAppFramework/Graphics/AnimInfo.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "support/ImageDrawTestSupport.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using Tando::Image;
using Tando::TRect;
using TandoTest::ImageDrawTest;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

using ImageTest = ImageDrawTest;

// Expects the pattern picture of size w x h at (x, y) of the logical screen,
// and transparent black just outside its right and bottom edges.
void ExpectPatternAt(const PixelImage& screen, int x, int y, int w, int h)
{
    int wrong = 0;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (screen.At(x + i, y + j) != TandoTest::PatternPixel(i, j) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << i << ", " << j << ") is " << screen.At(x + i, y + j);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(screen.At(x + w, y), Pixel{});
    EXPECT_EQ(screen.At(x, y + h), Pixel{});
}

TEST_F(ImageTest, EmptyImage)
{
    Image image;
    EXPECT_EQ(image.mWidth, 0);
    EXPECT_EQ(image.mHeight, 0);
    EXPECT_EQ(image.mRows, 1);
    EXPECT_EQ(image.mColumns, 1);
    EXPECT_EQ(image.mAnimInfo, nullptr);
    EXPECT_EQ(image.mTexture, 0xFFFFFFFFu);
    EXPECT_EQ(image.mMaxU, 0.0f);
    EXPECT_EQ(image.mMaxV, 0.0f);
    EXPECT_EQ(image.mFormat, 0);
    EXPECT_EQ(image.mParent, nullptr);
    EXPECT_FALSE(image.mIsSubImage);
    EXPECT_FALSE(image.mOwnsTexture);
    EXPECT_TRUE(image.mLinearFilter);
    EXPECT_STREQ(image.mName, "");
    EXPECT_EQ(image.mTextureImageWidth, 0);
    EXPECT_EQ(image.mTextureImageHeight, 0);
}

// What texture creation takes GL to have: power-of-two sides, limited
// non-power-of-two sides, any size (a gutter).
const Tando::TextureSides kTextureSides[] = {Tando::TextureSides::POWER_OF_TWO, Tando::TextureSides::LIMITED_NPOT,
                                             Tando::TextureSides::ANY_SIZE};

struct SizeCase {
    int npot; // an index into kTextureSides
    int width;
    int height;
    float maxU;
    float maxV;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.width << "x" << c.height << (c.npot == 2 ? " gutter" : c.npot ? " npot" : " pot");
}

class ImageTextureSizeTest : public ImageDrawTest, public ::testing::WithParamInterface<SizeCase> {};

// The texture coordinates tell the texture size; drawing the picture 1:1 and
// reading it back shows the pixels went where those coordinates look.
TEST_P(ImageTextureSizeTest, SizeCoordinatesAndUpload)
{
    const SizeCase& c = GetParam();
    Tando::SetTextureSides(kTextureSides[c.npot]);
    auto image = TandoTest::MakePatternImage(c.width, c.height);
    EXPECT_EQ(image->mMaxU, c.maxU);
    EXPECT_EQ(image->mMaxV, c.maxV);
    EXPECT_EQ(image->mWidth, c.width);
    EXPECT_EQ(image->mTextureImageWidth, c.width);
    EXPECT_EQ(image->mTextureImageHeight, c.height);
    EXPECT_EQ(image->mFormat, 1);
    EXPECT_TRUE(image->mOwnsTexture);
    EXPECT_FALSE(image->mIsSubImage);
    EXPECT_TRUE(glIsTexture(image->mTexture));

    Tando::Graphics g(nullptr);
    g.DrawImage(image.get(), 10, 20);
    ExpectPatternAt(ReadScreen(), 10, 20, c.width, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ImageTextureSizeTest,
    ::testing::Values(SizeCase{0, 100, 30, 0.78125f, 0.9375f}, // 128 x 32, uploaded into the corner
                      SizeCase{0, 1, 1, 0.0625f, 0.0625f},     // at least 16 x 16
                      SizeCase{0, 64, 64, 1.0f, 1.0f},         // uploaded whole
                      SizeCase{0, 17, 200, 17.0f / 32.0f, 200.0f / 256.0f}, SizeCase{0, 16, 8, 1.0f, 0.5f},
                      SizeCase{1, 100, 30, 1.0f, 1.0f}, // the image's own size
                      SizeCase{1, 1, 1, 1.0f, 1.0f}, SizeCase{1, 17, 200, 1.0f, 1.0f},
                      // one texel past a side that padding would have grown
                      SizeCase{2, 100, 30, 100.0f / 101.0f, 30.0f / 31.0f}, SizeCase{2, 1, 1, 0.5f, 0.5f},
                      SizeCase{2, 64, 64, 1.0f, 1.0f}, SizeCase{2, 16, 8, 1.0f, 8.0f / 9.0f},
                      // more than one upload band: whole, into the corner, before a gutter
                      SizeCase{0, 256, 256, 1.0f, 1.0f}, SizeCase{0, 300, 130, 300.0f / 512.0f, 130.0f / 256.0f},
                      SizeCase{2, 300, 130, 300.0f / 301.0f, 130.0f / 131.0f}),
    [](const ::testing::TestParamInfo<SizeCase>& caseInfo) {
        const char* kind = caseInfo.param.npot == 2 ? "Gutter" : caseInfo.param.npot ? "Npot" : "Pot";
        return std::string(kind) + std::to_string(caseInfo.param.width) + "x" + std::to_string(caseInfo.param.height);
    });

TEST_F(ImageTest, ByDefaultAsksGLForTheNpotExtensions)
{
    auto image = TandoTest::MakePatternImage(100, 30);
    bool npot = Tando::IsGLExtensionSupported("GL_APPLE_texture_2D_limited_npot");
    bool full = Tando::IsGLExtensionSupported("GL_OES_texture_npot") ||
                Tando::IsGLExtensionSupported("GL_ARB_texture_non_power_of_two");
    EXPECT_EQ(image->mMaxU, npot ? 1.0f : full ? 100.0f / 101.0f : 0.78125f);
    EXPECT_EQ(image->mMaxV, npot ? 1.0f : full ? 30.0f / 31.0f : 0.9375f);
}

// The gutter is what filtering reads of the padding: a picture scaled up and
// down, and a rectangle of it, draw as they do in a power-of-two texture,
// transparent edges included, whatever GL left in new texture memory.
TEST_F(ImageTest, AGutterDrawsAsPowerOfTwoPaddingDoes)
{
    auto draw = [&](Tando::TextureSides sides) {
        Tando::SetTextureSides(sides);
        // Garbage left in freed texture memory must not reach the gutter.
        std::vector<uint32_t> junk(64 * 64, 0xFF00FFFFu);
        auto dirt = std::make_unique<Image>(1, 64, 64, junk.data());
        dirt.reset();
        auto image = TandoTest::MakePatternImage(37, 21);
        Tando::BeginFrame();
        Tando::Graphics g(nullptr);
        g.DrawImage(image.get(), TRect<int>(5, 5, 100, 50), TRect<int>(0, 0, 37, 21));
        g.DrawImage(image.get(), TRect<int>(120, 5, 20, 13), TRect<int>(0, 0, 37, 21));
        g.DrawImage(image.get(), TRect<int>(150, 5, 45, 30), TRect<int>(20, 8, 17, 13));
        PixelImage screen = ReadScreen();
        Tando::BeginFrame();
        return screen;
    };
    PixelImage padded = draw(Tando::TextureSides::POWER_OF_TWO);
    PixelImage guttered = draw(Tando::TextureSides::ANY_SIZE);
    int differ = 0;
    int worst = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            Pixel a = padded.At(x, y);
            Pixel b = guttered.At(x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            worst = std::max(worst, d);
            differ += d > 0;
        }
    }
    EXPECT_LE(worst, 1) << differ << " pixels differ";
    EXPECT_NE(padded.At(104, 30).a, 255) << "the right edge blends towards transparent";
}

struct TexelCase {
    const char* name;
    int width;
    int height;
    TRect<int> src; // drawn pixel for pixel
};

void PrintTo(const TexelCase& c, std::ostream* out)
{
    *out << c.name;
}

class ImageTexelExactTest : public ImageDrawTest, public ::testing::WithParamInterface<TexelCase> {};

// Columns of opaque black and white: a source rectangle sampled even a
// fraction of a texel off shows grey. Texture sides that are not powers of
// two, whole and as atlas cells, up to the last column before the gutter.
TEST_P(ImageTexelExactTest, APictureOfAnySizeDrawsPixelForPixel)
{
    const TexelCase& c = GetParam();
    Tando::SetTextureSides(Tando::TextureSides::ANY_SIZE);
    std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            pixels[static_cast<size_t>(y * c.width + x)] = (x + y) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u;
    Image image(PIXEL_FORMAT_RGBA8888, c.width, c.height, pixels.data());

    Tando::Graphics g(nullptr);
    g.DrawImage(&image, TRect<int>(7, 9, c.src.mWidth, c.src.mHeight), c.src);
    PixelImage screen = ReadScreen();
    int wrong = 0;
    for (int y = 0; y < c.src.mHeight; ++y) {
        for (int x = 0; x < c.src.mWidth; ++x) {
            uint8_t grey = (c.src.mX + x + c.src.mY + y) % 2 == 0 ? 255 : 0;
            Pixel want{grey, grey, grey, 255};
            Pixel got = screen.At(7 + x, 9 + y);
            if (got != want && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(got.r) << "," << int(got.a);
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, ImageTexelExactTest,
                         ::testing::Values(TexelCase{"Whole101x30", 101, 30, TRect<int>(0, 0, 101, 30)},
                                           TexelCase{"Whole37x21", 37, 21, TRect<int>(0, 0, 37, 21)},
                                           TexelCase{"Cell300x17", 300, 17, TRect<int>(211, 3, 89, 14)},
                                           TexelCase{"Cell1000x3", 1000, 3, TRect<int>(13, 1, 777, 2)},
                                           TexelCase{"Cell700x700", 700, 700, TRect<int>(601, 650, 99, 50)}),
                         [](const ::testing::TestParamInfo<TexelCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// One opaque red, green, blue and white pixel in each format.
TEST_F(ImageTest, EachPixelFormatUploads)
{
    const Pixel expected[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    const uint8_t rgba8888[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const uint16_t rgba4444[4] = {0xF00F, 0x0F0F, 0x00FF, 0xFFFF};
    const uint16_t rgba5551[4] = {0xF801, 0x07C1, 0x003F, 0xFFFF};
    const uint16_t rgb565[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    const void* data[4] = {rgba8888, rgba4444, rgba5551, rgb565};

    for (int npot = 0; npot <= 1; ++npot) {
        Tando::SetTextureSides(kTextureSides[npot]);
        std::vector<std::unique_ptr<Image>> images;
        Tando::Graphics g(nullptr);
        for (int f = 0; f < 4; ++f) {
            // The uploads must not depend on the caller's unpack alignment.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
            images.push_back(std::make_unique<Image>(f + 1, 2, 2, const_cast<void*>(data[f])));
            EXPECT_EQ(images.back()->mFormat, f + 1);
            g.DrawImage(images.back().get(), 10 * f, 0);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        PixelImage screen = ReadScreen();
        for (int f = 0; f < 4; ++f) {
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(screen.At(10 * f + p % 2, p / 2), expected[p]) << "format " << f + 1 << " npot " << npot;
        }
        Tando::BeginFrame();
    }
}

TEST_F(ImageTest, CreationRestoresBindingAndAlignmentAndSetsParameters)
{
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);

    auto image = TandoTest::MakePatternImage(5, 3);

    GLint binding = 0;
    GLint alignment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(static_cast<GLuint>(binding), other);
    EXPECT_EQ(alignment, 2);

    glBindTexture(GL_TEXTURE_2D, image->mTexture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    EXPECT_TRUE(image->mLinearFilter);

    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDeleteTextures(1, &other);
    Tando::NoTextureBound = true;
}

TEST_F(ImageTest, UnknownFormatKeepsSizeAndCoordinates)
{
    Tando::SetTextureSides(Tando::TextureSides::POWER_OF_TWO);
    uint32_t pixels[6] = {};
    Image image(7, 3, 2, pixels);
    EXPECT_EQ(image.mFormat, 7);
    EXPECT_EQ(image.mWidth, 3);
    EXPECT_EQ(image.mHeight, 2);
    EXPECT_EQ(image.mMaxU, 3.0f / 16.0f);
    EXPECT_EQ(image.mMaxV, 2.0f / 16.0f);
    EXPECT_TRUE(image.mOwnsTexture);
}

TEST_F(ImageTest, SubImageSharesTheParentsTexture)
{
    Tando::SetTextureSides(Tando::TextureSides::POWER_OF_TWO);
    auto parent = TandoTest::MakePatternImage(100, 30);
    parent->mLinearFilter = false;
    Image sub(parent.get(), 10, 20, 30, 5);
    EXPECT_EQ(sub.mTexture, parent->mTexture);
    EXPECT_EQ(sub.mMaxU, parent->mMaxU);
    EXPECT_EQ(sub.mMaxV, parent->mMaxV);
    EXPECT_EQ(sub.mFormat, parent->mFormat);
    EXPECT_EQ(sub.mTextureImageWidth, 100);
    EXPECT_EQ(sub.mTextureImageHeight, 30);
    EXPECT_FALSE(sub.mLinearFilter);
    EXPECT_EQ(sub.mOffsetX, 10);
    EXPECT_EQ(sub.mOffsetY, 20);
    EXPECT_EQ(sub.mWidth, 30);
    EXPECT_EQ(sub.mHeight, 5);
    EXPECT_EQ(sub.mParent, parent.get());
    EXPECT_TRUE(sub.mIsSubImage);
    EXPECT_FALSE(sub.mOwnsTexture);
    EXPECT_EQ(sub.mRows, 1);
    EXPECT_EQ(sub.mColumns, 1);
    EXPECT_EQ(sub.mAnimInfo, nullptr);

    float u = 0, v = 0;
    sub.GetTexCoord(0, 0, &u, &v);
    EXPECT_EQ(u, 10.0f / 100.0f * parent->mMaxU);
    EXPECT_EQ(v, 20.0f / 30.0f * parent->mMaxV);
}

TEST_F(ImageTest, SubImageDrawsItsRectangleOfTheParent)
{
    Tando::SetTextureSides(Tando::TextureSides::POWER_OF_TWO);
    auto parent = TandoTest::MakePatternImage(64, 64);
    {
        Image sub(parent.get(), 8, 16, 20, 10);
        Tando::Graphics g(nullptr);
        g.DrawImage(&sub, 100, 100);
        PixelImage screen = ReadScreen();
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(screen.At(100 + i, 100 + j), TandoTest::PatternPixel(8 + i, 16 + j));
    }
    // Destroying the sub-image leaves the parent's texture alone.
    EXPECT_TRUE(glIsTexture(parent->mTexture));
}

TEST_F(ImageTest, DestroyingDeletesAnOwnedTexture)
{
    auto image = TandoTest::MakePatternImage(4, 4);
    unsigned int texture = image->mTexture;
    image.reset();
    EXPECT_FALSE(glIsTexture(texture));
}

TEST_F(ImageTest, TexCoordOfAFractionUsesWholePixels)
{
    Tando::SetTextureSides(Tando::TextureSides::POWER_OF_TWO);
    auto image = TandoTest::MakePatternImage(3, 3);
    float u = 0, v = 0, u1 = 0, v1 = 0;
    image->GetTexCoordF(0.5f, 0.5f, &u, &v);
    image->GetTexCoord(1, 1, &u1, &v1);
    EXPECT_EQ(u, u1);
    EXPECT_EQ(v, v1);
    EXPECT_EQ(u, 1.0f / 3.0f * (3.0f / 16.0f));
    image->GetTexCoordF(1.0f, 1.0f, &u, &v);
    EXPECT_EQ(u, image->mMaxU);
    EXPECT_EQ(v, image->mMaxV);
}

TEST_F(ImageTest, TexCoordOfAnEmptyImageIsZero)
{
    Image image;
    float u = 1, v = 1;
    image.GetTexCoord(5, 5, &u, &v);
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
}

TEST(ImageCelTest, CelRects)
{
    Image image;
    image.mWidth = 128;
    image.mHeight = 64;
    image.mColumns = 4;
    image.mRows = 2;
    EXPECT_EQ(image.GetCelWidth(), 32);
    EXPECT_EQ(image.GetCelHeight(), 32);
    EXPECT_EQ(image.GetCelRect(5), TRect<int>(32, 32, 32, 32));
    EXPECT_EQ(image.GetCelRect(3, 1), TRect<int>(96, 32, 32, 32));
    EXPECT_EQ(image.GetCelRect(0), TRect<int>(0, 0, 32, 32));

    image.mWidth = 130; // integer division
    EXPECT_EQ(image.GetCelWidth(), 32);
}

// Image descriptions may give 0 rows or columns: they read as one.
TEST(ImageCelTest, ZeroRowsOrColumnsReadAsOne)
{
    Image image;
    image.mWidth = 40;
    image.mHeight = 20;
    image.mColumns = 0;
    image.mRows = 0;
    EXPECT_EQ(image.GetCelWidth(), 40);
    EXPECT_EQ(image.GetCelHeight(), 20);
    EXPECT_EQ(image.GetCelRect(0), TRect<int>(0, 0, 40, 20));
    EXPECT_EQ(image.GetCelRect(2), TRect<int>(0, 40, 40, 20));
    image.mColumns = -3;
    EXPECT_EQ(image.GetCelWidth(), 40);
}

TEST(ImageCelTest, AnimCel)
{
    Image image;
    EXPECT_EQ(image.GetAnimCel(0), 0);
    EXPECT_EQ(image.GetAnimCel(12345), 0);
    // The image owns the animation it is given.
    image.mAnimInfo = new Tando::AnimInfo();
    image.mAnimInfo->mType = Tando::AnimInfo::ANIM_LOOP;
    image.mAnimInfo->mFrameDelay = 2;
    image.mAnimInfo->Compute(3, 0, 0);
    EXPECT_EQ(image.GetAnimCel(0), 0);
    EXPECT_EQ(image.GetAnimCel(5), 2);
    EXPECT_EQ(image.GetAnimCel(6), 0);
}

// Vertices batched with a texture draw before the texture goes, and a
// texture that later gets the freed name is bound again, not taken as bound.
TEST_F(ImageTest, DestroyingDrawsPendingVerticesAndForgetsTheBinding)
{
    Tando::SetTextureSides(Tando::TextureSides::LIMITED_NPOT);
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t blue[4] = {0, 0, 255, 255};
    Tando::Graphics g(nullptr);
    auto a = std::make_unique<Image>(1, 1, 1, const_cast<uint8_t*>(red));
    GLuint freed = a->mTexture;
    g.DrawImage(a.get(), 0, 0, 10, 10);
    a.reset();
    EXPECT_EQ(Tando::VertexCount, 0);

    // GL may hand the freed name out again (Mesa does so only later, so the
    // test takes it by hand); GL's binding is back to 0 meanwhile.
    glBindTexture(GL_TEXTURE_2D, freed);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    Image b;
    b.mTexture = freed;
    b.mWidth = b.mHeight = b.mTextureImageWidth = b.mTextureImageHeight = 1;
    b.mMaxU = b.mMaxV = 1.0f;
    b.mOwnsTexture = true;
    g.DrawImage(&b, 20, 0, 10, 10);

    PixelImage screen = ReadScreen();
    EXPECT_EQ(screen.At(5, 5), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(screen.At(25, 5), (Pixel{0, 0, 255, 255}));
}

} // namespace

// GL keeps a deleted texture's storage while the last frames still draw with
// it: a large texture's deletion asks for the heap to be trimmed once, on the
// second frame after it; small textures and sub-images never ask.
TEST_F(ImageTest, ALargeTextureDeletedAsksForATrimTwoFramesLater)
{
    // Past any request still counting down.
    auto drain = [] {
        for (int frame = 0; frame < 4; ++frame)
            Tando::TextureStorageFreedThisFrame();
    };
    drain();
    struct Case {
        const char* what;
        int side;
        bool subImage; // the deleted image is a sub-image of one that side
        bool asks;
    };
    const Case cases[] = {
        {"256 x 256 at four bytes", 256, false, true},
        {"a sub-image of 256 x 256", 256, true, false},
        {"128 x 128", 128, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> pixels(static_cast<size_t>(c.side) * static_cast<size_t>(c.side), 0xFF00FF00u);
        auto owner = std::make_unique<Image>(PIXEL_FORMAT_RGBA8888, c.side, c.side, pixels.data());
        auto deleted = c.subImage ? std::make_unique<Image>(owner.get(), 0, 0, c.side, c.side) : std::move(owner);
        EXPECT_FALSE(Tando::TextureStorageFreedThisFrame()) << "nothing deleted yet";
        deleted.reset();
        EXPECT_FALSE(Tando::TextureStorageFreedThisFrame()) << "the frame that may still draw it";
        EXPECT_EQ(Tando::TextureStorageFreedThisFrame(), c.asks);
        EXPECT_FALSE(Tando::TextureStorageFreedThisFrame()) << "once";
        owner.reset();
        drain();
    }
}
