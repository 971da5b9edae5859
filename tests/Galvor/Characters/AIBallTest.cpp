// The simulated ball's scoring of single contacts, against a small fixture
// board: chain gains, power-up values for a person and for the computer, the
// computer-only shaping, lit and repeated zids, crumbling and the filter.

#include "Galvor/Characters/AIBall.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/AIMgrStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Hands single contacts to a simulated ball through NotifyCollision and reads the score, counters
// and frame stamps it leaves, with no flight simulated. The ball works through the board's AIMgr,
// so power, skill and think count are staged there, while the computer and duel switches sit on
// LogicMgr. These are set before the contact they should affect. The think count serves as the
// clock, and mGoalPegsLeft is filled in by hand because it feeds the score multiplier.
class AIBallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mRb = std::make_unique<RulesBoard>();
        AIMgrStaging::SetThinkCount(M(), 1);
    }
    void TearDown() override
    {
        mPegs.clear();
        mRb.reset();
    }

    // Makes a zid that is not added to the board, since the tests pass it to the ball themselves.
    // Positions step by 20 from x = 100, so no two share a place. The caller gets a raw pointer
    // that stays valid because mPegs holds a reference until TearDown.
    Ball* Peg(ZidType type)
    {
        SmartPtr<Ball> peg(new Ball(true));
        peg->SetPos(100.0f + 20.0f * static_cast<float>(mPegs.size()), 300.0f);
        peg->SetIsZid(true);
        peg->SetZidType(type);
        mPegs.push_back(peg);
        return peg.get();
    }
    LogicMgr& L() { return *mRb->mLogic; }
    AIMgr& M() { return *mRb->mBoard->GetAIMgr(); }
    void Computer(bool on, bool duel)
    {
        // Player 0 alone is switched, the one whose turn these tests score.
        L().SetComputer(0, on);
        L().SetDuel(duel);
    }

    std::unique_ptr<RulesBoard> mRb;
    std::vector<SmartPtr<Ball>> mPegs;
};

TEST_F(AIBallTest, ChainOfEqualPegsEarnsValueTimesCountSquared)
{
    AIBall ball(&M());
    ball.mGoalPegsLeft = 20; // multiplier 1
    // The sum of values is multiplied by the number of pegs: after the third it is 30 x 3 = 90,
    // after the fourth 40 x 4 = 160.
    const int expected[] = {10, 40, 90, 160};
    for (int i = 0; i < 4; ++i) {
        ball.NotifyCollision(Peg(ZIDTYPE_NORMAL));
        EXPECT_EQ(ball.mScore, expected[i]) << i;
    }
    EXPECT_EQ(ball.mZidSum, 40);
    // Neither counter is a plain tally of the four calls: this one stands at 3 after four zids,
    // and at 0 after the single lit zid in the test further down.
    EXPECT_EQ(ball.mNumZidHits, 3);
    EXPECT_EQ(ball.mNumContacts, 2);
}

TEST_F(AIBallTest, ScoringExamples)
{
    struct Case {
        const char* name;
        bool computer;
        bool duel;
        PowerupType power;
        ZidType type;
        int goalsLeft;
        int value; // the first zid's value (score and sum)
        bool bucketChanged;
    };
    // A single zid is hit in each row, so the chain factor is 1 and score equals sum. Quotients
    // are cut to whole numbers: 10 x 5000 / 3 gives 16666, and for flippers and guide 10 x 300 / 3
    // gives 1000.
    const Case cases[] = {
        {"person: goal at 20 left", false, false, POWERUP_NONE, ZIDTYPE_GOAL, 20, 100, false},
        {"person: power-up zid is 50 whatever the power", false, false, POWERUP_LUCKYSPIN, ZIDTYPE_POWERUP, 20, 50,
         false},
        {"person: score zid at 3 left", false, false, POWERUP_NONE, ZIDTYPE_SCORE, 3, 5000, false},
        {"person: score zid capped at 10000", false, false, POWERUP_NONE, ZIDTYPE_SCORE, 0, 10000, false},
        // 10 x 100 / 3 = 333
        {"computer: goal shaped by hits", true, false, POWERUP_NONE, ZIDTYPE_GOAL, 20, 333, false},
        // 150, 500, 1250, 5000 in a duel, times 10
        {"computer: last goal first in a duel", true, true, POWERUP_NONE, ZIDTYPE_GOAL, 1, 50000, false},
        {"computer: last goal first outside a duel", true, false, POWERUP_NONE, ZIDTYPE_GOAL, 1, 12500, false},
        // 5000 without the multiplier: 10 x 5000 / 3
        {"computer: lucky spin", true, false, POWERUP_LUCKYSPIN, ZIDTYPE_POWERUP, 5, 16666, false},
        // 300: 1000 at 20 left
        {"computer: flippers without turns", true, false, POWERUP_FLIPPERS, ZIDTYPE_POWERUP, 20, 1000, true},
        {"computer: guide", true, false, POWERUP_GUIDE, ZIDTYPE_POWERUP, 20, 1000, false},
        {"computer: nudge", true, false, POWERUP_NUDGE, ZIDTYPE_POWERUP, 20, 333, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every switch is written again for each row, so nothing carries over from the row before.
        Computer(c.computer, c.duel);
        AIMgrStaging::SetPowerup(M(), c.power);
        // A new ball per row starts a new chain; a reused one would multiply the second row's
        // value by its count.
        AIBall ball(&M());
        ball.mGoalPegsLeft = c.goalsLeft;
        ball.NotifyCollision(Peg(c.type));
        EXPECT_EQ(ball.mZidSum, c.value);
        EXPECT_EQ(ball.mScore, c.value);
        EXPECT_EQ(ball.mBucketChanged, c.bucketChanged);
        EXPECT_EQ(ball.mGoalHits, c.type == ZIDTYPE_GOAL ? 1 : 0);
        // A goal contact moves one peg from the left count to the hit count, so the last-goal rows
        // end at 0.
        EXPECT_EQ(ball.mGoalPegsLeft, c.goalsLeft - (c.type == ZIDTYPE_GOAL ? 1 : 0));
    }
}

TEST_F(AIBallTest, LitAndRepeatedZidsScoreOnce)
{
    AIBall ball(&M());
    ball.mGoalPegsLeft = 20;
    Ball* lit = Peg(ZIDTYPE_GOAL);
    // The peg is marked as hit before the ball arrives. The touch still counts as a contact but
    // earns nothing.
    lit->mZidInfo->mHit = true;
    ball.NotifyCollision(lit);
    EXPECT_EQ(ball.mScore, 0);
    EXPECT_EQ(ball.mNumContacts, 1);
    EXPECT_EQ(ball.mNumZidHits, 0);
    Ball* peg = Peg(ZIDTYPE_GOAL);
    // Different frames for the two touches show which record each one writes.
    AIMgrStaging::SetThinkCount(M(), 7);
    ball.NotifyCollision(peg);
    AIMgrStaging::SetThinkCount(M(), 9);
    ball.NotifyCollision(peg);
    EXPECT_EQ(ball.mScore, 100);
    // The goal's frame stays that of the first touch, and the untouched second slot shows that the
    // repeat was not taken for another goal. The zid's own frame does move on to 9.
    EXPECT_EQ(ball.mGoalHitFrames[0], 7);
    EXPECT_EQ(ball.mGoalHitFrames[1], -1);
    EXPECT_EQ(ball.mZidHitFrames[1], 9);
}

TEST_F(AIBallTest, CrumbleZidScoresOnceAndVanishesAfterItsThirdHit)
{
    AIBall ball(&M());
    ball.mGoalPegsLeft = 20;
    Ball* peg = Peg(ZIDTYPE_NORMAL);
    peg->mZidInfo->mCrumble = true;
    // The peg has to stay solid up to and including its third contact, so the check comes before
    // each hit.
    for (int frame : {10, 20, 30}) {
        AIMgrStaging::SetThinkCount(M(), frame);
        EXPECT_TRUE(ball.IsCollidableWith(peg));
        ball.NotifyCollision(peg);
    }
    EXPECT_EQ(ball.mScore, 10);
    // The wait runs from the last hit at frame 30: at 126 the peg still stands and at 127 it is
    // gone. Counted from the first hit at frame 10 it would have vanished earlier.
    AIMgrStaging::SetThinkCount(M(), 30 + 96);
    EXPECT_TRUE(ball.IsCollidableWith(peg));
    AIMgrStaging::SetThinkCount(M(), 30 + 97);
    EXPECT_FALSE(ball.IsCollidableWith(peg));
}

TEST_F(AIBallTest, FireballPassesThroughScoredPegsAndMultiballThroughItsPowerZids)
{
    AIBall fire(&M());
    fire.mGoalPegsLeft = 20;
    fire.SetFireball(true);
    Ball* peg = Peg(ZIDTYPE_NORMAL);
    EXPECT_TRUE(fire.IsCollidableWith(peg));
    fire.NotifyCollision(peg);
    // The fireball may touch a peg once to score it and then no longer collides with it.
    EXPECT_FALSE(fire.IsCollidableWith(peg));

    // The same peg is used again, so the difference comes from the ball and not from a mark on the
    // peg.
    AIBall plain(&M());
    plain.mGoalPegsLeft = 20;
    plain.NotifyCollision(peg);
    EXPECT_TRUE(plain.IsCollidableWith(peg));
}

TEST_F(AIBallTest, BucketPartsFinishOrPayBySkill)
{
    struct Case {
        const char* id;
        int skill;
        bool fireball;
        int goalsLeft;
        bool finished;
        int score;
    };
    // The id of the part picks the rule and the skill changes it. A plain ball ends on "freeball"
    // at skill 0, while a fireball earns 5000 and flies on. At skill 10 the same part costs 15000
    // with one goal left and nothing with two. "bumperhole" ends the ball at skill -1 but not at
    // 0.
    const Case cases[] = {
        {"freeball", 0, false, 5, true, 0},        {"freeball", 0, true, 5, false, 5000},
        {"freeball", 10, false, 1, false, -15000}, {"freeball", 10, false, 2, false, 0},
        {"flipper", 10, false, 5, true, 0},        {"bumperhole", -1, false, 5, true, 0},
        {"bumperhole", 0, false, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " skill " + std::to_string(c.skill));
        // Set before the ball is made and before the contact, since the outcome depends on it.
        M().SetSkillLevel(c.skill);
        AIBall ball(&M());
        ball.mGoalPegsLeft = c.goalsLeft;
        if (c.fireball)
            ball.SetFireball(true);
        SmartPtr<Poly> poly(new Poly());
        poly->mId = c.id;
        ball.NotifyCollision(poly.get());
        EXPECT_EQ(ball.mFinish != 0, c.finished);
        EXPECT_EQ(ball.mScore, c.score);
    }
}

TEST_F(AIBallTest, CoverEndsTheBallAtItsSecondTouch)
{
    AIBall ball(&M());
    SmartPtr<Poly> cover(new Poly());
    cover->mId = "freeballcover";
    ball.NotifyCollision(cover.get());
    // The first touch only leaves this mark, and the second touch ends the ball because of it.
    EXPECT_TRUE(ball.mCoverTouched);
    EXPECT_EQ(ball.mFinish, 0);
    ball.NotifyCollision(cover.get());
    EXPECT_EQ(ball.mFinish, 1);
}

TEST_F(AIBallTest, BucketCatchPaysTheMasterOutsideADuel)
{
    M().SetSkillLevel(10);
    SmartPtr<Hole> bucket(new Hole());
    bucket->mId = "freeball";
    AIBall ball(&M());
    // Starting from 100 shows that the catch adds 2500 to the score instead of replacing it.
    ball.mScore = 100;
    ball.NotifyCollision(bucket.get());
    EXPECT_EQ(ball.mScore, 2600);
    EXPECT_EQ(ball.mFinish, 1);

    L().SetDuel(true);
    // A fresh ball meets the same bucket at the same skill, so the missing bonus is due to the
    // duel alone.
    AIBall duel(&M());
    duel.mScore = 100;
    duel.NotifyCollision(bucket.get());
    EXPECT_EQ(duel.mScore, 100);
}

TEST_F(AIBallTest, HoleWithAnExitRecordsItsFrameAndSendsTheBallOn)
{
    SmartPtr<Hole> exit(new Hole());
    exit->SetPos(500.0f, 100.0f);
    SmartPtr<Hole> hole(new Hole());
    // The exit is what keeps the ball alive: the bucket in the test before has none and ends it.
    hole->mExit = exit;
    AIBall ball(&M());
    AIMgrStaging::SetThinkCount(M(), 42);
    ball.NotifyCollision(hole.get());
    EXPECT_EQ(ball.mHoleFrame, 42);
    EXPECT_EQ(ball.mFinish, 0);
    EXPECT_FLOAT_EQ(ball.mX, exit->GetXPos());
}

TEST_F(AIBallTest, MultiballChildCountsForItsParent)
{
    Computer(false, false);
    AIMgrStaging::SetPowerup(M(), POWERUP_MULTIBALL);
    AIMgr& mgr = *mRb->mBoard->GetAIMgr();
    SmartPtr<AIBall> parent(new AIBall(&M()));
    parent->SetPos(50.0f, 50.0f);
    parent->mGoalPegsLeft = 20;
    // The manager must know the parent, as the child is looked for in the same list and the count
    // of 2 includes both.
    mgr.AddBall(parent);
    Ball* power = Peg(ZIDTYPE_POWERUP);
    parent->NotifyCollision(power);
    // Fatal, because the next line takes the last entry as the child, which would be the parent
    // itself if no ball had been added.
    ASSERT_EQ(mgr.Balls().size(), 2u);
    AIBall* child = static_cast<AIBall*>(mgr.Balls().back().get());
    EXPECT_TRUE(child->mIsChild);
    EXPECT_EQ(child->mAIMgr, &mgr);
    EXPECT_EQ(child->mPartner, parent.get());
    EXPECT_EQ(parent->mPartner, child);
    EXPECT_GT(child->mVelX, 0.0f); // the zid lies right of the parent
    // The zid that split the ball no longer stops the parent.
    EXPECT_FALSE(parent->IsCollidableWith(power));
    const int before = parent->mScore;
    // Only the child touches this goal, yet the parent's hits, goals left (20 to 19) and score
    // change.
    child->NotifyCollision(Peg(ZIDTYPE_GOAL));
    EXPECT_EQ(parent->mGoalHits, 1);
    EXPECT_EQ(parent->mGoalPegsLeft, 19);
    EXPECT_GT(parent->mScore, before);
    // The manager still lists both balls, so the list is emptied before TearDown releases the pegs
    // and the board.
    mgr.Clear();
}

} // namespace
