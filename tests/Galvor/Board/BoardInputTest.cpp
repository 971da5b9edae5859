// Touches on the play field in both hand layouts, on the first level of the
// generated bundle: the aiming dial, the replay and speed-up areas, the
// double-tap zoom, tap-to-unpause and the fire and menu buttons.

#include <gtest/gtest.h>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/BundleLevels.h"
#include "support/DisplayHeightServices.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Builds a touch whose previous point differs from its point in x at most; both share the same y.
// A negative prevX, the default, means no horizontal movement, so a true negative previous x can't
// be expressed. Vertical drags such as the dial's therefore show up only as a difference between
// successive calls.
_Touch MakeTouch(float x, float y, int taps = 1, float prevX = -1.0f)
{
    _Touch touch{};
    touch.location = TPoint<float>(x, y);
    touch.previousLocation = TPoint<float>(prevX < 0.0f ? x : prevX, y);
    touch.tapCount = taps;
    return touch;
}

// Brings the first bundle level to the point where the player may aim, in the chosen hand layout,
// and sends single touches straight to the board. Each test builds its own, so no hold, zoom or
// pause carries over from one case to the next.
struct Aiming {
    explicit Aiming(bool rightHanded = true)
    {
        // A constructor can't use the fatal ASSERT macros, as they return from the function, so a
        // missing bundle is recorded as a failure and construction goes on.
        if (!TandoTest::LoadBundleLevel(*rb.mBoard, TandoTest::FirstBundleLevel()))
            ADD_FAILURE() << "no bundle level in " << TandoTest::BundleFolder();
        // Both conditions matter: the rules must be waiting for a shot and the gun must have
        // finished loading before the touches below are tried.
        rb.RunUntil([this] { return rb.mLogic->State() == LOGICSTATE_PRESHOT && rb.mLogic->GunLoadState() == 0; });
        rb.mBoard->SetPadLayout(rightHanded);
        rb.Step(); // input enabled
    }
    // Clears the process-wide resource folder so that later tests don't read from this one. The
    // body runs before rb is destroyed, so the board is still alive at this moment.
    ~Aiming() { SetResourceDirOption(std::string()); }
    // The touch lives on this function's stack, so the pointer handed to the board is good for the
    // length of the call. The same holds for Moved and Ended.
    void Began(float x, float y, int taps = 1)
    {
        _Touch t = MakeTouch(x, y, taps);
        rb.mBoard->TouchBegan(&t);
    }
    void Moved(float x, float y, float prevX = -1.0f)
    {
        _Touch t = MakeTouch(x, y, 1, prevX);
        rb.mBoard->TouchMoved(&t);
    }
    void Ended(float x, float y)
    {
        _Touch t = MakeTouch(x, y);
        rb.mBoard->TouchEnded(&t);
    }
    RulesBoard rb;
};

// Checks where the two touch areas lie for each hand: neither is empty, they don't overlap, and
// the speed-up area stays clear of the dial. It then presses each area to show that the moved
// rectangle is also the one that answers.
TEST(BoardInput, PadLayoutKeepsBothAreasReachableInEitherHand)
{
    for (bool right : {true, false}) {
        Aiming a(right);
        Board& b = *a.rb.mBoard;
        EXPECT_EQ(b.mWidth, Tando::Layout().BOARD_W);
        EXPECT_GT(b.SpeedUpRect().mWidth, 0);
        EXPECT_GT(b.ReplayRect().mWidth, 0);
        EXPECT_FALSE(b.SpeedUpRect().Intersects(b.ReplayRect())) << right;
        EXPECT_FALSE(b.SpeedUpRect().Intersects(b.Dial()->mRect));
        // The right hand has speed-up at the left edge and replay at the right edge of the screen.
        // The left hand moves speed-up to the right end of the board, so its expected x is
        // measured from BOARD_W and not from SCREEN_WIDTH.
        if (right) {
            EXPECT_EQ(b.SpeedUpRect().mX, 0);
            EXPECT_EQ(b.ReplayRect().mX, Tando::Layout().SCREEN_WIDTH - Tando::Layout().BOARD_FFWD_RECT_W);
        } else {
            EXPECT_EQ(b.SpeedUpRect().mX, Tando::Layout().BOARD_W - Tando::Layout().BOARD_FFWD_RECT_W);
            // The replay area holds the camera where the speed-up key
            // stood, as far into it as the right hand's holds it.
            EXPECT_EQ(b.ReplayRect().mX + Tando::Layout().INTERFACE_MGR_BTN_COVER_X - 2 -
                          (Tando::Layout().SCREEN_WIDTH - Tando::Layout().BOARD_FFWD_RECT_W),
                      Tando::Layout().BOARD_FFWD_RECT_COVER_OFFSET_X);
        }
        // A touch in the speed-up area holds it, whichever hand.
        a.Began(static_cast<float>(b.SpeedUpRect().mX + 5), 5.0f);
        EXPECT_TRUE(PlayFieldStaging::IsSpeedUpHeld(b)) << right;
        EXPECT_FALSE(PlayFieldStaging::IsReplayRectHeld(b));
        // While the area is held, one step of the fixture advances the board's tick by 8, so the
        // difference is taken around a single Step.
        const int tick = b.Tick();
        a.rb.Step();
        EXPECT_EQ(b.Tick() - tick, 8) << right;
        // The release comes far from where the touch began, so this also shows that the hold ends
        // without the finger still being inside the area.
        a.Ended(500.0f, 400.0f);
        EXPECT_FALSE(PlayFieldStaging::IsSpeedUpHeld(b));
        // The replay area.
        a.Began(static_cast<float>(b.ReplayRect().mX + 5), 5.0f);
        EXPECT_TRUE(PlayFieldStaging::IsReplayRectHeld(b)) << right;
        EXPECT_FALSE(PlayFieldStaging::IsSpeedUpHeld(b));
    }
}

// Each touch reaches its place in both layouts: a tap on a paused board
// only resumes it, the dial turns the aim, the replay area takes the release
// as the instant replay, the speed-up area runs eight sub-steps, and a
// double tap toggles the zoom.
TEST(BoardInput, EachTouchFindsItsWayInEitherHand)
{
    // The touches run in sequence on one board per hand, so each block has to release what it held
    // before the next one starts.
    for (bool right : {true, false}) {
        Aiming a(right);
        Board& b = *a.rb.mBoard;
        LogicMgr& l = *a.rb.mLogic;
        b.Pause(true);
        // The aim's x is noted before the tap, since the tap that resumes the board must leave it
        // as it was.
        const int aimX = LogicMgrStaging::AimX(l);
        a.Began(100.0f, 400.0f);
        EXPECT_FALSE(b.IsPaused()) << right;
        EXPECT_EQ(LogicMgrStaging::AimX(l), aimX);
        // A step is needed between the two taps: a second touch in the same update as the one that
        // resumed the board is ignored.
        a.rb.Step();
        a.Began(100.0f, 400.0f);
        EXPECT_NE(LogicMgrStaging::AimX(l), aimX) << right;
        a.Ended(100.0f, 400.0f);

        // A point 10 in from the left and 100 down from the top of the dial's rectangle, which
        // leaves room to drag upward.
        const float dialX = static_cast<float>(b.Dial()->mRect.mX + 10);
        const float dialY = static_cast<float>(b.Dial()->mRect.mY + 100);
        // The dial stays in the right half of the screen for both hands; only the other areas
        // change sides.
        EXPECT_GT(dialX, static_cast<float>(Tando::Layout().SCREEN_WIDTH / 2)) << right;
        const float angle = l.AimAngle();
        a.Began(dialX, dialY);
        EXPECT_TRUE(b.Dial()->mHeld) << right;
        // Ten units upward give a delta of +10, so the dial counts previous y minus current y.
        a.Moved(dialX, dialY - 10.0f);
        EXPECT_NE(l.AimAngle(), angle) << right;
        EXPECT_EQ(b.Dial()->mDelta, 10);
        a.Ended(dialX, dialY - 10.0f);
        EXPECT_FALSE(b.Dial()->mHeld);

        a.Began(static_cast<float>(b.SpeedUpRect().mX + 5), 5.0f);
        EXPECT_TRUE(PlayFieldStaging::IsSpeedUpHeld(b)) << right;
        const int tick = b.Tick();
        a.rb.Step();
        EXPECT_EQ(b.Tick() - tick, 8) << right;
        a.Ended(500.0f, 400.0f);
        EXPECT_FALSE(PlayFieldStaging::IsSpeedUpHeld(b));

        // Two double taps in a row with no release between them: each one flips the zoom, first
        // on, then off.
        a.Began(300.0f, 400.0f, 2);
        EXPECT_TRUE(b.IsZindleZoom()) << right;
        a.Began(300.0f, 400.0f, 2);
        EXPECT_FALSE(b.IsZindleZoom()) << right;
        a.Ended(300.0f, 400.0f);

        // Last, as it starts the replay of the shot held.
        const float replayX = static_cast<float>(b.ReplayRect().mX + 5);
        a.Began(replayX, 5.0f);
        EXPECT_TRUE(PlayFieldStaging::IsReplayRectHeld(b)) << right;
        EXPECT_FALSE(PlayFieldStaging::IsSpeedUpHeld(b));
        // Called for its effect on the board, not its result. Without a replay point the release
        // below would leave the panel at 0, as
        // ReplayReleaseStartsOnlyWithASyncPointWhileAimingOrDone shows.
        b.GetReplayPoint();
        a.Ended(replayX, 5.0f);
        EXPECT_EQ(b.BallotronPanel(), 2) << right;
        EXPECT_TRUE(b.IsReplayPlaying()) << right;
    }
}

// With panel 2 already up, a touch in the replay area must not take hold there, so it stays free
// for the controls that cover the same place.
TEST(BoardInput, ReplayAreaFallsThroughWhileTheReplayControlsShow)
{
    Aiming a;
    Board& b = *a.rb.mBoard;
    b.ShowBallotronPanel(2);
    a.Began(static_cast<float>(b.ReplayRect().mX + 5), 5.0f);
    EXPECT_FALSE(PlayFieldStaging::IsReplayRectHeld(b));
}

// Sends releases without a touch before them, which shows that the start hangs on the release
// point and the replay point, not on an earlier hold. The first release finds no replay point and
// changes nothing; the second, at the same place, starts the replay.
TEST(BoardInput, ReplayReleaseStartsOnlyWithASyncPointWhileAimingOrDone)
{
    Aiming a;
    Board& b = *a.rb.mBoard;
    const float x = static_cast<float>(b.ReplayRect().mX + 5);
    a.Ended(x, 5.0f);
    EXPECT_EQ(b.BallotronPanel(), 0);
    b.GetReplayPoint();
    a.Ended(x, 5.0f);
    EXPECT_EQ(b.BallotronPanel(), 2);
    EXPECT_TRUE(b.IsReplayPlaying());
}

// Drags the dial upward by a known distance and compares the aim with the same turn given through
// MouseWheel. A drag of 2 turns by 2 but leaves no spin, a drag of 4 turns by 4 and keeps a spin
// of 4, and a drag of 2 while zoomed turns by 0.4, a fifth of the distance.
TEST(BoardInput, DialTurnsTheAimAndKeepsOnlyLargerSpins)
{
    struct Case {
        float dy;
        bool zoom;
        float turn;
        int spin;
    };
    for (const Case& c : {Case{2.0f, false, 2.0f, 0}, Case{4.0f, false, 4.0f, 4}, Case{2.0f, true, 0.4f, 0}}) {
        Aiming a;
        Board& b = *a.rb.mBoard;
        const float x = static_cast<float>(b.Dial()->mRect.mX + 10);
        const float y = static_cast<float>(b.Dial()->mRect.mY + 100);
        a.Began(x, y);
        EXPECT_TRUE(b.Dial()->mHeld);
        // The zoom is set after the touch has taken the dial, so only the movement is affected by
        // it.
        PlayFieldStaging::SetZindleZoom(b, c.zoom);
        const float before = a.rb.mLogic->AimAngle();
        a.Moved(x, y - c.dy);
        const float after = a.rb.mLogic->AimAngle();
        EXPECT_NE(before, after) << c.dy;
        EXPECT_EQ(b.Dial()->mDelta, c.spin) << c.dy << c.zoom;
        // The same wheel turn given directly moves the aim alike.
        Aiming same;
        // The comparison subtracts the first board's starting angle from the second board's
        // result. That works because both load the same level and so start from the same aim.
        same.rb.mLogic->MouseWheel(c.turn);
        EXPECT_FLOAT_EQ(same.rb.mLogic->AimAngle() - before, after - before) << c.dy << c.zoom;
        a.Ended(x, y);
        EXPECT_FALSE(b.Dial()->mHeld);
        // A released dial has -1 as its last y, which marks that no touch is being followed.
        EXPECT_EQ(b.Dial()->mLastY, -1);
    }
}

// While zoom steps are showing, a touch on the dial's rectangle must not take hold of the dial.
TEST(BoardInput, DialTouchWhileZoomStepsShowAimsNormally)
{
    Aiming a;
    Board& b = *a.rb.mBoard;
    PlayFieldStaging::SetZoomSteps(b, 5);
    a.Began(static_cast<float>(b.Dial()->mRect.mX + 10), static_cast<float>(b.Dial()->mRect.mY + 100));
    EXPECT_FALSE(b.Dial()->mHeld);
}

TEST(BoardInput, DoubleTapTogglesTheZoomWhileAiming)
{
    Aiming a;
    Board& b = *a.rb.mBoard;
    a.Began(300.0f, 700.0f, 2);
    EXPECT_TRUE(b.IsZindleZoom());
    EXPECT_EQ(PlayFieldStaging::ZoomTapX(b), 300);
    // 768 high would give 546.875; the fixture's display is 600 high.
    EXPECT_FLOAT_EQ(b.ZoomCenterY(), 700.0f);
    // The tap leaves the centre at the tapped 700; the first step after it brings the centre to
    // 610 and turns on slow motion.
    a.rb.Step();
    EXPECT_TRUE(b.IsSlowMo());
    EXPECT_EQ(PlayFieldStaging::SlowMoRate(b), 1000);
    EXPECT_FLOAT_EQ(b.ZoomCenterY(), 610.0f);
    a.Began(300.0f, 700.0f, 2);
    EXPECT_FALSE(b.IsZindleZoom());
}

// The distance from 400 doubles with each update: 1 becomes 2, 4, 8, 16, 32, 64 and 128, which
// gives 402 up to 528. The next doubling would reach 656, so the centre stops at 610.
TEST(BoardInput, ZoomCentreClimbsTo610FromJustBelow400)
{
    Aiming a;
    Board& b = *a.rb.mBoard;
    PlayFieldStaging::SetZindleZoom(b, true);
    PlayFieldStaging::SetZoomCenter(b, b.ZoomCenterX(), 401.0f);
    const float expected[] = {402, 404, 408, 416, 432, 464, 528, 610};
    for (float y : expected) {
        b.UpdateZoom();
        EXPECT_FLOAT_EQ(b.ZoomCenterY(), y);
    }
}

TEST(BoardInput, TapOnAPausedBoardOnlyUnpausesIt)
{
    Aiming a;
    Board& b = *a.rb.mBoard;
    b.Pause(true);
    const int aimX = LogicMgrStaging::AimX(*a.rb.mLogic);
    a.Began(100.0f, 400.0f);
    EXPECT_FALSE(b.IsPaused());
    EXPECT_EQ(LogicMgrStaging::AimX(*a.rb.mLogic), aimX);
    // A second touch in the same update is ignored.
    a.Began(100.0f, 400.0f);
    // Still the value from before the pause, so neither tap has aimed so far.
    EXPECT_EQ(LogicMgrStaging::AimX(*a.rb.mLogic), aimX);
    a.rb.Step();
    a.Began(100.0f, 400.0f);
    EXPECT_NE(LogicMgrStaging::AimX(*a.rb.mLogic), aimX);
}

// Button 0 must not pause the board while zoom steps show, yet pressing and releasing button 2
// must still fire.
TEST(BoardInput, WhileZoomStepsShowOnlyTheFireButtonWorks)
{
    Aiming a;
    Board& b = *a.rb.mBoard;
    PlayFieldStaging::SetZoomSteps(b, 3);
    b.ButtonDepress(0);
    EXPECT_FALSE(b.IsPaused());
    b.ButtonPress(2);
    b.ButtonDepress(2);
    // The result of the run isn't looked at, so the state is checked again below in case the limit
    // of 100 ran out first.
    a.rb.RunUntil([&] { return a.rb.mLogic->State() == LOGICSTATE_SHOT; }, 100);
    EXPECT_EQ(a.rb.mLogic->State(), LOGICSTATE_SHOT);
}

// The same key that turns the aim on a running board must do nothing on a paused one, and neither
// may the wheel. The angles are compared exactly, as an ignored input leaves the value untouched.
TEST(BoardInput, KeysTurnTheAimUnlessPaused)
{
    Aiming a;
    Board& b = *a.rb.mBoard;
    const float angle = a.rb.mLogic->AimAngle();
    b.KeyDown(static_cast<KeyCode>(37));
    EXPECT_NE(a.rb.mLogic->AimAngle(), angle);
    b.Pause(true);
    EXPECT_TRUE(b.IsPaused());
    const float paused = a.rb.mLogic->AimAngle();
    b.KeyDown(static_cast<KeyCode>(37));
    b.MouseWheel(5);
    EXPECT_EQ(a.rb.mLogic->AimAngle(), paused);
}

} // namespace

// Converts a touch from display units to board units: multiply by 600 over the display height,
// truncate toward zero, then subtract the play rectangle's corner. At a height of 768 the factor
// is 0.78125, so (512, 384) becomes (400, 300) and then (325, 260).
TEST(BoardInput, TouchOnBoardScalesTheHostsTouchAndTakesOffThePlayRectangle)
{
    GalvorApp app;
    Board board(&app);
    // The offsets 75 and 40 are written out in every expected value below, so the test stops here
    // if the rectangle lies elsewhere.
    ASSERT_EQ(board.BoardRect().mX, 75);
    ASSERT_EQ(board.BoardRect().mY, 40);
    TandoTest::DisplayHeightServices display(768);
    // Places the touch in the widget manager, which is where the board reads it from, and returns
    // the converted point.
    auto touchOn = [&](int x, int y) {
        app.mWidgetManager->mMouseX = x;
        app.mWidgetManager->mMouseY = y;
        return board.TouchOnBoard();
    };

    struct Row {
        int touchX, touchY, boardX, boardY;
    };
    // The expected values keep the subtraction visible: the first number is the truncated scaled
    // touch, the second the corner. Negative rows are there because rounding down would give -1
    // for -0.78 and -3 for -2.34.
    const Row rows[] = {
        {512, 384, 400 - 75, 300 - 40},  {-1, -1, 0 - 75, 0 - 40}, // no touch held: both convert to 0
        {1, 1, 0 - 75, 0 - 40},                                    // 0.78 truncates toward zero
        {2, 2, 1 - 75, 1 - 40},                                    // 1.56
        {1023, 767, 799 - 75, 599 - 40},                           // 799.2 and 599.2
        {-3, -3, -2 - 75, -2 - 40},                                // -2.34 truncates toward zero too
    };
    for (const Row& row : rows) {
        const TPoint<int> p = touchOn(row.touchX, row.touchY);
        EXPECT_EQ(p.mX, row.boardX) << row.touchX;
        EXPECT_EQ(p.mY, row.boardY) << row.touchY;
    }

    // The same factor serves both axes, whatever the display.
    display.SetHeight(320);
    // At a height of 320 the factor is 600 / 320 = 1.875, so 480 becomes 900 and 320 becomes 600.
    // The x result goes past 800, which shows that the width isn't limited or scaled by a factor
    // of its own.
    const TPoint<int> wide = touchOn(480, 320);
    EXPECT_EQ(wide.mX, 900 - 75);
    EXPECT_EQ(wide.mY, 600 - 40);

    // A board without a host knows no touch.
    display.SetHeight(768);
    // With no host the result is the same as for a touch at 0, so callers get a point left of and
    // above the board.
    Board alone(nullptr);
    EXPECT_EQ(alone.TouchOnBoard().mX, 0 - 75);
    EXPECT_EQ(alone.TouchOnBoard().mY, 0 - 40);
}
