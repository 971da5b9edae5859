/*
 * Covers the float vector types: operators, lengths, dot product, normalizing and the
 * perpendicular, plus construction of the three-component vector. Equality is exact, so the inputs
 * are mostly values whose results floats hold without rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TandoAppFramework/Base/TandoVector2.h"
#include "TandoAppFramework/Base/TandoVector3.h"

using Tando::TandoVector2;
using Tando::TandoVector3;

TEST(TandoVector2, ArithmeticIsComponentwise)
{
    const TandoVector2 a(1.5f, -2.0f);
    const TandoVector2 b(0.5f, 4.0f);
    EXPECT_EQ(a + b, TandoVector2(2.0f, 2.0f));
    EXPECT_EQ(a - b, TandoVector2(1.0f, -6.0f));
    EXPECT_EQ(-a, TandoVector2(-1.5f, 2.0f));
    EXPECT_EQ(a * 2.0f, TandoVector2(3.0f, -4.0f));
    EXPECT_EQ(a / 2.0f, TandoVector2(0.75f, -1.0f));

    TandoVector2 v = a;
    v += b;
    EXPECT_EQ(v, TandoVector2(2.0f, 2.0f));
    v -= TandoVector2(1.0f, 1.0f);
    EXPECT_EQ(v, TandoVector2(1.0f, 1.0f));
    v *= -3.0f;
    EXPECT_EQ(v, TandoVector2(-3.0f, -3.0f));
}

TEST(TandoVector2, DivisionDividesEachComponentRatherThanMultiplyingByReciprocal)
{
    // 1/3 is inexact, so x * (1/3) and x / 3 differ for some x; pick one that does.
    const float x = 10.0f;
    // Guards the premise of the test: if both ways gave the same float for 10, the next check
    // could not tell them apart.
    ASSERT_NE(x * (1.0f / 3.0f), x / 3.0f);
    EXPECT_EQ((TandoVector2(x, x) / 3.0f).x, x / 3.0f);
}

TEST(TandoVector2, EqualityIsExact)
{
    EXPECT_TRUE(TandoVector2(1.0f, 2.0f) == TandoVector2(1.0f, 2.0f));
    // The second y is the very next float above 2, so even the smallest tolerance in the
    // comparison would fail here.
    EXPECT_TRUE(TandoVector2(1.0f, 2.0f) != TandoVector2(1.0f, std::nextafter(2.0f, 3.0f)));
    EXPECT_FALSE(TandoVector2(1.0f, 2.0f) != TandoVector2(1.0f, 2.0f));
}

TEST(TandoVector2, LengthsAndDot)
{
    const TandoVector2 v(3.0f, 4.0f);
    EXPECT_EQ(v.MagnitudeSquared(), 25.0f);
    EXPECT_EQ(v.Magnitude(), 5.0f);
    EXPECT_EQ(v.Dot(TandoVector2(2.0f, -1.0f)), 2.0f);
    // Perp of (3, 4) is (-4, 3), and 3 * -4 + 4 * 3 = 0.
    EXPECT_EQ(v.Dot(v.Perp()), 0.0f);
}

TEST(TandoVector2, NormalizeLeavesZeroAloneAndTheOriginalUnchanged)
{
    const TandoVector2 zero;
    // The length is 0, and dividing by it would give NaN, so a zero vector has to come back as it
    // is.
    EXPECT_EQ(zero.Normalize(), TandoVector2(0.0f, 0.0f));

    const TandoVector2 v(3.0f, 4.0f);
    TandoVector2 n = v.Normalize();
    // The length is 5, giving 3 / 5 and 4 / 5. Neither is exact in binary, hence the comparison
    // within a few float steps.
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    EXPECT_EQ(v, TandoVector2(3.0f, 4.0f));
}

TEST(TandoVector2, PerpIsAQuarterTurnClockwiseOnScreen)
{
    EXPECT_EQ(TandoVector2(2.0f, 3.0f).Perp(), TandoVector2(-3.0f, 2.0f));
    EXPECT_EQ(TandoVector2(1.0f, 0.0f).Perp(), TandoVector2(0.0f, 1.0f)); // right becomes down
}

TEST(TandoVector3, Constructors)
{
    TandoVector3 z;
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_EQ(z.z, 0.0f);
    TandoVector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 3.0f);
}
