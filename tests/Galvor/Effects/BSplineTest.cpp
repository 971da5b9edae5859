// The spline fit and its evaluation, and the table fill built on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Galvor/Effects/BSpline.h"
#include "Galvor/Effects/CurvedVal.h"

using namespace Tando;

TEST(BSplineTest, TwoPointsMakeAnEaseWithFlatEnds)
{
    BSpline s;
    s.AddPoint(0.0f, 2.0f);
    s.AddPoint(1.0f, 6.0f);
    s.CalculateSpline();
    ASSERT_EQ(s.mYCoeffs.size(), 4u);
    // 2 + 4 (3u^2 - 2u^3): a = -8, b = 12, c = 0, d = 2.
    EXPECT_NEAR(s.mYCoeffs[0], -8.0f, 1e-5);
    EXPECT_NEAR(s.mYCoeffs[1], 12.0f, 1e-5);
    EXPECT_NEAR(s.mYCoeffs[2], 0.0f, 1e-5);
    EXPECT_NEAR(s.mYCoeffs[3], 2.0f, 1e-5);
    EXPECT_NEAR(s.GetYPoint(0.5f), 4.0f, 1e-5);
}

TEST(BSplineTest, PassesThroughEveryPointSmoothly)
{
    const float ys[] = {0.0f, 1.0f, 0.25f, 0.75f};
    BSpline s;
    for (int i = 0; i < 4; ++i)
        s.AddPoint(static_cast<float>(i) / 3.0f, ys[i]);
    s.CalculateSpline();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s.GetYPoint(static_cast<float>(i)), ys[i], 1e-5) << i;
    // Slope and curvature meet at the inner points.
    for (int k = 0; k < 2; ++k) {
        const float* a = &s.mYCoeffs[4 * k];
        const float* b = &s.mYCoeffs[4 * (k + 1)];
        EXPECT_NEAR(3 * a[0] + 2 * a[1] + a[2], b[2], 1e-4);
        EXPECT_NEAR(6 * a[0] + 2 * a[1], 2 * b[1], 1e-4);
    }
}

TEST(BSplineTest, ParametersOutsideTheRangeGiveTheEndPoints)
{
    BSpline s;
    s.AddPoint(0.0f, 1.0f);
    s.AddPoint(0.5f, 3.0f);
    s.AddPoint(1.0f, 2.0f);
    s.CalculateSpline();
    struct Row {
        float p, y;
    } rows[] = {{-4.0f, 1.0f}, {0.0f, 1.0f}, {2.0f, 2.0f}, {9.5f, 2.0f}};
    for (const Row& r : rows)
        EXPECT_NEAR(s.GetYPoint(r.p), r.y, 1e-5) << r.p;
}

TEST(BSplineTest, FewerThanTwoPointsFitNothing)
{
    BSpline s;
    s.AddPoint(0.5f, 0.5f);
    s.CalculateSpline();
    EXPECT_TRUE(s.mXCoeffs.empty());
    EXPECT_TRUE(s.mYCoeffs.empty());
}

namespace {

std::vector<float> Fill(std::vector<CurvedVal::DataPoint> points, bool noClamp, int size)
{
    CurvedVal c;
    c.mNoClamp = noClamp;
    std::vector<float> table(static_cast<size_t>(size), -9.0f);
    c.GenerateTable(&points, table.data(), size);
    return table;
}

} // namespace

TEST(BSplineTest, TablePassesSmoothlyThroughItsPoints)
{
    const std::vector<float> t = Fill({{0.0f, 0.2f, 0}, {0.5f, 0.9f, 0}, {1.0f, 0.4f, 0}}, false, 101);
    EXPECT_FLOAT_EQ(t[0], 0.2f);
    EXPECT_FLOAT_EQ(t[50], 0.9f);
    EXPECT_FLOAT_EQ(t[100], 0.4f);
    // Every entry written, no jumps; it rises first and falls at the end.
    for (int i = 1; i <= 100; ++i)
        EXPECT_LT(std::fabs(t[i] - t[i - 1]), 0.05f) << i;
    EXPECT_LT(t[10], t[40]);
    EXPECT_GT(t[70], t[100]);
}

TEST(BSplineTest, TableClampsSamplesButNotPoints)
{
    // A spike overshoots between points; the points themselves may lie
    // outside 0 .. 1 and stay.
    const std::vector<CurvedVal::DataPoint> pts = {{0.0f, 0.0f, 0}, {0.1f, 1.0f, 0}, {0.2f, 1.0f, 0}, {1.0f, 1.4f, 0}};
    const std::vector<float> clamped = Fill(pts, false, 1001);
    const std::vector<float> loose = Fill(pts, true, 1001);
    float maxClamped = 0.0f;
    float maxLoose = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        maxClamped = std::max(maxClamped, clamped[i]);
        maxLoose = std::max(maxLoose, loose[i]);
    }
    EXPECT_LE(maxClamped, 1.0f);
    EXPECT_GT(maxLoose, 1.0f);
    EXPECT_FLOAT_EQ(clamped[1000], 1.4f);
}

TEST(BSplineTest, TableHoldsTheLastYPastTheLastPoint)
{
    const std::vector<float> t = Fill({{0.0f, 0.0f, 0}, {0.5f, 0.6f, 0}}, false, 101);
    for (int i = 50; i <= 100; ++i)
        EXPECT_FLOAT_EQ(t[i], 0.6f) << i;
    const std::vector<float> one = Fill({{0.0f, 0.3f, 0}}, false, 11);
    for (float v : one)
        EXPECT_FLOAT_EQ(v, 0.3f);
}

TEST(BSplineTest, DegenerateAndBackwardPointsStayInTheTable)
{
    // Two points at one x, and x running backwards below 0: nothing is
    // written outside the table and the points that fit are kept.
    const std::vector<float> t = Fill({{0.0f, 0.1f, 0}, {0.0f, 0.9f, 0}, {-0.5f, 0.5f, 0}, {1.0f, 0.7f, 0}}, false, 64);
    ASSERT_EQ(t.size(), 64u);
    EXPECT_FLOAT_EQ(t[63], 0.7f);
    for (float v : t)
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
}
