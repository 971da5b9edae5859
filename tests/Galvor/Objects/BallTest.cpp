// The ball's own update (gravity, speed cap, swept box, stuck detection,
// hole-out, hat) and its record with the version gates.

#include "Galvor/Objects/Ball.h"

#include <gtest/gtest.h>

#include "Galvor/Objects/EditVal.h"
#include "Galvor/Objects/Hole.h"
#include "support/RecordRoundTrip.h"

using namespace Tando;

namespace {

// Checks the ball's own update and its saved record, with no board or field around it. Update
// applies gravity and the speed cap, sweeps the box, counts rest and runs the hole and hat timers,
// but leaves the move of a game ball to a later collide or non-collide update; tests that repeat
// Update alone therefore keep the ball in place. The record tests write one ball, read the bytes
// into a fresh one and compare, cutting bytes out by hand to imitate older versions. The fixture
// holds no state, so each test builds its own objects.
class BallTest : public ::testing::Test {};

TEST_F(BallTest, NewBall)
{
    SmartPtr<Ball> ball(new Ball(false));
    EXPECT_EQ(ball->mLeft, -6.0f);
    EXPECT_EQ(ball->mBottom, 6.0f);
    // Starts far from 0, the value a roll sets, so a new ball does not look as if it had just
    // rolled.
    EXPECT_EQ(ball->mUpdatesSinceRoll, 1000000);
    EXPECT_EQ(ball->mLastRollHitTick, -1000);
    // The key follows the sort id until something sets it; the record tests below rely on this
    // default.
    EXPECT_EQ(ball->mBallKey, ball->mSortId);
    EXPECT_EQ(ball->GetClass(), 4);
    SmartPtr<Ball> zid(new Ball(true));
    EXPECT_EQ(zid->GetClass(), 5);
    EXPECT_EQ(zid->mType, 3);
    EXPECT_TRUE(zid->mStationary);
}

TEST_F(BallTest, GravitySpeedCapAndSweptBox)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetPos(100.0f, 100.0f);
    ball->SetVelocity(-2.0f, 0.0f);
    ball->Update();
    EXPECT_FLOAT_EQ(ball->mVelY, 0.05f);
    // The box covers both the present place and the end of the coming move. Moving left by 2
    // stretches only the left side, to 92, while the right side stays at 106 and the bottom grows
    // by the new fall speed.
    EXPECT_EQ(ball->mLeft, 100.0f - 6.0f - 2.0f);
    EXPECT_EQ(ball->mRight, 106.0f);
    EXPECT_EQ(ball->mBottom, 106.0f + 0.05f);
    // Update only prepares the move, so the ball has not gone anywhere yet.
    EXPECT_FALSE(ball->mMoved);

    // One more pull of 0.05 would make 15.04, so the first pass already meets the cap and the
    // other two show that it holds.
    ball->SetVelocity(0.0f, 14.99f);
    for (int i = 0; i < 3; ++i) {
        ball->Update();
        // Carries out the move that Update prepared, as in a normal frame without collisions.
        ball->DoNonCollideUpdate();
    }
    EXPECT_EQ(ball->mVelY, 15.0f);
}

TEST_F(BallTest, StationaryBallTakesNoGravity)
{
    SmartPtr<Ball> zid(new Ball(true));
    zid->SetPos(10.0f, 10.0f);
    zid->Update();
    EXPECT_EQ(zid->mVelY, 0.0f);
    // A stationary ball has no move to wait for, so Update marks it as moved at once.
    EXPECT_TRUE(zid->mMoved);
    EXPECT_EQ(zid->mBottom, 16.0f);
}

TEST_F(BallTest, FallsByItsOwnPull)
{
    // Outside a field a ball has the default pull; another one is its own.
    SmartPtr<Ball> plain(new Ball(false));
    SmartPtr<Ball> heavy(new Ball(false));
    heavy->mGravity = 0.2f;
    plain->Update();
    heavy->Update();
    // Starting from rest, one update adds the pull exactly once, so the speed equals the pull.
    EXPECT_EQ(plain->mVelY, PhysObj::mDefaultGravity);
    EXPECT_EQ(heavy->mVelY, 0.2f);
}

TEST_F(BallTest, RestingBallCountsUpWithoutStepBack)
{
    SmartPtr<Ball> ball(new Ball(false));
    // Without gravity the velocity stays 0 and the ball rests, so the count rises by one with each
    // update.
    ball->mGravity = 0.0f;
    for (int i = 0; i < 49; ++i)
        ball->Update();
    EXPECT_EQ(ball->mBallStopCount, 49);
    ball->Update();
    EXPECT_EQ(ball->mBallStopCount, 50);
}

TEST_F(BallTest, WobblingBallStepsBackEveryOtherSample)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->mGravity = 0.0f;
    std::vector<int> stepBacks;
    float x = 0.0f;
    // The division by 10 keeps the target for ten updates at a time: 0 up to i = 9, 0.5 for 10 to
    // 19, then 0 again.
    for (int i = 1; i <= 120; ++i) {
        // Half a unit either side of the start, changing every 10 updates.
        float target = ((i / 10) % 2 == 0) ? 0.0f : 0.5f;
        if (target != x) {
            ball->SetPos(target, 0.0f);
            x = target;
        }
        int before = ball->mBallStopCount;
        ball->Update();
        // An ordinary update changes the count by +1, so a net change of -4 marks a step back.
        if (ball->mBallStopCount == before - 4)
            stepBacks.push_back(i);
    }
    ASSERT_GE(stepBacks.size(), 3u);
    // The ball changes place every 10 updates, so a gap above 10 shows that not every change costs
    // a step back.
    for (size_t k = 1; k < stepBacks.size(); ++k)
        EXPECT_GT(stepBacks[k] - stepBacks[k - 1], 10);
}

TEST_F(BallTest, MovingTwoUnitsFromASampleResetsTheCount)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->mGravity = 0.0f;
    for (int i = 0; i < 15; ++i)
        ball->Update();
    // Exactly 2 units from the earlier samples is already enough. The five updates that follow
    // bring the total to 20, where the count must read 0.
    ball->SetPos(2.0f, 0.0f);
    for (int i = 0; i < 5; ++i)
        ball->Update();
    EXPECT_EQ(ball->mBallStopCount, 0);
}

TEST_F(BallTest, HoleOutParksThenReappearsAtTheExit)
{
    SmartPtr<Ball> ball(new Ball(false));
    SmartPtr<Hole> exit(new Hole());
    exit->SetPos(300.0f, 50.0f);
    ball->SetPos(10.0f, 10.0f);
    ball->SetVelocity(1.0f, 1.0f);
    // The ball waits at its old place, hidden and out of collisions, and comes out during the
    // third update.
    ball->SetHoleOut(exit.get(), 3);
    EXPECT_FALSE(ball->mCollidable);
    EXPECT_FALSE(ball->mVisible);
    for (int i = 0; i < 2; ++i) {
        ball->Update();
        EXPECT_TRUE(ball->mMoved);
        EXPECT_EQ(ball->mX, 10.0f);
        // Gravity is held off while the ball is parked, so it leaves the hole with the velocity it
        // went in with.
        EXPECT_EQ(ball->mVelY, 1.0f);
    }
    ball->Update();
    EXPECT_TRUE(ball->mCollidable);
    EXPECT_EQ(ball->mX, 300.0f);
    // The previous, drawn and hat positions jump along with the ball; any one left behind would
    // still point to the place where it fell in.
    EXPECT_EQ(ball->mPrevY, 50.0f);
    EXPECT_EQ(ball->mDrawX, 300.0f);
    EXPECT_EQ(ball->mHatX, 300.0f);
    // The update that brings the ball out goes on as a normal one, so one pull is added: 1 + 0.05.
    EXPECT_FLOAT_EQ(ball->mVelY, 1.05f);
    EXPECT_FALSE(ball->mHoleExit);

    ball->SetHoleOut(exit.get(), 0);
    EXPECT_EQ(ball->mY, 50.0f);
}

TEST_F(BallTest, HatStartsFarAndEasesInByQuarters)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetPos(400.0f, 300.0f);
    ball->SetHat(true, false, nullptr);
    // The hat starts 200 units left of and above the ball: 400 - 200 and 300 - 200.
    EXPECT_EQ(ball->mHatX, 200.0f);
    EXPECT_EQ(ball->mHatY, 100.0f);
    ball->mGravity = 0.0f;
    ball->Update();
    // Each update closes a quarter of the remaining distance: 200 + 200 / 4 = 250, and in y 100 +
    // 200 / 4 = 150.
    EXPECT_EQ(ball->mHatX, 250.0f);
    EXPECT_EQ(ball->mHatY, 150.0f);
}

TEST_F(BallTest, FireballRadiusAndBoxFollowAtTheNextUpdate)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetFireball(true);
    EXPECT_EQ(ball->mRadius, 10.0f);
    // The radius changes at once but the box keeps its old size until Update rebuilds it.
    EXPECT_EQ(ball->mRight, 6.0f);
    ball->SetFireball(false);
    EXPECT_EQ(ball->mRadius, 6.0f);
    ball->SetFireball(true);
    ball->Update();
    EXPECT_EQ(ball->mRight, 10.0f);
}

TEST_F(BallTest, HatFollowerMeetsOnlyUnlitPegsFromItsEleventhUpdate)
{
    SmartPtr<Ball> wearer(new Ball(false));
    // The second true asks for a follower ball, which the wearer holds in mHatBall.
    wearer->SetHat(true, true, nullptr);
    Ball* follower = wearer->mHatBall.get();
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(follower->mIsHatFollower);
    EXPECT_EQ(follower->mRadius, 20.0f);
    SmartPtr<Ball> peg(new Ball(true));
    // Marking the peg as a zid gives it the mZidInfo that the hit flag below is written to.
    peg->SetIsZid(true);
    for (int i = 0; i < 10; ++i)
        follower->Update();
    // Ten updates are not enough; the next one makes the follower able to meet pegs.
    EXPECT_FALSE(follower->IsCollidableWith(peg.get()));
    follower->Update();
    EXPECT_TRUE(follower->IsCollidableWith(peg.get()));
    peg->mZidInfo->mHit = true;
    EXPECT_FALSE(follower->IsCollidableWith(peg.get()));
    // This one has no zid mark, so the follower passes it by although it is stationary as well.
    SmartPtr<Ball> plain(new Ball(true));
    EXPECT_FALSE(follower->IsCollidableWith(plain.get()));
}

TEST_F(BallTest, StationaryBallMeetsOnlyGameBalls)
{
    SmartPtr<Ball> zid(new Ball(true));
    SmartPtr<Ball> ball(new Ball(false));
    SmartPtr<Ball> other(new Ball(true));
    EXPECT_TRUE(zid->IsCollidableWith(ball.get()));
    EXPECT_FALSE(zid->IsCollidableWith(other.get()));
    // The other ball's flag counts too: switching it off ends the pairing from the zid's side.
    ball->mCollidable = false;
    EXPECT_FALSE(zid->IsCollidableWith(ball.get()));
}

TEST_F(BallTest, RadiusKeyIsClamped)
{
    SmartPtr<Ball> zid(new Ball(true));
    // Values are held between 2 and 200, so 500 becomes 200 and 1 becomes 2. Setting the radius
    // this way resizes the box at once, unlike SetFireball.
    EditVal big(500.0);
    EXPECT_TRUE(zid->EditGetSetVal("ball_radius", big, true, false));
    EXPECT_EQ(zid->mRadius, 200.0f);
    EXPECT_EQ(zid->mRight, 200.0f);
    EditVal small(1.0);
    zid->EditGetSetVal("ball_radius", small, true, false);
    EXPECT_EQ(zid->mRadius, 2.0f);
    SmartPtr<Ball> ball(new Ball(false));
    EditVal any(1.0);
    EXPECT_FALSE(ball->EditGetSetVal("mover_type", any, true, false));
}

TEST_F(BallTest, GameBallRecordRoundTrip)
{
    SmartPtr<Ball> ball(new Ball(false));
    // The values differ from a new ball's defaults, so a field that is skipped or read out of
    // order shows up in the copy.
    ball->SetPos(12.5f, 40.0f);
    ball->SetVelocity(1.5f, -2.0f);
    ball->mPrevX = 11.0f;
    ball->mBallStopCount = 17;
    ball->mPosHistory[3] = TandoVector2(4.0f, 5.0f);
    ball->mHasCollided = true;
    ball->mRollHitTimer = 7;
    ball->mLastRollHitTick = 99;
    ball->mBallKey = 1;
    ball->mHitBumperHole = true;
    ball->mFreeBallTouchTick = 300;
    ball->mFreeBallTouches = 2;
    ball->mMinYSinceFreeBall = 120;
    ball->mUpdatesSinceRoll = 33;
    ball->mSpareRollCount = 44;
    ball->mWallTouches = 3;
    ball->mElectrified = true;
    ball->mLogPosApplied = true;
    std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*ball);
    SmartPtr<Ball> copy(new Ball(false));
    // The reader must use up exactly what was written; a difference would shift whatever follows
    // the ball in a longer stream.
    EXPECT_EQ(ObjectTest::ReadRecord(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->mX, 12.5f);
    EXPECT_EQ(copy->mVelY, -2.0f);
    EXPECT_EQ(copy->mPrevX, 11.0f);
    EXPECT_EQ(copy->mBallStopCount, 17);
    EXPECT_EQ(copy->mPosHistory[3], TandoVector2(4.0f, 5.0f));
    EXPECT_TRUE(copy->mHasCollided);
    EXPECT_EQ(copy->mRollHitTimer, 7);
    EXPECT_EQ(copy->mLastRollHitTick, 99);
    EXPECT_EQ(copy->mBallKey, 1);
    EXPECT_TRUE(copy->mHitBumperHole);
    EXPECT_EQ(copy->mMinYSinceFreeBall, 120);
    EXPECT_EQ(copy->mUpdatesSinceRoll, 33);
    EXPECT_EQ(copy->mSpareRollCount, 44);
    EXPECT_EQ(copy->mWallTouches, 3);
    EXPECT_TRUE(copy->mElectrified);
    // This flag is not part of the record: it was set before writing and comes back false.
    EXPECT_FALSE(copy->mLogPosApplied);
    // The box and the hat position are rebuilt from the position that was read: 12.5 - 6 = 6.5 for
    // the left side.
    EXPECT_EQ(copy->mLeft, 6.5f);
    EXPECT_EQ(copy->mHatX, 12.5f);
}

TEST_F(BallTest, VersionElevenCarriesOneHistorySlotAndNoLaterGroups)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetPos(3.0f, 4.0f);
    ball->mPosHistory[0] = TandoVector2(1.0f, 2.0f);
    std::vector<uint8_t> at86 = ObjectTest::WriteRecord(*ball);
    // Version 11: three base bit bytes (no fourth group), group A, no group
    // B; then position and radius, six floats, the count and history slot 0.
    std::vector<uint8_t> at11(at86.begin(), at86.begin() + 3);
    // Index 3, the fourth base byte, and index 5, group B, are left out, while index 4, group A,
    // is kept. The payload from index 6 is 12 + 24 + 4 + 8 = 48 bytes, which makes 52 in all.
    at11.push_back(at86[4]);
    at11.insert(at11.end(), at86.begin() + 6, at86.begin() + 6 + 12 + 24 + 4 + 8);
    SmartPtr<Ball> copy(new Ball(false));
    EXPECT_EQ(ObjectTest::ReadRecord(*copy, at11, 11), at11.size());
    EXPECT_EQ(copy->mX, 3.0f);
    EXPECT_EQ(copy->mPosHistory[0], TandoVector2(1.0f, 2.0f));
    // Fields that the old version does not carry keep the values a new ball starts with.
    EXPECT_EQ(copy->mBallKey, copy->mSortId);
    EXPECT_EQ(copy->mUpdatesSinceRoll, 1000000);
}

TEST_F(BallTest, SpareCountGroupDependsOnLevelRead)
{
    SmartPtr<Ball> zid(new Ball(true));
    zid->SetPos(5.0f, 6.0f);
    std::vector<uint8_t> at86 = ObjectTest::WriteRecord(*zid);
    // Base 4 bytes, group A, group B, x, y, radius.
    ASSERT_EQ(at86.size(), 4u + 1u + 1u + 12u);
    SmartPtr<Ball> asLevel(new Ball(true));
    // The last argument tells a level (1) from a saved game (0). At version 83 a level has the
    // group B byte, so all 18 bytes are read.
    EXPECT_EQ(ObjectTest::ReadRecord(*asLevel, at86, 83, 1), at86.size());
    EXPECT_EQ(asLevel->mY, 6.0f);
    // Read as a saved game of version 83, group B is not there.
    std::vector<uint8_t> save = at86;
    // Index 5 is group B, after four base bytes and group A. If the reader still expected it, the
    // position would be read one byte off.
    save.erase(save.begin() + 5);
    SmartPtr<Ball> asSave(new Ball(true));
    EXPECT_EQ(ObjectTest::ReadRecord(*asSave, save, 83, 0), save.size());
    EXPECT_EQ(asSave->mX, 5.0f);
}

} // namespace
