/*
 * Tests how an animation turns a time in ticks into a cel number. The type, delays and an optional
 * frame map are set first; Compute then settles the frame count, fills in the per-frame delays and
 * adds up the total time, and GetCel reads those results. Lookups cover each type, times before
 * the start and past the end, and maps that give the cel for each frame. The last tests use huge
 * counts and delays to check that tables stay bounded and that the total does not overflow.
 */
#include "TandoAppFramework/Graphics/AnimInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

using Tando::AnimInfo;

namespace {

// The type and delay are set before Compute because the map and the total time are derived from
// them. Both extra delays are 0, meaning none.
AnimInfo Make(int type, int delay, int count)
{
    AnimInfo a;
    a.mType = type;
    a.mFrameDelay = delay;
    a.Compute(count, 0, 0);
    return a;
}

TEST(AnimInfoTest, DefaultsAreOneFrameOfOneTickWithTimeSet)
{
    AnimInfo a;
    EXPECT_EQ(a.mType, 0);
    EXPECT_EQ(a.mFrameDelay, 1);
    EXPECT_EQ(a.mFrameCount, 1);
    EXPECT_TRUE(a.mPerFrameDelays.empty());
    EXPECT_TRUE(a.mFrameMap.empty());
    // Asked before Compute, the total time is that of the single default frame.
    EXPECT_EQ(a.mTotalTime, 1);
    EXPECT_EQ(a.GetCel(0), 0);
    EXPECT_EQ(a.GetCel(57), 0);
}

TEST(AnimInfoTest, PingPongBuildsAFrameMapThereAndBack)
{
    AnimInfo a = Make(AnimInfo::ANIM_PING_PONG, 2, 4);
    // The way back leaves out both ends, so they are not shown twice in a row: 4 cels give 2 * 4 -
    // 2 = 6 frames, and at 2 ticks each a cycle of 12.
    EXPECT_EQ(a.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(a.mFrameCount, 6);
    EXPECT_EQ(a.mTotalTime, 12);
    std::vector<int> cels;
    // Steps of 2 ticks sample each frame once. The seventh sample, at 12, is already the start of
    // the next cycle.
    for (int t = 0; t < 14; t += 2)
        cels.push_back(a.GetCel(t));
    EXPECT_EQ(cels, (std::vector<int>{0, 1, 2, 3, 2, 1, 0}));
}

TEST(AnimInfoTest, PingPongOfOneCelHasNoFrameMap)
{
    AnimInfo a = Make(AnimInfo::ANIM_PING_PONG, 3, 1);
    EXPECT_TRUE(a.mFrameMap.empty());
    EXPECT_EQ(a.mFrameCount, 1);
    EXPECT_EQ(a.mTotalTime, 3);
}

TEST(AnimInfoTest, ComputeRaisesCountAndDelayToOne)
{
    AnimInfo a;
    a.mFrameDelay = 0;
    a.Compute(0, 0, 0);
    EXPECT_EQ(a.mFrameCount, 1);
    EXPECT_EQ(a.mFrameDelay, 1);
    EXPECT_EQ(a.mTotalTime, 1);
}

TEST(AnimInfoTest, PerFrameDelaysBelowOneTakeTheFrameDelay)
{
    AnimInfo a;
    a.mType = AnimInfo::ANIM_LOOP;
    a.mFrameDelay = 3;
    a.SetPerFrameDelay(1, 5); // grows to (0, 5)
    EXPECT_EQ(a.mPerFrameDelays, (std::vector<int>{0, 5}));
    a.Compute(3, 0, 0);
    // The 0 left by growing the list and the missing third entry both become 3. The frames then
    // start at 0, 3 and 8, and the cycle ends at 3 + 5 + 3 = 11.
    EXPECT_EQ(a.mPerFrameDelays, (std::vector<int>{3, 5, 3}));
    EXPECT_EQ(a.mTotalTime, 11);
    EXPECT_EQ(a.GetCel(2), 0);
    EXPECT_EQ(a.GetCel(3), 1);
    EXPECT_EQ(a.GetCel(7), 1);
    EXPECT_EQ(a.GetCel(8), 2);
    EXPECT_EQ(a.GetCel(11), 0); // the next cycle
}

TEST(AnimInfoTest, BeginAndEndDelays)
{
    AnimInfo a;
    a.mFrameDelay = 2;
    a.Compute(3, 10, 0);
    // The begin delay replaces the first frame's delay rather than adding to it: 10 + 2 + 2 = 14.
    // The end delay does the same to the last frame below.
    EXPECT_EQ(a.mPerFrameDelays, (std::vector<int>{10, 2, 2}));
    EXPECT_EQ(a.mTotalTime, 14);

    AnimInfo b;
    b.mFrameDelay = 2;
    b.Compute(3, 0, 7);
    EXPECT_EQ(b.mPerFrameDelays, (std::vector<int>{2, 2, 7}));
    EXPECT_EQ(b.mTotalTime, 11);
}

TEST(AnimInfoTest, AFrameMapSetBeforehandGivesTheFrameCount)
{
    AnimInfo a;
    a.mType = AnimInfo::ANIM_LOOP;
    a.mFrameMap = {5, 7};
    a.Compute(9, 0, 0);
    // The map has two entries, so the count of 9 passed in is not used, and the total is 2 frames
    // of the default 1 tick.
    EXPECT_EQ(a.mFrameCount, 2);
    EXPECT_EQ(a.mTotalTime, 2);
    EXPECT_EQ(a.GetCel(0), 5);
    EXPECT_EQ(a.GetCel(1), 7);
    EXPECT_EQ(a.GetCel(2), 5);
}

struct CelCase {
    int type;
    int time;
    int cel;
};

// GoogleTest finds this by its name and argument types and uses it to print the parameter of a
// failing case.
void PrintTo(const CelCase& c, std::ostream* out)
{
    *out << "type " << c.type << " time " << c.time;
}

class AnimInfoCelTest : public ::testing::TestWithParam<CelCase> {};

// Four frames of one tick each.
TEST_P(AnimInfoCelTest, CelOfTime)
{
    const CelCase& c = GetParam();
    AnimInfo a = Make(c.type, 1, 4);
    EXPECT_EQ(a.GetCel(c.time), c.cel) << "type " << c.type << " time " << c.time;
}

// With 4 ticks in all, ANIM_ONCE stays on cel 3 from time 4 on, while ANIM_LOOP wraps: 10 % 4 = 2.
// ANIM_NONE wraps too, with 5 % 4 = 1.
INSTANTIATE_TEST_SUITE_P(Types, AnimInfoCelTest,
                         ::testing::Values(CelCase{AnimInfo::ANIM_ONCE, 2, 2}, CelCase{AnimInfo::ANIM_ONCE, 3, 3},
                                           CelCase{AnimInfo::ANIM_ONCE, 4, 3}, CelCase{AnimInfo::ANIM_ONCE, 10, 3},
                                           CelCase{AnimInfo::ANIM_LOOP, 10, 2}, CelCase{AnimInfo::ANIM_LOOP, 4, 0},
                                           CelCase{AnimInfo::ANIM_NONE, 5, 1},
                                           // A time before the start shows the
                                           // first frame, never a negative one.
                                           CelCase{AnimInfo::ANIM_LOOP, -1, 0}, CelCase{AnimInfo::ANIM_LOOP, -7, 0},
                                           CelCase{AnimInfo::ANIM_ONCE, -3, 0}, CelCase{AnimInfo::ANIM_NONE, -100, 0}));

TEST(AnimInfoTest, OnceEndsOnTheLastMapEntry)
{
    AnimInfo a;
    a.mType = AnimInfo::ANIM_ONCE;
    a.mFrameMap = {4, 2, 9};
    a.mFrameDelay = 2;
    a.Compute(3, 0, 0);
    EXPECT_EQ(a.GetCel(3), 2);
    // Three frames of 2 ticks end at 6. From there on the last map entry is held, which is cel 9
    // and not frame number 2.
    EXPECT_EQ(a.GetCel(6), 9);
    EXPECT_EQ(a.GetCel(1000), 9);
}

TEST(AnimInfoTest, NegativeTimeWithPerFrameDelaysAndMapShowsFirstCel)
{
    AnimInfo a;
    a.mType = AnimInfo::ANIM_PING_PONG;
    // This gives the map 0, 1, 2, 1 and, because of the begin delay, a table of delays, so the
    // negative time is tried with both in use.
    a.Compute(3, 4, 0);
    EXPECT_EQ(a.GetCel(-5), 0);
    EXPECT_EQ(a.GetPerFrameCel(-5), 0);
}

TEST(AnimInfoTest, GetPerFrameCelPastTheEndGivesTheLastFrame)
{
    AnimInfo a;
    // Growing the list to three entries makes Compute use the table; its zeros become the default
    // delay of 1, so frame 2 starts at time 2.
    a.SetPerFrameDelay(2, 1);
    a.Compute(3, 0, 0);
    EXPECT_EQ(a.GetPerFrameCel(0), 0);
    EXPECT_EQ(a.GetPerFrameCel(2), 2);
    EXPECT_EQ(a.GetPerFrameCel(50), 2);
}

TEST(AnimInfoTest, CopyKeepsTheLists)
{
    AnimInfo a;
    a.mType = AnimInfo::ANIM_PING_PONG;
    a.Compute(3, 6, 0);
    AnimInfo b(a);
    EXPECT_EQ(b.mFrameMap, a.mFrameMap);
    EXPECT_EQ(b.mPerFrameDelays, a.mPerFrameDelays);
    EXPECT_EQ(b.mTotalTime, a.mTotalTime);
    // The first frame lasts 6 ticks, so time 6 falls on the second one and the lookup needs both
    // copied lists.
    EXPECT_EQ(b.GetCel(6), a.GetCel(6));
}

} // namespace

TEST(AnimInfoTest, CelCountsAreBoundedByWhatAPictureHolds)
{
    // A ping-pong map over a count from a damaged file is no larger than the
    // largest picture's cels allow, and so is the table of an end delay.
    AnimInfo a;
    a.mType = AnimInfo::ANIM_PING_PONG;
    a.Compute(INT_MAX, 0, 5);
    // The count is limited before the map is built, so the there-and-back length is worked out
    // from MAX_CEL_COUNT and not from INT_MAX.
    EXPECT_EQ(a.mFrameMap.size(), static_cast<size_t>(2 * AnimInfo::MAX_CEL_COUNT - 2));
    EXPECT_EQ(a.mPerFrameDelays.size(), a.mFrameMap.size());
    EXPECT_EQ(a.mPerFrameDelays.back(), 5);

    AnimInfo loop = Make(AnimInfo::ANIM_LOOP, 1, AnimInfo::MAX_CEL_COUNT + 1);
    EXPECT_EQ(loop.mFrameCount, AnimInfo::MAX_CEL_COUNT);
}

TEST(AnimInfoTest, TotalTimeStopsAtTheLargestInt)
{
    struct Case {
        const char* what;
        int delay;
        int count;
        std::vector<int> perFrame;
        int total;
    };
    // The rows reach the limit by multiplying and by adding. INT_MAX / 3 * 3 is 2147483646, one
    // below the limit, and must come out exactly rather than as INT_MAX.
    for (const Case& c : std::vector<Case>{
             {"product", INT_MAX / 2, 3, {}, INT_MAX},
             {"product just fits", INT_MAX / 3, 3, {}, INT_MAX / 3 * 3},
             {"sum", 1, 3, {INT_MAX, INT_MAX, 2}, INT_MAX},
             {"sum of defaults", INT_MAX, 2, {0, 0}, INT_MAX},
         }) {
        AnimInfo a;
        a.mType = AnimInfo::ANIM_LOOP;
        a.mFrameDelay = c.delay;
        a.mPerFrameDelays = c.perFrame;
        a.Compute(c.count, 0, 0);
        EXPECT_EQ(a.mTotalTime, c.total) << c.what;
        // The largest time against the largest totals must still give a cel number that is not
        // negative.
        EXPECT_GE(a.GetCel(INT_MAX), 0) << c.what;
    }
}
