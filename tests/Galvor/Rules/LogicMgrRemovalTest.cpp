// Holes, the bucket catch with its style shots and streak, and the pace of
// the lit pegs leaving the board with the tally counting up.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "Galvor/Records/TrophyInfo.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Two goal pegs, two normal ones and the bucket. Each test calls Start() itself, after setting up
// what the level start must already see, such as a trophy. The tests then call HoleHit directly,
// so the number of pegs hit is whatever they write into the staging fields.
class Catch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pegs at x 60 and 100 are goals, those at 140 and 180 are normal. Goals left over
        // keep the level from being cleared.
        for (int i = 0; i < 4; ++i)
            pegs.push_back(rb.AddPeg(60.0f + 40.0f * i, 200.0f, i < 2 ? ZIDTYPE_GOAL : ZIDTYPE_NORMAL));
        bucket = rb.AddBucket(325.0f, 545.0f);
    }

    // Goes straight into a shot without waiting for the level's opening, with the state's frame
    // counter already at 200.
    void Start(bool duel = false)
    {
        rb.StartLevel(duel);
        l.SetState(LOGICSTATE_SHOT);
        LogicMgrStaging::StateFrame(l) = 200;
    }

    // The ball is on the board, so a catch can be seen to take it off. After that the pointer may
    // no longer be valid, and the tests do not read through it.
    Ball* NewBall()
    {
        Ball* ball = new Ball(false);
        ball->SetPos(325.0f, 540.0f);
        rb.mBoard->AddObj(ball);
        return ball;
    }

    // Compares the whole raw text, line breaks included, so a caption with a second line has to be
    // given in full.
    bool HasText(const std::string& text)
    {
        for (const FloatingText& each : rb.mBoard->GetFloatingTextMgr()->GetTexts()) {
            if (each.GetRawText() == text)
                return true;
        }
        return false;
    }

    RulesBoard rb;
    // Bound to the board above, which must be declared first because members are initialised in
    // that order.
    LogicMgr& l = *rb.mLogic;
    std::vector<Ball*> pegs;
    Hole* bucket = nullptr;
};

TEST_F(Catch, PlainCatchGivesAFreeBallAndLeavesTheBoard)
{
    Start();
    Ball* ball = NewBall();
    // Read before the catch, so the test depends on the change and not on how many balls a level
    // starts with.
    const int balls = l.Balls(0);
    l.HoleHit(bucket, ball);
    EXPECT_EQ(l.Balls(0), balls + 1);
    EXPECT_TRUE(LogicMgrStaging::GotFreeBall(l));
    EXPECT_TRUE(HasText("Free Ball!"));
    EXPECT_NE(LogicMgrStaging::FreeBallTextId(l), 0);
    EXPECT_EQ(rb.CountSound(Res().SOUND_FREEBALL), 1);
    EXPECT_TRUE(rb.mBoard->Balls().empty());
    EXPECT_NE(rb.mBoard->GetEffectMgr()->GetEffectByType(CatcherGlow), nullptr);
    // The catch records a place 50 units above the bucket, 495, and not the ball's own y of 540.
    EXPECT_EQ(l.LastBallPos().y, 545.0f - 10.0f - 40.0f);
    // No zid hit: the streak does not grow.
    EXPECT_EQ(LogicMgrStaging::FreeBallStreak(l), 0);

    // A second catch in the turn is a frenzy and replaces the plain text.
    Ball* again = NewBall();
    again->mBallKey = 1;
    l.HoleHit(bucket, again);
    // GotFreeBall, still set from the first catch, is what makes this one a frenzy. The free ball
    // sound stays at one, and the text id of 0 says that no plain text is left.
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[FreeballFrenzy], 1);
    EXPECT_EQ(rb.CountSound(Res().SOUND_FREEBALL), 1);
    EXPECT_EQ(LogicMgrStaging::FreeBallTextId(l), 0);
}

TEST_F(Catch, DuelCatchIsABucketBonusWithoutABall)
{
    Start(true);
    Ball* ball = NewBall();
    // Asks for the player on turn instead of player 0, since that is the one who makes the catch.
    const int balls = l.Balls(l.CurPlayer());
    l.HoleHit(bucket, ball);
    EXPECT_EQ(l.Balls(l.CurPlayer()), balls);
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[DuelShot], 1);
    EXPECT_FALSE(HasText("Free Ball!"));
    // The flag records the catch, not the extra ball, so it is set although the ball count stayed
    // the same.
    EXPECT_TRUE(LogicMgrStaging::GotFreeBall(l));
}

// The streak's sign tells whether this turn has had its catch. After the catch of turn 1 it is 1,
// the turn start makes it -1, and the next catch turns that into 2.
TEST_F(Catch, FifthAndTenthStreakCatchesAreMadSkills)
{
    Start();
    for (int turn = 1; turn <= 10; ++turn) {
        // A turn start negates the streak; a catch after a hit extends it.
        LogicMgrStaging::FreeBallStreak(l) = -LogicMgrStaging::FreeBallStreak(l);
        // A catch without any hit would not extend the streak, and one with exactly one hit would
        // be a skill shot as well. Two avoids both.
        LogicMgrStaging::PegsHitCount(l) = 2;
        // Left set, it would make each later catch a frenzy of the same turn.
        LogicMgrStaging::GotFreeBall(l) = false;
        l.HoleHit(bucket, NewBall());
        EXPECT_EQ(LogicMgrStaging::FreeBallStreak(l), turn);
        // The counts add up over the loop, so 1 from the fifth turn on also means that turns 6 to
        // 10 add no further MadSkills. The tenth adds only the crazy one.
        EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[MadSkills], turn >= 5 ? 1 : 0) << turn;
        EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[CrazyMadSkills], turn >= 10 ? 1 : 0) << turn;
    }
}

TEST_F(Catch, SkillCatchAfterOneHit)
{
    Start();
    // One peg hit, no more, is what makes the catch a skill shot. Its text takes the place of the
    // plain one.
    LogicMgrStaging::PegsHitCount(l) = 1;
    l.HoleHit(bucket, NewBall());
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[SkillShot], 1);
    EXPECT_FALSE(HasText("Free Ball!"));
}

TEST_F(Catch, PyramidEyeShowsBesideTheFreeBall)
{
    Start();
    LogicMgrStaging::PowerTurns(l)[POWERUP_PYRAMID][0] = 2;
    // Three hits keep the skill shot out, so the pyramid turns alone account for the style shot.
    // Unlike the skill shot, it leaves the plain text in place.
    LogicMgrStaging::PegsHitCount(l) = 3;
    l.HoleHit(bucket, NewBall());
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[PyramidEyeShot], 1);
    EXPECT_TRUE(HasText("Free Ball!"));
}

TEST_F(Catch, NoFreeBallsChallenge)
{
    TrophyInfo trophy;
    trophy.mNoFreeballs = true;
    // Set before Start() so that the level begins under the challenge. The trophy is a local and
    // the board outlives it, hence the reset at the end.
    PlayFieldStaging::SetTrophy(*rb.mBoard, &trophy);
    Start();
    const int balls = l.Balls(0);
    l.HoleHit(bucket, NewBall());
    // No peg was hit, so the turn is a total miss, and the catch does not save it as a free ball
    // would.
    EXPECT_TRUE(HasText("Total Miss\nNo Free Ball"));
    EXPECT_EQ(l.Balls(0), balls);
    EXPECT_FALSE(LogicMgrStaging::GotFreeBall(l));
    EXPECT_EQ(rb.mBoard->GetEffectMgr()->GetEffectByType(CatcherGlow), nullptr);

    // After a hit only the style shots show.
    LogicMgrStaging::PegsHitCount(l) = 1;
    l.HoleHit(bucket, NewBall());
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[SkillShot], 1);
    // The style shot is scored, yet the challenge still withholds the ball.
    EXPECT_EQ(l.Balls(0), balls);
    EXPECT_FALSE(LogicMgrStaging::GotFreeBall(l));
    EXPECT_FALSE(HasText("Free Ball!"));
    PlayFieldStaging::SetTrophy(*rb.mBoard, nullptr);
}

TEST_F(Catch, HolesByIdAndExit)
{
    Start();
    Hole* teleport = new Hole();
    Hole* exit = new Hole();
    // An exit makes the hole a passage: the ball stays on the board, where the bucket would have
    // removed it.
    teleport->mExit = exit;
    teleport->mOutDelay = 30;
    teleport->mScore = 500;
    rb.mBoard->AddObj(teleport);
    rb.mBoard->AddObj(exit);
    Ball* ball = NewBall();
    l.HoleHit(teleport, ball);
    EXPECT_EQ(rb.mBoard->Balls().size(), 1u);
    // The delay is taken from the hole that was entered, not from its exit. The score below comes
    // from there too.
    EXPECT_EQ(ball->mHoleOutDelay, 30);
    EXPECT_EQ(l.ShotScore(), 500);
    EXPECT_NE(rb.mBoard->GetEffectMgr()->GetEffectByType(BallHole), nullptr);

    // Strength depends on score and duel: 10000 gives 0, exactly 50000 gives 1, and a single point
    // more gives 2. In a duel 50000 already gives 2.
    struct Row {
        int score;
        bool duel;
        int strength;
    };
    const Row rows[] = {{10000, false, 0}, {50000, false, 1}, {50000, true, 2}, {50001, false, 2}};
    for (const Row& r : rows) {
        Hole* fever = new Hole();
        fever->mId = "fever";
        fever->mScore = r.score;
        rb.mBoard->AddObj(fever);
        l.SetDuel(r.duel);
        // Rays of the row before would still be found by type, and their strength would be read in
        // place of the new one.
        rb.mBoard->GetEffectMgr()->EraseAllOfType(FeverRay);
        Ball* b = NewBall();
        rb.mBoard->GetSoundMgr()->Update(); // each catch in an update of its own
        l.HoleHit(fever, b);
        Effect* effect = rb.mBoard->GetEffectMgr()->GetEffectByType(FeverRay);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->mVariant, r.strength) << r.score;
        // Only the address is compared, because the ball has left the board and may be gone.
        EXPECT_EQ(std::find(rb.mBoard->Balls().begin(), rb.mBoard->Balls().end(), b), rb.mBoard->Balls().end());
    }
    // Totals over all four rows, since the recorded sounds are not reset between them.
    EXPECT_EQ(rb.CountSound(Res().SOUND_FIREWORKS1), 2);
    EXPECT_EQ(rb.CountSound(Res().SOUND_FIREWORKS2), 2);
}

// Lit pegs leave one by one: the first 50 updates after the shot ends, then
// every 5 while fewer than 40 remain, with the tally counting up.
TEST(LogicMgrRemoval, TenLitPegsLeaveFiveUpdatesApart)
{
    RulesBoard rb;
    std::vector<Ball*> pegs;
    for (int i = 0; i < 10; ++i)
        pegs.push_back(rb.AddPeg(40.0f + 30.0f * i, 200.0f, ZIDTYPE_NORMAL));
    // This goal is never hit. Without it the level could be cleared and the finale would come
    // before the removal.
    rb.AddPeg(500.0f, 400.0f, ZIDTYPE_GOAL);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }));
    l.BeginShot();
    Ball* ball = new Ball(false);
    // Needed only as the ball that hits. It is never moved: the hits are called directly and it is
    // removed before the next step.
    ball->SetPos(600.0f, 50.0f);
    rb.mBoard->AddObj(ball);
    for (Ball* peg : pegs)
        l.ZidHit(ball, peg, false);
    LogicMgrStaging::ShotScore(l) = l.ShotScore() + 35; // points beyond the pegs, from a hole
    // With no ball left in play the next step ends the shot.
    rb.mBoard->RemoveObj(ball);
    rb.Step();
    ASSERT_EQ(l.State(), LOGICSTATE_POSTSHOT);
    EXPECT_EQ(LogicMgrStaging::RemovePegsCountdown(l), 50);
    EXPECT_EQ(LogicMgrStaging::PendingRemoveSteps(l), 0);
    FloatingText* tally = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TallyTextId(l));
    FloatingText* scoreLine = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::ScoreTextId(l));
    ASSERT_NE(tally, nullptr);
    ASSERT_NE(scoreLine, nullptr);
    // No peg has been counted yet, so the number is still absent from the line. After the last one
    // it reads "1,000 x 10 Pegs".
    EXPECT_EQ(tally->GetRawText(), "1,000 x Pegs\n");

    std::vector<int> popAt;
    std::vector<std::string> lines;
    // The last peg is due at 50 + 9 * 5 = 95, so 120 leaves room and still ends the loop if the
    // removal stalls.
    for (int t = 1; t <= 120 && popAt.size() < 10; ++t) {
        // A peg that leaves shortens the list, so comparing its size around one step gives the
        // update in which it left.
        const size_t before = LogicMgrStaging::HitPegs(l).size();
        rb.Step();
        if (LogicMgrStaging::HitPegs(l).size() < before) {
            popAt.push_back(t);
            lines.push_back(scoreLine->GetRawText());
        }
    }
    ASSERT_EQ(popAt.size(), 10u);
    EXPECT_EQ(popAt[0], 50);
    for (size_t i = 1; i < popAt.size(); ++i)
        EXPECT_EQ(popAt[i] - popAt[i - 1], 5);
    // Zid points times the pegs counted, plus the points beyond the pegs.
    EXPECT_EQ(lines[0], "1,035");
    EXPECT_EQ(lines[1], "2,035");
    EXPECT_EQ(lines[9], "10,035");
    EXPECT_EQ(l.ShotScore(), 10035);
    EXPECT_EQ(tally->GetRawText(), "1,000 x 10 Pegs");
    // A popped peg flashes and goes 4 updates later.
    EXPECT_FALSE(pegs[0]->mVisible);
    EXPECT_EQ(rb.CountSound(Res().SOUND_PEGPOP), 10);
}

// When the level is cleared the pegs left over go too, in load order (sort
// id) whatever their addresses, so a game removes them the same way each run.
TEST(LogicMgrRemoval, ClearedLevelTakesTheLastPegsInLoadOrder)
{
    // The sort ids are given out against the address order, so a removal that followed the
    // pointers would come out exactly reversed and fail.
    RulesBoard rb;
    Ball* goal = rb.AddPeg(60.0f, 100.0f, ZIDTYPE_GOAL);
    std::vector<Ball*> others;
    for (int i = 0; i < 5; ++i)
        others.push_back(rb.AddPeg(100.0f + 40.0f * i, 100.0f, ZIDTYPE_NORMAL));
    std::vector<Ball*> byAddress = others;
    std::sort(byAddress.begin(), byAddress.end(), std::less<Ball*>());
    // Ids run 100, 99, 98, 97, 96 from the lowest address to the highest. They are set before the
    // level starts.
    for (size_t i = 0; i < byAddress.size(); ++i)
        byAddress[i]->mSortId = static_cast<int32_t>(100 - i);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }));
    l.BeginShot();
    Ball* ball = new Ball(false);
    rb.mBoard->AddObj(ball);
    // The one goal is hit, and that clears the level with five normal pegs still standing.
    l.ZidHit(ball, goal, false);
    rb.mBoard->RemoveObj(ball);
    // The last goal zid starts the fever finale, whose tally comes first.
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_POSTSHOT; }));
    // The goal that was hit plus the five left over. The latter have moved to this list, so
    // LeftOtherPegs() must be empty.
    ASSERT_EQ(LogicMgrStaging::HitPegs(l).size(), 6u);
    EXPECT_TRUE(l.LeftOtherPegs().empty());
    std::vector<PhysObj*> order;
    for (const SmartPtr<PhysObj>& peg : LogicMgrStaging::HitPegs(l))
        order.push_back(peg.get());
    // Pegs hit in the shot stay in front, and the left over ones are appended behind them.
    EXPECT_EQ(order[0], goal);
    // Rising sort id means falling address here: place 1 holds byAddress[4] with id 96, place 5
    // holds byAddress[0] with id 100.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i], byAddress[byAddress.size() - i]) << i;
}

TEST(LogicMgrRemoval, PendingStepsCountBeforeAnyPegLeaves)
{
    RulesBoard rb;
    std::vector<Ball*> pegs;
    for (int i = 0; i < 3; ++i)
        pegs.push_back(rb.AddPeg(40.0f + 30.0f * i, 200.0f, ZIDTYPE_NORMAL));
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    // Put into the list directly, without hits or scores, because only the removal step is tested.
    for (Ball* peg : pegs)
        LogicMgrStaging::HitPegs(l).push_back(SmartPtr<PhysObj>(peg));
    // Each call uses up either one pending step or one peg, pending steps first. So calls 1 and 2
    // leave all three pegs, and calls 3, 4 and 5 take one each.
    LogicMgrStaging::PendingRemoveSteps(l) = 2;
    l.RemoveHitPegs();
    EXPECT_EQ(LogicMgrStaging::HitPegs(l).size(), 3u);
    EXPECT_EQ(LogicMgrStaging::PendingRemoveSteps(l), 1);
    EXPECT_EQ(LogicMgrStaging::RemovePegsCountdown(l), 5);
    l.RemoveHitPegs();
    EXPECT_EQ(LogicMgrStaging::HitPegs(l).size(), 3u);
    l.RemoveHitPegs();
    EXPECT_EQ(LogicMgrStaging::HitPegs(l).size(), 2u);
    // The first peg added is the first to leave, and its place is remembered as the last zid
    // position.
    EXPECT_EQ(LogicMgrStaging::LastZidPos(l).x, pegs[0]->mX);
    l.RemoveHitPegs();
    l.RemoveHitPegs();
    EXPECT_TRUE(LogicMgrStaging::HitPegs(l).empty());
    // Pending steps are counted like pegs: 2 + 3 = 5.
    EXPECT_EQ(LogicMgrStaging::RemovedZidCount(l), 5);
    // Nothing left: the step does nothing and starts no countdown.
    LogicMgrStaging::RemovePegsCountdown(l) = 0;
    // The countdown was set to 0 just before, so a step that started a new one would show.
    l.RemoveHitPegs();
    EXPECT_EQ(LogicMgrStaging::RemovePegsCountdown(l), 0);
    EXPECT_EQ(LogicMgrStaging::RemovedZidCount(l), 5);
}

// Each row holds the pending steps and the countdown expected after one step. With the single peg
// the totals are 3, 41, 56, 69, 72 and 201, and the wait shrinks from 5 updates to 1, where it
// stays.
TEST(LogicMgrRemoval, PaceQuickensWithManyPegsLeft)
{
    const int rows[][2] = {{2, 5}, {40, 4}, {55, 3}, {68, 2}, {71, 1}, {200, 1}};
    for (const auto& r : rows) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        Ball* peg = rb.AddPeg(100.0f, 100.0f, ZIDTYPE_NORMAL);
        LogicMgrStaging::HitPegs(l).push_back(SmartPtr<PhysObj>(peg));
        // Pending steps count towards the total, so one real peg is enough to stand for a board
        // with 201 left.
        LogicMgrStaging::PendingRemoveSteps(l) = r[0];
        l.RemoveHitPegs();
        // remaining = pegs + pending before the step.
        EXPECT_EQ(LogicMgrStaging::RemovePegsCountdown(l), r[1]) << r[0] + 1 << " remaining";
    }
}

} // namespace
