// The in-game overlay's state: the ball tube's fall, settling and delivery,
// the shown scores, the free-ball and fever meters, the panel cover, the
// score pods' texts per game mode, the skin's pictures and the saved block
// at every version gate, damaged blocks included.

#include "Galvor/Board/InterfaceMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/HighScoreEntry.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "support/BoardStaging.h"
#include "support/CharacterMgrStaging.h"
#include "support/InterfaceMgrStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/OverlayBlock.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesAppFixture.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Returns the saved block of the overlay as a stream of the given version would hold it. The bytes
// are copied into a vector, so the result stays usable after the sync and its writer are gone.
std::vector<uint8_t> Write(InterfaceMgr& overlay, int version)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(256);
    // The version has to be set before SyncState runs, because it decides which fields go into the
    // block.
    sync.SetVersion(version);
    overlay.SyncState(sync);
    const uint8_t* bytes = writer->GetDataPtr();
    return std::vector<uint8_t>(bytes, bytes + writer->GetDataLen());
}

// Loads a block into the overlay. The version must be the one the bytes were written with, or the
// fields are taken from the wrong places. A DataReaderException from a damaged block passes
// through to the caller.
void Read(InterfaceMgr& overlay, const std::vector<uint8_t>& bytes, int version)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    sync.SetVersion(version);
    overlay.SyncState(sync);
}

using TandoTest::OverlayBlock;
using TandoTest::StageOverlay;

// Steps the overlay alone until the test holds; the steps taken, or -1.
template <class Fn>
int StepsUntil(InterfaceMgr& overlay, Fn test, int limit)
{
    // The test is asked before the first step, so a condition that already holds gives 0 and a
    // result of n means exactly n updates. When the limit fails too, the overlay has been stepped
    // limit + 1 times.
    for (int i = 0; i <= limit; ++i) {
        if (test())
            return i;
        overlay.Update();
    }
    return -1;
}

// Y grows downward, so ball 0 lies on the floor and each later ball lies 18 units higher, at a
// smaller Y.
TEST(InterfaceMgrTube, SetBallsStacksThemAtRestFromTheFloor)
{
    RulesBoard rb;
    InterfaceMgr& tube = *rb.mBoard->GetInterfaceMgr();
    // Twenty is more than the 15 at which the settled count stops, so the cap shows as well: the
    // floor goes down to 410 + 45 = 455 and no further.
    tube.SetNumBalls(20);
    EXPECT_TRUE(tube.IsSettled());
    EXPECT_EQ(tube.SettledBalls(), 15);
    // The floor sinks 3 units per settled ball.
    EXPECT_EQ(tube.GetBallBottom(), 410 + 3 * 15);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(tube.Balls()[static_cast<size_t>(i)].mY, static_cast<float>(455 - 18 * i)) << i;
    // 455 - 18 * 19 = 113, the resting place of the twentieth ball.
    EXPECT_EQ(tube.GetTopBallY(), 455 - 18 * 19);
    // Resting balls stay put.
    for (int i = 0; i < 50; ++i)
        tube.Update();
    EXPECT_EQ(tube.Balls()[0].mY, 455.0f);
    EXPECT_TRUE(tube.IsSettled());
}

// Loading a ball disturbs the stack: the tube is unsettled from LoadGun until the remaining balls
// rest again, which is later than the moment the launcher gets its ball.
TEST(InterfaceMgrTube, LoadedBallReachesTheLauncherAndTheStackSettlesAgain)
{
    struct Row {
        int balls;
    };
    // The counts cover a tube left empty (1), one on each side of the 15-ball cap, and one holding
    // the full 25 moving balls.
    for (Row r : {Row{1}, Row{5}, Row{15}, Row{25}}) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        InterfaceMgr& tube = *rb.mBoard->GetInterfaceMgr();
        tube.SetNumBalls(r.balls);
        // The logic's gun state tells the test how far the load is: it is staged as 1 here, and
        // the tube turns it to 2 when the ball is delivered.
        LogicMgrStaging::GunLoadState(l) = 1;
        tube.LoadGun();
        EXPECT_FALSE(tube.IsSettled());
        // The plunger kicks at step 20; the ball leaves once it is high
        // enough after that, by step 61 at the latest.
        const int delivered = StepsUntil(
            tube, [&] { return l.GunLoadState() == 2; }, 61);
        // A fatal check, since the counts below mean nothing if no ball was delivered. A result of
        // -1 fails it as well as a delivery before the kick.
        ASSERT_GE(delivered, 20) << r.balls;
        EXPECT_EQ(tube.GetNumBalls(), r.balls - 1) << r.balls;
        // The load counter is back at 0 after the delivery, ready for another load.
        EXPECT_EQ(tube.LoadTick(), 0);
        const int settled = StepsUntil(
            tube, [&] { return tube.IsSettled(); }, 300);
        EXPECT_GE(settled, 0) << r.balls;
        // At rest every ball lies one spacing above the one below it.
        for (size_t i = 1; i < tube.Balls().size(); ++i)
            EXPECT_NEAR(tube.Balls()[i - 1].mY - tube.Balls()[i].mY, 18.0f, 0.01f) << r.balls << " ball " << i;
        // With 25 balls 24 stay, but the count stops at 15; with 5 balls it is 4.
        EXPECT_EQ(tube.SettledBalls(), std::min(r.balls - 1, 15)) << r.balls;
    }
}

// With no ball to kick, LoadGun itself completes the load, without an update. Were it to wait for
// a ball, the launcher would stay in state 1.
TEST(InterfaceMgrTube, EmptyTubeDeliversAtOnce)
{
    RulesBoard rb;
    InterfaceMgr& tube = *rb.mBoard->GetInterfaceMgr();
    LogicMgrStaging::GunLoadState(*rb.mLogic) = 1;
    tube.LoadGun();
    EXPECT_EQ(rb.mLogic->GunLoadState(), 2);
    // -1 stands for no top ball, not for a height.
    EXPECT_EQ(tube.GetTopBallY(), -1);
    // Stepping an empty tube must neither fail nor make a ball appear.
    tube.Update();
    EXPECT_TRUE(tube.Balls().empty());
}

// Balls past the 25th are kept in the list and counted, but take no part in the movement until a
// place becomes free.
TEST(InterfaceMgrTube, OnlyTwentyFiveBallsMoveAndTheNextShowsWhenOneLeaves)
{
    RulesBoard rb;
    InterfaceMgr& tube = *rb.mBoard->GetInterfaceMgr();
    tube.SetNumBalls(30);
    EXPECT_EQ(tube.GetNumVisibleBalls(), 25);
    // The top ball of the whole stack is one of the five hidden ones, so there is no height to
    // report even though the tube is not empty.
    EXPECT_EQ(tube.GetTopBallY(), -1);
    // The last ball's Y is kept to show later that a hidden ball is not moved while the load runs.
    const float hidden = tube.Balls()[29].mY;
    LogicMgrStaging::GunLoadState(*rb.mLogic) = 1;
    tube.LoadGun();
    ASSERT_GE(StepsUntil(
                  tube, [&] { return rb.mLogic->GunLoadState() == 2; }, 61),
              0);
    EXPECT_EQ(tube.GetNumBalls(), 29);
    // The kicked ball was the top visible one; the 26th now shows at 130.
    EXPECT_EQ(tube.Balls()[24].mY, 130.0f);
    // The kicked ball was taken out at index 24, so the balls behind it moved down one index: the
    // old ball 29 is now ball 28, with its Y unchanged.
    EXPECT_EQ(tube.Balls()[28].mY, hidden);
}

TEST(InterfaceMgrTube, BallsDroppedOnTopFallSettleAndSoundByTheirCount)
{
    struct Row {
        int before, added;
        int soundDelay; // -1 none
    };
    // The sound depends on both counts: one ball onto five and two into an empty tube are heard,
    // each after its own delay, while one ball onto twenty and three onto two stay silent.
    const Row rows[] = {{5, 1, 40}, {20, 1, -1}, {2, 3, -1}, {0, 2, 64}};
    for (const Row& r : rows) {
        RulesBoard rb;
        // The sound gets an id of its own here, so that its plays can be counted below.
        Res().SOUND_ADD_BALL = 3000;
        InterfaceMgr& tube = *rb.mBoard->GetInterfaceMgr();
        tube.SetNumBalls(r.before);
        tube.AddTopBalls(r.added);
        EXPECT_FALSE(tube.IsSettled());
        // The last ball added starts highest. For three balls that is 100 - 18 * 2 = 64; a single
        // one starts at 100.
        EXPECT_EQ(tube.Balls().back().mY, 100.0f - 18.0f * static_cast<float>(r.added - 1)) << r.before;
        const int settled = StepsUntil(
            tube, [&] { return tube.IsSettled(); }, 400);
        EXPECT_GE(settled, 0) << r.before << "+" << r.added;
        EXPECT_EQ(tube.GetNumBalls(), r.before + r.added);
        for (size_t i = 1; i < tube.Balls().size(); ++i)
            EXPECT_NEAR(tube.Balls()[i - 1].mY - tube.Balls()[i].mY, 18.0f, 0.01f) << r.before << " ball " << i;
        // The sound queue counts its delay in its own updates.
        SoundMgr& sounds = *rb.mBoard->GetSoundMgr();
        // The loop stops at the first play, which makes that play the last entry in the list
        // checked below. For a silent row it runs all 100 updates, longer than the largest delay
        // of 64, so a late sound would still be caught.
        for (int i = 0; i < 100 && sounds.CountPlayed(Res().SOUND_ADD_BALL) == 0; ++i)
            sounds.Update();
        if (r.soundDelay < 0) {
            EXPECT_EQ(sounds.CountPlayed(Res().SOUND_ADD_BALL), 0) << r.before;
        } else {
            ASSERT_EQ(sounds.CountPlayed(Res().SOUND_ADD_BALL), 1) << r.before;
            EXPECT_EQ(sounds.GetPlayed().back().mUpdate, r.soundDelay) << r.before;
        }
    }
}

// A ball for the bottom is only pending while its delay runs, and is not in the ball count until
// it enters.
TEST(InterfaceMgrTube, BottomBallWaitsItsDelayThenSlidesInUnderTheStack)
{
    RulesBoard rb;
    InterfaceMgr& tube = *rb.mBoard->GetInterfaceMgr();
    tube.SetNumBalls(3);
    tube.AddBottomBall(10);
    EXPECT_EQ(tube.GetNumBalls(), 3);
    // Nine updates leave one step of the delay of 10, so the next update alone must bring the ball
    // in.
    for (int i = 0; i < 9; ++i)
        tube.Update();
    EXPECT_EQ(tube.GetNumBalls(), 3);
    tube.Update();
    EXPECT_EQ(tube.GetNumBalls(), 4);
    // A second pending ball is added at once before the new delay starts.
    tube.AddBottomBall(50);
    // There is room for one pending ball. The first call after the fourth ball only starts a
    // delay; this one pushes that ball in at once, giving five, and starts its own 50 steps.
    tube.AddBottomBall(50);
    EXPECT_EQ(tube.GetNumBalls(), 5);
    EXPECT_EQ(tube.PendingBottomBall(), 50);
    // A pending ball keeps the tube from counting as settled, so rest cannot come before the 50
    // steps are over.
    EXPECT_GE(StepsUntil(
                  tube, [&] { return tube.IsSettled(); }, 400),
              50);
    EXPECT_EQ(tube.GetNumBalls(), 6);
}

// The step depends on the gap and, once the level is done, on that state too. It does not carry
// the shown score past the real one.
TEST(InterfaceMgrScores, ShownScoreStepsTowardTheRealOne)
{
    struct Row {
        int shown, real;
        bool levelDone;
        int after; // after one step
    };
    // With the level done the step is 5000 but ends on the target: 0 toward 50 gives 50, while 0
    // toward 90000 gives 5000. Otherwise it shrinks with the gap: 50000 short moves 1000, 5000
    // moves 200, 500 moves 100, 55 moves 10 and 5 moves 5. The way down has rows of its own, since
    // 150000 down to 0 moves 6000 where the way up moves 5000.
    const Row rows[] = {
        {0, 150000, false, 5000}, {150000, 0, false, 144000},  {0, 50, true, 50},         {0, 90000, true, 5000},
        {0, 50000, false, 1000},  {0, 5000, false, 200},       {0, 500, false, 100},      {0, 55, false, 10},
        {0, 5, false, 5},         {20000, 5000, false, 19000}, {5000, 3000, false, 4800}, {300, 100, false, 200},
        {105, 100, false, 100},
    };
    for (const Row& r : rows) {
        RulesBoard rb;
        InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
        LogicMgrStaging::Score(*rb.mLogic)[0] = r.real;
        rb.mLogic->SetState(r.levelDone ? LOGICSTATE_LEVELDONE : LOGICSTATE_PRESHOT);
        // The shown score has no setter used here, so it is staged through the saved block. The
        // real score stays with the logic and is not touched by this.
        StageOverlay(overlay, [&](OverlayBlock& b) { b.displayScore[0] = r.shown; });
        overlay.UpdateMarquees();
        overlay.Update();
        EXPECT_EQ(overlay.DisplayScore(0), r.after) << r.shown << " toward " << r.real;
        // The score counts as accurate only when shown and real are equal, so a row that gets
        // there in one step expects true.
        EXPECT_EQ(overlay.IsScoreAccurate(), r.after == r.real);
    }
}

// Delays do not add up: asking for 30 and then 10 holds the scores for 30 updates, not 40 and not
// 10.
TEST(InterfaceMgrScores, DelayHoldsTheScoresForTheLongestAsked)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    LogicMgrStaging::Score(*rb.mLogic)[1] = 1000;
    overlay.AddScoreUpdateDelay(30);
    overlay.AddScoreUpdateDelay(10);
    for (int i = 0; i < 30; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.DisplayScore(1), 0);
    // The 31st update is the first to move the score; a gap of 1000 gives a step of 100.
    overlay.Update();
    EXPECT_EQ(overlay.DisplayScore(1), 100);
    // SettleDown skips the rest of the count, where stepping would need several more updates to
    // reach 1000.
    overlay.SettleDown();
    EXPECT_TRUE(overlay.IsScoreAccurate());
}

TEST(InterfaceMgrMeters, FreeBallMeterJumpsToTheHighestMarkPassedThenCounts)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    LogicMgr& l = *rb.mLogic;
    l.SetState(LOGICSTATE_SHOT);
    LogicMgrStaging::ShotScore(l) = 20000;
    for (int i = 0; i < 200; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.FreeBallShown(), 20000);
    EXPECT_FALSE(overlay.FreeBallHighlight());
    // 80000 passes the mark at 75000, so the meter jumps there in one update and counts only the
    // rest. The peak takes the real shot score at once, ahead of the shown value.
    LogicMgrStaging::ShotScore(l) = 80000;
    overlay.Update();
    EXPECT_EQ(overlay.FreeBallShown(), 75000);
    EXPECT_TRUE(overlay.FreeBallHighlight());
    EXPECT_EQ(overlay.FreeBallPeak(), 80000);
    overlay.Update();
    EXPECT_EQ(overlay.FreeBallShown(), 75200);
    // 200 a step while more than 1000 short, then 100, then 10.
    for (int i = 0; i < 5; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.FreeBallShown(), 76200);
    // From 76200 the gap is 3800: 14 steps of 200 leave 1000, 9 steps of 100 leave 100, and 10
    // steps of 10 close it.
    EXPECT_EQ(StepsUntil(
                  overlay, [&] { return overlay.FreeBallShown() == 80000; }, 100),
              14 + 9 + 10);

    // The shot ends: the meter runs down (1000, then 200 a step) and the
    // highlight and the peak go when it is empty.
    overlay.EndShot();
    l.SetState(LOGICSTATE_POSTSHOT);
    overlay.Update();
    EXPECT_EQ(overlay.FreeBallShown(), 79000);
    const int steps = StepsUntil(
        overlay, [&] { return overlay.FreeBallShown() == 0; }, 1000);
    // From 79000, 54 steps of 1000 reach 25000, and from there 125 steps of 200 reach 0.
    EXPECT_EQ(steps, 54 + 125);
    EXPECT_FALSE(overlay.FreeBallHighlight());
    EXPECT_EQ(overlay.FreeBallPeak(), 0);
}

// The counter starts at 1 when the flash is asked for and 0 means no flash, so 398 updates bring
// it to 399 and the next one ends it.
TEST(InterfaceMgrMeters, FreeBallFlashRunsFourHundredSteps)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    StageOverlay(overlay, [](OverlayBlock& b) {
        b.freeBallPeak = 30000;
        b.freeBallShown = 100;
    });
    overlay.DoShotMeterBlink();
    for (int i = 0; i < 398; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.FreeBallBlinkTick(), 399);
    overlay.Update();
    EXPECT_EQ(overlay.FreeBallBlinkTick(), 0);
}

// During a shot the fever level stays at what it was when the shot began, and the chase runs over
// the lights won since. The level is therefore read again after the pegs are gone, and still
// serves as the base.
TEST(InterfaceMgrMeters, FeverChaseRunsOverTheLightsOfTheShot)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel();
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    LogicMgr& l = *rb.mLogic;
    const int left = l.GetGoalPegsLeft();
    overlay.BeginShot();
    // The meter has 25 lights, one for each goal peg hit, so the level is 25 less the pegs left.
    EXPECT_EQ(overlay.FeverLevel(), 25 - left);
    // Two goal pegs go during the shot.
    auto it = l.LeftGoalPegs().begin();
    // Both pegs are held by pointers before either is removed, so the iterator is not used after
    // its container has changed.
    SmartPtr<PhysObj> a = *it++;
    SmartPtr<PhysObj> b = *it;
    LogicMgrStaging::RemoveLeftPeg(l, a);
    LogicMgrStaging::RemoveLeftPeg(l, b);
    const int base = overlay.FeverLevel();
    std::vector<int> marks;
    for (int i = 0; i < 80; ++i) {
        overlay.Update();
        // Samples after updates 10, 20 and so on up to 80, which gives eight marks, one for each
        // entry of the expected list.
        if (i % 10 == 9)
            marks.push_back(overlay.FeverChasePos());
    }
    // Every 10 steps: the old level, the next light, then back on the old
    // level for a pause of 40 steps.
    const std::vector<int> expected = {base, base + 1, base, base, base, base, base + 1, base};
    EXPECT_EQ(marks, expected);
    overlay.DoFeverBlink();
    EXPECT_EQ(overlay.FeverBlinkLevel(), base);
    overlay.EndShot();
    EXPECT_EQ(overlay.FeverLevel(), -1);
    // -1 means no shot is being followed. A level of 0 would be a valid one, with no light won
    // yet.
    EXPECT_EQ(overlay.FeverChasePos(), -1);
    // Outside a shot there is nothing to blink.
    StageOverlay(overlay, [](OverlayBlock& block) { block.feverBlinkTick = 0; });
    overlay.DoFeverBlink();
    EXPECT_EQ(overlay.FeverBlinkTick(), 0);
}

// Light i belongs to phase i % 6, and a phase lasts 10 ticks. A lit light holds 20 and loses one
// per tick after its phase.
TEST(InterfaceMgrMeters, FeverLightsRunInSixPhases)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    // A fever already running has lit light 3 (phase 3, ticks 30..39).
    overlay.DoFever();
    // DoFever starts the count at 1, so 29 updates reach tick 30, the first one of phase 3.
    for (int i = 0; i < 29; ++i)
        overlay.Update();
    ASSERT_GT(InterfaceMgrStaging::FeverLight(overlay, 3), 0);
    overlay.DoFever();
    // Starting a fever again clears what the previous one lit; otherwise its fading lights would
    // mix with the new run.
    EXPECT_EQ(InterfaceMgrStaging::FeverLight(overlay, 3), 0);
    for (int i = 0; i < 19; ++i)
        overlay.Update();
    // Tick 20: phase 2 is lit; phase 1 (lit through tick 19) has faded by
    // one, phase 0 (lit through tick 9) by eleven.
    EXPECT_EQ(overlay.FeverTick(), 20);
    for (int i = 0; i < 25; ++i) {
        // Lights 2, 8, 14 and 20 are lit at 20; lights 1, 7, 13 and 19 have faded to 19; lights 0,
        // 6, 12, 18 and 24 to 9. Remainders 3 to 5 have not had their turn and are dark.
        const int expected = i % 6 == 2 ? 20 : (i % 6 == 1 ? 19 : (i % 6 == 0 ? 9 : 0));
        EXPECT_EQ(InterfaceMgrStaging::FeverLight(overlay, i), expected) << i;
    }
    overlay.DoFeverMultBlink();
    for (int i = 0; i < 119; ++i)
        overlay.Update();
    // This counter also starts at 1, so 119 updates bring it to 120 and one more ends the blink.
    EXPECT_EQ(InterfaceMgrStaging::FeverMultBlinkTick(overlay), 120);
    overlay.Update();
    EXPECT_EQ(InterfaceMgrStaging::FeverMultBlinkTick(overlay), 0);
}

// The request goes through the board, and the overlay carries it out over its own updates: the
// cover closes, the panel is swapped at step 40 while hidden, and the cover opens by step 80.
TEST(InterfaceMgrPanel, CoverClosesChangesThePanelAndOpensInEightySteps)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    rb.mBoard->ShowBallotronPanel(1);
    std::vector<int> panelWhileOpen;
    int changedAt = -1;
    for (int i = 1; i <= 100; ++i) {
        overlay.Update();
        if (InterfaceMgrStaging::TubePanel(overlay) == 1 && changedAt < 0) {
            changedAt = i;
            EXPECT_EQ(InterfaceMgrStaging::CoverState(overlay), 2) << "the content changes behind the closed cover";
        }
        // A negative cover tick means that no cover is moving. The first steps are left out, so
        // the loop cannot end before the movement has had time to start.
        if (InterfaceMgrStaging::CoverTick(overlay) < 0 && i > 5)
            break;
    }
    EXPECT_EQ(changedAt, 40);
    EXPECT_EQ(InterfaceMgrStaging::TubePanel(overlay), 1);
    // The overlay's own tick counts its updates, so 80 here means that the loop ended at step 80
    // and not at its limit of 100.
    EXPECT_EQ(overlay.Tick(), 80);
    EXPECT_EQ(InterfaceMgrStaging::CoverState(overlay), 0);
}

// 0 is fully open and larger values are further closed. The state is judged anew on each update,
// so a cover may turn round halfway.
TEST(InterfaceMgrPanel, ButtonCoversOpenWhileAimingAndCloseOtherwise)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    rb.mLogic->SetState(LOGICSTATE_PRESHOT);
    for (int i = 0; i < 4; ++i)
        overlay.Update();
    EXPECT_EQ(InterfaceMgrStaging::FfwdCover(overlay), 6);
    EXPECT_EQ(InterfaceMgrStaging::ReplayCover(overlay), 6);
    // More steps than the covers need, to show that they stop at 0 and do not go below it.
    for (int i = 0; i < 20; ++i)
        overlay.Update();
    EXPECT_EQ(InterfaceMgrStaging::FfwdCover(overlay), 0);
    rb.mLogic->SetState(LOGICSTATE_SHOT);
    overlay.Update();
    EXPECT_EQ(InterfaceMgrStaging::FfwdCover(overlay), 1);
    // In fever they open unless the board is zoomed.
    LogicMgrStaging::Fever(*rb.mLogic) = true;
    // A zoomed board closes the covers even in fever, so the value goes from 1 to 2; without the
    // zoom the next update opens them by one again.
    PlayFieldStaging::SetZoomAmount(*rb.mBoard, 0.5f);
    overlay.Update();
    EXPECT_EQ(InterfaceMgrStaging::FfwdCover(overlay), 2);
    PlayFieldStaging::SetZoomAmount(*rb.mBoard, 0.0f);
    overlay.Update();
    EXPECT_EQ(InterfaceMgrStaging::FfwdCover(overlay), 1);
}

class Pods : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Known texts make it visible when an update leaves a pod alone, which some modes do on
        // purpose.
        left.SetText(L"old left", 0);
        right.SetText(L"old right", 0);
    }
    RulesBoard rb;
    // The board's own pods.
    MarqueeWidget& left = *rb.mBoard->LeftPod();
    MarqueeWidget& right = *rb.mBoard->RightPod();
};

TEST_F(Pods, TextsFollowTheGameMode)
{
    struct Row {
        GameMode mode;
        int topScore;
        const wchar_t* left;
        const wchar_t* right;
    };
    // In the modes without an adventure total the right pod is written only when there is a score
    // to beat; with a top score of 0 it keeps its text. The adventure modes show the stage and the
    // total instead.
    const Row rows[] = {
        {GameMode::QuickPlay, 0, L"Quick Play\n12,345", L"old right"},
        {GameMode::ReplayViewing, 0, L"Quick Play\n12,345", L"old right"},
        {GameMode::DirectLaunch, 0, L"Demo\n12,345", L"old right"},
        {GameMode::QuickPlay, 50000, L"Quick Play\n12,345", L"Top Score\nAda\n50,000"},
        {GameMode::Adventure, 0, L"Stage: 3-2\n12,345", L"Total Score\n7,000"},
        {GameMode::SecondPackAdventure, 0, L"Stage: 3-2\n12,345", L"Total Score\n7,000"},
    };
    for (const Row& r : rows) {
        InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
        rb.mBoard->SetGameMode(r.mode);
        OverlayBlock b;
        b.displayScore[0] = 12345;
        b.topScore = r.topScore;
        b.topScoreName = "Ada";
        b.adventureScore = 7000;
        b.stageNum = 3;
        b.levelNum = 2;
        Read(overlay, b.Bytes(), 86);
        // One fixture serves all the rows, so the pods are reset here; a text left by the row
        // before could otherwise pass for this one's.
        left.SetText(L"old left", 0);
        right.SetText(L"old right", 0);
        // RefreshMarquees only marks the texts as out of date. UpdateMarquees builds them and then
        // clears the mark.
        overlay.RefreshMarquees();
        overlay.UpdateMarquees();
        EXPECT_EQ(left.GetText(), r.left) << ToInt(r.mode);
        EXPECT_EQ(right.GetText(), r.right) << ToInt(r.mode);
        EXPECT_FALSE(overlay.MarqueesDirty());
    }
}

// The mark stays set when the right pod cannot be written yet, so a later update tries again once
// the level has a name.
TEST_F(Pods, WithoutALevelNameTheRightPodWaitsAndTheTextsAreBuiltAgain)
{
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    rb.mBoard->SetLevelName("");
    rb.mBoard->SetGameMode(GameMode::Adventure);
    overlay.RefreshMarquees();
    overlay.UpdateMarquees();
    EXPECT_EQ(right.GetText(), L"old right");
    EXPECT_TRUE(overlay.MarqueesDirty());
}

// The same overlay goes through a duel, a duel challenge and a challenge for one player, and each
// part builds on the state left by the one before.
TEST_F(Pods, DuelAndChallengeTexts)
{
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    LogicMgr& l = *rb.mLogic;
    l.SetDuel(true);
    l.SetPlayerName(0, "Ada");
    l.SetPlayerName(1, "Bo");
    l.SetBalls(0, 4);
    l.SetBalls(1, 6);
    StageOverlay(overlay, [](OverlayBlock& b) {
        b.displayScore[0] = 1500;
        b.displayScore[1] = 250;
    });
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Ada\nBalls 4\n1,500");
    EXPECT_EQ(right.GetText(), L"Bo\nBalls 6\n250");

    // A duel challenge of three levels with lives.
    TrophyInfo trophy;
    trophy.mLevels = {"a", "b", "c"};
    trophy.mLives = 3;
    trophy.mName = L"Triple Trouble";
    PlayFieldStaging::SetTrophy(*rb.mBoard, &trophy);
    // The challenge level counts from 0, so 1 is shown as level 2 of 3.
    rb.mBoard->SetChallengeLevel(1);
    BoardStaging::SetChallengeLives(*rb.mBoard, 2);
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Chal. 2/3\nLives: 2\n1,500");
    // With one life left the words change instead of showing a count of 1.
    BoardStaging::SetChallengeLives(*rb.mBoard, 1);
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Chal. 2/3\nLast Life\n1,500");

    // One player, challenge mode.
    l.SetDuel(false);
    rb.mBoard->SetGameMode(GameMode::Challenge);
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Challenge Score\n1,500\nLast Life");
    EXPECT_EQ(right.GetText(), L"Chal. 2/3\nTriple Trouble");
    // With a single level and a single life the level count and the life line both go. The freed
    // line shows the style points, as the trophy now asks for a style score.
    trophy.mLives = 1;
    trophy.mLevels = {"a"};
    trophy.mStyleScoreReq = 5000;
    LogicMgrStaging::StyleScoreTotal(l) = 2500;
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Challenge Score\n1,500\nStyle Shot Points\n2,500");
    EXPECT_EQ(right.GetText(), L"Challenge\nTriple Trouble");
    // The board holds a pointer to the local trophy, which ends with this test body while the
    // board lives on until the fixture is destroyed.
    PlayFieldStaging::SetTrophy(*rb.mBoard, nullptr);
}

TEST(InterfaceMgrSkin, GroupOfTheCharacterNamesTheSixPictures)
{
    struct Row {
        int character;
        const char* prefix;
    };
    // Character 0 uses the plain group name without a number. 3 and 10 cover one and two digits.
    const Row rows[] = {{0, "IMAGE_IP"}, {3, "IMAGE_IP_3"}, {10, "IMAGE_IP_10"}};
    for (const Row& r : rows) {
        RulesBoard rb;
        CharacterMgr characters;
        // The list must reach the chosen index, so character 3 needs four entries.
        for (int i = 0; i <= r.character; ++i)
            CharacterMgrStaging::AddCharacter(characters, CharacterInfo());
        characters.SetCurCharacter(r.character);
        PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters);
        InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
        overlay.UpdateInterfaceColor();
        const char* suffixes[] = {
            "_B", "_BALLOFRAME", "_FEVERMETER_FRAME", "_LEFT_WINDOW_FRAME", "_RIGHT_WINDOW_FRAME", "_SHOOTERBACK"};
        // Cutting the six letters of "IMAGE_" leaves the group name, for example IP_3.
        EXPECT_EQ(InterfaceMgrStaging::SkinGroup(overlay), std::string(r.prefix).substr(6));
        for (int i = 0; i < 6; ++i) {
            const std::string name = std::string(r.prefix) + suffixes[i];
            EXPECT_EQ(InterfaceMgrStaging::SkinImageId(overlay, i), GetIdByStringId(name.c_str())) << name;
            // The check above would also pass if both sides failed to find the picture, so a real
            // id is asked for as well.
            EXPECT_NE(InterfaceMgrStaging::SkinImageId(overlay, i), NO_RESOURCE_ID) << name;
        }
        // The manager is a local made after the board and goes first, so the board must not keep
        // the pointer.
        PlayFieldStaging::SetCharacterMgr(*rb.mBoard, nullptr);
    }
}

// The score to beat is the top of the level's high-score list; beating it
// makes the profile the one to beat, except in the demo mode.
TEST(InterfaceMgrScoreToBeat, TakesTheLevelsTopScoreAndFollowsThePlayerPastIt)
{
    TandoTest::RulesAppBoard rb;
    rb.mProfile.mName = "Kim";
    rb.mProfile.mPacks[0].mAdventureScore = 4200;
    HighScoreMgr& scores = *rb.mApp->HighScores();
    HighScoreEntry best;
    best.mName = "Ada";
    best.mScore = 50000;
    HighScoreEntry second;
    second.mName = "Bo";
    second.mScore = 20000;
    // The list is found by the level's name and holds the best entry first; the second entry is
    // there to show that only the top counts.
    scores.GetScoreMap()["fixture"] = {best, second};
    rb.mApp->SetCurStage(2);
    rb.mApp->SetCurLevel(3);
    InterfaceMgr& overlay = *rb.mBoard->GetInterfaceMgr();
    overlay.SetHost(rb.mApp.get()); // the fixture's board was made before its application
    overlay.InitLevel();
    EXPECT_EQ(overlay.TopScore(), 50000);
    EXPECT_EQ(overlay.TopScoreName(), "Ada");
    EXPECT_EQ(overlay.AdventureScore(), 4200);
    // The application counts stages and levels from 0 and the overlay shows them from 1, so 2 and
    // 3 become 3 and 4.
    EXPECT_EQ(overlay.StageNum(), 3);
    EXPECT_EQ(overlay.LevelNum(), 4);

    struct Row {
        GameMode mode;
        int shown;
        int top;
        const char* name;
    };
    // 40000 stays below Ada's 50000 and changes nothing; 60000 passes it and puts the profile's
    // Kim in its place. The same 60000 in the demo mode leaves Ada on top.
    const Row rows[] = {{GameMode::QuickPlay, 40000, 50000, "Ada"},
                        {GameMode::QuickPlay, 60000, 60000, "Kim"},
                        {GameMode::DirectLaunch, 60000, 50000, "Ada"}};
    for (const Row& r : rows) {
        // Takes the score to beat from the list again, or Kim's 60000 from the second row would
        // still stand in the third.
        overlay.UpdateHighScore(false);
        rb.mBoard->SetGameMode(r.mode);
        StageOverlay(overlay, [&](OverlayBlock& b) { b.displayScore[0] = r.shown; });
        overlay.CheckHighScoreSync();
        EXPECT_EQ(overlay.TopScore(), r.top) << ToInt(r.mode) << " " << r.shown;
        EXPECT_EQ(overlay.TopScoreName(), r.name) << ToInt(r.mode) << " " << r.shown;
    }

    // Without a level name there is nothing to beat; without a profile no
    // adventure total.
    rb.mBoard->SetLevelName("");
    rb.mApp->SetCurProfile(nullptr);
    overlay.UpdateHighScore(false);
    EXPECT_EQ(overlay.TopScore(), 0);
    EXPECT_EQ(overlay.TopScoreName(), "");
    EXPECT_EQ(overlay.AdventureScore(), 0);
}

// Runs a fever until lights 0 (fading, 9) and 2 (lit, 20) shine.
void LightFeverLights(InterfaceMgr& o)
{
    // The count starts at 1, so 19 updates reach tick 20, where phase 0 is fading and phase 2 has
    // just been lit.
    o.DoFever();
    for (int i = 0; i < 19; ++i)
        o.Update();
    // A fatal check ends only this helper and not the test that called it.
    ASSERT_GT(InterfaceMgrStaging::FeverLight(o, 0), 0);
    ASSERT_GT(InterfaceMgrStaging::FeverLight(o, 2), 0);
}

// A filled overlay's block, as in a duel's shot, with the tube of four balls
// the overlay is given.
OverlayBlock Filled(InterfaceMgr& o)
{
    // The overlay itself is changed too: it gets four resting balls, whose places are then copied
    // into the block.
    o.SetNumBalls(4);
    OverlayBlock b;
    b.balls = o.Balls();
    // The top ball moves upward, so the block must not claim to be settled. The value also gives
    // the velocities something to round-trip.
    b.balls[3].mVelY = -1.5f;
    b.ballsSettled = false;
    b.freeBallHighlight = true;
    b.feverLevel = 5;
    b.feverBlinkTick = 12;
    b.topScore = 99000;
    b.freeBallShown = 30000;
    b.freeBallTarget = 31000;
    b.freeBallBlinkTick = 44;
    b.loadTick = 7;
    b.floorOffset = 9;
    b.pendingBottomBall = 3;
    b.feverChasePos = 6;
    b.feverChaseTick = -12;
    b.feverBlinkLevel = 4;
    b.topScoreName = "Ada";
    b.stageNum = 4;
    b.levelNum = 2;
    b.displayScore[0] = 1200;
    b.displayScore[1] = 800;
    b.scoreUpdateDelay = 20;
    b.playerTextTick[0] = 5;
    b.playerText[0] = "hi";
    b.playerTextTick[1] = 6;
    b.playerText[1] = "yo";
    b.settledBalls = 3;
    b.shownSettledBalls = 2;
    b.feverTick = 33;
    b.scoreBlinkTick[0] = 7;
    b.scoreBlinkTick[1] = 8;
    b.adventureScore = 123456;
    // Differs from the shown 30000, so that a peak read from the stream can be told from one taken
    // over from the shown value.
    b.freeBallPeak = 81000;
    return b;
}

void Fill(InterfaceMgr& o)
{
    Read(o, Filled(o).Bytes(), 86);
}

TEST(InterfaceMgrSave, BlockRoundTripsAtEveryVersionGate)
{
    struct Row {
        int version;
        bool chase, names, scores, texts, fever, blinks, adventure, peak;
    };
    // Each flag turns on at the first version that holds its fields, and the version just below
    // each gate has a row as well, such as 26 and 27 or 53 and 54. A gate off by one then fails.
    const Row rows[] = {
        {5, false, false, false, false, false, false, false, false},
        {6, false, false, false, false, false, false, false, false},
        {7, true, false, false, false, false, false, false, false},
        {8, true, true, false, false, false, false, false, false},
        {9, true, true, true, false, false, false, false, false},
        {26, true, true, true, false, false, false, false, false},
        {27, true, true, true, true, false, false, false, false},
        {33, true, true, true, true, false, false, false, false},
        {34, true, true, true, true, true, false, false, false},
        {40, true, true, true, true, true, false, false, false},
        {41, true, true, true, true, true, true, false, false},
        {42, true, true, true, true, true, true, true, false},
        {53, true, true, true, true, true, true, true, false},
        {54, true, true, true, true, true, true, true, true},
        {86, true, true, true, true, true, true, true, true},
    };
    for (const Row& r : rows) {
        RulesBoard rb;
        InterfaceMgr& src = *rb.mBoard->GetInterfaceMgr();
        Fill(src);
        const std::vector<uint8_t> bytes = Write(src, r.version);
        RulesBoard other;
        InterfaceMgr& dst = *other.mBoard->GetInterfaceMgr();
        // Clears the mark first, so that finding it set after the read shows that loading itself
        // asks for new texts.
        dst.UpdateMarquees();
        ASSERT_FALSE(dst.MarqueesDirty()) << r.version;
        Read(dst, bytes, r.version);
        const int v = r.version;
        EXPECT_FALSE(dst.IsSettled()) << v;
        EXPECT_TRUE(dst.FreeBallHighlight()) << v;
        EXPECT_EQ(dst.FeverLevel(), 5) << v;
        EXPECT_EQ(dst.TopScore(), 99000) << v;
        EXPECT_EQ(dst.FreeBallShown(), 30000) << v;
        EXPECT_EQ(dst.FreeBallTarget(), 31000) << v;
        EXPECT_EQ(dst.FreeBallBlinkTick(), 44) << v;
        EXPECT_EQ(dst.LoadTick(), 7) << v;
        EXPECT_EQ(dst.FloorOffset(), 9) << v;
        EXPECT_EQ(dst.PendingBottomBall(), 3) << v;
        ASSERT_EQ(dst.Balls().size(), 4u) << v;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(dst.Balls()[i].mY, src.Balls()[i].mY) << v;
            EXPECT_EQ(dst.Balls()[i].mVelY, src.Balls()[i].mVelY) << v;
        }
        // Fields missing from an older stream take their resting values: -1 for the chase and the
        // blink level, 1 for the stage, 0 or empty for the others checked here.
        EXPECT_EQ(dst.FeverChasePos(), r.chase ? 6 : -1) << v;
        EXPECT_EQ(dst.FeverBlinkLevel(), r.chase ? 4 : -1) << v;
        EXPECT_EQ(dst.TopScoreName(), r.names ? "Ada" : "") << v;
        EXPECT_EQ(dst.StageNum(), r.names ? 4 : 1) << v;
        EXPECT_EQ(dst.DisplayScore(1), r.scores ? 800 : 0) << v;
        EXPECT_EQ(dst.ScoreUpdateDelay(), r.scores ? 20 : 0) << v;
        EXPECT_EQ(dst.PlayerText(1), r.texts ? "yo" : "") << v;
        EXPECT_EQ(dst.PlayerTextTick(0), r.texts ? 5 : 0) << v;
        EXPECT_EQ(dst.SettledBalls(), r.texts ? 3 : 0) << v;
        EXPECT_EQ(dst.ShownSettledBalls(), r.texts ? 2 : 0) << v;
        EXPECT_EQ(dst.FeverTick(), r.fever ? 33 : 0) << v;
        EXPECT_EQ(dst.ScoreBlinkTick(1), r.blinks ? 8 : 0) << v;
        EXPECT_EQ(dst.AdventureScore(), r.adventure ? 123456 : 0) << v;
        // Older streams take the shown value as the peak.
        EXPECT_EQ(dst.FreeBallPeak(), r.peak ? 81000 : 30000) << v;
        // Light brightness is not brought back by a load; the lights start dark even though the
        // fever tick may be running.
        EXPECT_EQ(InterfaceMgrStaging::FeverLight(dst, 2), 0) << v;
        EXPECT_TRUE(dst.MarqueesDirty()) << v;
        // The block was read to its end.
        EXPECT_EQ(Write(dst, r.version), bytes) << v;
    }
}

// Version 4 is below the first version with an overlay block, so nothing is written or read.
// Loading still darkens the lights, but leaves the texts alone as no shown value has changed.
TEST(InterfaceMgrSave, VersionFourGivesAnEmptyBlock)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->GetInterfaceMgr();
    Fill(src);
    EXPECT_TRUE(Write(src, 4).empty());
    RulesBoard other;
    InterfaceMgr& dst = *other.mBoard->GetInterfaceMgr();
    LightFeverLights(dst);
    dst.UpdateMarquees();
    ASSERT_FALSE(dst.MarqueesDirty());
    Read(dst, {}, 4);
    EXPECT_EQ(InterfaceMgrStaging::FeverLight(dst, 0), 0);
    EXPECT_FALSE(dst.MarqueesDirty());
    EXPECT_TRUE(dst.Balls().empty());
}

// A load takes effect as a whole or not at all: when the reader throws, the values from before
// must still be in place, including those whose fields come ahead of the damage.
TEST(InterfaceMgrSave, DamagedBlockIsRefusedAndLeavesTheOverlayAsItWas)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->GetInterfaceMgr();
    Fill(src);
    const std::vector<uint8_t> good = Write(src, 86);
    // The ball count follows the bit byte and nine longs.
    const size_t countAt = 1 + 9 * 4;
    std::vector<std::vector<uint8_t>> damaged;
    std::vector<uint8_t> huge = good;
    huge[countAt] = 0xFF;
    huge[countAt + 1] = 0xFF;
    huge[countAt + 2] = 0xFF;
    huge[countAt + 3] = 0x7F;
    damaged.push_back(huge);
    std::vector<uint8_t> tooMany = good;
    // 200 balls at 8 bytes each would need 1600 bytes.
    tooMany[countAt] = 200; // more balls than bytes left
    damaged.push_back(tooMany);
    damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> nan = good;
    // The ball list starts right after the four bytes of the count. The four bytes written below
    // make a float that is not a number, as the Y of the first ball.
    const size_t firstY = countAt + 4;
    nan[firstY] = 0x00;
    nan[firstY + 1] = 0x00;
    nan[firstY + 2] = 0xC0;
    nan[firstY + 3] = 0x7F;
    damaged.push_back(nan);
    std::vector<uint8_t> longName = good;
    // The name's length (after the ball list and three longs) is larger than the rest.
    const size_t nameAt = firstY + 4 * 8 + 3 * 4;
    longName[nameAt] = 0xFF;
    longName[nameAt + 1] = 0xFF;
    damaged.push_back(longName);

    for (size_t i = 0; i < damaged.size(); ++i) {
        RulesBoard other;
        InterfaceMgr& dst = *other.mBoard->GetInterfaceMgr();
        // Two resting balls against the block's four moving ones, so a load that stopped halfway
        // would show in the count or in the settled flag.
        dst.SetNumBalls(2);
        StageOverlay(dst, [](OverlayBlock& b) {
            b.displayScore[0] = 77;
            b.topScoreName = "keep";
        });
        EXPECT_THROW(Read(dst, damaged[i], 86), DataReaderException) << i;
        EXPECT_EQ(dst.GetNumBalls(), 2) << i;
        EXPECT_EQ(dst.DisplayScore(0), 77) << i;
        EXPECT_EQ(dst.TopScoreName(), "keep") << i;
        EXPECT_TRUE(dst.IsSettled()) << i;
        // It goes on stepping.
        for (int s = 0; s < 10; ++s)
            dst.Update();
    }
}

// Out-of-range counters do not make a load fail, unlike the damage above; they are pulled to the
// nearest value the overlay can work with.
TEST(InterfaceMgrSave, CountersFromAStreamAreBroughtIntoTheirRanges)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->GetInterfaceMgr();
    OverlayBlock b = Filled(src);
    // Values no game writes, each of which once overflowed or sank the tube.
    b.loadTick = -50331585;
    b.floorOffset = INT_MAX;
    b.pendingBottomBall = -5;
    b.scoreUpdateDelay = INT_MIN;
    // The real scores are 0 in the loading overlay, so the gap 0 - INT_MIN does not fit in an int.
    // The step toward the real score has to cope with that.
    b.displayScore[0] = INT_MIN;
    b.displayScore[1] = INT_MAX;
    b.freeBallShown = INT_MIN;
    b.freeBallTarget = INT_MAX;
    b.freeBallBlinkTick = INT_MAX;
    b.feverBlinkTick = INT_MAX;
    b.feverChaseTick = INT_MAX;
    b.feverChasePos = INT_MAX;
    b.feverTick = INT_MAX;
    b.playerTextTick[0] = INT_MAX;
    const std::vector<uint8_t> bytes = b.Bytes();
    RulesBoard other;
    InterfaceMgr& dst = *other.mBoard->GetInterfaceMgr();
    Read(dst, bytes, 86);
    EXPECT_EQ(dst.LoadTick(), 0);
    // The floor can sink by at most the spacing of the 25 balls that move.
    EXPECT_EQ(dst.FloorOffset(), 25 * Tando::Layout().BALL_SPACING);
    EXPECT_EQ(dst.PendingBottomBall(), 0);
    EXPECT_EQ(dst.ScoreUpdateDelay(), 0);
    // 399 is the last tick of the free-ball flash, so the next update ends it normally.
    EXPECT_EQ(dst.FreeBallBlinkTick(), 399);
    // A chase step lasts 10 ticks, so 9 is the last one before the chase moves on.
    EXPECT_EQ(dst.FeverChaseTick(), 9);
    // The sanitizers stop the test at any overflow while it steps.
    for (int i = 0; i < 200; ++i)
        dst.Update();
    EXPECT_GE(dst.GetTopBallY(), -1000);
    // The shown numbers move toward the real ones, a step at a time.
    EXPECT_GT(dst.DisplayScore(0), INT_MIN);
    EXPECT_LT(dst.DisplayScore(1), INT_MAX);
    EXPECT_GT(dst.FreeBallShown(), INT_MIN);
}

TEST(InterfaceMgrSave, OverlappingBallsThrownHardStayInTheTube)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->GetInterfaceMgr();
    Fill(src);
    // Eight balls on top of one another, thrown apart at a pace no game gives:
    // each push fed the next, and the top ball left for minus a million.
    src.SetNumBalls(8);
    OverlayBlock b = OverlayBlock::Of(src);
    // The balls lie 1 unit apart instead of 18. Even ones are thrown down and odd ones up, so
    // neighbours such as 0 and 1 start out pressed into each other or flying apart.
    for (size_t i = 0; i < b.balls.size(); ++i) {
        b.balls[i].mY = 400.0f + static_cast<float>(i);
        b.balls[i].mVelY = i % 2 ? -9000.0f : 9000.0f;
    }
    const std::vector<uint8_t> bytes = b.Bytes();
    RulesBoard other;
    InterfaceMgr& dst = *other.mBoard->GetInterfaceMgr();
    Read(dst, bytes, 86);
    float fastest = 0.0f;
    int highest = 1000;
    for (int step = 0; step < 500; ++step) {
        dst.Update();
        // Every ball is looked at after each step, since a push may pass from one ball to another
        // and peak in the middle of the run.
        for (const auto& ball : dst.Balls())
            fastest = std::max(fastest, std::fabs(ball.mVelY));
        // Up is toward smaller Y, so the minimum over the run is the highest point the top ball
        // reached.
        highest = std::min(highest, dst.GetTopBallY());
    }
    EXPECT_LE(fastest, 100.0f);
    EXPECT_GE(highest, -40000);
}

TEST(InterfaceMgrSave, SettledCountsFromAStreamStayWithinTheTube)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->GetInterfaceMgr();
    OverlayBlock b = Filled(src);
    b.settledBalls = 900;
    b.shownSettledBalls = -4;
    const std::vector<uint8_t> bytes = b.Bytes();
    RulesBoard other;
    InterfaceMgr& dst = *other.mBoard->GetInterfaceMgr();
    Read(dst, bytes, 86);
    // 900 comes down to the same cap of 15 that a filled tube has, and -4 comes up to 0.
    EXPECT_EQ(dst.SettledBalls(), 15);
    EXPECT_EQ(dst.ShownSettledBalls(), 0);
}

} // namespace
