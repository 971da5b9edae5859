#include <gtest/gtest.h>

#include "TandoAppFramework/Base/KeyInterpolator.h"

using Tando::KeyInterpolator;

namespace {

// The screen rotation's animation: two eased keys 300 ms apart.
class KeyInterpolatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mInterp.SetKey(0, 10.0f, true, true);
        mInterp.SetKey(300, 20.0f, true, true);
    }
    KeyInterpolator<float> mInterp;
};

} // namespace

TEST_F(KeyInterpolatorTest, EasesBetweenTwoKeysAndHoldsOutside)
{
    struct Case {
        float t;
        float value;
    } cases[] = {
        {-5, 10}, {0, 10}, {75, 11.25f}, {150, 15}, {225, 18.75f}, {300, 20}, {400, 20},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(mInterp(c.t), c.value) << "t=" << c.t;
    EXPECT_EQ(mInterp.LastTick(), 300);
}

TEST_F(KeyInterpolatorTest, WalksBackAfterALaterTime)
{
    EXPECT_FLOAT_EQ(mInterp(400), 20.0f);
    EXPECT_FLOAT_EQ(mInterp(75), 11.25f);
    EXPECT_FLOAT_EQ(mInterp(-1), 10.0f);
    EXPECT_FLOAT_EQ(mInterp(225), 18.75f);
}

TEST_F(KeyInterpolatorTest, StepKeyHoldsThenJumps)
{
    mInterp.SetKey(300, 20.0f, true, false);
    EXPECT_FLOAT_EQ(mInterp(0), 10.0f);
    EXPECT_FLOAT_EQ(mInterp(299), 10.0f);
    EXPECT_FLOAT_EQ(mInterp(300), 20.0f);
}

TEST_F(KeyInterpolatorTest, SetKeyAtAnExistingTickReplacesIt)
{
    mInterp.SetKey(300, 30.0f, true, true);
    EXPECT_FLOAT_EQ(mInterp(150), 20.0f);
    EXPECT_EQ(mInterp.mKeys.size(), 2u);
    EXPECT_EQ(mInterp.LastTick(), 300);
}

TEST_F(KeyInterpolatorTest, SeveralSegmentsEachGetTheirOwnCurve)
{
    // 300 -> 600 glides linearly: neither end eases.
    mInterp.SetKey(300, 20.0f, false, true);
    mInterp.SetKey(600, 50.0f, false, true);
    EXPECT_FLOAT_EQ(mInterp(450), 35.0f);
    EXPECT_FLOAT_EQ(mInterp(375), 27.5f);
    // 0 -> 300 now eases out of 0 and arrives at full speed: 1.5x^2 below half.
    EXPECT_FLOAT_EQ(mInterp(75), 10.0f + 10.0f * 1.5f * 0.0625f);
    EXPECT_FLOAT_EQ(mInterp(600), 50.0f);
    EXPECT_EQ(mInterp.LastTick(), 600);
}

TEST_F(KeyInterpolatorTest, CurveIsRebuiltAfterSetKeyChangesTheSegmentInUse)
{
    // Evaluate inside 0..300 (eased at both ends), then make the end key
    // un-eased. The evaluation stays in the same segment, so the curve must
    // be rebuilt by the SetKey itself: 1.5x^2 below half, no longer 2x^2.
    EXPECT_FLOAT_EQ(mInterp(75), 11.25f);
    mInterp.SetKey(0, 10.0f, true, true);
    mInterp.SetKey(300, 20.0f, false, true);
    mInterp.SetKey(0, 10.0f, true, true); // current key back at the start
    EXPECT_FLOAT_EQ(mInterp(75), 10.0f + 10.0f * 1.5f * 0.0625f);
}

TEST(KeyInterpolator, EmptyAndSingleKey)
{
    KeyInterpolator<float> empty;
    EXPECT_EQ(empty.LastTick(), 0);
    EXPECT_EQ(empty(5.0f), 0.0f); // no keys: the default value

    KeyInterpolator<float> one;
    one.SetKey(100, 7.0f, false, true);
    EXPECT_EQ(one(0.0f), 7.0f);
    EXPECT_EQ(one(500.0f), 7.0f);
    EXPECT_EQ(one.LastTick(), 100);

    KeyInterpolator<float> negative;
    negative.SetKey(-50, 1.0f, false, true);
    negative.SetKey(-10, 2.0f, false, true);
    EXPECT_EQ(negative.LastTick(), -10);
    EXPECT_FLOAT_EQ(negative(-30.0f), 1.5f);
}

TEST_F(KeyInterpolatorTest, CopyHasItsOwnPosition)
{
    EXPECT_FLOAT_EQ(mInterp(150), 15.0f);
    KeyInterpolator<float> copy(mInterp);
    mInterp.SetKey(300, 40.0f, true, true);
    EXPECT_FLOAT_EQ(copy(150), 15.0f);
    EXPECT_FLOAT_EQ(copy(400), 20.0f);
    KeyInterpolator<float> assigned;
    assigned = mInterp;
    mInterp = KeyInterpolator<float>();
    EXPECT_FLOAT_EQ(assigned(150), 25.0f);
}
