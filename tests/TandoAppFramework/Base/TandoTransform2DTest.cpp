/*
 * Checks how translation, scaling and rotation build up in a 2D matrix. Each step multiplies from
 * the left, so it acts on the result of the steps before it, and swapping two calls changes where
 * a point lands. Matrices can also be copied in and then built on further.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TandoAppFramework/Base/TandoTransform2D.h"

using Tando::TandoMatrix3;
using Tando::TandoTransform2D;
using Tando::TandoVector2;

namespace {

// The nearest float is not exactly half of pi, so its cosine is not quite zero and the rotation
// results need a tolerance.
const float kQuarterTurn = 1.57079637f;

} // namespace

TEST(TandoTransform2D, StartsAsIdentity)
{
    TandoTransform2D t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(t.m[i][j], i == j ? 1.0f : 0.0f);
    TandoTransform2D u(true);
    EXPECT_EQ(u.m[0][0], 1.0f);
    EXPECT_EQ(u.m[0][1], 0.0f);
}

TEST(TandoTransform2D, LaterStepsActAfterEarlierOnes)
{
    TandoTransform2D t;
    t.Translate(10.0f, 0.0f);
    t.Scale(2.0f, 2.0f);
    TandoVector2 p = t * TandoVector2(1.0f, 0.0f);
    // The point moves first and is then doubled: (1 + 10) * 2 = 22. In the other order below it is
    // 1 * 2 + 10 = 12.
    EXPECT_EQ(p.x, 22.0f);
    EXPECT_EQ(p.y, 0.0f);

    TandoTransform2D u;
    u.Scale(2.0f, 2.0f);
    u.Translate(10.0f, 0.0f);
    TandoVector2 q = u * TandoVector2(1.0f, 0.0f);
    EXPECT_EQ(q.x, 12.0f);
}

TEST(TandoTransform2D, PositiveRotationTurnsCounterClockwiseOnScreen)
{
    TandoTransform2D t;
    t.RotateRad(kQuarterTurn);
    TandoVector2 p = t * TandoVector2(1.0f, 0.0f);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, -1.0f, 1e-6f); // straight up
    TandoVector2 q = t * TandoVector2(0.0f, 1.0f);
    EXPECT_NEAR(q.x, 1.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
}

TEST(TandoTransform2D, CopiesFromAMatrix)
{
    TandoMatrix3 m;
    m.LoadIdentity();
    m.m[0][2] = 4.0f;
    TandoTransform2D t(m);
    EXPECT_EQ(t.m[0][2], 4.0f);
    TandoTransform2D u;
    m.m[1][2] = 5.0f;
    u = m;
    EXPECT_EQ(u.m[0][2], 4.0f);
    EXPECT_EQ(u.m[1][2], 5.0f);
    u.Translate(1.0f, 1.0f);
    // A translation on top of the copied matrix adds to its third column: 4 + 1 = 5 and 5 + 1 = 6.
    EXPECT_EQ(u.m[0][2], 5.0f);
    EXPECT_EQ(u.m[1][2], 6.0f);
}
