/*
 * Pins the arithmetic of integer and double rectangles, and of integer points, with small cases
 * whose results can be worked out by hand. A rectangle is a position plus a size, and its right
 * and bottom edges lie outside it. The integer results go through one helper that compares the
 * four public fields, while the double ones mostly use the rectangle's own equality. Intersects
 * and Intersection are tested apart because they differ on touching rectangles: the first says no,
 * the second still returns a strip of zero width.
 */
#include <gtest/gtest.h>

#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TRect.h"

using Tando::TPoint;
using Tando::TRect;

namespace {

// EXPECT rather than ASSERT lets one call report several wrong fields, but the reported line is
// the one in here, not the caller's.
void ExpectRect(const TRect<int>& r, int x, int y, int w, int h)
{
    EXPECT_EQ(r.mX, x);
    EXPECT_EQ(r.mY, y);
    EXPECT_EQ(r.mWidth, w);
    EXPECT_EQ(r.mHeight, h);
}

} // namespace

TEST(TRect, DefaultIsAllZeroAndFieldsKeepTheirOrder)
{
    ExpectRect(TRect<int>(), 0, 0, 0, 0);
    ExpectRect(TRect<int>(1, 2, 3, 4), 1, 2, 3, 4);
    TRect<double> d;
    EXPECT_EQ(d.mX, 0.0);
    EXPECT_EQ(d.mHeight, 0.0);
}

TEST(TRect, ContainsHoldsLeftAndTopEdgesButNotRightAndBottom)
{
    const TRect<int> r(0, 0, 10, 10);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {0, 0, true},   {9, 9, true},    {5, 5, true},   {10, 5, false},
        {5, 10, false}, {10, 10, false}, {-1, 5, false}, {5, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(r.Contains(TPoint<int>(c.x, c.y)), c.inside) << c.x << "," << c.y;
    }
}

TEST(TRect, IntersectsIsStrictSoTouchingRectanglesDoNotIntersect)
{
    const TRect<int> r(0, 0, 10, 10);
    EXPECT_FALSE(r.Intersects(TRect<int>(10, 0, 5, 5)));  // touching the right edge
    EXPECT_FALSE(r.Intersects(TRect<int>(0, 10, 5, 5)));  // touching the bottom edge
    EXPECT_FALSE(r.Intersects(TRect<int>(-5, -5, 5, 5))); // touching a corner
    EXPECT_TRUE(r.Intersects(TRect<int>(9, 9, 5, 5)));
    EXPECT_TRUE(r.Intersects(TRect<int>(-5, -5, 6, 6)));
    EXPECT_TRUE(r.Intersects(TRect<int>(4, 4, 0, 0))); // empty, strictly inside
    EXPECT_TRUE(r.Intersects(TRect<int>(-5, -5, 30, 30)));
}

TEST(TRect, IntersectionKeepsEdgeStripsAndEmptiesOnlyNegativeOverlap)
{
    const TRect<int> r(0, 0, 10, 10);
    // The left edge is max(0, 10) = 10 and the right edge min(10, 15) = 10, so the width is 0 and
    // the strip keeps its place and height.
    ExpectRect(r.Intersection(TRect<int>(10, 0, 5, 5)), 10, 0, 0, 5);
    // Here the width would be 10 - 11 = -1, and one negative side clears all four fields.
    ExpectRect(r.Intersection(TRect<int>(11, 0, 5, 5)), 0, 0, 0, 0);
    ExpectRect(r.Intersection(TRect<int>(5, 6, 20, 20)), 5, 6, 5, 4);
    ExpectRect(r.Intersection(TRect<int>(2, 3, 4, 5)), 2, 3, 4, 5);
    ExpectRect(TRect<int>(2, 3, 4, 5).Intersection(r), 2, 3, 4, 5);
    ExpectRect(r.Intersection(TRect<int>(3, 20, 2, 2)), 0, 0, 0, 0);
}

TEST(TRect, DoubleIntersectionFollowsTheSameRule)
{
    const TRect<double> r(0.0, 0.0, 10.0, 10.0);
    TRect<double> touch = r.Intersection(TRect<double>(10.0, 0.0, 5.0, 5.0));
    EXPECT_EQ(touch, TRect<double>(10.0, 0.0, 0.0, 5.0));
    EXPECT_EQ(r.Intersection(TRect<double>(10.5, 0.0, 5.0, 5.0)), TRect<double>());
    // Vertically the overlap runs from max(0, -1) = 0 to min(10, 3.25) = 3.25. The fractions are
    // exact in binary, so plain equality works.
    EXPECT_EQ(r.Intersection(TRect<double>(2.5, -1.0, 3.0, 4.25)), TRect<double>(2.5, 0.0, 3.0, 3.25));
}

TEST(TRect, InflateChangesTheRectangleAndReturnsIt)
{
    TRect<int> r(10, 10, 4, 4);
    TRect<int> returned = r.Inflate(2, 3);
    // The position moves out by the amount and the size grows by twice as much: 10 - 2 = 8 and 4 +
    // 2 * 2 = 8 across, 10 - 3 = 7 and 4 + 2 * 3 = 10 down.
    ExpectRect(r, 8, 7, 8, 10);
    ExpectRect(returned, 8, 7, 8, 10);

    TRect<int> narrow(0, 0, 4, 4);
    narrow.Inflate(-3, 0);
    ExpectRect(narrow, 3, 0, -2, 4); // nothing stops a negative size
}

TEST(TRect, OffsetMovesOnlyThePosition)
{
    TRect<int> r(1, 2, 3, 4);
    r.Offset(-5, 7);
    ExpectRect(r, -4, 9, 3, 4);
}

TEST(TPoint, AddsAndSubtractsComponentwise)
{
    const TPoint<int> a(3, -4);
    const TPoint<int> b(10, 20);
    TPoint<int> sum = a + b;
    TPoint<int> diff = a - b;
    EXPECT_EQ(sum.mX, 13);
    EXPECT_EQ(sum.mY, 16);
    EXPECT_EQ(diff.mX, -7);
    EXPECT_EQ(diff.mY, -24);
    EXPECT_EQ(TPoint<int>().mX, 0);
    EXPECT_EQ(TPoint<int>().mY, 0);
}
