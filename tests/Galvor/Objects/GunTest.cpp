// The launcher: turning toward the aim, the angular velocity, the settled
// aim used by a shot fired just after the aim moved, firing, the fireball's
// launch point, the record, and the angle difference on any angle a saved
// game or replay may carry.

#include "Galvor/Objects/Gun.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "Galvor/Objects/StableTrig.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "support/RecordRoundTrip.h"

using namespace Tando;

namespace {

// The angle difference exactly as its loops define it, for angles where the
// loops end.
float LoopAngleDiff(float from, float to)
{
    // Only an aim above one turn is lowered; a negative one stays, and the next loop brings from
    // down to it. For 6.2 to 0.1, from becomes about -0.083 and the difference is 0.183.
    while (to > TWO_PI_F)
        to -= TWO_PI_F;
    while (from > to)
        from -= TWO_PI_F;
    float d = to - from;
    // More than half a turn becomes the shorter way back: 0.1 to 6.2 gives 6.1, then -0.183. The
    // form matters for the sign of zero: from 0 to exactly TWO_PI_F this yields -0.0, where d -
    // TWO_PI_F would yield 0.0.
    if (d > PI_F)
        d = -(TWO_PI_F - d);
    return d;
}

class GunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGameServices().RestartSortIds();
        gun = new Gun();
        gun->SetPos(325.0f, 30.0f);
        gun->CalcPoints();
    }

    SmartPtr<Gun> gun;
};

TEST(GunAngleDiff, InRangeAnglesGiveTheLoopResultBitForBit)
{
    std::vector<float> angles;
    // Steps of 0.1 from -4.0 to 13.0 reach below zero and past two full turns, so both loops run.
    // The exact edges are added by hand because the steps miss TWO_PI_F and -0.0.
    for (int i = -40; i <= 130; ++i)
        angles.push_back(static_cast<float>(i) * 0.1f);
    angles.push_back(TWO_PI_F);
    angles.push_back(0.0f);
    angles.push_back(-0.0f);
    for (float from : angles) {
        for (float to : angles) {
            const float expected = LoopAngleDiff(from, to);
            const float got = CalcAngleDiff(from, to);
            // The bytes are compared because == takes 0.0 and -0.0 as equal.
            ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << from << " -> " << to;
        }
    }
    EXPECT_NEAR(CalcAngleDiff(6.2f, 0.1f), 0.1831853f, 1e-6f);
    EXPECT_NEAR(CalcAngleDiff(0.1f, 6.2f), -0.1831853f, 1e-6f);
}

// A saved game or replay may carry any float; the step loops must still end.
TEST(GunAngleDiff, HugeAndNonFiniteAnglesEndAtOnce)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto start = std::chrono::steady_clock::now();
    struct Row {
        float from, to;
    };
    // At 1e9 and above, neighbouring floats are so far apart that subtracting one turn changes
    // nothing, so a plain loop would not end. The row from -3e38 to 3e38 also overflows if the two
    // are subtracted before they are reduced.
    const Row finite[] = {{0.0f, 1e30f},  {1e30f, 0.0f}, {-1e30f, 1.0f},  {1.0f, -1e30f},
                          {3e38f, 3e38f}, {1e9f, 2e9f},  {-3e38f, 3e38f}, {2e7f, 4.0f}};
    for (const Row& r : finite) {
        const float d = CalcAngleDiff(r.from, r.to);
        EXPECT_TRUE(std::isfinite(d)) << r.from << " -> " << r.to;
    }
    // A huge aim reduced by the remainder lands in one turn.
    const float d = CalcAngleDiff(1.0f, 1.0f + 1000.0f * TWO_PI_F);
    // Near 6284 floats are about 0.0005 apart, hence the small allowance over half a turn.
    EXPECT_LE(std::fabs(d), PI_F + 1e-3f);
    // An angle without a direction gives a difference of 0, whichever side it is on.
    const Row bad[] = {{inf, 1.0f}, {1.0f, inf}, {-inf, 1.0f}, {1.0f, -inf}, {nan, 1.0f}, {1.0f, nan}};
    for (const Row& r : bad)
        EXPECT_EQ(CalcAngleDiff(r.from, r.to), 0.0f);
    // Generous: the loops alone would never return.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(GunTest, SetAngleTwiceKeepsOneHistoryEntry)
{
    gun->SetAngle(4.0f, true);
    EXPECT_FALSE(gun->SetAngle(4.0f, false));
    EXPECT_TRUE(gun->SetAngle(4.3f, false));
    EXPECT_EQ(gun->mAngleHistory.size(), 1u);
    // No update has run, so mAngle is still 4.0. Repeating the pending aim therefore still returns
    // true, but it must not add a second history entry.
    EXPECT_TRUE(gun->SetAngle(4.3f, false));
    EXPECT_EQ(gun->mAngleHistory.size(), 1u);
    EXPECT_EQ(gun->mTargetAngle, 4.3f);
}

TEST_F(GunTest, TurnsTwoTenthsPerUpdateThenSnaps)
{
    gun->SetAngle(4.0f, true);
    gun->SetAngle(4.5f, false);
    gun->Update();
    EXPECT_FLOAT_EQ(gun->mAngle, 4.2f);
    gun->Update();
    EXPECT_FLOAT_EQ(gun->mAngle, 4.4f);
    gun->Update();
    // Only 0.1 is left, less than one step, so the target itself is taken. Exact equality holds
    // here, while the summed steps before it need the tolerant comparison.
    EXPECT_EQ(gun->mAngle, 4.5f);
    EXPECT_EQ(gun->mAngle, gun->mTargetAngle);
}

TEST_F(GunTest, InSlowMotionOnlyTheSlowStepsCountTowardsASettledAim)
{
    for (bool slowMo : {false, true}) {
        // A new launcher for each pass starts the count from zero.
        gun = new Gun();
        gun->SetAngle(4.0f, true);
        GunPlay play;
        play.mSlowMo = slowMo;
        gun->SetPlay(play);
        for (int i = 0; i < 31; ++i)
            gun->Update();
        // The first counted update only notes the angle, so 31 updates give 30. In slow motion
        // Update leaves the count alone, and the single slow step that follows is the first to
        // count, so it still reads 0.
        EXPECT_EQ(gun->mStillCnt, slowMo ? 0 : 30) << slowMo;
        gun->UpdateSlowMo(0.5f);
        EXPECT_EQ(gun->mStillCnt, slowMo ? 0 : 31) << slowMo;
    }
}

TEST_F(GunTest, TurnAcrossZeroTakesTheShortWayDown)
{
    gun->SetAngle(6.2f, true);
    gun->SetAngle(0.1f, false);
    gun->Update();
    // The short way over zero is about 0.183, within one step of 0.2, so a single update arrives.
    // The long way, 6.1, would take some thirty updates.
    EXPECT_EQ(gun->mAngle, 0.1f);
    gun->SetAngle(0.1f, true);
    gun->SetAngle(6.2f, false);
    gun->Update();
    EXPECT_EQ(gun->mAngle, 6.2f);
}

TEST_F(GunTest, AngularVelocityFromTheAimHistory)
{
    gun->SetAngle(4.0f, true);
    float aim = 4.0f;
    for (int i = 0; i < 3; ++i) {
        aim += 0.02f;
        // Each move of 0.02 is smaller than a turning step, so the update that follows reaches the
        // aim before the next move.
        gun->SetAngle(aim, false);
        gun->Update();
    }
    // Turning one way keeps only the newest step.
    EXPECT_EQ(gun->mAngleHistory.size(), 1u);
    EXPECT_NEAR(gun->CalcAngularVelocity(), 0.02f, 1e-5f);
    EXPECT_NEAR(gun->mAngularVel, 0.02f, 1e-5f);
    gun->SetAngle(aim - 0.02f, false);
    gun->Update();
    // Back and forth: both steps stay and cancel.
    EXPECT_EQ(gun->mAngleHistory.size(), 2u);
    EXPECT_NEAR(gun->CalcAngularVelocity(), 0.0f, 1e-5f);
    // With the aim at rest the old steps expire, which brings the velocity back to 0 without a
    // call to reset it.
    for (int i = 0; i < 25; ++i)
        gun->Update();
    EXPECT_TRUE(gun->mAngleHistory.empty());
    EXPECT_EQ(gun->CalcAngularVelocity(), 0.0f);
}

TEST_F(GunTest, ShotJustAfterTheAimMovedUsesTheSettledAngle)
{
    // The settled angle is used while fewer than 10 updates separate the shot from the settled
    // count. That gap is updatesAfter - 1, so 10 updates give 9 and still use it, while 11 give 10
    // and do not.
    struct Row {
        int updatesAfter;
        bool settled;
    };
    // The first update after the move still sees the old angle and confirms
    // it: the settled count N is one update after the move.
    const Row rows[] = {{1, true}, {2, true}, {10, true}, {11, false}, {15, false}};
    for (const Row& r : rows) {
        SmartPtr<Gun> g(new Gun());
        g->SetPos(325.0f, 30.0f);
        g->SetAngle(4.0f, true);
        // A long rest lets the settled count keep pace with the update count before the aim moves.
        for (int i = 0; i < 40; ++i)
            g->Update();
        EXPECT_EQ(g->mSettledCnt, g->mUpdateCnt);
        EXPECT_EQ(g->mSettledAngle, 4.0f);
        const int moved = g->mUpdateCnt;
        g->SetAngle(4.5f, false);
        for (int i = 0; i < r.updatesAfter; ++i)
            g->Update();
        ASSERT_EQ(g->mSettledCnt, moved + 1);
        ASSERT_EQ(g->mUpdateCnt - g->mSettledCnt, r.updatesAfter - 1);
        g->Reload(new Ball(false));
        // Taken before Fire, which may shoot along the settled angle. One update already turns the
        // launcher to 4.2, so current differs from 4.0 in each row and the two outcomes can be
        // told apart.
        const float current = g->mAngle;
        SmartPtr<Ball> ball = g->Fire(true);
        ASSERT_TRUE(ball);
        const float used = r.settled ? 4.0f : current;
        EXPECT_EQ(g->mLastShotAngle, used) << r.updatesAfter;
        EXPECT_FLOAT_EQ(ball->mVelX, 4.0f * StableCos(used));
        // Board y grows downward while the angle's sine grows upward, hence the minus: straight
        // down, 4.712389, has sine -1 and gives a y velocity of +4.
        EXPECT_FLOAT_EQ(ball->mVelY, -4.0f * StableSin(used));
        // The launcher shows its own angle again.
        EXPECT_EQ(g->mAngle, current);
        EXPECT_FALSE(ball->mStationary);
        EXPECT_FALSE(g->CanFire());
    }
}

TEST_F(GunTest, ImmediateAimLeavesNoSettledAngle)
{
    // These updates settle the starting angle. An immediate aim must discard it, or the shot below
    // would still count as just after a move and leave along the old angle.
    for (int i = 0; i < 40; ++i)
        gun->Update();
    gun->SetAngle(4.4f, true);
    gun->Reload(new Ball(false));
    SmartPtr<Ball> ball = gun->Fire(true);
    EXPECT_EQ(gun->mLastShotAngle, 4.4f);
    EXPECT_EQ(gun->mLastShotSpeed, 4.0f);
}

TEST_F(GunTest, LoadedBallRestsOnTheLaunchPoint)
{
    gun->SetAngle(4.712389f, true);
    // The plain pointer stays usable after Reload because the launcher holds the ball.
    Ball* ball = new Ball(false);
    gun->Reload(ball);
    EXPECT_TRUE(ball->mStationary);
    EXPECT_EQ(ball->mX, gun->mLaunchX);
    EXPECT_EQ(ball->mY, gun->mLaunchY);
    const float dist = std::hypot(gun->mLaunchX - 325.0f, gun->mLaunchY - 30.0f);
    // The launch point lies 98 along the barrel and 2 to the side, so its distance is the
    // hypotenuse, about 98.02. A fireball moves it out to 102 along the barrel.
    EXPECT_NEAR(dist, std::hypot(98.0f, 2.0f), 1e-3f);
    ASSERT_EQ(gun->mLines.size(), 3u);
    // Apex 90 from the pivot, straight down (plus the 0.01 tilt).
    EXPECT_NEAR(gun->mLines[0]->mX1, 325.0f + 90.0f * std::cos(4.722389f), 1e-3f);
    EXPECT_NEAR(gun->mLines[0]->mY1, 30.0f - 90.0f * std::sin(4.722389f), 1e-3f);

    gun->SetFireball(true);
    EXPECT_TRUE(gun->mFireball);
    EXPECT_NEAR(std::hypot(gun->mLaunchX - 325.0f, gun->mLaunchY - 30.0f), std::hypot(102.0f, 2.0f), 1e-3f);
    // Switching to the fireball must carry the loaded ball to the new launch point, not only move
    // the point.
    EXPECT_EQ(ball->mX, gun->mLaunchX);
}

TEST_F(GunTest, WithoutABallNothingFires)
{
    EXPECT_FALSE(gun->CanFire());
    EXPECT_FALSE(gun->Fire(true));
    gun->SetFireball(true);
    // The fireball belongs to a loaded ball, so without one the request leaves the flag false.
    EXPECT_FALSE(gun->mFireball);
    gun->SetElectrified(true);
    EXPECT_EQ(gun->mLastShotSpeed, 0.0f);
}

TEST_F(GunTest, ClearKeepsTheAimAndTheLastShot)
{
    gun->SetAngle(4.2f, true);
    gun->Reload(new Ball(false));
    gun->Fire(true);
    // Firing emptied the launcher, so a second ball is loaded to give Clear something to remove.
    // The update further down likewise makes the counter nonzero first.
    gun->Reload(new Ball(false));
    gun->mDoBouncyGuide = true;
    gun->Update();
    gun->Clear();
    EXPECT_FALSE(gun->CanFire());
    EXPECT_EQ(gun->mUpdateCnt, 0);
    EXPECT_FALSE(gun->mDoBouncyGuide);
    EXPECT_EQ(gun->mBounceDirChange, 1000.0f);
    EXPECT_EQ(gun->mAngle, 4.2f);
    EXPECT_EQ(gun->mLastShotAngle, 4.2f);
}

TEST_F(GunTest, RecordRoundTrip)
{
    gun->SetAngle(4.3f, true);
    gun->Reload(new Ball(false));
    // One ball is fired and another loaded, so that the record carries both a last shot and a
    // ball.
    gun->Fire(true);
    Ball* loaded = new Ball(false);
    gun->Reload(loaded);
    gun->mUpdateCnt = 3;
    gun->mZenGuide = true;
    const std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*gun);
    SmartPtr<Gun> back(new Gun());
    // Equal sizes show that reading consumes exactly what writing produced; a mismatch would shift
    // whatever follows in the same stream.
    EXPECT_EQ(ObjectTest::ReadRecord(*back, bytes), bytes.size());
    EXPECT_EQ(back->mUpdateCnt, 3);
    EXPECT_EQ(back->mAngle, 4.3f);
    EXPECT_EQ(back->mTargetAngle, 4.3f);
    EXPECT_EQ(back->mLastShotAngle, 4.3f);
    EXPECT_EQ(back->mLastShotSpeed, 4.0f);
    EXPECT_TRUE(back->mZenGuide);
    ASSERT_TRUE(back->CanFire());
    EXPECT_EQ(back->mBall->mX, back->mLaunchX);
    EXPECT_EQ(back->mCenterX, 325.0f);

    SmartPtr<Gun> fresh(new Gun());
    fresh->SetPos(325.0f, 30.0f);
    const std::vector<uint8_t> plain = ObjectTest::WriteRecord(*fresh);
    SmartPtr<Gun> plainBack(new Gun());
    // A nonzero start shows that reading overwrites the counter even when the record holds its
    // default.
    plainBack->mUpdateCnt = 77;
    ObjectTest::ReadRecord(*plainBack, plain);
    EXPECT_EQ(plainBack->mUpdateCnt, 0);
    EXPECT_FALSE(plainBack->CanFire());
}

// An angle without a direction would stall the aim: the record refuses it.
TEST_F(GunTest, RecordWithANonFiniteAngleIsRefused)
{
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        SmartPtr<Gun> g(new Gun());
        // The member is set directly because SetAngle refuses such values. Writing lets them
        // through, and the check happens on reading.
        g->mAngle = bad;
        const std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*g);
        SmartPtr<Gun> back(new Gun());
        EXPECT_THROW(ObjectTest::ReadRecord(*back, bytes), DataReaderException);
    }
    // A huge but finite angle reads into one turn, and the launcher turns
    // from it to a new aim as from any other.
    SmartPtr<Gun> g(new Gun());
    g->mAngle = 1e30f;
    const std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*g);
    SmartPtr<Gun> back(new Gun());
    ObjectTest::ReadRecord(*back, bytes);
    EXPECT_GE(back->mAngle, 0.0f);
    EXPECT_LT(back->mAngle, TWO_PI_F);
    back->SetAngle(4.0f, false);
    // At 0.2 per update the short way, at most half a turn, takes no more than 16 updates, so 40
    // is ample. The loop relies on the last step landing exactly on 4.0.
    for (int i = 0; i < 40 && back->mAngle != 4.0f; ++i)
        back->Update();
    EXPECT_EQ(back->mAngle, 4.0f);
    // An angle a turn past the launcher's own range keeps its bits.
    SmartPtr<Gun> turning(new Gun());
    // 6.4 is already above one turn, about 6.283, yet it must come back unchanged: only angles
    // much farther out are reduced on reading.
    turning->mAngle = 6.4f;
    SmartPtr<Gun> turningBack(new Gun());
    ObjectTest::ReadRecord(*turningBack, ObjectTest::WriteRecord(*turning));
    EXPECT_EQ(turningBack->mAngle, 6.4f);
}

TEST_F(GunTest, AimWithoutADirectionOrFarOutsideOneTurn)
{
    gun->SetAngle(4.0f, true);
    EXPECT_FALSE(gun->SetAngle(std::numeric_limits<float>::quiet_NaN(), false));
    // A refused aim leaves both the angle and the target alone, even when it is immediate.
    EXPECT_FALSE(gun->SetAngle(std::numeric_limits<float>::infinity(), true));
    EXPECT_EQ(gun->mAngle, 4.0f);
    EXPECT_EQ(gun->mTargetAngle, 4.0f);
    // Far out: the same direction within one turn, reached like any aim.
    gun->SetAngle(4.5f + 1000.0f * TWO_PI_F, false);
    // The loop compares with mTargetAngle, not 4.5, because adding and removing 1000 turns in
    // float loses low digits. The tolerance of 0.01 below allows for the same loss.
    for (int i = 0; i < 40 && gun->mAngle != gun->mTargetAngle; ++i)
        gun->Update();
    EXPECT_EQ(gun->mAngle, gun->mTargetAngle);
    EXPECT_NEAR(gun->mAngle, 4.5f, 0.01f);
}

} // namespace
