// The flight and end of a shot: the kill-ball timer, the stop test, the
// tally with its penalty and tripler, the Shot Extender, the total-miss coin,
// the duel's turn order and the replay's position log.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/Records/TrophyInfo.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// A level with a goal peg and a normal peg, aiming and ready to fire.
class Turn : public ::testing::Test {
protected:
    // Two goal pegs are placed so that hitting one does not clear the level and the turn can go on
    // to another shot.
    void Start(bool duel = false)
    {
        goal = rb.AddPeg(100.0f, 300.0f, ZIDTYPE_GOAL);
        normal = rb.AddPeg(200.0f, 300.0f, ZIDTYPE_NORMAL);
        rb.AddPeg(300.0f, 300.0f, ZIDTYPE_GOAL);
        rb.StartLevel(duel);
        // A fatal assertion in a helper ends only the helper, so the calling test still runs on
        // after a failure here.
        ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }));
    }

    // Starts a shot by hand with a ball held far from everything.
    Ball* BeginShot()
    {
        l.BeginShot();
        Ball* ball = new Ball(false);
        ball->SetPos(600.0f, 100.0f);
        ball->mStationary = true; // held in place: the test moves it
        rb.mBoard->AddObj(ball);
        return ball;
    }

    // Ends the shot: the ball leaves and the tally runs to its end.
    void EndShot(Ball* ball)
    {
        // With no ball left, one update takes the shot into its tally. Tests that need the result
        // then run on until the state leaves LOGICSTATE_POSTSHOT.
        rb.mBoard->RemoveObj(ball);
        rb.Step();
    }

    RulesBoard rb;
    // Must stay declared after rb: members are initialised in order of declaration, and this
    // reference is taken from it.
    LogicMgr& l = *rb.mLogic;
    Ball* goal = nullptr;
    Ball* normal = nullptr;
};

TEST_F(Turn, KillBallTimerAsksAtFifteenHundredThenEveryThousand)
{
    Start();
    BeginShot();
    std::vector<int> at;
    for (int t = 1; t <= 3600; ++t) {
        LogicMgrStaging::RemovePegsCountdown(l) = 1; // keeps the stop test and the shot end out
        l.UpdateShot();
        // Read and cleared in the same pass, so each request is recorded once, with the update
        // that raised it. 3600 updates leave room for the first request and two repeats.
        if (LogicMgrStaging::KillBallRequest(l)) {
            at.push_back(t);
            LogicMgrStaging::KillBallRequest(l) = false;
        }
    }
    EXPECT_EQ(at, (std::vector<int>{1500, 2500, 3500}));

    // Without hit pegs the request removes the balls at the stop test.
    rb.mBoard->Balls().front()->mStationary = false;
    // Zero lets the stop test act again after the loop held it back.
    LogicMgrStaging::RemovePegsCountdown(l) = 0;
    LogicMgrStaging::KillBallRequest(l) = true;
    l.CheckBallStop();
    EXPECT_TRUE(rb.mBoard->Balls().empty());
}

// The limit is 50 stopped updates: at 49 nothing happens, at 50 peg removal begins. The ball stays
// on the board with its count back at zero, so it gets a new chance to move before the test can
// fire again.
TEST_F(Turn, StuckBallFreesItselfByRemovingTheHitPegs)
{
    Start();
    Ball* ball = BeginShot();
    l.ZidHit(ball, goal, false);
    l.ZidHit(ball, normal, false);
    ball->mStationary = false;
    ball->mBallStopCount = 49;
    l.CheckBallStop();
    EXPECT_EQ(LogicMgrStaging::HitPegs(l).size(), 2u);
    ball->mBallStopCount = 50;
    l.CheckBallStop();
    // The first peg goes now, the rest follow through the countdown.
    EXPECT_EQ(LogicMgrStaging::HitPegs(l).size(), 1u);
    EXPECT_EQ(ball->mBallStopCount, 0);
    EXPECT_EQ(LogicMgrStaging::RemovePegsCountdown(l), 5);
    EXPECT_EQ(rb.mBoard->Balls().size(), 1u);
}

// With no hit peg to take away, the ball itself goes at the same limit of 50.
TEST_F(Turn, StuckBallWithoutHitsIsRemoved)
{
    Start();
    Ball* ball = BeginShot();
    ball->mStationary = false;
    ball->mBallStopCount = 50;
    l.CheckBallStop();
    EXPECT_TRUE(rb.mBoard->Balls().empty());
}

TEST_F(Turn, TallyAddsTheShotToTheLevelScore)
{
    Start();
    Ball* ball = BeginShot();
    l.ZidHit(ball, goal, false);
    l.ZidHit(ball, normal, false);
    // Taken before the shot ends, as the value the tally has to move into the level score.
    const int shotScore = l.ShotScore();
    EndShot(ball);
    ASSERT_EQ(l.State(), LOGICSTATE_POSTSHOT);
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() != LOGICSTATE_POSTSHOT; }));
    EXPECT_EQ(l.State(), LOGICSTATE_POSTPOSTSHOT);
    EXPECT_EQ(l.Score(0), shotScore);
    FloatingText* scoreLine = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::ScoreTextId(l));
    ASSERT_NE(scoreLine, nullptr);
    // The score line holds for 100 updates, then flies to player 0's score.
    ASSERT_EQ(scoreLine->mScaleKeys.size(), 2u);
    // The scale changes over the last 10 updates of the line's life, the same length as its flight
    // to the score.
    EXPECT_EQ(scoreLine->mScaleKeys[0].mTick, scoreLine->mDuration - 10);
    EXPECT_EQ(scoreLine->mScaleKeys[1].mTick, scoreLine->mDuration);
    // Where it stands, held 100 updates, then 10 updates to the score.
    ASSERT_EQ(scoreLine->mPosKeys.size(), 3u);
    EXPECT_EQ(scoreLine->mPosKeys[1].mTick - scoreLine->mPosKeys[0].mTick, 100);
    EXPECT_TRUE(scoreLine->mPosKeys[1].mPos == scoreLine->mPosKeys[0].mPos);
    EXPECT_EQ(scoreLine->mPosKeys[2].mTick - scoreLine->mPosKeys[1].mTick, 10);
    EXPECT_EQ(scoreLine->mPosKeys[2].mPos.x, 170.0f);
    EXPECT_EQ(scoreLine->mPosKeys[2].mPos.y, -60.0f);
}

// The amount is a share of the level score, rounded down to a multiple of five. A quarter of 1234
// is 308.5, which becomes 305; half is 617, which becomes 615. A positive percentage turns the
// penalty into a gain, with the rainbow sound.
TEST_F(Turn, PenaltyTakesAQuarterRoundedToFive)
{
    struct Row {
        int pct;
        int score, expected;
        bool rainbow;
    };
    const Row rows[] = {{0, 1234, 1234 - 305, false}, {-50, 1234, 1234 - 615, false}, {50, 1234, 1234 + 615, true}};
    for (const Row& r : rows) {
        // Each row needs a new level, so it builds its own board and leaves the fixture's unused.
        RulesBoard board;
        LogicMgr& logic = *board.mLogic;
        board.AddPeg(100.0f, 300.0f, ZIDTYPE_GOAL);
        Ball* other = board.AddPeg(200.0f, 300.0f, ZIDTYPE_NORMAL);
        TrophyInfo trophy;
        trophy.mScorePenaltyForNoOrange = r.pct;
        PlayFieldStaging::SetTrophy(*board.mBoard, &trophy);
        // A duel penalises without the challenge; a challenge needs its percentage.
        board.StartLevel(r.pct == 0);
        ASSERT_TRUE(board.RunUntil([&] { return logic.State() == LOGICSTATE_PRESHOT; }));
        // Set directly so that the percentage works on a known number. The expected results hold
        // no points from the shot itself.
        LogicMgrStaging::Score(logic)[logic.CurPlayer()] = r.score;
        logic.BeginShot();
        Ball* ball = new Ball(false);
        ball->SetPos(600.0f, 100.0f);
        board.mBoard->AddObj(ball);
        // Only the normal peg is hit, which keeps the shot without a goal zid and so open to the
        // penalty.
        logic.ZidHit(ball, other, false);
        board.mBoard->RemoveObj(ball);
        board.Step();
        ASSERT_EQ(logic.State(), LOGICSTATE_POSTSHOT);
        FloatingText* line1 = board.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TallyTextId(logic));
        FloatingText* line2 = board.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::ScoreTextId(logic));
        ASSERT_NE(line1, nullptr);
        ASSERT_NE(line2, nullptr);
        EXPECT_EQ(line1->GetRawText(), "No Orange");
        // The duel's quarter is a built-in default shown when the trophy gives no percentage. A
        // gain is written without a plus sign, as "50%".
        EXPECT_EQ(line2->GetRawText(), r.pct == 0 ? "-25%" : std::to_string(r.pct) + "%");
        // An age this far below zero keeps the line waiting while the pegs are still being
        // removed.
        EXPECT_LT(line1->mAge, -900);
        EXPECT_EQ(LogicMgrStaging::RemovePegsCountdown(logic), 25);
        ASSERT_TRUE(board.RunUntil([&] { return logic.State() != LOGICSTATE_POSTSHOT; }));
        EXPECT_EQ(logic.Score(logic.CurPlayer()), r.expected) << r.pct;
        EXPECT_EQ(logic.ShotScore(), 0);
        board.Step(31); // the sound comes with the lines, 30 updates later
        EXPECT_EQ(board.CountSound(r.rainbow ? Res().SOUND_RAINBOW : Res().SOUND_PENALTY), 1);
        // The trophy dies before the board at the end of each pass, so it is detached here.
        PlayFieldStaging::SetTrophy(*board.mBoard, nullptr);
    }
}

TEST_F(Turn, ScoreTriplerHoldsTheTallyAndTriples)
{
    Start();
    Ball* ball = BeginShot();
    LogicMgrStaging::TripleScore(l) = true;
    l.ZidHit(ball, goal, false);
    // The hit scores its plain value even with the tripler on; the factor of three comes in the
    // tally.
    const int shotScore = l.ShotScore();
    EndShot(ball);
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() != LOGICSTATE_POSTSHOT; }));
    EXPECT_EQ(l.Score(0), 3 * shotScore);
    EXPECT_EQ(LogicMgrStaging::TripleCounter(l), 125);
    EXPECT_EQ(rb.CountSound(Res().SOUND_AAH), 1);
    FloatingText* line1 = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TallyTextId(l));
    ASSERT_NE(line1, nullptr);
    EXPECT_EQ(line1->GetRawText(), "Score Tripled!");
}

// The tripler is on, but only a normal peg is hit, so in a duel the tally neither starts the
// triple counter nor plays its sound.
TEST_F(Turn, DuelTripleNeedsAGoalZid)
{
    Start(true);
    Ball* ball = BeginShot();
    LogicMgrStaging::TripleScore(l) = true;
    l.ZidHit(ball, normal, false);
    EndShot(ball);
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() != LOGICSTATE_POSTSHOT; }));
    EXPECT_EQ(LogicMgrStaging::TripleCounter(l), 0);
    EXPECT_EQ(rb.CountSound(Res().SOUND_AAH), 0);
}

// The shot costs one ball, and the extender returns it in two cases: the player would have none
// left, or the shot reached 25000. So 1 ball stays 1, and 3 stay 3 at 25000 but drop to 2 at
// 24999.
TEST_F(Turn, ShotExtenderShootsAgainAndKeepsTheShot)
{
    struct Row {
        int balls, shotScore;
        bool ballAdded;
    };
    const Row rows[] = {{1, 0, true}, {3, 25000, true}, {3, 24999, false}};
    for (const Row& r : rows) {
        RulesBoard board;
        LogicMgr& logic = *board.mLogic;
        Ball* peg = board.AddPeg(100.0f, 300.0f, ZIDTYPE_GOAL);
        board.AddPeg(300.0f, 300.0f, ZIDTYPE_GOAL);
        board.StartLevel();
        ASSERT_TRUE(board.RunUntil([&] { return logic.State() == LOGICSTATE_PRESHOT; }));
        logic.SetBalls(0, r.balls);
        logic.BeginShot();
        Ball* ball = new Ball(false);
        board.mBoard->AddObj(ball);
        logic.ZidHit(ball, peg, false);
        // Overwrites the hit's points without going through the free-ball marks, so a change in
        // the ball count can only come from the extender.
        LogicMgrStaging::ShotScore(logic) = r.shotScore;
        LogicMgrStaging::ShotExtenderPending(logic) = true;
        board.mBoard->RemoveObj(ball);
        board.Step();
        // The extender state takes the place of the tally, which is why the score and hit pegs
        // checked below are still there.
        ASSERT_EQ(logic.State(), LOGICSTATE_SHOTEXTENDER);
        EXPECT_EQ(logic.Balls(0), r.balls - 1 + (r.ballAdded ? 1 : 0));
        EXPECT_EQ(logic.CornerText(), L"ShotExtender");
        ASSERT_TRUE(board.RunUntil([&] { return logic.State() == LOGICSTATE_PRESHOT; }, 200));
        // The extra shot continues the first.
        EXPECT_EQ(LogicMgrStaging::PegsHitCount(logic), 1);
        EXPECT_EQ(logic.ShotScore(), r.shotScore);
        EXPECT_EQ(LogicMgrStaging::HitPegs(logic).size(), 1u);
    }
}

// The limit depends on the balls left: up to 60 wins with balls in hand, up to 80 with none. So 61
// loses with 3 balls and wins with 0. The number is not compared raw, since 160 wins just as 60
// does.
TEST_F(Turn, TotalMissCoinByShotRandom)
{
    Start();
    struct Row {
        int rand2, balls;
        bool back;
    };
    const Row rows[] = {{60, 3, true}, {61, 3, false}, {61, 0, true}, {80, 0, true}, {81, 0, false}, {160, 3, true}};
    for (const Row& r : rows) {
        LogicMgrStaging::ShotRand2(l) = r.rand2;
        l.SetBalls(0, r.balls);
        EXPECT_EQ(l.GetTotalMissIsFreeBall(), r.back) << r.rand2 << " " << r.balls;
    }
}

TEST_F(Turn, DuelWaitsBeforeTheOtherPlayerAndSkipsAPlayerWithoutBalls)
{
    Start(true);
    const int first = l.CurPlayer();
    Ball* ball = BeginShot();
    l.ZidHit(ball, goal, false);
    EndShot(ball);
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_POSTPOSTSHOT; }));
    // Still waiting after 148 updates, then allowed only 10 more, which pins the pause from both
    // sides.
    rb.Step(148);
    EXPECT_EQ(l.State(), LOGICSTATE_POSTPOSTSHOT);
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }, 10));
    EXPECT_EQ(l.CurPlayer(), 1 - first);

    // The other player has no balls left: the same player shoots again.
    l.SetBalls(first, 0);
    ball = BeginShot();
    // Uses the normal peg, because the goal peg was already hit in the first shot.
    l.ZidHit(ball, normal, false);
    EndShot(ball);
    ASSERT_TRUE(rb.FinishTurn());
    EXPECT_EQ(l.CurPlayer(), 1 - first);
    EXPECT_EQ(l.State(), LOGICSTATE_PRESHOT);
}

// A replay has no next turn to play, so starting one finishes the level without choosing an
// end-of-level mode.
TEST_F(Turn, TurnStartDuringAReplayEndsTheLevelQuietly)
{
    Start();
    l.SetReplaying(true);
    l.BeginTurn(true);
    EXPECT_EQ(l.State(), LOGICSTATE_LEVELDONE);
    EXPECT_EQ(rb.mBoard->GetEndLevelMode(), EndLevelMode::None);
}

TEST_F(Turn, FireRequestWaitsForALoadedLauncher)
{
    Start();
    // Waits for the launcher to finish loading on its own, so that the empty launcher below is the
    // test's doing.
    ASSERT_TRUE(rb.RunUntil([&] { return l.GunLoadState() == 0; }, 200));
    // This reference keeps the ball alive while the launcher's own is cleared.
    SmartPtr<Ball> held = rb.mBoard->GetGun()->mBall;
    rb.mBoard->GetGun()->mBall = nullptr;
    l.MouseDown(0, 0, 1, false, false);
    rb.Step(20);
    EXPECT_EQ(l.State(), LOGICSTATE_PRESHOT);
    EXPECT_TRUE(l.FirePending());
    rb.mBoard->GetGun()->Reload(held.get());
    // The stored request fires on the first update after the reload, with no second click.
    rb.Step();
    EXPECT_EQ(l.State(), LOGICSTATE_SHOT);
}

TEST_F(Turn, SlowMotionSkipsStillTurnTheLauncherButStopTheStateClock)
{
    Start();
    rb.mBoard->SetSlowMo(true, 500);
    const int frame = l.StateFrame();
    l.SetGunAngle(4.0f);
    // Read after the new angle is requested, so the difference below is movement made by the
    // updates and not by the call.
    const float angle = rb.mBoard->GetGun()->mAngle;
    rb.Step(4);
    // Two of four updates at half speed are skipped.
    EXPECT_EQ(l.StateFrame(), frame + 2);
    EXPECT_NE(rb.mBoard->GetGun()->mAngle, angle);
    rb.mBoard->SetSlowMo(false, 250);
}

TEST_F(Turn, ReplayPutsTheBallOnItsLoggedPositions)
{
    Start();
    Ball* ball = BeginShot();
    ball->mStationary = false;
    l.SetReplaying(true);
    // The log runs latest first.
    LogicMgrStaging::BallPosLog(l) = {{3, 0, 30.0f, 33.0f}, {2, 0, 20.0f, 22.0f}, {1, 0, 10.0f, 11.0f}};
    // The first number of an entry is matched with the state frame, and entries are used from the
    // back: frame 1 takes the last one, at 10, 11.
    LogicMgrStaging::StateFrame(l) = 1;
    ball->SetVelocity(5.0f, 5.0f);
    l.UpdateShotBalls();
    EXPECT_EQ(ball->mX, 10.0f);
    EXPECT_EQ(ball->mY, 11.0f);
    EXPECT_TRUE(ball->mLogPosApplied);
    EXPECT_EQ(ball->mVelX, 5.0f); // the first position leaves the velocity
    // Stands in for the ball's own move between two updates: it starts from the logged place and
    // hits nothing. The next velocity is then the step between positions, 20 - 10 = 10 and 22 - 11
    // = 11, replacing the 5, 5 set above.
    ball->mPrevX = ball->mX;
    ball->mPrevY = ball->mY;
    ball->mCollided = false;
    LogicMgrStaging::StateFrame(l) = 2;
    l.UpdateShotBalls();
    EXPECT_EQ(ball->mX, 20.0f);
    EXPECT_EQ(ball->mVelX, 10.0f);
    EXPECT_EQ(ball->mVelY, 11.0f);
    EXPECT_EQ(LogicMgrStaging::BallPosLog(l).size(), 2u);
    l.SetReplaying(false);
}

TEST_F(Turn, PositionLogStopsAtItsCapacity)
{
    Start();
    BeginShot();
    // One entry short of full: the first update fills the last place, and the second must add
    // nothing although the ball is still in play.
    LogicMgrStaging::BallPosLog(l) = std::vector<LogicMgr::BallPosInfo>(LogicMgr::MAX_BALL_POS_LOG - 1);
    l.UpdateShotBalls();
    EXPECT_EQ(LogicMgrStaging::BallPosLog(l).size(), static_cast<size_t>(LogicMgr::MAX_BALL_POS_LOG));
    l.UpdateShotBalls();
    EXPECT_EQ(LogicMgrStaging::BallPosLog(l).size(), static_cast<size_t>(LogicMgr::MAX_BALL_POS_LOG));
}

} // namespace
