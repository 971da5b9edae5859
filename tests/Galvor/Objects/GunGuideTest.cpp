// The aiming guide's probe run and zid search on a headless board: where
// the path ends (no impact, the first impact, the long guide, a moving
// shape, a fireball, a hole with an exit), the fine-aim measure of the
// bounce, and the zid search with lit and hidden pegs.

#include "Galvor/Objects/Gun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

const float GUIDE_DOWN = 4.712389f; // straight down

class GuideIdleListener : public CollisionListener {
public:
    void BallCollided(Ball*, PhysObj*) override {}
};

class Guide : public ::testing::Test {
protected:
    void SetUp() override
    {
        rb.mBoard->Reload();
        gun().SetAngle(GUIDE_DOWN, true);
        rb.mLogic->SetState(LOGICSTATE_PRESHOT);
    }

    Gun& gun()
    {
        rb.mBoard->HandGunPlay();
        return *rb.mBoard->GetGun();
    }
    TandoVector2 PathPoint(int k)
    {
        auto it = gun().mGuidePath.begin();
        std::advance(it, k);
        return *it;
    }
    // A peg straight below the launch point, dist units further down.
    Ball* PegBelow(float dist) { return rb.AddPeg(gun().mLaunchX, gun().mLaunchY + dist, ZIDTYPE_NORMAL); }

    RulesBoard rb;
};

TEST_F(Guide, WithoutAnImpactThePathRunsOutOfThePlayArea)
{
    gun().UpdateBouncyGuide();
    EXPECT_EQ(gun().mHitStep, -1);
    EXPECT_EQ(gun().mTeleportStep, -1);
    EXPECT_TRUE(gun().mGuideClear);
    ASSERT_FALSE(gun().mGuidePath.empty());
    EXPECT_LT(gun().mGuidePath.size(), 200u);
    // The last point is the last one still inside the area and its margin.
    const float limit = static_cast<float>(rb.mBoard->BoardRect().mHeight + 20);
    EXPECT_LE(gun().mGuidePath.back().y, limit);
    EXPECT_GT(gun().mGuidePath.back().y + 15.0f, limit);
    EXPECT_EQ(gun().GetMaxGuideLength(), 50.0f);
    EXPECT_TRUE(gun().NeedDrawMouseClick());
}

TEST_F(Guide, ShortGuideEndsAtTheFirstImpact)
{
    Ball* peg = PegBelow(60.0f);
    gun().mMeasureBounceDir = false;
    gun().UpdateBouncyGuide();
    const int hit = gun().mHitStep;
    ASSERT_GE(hit, 0);
    EXPECT_EQ(gun().mGuidePath.size(), static_cast<size_t>(hit + 1));
    // The impact point is the probe's centre touching the top of the peg.
    const float d = dist(gun().mHitPoint.x, gun().mHitPoint.y, peg->mX, peg->mY);
    EXPECT_NEAR(d, peg->mRadius + Ball::mDefRadius, 0.5f);
    EXPECT_LT(gun().mHitPoint.y, peg->mY);
    // Straight down onto the top of a peg: the probe bounces straight up.
    EXPECT_NEAR(gun().mExitAngle, -1.5707964f, 0.05f);
    EXPECT_FALSE(gun().mHitMoving);
    EXPECT_FALSE(gun().NeedDrawMouseClick());
    // The path is the probe's flight: falling until the impact.
    EXPECT_GT(gun().mGuidePath.front().y, gun().mLaunchY);
}

TEST_F(Guide, NeedDrawMouseClickByImpactAndGuideLength)
{
    struct Case {
        bool longGuide;
        int hitStep;
        bool need;
    };
    const Case cases[] = {
        {false, -1, true}, {false, 20, false}, {false, 50, false}, {false, 60, true},
        {true, -1, false}, {true, 60, false},  {true, 80, false},  {true, 81, true},
    };
    for (const Case& c : cases) {
        gun().mDoBouncyGuide = c.longGuide;
        gun().mHitStep = c.hitStep;
        EXPECT_EQ(gun().NeedDrawMouseClick(), c.need) << c.longGuide << " " << c.hitStep;
    }
}

TEST_F(Guide, LongGuideFollowsTheBounceUntilTheSecondImpact)
{
    PegBelow(60.0f);
    gun().SetDoBouncyGuide(true);
    EXPECT_TRUE(gun().mGuidePath.empty());
    EXPECT_EQ(gun().GetMaxGuideLength(), 80.0f);
    // Nothing for the bounce to meet: 100 more points.
    gun().UpdateBouncyGuide();
    const int hit = gun().mHitStep;
    ASSERT_GE(hit, 0);
    EXPECT_EQ(gun().mGuidePath.size(), static_cast<size_t>(hit + 100));

    // A second peg on the bounce's path ends the path at its impact.
    rb.AddPeg(PathPoint(hit + 40).x, PathPoint(hit + 40).y, ZIDTYPE_NORMAL);
    gun().UpdateBouncyGuide();
    EXPECT_EQ(gun().mHitStep, hit);
    EXPECT_LT(gun().mGuidePath.size(), static_cast<size_t>(hit + 40));
    EXPECT_GT(gun().mGuidePath.size(), static_cast<size_t>(hit + 20));
}

TEST_F(Guide, FirstImpactOnAMovingShapeEndsFivePointsLaterEvenOnTheLongGuide)
{
    Ball* peg = PegBelow(60.0f);
    peg->mMover = new Mover();
    peg->mMoving = true;
    gun().SetDoBouncyGuide(true);
    gun().UpdateBouncyGuide();
    ASSERT_GE(gun().mHitStep, 0);
    EXPECT_TRUE(gun().mHitMoving);
    EXPECT_EQ(gun().mGuidePath.size(), static_cast<size_t>(gun().mHitStep + 5));
    // A mover that stands still counts as fixed.
    peg->mMoving = false;
    gun().UpdateBouncyGuide();
    EXPECT_FALSE(gun().mHitMoving);
    EXPECT_EQ(gun().mGuidePath.size(), static_cast<size_t>(gun().mHitStep + 100));
}

TEST_F(Guide, FireballProbeIsWiderAndPassesThroughPegs)
{
    PegBelow(60.0f);
    gun().SetFireball(true);
    gun().UpdateBouncyGuide();
    EXPECT_EQ(gun().mHitStep, -1);
    EXPECT_EQ(gun().mProbeBall->mRadius, 10.0f);
    EXPECT_FALSE(rb.mBoard->GetCollisionMgr()->IgnoresPegs());
    // A wall is no peg: the fireball probe still meets it.
    Line* floor = new Line(0.0f, 300.0f, 650.0f, 300.0f);
    rb.mBoard->AddObj(floor);
    gun().UpdateBouncyGuide();
    EXPECT_GE(gun().mHitStep, 0);
}

TEST_F(Guide, ProbeThroughAHoleWithAnExitMarksTheStepAndClearsTheGuide)
{
    Hole* hole = new Hole();
    hole->SetPos(gun().mLaunchX, gun().mLaunchY + 80.0f);
    SmartPtr<Ball> exit(new Ball(true));
    exit->SetPos(100.0f, 100.0f);
    exit->mCollidable = false;
    hole->mExit = exit.get();
    rb.mBoard->AddObj(hole);
    gun().UpdateBouncyGuide();
    ASSERT_GE(gun().mTeleportStep, 0);
    EXPECT_FALSE(gun().mGuideClear);
    // From that step on the path continues from the exit.
    auto it = gun().mGuidePath.begin();
    std::advance(it, gun().mTeleportStep);
    EXPECT_LT(std::fabs(it->x - 100.0f), 10.0f);
    EXPECT_LT(std::fabs(it->y - 100.0f), 10.0f);
}

TEST_F(Guide, FineAimMeasuresHowMuchTheBounceTurned)
{
    PegBelow(60.0f);
    gun().mBounceDirChange = 1000.0f;
    gun().mMeasureBounceDir = true;
    gun().UpdateBouncyGuide();
    EXPECT_EQ(gun().mBounceDirChange, 1.0f); // the first measurement
    EXPECT_FALSE(gun().mMeasureBounceDir);
    EXPECT_NEAR(gun().mLastBounceDir.Magnitude(), 1.0f, 1e-5f);
    const TandoVector2 first = gun().mLastBounceDir;

    // The same aim again: no turn, held at the floor.
    gun().mMeasureBounceDir = true;
    gun().UpdateBouncyGuide();
    EXPECT_FLOAT_EQ(gun().mBounceDirChange, 0.0001f);

    // A slightly different aim glances off the peg: a measurable turn.
    gun().SetAngle(GUIDE_DOWN + 0.03f, true);
    gun().mMeasureBounceDir = true;
    gun().UpdateBouncyGuide();
    const float expect = std::acos(std::fabs(gun().mLastBounceDir.Dot(first))) / 1.5707964f;
    EXPECT_GT(gun().mBounceDirChange, 0.01f);
    EXPECT_LT(gun().mBounceDirChange, 1.0f);
    EXPECT_NEAR(gun().mBounceDirChange, expect, 1e-4f);

    // Without the request the measure is left alone.
    gun().SetAngle(GUIDE_DOWN - 0.03f, true);
    gun().UpdateBouncyGuide();
    EXPECT_NEAR(gun().mBounceDirChange, expect, 1e-4f);
}

TEST_F(Guide, ProbeRunLeavesTheCollisionHookUnset)
{
    PegBelow(60.0f);
    GuideIdleListener listener;
    rb.mBoard->GetCollisionMgr()->SetListener(&listener);
    gun().UpdateBouncyGuide();
    EXPECT_EQ(rb.mBoard->GetCollisionMgr()->Listener(), nullptr);
}

TEST_F(Guide, ZidSearchGoesPastLitPegsToTheNextVisibleZid)
{
    EXPECT_EQ(gun().TryFindCollisionZid(), nullptr);

    // A peg a little off the line deflects the ball; a second one is put on
    // the deflected path, taken from the long guide.
    Ball* first = rb.AddPeg(gun().mLaunchX - 8.0f, gun().mLaunchY + 60.0f, ZIDTYPE_NORMAL);
    gun().SetDoBouncyGuide(true);
    gun().UpdateBouncyGuide();
    const int hit = gun().mHitStep;
    ASSERT_GE(hit, 0);
    ASSERT_GT(gun().mGuidePath.size(), static_cast<size_t>(hit + 30));
    Ball* second = rb.AddPeg(PathPoint(hit + 30).x, PathPoint(hit + 30).y, ZIDTYPE_GOAL);

    EXPECT_EQ(gun().TryFindCollisionZid(), first);
    first->mZidInfo->mHit = true;
    EXPECT_EQ(gun().TryFindCollisionZid(), second);
    second->mVisible = false;
    EXPECT_EQ(gun().TryFindCollisionZid(), nullptr);

    // After a search, found or not, the hook is clear, and the collision
    // manager's probe flags are as they were.
    EXPECT_EQ(rb.mBoard->GetCollisionMgr()->Listener(), nullptr);
    rb.mBoard->GetCollisionMgr()->SetTeleported(true);
    second->mVisible = true;
    EXPECT_EQ(gun().TryFindCollisionZid(), second);
    EXPECT_TRUE(rb.mBoard->GetCollisionMgr()->Teleported());
    EXPECT_EQ(rb.mBoard->GetCollisionMgr()->Listener(), nullptr);
}

TEST_F(Guide, ZidSearchThroughAHoleLeavesTheGuidesHoleFlag)
{
    Hole* hole = new Hole();
    hole->SetPos(gun().mLaunchX, gun().mLaunchY + 40.0f);
    Ball* exit = rb.AddPeg(100.0f, 400.0f, ZIDTYPE_NORMAL);
    exit->mCollidable = false;
    hole->mExit = exit;
    rb.mBoard->AddObj(hole);
    Ball* target = rb.AddPeg(100.0f, 440.0f, ZIDTYPE_GOAL);
    rb.mBoard->GetCollisionMgr()->SetTeleported(false);
    EXPECT_EQ(gun().TryFindCollisionZid(), target);
    EXPECT_FALSE(rb.mBoard->GetCollisionMgr()->Teleported());
}

} // namespace
