/*
 * Checks polygon clipping, first against a single edge and then against a whole rectangle. The
 * early tests call the interpolation, one edge step and one closed pass over a vertex list
 * directly, and pin down the order of the vertices. The later ones draw a polygon through a clip
 * rectangle and read the resulting triangles back from the vertex batch, judging them by count,
 * bounding box, area, texture range or colour. Each drawing test calls SetupDraw and FlushGraphics
 * first, so that the batch holds its own polygon alone.
 */
#include "TandoAppFramework/Graphics/PointClipper.h"

#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "support/ImageDrawTestSupport.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

using Tando::TRect;
using Tando::VERTEX;
using Tando::VertexList;
using TandoTest::BatchVertexF;

namespace {

// Colours here are 0xAARRGGBB, while the batch holds red in the low byte. The default opaque grey
// reads the same in both orders and is unchanged by premultiplying, so tests that use it can
// ignore both steps.
VERTEX V(float x, float y, unsigned int color = 0xFF808080u, float u = 0.0f, float v = 0.0f)
{
    VERTEX vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.color = color;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// The quad (x0, y0)-(x1, y1) going around, with u and v running 0 to 1.
VertexList Quad(float x0, float y0, float x1, float y1)
{
    // The corners must follow the outline, since clipping takes neighbours in the list, and the
    // last with the first, as the polygon's edges.
    VertexList list;
    list.push_back(V(x0, y0, 0xFF808080u, 0.0f, 0.0f));
    list.push_back(V(x1, y0, 0xFF808080u, 1.0f, 0.0f));
    list.push_back(V(x1, y1, 0xFF808080u, 1.0f, 1.0f));
    list.push_back(V(x0, y1, 0xFF808080u, 0.0f, 1.0f));
    return list;
}

TEST(PointClipperTest, GetCoord)
{
    VERTEX v = V(3.5f, -2.0f);
    EXPECT_EQ(Tando::GetCoord(v, 0), 3.5f);
    EXPECT_EQ(Tando::GetCoord(v, 1), -2.0f);
    // An index other than 0 for x or 1 for y gives 0 instead of reading something else.
    EXPECT_EQ(Tando::GetCoord(v, 2), 0.0f);
    EXPECT_EQ(Tando::GetCoord(v, -1), 0.0f);
}

TEST(PointClipperTest, InterpolateBlendsPositionsCoordinatesAndColours)
{
    VERTEX a = V(0.0f, 10.0f, 0xFF10FF00u, 0.0f, 1.0f);
    VERTEX b = V(20.0f, 30.0f, 0x0020FF80u, 0.5f, 0.0f);
    VERTEX m = Tando::Interpolate(a, b, 0.5f);
    EXPECT_EQ(m.x, 10.0f);
    EXPECT_EQ(m.y, 20.0f);
    EXPECT_EQ(m.u, 0.25f);
    EXPECT_EQ(m.v, 0.5f);
    // Alpha 255 to 0 at a half: 127.5 cut to 127; red 16 to 32: 24; green
    // stays; blue 0 to 128: 64.
    EXPECT_EQ(m.color, 0x7F18FF40u);

    // Going down, each channel still cuts toward zero: 255 + (0 - 255) * 0.3.
    VERTEX c = Tando::Interpolate(V(0, 0, 0xFFFFFFFFu), V(0, 0, 0x00000000u), 0.3f);
    // 255 - 76.5 is 178.5, cut to 178 or 0xB2. Cutting the step to 76 before subtracting would
    // give 179, 0xB3.
    EXPECT_EQ(c.color, 0xB2B2B2B2u);

    VERTEX same = Tando::Interpolate(V(0, 0, 0x12345678u), V(4, 0, 0x12345678u), 0.75f);
    EXPECT_EQ(same.color, 0x12345678u);
    EXPECT_EQ(same.x, 3.0f);
}

TEST(PointClipperTest, ClipPointCases)
{
    // The comparison is the test for being outside: with std::less a coordinate below the bound is
    // out and one exactly on it is in.
    Tando::PointClipper<std::less<float>> left;
    VertexList out;
    // Inside to inside: the current vertex.
    left.ClipPoint(0, 10.0f, V(20, 0), V(30, 0), out);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].x, 30.0f);
    // Inside to outside: the crossing.
    out.clear();
    // x goes from 20 to 0 and meets the bound 10 halfway, so y, going from 0 to 4, is 2 there.
    left.ClipPoint(0, 10.0f, V(20, 0), V(0, 4), out);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].x, 10.0f);
    EXPECT_EQ(out[0].y, 2.0f);
    // Outside to inside: the crossing, then the current vertex.
    out.clear();
    // The same edge walked the other way must give the same crossing. Entering adds two vertices,
    // because the previous step, ending outside, did not add the current one.
    left.ClipPoint(0, 10.0f, V(0, 4), V(20, 0), out);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].x, 10.0f);
    EXPECT_EQ(out[0].y, 2.0f);
    EXPECT_EQ(out[1].x, 20.0f);
    // Outside to outside: nothing.
    out.clear();
    left.ClipPoint(0, 10.0f, V(0, 4), V(5, 0), out);
    EXPECT_EQ(out.size(), 0);

    // The far edges count a vertex exactly on the bound as outside.
    Tando::PointClipper<std::greater_equal<float>> right;
    // The current vertex sits on the bound and so counts as outside, yet the crossing falls on
    // that very point, so the corner is not lost.
    right.ClipPoint(0, 10.0f, V(0, 0), V(10, 0), out);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].x, 10.0f);
    out.clear();
    right.ClipPoint(1, 10.0f, V(0, 10), V(0, 11), out);
    EXPECT_EQ(out.size(), 0);
}

TEST(PointClipperTest, ClipPointsWalksTheClosedPolygonFromTheLastEdge)
{
    Tando::PointClipper<std::less<float>> top;
    VertexList out;
    VertexList one;
    one.push_back(V(0, 0));
    top.ClipPoints(1, 5.0f, one, out);
    // The list is not cleared before the next call, so it has to be empty here for the count of 4
    // below to hold.
    EXPECT_EQ(out.size(), 0);

    VertexList quad = Quad(0, 0, 10, 10);
    top.ClipPoints(1, 5.0f, quad, out);
    // Edge (3 -> 0) leaves, (0 -> 1) stays out, (1 -> 2) enters, (2 -> 3) stays in.
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0].x, 0.0f);
    EXPECT_EQ(out[0].y, 5.0f);
    EXPECT_EQ(out[1].x, 10.0f);
    EXPECT_EQ(out[1].y, 5.0f);
    EXPECT_EQ(out[2].x, 10.0f);
    EXPECT_EQ(out[2].y, 10.0f);
    EXPECT_EQ(out[3].x, 0.0f);
    EXPECT_EQ(out[3].y, 10.0f);
}

// The batch's triangles as a bounding box and a total area, with the
// texture coordinates at the box's corners.
struct Coverage {
    // The limits start reversed so that the first vertex replaces them all. An empty batch keeps
    // them and fails any comparison with a real box.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    float area = 0.0f;
    float minU = 1e9f, maxU = -1e9f, minV = 1e9f, maxV = -1e9f;
};

Coverage Cover(const std::vector<BatchVertexF>& batch)
{
    Coverage c;
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty batch from
    // wrapping around to a huge limit.
    for (size_t i = 0; i + 2 < batch.size(); i += 3) {
        const BatchVertexF& a = batch[i];
        const BatchVertexF& b = batch[i + 1];
        const BatchVertexF& d = batch[i + 2];
        // Half the cross product of two sides; fabs makes the winding irrelevant. Areas add up
        // without cancelling, so overlapping triangles would make the total too large.
        c.area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2.0f;
    }
    for (const BatchVertexF& v : batch) {
        c.minX = std::min(c.minX, v.x);
        c.maxX = std::max(c.maxX, v.x);
        c.minY = std::min(c.minY, v.y);
        c.maxY = std::max(c.maxY, v.y);
        c.minU = std::min(c.minU, v.u);
        c.maxU = std::max(c.maxU, v.u);
        c.minV = std::min(c.minV, v.v);
        c.maxV = std::max(c.maxV, v.v);
    }
    return c;
}

struct EdgeCase {
    const char* name;
    TRect<float> quad; // x, y, width, height
    int corners;       // of the clipped polygon
    TRect<float> kept;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// EdgeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrawPolyClippedTest : public TandoTest::ImageDrawTest, public ::testing::WithParamInterface<EdgeCase> {};

// The clip rectangle (10, 20, 100, 50): left 10, top 20, right 110, bottom 70.
TEST_P(DrawPolyClippedTest, QuadCrossingTheClip)
{
    const EdgeCase& c = GetParam();
    TRect<int> clip(10, 20, 100, 50);
    // A 2048-wide texture keeps the batch's 1/2048 texture steps exact.
    Tando::SetTextureSides(Tando::TextureSides::LIMITED_NPOT);
    std::vector<uint32_t> pixels(2048, 0xFFFFFFFFu);
    Tando::Image image(PIXEL_FORMAT_RGBA8888, 2048, 1, pixels.data());
    Tando::SetupDraw(&image, 0, true);
    Tando::FlushGraphics();

    // TRect holds a width and height, while Quad takes two opposite corners.
    VertexList quad = Quad(c.quad.mX, c.quad.mY, c.quad.mX + c.quad.mWidth, c.quad.mY + c.quad.mHeight);
    Tando::DrawPolyClipped(&clip, quad);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    // A polygon of n corners becomes a fan of n - 2 triangles with three vertices each, so 4
    // corners give 6.
    ASSERT_EQ(static_cast<int>(batch.size()), 3 * c.corners - 6);
    Coverage cover = Cover(batch);
    EXPECT_EQ(cover.minX, c.kept.mX);
    EXPECT_EQ(cover.minY, c.kept.mY);
    EXPECT_EQ(cover.maxX, c.kept.mX + c.kept.mWidth);
    EXPECT_EQ(cover.maxY, c.kept.mY + c.kept.mHeight);
    EXPECT_NEAR(cover.area, c.kept.mWidth * c.kept.mHeight, 0.01f);
    // The texture follows the cut: u and v run 0 to 1 across the whole quad.
    EXPECT_NEAR(cover.minU, (c.kept.mX - c.quad.mX) / c.quad.mWidth, 1.0f / 2048);
    // In the Right case the quad starts at 90, is 40 wide and is cut at 110, so u ends at 20 / 40
    // = 0.5. The tolerance is one texture step of the batch.
    EXPECT_NEAR(cover.maxU, (c.kept.mX + c.kept.mWidth - c.quad.mX) / c.quad.mWidth, 1.0f / 2048);
    EXPECT_NEAR(cover.minV, (c.kept.mY - c.quad.mY) / c.quad.mHeight, 1.0f / 2048);
    EXPECT_NEAR(cover.maxV, (c.kept.mY + c.kept.mHeight - c.quad.mY) / c.quad.mHeight, 1.0f / 2048);
    // Colours are premultiplied on the way out.
    for (const BatchVertexF& v : batch)
        EXPECT_EQ(v.color, 0xFF808080u);
}

// One case for each edge alone, then two edges, all four, and no cut. Axis-aligned quads stay
// quads under such cuts, so each case expects 4 corners.
INSTANTIATE_TEST_SUITE_P(Edges, DrawPolyClippedTest,
                         ::testing::Values(EdgeCase{"Left", {0, 30, 40, 30}, 4, {10, 30, 30, 30}},
                                           EdgeCase{"Top", {50, 0, 30, 40}, 4, {50, 20, 30, 20}},
                                           EdgeCase{"Right", {90, 30, 40, 30}, 4, {90, 30, 20, 30}},
                                           EdgeCase{"Bottom", {50, 50, 30, 40}, 4, {50, 50, 30, 20}},
                                           EdgeCase{"TopLeftCorner", {0, 0, 40, 40}, 4, {10, 20, 30, 20}},
                                           EdgeCase{"AllFour", {0, 0, 200, 100}, 4, {10, 20, 100, 50}},
                                           EdgeCase{"Inside", {20, 30, 40, 20}, 4, {20, 30, 40, 20}}),
                         [](const ::testing::TestParamInfo<EdgeCase>& caseInfo) {
                             // googletest builds the test name from this, so the case names must
                             // be unique and hold only letters, digits and underscores.
                             return std::string(caseInfo.param.name);
                         });

using DrawPolyClippedCasesTest = TandoTest::ImageDrawTest;

TEST_F(DrawPolyClippedCasesTest, OutsideOrDegenerateDrawsNothing)
{
    Tando::SetupDraw(nullptr, 0, true);
    Tando::FlushGraphics();
    TRect<int> clip(10, 20, 100, 50);
    // The first quad lies wholly right of 110 and the second wholly below 70.
    Tando::DrawPolyClipped(&clip, Quad(200, 20, 300, 60));
    Tando::DrawPolyClipped(&clip, Quad(10, 80, 110, 90));
    // Both points lie inside the clip, so it is the count of vertices, not their position, that
    // rules this out.
    VertexList two;
    two.push_back(V(20, 30));
    two.push_back(V(50, 60));
    Tando::DrawPolyClipped(&clip, two);
    EXPECT_EQ(Tando::VertexCount, 0);
}

TEST_F(DrawPolyClippedCasesTest, TriangleCutIntoAPentagon)
{
    Tando::SetupDraw(nullptr, 0, true);
    Tando::FlushGraphics();
    TRect<int> clip(0, 0, 100, 100);
    VertexList tri;
    tri.push_back(V(40, -40));
    tri.push_back(V(160, 60));
    tri.push_back(V(20, 60));
    Tando::DrawPolyClipped(&clip, tri);
    // The top and right edges each cut a corner off: (32, 0), (88, 0),
    // (100, 10), (100, 60), (20, 60), a fan of 3 triangles.
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 9u);
    Coverage cover = Cover(batch);
    EXPECT_EQ(cover.minX, 20.0f);
    EXPECT_EQ(cover.maxX, 100.0f);
    EXPECT_EQ(cover.minY, 0.0f);
    EXPECT_EQ(cover.maxY, 60.0f);
    // The triangle's area less the two cut-off corners.
    float whole = 0.5f * 140.0f * 100.0f;
    // The part above y = 0 has a base of 56 and a height of 40: 1120.
    float top = 0.5f * (88.0f - 32.0f) * 40.0f;
    // The part right of x = 100 has a side of 50, from y = 10 to 60, and reaches 60 further to x =
    // 160: 1500. The two parts do not overlap, so 7000 - 1120 - 1500 = 4380 remains.
    float right = 0.5f * 60.0f * 50.0f;
    EXPECT_NEAR(cover.area, whole - top - right, 0.5f);
}

TEST_F(DrawPolyClippedCasesTest, CrossingPointsBlendColours)
{
    Tando::SetupDraw(nullptr, 0, true);
    Tando::FlushGraphics();
    TRect<int> clip(0, 0, 10, 100);
    VertexList quad;
    // Alpha is 255 on the left side and 1 on the right. With 1 instead of 0 the halfway value is
    // the whole number 128, so rounding plays no part.
    quad.push_back(V(0, 0, 0xFFFF0000u));
    quad.push_back(V(20, 0, 0x01FF0000u));
    quad.push_back(V(20, 10, 0x01FF0000u));
    quad.push_back(V(0, 10, 0xFFFF0000u));
    Tando::DrawPolyClipped(&clip, quad);
    std::vector<BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 6u);
    // Without this flag the test would pass even if no vertex landed on the cut at x = 10.
    bool sawHalf = false;
    for (const BatchVertexF& v : batch) {
        if (v.x == 10.0f) {
            // Alpha 255 + (1 - 255) / 2 = 128; red premultiplied by it.
            EXPECT_EQ(v.color, 0x80000080u);
            sawHalf = true;
        } else {
            // Uncut corners are opaque red, which premultiplying leaves alone; only the byte order
            // changes.
            EXPECT_EQ(v.color, 0xFF0000FFu);
        }
    }
    EXPECT_TRUE(sawHalf);
}

// Polygons past the lists' inline room grow them.
TEST_F(DrawPolyClippedCasesTest, LargePolygon)
{
    Tando::SetupDraw(nullptr, 0, true);
    Tando::FlushGraphics();
    VertexList circle;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / n;
        // The circle spans x 300 to 700 and y 100 to 500, so the wide rectangle cuts nothing and
        // all 300 corners remain.
        circle.push_back(V(500.0f + 200.0f * std::cos(a), 300.0f + 200.0f * std::sin(a)));
    }
    TRect<int> wide(0, 0, 1024, 768);
    Tando::DrawPolyClipped(&wide, circle);
    EXPECT_EQ(Tando::VertexCount, 3 * n - 6);
    // Empties the batch, or the first polygon's triangles would count towards the coverage of the
    // second.
    Tando::FlushGraphics();

    // Cut by the left edge through the middle: half the corners and the two
    // crossings.
    TRect<int> half(500, 0, 1024, 768);
    Tando::DrawPolyClipped(&half, circle);
    Coverage cover = Cover(TandoTest::ReadBatch());
    EXPECT_EQ(cover.minX, 500.0f);
    // Half the disc is about 62832. The 300-sided polygon falls short of that by only about 5,
    // well within the tolerance.
    EXPECT_NEAR(cover.area, 3.14159f * 200 * 200 / 2, 200.0f);
}

} // namespace
