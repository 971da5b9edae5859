// Objects entering and leaving the board: ball slots, hat followers, the
// bucket, leaving the field, and the near-win look-ahead, on small boards
// built here and on levels of the generated bundle.

#include <gtest/gtest.h>

#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/BundleLevels.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

Ball* NewBall(float x, float y)
{
    Ball* ball = new Ball(false);
    ball->SetPos(x, y);
    return ball;
}

int CountEffects(Board& b, EffectType type)
{
    std::vector<Effect*> found;
    b.GetEffectMgr()->GetEffectsByType(found, type);
    return static_cast<int>(found.size());
}

TEST(BoardObjects, BallsTakeTheLowestFreeSlot)
{
    RulesBoard rb;
    Board& b = *rb.mBoard;
    Ball* first = NewBall(100, 100);
    Ball* second = NewBall(200, 100);
    Ball* third = NewBall(300, 100);
    third->mBallKey = 77;
    b.AddObj(first);
    b.AddObj(second);
    b.AddObj(third);
    EXPECT_EQ(first->mBallKey, 0);
    EXPECT_EQ(second->mBallKey, 1);
    EXPECT_EQ(third->mBallKey, 77); // both slots held: keeps its own
    b.RemoveObj(first);
    Ball* fourth = NewBall(400, 100);
    b.AddObj(fourth);
    EXPECT_EQ(fourth->mBallKey, 0);
    EXPECT_EQ(b.Balls().size(), 3u);
}

TEST(BoardObjects, AddBeforeAPositionAndFindIt)
{
    RulesBoard rb;
    Board& b = *rb.mBoard;
    PhysObj* a = new PhysObj();
    PhysObj* c = new PhysObj();
    b.AddObj(a);
    b.AddObj(c);
    PhysObj* between = new PhysObj();
    b.AddObj(between, PlayFieldStaging::FindObj(b, a, true));
    std::vector<PhysObj*> order;
    for (auto& obj : b.Objects())
        order.push_back(obj.get());
    EXPECT_EQ(order, (std::vector<PhysObj*>{a, between, c}));
    PhysObj outside;
    EXPECT_TRUE(PlayFieldStaging::FindObj(b, &outside, false) == b.Objects().end());
    EXPECT_TRUE(PlayFieldStaging::FindObj(b, &outside, true) == b.Objects().end());
    b.RemoveObj(&outside); // not on the board: nothing happens
    EXPECT_EQ(b.Objects().size(), 3u);
}

TEST(BoardObjects, HatFollowerJoinsTheObjectsNotTheBalls)
{
    RulesBoard rb;
    Board& b = *rb.mBoard;
    Ball* ball = NewBall(100, 100);
    b.AddObj(ball);
    ball->SetHat(true, true, &b);
    ASSERT_TRUE(ball->mHatBall);
    Ball* follower = ball->mHatBall.get();
    EXPECT_TRUE(PlayFieldStaging::FindObj(b, follower, false) != b.Objects().end());
    EXPECT_EQ(b.Balls().size(), 1u);
    // Taking the hat off takes the follower out of play.
    ball->SetHat(false, false, &b);
    EXPECT_FALSE(ball->mHatBall);
    EXPECT_EQ(b.Objects().size(), 1u);
}

TEST(BoardObjects, RemovingAHatWearerDropsOneFallingHatAndItsFollower)
{
    for (bool hat : {false, true}) {
        RulesBoard rb;
        Board& b = *rb.mBoard;
        Ball* ball = NewBall(100, 100);
        ball->mVelX = 2.0f;
        b.AddObj(ball);
        if (hat)
            ball->SetHat(true, true, &b);
        b.RemoveObj(ball);
        EXPECT_TRUE(b.Objects().empty()) << hat;
        EXPECT_TRUE(b.Balls().empty());
        ASSERT_EQ(CountEffects(b, Hat), hat ? 1 : 0);
        if (hat) {
            std::vector<Effect*> found;
            b.GetEffectMgr()->GetEffectsByType(found, Hat);
            EXPECT_EQ(found[0]->mVX, 2.0f);
            EXPECT_EQ(found[0]->mVariant, 1);
            EXPECT_EQ(found[0]->mEndTick, 0);
        }
    }
}

TEST(BoardObjects, KillAllBallsLeavesRoundZidBalls)
{
    RulesBoard rb;
    Board& b = *rb.mBoard;
    b.AddObj(NewBall(100, 100));
    b.AddObj(NewBall(150, 100));
    // A game ball that carries the round-zid (stationary) flag stays.
    Ball* held = NewBall(200, 100);
    held->mStationary = true;
    b.AddObj(held);
    Ball* peg = new Ball(true);
    peg->SetPos(300, 300);
    b.AddObj(peg);
    b.KillAllBalls();
    ASSERT_EQ(b.Balls().size(), 1u);
    EXPECT_EQ(b.Balls().front().get(), held);
    EXPECT_EQ(b.Objects().size(), 2u);
}

TEST(BoardObjects, BucketIsTheBaseLevelsFreeBallHole)
{
    RulesBoard rb;
    Board& b = *rb.mBoard;
    Hole* levelHole = new Hole();
    levelHole->mLogic = "freeball";
    b.AddObj(levelHole);
    EXPECT_EQ(b.GetBucket(), nullptr);
    Hole* bucket = new Hole();
    bucket->mLogic = "freeball";
    bucket->mBaseObj = true;
    b.AddObj(bucket);
    EXPECT_EQ(b.GetBucket(), bucket);
}

TEST(BoardObjects, LightningBallInTheLauncherOrInPlay)
{
    RulesBoard rb;
    Board& b = *rb.mBoard;
    EXPECT_FALSE(b.IsLightningBallActive());
    b.Reload();
    b.GetGun()->mBall->mElectrified = true;
    EXPECT_TRUE(b.IsLightningBallActive());
    b.GetGun()->mBall->mElectrified = false;
    Ball* ball = NewBall(100, 100);
    b.AddObj(ball);
    ball->mElectrified = true;
    EXPECT_TRUE(b.IsLightningBallActive());
}

// A ball whose circle lies more than 10 below the board leaves it.
TEST(BoardObjects, BallLeavesOnlyWhenWhollyMoreThan10Outside)
{
    struct Case {
        float x, y;
        bool leaves;
    };
    const float r = Ball::mDefRadius;
    const Case cases[] = {
        {300, 560 + 10.0f + r, false},   // top exactly 10 below
        {300, 560 + 10.5f + r, true},    // 10.5 below
        {650 + 10.5f + r, 300, true},    // right
        {-10.5f - r, 300, true},         // left
        {300, -10.5f - r, true},         // above
        {-10.0f - r + 0.5f, 300, false}, // still touching the margin
    };
    for (const Case& c : cases) {
        RulesBoard rb;
        rb.BuildLevel();
        rb.StartLevel();
        rb.RunUntil([&] { return rb.mLogic->State() == LOGICSTATE_PRESHOT; });
        Ball* ball = NewBall(c.x, c.y);
        ball->mStationary = true; // holds its place for the test
        rb.mBoard->AddObj(ball);
        rb.mBoard->UpdateObjects(false);
        EXPECT_EQ(rb.mBoard->Balls().empty(), c.leaves) << c.x << "," << c.y;
    }
}

// The near-win look-ahead on a level of a few pegs.
struct NearWin {
    NearWin()
    {
        rb.AddWalls();
        rb.StartLevel();
        rb.RunUntil([this] { return rb.mLogic->State() == LOGICSTATE_PRESHOT; });
    }
    Ball* Peg(float x, float y, ZidType type)
    {
        Ball* peg = rb.AddPeg(x, y, type);
        LogicMgr& l = *rb.mLogic;
        LogicMgrStaging::Pegs(l).push_back(peg);
        if (type == ZIDTYPE_GOAL)
            LogicMgrStaging::LeftGoalPegs(l).insert(peg);
        else
            LogicMgrStaging::LeftOtherPegs(l).insert(peg);
        return peg;
    }
    Ball* Flying(float x, float y, float vx, float vy)
    {
        Ball* ball = NewBall(x, y);
        ball->mVelX = vx;
        ball->mVelY = vy;
        rb.mBoard->AddObj(ball);
        return ball;
    }
    RulesBoard rb;
};

TEST(BoardObjects, NearWinTrueOnlyForABallAboutToHitTheLastGoalZid)
{
    struct Case {
        const char* name;
        int goals;
        float vy;
        bool expected;
    };
    const Case cases[] = {
        {"heading for the last goal", 1, 4.0f, true},
        {"heading away from it", 1, -4.0f, false},
        {"two goals left, no power", 2, 4.0f, false},
    };
    for (const Case& c : cases) {
        NearWin n;
        n.Peg(300, 300, ZIDTYPE_GOAL);
        if (c.goals == 2)
            n.Peg(100, 100, ZIDTYPE_GOAL);
        // 30 from the zid: the swept test (radii plus 10) meets it in the
        // second step.
        Ball* ball = n.Flying(300, 270, 0.0f, c.vy);
        EXPECT_EQ(n.rb.mBoard->CheckForFever(ball), c.expected) << c.name;
    }
}

TEST(BoardObjects, NearWinLookAheadStopsBelowTheBoard)
{
    NearWin n;
    // The last goal zid hangs below the board's bottom: the probe passes
    // y 580 in its second step; it would have met the zid in its third, so
    // the look-ahead ends without a hit.
    n.Peg(300, 610, ZIDTYPE_GOAL);
    Ball* ball = n.Flying(300, 566, 0.0f, 8.0f);
    EXPECT_FALSE(n.rb.mBoard->CheckForFever(ball));
}

TEST(BoardObjects, SpaceBlastReachDecidesWhetherAGreenZidWins)
{
    for (float gap : {99.0f, 101.0f}) {
        NearWin n;
        n.rb.mLogic->SetCharacterPower(0, POWERUP_SPACEBLAST);
        n.Peg(300, 300, ZIDTYPE_GOAL);
        Ball* green = n.Peg(300, 300 + gap, ZIDTYPE_POWERUP);
        EXPECT_EQ(n.rb.mBoard->CheckExploderForFever(green), gap < 100.0f) << gap;
        // A ball about to hit the green zid, away from the goal zid.
        Ball* ball = n.Flying(300, 300 + gap - 30.0f, 0.0f, 4.0f);
        EXPECT_EQ(n.rb.mBoard->CheckForFever(ball), gap < 100.0f) << gap;
    }
}

TEST(BoardObjects, NearWinStartsSlowMotionOnceAndDuringItOnlyHoldsTheZoom)
{
    NearWin n;
    Board& b = *n.rb.mBoard;
    n.rb.mLogic->SetState(LOGICSTATE_SHOT);
    n.Peg(300, 300, ZIDTYPE_GOAL);
    n.Flying(300, 266, 0.0f, 4.0f);
    b.UpdateObjects(false);
    EXPECT_TRUE(b.IsSlowMo());
    EXPECT_EQ(PlayFieldStaging::SlowMoRate(b), 100);
    PlayFieldStaging::HoldZoom(b, 3);
    b.HoldSlowMo(7);
    b.UpdateObjects(false);
    EXPECT_EQ(PlayFieldStaging::ZoomHold(b), 20);
    EXPECT_EQ(b.SlowMoHold(), 7);
}

// A shot on the bundle's first level: the fired ball takes slot 0, a second
// ball slot 1, and a ball added after the first left takes the freed slot;
// when the shot is over every ball has left the board's lists.
TEST(BoardObjects, BundleShotBallsTakeSlotsAndLeaveWithTheShot)
{
    RulesBoard rb;
    Board& b = *rb.mBoard;
    ASSERT_TRUE(TandoTest::LoadBundleLevel(b, TandoTest::FirstBundleLevel()));
    int levelBalls = 0;
    for (const SmartPtr<PhysObj>& obj : b.Objects())
        levelBalls += obj->mType == PHYSOBJ_TYPE_BALL;
    ASSERT_TRUE(rb.Fire());
    ASSERT_EQ(b.Balls().size(), 1u);
    SmartPtr<Ball> fired = b.Balls().front();
    EXPECT_EQ(fired->mBallKey, 0);
    Ball* second = NewBall(200.0f, 100.0f);
    b.AddObj(second);
    EXPECT_EQ(second->mBallKey, 1);
    b.RemoveObj(fired.get());
    EXPECT_TRUE(PlayFieldStaging::FindObj(b, fired.get(), false) == b.Objects().end());
    Ball* third = NewBall(400.0f, 100.0f);
    b.AddObj(third);
    EXPECT_EQ(third->mBallKey, 0);
    EXPECT_EQ(b.Balls().size(), 2u);
    ASSERT_TRUE(rb.RunUntil([&] { return rb.mLogic->State() != LOGICSTATE_SHOT; }));
    EXPECT_TRUE(b.Balls().empty());
    int balls = 0;
    for (const SmartPtr<PhysObj>& obj : b.Objects())
        balls += obj->mType == PHYSOBJ_TYPE_BALL;
    EXPECT_EQ(balls, levelBalls);
    SetResourceDirOption(std::string());
}

// The near-win look-ahead among a bundle level's own zids: a ball just above
// the last goal zid and falling onto it is about to win; one rising away
// from it, or one falling onto it while another goal zid is left, is not.
TEST(BoardObjects, NearWinOnABundleLevel)
{
    struct Case {
        const char* name;
        bool othersLeft;
        float vy;
        bool expected;
    };
    const Case cases[] = {
        {"falling onto the last goal zid", false, 4.0f, true},
        {"rising away from it", false, -4.0f, false},
        {"another goal zid left", true, 4.0f, false},
    };
    for (const Case& c : cases) {
        RulesBoard rb;
        Board& b = *rb.mBoard;
        LogicMgr& l = *rb.mLogic;
        ASSERT_TRUE(TandoTest::LoadBundleLevel(b, TandoTest::FirstBundleLevel()));
        rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; });
        Ball* last = TandoTest::GoalZidWithRoomAbove(b);
        ASSERT_NE(last, nullptr);
        ASSERT_GT(l.GetGoalPegsLeft(), 1);
        // The other goal zids count as cleared, or all but one of them.
        bool keptOther = !c.othersLeft;
        const LogicMgr::PegSet left = l.LeftGoalPegs();
        for (const SmartPtr<PhysObj>& peg : left) {
            if (peg.get() == last || !keptOther)
                keptOther = keptOther || peg.get() != last;
            else
                LogicMgrStaging::RemoveLeftPeg(l, peg);
        }
        ASSERT_EQ(l.GetGoalPegsLeft(), c.othersLeft ? 2 : 1) << c.name;
        Ball* ball = NewBall(last->GetXPos(), last->GetYPos() - TandoTest::DropHeight(*last));
        ball->mVelY = c.vy;
        b.AddObj(ball);
        EXPECT_EQ(b.CheckForFever(ball), c.expected) << c.name;
        SetResourceDirOption(std::string());
    }
}

TEST(BoardObjects, PolygonBubblesQueueTheSoundAndScatterBubbles)
{
    RulesBoard rb;
    Board& b = *rb.mBoard;
    Poly* poly = new Poly();
    poly->InitFromRect(100.0f, 200.0f, 40.0f, 20.0f);
    b.AddObj(poly);
    struct Case {
        bool mirror;
        int sound;
        float edgeX;
    };
    for (const Case& c : {Case{false, 7, 100.0f}, Case{true, -1, 139.0f}}) {
        b.GetEffectMgr()->Clear();
        const int sounds = static_cast<int>(b.GetSoundMgr()->GetPlayed().size());
        poly->mImageMirror = c.mirror;
        poly->AddBubbles(c.sound);
        std::vector<Effect*> bubbles;
        b.GetEffectMgr()->GetEffectsByType(bubbles, Bubble);
        EXPECT_GE(bubbles.size(), 2u);
        EXPECT_LE(bubbles.size(), 4u);
        for (Effect* e : bubbles) {
            EXPECT_NEAR(e->mX, c.edgeX, 11.0f) << c.mirror;
            EXPECT_NEAR(e->mY, 209.0f, 11.0f);
            EXPECT_LE(e->mTick, 0);
            EXPECT_GT(e->mTick, -20);
            EXPECT_LT(e->mVY, 0.0f);
        }
        EXPECT_EQ(static_cast<int>(b.GetSoundMgr()->GetPlayed().size()) - sounds, c.sound >= 0 ? 1 : 0);
    }
    // Within 30 steps the same sound is not queued again.
    poly->AddBubbles(7);
    EXPECT_EQ(b.GetSoundMgr()->CountPlayed(7), 1);
    // A copy for the shot search makes none.
    b.GetEffectMgr()->Clear();
    poly->mAIMarked = true;
    poly->AddBubbles(7);
    EXPECT_EQ(b.GetEffectMgr()->GetCount(), 0);
}

} // namespace
