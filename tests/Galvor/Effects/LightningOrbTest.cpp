// The lightning rod's states over scripted lightning and fever flags: the
// rise, the bob, lingering and sinking, the zap and its crackles, waiting
// for the bucket to move off, the fever fade, the rings, and its lean over
// the moving bucket.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <list>
#include <vector>

#include "DataLib/DataCommon.h"
#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Mover.h"
#include "support/EffectHostStub.h"

using namespace Tando;

namespace {

// The rod is stepped against a scripted host whose plain flags say whether lightning is active,
// fever has started, the step is skipped and a bucket exists. Rod joins that host to one orb, and
// the tests set flags, call Steps and read the orb's state, height and clock. Active lightning
// takes the rod from idle through rising to hovering, and its end leads through lingering and
// sinking back to idle. A zap is entered by writing the state directly; it leads to waiting and
// sinking away, or to a fade under fever.
class RodHost : public TandoTest::EffectHostStub {
public:
    RodHost() { mBucket->SetPos(325.0f, 560.0f); }
    bool IsSlowMoSkipStep() override { return mSkip; }
    // Clearing the flag hides the bucket without destroying it, so a test can bring the same one
    // back.
    Hole* GetBucket() override { return mHasBucket ? mBucket.get() : nullptr; }
    bool IsLightningActive() override { return mActive; }
    bool IsFeverStarted() override { return mFever; }
    EffectMgr* GetEffectMgr() override { return &mMgr; }

    SmartPtr<Hole> mBucket{new Hole()};
    EffectMgr mMgr;
    bool mHasBucket = true;
    bool mActive = false;
    bool mFever = false;
    bool mSkip = false;
};

struct Rod {
    Rod() { orb.SetHost(&host); }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            orb.Update();
    }
    // The host is declared before the orb that is pointed at it, so it is destroyed after the orb.
    RodHost host;
    LightningOrb orb{nullptr};
};

} // namespace

TEST(LightningOrbTest, StartsIdleAtRest)
{
    Rod r;
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_IDLE);
    EXPECT_FLOAT_EQ(r.orb.mY, 586.0f);
    EXPECT_FLOAT_EQ(r.orb.mTopY, 512.0f);
    r.Steps(10);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_IDLE);
    // The state clock runs even while the rod rests, which is what makes a clock of 0 meaningful
    // in the next test.
    EXPECT_EQ(r.orb.mStateTicks, 10);
}

TEST(LightningOrbTest, NothingHappensWithoutABucketOrOnASkippedStep)
{
    Rod r;
    r.host.mActive = true;
    r.host.mHasBucket = false;
    r.Steps(3);
    r.host.mHasBucket = true;
    r.host.mSkip = true;
    r.Steps(3);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_IDLE);
    // Neither the three steps without a bucket nor the three skipped ones may count, so the clock
    // is checked as well as the state.
    EXPECT_EQ(r.orb.mStateTicks, 0);
}

TEST(LightningOrbTest, RisesOneUnitAStepThenBobs)
{
    Rod r;
    r.host.mActive = true;
    r.Steps(1);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_RISING);
    // The first step merely switched to rising. These 73 take the height from 586 to 513, and the
    // next one reaches 512 and starts the hover.
    r.Steps(73);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_RISING);
    EXPECT_FLOAT_EQ(r.orb.mY, 513.0f);
    r.Steps(1);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_HOVER);
    EXPECT_FLOAT_EQ(r.orb.mY, 512.0f);
    EXPECT_EQ(r.orb.mX, 325);
    EXPECT_EQ(r.orb.mBaseX, 325);
    // Down 5 units and back over 100 steps.
    r.Steps(51);
    EXPECT_FLOAT_EQ(r.orb.mY, 517.0f);
    r.Steps(50);
    EXPECT_FLOAT_EQ(r.orb.mY, 512.0f);
    // It follows the bucket while it hovers.
    r.host.mBucket->SetPos(400.0f, 560.0f);
    // The rod does not glide after the bucket: one step takes it from 325 to 400, and the centre
    // it is measured from moves along.
    r.Steps(1);
    EXPECT_EQ(r.orb.mX, 400);
    EXPECT_EQ(r.orb.mBaseX, 400);
}

TEST(LightningOrbTest, LingersThenSinksAndRisesAgainForNewLightning)
{
    Rod r;
    r.host.mActive = true;
    // One step to start rising and 29 of movement leave the rod part of the way up, at 557, so
    // lingering is tested away from the top.
    r.Steps(30);
    r.host.mActive = false;
    r.Steps(1);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_LINGER);
    const float y = r.orb.mY;
    r.Steps(60);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_LINGER);
    // Lingering lasts 60 further steps, and the 61st changes to sinking without moving the rod
    // yet; from then on it drops one unit a step.
    r.Steps(1);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_SINK);
    EXPECT_FLOAT_EQ(r.orb.mY, y);
    r.Steps(5);
    EXPECT_FLOAT_EQ(r.orb.mY, y + 5.0f);
    // New lightning interrupts the sinking at once, without a return to rest first.
    r.host.mActive = true;
    r.Steps(1);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_RISING);
    r.host.mActive = false;
    r.Steps(1);
    // After the step into lingering, 61 steps bring on the sinking and the 62nd is its first
    // movement.
    r.Steps(62);
    ASSERT_EQ(r.orb.mState, LightningOrb::STATE_SINK);
    // The whole way is 74 units, so 200 steps are more than enough, and the height must stop at
    // exactly 586.
    r.Steps(200);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_IDLE);
    EXPECT_FLOAT_EQ(r.orb.mY, 586.0f);
}

namespace {

// The rules' strike: the rod zaps where the bucket is.
void Zap(Rod& r)
{
    r.orb.mX = static_cast<int>(r.host.mBucket->GetXPos());
    // The base is set together with the position because the jitter is measured around it.
    r.orb.mBaseX = r.orb.mX;
    r.orb.mBaseY = 512.0f;
    r.orb.mY = 512.0f;
    // The state is written by hand, so its clock is zeroed by hand too; the zap's length is
    // counted from here.
    r.orb.mStateTicks = 0;
    r.orb.mState = LightningOrb::STATE_ZAP;
}

} // namespace

TEST(LightningOrbTest, ZapJittersAndCrackles)
{
    Rod r;
    Zap(r);
    r.Steps(1);
    std::vector<Effect*> crackles;
    r.host.mMgr.GetEffectsByType(crackles, LightningCrackle);
    ASSERT_EQ(crackles.size(), 3u);
    EXPECT_EQ(r.host.mMgr.GetLayer(1).size(), 3u);
    for (Effect* c : crackles) {
        // Crackles start up to 14 units from the rod on either axis; the extra 0.01 allows for
        // rounding.
        EXPECT_NEAR(c->mX, 325.0f, 14.01f);
        EXPECT_NEAR(c->mY, 512.0f, 14.01f);
        EXPECT_EQ(c->mEndTick, 130);
        EXPECT_FLOAT_EQ(c->mGravity, 0.001f);
        EXPECT_TRUE(c->mColor == 0xFF88FF || c->mColor == 0x8888FF);
    }
    // The rod itself shakes by at most 2 units around its base, so a range is checked and not one
    // position.
    EXPECT_LE(std::abs(r.orb.mX - 325), 2);
    EXPECT_LE(std::fabs(r.orb.mY - 512.0f), 2.0f);
}

TEST(LightningOrbTest, AfterTheZapItWaitsForTheBucketToMoveOff)
{
    Rod r;
    Zap(r);
    r.Steps(51);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_ZAP);
    // The zap holds for 51 steps and ends on the 52nd.
    r.Steps(1);
    ASSERT_EQ(r.orb.mState, LightningOrb::STATE_WAIT);
    // Near bucket: it stays.
    r.Steps(30);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_WAIT);
    // The bucket is moved relative to the rod's own x, which the jitter may have left slightly off
    // 325.
    r.host.mBucket->SetPos(r.orb.mX + 150.0f, 560.0f);
    r.Steps(1);
    ASSERT_EQ(r.orb.mState, LightningOrb::STATE_SINK_AWAY);
    // Sinks with growing speed.
    const float y0 = r.orb.mY;
    r.Steps(2);
    const float y2 = r.orb.mY;
    // Two equal spans of two steps are compared: the second must cover more ground, unlike the
    // steady one unit a step of ordinary sinking.
    r.Steps(2);
    EXPECT_GT(r.orb.mY - y2, y2 - y0);
    r.Steps(300);
    EXPECT_EQ(r.orb.mState, LightningOrb::STATE_IDLE);
    EXPECT_FLOAT_EQ(r.orb.mY, 586.0f);
}

TEST(LightningOrbTest, FeverFadesTheRodOut)
{
    struct Row {
        int state;
        int stepsBefore;
    } rows[] = {{LightningOrb::STATE_ZAP, 51}, {LightningOrb::STATE_WAIT, 0}, {LightningOrb::STATE_SINK_AWAY, 0}};
    for (const Row& row : rows) {
        Rod r;
        Zap(r);
        // This replaces the state set by Zap but keeps its position and zero clock.
        r.orb.mState = row.state;
        r.host.mFever = true;
        // Fever does not cut a zap short: that row fades on the 52nd step, where waiting would
        // otherwise begin. The other two rows fade on their first step.
        r.Steps(row.stepsBefore + 1);
        ASSERT_EQ(r.orb.mState, LightningOrb::STATE_FADE) << row.state;
        // The fade lasts exactly 100 steps, so an entry even one step early would fail here.
        r.Steps(99);
        EXPECT_EQ(r.orb.mState, LightningOrb::STATE_FADE);
        r.Steps(1);
        EXPECT_EQ(r.orb.mState, LightningOrb::STATE_IDLE);
        EXPECT_FLOAT_EQ(r.orb.mY, 586.0f);
    }
}

TEST(LightningOrbTest, ARestoredRodPastItsFadeComesToRest)
{
    // Clocks a saved board may hold: at, past and far past the fade's end,
    // and lives and clocks at the ends of the int range.
    for (int ticks : {100, 101, 5000, std::numeric_limits<int>::max()}) {
        Rod r;
        r.host.mFever = true;
        r.orb.mState = LightningOrb::STATE_FADE;
        r.orb.mY = 400.0f;
        r.orb.mStateTicks = ticks;
        // After one step just the ring with life 2 is left, now at 1. The one at 1 runs out, and
        // the one at the lowest int must be dropped without wrapping round to a huge life.
        r.orb.mRings = {std::numeric_limits<int>::min(), 1, 2};
        r.Steps(1);
        EXPECT_EQ(r.orb.mState, LightningOrb::STATE_IDLE) << ticks;
        EXPECT_FLOAT_EQ(r.orb.mY, 586.0f) << ticks;
        EXPECT_EQ(r.orb.mRings, std::vector<int>{1}) << ticks;
        r.Steps(1);
        // Coming to rest does not reset the clock, so 100 reads 102 after two steps, while a clock
        // already at the int maximum stays there instead of overflowing.
        EXPECT_EQ(r.orb.mStateTicks, std::numeric_limits<int>::max() == ticks ? ticks : ticks + 2) << ticks;
    }
}

TEST(LightningOrbTest, RingsRiseEvery25StepsWhileUp)
{
    Rod r;
    r.host.mActive = true;
    r.Steps(1); // to rising
    EXPECT_TRUE(r.orb.mRings.empty());
    r.Steps(1);
    ASSERT_EQ(r.orb.mRings.size(), 1u);
    // A new ring has a life of 90 and loses one a step, so it reads 65 when the next appears 25
    // steps later.
    EXPECT_EQ(r.orb.mRings[0], 90);
    r.Steps(25);
    ASSERT_EQ(r.orb.mRings.size(), 2u);
    EXPECT_EQ(r.orb.mRings[0], 65);
    r.Steps(100);
    // With a life of 90 and a gap of 25, at most four overlap, for example at 90, 65, 40 and 15.
    EXPECT_LE(r.orb.mRings.size(), 4u);
    for (int life : r.orb.mRings)
        EXPECT_GT(life, 0);
}

TEST(LightningOrbTest, LeansAheadOfTheMovingBucket)
{
    Rod r;
    Hole* bucket = r.host.mBucket.get();
    bucket->mMover = new Mover();
    // This is the length of the bucket's full back-and-forth cycle in steps, so step 125 leans
    // like step 25.
    bucket->mMover->mTime = 100;
    struct Row {
        int step;
        // The lean is linear between its peaks of 32, not a sine: step 60 is 10 of the 25 steps
        // from 0 to 32, which gives 12.8.
        float lean;
    } rows[] = {{0, 0.0f}, {25, -32.0f}, {50, 0.0f}, {75, 32.0f}, {125, -32.0f}, {60, 12.8f}};
    for (const Row& row : rows) {
        bucket->mMoveUpdateCnt = row.step;
        EXPECT_NEAR(r.orb.GetPosX(0, 0, nullptr), bucket->GetXPos() + row.lean, 1e-3) << row.step;
    }
    bucket->mMoveUpdateCnt = 25;
    // The second argument widens the lean, here from 32 to 40 at the peak, and a bucket passed in
    // is used directly. With null the host's bucket is taken, and if there is none the result is
    // 0.
    EXPECT_NEAR(r.orb.GetPosX(0, 8, bucket), bucket->GetXPos() - 40.0f, 1e-3);
    r.host.mHasBucket = false;
    EXPECT_EQ(r.orb.GetPosX(0, 0, nullptr), 0.0f);
}
