// The board's frame loop: how many sub-steps one update runs, slow motion
// and its ramp, the pause and its fade, and the zoom's sequences, on the
// first level of the generated bundle.

#include <gtest/gtest.h>

#include <algorithm>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/BoardStaging.h"
#include "support/BundleLevels.h"
#include "support/CharacterMgrStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// The bundle's first level, loaded with its base level, on its first aiming
// step, slow motion off.
struct Started {
    Started()
    {
        if (!TandoTest::LoadBundleLevel(*rb.mBoard, TandoTest::FirstBundleLevel()))
            ADD_FAILURE() << "no bundle level in " << TandoTest::BundleFolder();
        rb.RunUntil([this] { return rb.mLogic->State() == LOGICSTATE_PRESHOT; });
    }
    ~Started() { SetResourceDirOption(std::string()); }
    // Sub-steps one update runs, read off the play clock.
    int SubStepsOfOneUpdate()
    {
        const int before = rb.mBoard->Tick();
        rb.Step();
        return rb.mBoard->Tick() - before;
    }
    RulesBoard rb;
};

TEST(BoardFrame, SubStepsPerUpdateFollowSpeedUpShotAndReplay)
{
    struct Case {
        const char* name;
        bool speedUp;
        bool inShot;
        bool shotSpeedUp;
        bool replayFast;
        int expected;
    };
    const Case cases[] = {
        {"normal", false, false, false, false, 1},
        {"speed-up while aiming", true, false, false, false, 8},
        {"speed-up in a shot", true, true, false, false, 1},
        {"speed-up in a shot with the code word", true, true, true, false, 4},
        {"replay in fast play", false, false, false, true, 4},
    };
    for (const Case& c : cases) {
        Started s;
        Board& b = *s.rb.mBoard;
        if (c.inShot) {
            ASSERT_TRUE(s.rb.Fire()) << c.name;
        }
        b.SetSlowMo(true, 1000); // to be switched off by the fast modes
        b.HoldSlowMo(500);
        b.HoldSpeedUp(c.speedUp);
        PlayFieldStaging::SpeedUpShots(b, c.shotSpeedUp);
        // Fast play: the second mouse button held over the board.
        WidgetManager manager(nullptr);
        if (c.replayFast) {
            manager.AddWidget(&b);
            manager.SetRightButtonDown(true);
            b.mIsOver = true;
        }
        s.rb.mLogic->SetReplaying(c.replayFast);
        PlayFieldStaging::SetReplayHold(b, c.replayFast ? 30 : 0);
        EXPECT_EQ(s.SubStepsOfOneUpdate(), c.expected) << c.name;
        EXPECT_EQ(b.IsSlowMo(), c.expected == 1) << c.name;
        if (c.replayFast) {
            EXPECT_EQ(PlayFieldStaging::ReplayHold(b), 0);
            manager.RemoveWidget(&b);
        }
    }
}

TEST(BoardFrame, ExtraStepsAreAddedOnce)
{
    Started s;
    PlayFieldStaging::RunExtraSteps(*s.rb.mBoard, 3);
    EXPECT_EQ(s.SubStepsOfOneUpdate(), 4);
    EXPECT_EQ(PlayFieldStaging::ExtraSteps(*s.rb.mBoard), 0);
    EXPECT_EQ(s.SubStepsOfOneUpdate(), 1);
}

TEST(BoardFrame, SlowMotionRunsRateInAThousandOfTheSubSteps)
{
    for (int rate : {100, 250, 500}) {
        Started s;
        Board& b = *s.rb.mBoard;
        b.SetSlowMo(true, rate);
        b.HoldSlowMo(100000);
        const int queueSteps = b.GetSoundMgr()->GetTick();
        int ran = 0;
        for (int i = 0; i < 1000; ++i)
            ran += s.SubStepsOfOneUpdate();
        EXPECT_EQ(ran, rate) << rate;
        // Skipped sub-steps still count down the sound queue's fades but not
        // its delays.
        EXPECT_EQ(b.GetSoundMgr()->GetTick() - queueSteps, rate) << rate;
    }
}

TEST(BoardFrame, RampFromHoldBackToNormalEndsSlowMotion)
{
    Started s;
    Board& b = *s.rb.mBoard;
    b.SetSlowMo(true, 100);
    b.HoldSlowMo(3);
    s.rb.Step(3);
    EXPECT_TRUE(PlayFieldStaging::IsSlowMoRampingUp(b));
    EXPECT_EQ(PlayFieldStaging::SlowMoRate(b), 100);
    int steps = 0;
    bool passed900 = false;
    while (b.IsSlowMo() && steps < 100) {
        s.rb.Step();
        ++steps;
        passed900 = passed900 || PlayFieldStaging::SlowMoRate(b) == 900;
    }
    EXPECT_TRUE(passed900);
    EXPECT_EQ(steps, 45);
    EXPECT_FALSE(b.IsSlowMo());
    EXPECT_EQ(PlayFieldStaging::SlowMoRate(b), 250);
    EXPECT_FALSE(b.IsZoomRequested());
}

TEST(BoardFrame, SlowMotionTargetMovesTheRateByItsStep)
{
    Started s;
    Board& b = *s.rb.mBoard;
    b.SetSlowMo(true, 100);
    b.HoldSlowMo(10000);
    b.RampSlowMo(500, 1);
    s.rb.Step(10);
    EXPECT_EQ(PlayFieldStaging::SlowMoRate(b), 110);
    s.rb.Step(390);
    EXPECT_EQ(PlayFieldStaging::SlowMoRate(b), 500);
    EXPECT_EQ(b.SlowMoTarget(), 0);
    // Upward past 999 ends slow motion.
    b.RampSlowMo(1000, 250);
    s.rb.Step(2);
    EXPECT_FALSE(b.IsSlowMo());
}

TEST(BoardFrame, PauseIsCountedAndFadesTheScreen)
{
    Started s;
    Board& b = *s.rb.mBoard;
    b.Pause(false); // without a pause: stays 0
    EXPECT_EQ(b.PauseCount(), 0);
    b.Pause(true);
    b.Pause(true);
    const int tick = b.Tick();
    s.rb.Step(12);
    EXPECT_EQ(b.Tick(), tick);
    EXPECT_EQ(b.PauseFade(), 10);
    EXPECT_FALSE(PlayFieldStaging::IsInputEnabled(b));
    b.Pause(false);
    EXPECT_TRUE(b.IsPaused());
    b.Pause(false);
    EXPECT_FALSE(b.IsPaused());
    EXPECT_TRUE(PlayFieldStaging::IsUnpausePending(b));
    EXPECT_EQ(PlayFieldStaging::UnpauseTick(b), b.mUpdateCount);
    s.rb.Step(4);
    EXPECT_EQ(b.PauseFade(), 6);
    EXPECT_FALSE(PlayFieldStaging::IsUnpausePending(b));
    EXPECT_TRUE(PlayFieldStaging::IsInputEnabled(b));
    EXPECT_EQ(b.Tick(), tick + 4);
}

TEST(BoardFrame, SkippedUpdatesOnlyMarkTheWidget)
{
    Started s;
    Board& b = *s.rb.mBoard;
    b.HoldStill(2);
    const int tick = b.Tick();
    s.rb.Step(2);
    EXPECT_EQ(b.Tick(), tick);
    s.rb.Step();
    EXPECT_EQ(b.Tick(), tick + 1);
}

TEST(BoardFrame, ShakeCountsDownPerSubStep)
{
    Started s;
    Board& b = *s.rb.mBoard;
    b.ShakeFor(10);
    b.HoldSpeedUp(true);
    s.rb.Step();
    EXPECT_EQ(b.ShakeTime(), 2);
}

TEST(BoardZoom, NearWinZoomGoesInHoldsAndComesOut)
{
    struct Case {
        bool slowZoom;
        int stepsIn; // sub-steps until the amount reaches 1
        float out;   // the shrink per sub-step after the hold
    };
    for (const Case& c : {Case{false, 17, 0.06f}, Case{true, 50, 0.01f}}) {
        Started s;
        Board& b = *s.rb.mBoard;
        b.AddObj(new Ball(false));
        b.SetSlowMo(true, 100);
        b.RequestZoom(c.slowZoom);
        int steps = 0;
        while (b.IsZoomRequested() && steps < 100) {
            b.UpdateZoom();
            ++steps;
        }
        EXPECT_NEAR(steps, c.stepsIn, 1) << c.slowZoom;
        EXPECT_EQ(b.ZoomAmount(), 1.0f);
        EXPECT_EQ(PlayFieldStaging::ZoomHold(b), 10);
        EXPECT_EQ(b.ZoomSteps(), std::min(steps, 20));
        // The hold runs out (down to -1), then the amount shrinks.
        for (int i = 0; i < 11; ++i)
            b.UpdateZoom();
        EXPECT_EQ(b.ZoomAmount(), 1.0f);
        b.UpdateZoom();
        EXPECT_NEAR(b.ZoomAmount(), 1.0f - c.out, 1e-5f) << c.slowZoom;
        // Out of slow motion it falls by 0.01 a sub-step, and the frame's
        // steps count down once the amount is at or below 0.1.
        b.SetSlowMo(false, 250);
        int out = 0;
        while (b.ZoomAmount() > 0.0f && out < 200) {
            b.UpdateZoom();
            ++out;
        }
        EXPECT_EQ(b.ZoomAmount(), 0.0f);
        for (int i = 0; i < 20; ++i)
            b.UpdateZoom();
        EXPECT_EQ(b.ZoomSteps(), 0);
    }
}

// A shot on the bundle level about to hit its last goal zid: the near-win
// look-ahead starts the fever's slow motion, the zoom closes in on the ball
// over its slow steps and holds, and comes back out once slow motion ends.
TEST(BoardZoom, NearWinShotZoomsInOnTheBallAndBackOut)
{
    Started s;
    Board& b = *s.rb.mBoard;
    LogicMgr& l = *s.rb.mLogic;
    Ball* last = TandoTest::GoalZidWithRoomAbove(b);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(s.rb.Fire());
    ASSERT_EQ(b.Balls().size(), 1u);
    // Every other goal zid counts as cleared.
    const LogicMgr::PegSet left = l.LeftGoalPegs();
    for (const SmartPtr<PhysObj>& peg : left) {
        if (peg.get() != last)
            LogicMgrStaging::RemoveLeftPeg(l, peg);
    }
    ASSERT_EQ(l.GetGoalPegsLeft(), 1);
    Ball& ball = *b.Balls().front();
    ball.SetPos(last->GetXPos(), last->GetYPos() - TandoTest::DropHeight(*last));
    ball.mVelX = 0.0f;
    ball.mVelY = 4.0f;
    s.rb.Step();
    ASSERT_TRUE(b.IsSlowMo());
    EXPECT_TRUE(b.IsSlowZoom());
    EXPECT_TRUE(LogicMgrStaging::FeverSlow(l));
    // In: the centre follows the ball, the amount climbs to 1 a fiftieth at
    // a time, the frame's steps come in to 20, and the zoom holds.
    std::vector<float> amounts;
    ASSERT_TRUE(s.rb.RunUntil(
        [&] {
            if (amounts.empty() || amounts.back() != b.ZoomAmount())
                amounts.push_back(b.ZoomAmount());
            return b.ZoomAmount() == 1.0f;
        },
        2000));
    EXPECT_NEAR(static_cast<float>(amounts.size()), 51.0f, 2.0f);
    for (size_t i = 1; i < amounts.size(); ++i)
        EXPECT_GT(amounts[i], amounts[i - 1]);
    EXPECT_EQ(b.ZoomSteps(), 20);
    EXPECT_FALSE(b.IsZoomRequested());
    if (!b.Balls().empty()) {
        EXPECT_NEAR(b.ZoomCenterX(), b.Balls().front()->mDrawX + 75.0f, 0.01f);
    }
    // Out: once slow motion is over the amount falls to nothing and the
    // frame's steps leave.
    ASSERT_TRUE(s.rb.RunUntil([&] { return !b.IsSlowMo(); }, 20000));
    ASSERT_TRUE(s.rb.RunUntil([&] { return b.ZoomAmount() == 0.0f && b.ZoomSteps() == 0; }, 300));
}

TEST(BoardZoom, TwoBallsDropTheZoomRequestAndZoomOneDoublesTheScale)
{
    Started s;
    Board& b = *s.rb.mBoard;
    b.AddObj(new Ball(false));
    b.AddObj(new Ball(false));
    b.SetSlowMo(true, 100);
    b.RequestZoom(false);
    b.UpdateZoom();
    EXPECT_FALSE(b.IsZoomRequested());
    EXPECT_EQ(b.ZoomAmount(), 0.0f);
    PlayFieldStaging::SetZoomAmount(b, 1.0f);
    EXPECT_EQ(BoardStaging::GetZoomScale(b), 2.0f);
    // With zooming switched off the frame's steps stay down.
    PlayFieldStaging::EnableZoom(b, false);
    b.UpdateZoom();
    EXPECT_EQ(b.ZoomSteps(), 0);
    b.ClearZoom();
    EXPECT_EQ(b.ZoomAmount(), 0.0f);
    EXPECT_EQ(PlayFieldStaging::ZoomHold(b), 0);
}

TEST(BoardZoom, ZindleZoomKeepsSlowMotionEngagedWhileAimingOnly)
{
    Started s;
    Board& b = *s.rb.mBoard;
    PlayFieldStaging::SetZoomTap(b, 300, 300);
    b.BeginZindleZoom();
    s.rb.Step();
    EXPECT_TRUE(b.IsSlowMo());
    EXPECT_EQ(PlayFieldStaging::SlowMoRate(b), 1000);
    EXPECT_TRUE(b.IsZoomRequested());
    EXPECT_GT(b.ZoomAmount(), 0.0f);
    // Leaving the aiming state ends it.
    s.rb.mLogic->SetState(LOGICSTATE_POSTSHOT);
    s.rb.Step();
    EXPECT_FALSE(b.IsZindleZoom());
}

// The score pods are the board's children at their layout places; they wait
// paused until the first aiming step with the scores caught up, then scroll:
// the left one once (forever in a duel), the right one forever.
TEST(BoardPods, MadePausedAndRestartedOnTheFirstAimingStep)
{
    struct Case {
        bool duel;
        int delay;
        bool restarted;
        int leftRuns;
    };
    for (const Case& c : {Case{false, 0, true, 1}, Case{true, 0, true, -1}, Case{false, 50, false, 0}}) {
        RulesBoard rb;
        Board& b = *rb.mBoard;
        ASSERT_NE(b.LeftPod(), nullptr);
        ASSERT_NE(b.RightPod(), nullptr);
        EXPECT_TRUE(b.HasWidget(b.LeftPod()));
        EXPECT_TRUE(b.HasWidget(b.RightPod()));
        EXPECT_EQ(b.LeftPod()->Left(), Tando::Layout().BOARD_LEFT_SCORE_POD_X);
        EXPECT_EQ(b.RightPod()->Left(), Tando::Layout().BOARD_RIGHT_SCORE_POD_X);
        EXPECT_EQ(b.RightPod()->Top(), Tando::Layout().BOARD_SCORE_POD_Y);
        EXPECT_EQ(b.LeftPod()->Width(), Tando::Layout().BOARD_SCORE_POD_WIDTH);
        EXPECT_TRUE(b.LeftPod()->mPaused);
        EXPECT_TRUE(b.RightPod()->mPaused);
        rb.BuildLevel();
        rb.StartLevel(c.duel);
        ASSERT_TRUE(rb.RunUntil([&] { return rb.mLogic->State() == LOGICSTATE_PRESHOT; }));
        // As the pods stand after a level's end: paused, run out.
        for (MarqueeWidget* pod : {b.LeftPod(), b.RightPod()}) {
            pod->Pause();
            pod->mRepeatsLeft = 0;
        }
        ASSERT_EQ(b.GetInterfaceMgr()->ScoreUpdateDelay(), 0);
        b.GetInterfaceMgr()->AddScoreUpdateDelay(c.delay);
        BoardStaging::RestartPods(b);
        rb.Step();
        EXPECT_EQ(!b.LeftPod()->mPaused, c.restarted) << c.duel << " " << c.delay;
        EXPECT_EQ(!b.RightPod()->mPaused, c.restarted);
        EXPECT_EQ(b.LeftPod()->mRepeatsLeft, c.leftRuns);
        EXPECT_EQ(b.RightPod()->mRepeatsLeft, c.restarted ? -1 : 0);
        EXPECT_EQ(BoardStaging::RestartsPods(b), !c.restarted);
    }
}

// The character panel runs with the board: once per played sub-step, not
// while paused, and its power blinks count down with it.
TEST(BoardCharacters, PanelUpdatesOncePerSubStepAndRestsWhilePaused)
{
    CharacterMgr characters;
    Started s;
    Board& b = *s.rb.mBoard;
    PlayFieldStaging::SetCharacterMgr(b, &characters);
    characters.DoPowerupBlink(2);
    const int blink = CharacterMgrStaging::PowerupBlink(characters);
    const int before = CharacterMgrStaging::CharUpdateCount(characters);
    const int tick = b.Tick();
    s.rb.Step(3);
    EXPECT_EQ(CharacterMgrStaging::CharUpdateCount(characters) - before, b.Tick() - tick);
    EXPECT_EQ(blink - CharacterMgrStaging::PowerupBlink(characters), b.Tick() - tick);
    b.Pause(true);
    const int paused = CharacterMgrStaging::CharUpdateCount(characters);
    s.rb.Step(3);
    EXPECT_EQ(CharacterMgrStaging::CharUpdateCount(characters), paused);
    b.Pause(false);
    PlayFieldStaging::SetCharacterMgr(b, nullptr);
}

} // namespace
