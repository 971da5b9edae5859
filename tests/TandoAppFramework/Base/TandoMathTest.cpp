/*
 * Fixes the edge behaviour of the scalar helpers: clamping with swapped bounds or NaN, distances,
 * degree conversion and the truncation of seconds to ticks. Results are compared exactly, so a
 * change in the order of the float operations can fail a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Base/TicksForSeconds.h"

using namespace Tando;

TEST(TandoMath, ClampRangeTestsTheMinimumFirst)
{
    EXPECT_EQ(ClampRange(5, 0, 3), 3);
    EXPECT_EQ(ClampRange(-1, 0, 3), 0);
    EXPECT_EQ(ClampRange(2, 0, 3), 2);
    EXPECT_EQ(ClampRange(2, 3, 1), 3); // min > max: below min gives min
    EXPECT_EQ(ClampRange(5, 3, 1), 1); // above max and not below min gives max
    EXPECT_EQ(ClampRange(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(ClampRange(1.5f, 0.0f, 1.0f), 1.0f);
    float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with both bounds, so neither limit is chosen and the value passes
    // through.
    EXPECT_TRUE(std::isnan(ClampRange(nan, 0.0f, 1.0f)));
}

TEST(TandoMath, SquaresAndDistances)
{
    EXPECT_EQ(square(-3.0f), 9.0f);
    EXPECT_EQ(distsqr(1.0f, 1.0f, 4.0f, 5.0f), 25.0f);
    EXPECT_EQ(dist(1.0f, 1.0f, 4.0f, 5.0f), 5.0f);
    EXPECT_EQ(dist(2.0f, 2.0f, 2.0f, 2.0f), 0.0f);
}

TEST(TandoMath, DegToRadMultipliesThenDividesInSinglePrecision)
{
    EXPECT_EQ(DegToRad(180.0f), 3.14159274f);
    EXPECT_EQ(DegToRad(90.0f), 90.0f * 3.14159274f / 180.0f);
    EXPECT_EQ(DegToRad(0.0f), 0.0f);
}

TEST(TandoMath, TicksForSecondsTruncatesTowardZero)
{
    // At 100 ticks a second this is about 1.5, cut to 1. The negative case tells truncation from
    // flooring, which would give -2.
    EXPECT_EQ(ticksForSeconds(0.015f), 1);
    EXPECT_EQ(ticksForSeconds(-0.015f), -1);
    EXPECT_EQ(ticksForSeconds(2.5f), 250);
    EXPECT_EQ(ticksForSeconds(1.0f), 100);
    EXPECT_EQ(ticksForSeconds(0.0f), 0);
}
