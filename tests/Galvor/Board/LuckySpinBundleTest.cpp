// The Lucky Spin wheel through the application on the generated bundle: a
// spin started on a ball in flight, as the rules start one when a power peg
// is hit, comes in over the board's centre on the application's widget
// manager, turns, stops at once on a tap, lights its winning quarter, leaves
// downward and gives its prize once; a second spin asked for meanwhile
// follows it; a game saved mid-spin and continued shows the wheel again and
// ends with the prize the spin would have given; a pause draws it under the
// dimming. Pictures of the wheel spinning and lit are written.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/SlotMachineDialog.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/BoardStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PixelChange.h"
#include "support/PlayBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelChange;
using TandoTest::PixelImage;

namespace {

// What a prize changes in the rules, for the player in turn.
struct Prize {
    int hatTurns = 0, triplerTurns = 0;
    int powerTurns[NUM_POWERUPS] = {};
    bool operator==(const Prize&) const = default;
};

Prize PrizeOf(LogicMgr& rules)
{
    Prize p;
    const int player = rules.CurPlayer();
    p.hatTurns = LogicMgrStaging::HatTurns(rules)[player];
    p.triplerTurns = LogicMgrStaging::TriplerTurns(rules)[player];
    for (int type = 0; type < NUM_POWERUPS; ++type)
        p.powerTurns[type] = rules.PowerTurns(type, player);
    return p;
}

// The pixels that differ between the two pictures inside the rectangle.
PixelChange ChangedInside(const PixelImage& a, const PixelImage& b, int x, int y, int w, int h)
{
    PixelImage cutA = b;
    for (int py = std::max(0, y); py < std::min(a.height, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(a.width, x + w); ++px)
            cutA.pixels[static_cast<size_t>(py) * a.width + px] = a.At(px, py);
    return TandoTest::ChangedPixels(cutA, b);
}

class LuckySpin : public TandoTest::PlayBundleTest {
protected:
    static SlotMachineDialog* Wheel()
    {
        Board* board = sApp->CurBoard();
        if (board == nullptr || BoardStaging::SlotMachineDialogs(*board).empty())
            return nullptr;
        return BoardStaging::SlotMachineDialogs(*board).front();
    }

    // The wheel is on the application's widget manager, as a player sees it.
    static bool WheelOnScreen()
    {
        SlotMachineDialog* wheel = Wheel();
        return wheel != nullptr && wheel->mManager == sApp->mWidgetManager && sApp->mWidgetManager->HasWidget(wheel);
    }

    // The first level to its first aim, the ball fired and in flight.
    Board* FireFirstBall()
    {
        Board* board = StartToFirstAim();
        if (board == nullptr)
            return nullptr;
        board->ButtonPress(2);
        board->ButtonDepress(2);
        if (!RunUntil([board] { return Rules()->State() != LOGICSTATE_PRESHOT && !board->Balls().empty(); }, 300))
            return nullptr;
        Step(20);
        return board;
    }

    // A peg the ball has not hit.
    static PhysObj* APeg(Board& board)
    {
        for (const SmartPtr<PhysObj>& obj : board.Objects()) {
            if (obj->mZidInfo && obj->mVisible)
                return obj.get();
        }
        return nullptr;
    }

    // As the rules do when a power peg is hit with the Lucky Spin power.
    static void SpinOn(Board& board, PhysObj* peg)
    {
        LogicMgr* rules = board.GetLogicMgr();
        rules->SetSlotMachineContext(rules->SlotMachineContext() + 1);
        rules->DoPowerup(board.Balls().front().get(), peg, POWERUP_LUCKYSPIN, false);
    }

    // Steps until the wheel is at rest where it slid to.
    static bool WheelAtRest()
    {
        return RunUntil([] { return WheelOnScreen() && !Wheel()->IsScrolling(); }, 200);
    }

    // The wheel's own pixels on the screen: the frame drawn with and without it.
    PixelChange WheelDrawn(PixelImage* shown)
    {
        SlotMachineDialog* wheel = Wheel();
        *shown = DrawScreen();
        wheel->mVisible = false;
        const PixelImage without = DrawScreen();
        wheel->mVisible = true;
        return TandoTest::ChangedPixels(*shown, without);
    }

    // A tap on the wheel's middle, through the shell's bridge.
    void TapWheel()
    {
        SlotMachineDialog* wheel = Wheel();
        const float x = static_cast<float>(wheel->mX + wheel->mWidth / 2);
        const float y = static_cast<float>(wheel->mY + wheel->mHeight / 2);
        Touch(x, y, 0);
        Touch(x, y, 2);
    }

    // Steps until the wheel shown now is gone from the screen; the steps it
    // took, or -1.
    static int StepsUntilGone(int limit)
    {
        const SlotMachineDialog* shown = Wheel();
        for (int i = 0; i < limit; ++i) {
            if (Wheel() != shown || !WheelOnScreen())
                return i;
            sApp->UpdateFrames();
        }
        return -1;
    }
};

TEST_F(LuckySpin, ComesInOverTheBoardStopsOnATapLightsItsQuarterAndGivesThePrizeOnce)
{
    Board* board = FireFirstBall();
    ASSERT_NE(board, nullptr) << "no ball in flight";
    PhysObj* peg = APeg(*board);
    ASSERT_NE(peg, nullptr);
    const PixelImage before = DrawScreen();
    LogicMgr& rules = *board->GetLogicMgr();
    const Prize unspun = PrizeOf(rules);

    SpinOn(*board, peg);
    ASSERT_NE(Wheel(), nullptr) << "no spin";
    EXPECT_TRUE(WheelOnScreen()) << "the wheel is not on the widget manager";
    // It slides in from above the screen, and steps once an update: the
    // board steps it, the manager does not step it again.
    EXPECT_LT(Wheel()->mY, 0);
    const int hold = Wheel()->mStartHold;
    Step(1);
    EXPECT_EQ(Wheel()->mStartHold, hold - 1);
    ASSERT_TRUE(WheelAtRest()) << "the wheel never came to rest on the screen";
    SlotMachineDialog& wheel = *Wheel();
    EXPECT_NEAR(wheel.mX + wheel.mWidth / 2.0, board->mX + board->mWidth / 2.0, 1.0);
    EXPECT_NEAR(wheel.mY + wheel.mHeight / 2.0, board->mHeight / 2.0, 1.0);
    EXPECT_TRUE(wheel.IsSpinning());

    // Over the board's centre: the frame the spin started on changes there.
    const PixelImage spinning = DrawScreen();
    const PixelChange overBoard = ChangedInside(spinning, before, wheel.mX, wheel.mY, wheel.mWidth, wheel.mHeight);
    std::cout << "wheel at " << wheel.mX << "," << wheel.mY << " " << wheel.mWidth << "x" << wheel.mHeight << ": "
              << overBoard.count << " px changed from the frame the spin started on\n";
    EXPECT_GT(overBoard.count, wheel.mWidth * wheel.mHeight / 2);
    PixelImage shown;
    const PixelChange own = WheelDrawn(&shown);
    EXPECT_TRUE(own.Inside(wheel.mX, wheel.mY, wheel.mX + wheel.mWidth - 1, wheel.mY + wheel.mHeight - 1));
    EXPECT_GT(own.count, wheel.mWidth * wheel.mHeight / 2);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(spinning, "LuckySpin-Spinning").empty());

    // The pointer turns while the field stands still.
    const float angle = wheel.mAngle;
    const int tick = board->Tick();
    Step(60);
    EXPECT_NE(wheel.mAngle, angle);
    EXPECT_EQ(board->Tick(), tick);

    // A tap stops it at once, with its result booked.
    TapWheel();
    EXPECT_FALSE(wheel.IsSpinning()) << "the tap did not stop the spin";
    const int segment = wheel.mSegment;
    const int result = SlotMachineDialog::ResultOfSegment(segment);

    // The winning quarter blinks: lit in the odd 20-step phases, toward its
    // side of the wheel (0 top, 1 left, 2 bottom, 3 right).
    ASSERT_TRUE(RunUntil([&wheel] { return wheel.mState >= 1 && (wheel.mState / 20) % 2 == 0; }, 60));
    const PixelImage dark = DrawScreen();
    ASSERT_TRUE(RunUntil([&wheel] { return (wheel.mState / 20) % 2 == 1; }, 40));
    const PixelImage lit = DrawScreen();
    const PixelChange quarter = ChangedInside(lit, dark, wheel.mX, wheel.mY, wheel.mWidth, wheel.mHeight);
    const double dx = quarter.MassX() - (wheel.mX + wheel.mWidth / 2.0);
    const double dy = quarter.MassY() - (wheel.mY + wheel.mHeight / 2.0);
    std::cout << "stopped on quarter " << segment << " (result " << result << "): " << quarter.count
              << " px lit, centred " << dx << "," << dy << " from the hub\n";
    EXPECT_GT(quarter.count, 2000);
    const double side[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    EXPECT_GT(dx * side[segment][0] + dy * side[segment][1], 40.0) << "the lit pixels are not on the winning side";
    EXPECT_FALSE(TandoTest::WriteScreenPicture(lit, "LuckySpin-Lit").empty());

    // It leaves downward about 140 steps after the stop, not after a full spin.
    const int stoppedFor = wheel.mState;
    const int leftAfter = StepsUntilGone(400);
    std::cout << "wheel gone " << leftAfter + stoppedFor << " steps after the tap\n";
    ASSERT_GE(leftAfter, 0) << "the wheel stayed";
    EXPECT_NEAR(leftAfter + stoppedFor, SlotMachineDialog::REMOVE_STEP, 3);
    EXPECT_EQ(Wheel(), nullptr);

    // The prize, once: what the result gives and nothing after.
    const Prize given = PrizeOf(rules);
    EXPECT_NE(given, unspun) << "no prize";
    if (result == 1 || result == 3) {
        EXPECT_EQ(given.hatTurns, unspun.hatTurns + 1);
    } else if (result == 2) {
        EXPECT_EQ(given.triplerTurns, unspun.triplerTurns + 1);
    }
    Step(300);
    EXPECT_EQ(PrizeOf(rules), given) << "the prize was given again";
}

TEST_F(LuckySpin, ASecondSpinAskedForMeanwhileFollowsTheFirst)
{
    Board* board = FireFirstBall();
    ASSERT_NE(board, nullptr) << "no ball in flight";
    PhysObj* peg = APeg(*board);
    ASSERT_NE(peg, nullptr);
    SpinOn(*board, peg);
    SlotMachineDialog* first = Wheel();
    SpinOn(*board, peg);
    ASSERT_EQ(Wheel(), first) << "the second spin did not wait its turn";
    ASSERT_TRUE(WheelAtRest());
    TapWheel();
    ASSERT_GE(StepsUntilGone(400), 0);
    EXPECT_FALSE(sApp->mWidgetManager->HasWidget(first));
    // The next one comes in as the first did.
    ASSERT_NE(Wheel(), nullptr) << "the second spin was lost";
    EXPECT_NE(Wheel(), first);
    EXPECT_TRUE(WheelOnScreen());
    ASSERT_TRUE(WheelAtRest());
    EXPECT_TRUE(Wheel()->IsSpinning());
    TapWheel();
    ASSERT_GE(StepsUntilGone(400), 0);
    EXPECT_EQ(Wheel(), nullptr);
}

TEST_F(LuckySpin, APauseDrawsTheWheelUnderTheDimming)
{
    Board* board = FireFirstBall();
    ASSERT_NE(board, nullptr) << "no ball in flight";
    SpinOn(*board, APeg(*board));
    ASSERT_TRUE(WheelAtRest());
    SlotMachineDialog& wheel = *Wheel();
    board->Pause(true);
    Step(20);
    PixelImage paused;
    // The wheel hides itself; the board draws it, dimmed.
    EXPECT_EQ(WheelDrawn(&paused).count, 0);
    const float angle = wheel.mAngle;
    Step(20);
    EXPECT_EQ(wheel.mAngle, angle) << "the wheel turned while paused";
    const int bright = TandoTest::CountBright(paused, wheel.mX, wheel.mY, wheel.mWidth, wheel.mHeight, 90);
    std::cout << bright << " px of the paused wheel brighter than 90\n";
    EXPECT_GT(bright, wheel.mWidth * wheel.mHeight / 10) << "the wheel is not drawn under the dimming";
    EXPECT_FALSE(TandoTest::WriteScreenPicture(paused, "LuckySpin-Paused").empty());
    // A tap on the wheel resumes the board and leaves the spin running.
    TapWheel();
    EXPECT_EQ(board->PauseCount(), 0);
    EXPECT_TRUE(wheel.IsSpinning());
}

// The spin of a game saved mid-spin and continued: the wheel is back on the
// screen and stops where the same spin left alone stops.
class LuckySpinSaved : public LuckySpin {
protected:
    struct Outcome {
        int segment = -1;
        Prize prize;
    };

    // The first ball's spin; with `save`, the game is saved 60 steps in and
    // continued as the game's restart does, on a new board.
    Outcome Spin(bool save)
    {
        Board* board = FireFirstBall();
        EXPECT_NE(board, nullptr) << "no ball in flight";
        if (board == nullptr)
            return {};
        SpinOn(*board, APeg(*board));
        Step(60);
        if (save) {
            SlotMachineDialog* wheel = Wheel();
            const float angle = wheel->mAngle, speed = wheel->mSpeed;
            const int state = wheel->mStartHold + 1000 * wheel->mFreeSpin;
            sApp->AppEnteredBackground();
            EXPECT_TRUE(sApp->CheckSaveGame(true, true));
            sApp->ProcessSafeDeleteList();
            EXPECT_NE(sApp->CurBoard(), board) << "not continued on a new board";
            board = sApp->CurBoard();
            EXPECT_TRUE(WheelOnScreen()) << "the continued game does not show its wheel";
            if (!WheelOnScreen())
                return {};
            EXPECT_EQ(Wheel()->mAngle, angle);
            EXPECT_EQ(Wheel()->mSpeed, speed);
            EXPECT_EQ(Wheel()->mStartHold + 1000 * Wheel()->mFreeSpin, state);
            PixelImage shown;
            const PixelChange own = WheelDrawn(&shown);
            EXPECT_GT(own.count, Wheel()->mWidth * Wheel()->mHeight / 2) << "the continued wheel is not drawn";
            EXPECT_FALSE(TandoTest::WriteScreenPicture(shown, "LuckySpin-Continued").empty());
        }
        Outcome outcome;
        if (!RunUntil([] { return Wheel() && !Wheel()->IsSpinning(); }, 2000))
            return outcome;
        outcome.segment = Wheel()->mSegment;
        EXPECT_GE(StepsUntilGone(400), 0);
        outcome.prize = PrizeOf(*board->GetLogicMgr());
        return outcome;
    }
};

TEST_F(LuckySpinSaved, AGameSavedMidSpinShowsTheWheelAgainAndEndsWithTheSamePrize)
{
    const Outcome alone = Spin(false);
    ASSERT_GE(alone.segment, 0) << "the spin left alone never stopped";
    const Outcome continued = Spin(true);
    ASSERT_GE(continued.segment, 0) << "the continued spin never stopped";
    EXPECT_EQ(continued.segment, alone.segment);
    EXPECT_EQ(continued.prize, alone.prize);
}

} // namespace
