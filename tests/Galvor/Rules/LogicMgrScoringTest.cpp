// Points: level score, shot score and its free-ball marks, the multiplier
// and music tables, the penalty rule and the zid counts.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Galvor/Records/TrophyInfo.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Rows come in pairs on either side of each step, so a threshold moved by one peg fails: 21 to 20
// raises only the music, 16 to 15 raises both, and 1 to 0 raises only the multiplier, from 10 to
// 100. Below zero counts as zero.
TEST(LogicMgrScoring, MultiplierAndMusicIntensityByGoalPegsLeft)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    struct Row {
        int left, mult, clearAllMult, intensity;
    };
    const Row rows[] = {{30, 1, 1, 1},  {21, 1, 1, 1},  {20, 1, 1, 2},   {16, 1, 1, 2},   {15, 2, 2, 3},
                        {11, 2, 2, 3},  {10, 3, 3, 4},  {7, 3, 3, 4},    {6, 5, 5, 5},    {4, 5, 5, 5},
                        {3, 10, 10, 6}, {1, 10, 10, 6}, {0, 100, 10, 6}, {-2, 100, 10, 6}};
    for (const Row& r : rows) {
        // Switched off again for each row, because the previous pass left it on.
        l.SetClearAll(false);
        EXPECT_EQ(l.CalcScoreMult(r.left), r.mult) << r.left;
        EXPECT_EQ(l.CalcMusicIntensity(r.left), r.intensity) << r.left;
        // Clear-all mode gives the same multipliers except at zero or below, where it stays at 10
        // instead of 100.
        l.SetClearAll(true);
        EXPECT_EQ(l.CalcScoreMult(r.left), r.clearAllMult) << r.left;
    }
}

// The marks are tested through the sum, not the amount added: 24999 + 1 reaches 25000 and pays
// mark 0, while 25000 + 1000 starts on that mark and pays nothing. One large addition can cross
// several marks, as 20000 + 110000 does with all three, and each pays its own ball.
TEST(LogicMgrScoring, ShotScoreMarksGiveBalls)
{
    struct Row {
        int start, add, balls;
        std::vector<int> marks;
    };
    const Row rows[] = {
        {20000, 30000, 1, {0}}, {20000, 110000, 3, {0, 1, 2}}, {25000, 1000, 0, {}},
        {24999, 1, 1, {0}},     {74000, 1000, 1, {1}},         {0, 24999, 0, {}},
    };
    for (const Row& r : rows) {
        RulesBoard rb;
        // A goal peg must be left, since no mark pays on a cleared level.
        rb.AddPeg(100.0f, 100.0f, ZIDTYPE_GOAL);
        rb.StartLevel();
        LogicMgr& l = *rb.mLogic;
        // Written straight into the field, so that reaching the start value pays no mark and only
        // the addition below is measured.
        LogicMgrStaging::ShotScore(l) = r.start;
        const int balls = l.Balls(0);
        l.IncShotScore(r.add);
        EXPECT_EQ(l.ShotScore(), r.start + r.add);
        EXPECT_EQ(l.Balls(0), balls + r.balls) << r.start << "+" << r.add;
        for (int i = 0; i < 3; ++i) {
            const bool crossed = std::find(r.marks.begin(), r.marks.end(), i) != r.marks.end();
            // Marks count from 0 here, but their slots in mFreeBalls start at 1. The sounds are
            // consecutive ids from SOUND_EXTRABALL, one for each mark.
            EXPECT_EQ(l.PlayerStats(0).mFreeBalls[i + 1], crossed ? 1 : 0);
            EXPECT_EQ(rb.CountSound(Res().SOUND_EXTRABALL + i), crossed ? 1 : 0);
        }
        EXPECT_EQ(LogicMgrStaging::ShotScoreFreeBall(l), !r.marks.empty());
    }
}

// 30000 from zero crosses only the first mark. The sound, the statistic and the flag are the same
// as in a normal game; just the reward differs, one MegaShot worth 2500 style points in place of
// the ball.
TEST(LogicMgrScoring, DuelMarkGivesStylePointsNotABall)
{
    RulesBoard rb;
    rb.AddPeg(100.0f, 100.0f, ZIDTYPE_GOAL);
    rb.StartLevel(true);
    LogicMgr& l = *rb.mLogic;
    // Asks for the current player rather than assuming who opens the duel.
    const int balls = l.Balls(l.CurPlayer());
    l.IncShotScore(30000);
    EXPECT_EQ(l.Balls(l.CurPlayer()), balls);
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[MegaShot], 1);
    EXPECT_EQ(LogicMgrStaging::StyleScore(l), 2500);
    EXPECT_EQ(rb.CountSound(Res().SOUND_EXTRABALL), 1);
    EXPECT_EQ(l.PlayerStats(l.CurPlayer()).mFreeBalls[1], 1);
    EXPECT_TRUE(LogicMgrStaging::ShotScoreFreeBall(l));
}

// The same 30000 points as in the duel, but here the trophy's rule suppresses the ball, the sound
// and the flag, and what remains is the blink on the interface.
TEST(LogicMgrScoring, MarkUnderNoFreeBallsOnlyBlinksTheMeter)
{
    RulesBoard rb;
    rb.AddPeg(100.0f, 100.0f, ZIDTYPE_GOAL);
    TrophyInfo trophy;
    trophy.mNoFreeballs = true;
    PlayFieldStaging::SetTrophy(*rb.mBoard, &trophy);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    const int balls = l.Balls(0);
    l.IncShotScore(30000);
    EXPECT_EQ(l.Balls(0), balls);
    EXPECT_EQ(rb.CountSound(Res().SOUND_EXTRABALL), 0);
    EXPECT_FALSE(LogicMgrStaging::ShotScoreFreeBall(l));
    // The overlay's free-ball flash starts in the colour of the shot score.
    EXPECT_EQ(rb.mBoard->GetInterfaceMgr()->FreeBallPeak(), 30000);
    EXPECT_EQ(rb.mBoard->GetInterfaceMgr()->FreeBallBlinkTick(), 1);
    // The trophy is declared after rb and so is destroyed before it; the board must let go of it
    // first.
    PlayFieldStaging::SetTrophy(*rb.mBoard, nullptr);
}

TEST(LogicMgrScoring, NoMarkPaysOnceTheLevelIsCleared)
{
    RulesBoard rb;
    rb.AddPeg(100.0f, 100.0f, ZIDTYPE_NORMAL);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    // Guards the premise: with a goal peg left, the checks below would test a different case.
    ASSERT_TRUE(l.LeftGoalPegs().empty());
    const int balls = l.Balls(0);
    // More than enough for every mark, so only the empty goal list can explain the missing balls.
    // The score itself is still added.
    l.IncShotScore(200000);
    EXPECT_EQ(l.ShotScore(), 200000);
    EXPECT_EQ(l.Balls(0), balls);
    EXPECT_EQ(rb.CountSound(Res().SOUND_EXTRABALL), 0);
}

TEST(LogicMgrScoring, LevelScoreStopsAtZeroAndFeedsTheRunningTotal)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    l.IncScore(300, false);
    EXPECT_EQ(l.Score(0), 300);
    EXPECT_EQ(PlayFieldStaging::PlayerOneTotal(*rb.mBoard), 300);
    l.IncScore(-500, false);
    EXPECT_EQ(l.Score(0), 0);
    // The total drops by the score there was, not by the amount asked.
    EXPECT_EQ(PlayFieldStaging::PlayerOneTotal(*rb.mBoard), 0);
    // The running total belongs to player 0: points for player 1 reach that player's own score and
    // leave the total at 0.
    LogicMgrStaging::CurPlayer(l) = 1;
    l.IncScore(700, true);
    EXPECT_EQ(l.Score(1), 700);
    EXPECT_EQ(PlayFieldStaging::PlayerOneTotal(*rb.mBoard), 0);
    EXPECT_TRUE(rb.mBoard->GetInterfaceMgr()->IsScoreAccurate());
}

// A penalty needs a reason and a miss: either a duel or a challenge percentage other than zero,
// together with no goal zid hit. The sign of the percentage does not matter, so 50 counts as much
// as -50.
TEST(LogicMgrScoring, PenaltyRuleAndReplayBonus)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    TrophyInfo trophy;
    struct Row {
        bool duel, goalHit;
        int challengePct;
        bool penalty;
    };
    const Row rows[] = {{false, false, 0, false},  {true, false, 0, true},    {true, true, 0, false},
                        {false, false, -50, true}, {false, true, -50, false}, {false, false, 50, true}};
    for (const Row& r : rows) {
        l.SetDuel(r.duel);
        LogicMgrStaging::HitGoalZid(l) = r.goalHit;
        trophy.mScorePenaltyForNoOrange = r.challengePct;
        // A row with 0 percent runs with no trophy at all, not with a trophy whose percentage is
        // zero.
        PlayFieldStaging::SetTrophy(*rb.mBoard, r.challengePct != 0 ? &trophy : nullptr);
        EXPECT_EQ(l.IsShotScorePenalty(), r.penalty);
    }
    PlayFieldStaging::SetTrophy(*rb.mBoard, nullptr);
    // Pairs of replay number and bonus. Only 1 to 3 pay, halving each time; 0, 4 and negative
    // numbers give nothing.
    const int bonus[][2] = {{0, 0}, {1, 100000}, {2, 50000}, {3, 25000}, {4, 0}, {-1, 0}};
    for (const auto& b : bonus) {
        LogicMgrStaging::LevelReplay(l) = b[0];
        EXPECT_EQ(l.GetAdventureLevelReplayBonus(), b[1]);
    }
}

TEST(LogicMgrScoring, GoalPegsLeftCountsOthersInClearAllMode)
{
    RulesBoard rb;
    rb.AddPeg(100.0f, 100.0f, ZIDTYPE_GOAL);
    rb.AddPeg(140.0f, 100.0f, ZIDTYPE_NORMAL);
    rb.AddPeg(180.0f, 100.0f, ZIDTYPE_NORMAL);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    EXPECT_EQ(l.GetGoalPegsLeft(), 1);
    l.SetClearAll(true);
    EXPECT_EQ(l.GetGoalPegsLeft(), 3);
    // Null comes back only when both lists are empty, because other pegs stand in once the goal
    // pegs are gone.
    LogicMgrStaging::LeftGoalPegs(l).clear();
    LogicMgrStaging::LeftOtherPegs(l).clear();
    EXPECT_EQ(l.GetRemainingGoalZid(), nullptr);
}

// The pegs left are kept in load order (sort id), whatever their addresses,
// so that what a seed chooses from them is the same on every run.
TEST(LogicMgrScoring, RemainingGoalZidIsTheFirstInLoadOrderNotByAddress)
{
    RulesBoard rb;
    std::vector<Ball*> pegs;
    for (int i = 0; i < 6; ++i)
        pegs.push_back(rb.AddPeg(60.0f + 40.0f * i, 100.0f, ZIDTYPE_GOAL));
    // Sort ids against address order: the highest address loads first.
    std::vector<Ball*> byAddress = pegs;
    // std::less gives a total order even for pointers to separate objects, which the plain
    // operator does not promise.
    std::sort(byAddress.begin(), byAddress.end(), std::less<Ball*>());
    for (size_t i = 0; i < byAddress.size(); ++i)
        byAddress[i]->mSortId = static_cast<int32_t>(100 - i);
    // The ids have to be in place before the level start fills the ordered lists. They run from
    // 100 down to 95, so the highest address holds 95 and must come first.
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    EXPECT_EQ(l.GetRemainingGoalZid(), byAddress.back());
    int last = -1;
    for (const SmartPtr<PhysObj>& peg : l.LeftGoalPegs()) {
        EXPECT_GT(peg->mSortId, last);
        last = peg->mSortId;
    }
    LogicMgrStaging::LeftGoalPegs(l).clear();
    Ball* other = rb.AddPeg(400.0f, 100.0f, ZIDTYPE_NORMAL);
    // Set before the insert, since the id decides the place in the list.
    other->mSortId = 5;
    LogicMgrStaging::LeftOtherPegs(l).insert(SmartPtr<PhysObj>(other));
    EXPECT_EQ(l.GetRemainingGoalZid(), other);
}

} // namespace
