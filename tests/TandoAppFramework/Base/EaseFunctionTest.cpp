/*
 * Checks a curve that maps progress to eased progress in three phases: speed up, cruise, slow
 * down. It is built from a start speed, an end speed and the two points where cruising begins and
 * ends, and the cruise speed follows from the need to cover a distance of 1. The last tests show
 * how two keys choose those speeds and how values are blended.
 */
#include <gtest/gtest.h>

#include "TandoAppFramework/Base/EaseFunction.h"
#include "TandoAppFramework/Base/Interpolator.h"

using Tando::EaseFunction;
using Tando::Interpolator;
using Tando::Key;

TEST(EaseFunction, DefaultIsTheStraightLine)
{
    EaseFunction f;
    for (float x : {-1.0f, 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f})
        EXPECT_FLOAT_EQ(f(x), x);
    EXPECT_EQ(f.mCruiseSpeed, 1.0f);
}

// With both boundaries at 0.5 there is no cruise phase. For speeds 0 and 1 the peak speed v must
// satisfy 0.25v + 0.25(v + 1) = 1, so v = 1.5, which gives the 1.5x^2 of the third case.
TEST(EaseFunction, TheFourCurvesOfTheInterpolator)
{
    struct Case {
        float a, b;
        float (*curve)(float);
    } cases[] = {
        {1, 1, [](float x) { return x; }},
        {0, 0, [](float x) { return x < 0.5f ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x); }},
        {0, 1,
         [](float x) { return x < 0.5f ? 1.5f * x * x : 0.375f + 1.5f * (x - 0.5f) - 0.5f * (x - 0.5f) * (x - 0.5f); }},
        {1, 0,
         [](float x) {
             return x < 0.5f ? x + 0.5f * x * x : 0.625f + 1.5f * (x - 0.5f) - 1.5f * (x - 0.5f) * (x - 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        EaseFunction f(c.a, c.b, 0.5f, 0.5f);
        EXPECT_FLOAT_EQ(f(0.0f), 0.0f);
        EXPECT_FLOAT_EQ(f(1.0f), 1.0f);
        // The step is 1/16, exact in binary, so the loop lands precisely on 0.5, where the halves
        // meet, and on 1.
        for (float x = 0.0f; x <= 1.0f; x += 0.0625f)
            EXPECT_NEAR(f(x), c.curve(x), 1e-6f) << x;
    }
    EaseFunction both(0, 0, 0.5f, 0.5f);
    EXPECT_EQ(both(0.5f), 0.5f);
    EXPECT_EQ(both(0.25f), 0.125f);
}

TEST(EaseFunction, CruisePhaseKeepsTheTotalDistance)
{
    EaseFunction f(0.0f, 0.0f, 0.25f, 0.75f);
    // Cruise speed 4/3: the area of a trapezoid with base 1 and top 0.5 is 1.
    EXPECT_FLOAT_EQ(f.mCruiseSpeed, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(f(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(f(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(f(1.0f), 1.0f);
    // The stored boundary values must match the curve, or it would jump between phases. Here they
    // are 0.25 * (4/3) / 2 = 1/6 and, by symmetry, 5/6.
    EXPECT_FLOAT_EQ(f(0.25f), f.mAccelEndValue);
    EXPECT_FLOAT_EQ(f(0.75f), f.mDecelStartValue);
    EXPECT_FLOAT_EQ(f(0.375f) - f(0.25f), 0.125f * 4.0f / 3.0f); // constant speed
}

// A phase of zero length leaves no time to change speed, and dividing by that length would give no
// usable factor, so 0 is expected exactly.
TEST(EaseFunction, DegeneratePhasesHaveNoAcceleration)
{
    EaseFunction noAccel(0.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(noAccel.mAccelFactor, 0.0f);
    EaseFunction noDecel(0.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(noDecel.mDecelFactor, 0.0f);
    EXPECT_FLOAT_EQ(noDecel(1.0f), 1.0f);
}

// Input is not clamped, so a caller that wants the ends held must limit x itself.
TEST(EaseFunction, OutsideTheSpanTheParabolasContinue)
{
    EaseFunction f(0.0f, 0.0f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(f(-0.5f), 0.5f); // 2x^2
    EXPECT_FLOAT_EQ(f(1.5f), 0.5f);  // 1 - 2(1 - x)^2
}

TEST(Interpolator, SetupEaseFuncFollowsTheKeysFlags)
{
    Interpolator ip;
    EXPECT_FALSE(ip.mEaseFuncReady);
    Key from(0, true, true);
    Key to(10, false, true);
    // The keys differ in their second argument: true gives speed 0 at that end, false gives speed
    // 1.
    ip.SetupEaseFunc(from, to);
    EXPECT_TRUE(ip.mEaseFuncReady);
    EXPECT_EQ(ip.mEaseFunc.mStartSpeed, 0.0f);
    EXPECT_EQ(ip.mEaseFunc.mEndSpeed, 1.0f);
    EXPECT_EQ(ip.mEaseFunc.mAccelEnd, 0.5f);
    EXPECT_EQ(ip.mEaseFunc.mDecelStart, 0.5f);
}

// The factor is not clamped: 2 runs past the second value to 10 + 2 * 10 = 30.
TEST(Interpolator, TlerpBlendsLinearly)
{
    EXPECT_EQ(Tando::tlerp(0.0f, 10.0f, 20.0f), 10.0f);
    EXPECT_EQ(Tando::tlerp(0.25f, 10.0f, 20.0f), 12.5f);
    EXPECT_EQ(Tando::tlerp(1.0f, 10.0f, 20.0f), 20.0f);
    EXPECT_EQ(Tando::tlerp(2.0f, 10.0f, 20.0f), 30.0f);
}
