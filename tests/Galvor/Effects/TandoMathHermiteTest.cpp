// The Hermite curve: through its points with their slopes, lazily built.

#include <gtest/gtest.h>

#include "Galvor/Effects/TandoMathHermite.h"

using namespace Tando;

TEST(TandoMathHermiteTest, PassesThroughPointsWithTheirSlopes)
{
    TandoMathHermite h;
    h.mPoints = {{0.0f, 0.0f, 1.0f}, {1.0f, 2.0f, 0.0f}, {2.0f, 1.0f, -1.0f}};
    h.Rebuild();
    EXPECT_NEAR(h.Evaluate(0.0f), 0.0f, 1e-6);
    EXPECT_NEAR(h.Evaluate(1.0f), 2.0f, 1e-6);
    EXPECT_TRUE(h.mIsBuilt);
    EXPECT_EQ(h.mPieces.size(), 2u);
    const float e = 1e-3f;
    EXPECT_NEAR((h.Evaluate(e) - h.Evaluate(0.0f)) / e, 1.0f, 1e-2);
    EXPECT_NEAR((h.Evaluate(1.0f + e) - h.Evaluate(1.0f - e)) / (2 * e), 0.0f, 1e-2);
    // At and past the last point: the last y. Before the first: the first
    // piece extrapolated.
    EXPECT_FLOAT_EQ(h.Evaluate(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(h.Evaluate(7.0f), 1.0f);
    EXPECT_NEAR(h.Evaluate(-0.1f), -0.1f, 0.05f);
}

TEST(TandoMathHermiteTest, OnePointIsNoCurve)
{
    TandoMathHermite h;
    h.mPoints = {{0.5f, 3.0f, 0.0f}};
    EXPECT_EQ(h.Evaluate(0.5f), 0.0f);
    EXPECT_FALSE(h.mIsBuilt);
    h.mPoints.push_back({1.0f, 4.0f, 0.0f});
    EXPECT_FLOAT_EQ(h.Evaluate(0.5f), 3.0f);
}

TEST(TandoMathHermiteTest, RebuildTakesNewPoints)
{
    TandoMathHermite h;
    h.mPoints = {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    EXPECT_NEAR(h.Evaluate(0.5f), 0.5f, 1e-6);
    h.mPoints = {{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    EXPECT_NEAR(h.Evaluate(0.5f), 0.5f, 1e-6); // still the old pieces
    h.Rebuild();
    EXPECT_NEAR(h.Evaluate(0.5f), 1.0f, 1e-6);
    // Two points at one x hold the first y instead of dividing by zero.
    h.mPoints = {{0.5f, 2.0f, 0.0f}, {0.5f, 3.0f, 0.0f}};
    h.Rebuild();
    EXPECT_FLOAT_EQ(h.Evaluate(0.2f), 2.0f);
}
