// The catch test of holes and buckets, the flash, the size keys and the record.

#include "Galvor/Objects/Hole.h"

#include <gtest/gtest.h>

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/CollisionListener.h"
#include "Galvor/Objects/EditVal.h"
#include "Galvor/Objects/Mover.h"
#include "support/RecordRoundTrip.h"

using namespace Tando;

namespace {

// Counts catches reported through the listener interface and ignores who collided, so a test can
// tell a reported catch from one that only returned true.
class HoleCatchCounter : public CollisionListener {
public:
    void BallCollided(Ball*, PhysObj*) override { ++mCatches; }
    int mCatches = 0;
};

// In calls such as BallAt(x, y).get() the temporary SmartPtr lives until the end of the full
// expression, so the raw pointer stays valid during the collision call.
SmartPtr<Ball> BallAt(float x, float y)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetPos(x, y);
    return ball;
}

TEST(Hole, NewHole)
{
    SmartPtr<Hole> hole(new Hole());
    EXPECT_EQ(hole->mWidth, 100);
    EXPECT_EQ(hole->mHeight, 20);
    EXPECT_FALSE(hole->mCircular);
    EXPECT_EQ(hole->mLeft, -50.0f);
    EXPECT_EQ(hole->mBottom, 10.0f);
    EXPECT_EQ(hole->GetClass(), 8);
    EXPECT_EQ(hole->mType, 1);
}

TEST(Hole, CatchTestUsesTheCentreOnly)
{
    // A new hole is centred on the origin with half sizes 50 and 10, so the coordinates in the
    // table are also offsets from its centre.
    SmartPtr<Hole> hole(new Hole());
    struct Case {
        float x, y;
        bool circular, caught;
    } cases[] = {
        {50.0f, 10.0f, false, true},                             // exactly on the corner
        {53.0f, 0.0f, false, false},                             // overlapping, centre outside
        {45.0f, 5.0f, false, true},  {45.0f, 5.0f, true, false}, // 0.81 + 0.25 > 1
        {0.0f, 9.0f, true, true},
    };
    // The point (45, 5) is tried in both shapes: it is inside the rectangle, but 45/50 squared
    // plus 5/10 squared is 1.06, outside the ellipse. (0, 9) gives 0.81 and is caught.
    for (const Case& c : cases) {
        hole->mCircular = c.circular;
        EXPECT_EQ(hole->CheckCollision(BallAt(c.x, c.y).get(), nullptr), c.caught) << c.x << "," << c.y;
    }
}

TEST(Hole, OnlyARecordedCatchFlashes)
{
    SmartPtr<Hole> hole(new Hole());
    EXPECT_TRUE(hole->CheckCollision(BallAt(0.0f, 0.0f).get(), nullptr));
    // With a null listener the catch is still returned as true, but the flash is not started.
    EXPECT_EQ(hole->mFlashCount, 0);
    HoleCatchCounter counter;
    EXPECT_TRUE(hole->CheckCollision(BallAt(0.0f, 0.0f).get(), &counter));
    EXPECT_EQ(counter.mCatches, 1);
    EXPECT_EQ(hole->mFlashCount, 100);
}

TEST(Hole, BlinkPeriods)
{
    SmartPtr<Hole> hole(new Hole());
    hole->SetFlashCount(100);
    std::vector<int> on;
    // The loop ends because Update lowers the count; the count is noted before each update, so 100
    // itself is included.
    while (hole->mFlashCount > 0) {
        if (hole->IsBlinkOn())
            on.push_back(hole->mFlashCount);
        hole->Update();
    }
    std::vector<int> expected;
    // The lit spans, counting down, are 100 to 90, 74 to 60, 44 to 30 and 14 to 1. The first span
    // is shorter than the middle ones, and the last stops at 1 because the loop above never tests
    // zero.
    for (int from : {100, 74, 44, 14}) {
        int to = from == 100 ? 90 : (from == 14 ? 1 : from - 14);
        for (int n = from; n >= to; --n)
            expected.push_back(n);
    }
    EXPECT_EQ(on, expected);
}

TEST(Hole, SizeKeysAreClampedAndRebuildTheBox)
{
    SmartPtr<Hole> hole(new Hole());
    EditVal zero(0.0);
    EXPECT_TRUE(hole->EditGetSetVal("poly_width", zero, true, false));
    EXPECT_EQ(hole->mWidth, 1);
    // The clamped width of 1 gives a half width of 0.5 around the origin, which shows that the box
    // follows the clamped value and not the requested 0.
    EXPECT_EQ(hole->mRight, 0.5f);
    EditVal huge(200000.0);
    hole->EditGetSetVal("poly_height", huge, true, false);
    EXPECT_EQ(hole->mHeight, 100000);
    EXPECT_EQ(hole->mBottom, 50000.0f);
}

TEST(Hole, RecordRoundTrip)
{
    SmartPtr<Hole> hole(new Hole());
    hole->SetPos(30.0f, 40.0f);
    hole->SetSize(80, 16);
    hole->mCircular = true;
    hole->mScore = 250;
    hole->mOutDelay = 12;
    hole->SetFlashCount(33);
    hole->SetVelocity(0.5f, 0.0f);
    std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*hole);
    SmartPtr<Hole> copy(new Hole());
    // Consuming exactly as many bytes as were written shows that reader and writer agree on the
    // layout.
    EXPECT_EQ(ObjectTest::ReadRecord(*copy, bytes), bytes.size());
    EXPECT_TRUE(copy->mCircular);
    EXPECT_EQ(copy->mScore, 250);
    EXPECT_EQ(copy->mOutDelay, 12);
    EXPECT_EQ(copy->mFlashCount, 33);
    EXPECT_EQ(copy->mX, 30.0f);
    EXPECT_EQ(copy->mVelX, 0.5f);
    // The box of the copy follows from centre and size: 30 - 80/2 = -10, and 40 + 16/2 = 48 for
    // the bottom.
    EXPECT_EQ(copy->mLeft, -10.0f);
    EXPECT_EQ(copy->mBottom, 48.0f);
}

TEST(Hole, HoleWithAMoverIsWrittenWithoutItsPosition)
{
    SmartPtr<Hole> hole(new Hole());
    hole->mMover = new Mover();
    hole->mMover->SetPos(200.0f, 500.0f);
    std::vector<uint8_t> withMover = ObjectTest::WriteRecord(*hole);
    SmartPtr<Hole> plain(new Hole());
    std::vector<uint8_t> without = ObjectTest::WriteRecord(*plain);
    SmartPtr<Hole> copy(new Hole());
    ObjectTest::ReadRecord(*copy, withMover);
    ASSERT_TRUE(copy->mMover);
    // The copy started at its own default place, so equality with the mover shows that reading a
    // hole with a mover places it on that mover.
    EXPECT_EQ(copy->mX, copy->mMover->mX);
    EXPECT_EQ(copy->mY, copy->mMover->mY);
    // The plain record carries the 8 bytes of the position.
    SmartPtr<Hole> plainCopy(new Hole());
    EXPECT_EQ(ObjectTest::ReadRecord(*plainCopy, without), without.size());
}

} // namespace
