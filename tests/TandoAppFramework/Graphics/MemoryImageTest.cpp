/*
 * Checks images that can be drawn into: their creation, clearing, use as a target and as a source,
 * and destruction. The usual path is Create, drawing through a Graphics aimed at the image, then
 * reading the texels back with ReadTarget, or drawing the image to the screen and reading that.
 * Drawing is batched, so the tests also cover the moments that send the batch out: deleting the
 * Graphics, switching to another target and destroying the image. The target id counter, the
 * current target and the vertex count are globals that outlive a single image.
 */
#include "TandoAppFramework/Graphics/MemoryImage.h"

#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/ImageDrawTestSupport.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using Tando::Graphics;
using Tando::MemoryImage;
using Tando::TRect;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

using MemoryImageTest = TandoTest::ImageDrawTest;

bool IsFramebuffer(unsigned int name)
{
    // OpenGL ES 1 has frame buffers only as an OES extension, so the function is looked up at run
    // time and cast to its extension type.
    auto isFramebuffer = reinterpret_cast<PFNGLISFRAMEBUFFEROESPROC>(Tando::GetGLProcAddress("glIsFramebufferOES"));
    return isFramebuffer(name) == GL_TRUE;
}

// Declared first: ids start at 1 in a fresh program.
TEST_F(MemoryImageTest, TargetIdsCountFromOne)
{
    EXPECT_EQ(Tando::NextId, 1);
    MemoryImage a;
    a.Create(16, 16, 1);
    MemoryImage b;
    b.Create(16, 16, 1);
    EXPECT_EQ(a.mTargetId, 1);
    EXPECT_EQ(b.mTargetId, 2);
    // The counter holds the next id to hand out, so two creations move it from 1 to 3.
    EXPECT_EQ(Tando::NextId, 3);
}

TEST_F(MemoryImageTest, EmptyAndFromPixels)
{
    MemoryImage empty;
    // An empty target starts with texture 0, where a plain Image starts with 0xFFFFFFFF.
    EXPECT_EQ(empty.mTexture, 0u);
    EXPECT_EQ(empty.mFrameBuffer, 0u);
    EXPECT_EQ(empty.mTargetId, 0);
    EXPECT_EQ(empty.mWidth, 0);
    EXPECT_EQ(empty.mRows, 1);
    EXPECT_FALSE(empty.mOwnsTexture);

    std::vector<uint32_t> pixels = TandoTest::PatternPixels(5, 4);
    Tando::DDImage loaded(PIXEL_FORMAT_RGBA8888, 5, 4, pixels.data());
    // Loading pixels makes an owned texture but no render target, so the frame buffer and the
    // target id stay 0.
    EXPECT_EQ(loaded.mFrameBuffer, 0u);
    EXPECT_EQ(loaded.mTargetId, 0);
    EXPECT_TRUE(loaded.mOwnsTexture);
    EXPECT_EQ(loaded.mWidth, 5);
    Graphics g(nullptr);
    g.DrawImage(&loaded, 10, 10);
    // The last pixel of the 5 x 4 picture: 10 + 4 across and 10 + 3 down.
    EXPECT_EQ(ScreenPixel(14, 13), TandoTest::PatternPixel(4, 3));

    Tando::DDImage blank;
    EXPECT_EQ(blank.mTexture, 0u);
    EXPECT_EQ(blank.mTargetId, 0);
}

// One Create call and what it should give. The texture sides are the picture's sides rounded up to
// powers of two, at least 16, and maxU and maxV are the picture's share of them.
struct CreateCase {
    int width;
    int height;
    PixelFormat format;
    PixelFormat expectedFormat;
    int textureWidth;
    int textureHeight;
    float maxU;
    float maxV;
};

// GoogleTest finds this overload by argument type and uses it to describe the case in a failure
// message.
void PrintTo(const CreateCase& c, std::ostream* out)
{
    *out << c.width << "x" << c.height << " format " << c.format;
}

class MemoryImageCreateTest : public TandoTest::ImageDrawTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(MemoryImageCreateTest, SizesFormatAndClearTexture)
{
    const CreateCase& c = GetParam();
    // Power-of-two sides even where GL takes others.
    Tando::SetTextureSides(Tando::TextureSides::LIMITED_NPOT);
    // Read before Create, so the id check holds however many targets earlier tests made.
    int previous = Tando::NextId;
    MemoryImage image;
    image.Create(c.width, c.height, c.format);
    EXPECT_EQ(image.mTargetId, previous);
    EXPECT_EQ(image.mFormat, c.expectedFormat);
    EXPECT_EQ(image.mWidth, c.width);
    EXPECT_EQ(image.mHeight, c.height);
    EXPECT_EQ(image.mTextureImageWidth, c.width);
    EXPECT_EQ(image.mTextureImageHeight, c.height);
    EXPECT_EQ(image.mTextureWidth, c.textureWidth);
    EXPECT_EQ(image.mTextureHeight, c.textureHeight);
    EXPECT_EQ(image.mMaxU, c.maxU);
    EXPECT_EQ(image.mMaxV, c.maxV);
    EXPECT_TRUE(image.mOwnsTexture);
    EXPECT_TRUE(image.mLinearFilter);
    EXPECT_EQ(image.mOffsetX, 0);
    EXPECT_EQ(image.mRows, 1);
    EXPECT_NE(image.mFrameBuffer, 0u);
    EXPECT_TRUE(IsFramebuffer(image.mFrameBuffer));
    // It is the current render target, and every texel is clear.
    EXPECT_EQ(Tando::LastDrawTarget, image.mTargetId);
    PixelImage texels = TandoTest::ReadTarget(&image);
    // The read-back covers the whole texture, padding included, so the loop below checks texels
    // outside the picture as well.
    ASSERT_EQ(texels.width, c.textureWidth);
    ASSERT_EQ(texels.height, c.textureHeight);
    // RGB 565 has no alpha to clear: it reads opaque.
    Pixel clear{0, 0, 0, static_cast<uint8_t>(c.expectedFormat == 4 ? 255 : 0)};
    for (const Pixel& p : texels.pixels)
        ASSERT_EQ(p, clear);
}

// For 100 x 30 the texture is 128 x 32, giving 100 / 128 = 0.78125 and 30 / 32 = 0.9375. Formats 0
// and -1 both turn into 2, while 1, 3 and 4 are kept.
INSTANTIATE_TEST_SUITE_P(Cases, MemoryImageCreateTest,
                         ::testing::Values(CreateCase{100, 30, 0, 2, 128, 32, 0.78125f, 0.9375f},
                                           CreateCase{8, 8, -1, 2, 16, 16, 0.5f, 0.5f},
                                           CreateCase{64, 64, 1, 1, 64, 64, 1.0f, 1.0f},
                                           CreateCase{17, 5, 3, 3, 32, 16, 17.0f / 32.0f, 5.0f / 16.0f},
                                           CreateCase{40, 40, 4, 4, 64, 64, 0.625f, 0.625f}));

TEST_F(MemoryImageTest, ClearClearsTheWholeTexture)
{
    MemoryImage image;
    image.Create(100, 30, 1);
    // GetGraphics hands over a heap object that the caller must delete. Its clip rectangle is the
    // picture's size, not the texture's.
    Graphics* g = image.GetGraphics();
    EXPECT_EQ(g->mDestImage, &image);
    EXPECT_EQ(g->mClipRect, TRect<int>(0, 0, 100, 30));
    // The raw GL calls below act on whichever frame buffer is bound, so the image has to be made
    // the target first.
    g->SetupDestContext();
    // Paint all of it, beyond the picture's 100 x 30 corner too.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    delete g;
    // The far corner of the 128 x 32 texture. Unless the paint reached the padding, finding it
    // clear after Clear would prove nothing.
    EXPECT_EQ(TandoTest::ReadTarget(&image).At(127, 31), (Pixel{255, 255, 255, 255}));

    image.Clear();
    PixelImage texels = TandoTest::ReadTarget(&image);
    for (const Pixel& p : texels.pixels)
        ASSERT_EQ(p, Pixel{});
}

TEST_F(MemoryImageTest, ReceivesDrawing)
{
    auto picture = TandoTest::MakePatternImage(32, 32);
    MemoryImage target;
    target.Create(100, 30, 1);
    Graphics* g = target.GetGraphics();
    g->DrawImage(picture.get(), 5, 6);
    // Cut by the target's own size, not its texture's.
    g->DrawImage(picture.get(), 90, 0);
    delete g; // draws the batch into the target

    PixelImage texels = TandoTest::ReadTarget(&target);
    // Only 24 of the picture's 32 rows fit, since it starts at row 6 of a target 30 high.
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(texels.At(5 + i, 6 + j), TandoTest::PatternPixel(i, j)) << i << ", " << j;
    EXPECT_EQ(texels.At(4, 6), Pixel{});
    // The second picture starts at column 90, so column 99 shows its column 9. Column 100 and row
    // 30 still exist in the 128 x 32 texture but must stay clear.
    EXPECT_EQ(texels.At(99, 0), TandoTest::PatternPixel(9, 0));
    EXPECT_EQ(texels.At(100, 0), Pixel{});
    EXPECT_EQ(texels.At(95, 30), Pixel{});
}

TEST_F(MemoryImageTest, IsDrawnToTheScreen)
{
    auto picture = TandoTest::MakePatternImage(32, 32);
    MemoryImage target;
    target.Create(40, 20, 1);
    Graphics* g = target.GetGraphics();
    g->DrawImage(picture.get(), 2, 3);
    delete g;

    Graphics screen(nullptr);
    screen.DrawImage(&target, 300, 200);
    PixelImage shown = ReadScreen();
    // Row 0 of the target shows at the top.
    EXPECT_EQ(shown.At(302, 203), TandoTest::PatternPixel(0, 0));
    // Screen (333, 218) is target (33, 18), and the picture sits at (2, 3) in the target, which
    // leaves picture pixel (31, 15). Target column 34 is just past the picture, while screen
    // column 340 and row 220 are just past the target.
    EXPECT_EQ(shown.At(333, 218), TandoTest::PatternPixel(31, 15));
    EXPECT_EQ(shown.At(334, 218), Pixel{});
    EXPECT_EQ(shown.At(301, 203), Pixel{});
    EXPECT_EQ(shown.At(340, 210), Pixel{});
    EXPECT_EQ(shown.At(310, 220), Pixel{});
}

// Screen, target, another target, screen: each switch sends the batch where
// its vertices belong.
TEST_F(MemoryImageTest, SwitchesBetweenTargets)
{
    auto picture = TandoTest::MakePatternImage(16, 16);
    MemoryImage a;
    a.Create(16, 16, 1);
    MemoryImage b;
    b.Create(32, 32, 1);
    // All three stay alive together, so the target changes with each draw call and not with the
    // end of a Graphics.
    Graphics screen(nullptr);
    Graphics intoA(&a);
    Graphics intoB(&b);

    screen.DrawImage(picture.get(), 0, 0);
    intoA.DrawImage(picture.get(), 0, 0);
    intoB.DrawImage(&a, 8, 8); // a holds the picture once this draw is batched
    screen.DrawImage(&b, 100, 100);

    PixelImage shown = ReadScreen();
    EXPECT_EQ(shown.At(5, 6), TandoTest::PatternPixel(5, 6));
    EXPECT_EQ(shown.At(108, 108), TandoTest::PatternPixel(0, 0));
    // The offsets add up through both targets: 100 + 8 + 15 across and 100 + 8 + 12 down.
    EXPECT_EQ(shown.At(123, 120), TandoTest::PatternPixel(15, 12));
    EXPECT_EQ(shown.At(107, 108), Pixel{});
    EXPECT_EQ(TandoTest::ReadTarget(&a).At(3, 4), TandoTest::PatternPixel(3, 4));
}

TEST_F(MemoryImageTest, SixteenBitTargetKeepsPureColours)
{
    // Format 2 has four bits a channel. Only 0 and 255 are used because they survive the trip
    // exactly (15 of 15 reads back as 255), while shades between may be rounded.
    const uint8_t pixels[8] = {255, 255, 255, 255, 0, 0, 255, 255};
    Tando::Image picture(PIXEL_FORMAT_RGBA8888, 2, 1, const_cast<uint8_t*>(pixels));
    MemoryImage target;
    target.Create(20, 20, 0);
    ASSERT_EQ(target.mFormat, 2);
    Graphics* g = target.GetGraphics();
    g->DrawImage(&picture, 1, 1);
    delete g;
    PixelImage texels = TandoTest::ReadTarget(&target);
    EXPECT_EQ(texels.At(1, 1), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(texels.At(2, 1), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(texels.At(3, 1), Pixel{});
}

TEST_F(MemoryImageTest, DestroyingReleasesFrameBufferAndTexture)
{
    auto target = std::make_unique<MemoryImage>();
    target->Create(32, 32, 1);
    // Both names are copied out now, as the object that holds them is gone when GL is asked about
    // them.
    unsigned int frameBuffer = target->mFrameBuffer;
    unsigned int texture = target->mTexture;
    target.reset();
    EXPECT_FALSE(IsFramebuffer(frameBuffer));
    EXPECT_FALSE(glIsTexture(texture));
}

// Vertices still batched for a target go into it before its frame buffer
// goes, not onto whatever GL binds after it.
TEST_F(MemoryImageTest, DestroyingTheCurrentTargetDrawsItsBatchFirst)
{
    auto picture = TandoTest::MakePatternImage(16, 16);
    auto target = std::make_unique<MemoryImage>();
    target->Create(32, 32, 1);
    Graphics into(target.get());
    into.DrawImage(picture.get(), 0, 0);
    // Makes sure vertices really are waiting; otherwise the zero count after the reset would show
    // nothing.
    ASSERT_GT(Tando::VertexCount, 0);
    target.reset();
    EXPECT_EQ(Tando::VertexCount, 0);

    // Drawing goes on, on the screen.
    Graphics screen(nullptr);
    screen.DrawImage(picture.get(), 50, 60);
    EXPECT_EQ(ScreenPixel(52, 63), TandoTest::PatternPixel(2, 3));
}

} // namespace
