/*
 * Checks a 2D drawing context in three layers: its plain state, flat-coloured fills and lines, and
 * textured triangles. The state tests create contexts on the spot and compare fields, while the
 * drawing tests run on a renderer fixture and look both at the vertices waiting in the global
 * batch and at the pixels that come out. Drawing calls add to the batch, and reading a pixel or
 * flushing empties it, so an expected vertex count depends on what was drawn and read before it.
 * The transform stack is also global, which is why tests that push a transform pop it again before
 * they end.
 */
#include "TandoAppFramework/Graphics/Graphics.h"

#include "TandoAppFramework/Base/TandoTransform2D.h"
#include "TandoAppFramework/Base/TandoVector2.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/TriVertex.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "support/RendererTestFixture.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using Tando::Color;
using Tando::Graphics;
using Tando::TPoint;
using Tando::TRect;
using Tando::TriVertex;
using TandoTest::MakePixel;
using TandoTest::Pixel;

namespace {

// Alpha is zero here, so an untouched pixel differs from one painted opaque black, which reads 0,
// 0, 0, 255. The tint tests rely on that difference.
const Pixel kClear = MakePixel(0, 0, 0, 0);
const Pixel kRedPixel = MakePixel(255, 0, 0, 255);
const Pixel kGreenPixel = MakePixel(0, 255, 0, 255);
const Pixel kBluePixel = MakePixel(0, 0, 255, 255);
const Pixel kWhitePixel = MakePixel(255, 255, 255, 255);

Tando::TandoMatrix3 Translation(float x, float y)
{
    Tando::TandoTransform2D t;
    t.Translate(x, y);
    return t;
}

Tando::TandoMatrix3 Scaling(float x, float y)
{
    Tando::TandoTransform2D t;
    t.Scale(x, y);
    return t;
}

// Multiplies the matrix by the point, so the result shows the combined effect of a transform
// without drawing. With Translation(10, 0) the point (1, 0) gives x = 11.
Tando::TandoVector2 Apply(const Tando::TandoMatrix3& m, float x, float y)
{
    return m * Tando::TandoVector2(x, y);
}

// A 100 x 50 image context that never touches GL: the fields a render
// target of that size would have.
struct FakeTarget {
    Tando::MemoryImage image;
    FakeTarget()
    {
        image.mWidth = 100;
        image.mHeight = 50;
        // The texture is larger than the image on both axes, so code that took its bounds from the
        // texture would give 128 x 64 instead of 100 x 50.
        image.mTextureWidth = 128;
        image.mTextureHeight = 64;
    }
};

// ---------------------------------------------------------------------------
// State

TEST(GraphicsState, ANewScreenContextHasTheDefaultState)
{
    Graphics g;
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 1024, 768));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_EQ(g.mScaleX, 1.0f);
    EXPECT_EQ(g.mScaleY, 1.0f);
    EXPECT_EQ(g.mTransX, 0.0f);
    EXPECT_EQ(g.mTransY, 0.0f);
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_TRUE(g.mWriteColoredString);
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_FALSE(g.mFastStretch);
    EXPECT_FALSE(g.GetLinearBlend());
    EXPECT_EQ(g.mDestImage, nullptr);
    EXPECT_TRUE(g.Is3D());
}

TEST(GraphicsState, AnImageContextClipsToTheImageNotItsTexture)
{
    FakeTarget target;
    Graphics g(&target.image);
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 100, 50));
    g.SetClipRect(-10, -10, 500, 500);
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 100, 50));
}

TEST(GraphicsState, ClipRectsAreMovedByTheTranslationAndNeverGrow)
{
    struct Case {
        const char* name;
        float transX, transY;
        TRect<int> first;  // ClipRect
        TRect<int> second; // a second ClipRect
        TRect<int> expected;
    };
    // The translation moves both rectangles before they are intersected with the current clip. In
    // "narrowed twice" the second rectangle spans 50 to 150, but the first clip ends at 100, which
    // leaves a width of 50. A gap between the rectangles gives all zeros, while a shared edge
    // keeps its position and height with a width of 0.
    const Case cases[] = {
        {"translated", 10, 5, {0, 0, 100, 100}, {0, 0, 100, 100}, {10, 5, 100, 100}},
        // 10.5 gives 10 and -0.5 gives 0, not -1.
        {"half pixels are cut toward zero", 0.5f, -0.5f, {10, 0, 5, 5}, {10, 0, 5, 5}, {10, 0, 5, 5}},
        {"narrowed twice", 0, 0, {0, 0, 100, 100}, {50, 50, 100, 100}, {50, 50, 50, 50}},
        {"disjoint becomes empty", 0, 0, {0, 0, 10, 10}, {20, 20, 10, 10}, {0, 0, 0, 0}},
        {"touching keeps a zero-wide strip", 0, 0, {0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}},
        {"off the screen", 0, 0, {-50, -50, 100, 100}, {-50, -50, 100, 100}, {0, 0, 50, 50}},
    };
    for (const Case& c : cases) {
        Graphics g;
        g.mTransX = c.transX;
        g.mTransY = c.transY;
        g.ClipRect(c.first);
        g.ClipRect(c.second);
        EXPECT_EQ(g.mClipRect, c.expected) << c.name;
    }
}

// ClipRect narrows the current clip, so it cannot recover from an empty one. SetClipRect
// intersects with the full destination instead, and so can replace an empty or smaller clip with a
// larger one.
TEST(GraphicsState, SetClipRectStartsFromTheWholeDestination)
{
    Graphics g;
    g.SetClipRect(0, 0, 0, 0);
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 0, 0));
    g.ClipRect(0, 0, 100, 100);
    EXPECT_EQ(g.mClipRect.mWidth, 0) << "an empty clip stays empty";
    g.SetClipRect(TRect<int>(5, 6, 7, 8));
    EXPECT_EQ(g.mClipRect, TRect<int>(5, 6, 7, 8));
    g.ClearClipRect();
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 1024, 768));
}

// SetScale adds the current translation to the origin it is given and stores the sum, so a later
// Translate leaves the stored origin alone. After both translations the offset is (110, 60), and
// the origin (5, 6) becomes (115, 66). The second Translate moves by 10 although the scale is 2
// and 3 at that point.
TEST(GraphicsState, TheScaleOriginIsStoredAbsolute)
{
    Graphics g;
    g.Translate(100, 50);
    g.SetScale(2, 3, 0, 0);
    EXPECT_EQ(g.mScaleX, 2.0f);
    EXPECT_EQ(g.mScaleY, 3.0f);
    EXPECT_EQ(g.mScaleOrigX, 100.0f);
    EXPECT_EQ(g.mScaleOrigY, 50.0f);
    g.Translate(10, 10);
    EXPECT_EQ(g.mScaleOrigX, 100.0f);
    EXPECT_EQ(g.mScaleOrigY, 50.0f);
    g.SetScale(1, 1, 5, 6);
    EXPECT_EQ(g.mScaleOrigX, 115.0f);
    EXPECT_EQ(g.mScaleOrigY, 66.0f);
}

// Three nested pushes are undone one level at a time, in reverse order. The changes are spread
// over the levels so that a field missing from the saved state shows up at the pop that should
// have restored it.
TEST(GraphicsState, PushedStatesComeBackExactly)
{
    FakeTarget target;
    Graphics g;
    g.PopState(); // nothing pushed: nothing changes
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 1024, 768));

    g.SetColor(Color(1, 2, 3, 4));
    g.PushState();
    g.Translate(5, 5);
    g.SetDrawMode(1);
    g.SetColorizeImages(true);
    g.PushState();
    g.mDestImage = &target.image;
    g.SetLinearBlend(true);
    g.SetFastStretch(true);
    g.mWriteColoredString = false;
    g.PushState();
    g.SetClipRect(1, 1, 1, 1);

    // Undoes just the clip change. The destination image and the flags were set before the third
    // push, so they must survive this pop.
    g.PopState();
    EXPECT_EQ(g.mDestImage, &target.image);
    EXPECT_TRUE(g.GetLinearBlend());
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 1024, 768));
    g.PopState();
    EXPECT_EQ(g.mDestImage, nullptr);
    EXPECT_FALSE(g.GetLinearBlend());
    EXPECT_FALSE(g.mFastStretch);
    EXPECT_TRUE(g.mWriteColoredString);
    EXPECT_TRUE(g.GetColorizeImages());
    g.PopState();
    EXPECT_EQ(g.mTransX, 0.0f);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
}

// At the time of copying the translation is (13, 14) and the source holds one saved state at (3,
// 4). Popping on a copy must leave 13 or 14 in place, because the saved state stays with the
// source.
TEST(GraphicsState, ACopyHasTheStateButNoPushedStates)
{
    Graphics g;
    g.Translate(3, 4);
    g.PushState();
    g.Translate(10, 10);

    Graphics copy(g);
    EXPECT_EQ(copy.mTransX, 13.0f);
    copy.PopState();
    EXPECT_EQ(copy.mTransX, 13.0f);

    std::unique_ptr<Graphics> created(g.Create());
    EXPECT_EQ(created->mTransY, 14.0f);
    created->PopState();
    EXPECT_EQ(created->mTransY, 14.0f);

    Graphics assigned;
    // Gives the target a saved state of its own with translation 0. Assignment has to drop it, or
    // the PopState below would bring 0 back instead of leaving 13.
    assigned.PushState();
    assigned = g;
    EXPECT_EQ(assigned.mTransX, 13.0f);
    assigned.PopState();
    EXPECT_EQ(assigned.mTransX, 13.0f);

    // The source still has its saved state after being copied three ways, so it returns to 3.
    g.PopState();
    EXPECT_EQ(g.mTransX, 3.0f);
}

TEST(GraphicsState, ConcatenatedTransformsApplyTheOlderFirst)
{
    // The stack is shared by the whole program rather than held by a context, so it is emptied
    // first to make the sizes and the back element below predictable.
    Tando::gTransformStack.clear();
    Graphics::PopTransform(); // empty: nothing happens
    EXPECT_TRUE(Graphics::GetTransformStack().empty());

    Tando::TandoMatrix3 m = Translation(10, 0);
    Tando::TandoMatrix3 n = Scaling(2, 1);
    Graphics::PushTransform(m, true);
    ASSERT_EQ(Tando::gTransformStack.size(), 1u);
    EXPECT_EQ(Apply(Tando::gTransformStack.back(), 1, 0).x, 11.0f);
    // The translation acts first and the scale second: (1 + 10) * 2 = 22. The opposite order would
    // give 1 * 2 + 10 = 12.
    Graphics::PushTransform(n, true);
    EXPECT_EQ(Apply(Tando::gTransformStack.back(), 1, 0).x, 22.0f);
    // Without concatenation the new matrix stands alone, so 1 * 2 = 2. The entries beneath it are
    // kept, and two pops bring the plain translation back.
    Graphics::PushTransform(n, false);
    EXPECT_EQ(Apply(Tando::gTransformStack.back(), 1, 0).x, 2.0f);
    Graphics::PopTransform();
    Graphics::PopTransform();
    EXPECT_EQ(Apply(Tando::gTransformStack.back(), 1, 0).x, 11.0f);
    Graphics::PopTransform();
    EXPECT_TRUE(Tando::gTransformStack.empty());
}

// A colour of 0 marks a vertex without a colour of its own, which then takes the colour of the
// drawing call. Both constructors have to leave it at 0 for that to work.
TEST(TriVertex, StartsInTheColourOfTheCall)
{
    TriVertex a;
    EXPECT_EQ(a.color, 0u);
    TriVertex b(1, 2, 0.25f, 0.5f);
    EXPECT_EQ(b.x, 1.0f);
    EXPECT_EQ(b.y, 2.0f);
    EXPECT_EQ(b.u, 0.25f);
    EXPECT_EQ(b.v, 0.5f);
    EXPECT_EQ(b.color, 0u);
}

// ---------------------------------------------------------------------------
// Drawing

class GraphicsTest : public TandoTest::RendererTest {
protected:
    Graphics mG; // the screen
};

TEST_F(GraphicsTest, EmptyOrInvisibleFillsAddNothing)
{
    struct Case {
        int w, h, alpha;
    };
    const Case cases[] = {{10, 0, 255}, {0, 10, 255}, {-5, 10, 255}, {10, -1, 255}, {10, 10, 0}};
    // Nothing is flushed between the cases, so the count is cumulative: one case that added
    // vertices would also make the later ones fail.
    for (const Case& c : cases) {
        mG.SetColor(Color(255, 0, 0, c.alpha));
        mG.FillRect(0, 0, c.w, c.h);
        EXPECT_EQ(Tando::VertexCount, 0) << c.w << "x" << c.h << " alpha " << c.alpha;
    }
    mG.SetColor(Color(255, 0, 0, 0));
    mG.DrawRect(0, 0, 10, 10);
    EXPECT_EQ(Tando::VertexCount, 0);
    const TPoint<int> triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    mG.PolyFill(triangle, 3);
    EXPECT_EQ(Tando::VertexCount, 0);
}

// The corner 10 + 0.5 is cut to 10 and the size stays 4, so the fill covers pixels 10 to 13 on
// both axes.
TEST_F(GraphicsTest, FillRectCutsTheTranslatedCornerTowardZero)
{
    mG.SetColor(Color(255, 0, 0));
    mG.mTransX = 0.5f;
    mG.mTransY = 0.5f;
    mG.FillRect(10, 10, 4, 4);
    EXPECT_EQ(At(10, 10), kRedPixel);
    EXPECT_EQ(At(13, 13), kRedPixel);
    EXPECT_EQ(At(9, 9), kClear);
    EXPECT_EQ(At(14, 14), kClear);
}

TEST_F(GraphicsTest, FillRectIsCutByTheClip)
{
    mG.SetColor(Color(0, 255, 0));
    mG.SetClipRect(0, 0, 100, 100);
    mG.FillRect(90, 90, 20, 20);
    EXPECT_EQ(At(90, 90), kGreenPixel);
    EXPECT_EQ(At(99, 99), kGreenPixel);
    EXPECT_EQ(At(100, 99), kClear);
    EXPECT_EQ(At(99, 100), kClear);
    EXPECT_EQ(At(89, 95), kClear);

    // Wholly outside: six invisible vertices, nothing drawn.
    mG.FillRect(200, 200, 10, 10);
    // The count is 6 and not 12 because the pixel reads above already sent the first fill's
    // vertices out of the batch.
    EXPECT_EQ(Tando::VertexCount, 6);
    EXPECT_EQ(At(205, 205), kClear);
    EXPECT_EQ(At(0, 0), kClear);

    // An empty clip draws nothing until it is reset.
    mG.SetClipRect(0, 0, 0, 0);
    mG.FillRect(300, 300, 10, 10);
    EXPECT_EQ(At(305, 305), kClear);
    mG.ClearClipRect();
    mG.FillRect(300, 300, 10, 10);
    EXPECT_EQ(At(305, 305), kGreenPixel);
}

// A width of 10 from x = 20 paints columns 20 to 30, eleven pixels, and a height of 5 from y = 30
// ends on row 35. The 24 vertices match four edges at the six vertices a filled rectangle takes.
TEST_F(GraphicsTest, DrawRectOutlinesOnePixelBeyondTheSize)
{
    mG.SetColor(Color(0, 0, 255));
    mG.Translate(20, 30);
    mG.DrawRect(0, 0, 10, 5);
    EXPECT_EQ(Tando::VertexCount, 24);
    for (int x = 20; x <= 30; ++x) {
        EXPECT_EQ(At(x, 30), kBluePixel) << x;
        EXPECT_EQ(At(x, 35), kBluePixel) << x;
    }
    for (int y = 31; y <= 34; ++y) {
        EXPECT_EQ(At(20, y), kBluePixel) << y;
        EXPECT_EQ(At(30, y), kBluePixel) << y;
        EXPECT_EQ(At(25, y), kClear) << y;
    }
    EXPECT_EQ(At(31, 30), kClear);
    EXPECT_EQ(At(20, 36), kClear);
    EXPECT_EQ(At(19, 32), kClear);
}

// The line reaches far beyond the 10 x 10 clip and ignores the pushed translation, which would
// have put it at y = 250. FillRect under the same settings obeys both.
TEST_F(GraphicsTest, LinesAreNeitherClippedNorTransformed)
{
    mG.SetColor(Color(255, 255, 255));
    mG.SetClipRect(0, 0, 10, 10);
    Graphics::PushTransform(Translation(100, 50), true);
    mG.DrawLine(0, 200, 300, 200);
    mG.FillRect(0, 0, 4, 4);
    Graphics::PopTransform();

    // The line lies on the boundary between rows 199 and 200.
    Pixel upper = At(150, 199);
    Pixel lower = At(150, 200);
    EXPECT_TRUE(upper == kWhitePixel || lower == kWhitePixel) << upper << " " << lower;
    EXPECT_EQ(At(150, 250), kClear) << "not moved by the transform";
    // The fill was clipped first, then moved out of the clip.
    EXPECT_EQ(At(101, 51), kWhitePixel);
    EXPECT_EQ(At(1, 1), kClear);
}

// Unlike the fills, DrawLine does not drop a colour with alpha 0. Its two vertices still enter the
// batch and simply leave no mark.
TEST_F(GraphicsTest, ALineInATransparentColourIsBatchedButInvisible)
{
    mG.SetColor(Color(255, 255, 255, 0));
    mG.DrawLine(0, 100, 300, 100);
    EXPECT_EQ(Tando::VertexCount, 2);
    EXPECT_EQ(At(150, 99), kClear);
    EXPECT_EQ(At(150, 100), kClear);
}

// A polygon of n corners becomes n - 2 triangles sharing a corner. Two corners give nothing, the
// triangle adds 3 vertices and the square 6, for a running total of 9. The square's right edge at
// 240 is not painted, so its last column is 239.
TEST_F(GraphicsTest, PolyFillFansTheClippedPolygon)
{
    mG.SetColor(Color(255, 0, 0));
    const TPoint<int> two[] = {{0, 0}, {10, 0}};
    mG.PolyFill(two, 2);
    EXPECT_EQ(Tando::VertexCount, 0);

    const TPoint<int> triangle[] = {{100, 100}, {140, 100}, {100, 140}};
    mG.PolyFill(triangle, 3);
    EXPECT_EQ(Tando::VertexCount, 3);

    const TPoint<int> square[] = {{200, 100}, {240, 100}, {240, 140}, {200, 140}};
    mG.PolyFill(square, 4);
    EXPECT_EQ(Tando::VertexCount, 9);

    EXPECT_EQ(At(105, 105), kRedPixel);
    EXPECT_EQ(At(135, 135), kClear);
    EXPECT_EQ(At(200, 100), kRedPixel);
    EXPECT_EQ(At(239, 139), kRedPixel);
    EXPECT_EQ(At(240, 120), kClear);
}

// The order is the reverse of FillRect's, which clips before it transforms. Here the left edge
// lands at 0 + 10 + 80 = 90 and the right edge at 130, where the clip cuts it to 120. Clipping
// first would have let the square run on to 130.
TEST_F(GraphicsTest, PolyFillIsTransformedThenClipped)
{
    mG.SetColor(Color(0, 255, 0));
    mG.SetClipRect(0, 0, 120, 768);
    mG.Translate(10, 0);
    Graphics::PushTransform(Translation(80, 0), true);
    const TPoint<int> square[] = {{0, 10}, {40, 10}, {40, 50}, {0, 50}};
    mG.PolyFill(square, 4);
    Graphics::PopTransform();
    EXPECT_EQ(At(90, 10), kGreenPixel);
    EXPECT_EQ(At(119, 49), kGreenPixel);
    EXPECT_EQ(At(120, 30), kClear);
    EXPECT_EQ(At(89, 30), kClear);
}

TEST_F(GraphicsTest, APolygonOfMoreCornersThanTheBatchHoldsIsFilledWhole)
{
    // A convex 9000-gon: its fan has 26994 vertices, three batches' worth.
    const int n = 9000;
    const double radius = 300.0;
    std::vector<TPoint<int>> points;
    // Corners are rounded to whole pixels on a circle about 1885 pixels around, so many neighbours
    // coincide. The fill must cope with repeated corners and zero-area triangles.
    for (int i = 0; i < n; ++i) {
        double a = 2.0 * M_PI * i / n;
        points.emplace_back(static_cast<int>(std::lround(512 + radius * std::cos(a))),
                            static_cast<int>(std::lround(384 + radius * std::sin(a))));
    }
    mG.SetColor(Color(0, 0, 255));
    mG.PolyFill(points.data(), n);
    EXPECT_LE(Tando::VertexCount, Tando::BATCH_VERTEX_CAPACITY);
    Tando::FlushGraphics();
    EXPECT_GE(DrawCalls(), 4u);

    // The probes sit 10 pixels inside and outside the radius of 300, far enough from the edge that
    // rounding of the corners cannot change the result. Going round in steps of 15 degrees would
    // reveal a wedge lost between two batches.
    for (double deg = 0; deg < 360; deg += 15) {
        double a = deg * M_PI / 180.0;
        int x = static_cast<int>(512 + 290 * std::cos(a));
        int y = static_cast<int>(384 + 290 * std::sin(a));
        EXPECT_EQ(At(x, y), kBluePixel) << deg;
        x = static_cast<int>(512 + 310 * std::cos(a));
        y = static_cast<int>(384 + 310 * std::sin(a));
        EXPECT_EQ(At(x, y), kClear) << deg;
    }
    EXPECT_EQ(At(512, 384), kBluePixel);
}

TEST_F(GraphicsTest, NormalBlendingIsPremultiplied)
{
    mG.SetColor(Color(255, 255, 255));
    mG.FillRect(0, 0, 10, 10);
    mG.SetColor(Color(255, 0, 0, 128));
    mG.FillRect(0, 0, 10, 10);
    mG.FillRect(20, 0, 10, 10);
    // Over white: 128 + 255 * 127 / 255 in red, 255 * 127 / 255 elsewhere.
    Pixel over = At(5, 5);
    EXPECT_EQ(over.r, 255);
    EXPECT_NEAR(over.g, 127, 1);
    EXPECT_NEAR(over.b, 127, 1);
    EXPECT_EQ(over.a, 255);
    // Over transparent black the premultiplied colour lands as it is.
    Pixel alone = At(25, 5);
    EXPECT_EQ(alone, MakePixel(128, 0, 0, 128));
}

// Draw mode 1 adds the source, scaled by its alpha, to what is there. White at alpha 128
// contributes 128 to each channel: red 100 + 128 = 228, green 100 + 128 = 228, while blue 200 +
// 128 = 328 stops at 255.
TEST_F(GraphicsTest, AdditiveBlendingAddsTheColours)
{
    mG.SetColor(Color(100, 0, 0));
    mG.FillRect(0, 0, 10, 10);
    mG.SetDrawMode(1);
    mG.SetColor(Color(0, 100, 200, 255));
    mG.FillRect(0, 0, 10, 10);
    mG.SetColor(Color(255, 255, 255, 128));
    mG.FillRect(0, 0, 10, 10);
    Pixel p = At(5, 5);
    EXPECT_EQ(p.r, 228);
    EXPECT_EQ(p.g, 228);
    EXPECT_EQ(p.b, 255);
    EXPECT_EQ(p.a, 255);
}

// The fill is still in the batch when Clear is called, so it must not surface afterwards. The
// probed pixel lies outside the 5 x 5 clip, which shows that Clear ignores the clip.
TEST_F(GraphicsTest, ClearWipesWhatWasDrawnBeforeIt)
{
    mG.SetColor(Color(255, 0, 0));
    mG.FillRect(10, 10, 10, 10);
    mG.SetClipRect(0, 0, 5, 5);
    mG.Clear();
    EXPECT_EQ(At(15, 15), kClear);
}

TEST_F(GraphicsTest, AnImageContextDrawsIntoTheImageAndFlushesWhenDestroyed)
{
    Tando::MemoryImage target;
    target.Create(100, 50, PIXEL_FORMAT_RGBA8888);
    {
        // The inner scope ends the context while vertices are pending. The image is declared
        // outside it, so it outlives the context and the flush on destruction still has a target.
        Graphics onImage(&target);
        onImage.SetColor(Color(0, 255, 0));
        onImage.FillRect(0, 0, 100, 50);
        onImage.SetClipRect(0, 0, 10, 10);
        onImage.Clear(); // the whole image, whatever the clip
        onImage.FillRect(0, 0, 4, 4);
        EXPECT_GT(Tando::VertexCount, 0);
    }
    EXPECT_EQ(Tando::VertexCount, 0) << "destroying an image context flushes";

    Graphics onImage(&target);
    // Makes the image the current target, because the raw reads below take whatever framebuffer is
    // bound. The point (1, 1) lies in the small fill, and (50, 20) was green until Clear wiped it
    // outside the clip.
    onImage.SetupDestContext();
    Pixel inside;
    Pixel outside;
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &inside);
    glReadPixels(50, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &outside);
    EXPECT_EQ(inside, kGreenPixel);
    EXPECT_EQ(outside, kClear);

    // A screen context leaves the batch alone.
    {
        Graphics screen;
        screen.SetColor(Color(0, 255, 0));
        screen.FillRect(0, 0, 4, 4);
    }
    EXPECT_EQ(Tando::VertexCount, 6);
}

// ---------------------------------------------------------------------------
// Textured triangles

class TexturedTrianglesTest : public GraphicsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the image is created, and TearDown goes the other way round,
        // so the image exists only while the renderer does.
        GraphicsTest::SetUp();
        // 4 x 4 texels: red, green, blue and white quarters.
        uint8_t pixels[4 * 4 * 4];
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const Pixel& p = y < 2 ? (x < 2 ? kRedPixel : kGreenPixel) : (x < 2 ? kBluePixel : kWhitePixel);
                uint8_t* out = pixels + (y * 4 + x) * 4;
                out[0] = p.r;
                out[1] = p.g;
                out[2] = p.b;
                out[3] = p.a;
            }
        }
        mImage = std::make_unique<Tando::Image>(PIXEL_FORMAT_RGBA8888, 4, 4, pixels);
    }

    void TearDown() override
    {
        // Pending vertices may still use the image's texture, so they are drawn before the image
        // is released.
        Tando::FlushGraphics();
        mImage.reset();
        GraphicsTest::TearDown();
    }

    // The whole image as a quad of two triangles at (x, y), size x size.
    static void Quad(TriVertex (*tris)[3], float x, float y, float size)
    {
        tris[0][0] = TriVertex(x, y, 0, 0);
        tris[0][1] = TriVertex(x + size, y, 1, 0);
        tris[0][2] = TriVertex(x, y + size, 0, 1);
        tris[1][0] = TriVertex(x + size, y, 1, 0);
        tris[1][1] = TriVertex(x, y + size, 0, 1);
        tris[1][2] = TriVertex(x + size, y + size, 1, 1);
    }

    std::unique_ptr<Tando::Image> mImage;
};

// At 64 pixels for 4 texels each texel covers 16 pixels, and the colours meet at offset 32. The
// probes at offsets 8 and 55 stay well inside a quarter, away from the seams.
TEST_F(TexturedTrianglesTest, TheTextureLandsOnTheRightPixels)
{
    TriVertex tris[2][3];
    Quad(tris, 0, 0, 64);
    mG.Translate(100, 200);
    mG.DrawTrianglesTex(mImage.get(), tris, 2);
    EXPECT_EQ(At(108, 208), kRedPixel);
    EXPECT_EQ(At(155, 208), kGreenPixel);
    EXPECT_EQ(At(108, 255), kBluePixel);
    EXPECT_EQ(At(155, 255), kWhitePixel);
    EXPECT_EQ(At(164, 230), kClear);
    EXPECT_EQ(At(99, 230), kClear);
}

TEST_F(TexturedTrianglesTest, TheDrawingColourTintsOnlyWhenColourisingImages)
{
    TriVertex tris[2][3];
    Quad(tris, 0, 0, 64);
    // Opaque black would turn the image black if it were applied, so a white pixel proves that the
    // drawing colour is ignored while colourising is off.
    mG.SetColor(Color(0, 0, 0, 255));
    mG.DrawTrianglesTex(mImage.get(), tris, 2);
    EXPECT_EQ(At(56, 56), kWhitePixel) << "untinted";

    Quad(tris, 100, 0, 64);
    mG.SetColorizeImages(true);
    mG.SetColor(Color(255, 0, 0, 255));
    mG.DrawTrianglesTex(mImage.get(), tris, 2);
    EXPECT_EQ(At(156, 56), kRedPixel) << "white texel tinted red";
    // Tinting multiplies channel by channel. Green (0, 255, 0) times red (255, 0, 0) leaves no
    // colour, but the alpha stays 255, so the pixel is opaque black rather than clear.
    EXPECT_EQ(At(156, 8), MakePixel(0, 0, 0, 255)) << "green texel times red";
}

TEST_F(TexturedTrianglesTest, AVertexColourOfItsOwnOverridesTheCall)
{
    TriVertex tris[2][3];
    Quad(tris, 0, 0, 64);
    for (auto& tri : tris)
        for (TriVertex& v : tri)
            v.color = 0x00FF0000u; // alpha byte 0 counts as opaque
    // Colourising is off, yet the vertex colour still applies: the switch governs the context's
    // drawing colour, not a colour stored in a vertex.
    mG.SetColorizeImages(false);
    mG.DrawTrianglesTex(mImage.get(), tris, 2);
    EXPECT_EQ(At(56, 56), kRedPixel);
    EXPECT_EQ(At(8, 56), MakePixel(0, 0, 0, 255)) << "blue texel times red";
}

TEST_F(TexturedTrianglesTest, OneTriangleTakesTheContextsTranslation)
{
    // The texture coordinates run from 0.5 to 1, so the triangle samples just the white quarter.
    // The probe at offset (38, 38) is beyond the slanted edge, where the two offsets add up to 40.
    TriVertex a(0, 0, 0.5f, 0.5f);
    TriVertex b(40, 0, 1, 0.5f);
    TriVertex c(0, 40, 0.5f, 1);
    mG.Translate(300, 300);
    mG.DrawTriangleTex(a, b, c, Color(255, 255, 255), 0, mImage.get(), false);
    EXPECT_EQ(At(302, 302), kWhitePixel);
    EXPECT_EQ(At(338, 338), kClear);

    mG.Translate(100, 0);
    // This shorter overload must add the translation as well. It is now 400 across, so the same
    // corners land 100 pixels further right.
    mG.DrawTriangleTex(mImage.get(), a, b, c);
    EXPECT_EQ(At(402, 302), kWhitePixel);
}

TEST_F(TexturedTrianglesTest, LongListsGoInGroupsThatFitTheBatch)
{
    // 6000 tiny triangles: groups of 2698, 2698 and 604, one draw each.
    std::vector<TriVertex> corners(6000 * 3);
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] = TriVertex(static_cast<float>(i % 3), static_cast<float>(i % 2), 0, 0);
    // Views the flat array as rows of three corners, which needs a length divisible by three.
    auto tris = reinterpret_cast<const TriVertex(*)[3]>(corners.data());
    mG.DrawTrianglesTex(mImage.get(), tris, 6000);
    // The first two groups have already been drawn, and the last one waits in the batch: 6000 - 2
    // * 2698 = 604 triangles, or 1812 vertices. The flush below makes the third draw.
    EXPECT_EQ(Tando::VertexCount, 604 * 3);
    Tando::FlushGraphics();
    EXPECT_EQ(DrawCalls(), 3u);

    // A null image draws nothing.
    mG.DrawTrianglesTex(nullptr, tris, 10);
    EXPECT_EQ(Tando::VertexCount, 0);
}

} // namespace
