// The image drawing calls of the drawing context, seen through the rectangles
// they put in the batch and through the pixels they draw.

#include "TandoAppFramework/Graphics/Graphics.h"

#include "TandoAppFramework/Base/TandoTransform2D.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "support/ImageDrawTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Tando::Color;
using Tando::Graphics;
using Tando::Image;
using Tando::TRect;
using TandoTest::BatchQuad;
using TandoTest::BatchVertexF;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// Fixture for draws that are checked as quads: a test draws, reads the batch back, and flushes
// before the next draw so that each check sees its own vertices.
class GraphicsImagesTest : public TandoTest::ImageDrawTest {
protected:
    void SetUp() override
    {
        TandoTest::ImageDrawTest::SetUp();
        // Images then sit in textures with power-of-two sides, which is why the tests pass 128 for
        // a 100-pixel image or 16 for one of 10 or 11. The wrong side would scale every source
        // coordinate.
        Tando::SetTextureSides(Tando::TextureSides::POWER_OF_TWO);
        Tando::FlushGraphics();
    }

    // The quads in the batch, their sources in pixels of a texture of the
    // given size.
    std::vector<BatchQuad> Quads(int texW, int texH)
    {
        // Each quad is six vertices, two triangles. A batch whose size is not a multiple of six
        // fails the check, and the loop leaves out the incomplete rest instead of reading past the
        // end.
        std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
        EXPECT_EQ(batch.size() % 6, 0u);
        std::vector<BatchQuad> quads;
        for (size_t i = 0; i + 5 < batch.size(); i += 6)
            quads.push_back(TandoTest::QuadAt(batch, static_cast<int>(i), texW, texH));
        return quads;
    }

    // Texture sides are those of the image drawn. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value; an empty batch therefore gives an empty quad, so
    // the caller's comparisons fail without reading out of bounds.
    BatchQuad OnlyQuad(int texW, int texH)
    {
        std::vector<BatchQuad> quads = Quads(texW, texH);
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? BatchQuad{} : quads[0];
    }
};

// Source coordinates come through the batch in steps of 1/2048 of the
// texture, so they are compared to within a small fraction of a pixel.
#define EXPECT_QUAD(q, X, Y, W, H, SX, SY, SW, SH)                                                                     \
    do {                                                                                                               \
        EXPECT_EQ((q).x, X);                                                                                           \
        EXPECT_EQ((q).y, Y);                                                                                           \
        EXPECT_EQ((q).w, W);                                                                                           \
        EXPECT_EQ((q).h, H);                                                                                           \
        EXPECT_NEAR((q).srcX, SX, 0.07);                                                                               \
        EXPECT_NEAR((q).srcY, SY, 0.07);                                                                               \
        EXPECT_NEAR((q).srcW, SW, 0.07);                                                                               \
        EXPECT_NEAR((q).srcH, SH, 0.07);                                                                               \
    } while (0)

TEST_F(GraphicsImagesTest, PlainDrawIsCutByTheClip)
{
    auto image = TandoTest::MakePatternImage(100, 100);
    Graphics g(nullptr);
    g.DrawImage(image.get(), -20, -10);
    // The clip cuts 20 columns and 10 rows at the top left, so 80 x 90 pixels remain and the
    // source starts at (20, 10).
    EXPECT_QUAD(OnlyQuad(128, 128), 0, 0, 80, 90, 20, 10, 80, 90);

    PixelImage screen = ReadScreen();
    EXPECT_EQ(screen.At(0, 0), TandoTest::PatternPixel(20, 10));
    EXPECT_EQ(screen.At(79, 89), TandoTest::PatternPixel(99, 99));
    // Column 80 is the first one right of the image, so it still has the pixel value of an empty
    // screen.
    EXPECT_EQ(screen.At(80, 0), Pixel{});
}

TEST_F(GraphicsImagesTest, PlainDrawOfASourceRectangle)
{
    auto image = TandoTest::MakePatternImage(128, 128);
    Graphics g(nullptr);
    g.SetClipRect(0, 0, 100, 100);
    g.DrawImage(image.get(), 90, -5, TRect<int>(10, 20, 30, 40));
    // On the right, 90 + 30 = 120 is cut at 100, leaving 10 columns. At the top 5 rows are lost,
    // so the source starts at row 20 + 5 = 25 and 35 rows remain.
    EXPECT_QUAD(OnlyQuad(128, 128), 90, 0, 10, 35, 10, 25, 10, 35);
    Tando::FlushGraphics();

    // Wholly outside: nothing.
    g.DrawImage(image.get(), 100, 0, TRect<int>(10, 20, 30, 40));
    g.DrawImage(image.get(), 100, 0);
    EXPECT_EQ(Tando::VertexCount, 0);
}

// The translation is added in single precision and cut toward zero.
TEST_F(GraphicsImagesTest, TranslationIsTruncated)
{
    auto image = TandoTest::MakePatternImage(16, 16);
    Graphics g(nullptr);
    g.mTransX = 10.7f;
    g.mTransY = 20.2f;
    g.DrawImage(image.get(), 0, 0);
    EXPECT_QUAD(OnlyQuad(16, 16), 10, 20, 16, 16, 0, 0, 16, 16);
    Tando::FlushGraphics();

    // Cutting -0.5 toward zero gives 0, while rounding down would give -1.
    g.mTransX = -0.5f;
    g.mTransY = 0.0f;
    // The clip is opened to the left of 0 so that an image placed at -1 by mistake would show up
    // in the quad instead of being cut back to 0.
    g.SetClipRect(-10, 0, 100, 100); // ClipRect adds the translation: (-10, 0)
    g.DrawImage(image.get(), 0, 0, TRect<int>(0, 0, 4, 4));
    EXPECT_QUAD(OnlyQuad(16, 16), 0, 0, 4, 4, 0, 0, 4, 4);
}

TEST_F(GraphicsImagesTest, ScaleStretchesAboutItsOrigin)
{
    auto image = TandoTest::MakePatternImage(10, 10);
    Graphics g(nullptr);
    g.SetScale(2, 2, 0, 0);
    g.DrawImage(image.get(), 5, 5);
    // Position and size are both doubled about (0, 0): 5 becomes 10 and 10 becomes 20, while the
    // source stays the whole image.
    EXPECT_QUAD(OnlyQuad(16, 16), 10, 10, 20, 20, 0, 0, 10, 10);
    Tando::FlushGraphics();

    auto eleven = TandoTest::MakePatternImage(11, 11);
    Graphics h(nullptr);
    h.SetScale(0.5f, 0.5f, 100, 100);
    h.DrawImage(eleven.get(), 0, 0);
    // About (100, 100) the position is 100 + (0 - 100) * 0.5 = 50. The size 11 * 0.5 = 5.5 comes
    // out as 6.
    EXPECT_QUAD(OnlyQuad(16, 16), 50, 50, 6, 6, 0, 0, 11, 11);
    Tando::FlushGraphics();

    // The destination form scales its destination too.
    h.DrawImage(eleven.get(), TRect<int>(0, 0, 20, 10), TRect<int>(0, 0, 11, 11));
    EXPECT_QUAD(OnlyQuad(16, 16), 50, 50, 10, 5, 0, 0, 11, 11);
}

TEST_F(GraphicsImagesTest, StretchToASizeIgnoresTheScale)
{
    auto image = TandoTest::MakePatternImage(16, 16);
    Graphics g(nullptr);
    g.SetScale(2, 2, 0, 0);
    g.Translate(1, 2);
    g.DrawImage(image.get(), 10, 20, 30, 40);
    // Just the translation is added, 10 + 1 and 20 + 2; the size of 30 x 40 is taken as given.
    EXPECT_QUAD(OnlyQuad(16, 16), 11, 22, 30, 40, 0, 0, 16, 16);
}

TEST_F(GraphicsImagesTest, StretchIsCutByTheClipAndFiltersByFastStretch)
{
    auto image = TandoTest::MakePatternImage(16, 16);
    Graphics g(nullptr);
    g.SetClipRect(0, 0, 20, 768);
    g.SetFastStretch(true);
    g.DrawImage(image.get(), TRect<int>(0, 0, 32, 32), TRect<int>(0, 0, 16, 16));
    // The draw itself sets the filter on the image, so the flag shows which sampling this call
    // asked for.
    EXPECT_FALSE(image->mLinearFilter);
    // Nearest sampling: every source pixel covers two by two.
    PixelImage screen = ReadScreen();
    EXPECT_EQ(screen.At(0, 0), TandoTest::PatternPixel(0, 0));
    EXPECT_EQ(screen.At(3, 5), TandoTest::PatternPixel(1, 2));
    EXPECT_EQ(screen.At(19, 31), TandoTest::PatternPixel(9, 15));
    EXPECT_EQ(screen.At(20, 0), Pixel{});

    g.SetFastStretch(false);
    g.DrawImage(image.get(), TRect<int>(0, 0, 32, 32), TRect<int>(0, 0, 16, 16));
    EXPECT_TRUE(image->mLinearFilter);
}

// A 10-pixel-wide image at x = 0.3 under a clip ending at 5.
TEST_F(GraphicsImagesTest, FloatDrawsRoundOrCutTheClippedWidth)
{
    auto image = TandoTest::MakePatternImage(10, 10);
    Graphics g(nullptr);
    g.SetClipRect(0, 0, 5, 768);
    g.DrawImageF(image.get(), 0.3f, 0.0f);
    BatchQuad whole = OnlyQuad(16, 16);
    // The clip leaves 5 - 0.3 = 4.7 columns. This form rounds them to 5, while the form with a
    // source rectangle below cuts them to 4.
    EXPECT_EQ(whole.x, 0.25f); // 0.3 in the batch's 1/8 steps
    EXPECT_NEAR(whole.srcW, 5, 0.07);
    Tando::FlushGraphics();

    g.DrawImageF(image.get(), 0.3f, 0.0f, TRect<int>(0, 0, 10, 10));
    EXPECT_NEAR(OnlyQuad(16, 16).srcW, 4, 0.07);
    Tando::FlushGraphics();

    // Cut on the left: the source starts where the clip does.
    g.SetClipRect(3, 0, 100, 768);
    g.mTransX = 0.5f;
    // The image covers 0.5 to 10.5 and the clip starts at 3, so 2.5 columns are lost and 7.5
    // remain. Both numbers are cut to whole source pixels, while the quad itself starts exactly at
    // the clip.
    g.DrawImageF(image.get(), 0.0f, 2.0f, TRect<int>(0, 0, 10, 10));
    BatchQuad left = OnlyQuad(16, 16);
    EXPECT_EQ(left.x, 3.0f);
    EXPECT_EQ(left.y, 2.0f);
    EXPECT_NEAR(left.srcX, 2, 0.07); // trunc(3 - 0.5)
    EXPECT_NEAR(left.srcW, 7, 0.07); // trunc(7.5)
}

TEST_F(GraphicsImagesTest, FloatDrawsIgnoreTheScale)
{
    auto image = TandoTest::MakePatternImage(16, 16);
    Graphics g(nullptr);
    g.SetScale(3, 3, 0, 0);
    g.DrawImageF(image.get(), 1.5f, 2.0f);
    // The half pixel survives in x, since 1.5 is a whole number of 1/8 steps, and the size stays
    // 16 in spite of the scale of 3.
    EXPECT_QUAD(OnlyQuad(16, 16), 1.5f, 2.0f, 16, 16, 0, 0, 16, 16);
}

// A mirrored 10-pixel-wide image: the source runs right to left.
TEST_F(GraphicsImagesTest, MirrorCutsTheOtherSideOfTheSource)
{
    auto image = TandoTest::MakePatternImage(10, 10);
    Graphics g(nullptr);
    g.DrawImageMirror(image.get(), -3, 0, true);
    // The three columns lost on the left of the screen are source columns 9, 8 and 7. The quad
    // reads backwards from 7, which shows as a negative source width.
    EXPECT_QUAD(OnlyQuad(16, 16), 0, 0, 7, 10, 7, 0, -7, 10); // columns 0 to 6
    PixelImage screen = ReadScreen();
    EXPECT_EQ(screen.At(0, 0), TandoTest::PatternPixel(6, 0));
    EXPECT_EQ(screen.At(6, 9), TandoTest::PatternPixel(0, 9));

    g.SetClipRect(0, 0, 7, 768);
    g.DrawImageMirror(image.get(), 0, 0, true);
    // Now the cut is on the right of the screen, so the source still starts at its right edge, 10,
    // and columns 2, 1 and 0 are lost.
    EXPECT_QUAD(OnlyQuad(16, 16), 0, 0, 7, 10, 10, 0, -7, 10); // columns 3 to 9
    // Reading the screen has also left the batch empty each time, which OnlyQuad counts on after
    // the second draw.
    screen = ReadScreen();
    EXPECT_EQ(screen.At(0, 0), TandoTest::PatternPixel(9, 0));
    EXPECT_EQ(screen.At(6, 0), TandoTest::PatternPixel(3, 0));
}

TEST_F(GraphicsImagesTest, MirrorOfASourcePastTheImageDrawsNothing)
{
    auto image = TandoTest::MakePatternImage(10, 10);
    Graphics g(nullptr);
    for (bool mirror : {true, false}) {
        // The source ends at 1 + 10 = 11 in a 10-pixel image. It is refused as a whole, not cut to
        // fit, with the flag on or off, and the next line does the same for rows.
        g.DrawImageMirror(image.get(), 0, 0, TRect<int>(1, 0, 10, 10), mirror);
        g.DrawImageMirror(image.get(), 0, 0, TRect<int>(0, 1, 10, 10), mirror);
    }
    EXPECT_EQ(Tando::VertexCount, 0);
    // Without the flag the plain draw runs, with the scale.
    g.SetScale(2, 2, 0, 0);
    g.DrawImageMirror(image.get(), 5, 5, TRect<int>(0, 0, 10, 10), false);
    EXPECT_QUAD(OnlyQuad(16, 16), 10, 10, 20, 20, 0, 0, 10, 10);
}

TEST_F(GraphicsImagesTest, MirroredStretch)
{
    auto image = TandoTest::MakePatternImage(16, 16);
    Graphics g(nullptr);
    g.Translate(5, 0);
    g.SetScale(3, 3, 0, 0); // not applied while flipped
    // With the translation the destination runs from 15 to 35 across and 10 to 30 down. The
    // vertices are read one by one because their order shows the flip: vertex 0 is the source's
    // top left and vertex 5 its bottom right.
    g.DrawImageMirror(image.get(), TRect<int>(10, 10, 20, 20), TRect<int>(0, 0, 10, 10), true);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // Source corner (0, 0) lands top-right.
    EXPECT_EQ(batch[0].x, 35.0f);
    EXPECT_EQ(batch[0].y, 10.0f);
    EXPECT_EQ(batch[0].u * 16, 0.0f);
    EXPECT_EQ(batch[5].x, 15.0f);
    EXPECT_EQ(batch[5].y, 30.0f);
}

TEST_F(GraphicsImagesTest, RotatedAboutTheSourceCentre)
{
    auto image = TandoTest::MakePatternImage(41, 21);
    Graphics g(nullptr);
    g.Translate(100, 100);
    g.SetScale(2, 2, 0, 0); // not applied
    // Integer halves: the centre is (20, 10); a quarter turn counter-clockwise.
    g.DrawImageRotated(image.get(), 0, 0, M_PI / 2, nullptr);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // The centre lands on (100 + 20, 100 + 10) = (120, 110). The source corner lies (-20, -10)
    // from it, and the turn takes (x, y) to (y, -x), so it ends at (120 - 10, 110 + 20).
    EXPECT_NEAR(batch[0].x, 110.0f, 0.125f);
    EXPECT_NEAR(batch[0].y, 130.0f, 0.125f);
    // The far corner of the 41 x 21 image lies (21, 11) from the centre, because the halves were
    // rounded down. It turns to (11, -21), which gives (131, 89).
    EXPECT_NEAR(batch[5].x, 131.0f, 0.125f);
    EXPECT_NEAR(batch[5].y, 89.0f, 0.125f);
    Tando::FlushGraphics();

    // The float form with an explicit centre (the top-left) and a source.
    TRect<int> src(0, 0, 10, 10);
    g.DrawImageRotatedF(image.get(), 0.0f, 0.0f, M_PI / 2, 0.0f, 0.0f, &src);
    batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // The source's top left is the centre of the turn, so it stays where it is. The top right, 10
    // to the right, swings to 10 above it.
    EXPECT_NEAR(batch[0].x, 100.0f, 0.125f);
    EXPECT_NEAR(batch[0].y, 100.0f, 0.125f);
    EXPECT_NEAR(batch[1].x, 100.0f, 0.125f);
    EXPECT_NEAR(batch[1].y, 90.0f, 0.125f);
    EXPECT_NEAR(batch[5].x, 110.0f, 0.125f);
    EXPECT_NEAR(batch[5].y, 90.0f, 0.125f);
    // The 41-pixel image sits in a texture 64 wide, so u * 64 gives back the source column.
    EXPECT_NEAR(batch[5].u * 64, 10.0f, 0.07f);
}

TEST_F(GraphicsImagesTest, RotatedHalfTurnReadsBack)
{
    auto image = TandoTest::MakePatternImage(16, 8);
    Graphics g(nullptr);
    TRect<int> src(0, 0, 16, 8);
    g.DrawImageRotatedF(image.get(), 200.0f, 200.0f, M_PI, 8.0f, 4.0f, &src);
    PixelImage screen = ReadScreen();
    // Turning about (8, 4), the exact middle of the source, puts the image back on the same 16 x 8
    // pixels with both axes reversed. ASSERT stops at the first wrong pixel instead of reporting
    // up to 128.
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(screen.At(200 + i, 200 + j), TandoTest::PatternPixel(15 - i, 7 - j)) << i << ", " << j;
    EXPECT_EQ(screen.At(216, 200), Pixel{});
}

TEST_F(GraphicsImagesTest, RotatedDrawIsClipped)
{
    auto image = TandoTest::MakePatternImage(16, 16);
    Graphics g(nullptr);
    g.SetClipRect(0, 0, 108, 768);
    g.DrawImageRotated(image.get(), 100, 100, 0.1, 8, 8, nullptr);
    // A turned image cut by a straight edge need not be a rectangle, so each vertex is tested
    // instead of a quad. Without the cut the right side would reach past 108.
    for (const BatchVertexF& v : TandoTest::ReadBatch())
        EXPECT_LE(v.x, 108.0f);
    EXPECT_TRUE(image->mLinearFilter);
}

TEST_F(GraphicsImagesTest, MatrixDrawIsCentredOnThePoint)
{
    auto image = TandoTest::MakePatternImage(64, 64);
    Graphics g(nullptr);
    g.Translate(10, 20);
    Tando::TandoTransform2D twice;
    twice.Scale(2, 2);
    g.SetLinearBlend(false);
    g.DrawImageMatrix(image.get(), twice, TRect<int>(0, 0, 40, 20), 300.0f, 200.0f);
    // The point with the translation is (310, 220). The 40 x 20 source doubled is 80 x 40, so its
    // top left is (310 - 40, 220 - 20).
    EXPECT_QUAD(OnlyQuad(64, 64), 270, 200, 80, 40, 0, 0, 40, 20);
    EXPECT_FALSE(image->mLinearFilter);
    Tando::FlushGraphics();

    g.SetLinearBlend(true);
    g.DrawImageMatrix(image.get(), twice, 0.0f, 0.0f);
    // The whole image doubled is 128 x 128 about (10, 20). Its corner keeps negative coordinates
    // in the batch, where the plain draw is cut at 0.
    EXPECT_QUAD(OnlyQuad(64, 64), -54, -44, 128, 128, 0, 0, 64, 64);
    EXPECT_TRUE(image->mLinearFilter);
}

// A 20 x 10 image centred on (100, 50) through a transform.
class GraphicsTransformTest : public GraphicsImagesTest {
protected:
    // The base set-up runs first so that the texture sides are chosen before the image is made.
    // The 20 x 10 image then uses a 32 x 16 texture.
    void SetUp() override
    {
        GraphicsImagesTest::SetUp();
        image = TandoTest::MakePatternImage(20, 10);
    }
    // Each test gets its own image, because drawing changes the filter flag stored in it.
    std::unique_ptr<Image> image;
};

TEST_F(GraphicsTransformTest, OffsetOnlyIsAPlainDraw)
{
    Graphics g(nullptr);
    Tando::Transform t;
    t.Translate(5, 0);
    g.DrawImageTransform(image.get(), t, 100, 50);
    // The point is the image's centre: 100 + 5 - 10 = 95 and 50 - 5 = 45.
    EXPECT_QUAD(OnlyQuad(32, 16), 95, 45, 20, 10, 0, 0, 20, 10);
}

TEST_F(GraphicsTransformTest, HorizontalMirrorIsAMirroredDraw)
{
    Graphics g(nullptr);
    Tando::Transform t;
    t.Scale(-1, 1);
    t.Translate(5, 0);
    // A mirror followed by an offset must stay simple, or the draw would go through the matrix and
    // this would test another path.
    ASSERT_FALSE(t.mIsComplex);
    g.DrawImageTransform(image.get(), t, 100, 50);
    // The same place as the offset alone, flipped.
    EXPECT_QUAD(OnlyQuad(32, 16), 95, 45, 20, 10, 20, 0, -20, 10);
    PixelImage screen = ReadScreen();
    // The quad covers 95 to 114, so its first column shows source column 19 and its last shows
    // column 0; rows are not flipped.
    EXPECT_EQ(screen.At(95, 45), TandoTest::PatternPixel(19, 0));
    EXPECT_EQ(screen.At(114, 54), TandoTest::PatternPixel(0, 9));
}

TEST_F(GraphicsTransformTest, ScaleIsAStretch)
{
    Graphics g(nullptr);
    Tando::Transform t;
    t.Scale(2, 3);
    // The offset comes after the scale and is not doubled by it, so the centre moves to 101 and
    // not 102.
    t.Translate(1, 0);
    g.DrawImageTransform(image.get(), t, 100, 50);
    // Half sizes (20, 15) about (101, 50).
    EXPECT_QUAD(OnlyQuad(32, 16), 81, 35, 40, 30, 0, 0, 20, 10);
}

// The x scale -1 with another y scale: mirrored, stretched vertically and
// centred on the point.
TEST_F(GraphicsTransformTest, MirrorWithAVerticalScale)
{
    Graphics g(nullptr);
    Tando::Transform t;
    t.Scale(-1, 2);
    ASSERT_FALSE(t.mIsComplex);
    g.DrawImageTransform(image.get(), t, 100, 50);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // The width stays 20, so x runs 10 to either side of 100, and the doubled height of 20 gives
    // 40 to 60. Vertex 0 is the source's top left and lies on the right because of the mirror.
    EXPECT_EQ(batch[0].x, 110.0f); // source column 0 on the right
    EXPECT_EQ(batch[0].y, 40.0f);
    EXPECT_EQ(batch[0].u * 32, 0.0f);
    EXPECT_EQ(batch[5].x, 90.0f);
    EXPECT_EQ(batch[5].y, 60.0f);
    EXPECT_EQ(batch[5].u * 32, 20.0f);
    PixelImage screen = ReadScreen();
    // In this pattern the red value follows the source column: the last screen column, 109, shows
    // column 0, and the first, 90, shows column 19.
    EXPECT_EQ(screen.At(109, 40).r, 0);
    EXPECT_EQ(screen.At(90, 40).r, 19);
}

TEST_F(GraphicsTransformTest, RotationIsARotatedDraw)
{
    Graphics g(nullptr);
    Tando::Transform t;
    t.RotateRad(static_cast<float>(M_PI));
    t.Translate(5, 0);
    g.DrawImageTransform(image.get(), t, 100, 50);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // A half turn about the centre, which lands on (105, 50).
    EXPECT_NEAR(batch[0].x, 115.0f, 0.125f);
    EXPECT_NEAR(batch[0].y, 55.0f, 0.125f);
    EXPECT_NEAR(batch[5].x, 95.0f, 0.125f);
    EXPECT_NEAR(batch[5].y, 45.0f, 0.125f);
}

TEST_F(GraphicsTransformTest, PreOffsetOfARotationMovesTheCentre)
{
    Graphics g(nullptr);
    Tando::Transform t;
    t.Translate(10, 0);
    t.RotateRad(static_cast<float>(M_PI / 2));
    g.DrawImageTransform(image.get(), t, 100, 50);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // The image's centre, moved 10 right first, turns a quarter about the
    // point: it lands 10 up, at (100, 40).
    float cx = (batch[0].x + batch[5].x) / 2;
    // Vertices 0 and 5 are opposite corners, so their midpoint is the image's centre at any angle.
    float cy = (batch[0].y + batch[5].y) / 2;
    EXPECT_NEAR(cx, 100.0f, 0.125f);
    EXPECT_NEAR(cy, 40.0f, 0.125f);
}

TEST_F(GraphicsTransformTest, SubPixelAndComplexFormsGoThroughTheMatrix)
{
    Graphics g(nullptr);
    g.SetLinearBlend(false);
    Tando::Transform identity;
    g.DrawImageTransformF(image.get(), identity, 100.5f, 50);
    // The half pixel is kept, 100.5 - 10 = 90.5, though the transform is the identity; the
    // whole-pixel form would have nowhere to put it.
    EXPECT_QUAD(OnlyQuad(32, 16), 90.5f, 45, 20, 10, 0, 0, 20, 10);
    EXPECT_FALSE(image->mLinearFilter); // the matrix draw's filter
    Tando::FlushGraphics();

    Tando::Transform complex;
    complex.RotateRad(0.3f);
    complex.Scale(2, 2);
    // The rotation comes before the scale, which the simple form cannot hold. Without this check
    // the test could pass through one of the simple paths.
    ASSERT_TRUE(complex.mIsComplex);
    g.SetLinearBlend(true);
    g.DrawImageTransform(image.get(), complex, TRect<int>(0, 0, 20, 10), 100, 50);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // There is no offset in the transform, so the centre stays on the point whatever the turn and
    // the scale do to the corners.
    EXPECT_NEAR((batch[0].x + batch[5].x) / 2, 100.0f, 0.125f);
    EXPECT_NEAR((batch[0].y + batch[5].y) / 2, 50.0f, 0.125f);
    EXPECT_TRUE(image->mLinearFilter);
}

// A 128 x 64 image of 4 columns and 2 rows: cels of 32 x 32.
class GraphicsCelTest : public GraphicsImagesTest {
protected:
    void SetUp() override
    {
        GraphicsImagesTest::SetUp();
        image = TandoTest::MakePatternImage(128, 64);
        // The grid divides the image: 128 / 4 and 64 / 2 both give cels of 32 pixels.
        image->mColumns = 4;
        image->mRows = 2;
    }
    std::unique_ptr<Image> image;
};

TEST_F(GraphicsCelTest, CelByNumberAndByColumnAndRow)
{
    Graphics g(nullptr);
    g.DrawImageCel(image.get(), 10, 20, 5);
    // Cel numbers run along the rows: 5 % 4 = 1 is the column and 5 / 4 = 1 the row, so the source
    // starts at (32, 32).
    EXPECT_QUAD(OnlyQuad(128, 64), 10, 20, 32, 32, 32, 32, 32, 32);
    Tando::FlushGraphics();
    g.DrawImageCel(image.get(), 10, 20, 3, 1);
    EXPECT_QUAD(OnlyQuad(128, 64), 10, 20, 32, 32, 96, 32, 32, 32);
    PixelImage screen = ReadScreen();
    EXPECT_EQ(screen.At(10, 20), TandoTest::PatternPixel(96, 32));
}

TEST_F(GraphicsCelTest, OutsideTheGridDrawsNothing)
{
    Graphics g(nullptr);
    // Column and row are checked separately. Column 4 of row 0 would otherwise run on into cel 4,
    // the first of the second row.
    g.DrawImageCel(image.get(), 0, 0, 4, 0);
    g.DrawImageCel(image.get(), 0, 0, 0, 2);
    g.DrawImageCel(image.get(), 0, 0, -1, 0);
    g.DrawImageCel(image.get(), 0, 0, 0, -1);
    g.DrawImageCel(image.get(), 0, 0, -1);
    // The 4 x 2 grid ends at cel 7, so 8 is the first number outside it.
    g.DrawImageCel(image.get(), 0, 0, 8);
    g.DrawImageCel(image.get(), TRect<int>(0, 0, 32, 32), 4, 0);
    g.DrawImageCel(image.get(), TRect<int>(0, 0, 32, 32), -1);
    EXPECT_EQ(Tando::VertexCount, 0);
}

// Fast stretch tells the paths apart: a stretch asks for nearest sampling,
// the plain draw keeps the image's filter.
TEST_F(GraphicsCelTest, CelIntoARectangleStretchesOnlyWhenTheSizeDiffers)
{
    Graphics g(nullptr);
    g.SetFastStretch(true);
    // The target has the size of a cel, so the plain draw runs and the filter stays linear even
    // with fast stretch on. The 64 x 16 target below needs a stretch and switches it to nearest.
    g.DrawImageCel(image.get(), TRect<int>(10, 20, 32, 32), 1);
    EXPECT_QUAD(OnlyQuad(128, 64), 10, 20, 32, 32, 32, 0, 32, 32);
    EXPECT_TRUE(image->mLinearFilter);
    Tando::FlushGraphics();

    g.DrawImageCel(image.get(), TRect<int>(10, 20, 64, 16), 1, 1);
    EXPECT_QUAD(OnlyQuad(128, 64), 10, 20, 64, 16, 32, 32, 32, 32);
    EXPECT_FALSE(image->mLinearFilter);
}

// An image description with 0 rows and columns: one cel, the whole image.
TEST_F(GraphicsCelTest, ZeroRowsAndColumnsMakeOneCel)
{
    // A count of 0 is treated as 1, so the cel is 128 x 64 and number 1 is already outside.
    image->mColumns = 0;
    image->mRows = 0;
    Graphics g(nullptr);
    g.DrawImageCel(image.get(), 0, 0, 0);
    EXPECT_QUAD(OnlyQuad(128, 64), 0, 0, 128, 64, 0, 0, 128, 64);
    Tando::FlushGraphics();
    g.DrawImageCel(image.get(), 0, 0, 1);
    g.DrawImageCel(image.get(), TRect<int>(0, 0, 5, 5), 0, 1);
    EXPECT_EQ(Tando::VertexCount, 0);
}

// A box from a 30 x 30 image (corners and middle slices of 10).
class GraphicsBoxTest : public GraphicsImagesTest {
protected:
    void SetUp() override
    {
        // The image is made after the base set-up has chosen the texture sides; 30 pixels then
        // need a texture of 32.
        GraphicsImagesTest::SetUp();
        image = TandoTest::MakePatternImage(30, 30);
    }

    // Quads whose destination is the rectangle.
    static int Count(const std::vector<BatchQuad>& quads, float x, float y, float w, float h)
    {
        // The comparison is exact, which suits the whole-pixel positions here. Each match adds 1,
        // so a tile drawn twice is seen as 2.
        int n = 0;
        for (const BatchQuad& q : quads)
            n += q.x == x && q.y == y && q.w == w && q.h == h;
        return n;
    }

    std::unique_ptr<Image> image;
};

TEST_F(GraphicsBoxTest, BoxTilesEdgesAndCentre)
{
    Graphics g(nullptr);
    g.DrawImageBox(TRect<int>(0, 0, 100, 50), image.get());
    std::vector<BatchQuad> quads = Quads(32, 32);
    // There are 4 corners; the top and bottom runs hold (100 - 20) / 10 = 8 tiles each, the sides
    // (50 - 20) / 10 = 3 each, and the centre 8 * 3 = 24.
    ASSERT_EQ(quads.size(), 4u + 8u + 8u + 3u + 3u + 24u);
    float area = 0;
    int top = 0, bottom = 0, left = 0, right = 0, centre = 0;
    for (const BatchQuad& q : quads) {
        area += q.w * q.h;
        EXPECT_GE(q.x, 0);
        EXPECT_LE(q.x + q.w, 100);
        // The ranges leave out the corner tiles, which start at 0 and 90, so that each tile is
        // counted in one group at most.
        top += q.y == 0 && q.x >= 10 && q.x < 90;
        bottom += q.y == 40 && q.x >= 10 && q.x < 90;
        left += q.x == 0 && q.y >= 10 && q.y < 40;
        right += q.x == 90 && q.y >= 10 && q.y < 40;
        centre += q.x >= 10 && q.x < 90 && q.y >= 10 && q.y < 40;
    }
    // Tiled without overlap or gap.
    EXPECT_EQ(area, 100.0f * 50.0f);
    EXPECT_EQ(top, 8);
    EXPECT_EQ(bottom, 8);
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 3);
    EXPECT_EQ(centre, 24);
    for (float x : {0.0f, 90.0f})
        for (float y : {0.0f, 40.0f})
            EXPECT_EQ(Count(quads, x, y, 10, 10), 1) << x << ", " << y;
    // The last tile of the top run ends at 90; the side runs are cut at 40.
    EXPECT_EQ(Count(quads, 80, 0, 10, 10), 1);
    EXPECT_EQ(Count(quads, 0, 30, 10, 10), 1);

    PixelImage screen = ReadScreen();
    // Corners keep their own part of the source: (95, 45) lies 5 pixels into the corner at (90,
    // 40), and the source corner starts at (20, 20).
    EXPECT_EQ(screen.At(95, 45), TandoTest::PatternPixel(25, 25));
    EXPECT_EQ(screen.At(15, 5), TandoTest::PatternPixel(15, 5));
    EXPECT_EQ(screen.At(85, 5), TandoTest::PatternPixel(15, 5));
    // In a repeated part the pixel depends on its place in the tile: 55 and 35 are both 5 into a
    // tile, so the middle slice shows its pixel (15, 15).
    EXPECT_EQ(screen.At(55, 35), TandoTest::PatternPixel(15, 15));
    EXPECT_EQ(screen.At(100, 0), Pixel{});
    EXPECT_EQ(screen.At(0, 50), Pixel{});
}

TEST_F(GraphicsBoxTest, NarrowBoxCutsItsOnlyTile)
{
    Graphics g(nullptr);
    g.DrawImageBox(TRect<int>(0, 0, 25, 30), image.get());
    std::vector<BatchQuad> quads = Quads(32, 32);
    EXPECT_EQ(Count(quads, 10, 0, 5, 10), 1);  // the top tile, 5 columns
    EXPECT_EQ(Count(quads, 10, 20, 5, 10), 1); // the bottom tile
    EXPECT_EQ(Count(quads, 15, 0, 10, 10), 1); // the top-right corner
    // Between the corners 25 - 20 = 5 columns and 30 - 20 = 10 rows are left, so each side and the
    // centre need a single tile.
    EXPECT_EQ(quads.size(), 4u + 1u + 1u + 1u + 1u + 1u);
}

TEST_F(GraphicsBoxTest, BoxFollowsTheTranslationAndTheClip)
{
    Graphics g(nullptr);
    g.Translate(100, 200);
    g.SetClipRect(0, 0, 60, 1000); // (100, 200, 60, ...)
    g.DrawImageBox(TRect<int>(0, 0, 100, 50), image.get());
    std::vector<BatchQuad> quads = Quads(32, 32);
    float area = 0;
    // Tiles across the clip edge are cut and those beyond it left out, so the area that remains is
    // the visible 60 columns times the full height of 50.
    for (const BatchQuad& q : quads) {
        EXPECT_GE(q.x, 100);
        EXPECT_LE(q.x + q.w, 160);
        EXPECT_GE(q.y, 200);
        area += q.w * q.h;
    }
    EXPECT_EQ(area, 60.0f * 50.0f);
}

TEST_F(GraphicsBoxTest, SourceTooNarrowForThreeSlicesDrawsNothing)
{
    Graphics g(nullptr);
    // A third of 0 is 0, and tiles without width or height could never fill a side.
    g.DrawImageBox(TRect<int>(0, 0, 0, 30), TRect<int>(0, 0, 100, 50), image.get());
    g.DrawImageBox(TRect<int>(0, 0, 30, 0), TRect<int>(0, 0, 100, 50), image.get());
    EXPECT_EQ(Tando::VertexCount, 0);
}

TEST_F(GraphicsBoxTest, BoxFromASourceRectangle)
{
    Graphics g(nullptr);
    // A 6 x 6 source at (12, 3): slices of 2.
    g.DrawImageBox(TRect<int>(12, 3, 6, 6), TRect<int>(0, 0, 6, 6), image.get());
    // The target has the size of the source, so each of the nine slices is drawn once at its own
    // size and the result is a plain copy.
    PixelImage screen = ReadScreen();
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(screen.At(i, j), TandoTest::PatternPixel(12 + i, 3 + j));
}

TEST_F(GraphicsImagesTest, ColouriseAndDrawMode)
{
    auto image = TandoTest::MakePatternImage(16, 16);
    Graphics g(nullptr);
    g.SetColor(Color(255, 0, 0, 128));
    g.DrawImage(image.get(), 0, 0);
    // The drawing colour is already set, but it does not reach images until colourizing is
    // switched on.
    EXPECT_EQ(TandoTest::ReadBatch()[0].color, 0xFFFFFFFFu); // untinted
    Tando::FlushGraphics();

    g.SetColorizeImages(true);
    g.SetDrawMode(1);
    g.DrawImage(image.get(), 0, 0);
    // The top byte is the alpha, 128 = 0x80, and the lowest is the red. Red went in as 255 and
    // comes out as 0x80, so it has been multiplied by the alpha.
    EXPECT_EQ(TandoTest::ReadBatch()[0].color, 0x80000080u);
    EXPECT_EQ(Tando::CurrentDrawingMode, 1);
    Tando::FlushGraphics();

    // A transparent drawing colour draws nothing, whatever the form.
    g.SetColor(Color(255, 0, 0, 0));
    Tando::Transform t;
    g.DrawImage(image.get(), 0, 0);
    g.DrawImage(image.get(), 0, 0, 20, 20);
    g.DrawImageF(image.get(), 0, 0);
    g.DrawImageMirror(image.get(), 0, 0, true);
    g.DrawImageRotated(image.get(), 0, 0, 1.0, nullptr);
    g.DrawImageTransformF(image.get(), t, 10, 10);
    g.DrawImageCel(image.get(), 0, 0, 0);
    g.DrawImageBox(TRect<int>(0, 0, 50, 50), image.get());
    // Colourizing is still on from above, which is why the alpha of 0 counts for images at all.
    EXPECT_EQ(Tando::VertexCount, 0);
    g.SetDrawMode(0);
}

} // namespace
