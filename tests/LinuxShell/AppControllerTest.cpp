// The application delegate headless (SDL's offscreen driver, Mesa's software
// GL): SDL events pushed into its queue reach the widgets through the view,
// the input gate and the bridge; window events drive the life cycle; the
// rotation animation runs on a hand-moved tick clock.

#include "LinuxShell/AppController.h"
#include "LinuxShell/NativeTextField.h"
#include "TandoAppFramework/Widgets/EditManager.h"
#include "TandoAppFramework/Widgets/EditManagerDelegate.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "Win32Fakery/Win32Emulation.h"
#include "support/TestApplication.h"
#include "support/WidgetProbe.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using TandoTest::TestApplication;
using TandoTest::WidgetProbe;

namespace {

std::vector<std::string> gHooks; // what the application heard, in order

// Records the hooks the shell's events must reach.
class RecordingApp : public TestApplication {
public:
    // The hooks write their entry before calling the base class, so the list shows the order in
    // which they were entered.
    void GotFocus() override
    {
        gHooks.push_back("GotFocus");
        TestApplication::GotFocus();
    }
    void LostFocus() override
    {
        gHooks.push_back("LostFocus");
        TestApplication::LostFocus();
    }
    void AppEnteredBackground() override
    {
        gHooks.push_back("Background");
        TestApplication::AppEnteredBackground();
    }
    void InterfaceOrientationChanged(UI_ORIENTATION o) override
    {
        gHooks.push_back("Orientation " + std::to_string(static_cast<int>(o)));
        TestApplication::InterfaceOrientationChanged(o);
    }
    // Touches go to mTimestamps and not to gHooks, so a test can send them and still compare
    // gHooks with an exact list.
    void TouchBegan(_Touch* touch) override
    {
        mTimestamps.push_back(touch->timestamp);
        TestApplication::TouchBegan(touch);
    }
    void TouchEnded(_Touch* touch) override
    {
        mTimestamps.push_back(touch->timestamp);
        TestApplication::TouchEnded(touch);
    }
    void TouchesCanceled() override
    {
        gHooks.push_back("Cancelled");
        TestApplication::TouchesCanceled();
    }
    // Logged only; the base class is not called.
    void ShakeBegan(double) override { gHooks.push_back("Shake"); }

    std::vector<double> mTimestamps; // as the core received them
};

// Made by the appMain option and set back to null by appExit, so the tests read null as "no game
// exists".
RecordingApp* gApp = nullptr;
// Milliseconds, as the controller's tick source reports them. They stand still until a test
// changes them, which makes the rotation's frames repeatable.
uint32_t gTicks = 0;

// The default window has the size of the logical screen, so mouse positions equal logical points
// unless a test picks another size.
AppController::Options TestOptions(int width = 1024, int height = 768)
{
    AppController::Options options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.appMain = [] {
        gHooks.push_back("AppMain");
        gApp = new RecordingApp();
        gApp->Init();
        gApp->Start();
    };
    // Shutdown comes before the delete, and the pointer is cleared last so that later checks see
    // that the game is gone.
    options.appExit = [] {
        gHooks.push_back("AppExit");
        gApp->Shutdown();
        delete gApp;
        gApp = nullptr;
    };
    // Reads the variable at each call, so changes made after the controller was built take effect.
    options.tickSource = [] { return gTicks; };
    return options;
}

// Fields not set here are zero, the window ID among them; the controller acts on the event all the
// same.
SDL_Event WindowEvent(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

// The pressed state is derived from the event type so that the two agree. Tests of the right
// button overwrite the button field afterwards.
SDL_Event MouseButton(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // Marks the left button as held, which makes the motion a drag.
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL returns 1 only if the event was queued: 0 means a filter dropped it, and a negative value is
// an error. SDL stamps the event with the time of this call, which the input gate tests depend on.
// A failed assertion leaves only this helper; the test itself goes on.
void Push(SDL_Event event)
{
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Builds a resting finger: the previous location equals the current one. The tests pass phase 0 to
// TouchesBegan, 3 to TouchesEnded and 4 to TouchesCancelled.
_Touch TouchAt(float x, float y, double timestamp, int phase)
{
    _Touch touch{};
    touch.location = Tando::TPoint<float>(x, y);
    touch.previousLocation = touch.location;
    touch.tapCount = 1;
    touch.timestamp = timestamp;
    touch.phase = phase;
    return touch;
}

// Owns the controller and a probe widget that logs what reaches it. GoogleTest calls TearDown
// before the destructor, so the probe leaves the widget manager while the controller is still
// there.
class AppControllerTest : public ::testing::Test {
protected:
    AppControllerTest()
    {
        // The globals outlive a test, so each one starts with an empty list and the tick value
        // that FrameAt takes as its default start.
        gHooks.clear();
        gTicks = 1000;
    }
    ~AppControllerTest() override
    {
        // Members are destroyed in reverse order of declaration, which would take the probe and
        // its log away first. Resetting the controller here lets it go while both still exist.
        mController.reset();
        Tando::SetResourceDirOption(std::string());
    }

    // Launches and activates through a window event, as the program does;
    // the game loads and frames start. Drops what loading logged.
    void Launch(int width = 1024, int height = 768)
    {
        mController = std::make_unique<AppController>(TestOptions(width, height));
        ASSERT_TRUE(mController->ApplicationDidFinishLaunching());
        // Launching alone does not load the game; gaining the focus does, when the event is
        // pumped.
        Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        ASSERT_TRUE(mController->PumpEvents());
        ASSERT_TRUE(mController->AppFinishedLoading());
        ASSERT_NE(gApp, nullptr);
        gHooks.clear();
        // The probe's corner is at (250, 150), so a press at logical (300, 200) is logged as
        // 50,50. Most expected values below come from this subtraction.
        mProbe = std::make_unique<WidgetProbe>(&mLog, "p", 250, 150, 200, 200);
        mProbe->mLogPasses = false;
        gApp->mWidgetManager->AddWidget(mProbe.get());
        TakeLog();
    }

    // PumpEvents returns false once the window was asked to close, so this also checks that the
    // program is meant to go on.
    void Pump() { ASSERT_TRUE(mController->PumpEvents()); }

    // Swaps the log with an empty one, so each call returns just the lines added since the call
    // before.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(mLog);
        return log;
    }

    void TearDown() override
    {
        // Tests that end the game themselves drop the probe first, so either pointer may be null
        // here.
        if (gApp && mProbe)
            gApp->mWidgetManager->RemoveWidget(mProbe.get());
    }

    std::unique_ptr<AppController> mController;
    WidgetProbe::Log mLog;
    std::unique_ptr<WidgetProbe> mProbe;
};

// ---------------------------------------------------------------------------
// Mouse as finger

TEST_F(AppControllerTest, MouseButtonDragAndReleaseReachTheWidgetAtLogicalPoints)
{
    Launch();
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 200));
    Push(MouseMotion(320, 230));
    Push(MouseButton(SDL_MOUSEBUTTONUP, 330, 240));
    Pump();
    std::vector<std::string> log = TakeLog();
    // Each point less the probe's corner: (320, 230) gives 70,80 and (330, 240) gives 80,90.
    std::vector<std::string> wanted = {"p.Down 50,50", "p.Drag 70,80", "p.Up 80,90"};
    ASSERT_GE(log.size(), 3u) << ::testing::PrintToString(log);
    size_t found = 0;
    // Looks for the wanted lines in order but allows others between them. rfind with position 0
    // matches only at the start of a line, so text after the coordinates does not matter.
    for (const std::string& line : log)
        if (found < wanted.size() && line.rfind(wanted[found], 0) == 0)
            ++found;
    EXPECT_EQ(found, wanted.size()) << ::testing::PrintToString(log);
}

TEST_F(AppControllerTest, RightButtonIsHeldInTheWidgetManagerAndMakesNoTouch)
{
    Launch();
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 300, 200);
    down.button.button = SDL_BUTTON_RIGHT;
    Push(down);
    Pump();
    // The button's state lasts between pumps until its release arrives.
    EXPECT_TRUE(gApp->mWidgetManager->IsRightButtonDown());
    SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, 300, 200);
    up.button.button = SDL_BUTTON_RIGHT;
    Push(up);
    Pump();
    EXPECT_FALSE(gApp->mWidgetManager->IsRightButtonDown());
    // The point lies on the probe, so an empty log shows that the right button made no touch.
    EXPECT_TRUE(TakeLog().empty());
}

// The window's picture keeps its aspect: scaled down, and with bars.
TEST_F(AppControllerTest, WindowPointsAreMappedThroughTheScalingAndTheBars)
{
    struct Case {
        int windowWidth, windowHeight;
        int mouseX, mouseY;
    };
    // Each mouse point stands for logical (300, 200): 150 * 2 and 100 * 2 at half size, 328 - 128
    // with bars above and below, 812 - 512 with bars at the sides. The probe must therefore log
    // 50,50 each time.
    const Case cases[] = {
        {512, 384, 150, 100},   // half size
        {1024, 1024, 300, 328}, // bars of 128 above and below
        {2048, 768, 812, 200},  // bars of 512 left and right
    };
    Launch();
    for (const Case& c : cases) {
        SDL_SetWindowSize(mController->EaglView()->Window(), c.windowWidth, c.windowHeight);
        int w = 0;
        int h = 0;
        // Reads the size back, because the expected points hold only if the window really took it.
        SDL_GetWindowSize(mController->EaglView()->Window(), &w, &h);
        ASSERT_EQ(w, c.windowWidth);
        ASSERT_EQ(h, c.windowHeight);
        TakeLog();
        Push(MouseButton(SDL_MOUSEBUTTONDOWN, c.mouseX, c.mouseY));
        // Ends the touch, so the next case does not start with a finger down.
        Push(MouseButton(SDL_MOUSEBUTTONUP, c.mouseX, c.mouseY));
        Pump();
        std::vector<std::string> log = TakeLog();
        bool down =
            std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("p.Down 50,50", 0) == 0; });
        EXPECT_TRUE(down) << c.windowWidth << "x" << c.windowHeight << " " << ::testing::PrintToString(log);
    }
}

TEST_F(AppControllerTest, TypedTextReachesTheShownFieldAndNothingElse)
{
    // Permits any change, so the delegate cannot be why text fails to appear.
    struct AcceptAll : Tando::EditManagerDelegate {
        void EditingEnded() override {}
        bool ShouldChangeCharacters(int, int, const wchar_t*) override { return true; }
        bool ShouldClear() override { return true; }
    } accept;
    Launch();
    Tando::EditManager* manager = Tando::EditManager::GetManager();
    // The manager is shared and would keep pointing at this test's local delegate, so the old one
    // is put back before the test ends.
    Tando::EditManagerDelegate* previous = manager->GetDelegate();
    manager->SetDelegate(&accept);
    NativeTextField* field = NativeTextField::Get();
    field->SetText(L"");

    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", "ab");

    Push(typed); // hidden: the field ignores it
    Pump();
    EXPECT_EQ(field->GetText(), L"");

    field->Show();
    // The same event as before; only the field's being shown has changed.
    Push(typed);
    Pump();
    field->Hide();
    // Comes before the final check, which needs only the field's text.
    manager->SetDelegate(previous);
    EXPECT_EQ(field->GetText(), L"ab");
}

TEST_F(AppControllerTest, OtherButtonsAndClicksOnTheBarsAreNoTouches)
{
    // A square window puts 128-pixel bars above and below the picture. The right click at y 328 is
    // inside the picture, while the left click at y 50 falls on the top bar, so each tests one
    // reason for being ignored.
    Launch(1024, 1024);
    SDL_Event right = MouseButton(SDL_MOUSEBUTTONDOWN, 300, 328);
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 50)); // on the top bar
    Pump();
    EXPECT_TRUE(mLog.empty()) << ::testing::PrintToString(mLog);
    TakeLog();
    EXPECT_TRUE(gApp->mTimestamps.empty());
}

// ---------------------------------------------------------------------------
// Input gate

TEST_F(AppControllerTest, TouchMadeBeforeALoadEndedIsDropped)
{
    Launch();
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 200));
    // Makes the end of the load clearly later than the press, whose time stamp has millisecond
    // steps.
    SDL_Delay(20);
    // What the resource manager does when it has loaded a group.
    gApp->mUpdateAllowInputTimeStamp = true;
    // Pumping takes the flag and moves the gate to the present before the waiting press is judged,
    // which is why the press is dropped although it was queued first.
    Pump();
    EXPECT_TRUE(mLog.empty()) << ::testing::PrintToString(mLog);
    TakeLog();
    EXPECT_GT(mController->AllowInputTimestamp(), 0.0);
    EXPECT_FALSE(TandoAppBridge_UpdateAllowInputTimeStamp()); // consumed

    // Made after the load: delivered.
    Push(MouseButton(SDL_MOUSEBUTTONUP, 300, 200));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 310, 210));
    Pump();
    std::vector<std::string> log = TakeLog();
    bool down =
        std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("p.Down 60,60", 0) == 0; });
    EXPECT_TRUE(down) << ::testing::PrintToString(log);
}

TEST_F(AppControllerTest, FrameMovesTheGateBeforeTheTouchArrives)
{
    Launch();
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 200));
    SDL_Delay(20);
    gApp->mUpdateAllowInputTimeStamp = true;
    // Here the frame and not the event pump picks up the flag; the press is still in the queue.
    mController->RenderGLScene();
    double gate = mController->AllowInputTimestamp();
    EXPECT_GT(gate, 0.0);
    Pump();
    EXPECT_TRUE(mLog.empty()) << ::testing::PrintToString(mLog);
    TakeLog();
    // The frame already used up the flag, so pumping must leave the gate alone.
    EXPECT_EQ(mController->AllowInputTimestamp(), gate);
}

TEST_F(AppControllerTest, GateLetsThroughTouchesStampedAtItsTimeAndLater)
{
    Launch();
    gApp->mUpdateAllowInputTimeStamp = true;
    mController->RenderGLScene();
    const double gate = mController->AllowInputTimestamp();
    struct Case {
        double stamp;
        bool delivered;
    };
    // The gate is inclusive: a stamp equal to it passes, one a millisecond earlier does not.
    const Case cases[] = {{gate - 0.001, false}, {gate, true}, {gate + 1.0, true}};
    for (const Case& c : cases) {
        gApp->mTimestamps.clear();
        std::vector<_Touch> touches{TouchAt(300, 400, c.stamp, 0), TouchAt(310, 400, c.stamp, 0)};
        mController->TouchesBegan(touches, c.stamp);
        // Two touches in one call reach the application one by one, so a delivered case records
        // two stamps. The check comes before the ending touch, which may add another.
        EXPECT_EQ(gApp->mTimestamps.size(), c.delivered ? 2u : 0u) << c.stamp - gate;
        std::vector<_Touch> ends{TouchAt(300, 400, c.stamp, 3)};
        mController->TouchesEnded(ends, c.stamp);
    }
}

TEST_F(AppControllerTest, EndingTouchCarriesTheEventsTimestamp)
{
    Launch();
    std::vector<_Touch> began{TouchAt(300, 400, 5.0, 0)};
    mController->TouchesBegan(began, 6.0);
    std::vector<_Touch> ended{TouchAt(300, 400, 7.0, 3)};
    mController->TouchesEnded(ended, 8.0);
    // A beginning touch keeps its own stamp, 5.0, and not the event's 6.0. An ending one takes the
    // event's, 8.0 in place of 7.0.
    EXPECT_EQ(gApp->mTimestamps, (std::vector<double>{5.0, 8.0}));
    // The caller's record is left as it was.
    EXPECT_EQ(ended[0].timestamp, 7.0);
    EXPECT_EQ(ended[0].location.mX, 300.0f);
}

TEST_F(AppControllerTest, CancelReachesTheCoreEvenPastTheGate)
{
    Launch();
    gApp->mUpdateAllowInputTimeStamp = true;
    mController->RenderGLScene();
    // Stamp 0.0 lies before the gate and would be dropped for a beginning touch. Cancelling still
    // has to arrive, or the application would go on holding a finger that is gone.
    std::vector<_Touch> touches{TouchAt(300, 400, 0.0, 4)};
    mController->TouchesCancelled(touches, 0.0);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"Cancelled"}));
}

TEST_F(AppControllerTest, LegacyGateConsumesTheFlagWithoutMoving)
{
    Launch();
    mController->SetLegacyInputGate(true);
    gApp->mUpdateAllowInputTimeStamp = true;
    mController->RenderGLScene();
    // In this mode the flag is cleared as usual but the gate stays at 0.0, so a touch stamped 0.0
    // still passes below.
    EXPECT_EQ(mController->AllowInputTimestamp(), 0.0);
    EXPECT_FALSE(TandoAppBridge_UpdateAllowInputTimeStamp());
    std::vector<_Touch> touches{TouchAt(300, 400, 0.0, 0)};
    mController->TouchesBegan(touches, 0.0);
    EXPECT_EQ(gApp->mTimestamps.size(), 1u);
}

TEST_F(AppControllerTest, OnlyShakeMotionsReachTheCore)
{
    Launch();
    // Motion 0 is ignored and motion 1 passed on, so two calls leave one entry.
    mController->MotionBegan(0, 1.0);
    mController->MotionBegan(1, 1.0);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"Shake"}));
}

// ---------------------------------------------------------------------------
// Rotation animation

class AppControllerRotationTest : public AppControllerTest {
protected:
    // One frame at the given milliseconds after the rotation started.
    void FrameAt(uint32_t elapsed, uint32_t start = 1000)
    {
        // Sets the rotation's tick clock; the manual clock is advanced separately, so the game is
        // given time on each frame. An unchanged step count then means that the game was held, not
        // that no time had passed.
        gTicks = start + elapsed;
        int steps = gApp->mSteps;
        mClock.Advance(0.05);
        mController->RenderGLScene();
        mUpdated = gApp->mSteps != steps;
    }
    // Counts the reports of landscape right, the target of the rotations whose reports are tested.
    int Reports() const { return static_cast<int>(std::count(gHooks.begin(), gHooks.end(), "Orientation 4")); }

    TandoTest::ManualClock mClock;
    bool mUpdated = false;
};

TEST_F(AppControllerRotationTest, TurnsOver300MillisecondsReportsHalfWayAndPausesTheGame)
{
    Launch();
    FrameAt(0);
    EXPECT_TRUE(mUpdated); // the game runs before the rotation

    mController->RotateOrientationFrom(UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_LANDSCAPE_RIGHT);
    ASSERT_TRUE(mController->IsRotating());
    // Just above the starting angle of 90, so the first frame also passes the check that the angle
    // keeps falling.
    float previous = 91.0f;
    for (uint32_t elapsed : {0u, 50u, 100u, 149u}) {
        FrameAt(elapsed);
        EXPECT_FALSE(mUpdated) << elapsed;
        EXPECT_EQ(Reports(), 0) << elapsed;
        EXPECT_LT(Tando::WorldRotation, previous) << elapsed;
        previous = Tando::WorldRotation;
    }
    // Until half way the application still has the old orientation.
    EXPECT_EQ(gApp->mOrientation, UI_ORIENTATION_LANDSCAPE_LEFT);

    // 150 is half of 300: the orientation changes here, once, while the logical size stays 1024 by
    // 768.
    FrameAt(150);
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(gApp->mOrientation, UI_ORIENTATION_LANDSCAPE_RIGHT);
    EXPECT_EQ(gApp->mWidth, 1024);
    EXPECT_EQ(gApp->mHeight, 768);
    EXPECT_FALSE(mUpdated);

    // At exactly 300 the final angle is reached but the rotation still counts as running; it takes
    // a frame past 300 to end it.
    FrameAt(300);
    EXPECT_FLOAT_EQ(Tando::WorldRotation, -90.0f);
    EXPECT_TRUE(mController->IsRotating());
    EXPECT_FALSE(mUpdated);

    FrameAt(301); // the last frame of the animation
    EXPECT_FALSE(mController->IsRotating());
    EXPECT_FALSE(mUpdated);
    EXPECT_EQ(Reports(), 1);

    // The frame that ends the rotation does not run the game; the one after it does.
    FrameAt(334);
    EXPECT_TRUE(mUpdated);
    EXPECT_TRUE(mController->IsAnimating()); // the clock ran before: it keeps running
}

TEST_F(AppControllerRotationTest, StartAnglesAndEndAnglesFollowTheTable)
{
    struct Case {
        UI_ORIENTATION from, to;
        float start, end;
    };
    // The angles are chosen for each pair, so one orientation can have two values. Landscape right
    // is 270 when reached from upside down at 180, but -90 when left for upside down at -180. Both
    // turn by 90 degrees and not by 270 the other way.
    const Case cases[] = {
        {UI_ORIENTATION_PORTRAIT, UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, 0, 180},
        {UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, UI_ORIENTATION_LANDSCAPE_RIGHT, 180, 270},
        {UI_ORIENTATION_LANDSCAPE_RIGHT, UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, -90, -180},
        {UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_LANDSCAPE_RIGHT, 90, -90},
        {UI_ORIENTATION_LANDSCAPE_RIGHT, UI_ORIENTATION_LANDSCAPE_LEFT, -90, 90},
        {UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_PORTRAIT, 90, 0},
    };
    Launch();
    uint32_t start = 1000;
    // Each rotation starts 10 seconds after the one before, and FrameAt is given the same start so
    // that its elapsed time counts from there.
    for (const Case& c : cases) {
        // Set before the call, since the rotation is timed from the tick at which it was started.
        gTicks = start;
        mController->RotateOrientationFrom(c.from, c.to);
        FrameAt(0, start);
        EXPECT_FLOAT_EQ(Tando::WorldRotation, c.start) << c.from << "->" << c.to;
        FrameAt(301, start);
        EXPECT_FLOAT_EQ(Tando::WorldRotation, c.end) << c.from << "->" << c.to;
        EXPECT_FALSE(mController->IsRotating());
        start += 10000;
    }
}

TEST_F(AppControllerRotationTest, LateFrameReportsAppliesTheEndAndFinishesAtOnce)
{
    Launch();
    mController->RotateOrientationFrom(UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_LANDSCAPE_RIGHT);
    // One frame passes both the half-way point and the end, so it has to do the work of both: the
    // report must not be lost, and the angle must stop at -90 and not run past it.
    FrameAt(400);
    EXPECT_EQ(Reports(), 1);
    EXPECT_FLOAT_EQ(Tando::WorldRotation, -90.0f);
    EXPECT_FALSE(mController->IsRotating());
    EXPECT_FALSE(mUpdated);
}

TEST_F(AppControllerRotationTest, RotationToTheSameOrientationOrAnUnknownOneDoesNothing)
{
    Launch();
    mController->RotateOrientationFrom(UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_LANDSCAPE_LEFT);
    EXPECT_FALSE(mController->IsRotating());
    mController->RotateOrientationFrom(UI_ORIENTATION_UNKNOWN, UI_ORIENTATION_LANDSCAPE_LEFT);
    EXPECT_FALSE(mController->IsRotating());
    // An ordinary frame must run the game and report nothing, which shows that neither call left a
    // rotation behind.
    FrameAt(200);
    EXPECT_TRUE(mUpdated);
    EXPECT_EQ(Reports(), 0);
}

TEST_F(AppControllerRotationTest, StoppedClockRunsForTheRotationOnly)
{
    Launch();
    // With the clock stopped no frames would come, so the rotation has to start it and stop it
    // again when done. A clock that was already running is left on, as the first rotation test
    // checks.
    mController->StopAnimating();
    mController->RotateOrientationFrom(UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_LANDSCAPE_RIGHT);
    EXPECT_TRUE(mController->IsAnimating());
    FrameAt(100);
    EXPECT_TRUE(mController->IsAnimating());
    FrameAt(301);
    EXPECT_FALSE(mController->IsAnimating());
}

// After the turn, a click lands where the turned picture shows it.
TEST_F(AppControllerRotationTest, TouchesFollowTheNewOrientation)
{
    Launch();
    mController->RotateOrientationFrom(UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_LANDSCAPE_RIGHT);
    // A single late frame completes the turn, so the click below meets a settled picture.
    FrameAt(301);
    // Moves the probe to cover x 900 to 950 and y 600 to 700. The half turn maps the click to
    // (1024 - 100, 768 - 100), which is (924, 668), or 24,68 within the probe.
    mProbe->Resize(900, 600, 50, 100);
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)); // logical (924, 668)
    Pump();
    std::vector<std::string> log = TakeLog();
    bool down =
        std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("p.Down 24,68", 0) == 0; });
    EXPECT_TRUE(down) << ::testing::PrintToString(log);
}

// ---------------------------------------------------------------------------
// Life cycle

TEST_F(AppControllerTest, LoadingRunsOnceAndActivatesTheGame)
{
    // Set up by hand, because Launch clears the hooks that this test wants to see.
    mController = std::make_unique<AppController>(TestOptions());
    ASSERT_TRUE(mController->ApplicationDidFinishLaunching());
    EXPECT_EQ(gAppController, mController.get());
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // A second activation must neither load again nor report the focus twice.
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    Pump();
    EXPECT_EQ(gHooks, (std::vector<std::string>{"AppMain", "GotFocus"}));
    EXPECT_TRUE(mController->IsAnimating());
    EXPECT_EQ(mController->ViewController()->ToOrientation(), UI_ORIENTATION_LANDSCAPE_RIGHT);
}

TEST_F(AppControllerTest, WindowEventsReachTheApplicationInOrder)
{
    Launch();
    int draws = 0;
    // Counts the probe's draws, which shows whether losing the focus still presents a frame.
    mProbe->mOnDraw = [&] { ++draws; };

    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Pump();
    EXPECT_EQ(gHooks, (std::vector<std::string>{"LostFocus"}));
    EXPECT_FALSE(mController->IsAnimating());
    EXPECT_EQ(draws, 1); // one last frame after the clock stopped

    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); // ignored while minimised
    Pump();
    EXPECT_EQ(gHooks, (std::vector<std::string>{"LostFocus", "Background"}));
    EXPECT_FALSE(mController->IsAnimating());

    // Restoring is enough to activate the game again, so the focus event that follows adds no
    // second GotFocus.
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); // already active
    Pump();
    EXPECT_EQ(gHooks, (std::vector<std::string>{"LostFocus", "Background", "GotFocus"}));
    EXPECT_TRUE(mController->IsAnimating());

    // Closing only makes PumpEvents return false. The game lives until Close, which then sends the
    // whole sequence of losing focus, entering the background and exiting.
    Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(mController->PumpEvents());
    // The application goes now; the probe leaves its manager first.
    gApp->mWidgetManager->RemoveWidget(mProbe.get());
    // Also keeps TearDown from removing the probe a second time.
    mProbe.reset();
    mController->Close();
    EXPECT_EQ(gHooks,
              (std::vector<std::string>{"LostFocus", "Background", "GotFocus", "LostFocus", "Background", "AppExit"}));
    EXPECT_EQ(gApp, nullptr);
}

TEST_F(AppControllerTest, MinimisingAnActiveWindowResignsFirst)
{
    Launch();
    // No focus event is sent, yet LostFocus must come before Background.
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Pump();
    EXPECT_EQ(gHooks, (std::vector<std::string>{"LostFocus", "Background"}));
}

TEST_F(AppControllerTest, CallbacksBeforeLoadingChangeNothing)
{
    mController = std::make_unique<AppController>(TestOptions());
    // Launched but never activated, so no game has been made and each callback below has to do
    // without one.
    ASSERT_TRUE(mController->ApplicationDidFinishLaunching());
    mController->ApplicationWillResignActive();
    mController->ApplicationDidEnterBackground();
    mController->ApplicationWillEnterForeground();
    mController->ApplicationDidReceiveMemoryWarning();
    mController->ApplicationWillTerminate();
    mController->RenderGLScene();
    std::vector<_Touch> touches{TouchAt(1, 1, 1.0, 0)};
    mController->TouchesBegan(touches, 1.0);
    EXPECT_TRUE(gHooks.empty());
    // Neither the callbacks nor the frame may start the loading by themselves.
    EXPECT_FALSE(mController->AppFinishedLoading());
    EXPECT_EQ(gApp, nullptr);
}

// Once the game has been shut down, late frames and events must not reach
// the deleted application.
TEST_F(AppControllerTest, NothingReachesTheCoreAfterTermination)
{
    Launch();
    // Termination deletes the application, so the probe has to leave its widget manager before
    // that.
    gApp->mWidgetManager->RemoveWidget(mProbe.get());
    mProbe.reset();
    mController->ApplicationWillTerminate();
    EXPECT_EQ(gApp, nullptr);
    mController->RenderGLScene();
    std::vector<_Touch> touches{TouchAt(1, 1, 1.0, 0)};
    mController->TouchesBegan(touches, 1.0);
    mController->TouchesCancelled(touches, 1.0);
    mController->RotateOrientationFrom(UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_LANDSCAPE_RIGHT);
    mController->ApplicationDidBecomeActive();
    // Terminating directly sends AppExit without the focus and background hooks, and becoming
    // active afterwards does not load a second game.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"AppExit"}));
    EXPECT_FALSE(mController->IsRotating());
}

// The limit counts every frame presented, the activation's first; the game
// is made and closed down whatever the limit.
TEST_F(AppControllerTest, RunPresentsExactlyTheFramesAskedForThenClosesTheGameDown)
{
    // With limit 0 no frame is drawn, yet the hooks are the same as for the others.
    for (long limit : {0L, 1L, 4L}) {
        SCOPED_TRACE(limit);
        gHooks.clear();
        int draws = 0;
        AppController::Options options = TestOptions();
        // Keeps a copy of the original function; the replacement below calls that copy, since
        // calling options.appMain would call itself.
        auto appMain = options.appMain;
        // Declared outside the function that fills it, so the probe lives from loading until the
        // exit function has run.
        std::unique_ptr<WidgetProbe> probe;
        options.appMain = [&] {
            appMain();
            probe = std::make_unique<WidgetProbe>(&mLog, "q", 0, 0, 10, 10);
            probe->mLogPasses = false;
            probe->mOnDraw = [&] { ++draws; };
            // Added while the application is being made, so that even the first frame is counted.
            gApp->mWidgetManager->AddWidget(probe.get());
        };
        auto appExit = options.appExit;
        options.appExit = [&] {
            // Must come before the call below, which deletes the application the manager belongs
            // to.
            gApp->mWidgetManager->RemoveWidget(probe.get());
            appExit();
        };
        mController = std::make_unique<AppController>(options);
        EXPECT_EQ(mController->Run(limit), 0);
        // The probe is drawn once for each frame presented, so its own count and the controller's
        // must both equal the limit.
        EXPECT_EQ(draws, limit);
        EXPECT_EQ(mController->FramesPresented(), limit);
        EXPECT_EQ(gHooks, (std::vector<std::string>{"AppMain", "GotFocus", "LostFocus", "Background", "AppExit"}));
        // The controller's functions refer to this pass's local variables, so it is destroyed
        // before they are.
        mController.reset();
    }
}

// The game's own quit (its menu's Quit button) ends an unlimited run through
// the same closing sequence as closing the window.
TEST_F(AppControllerTest, QuitRequestFromTheGameEndsTheRunLikeClosingTheWindow)
{
    int draws = 0;
    AppController::Options options = TestOptions();
    auto appMain = options.appMain;
    std::unique_ptr<WidgetProbe> probe;
    options.appMain = [&] {
        appMain();
        probe = std::make_unique<WidgetProbe>(&mLog, "q", 0, 0, 10, 10);
        probe->mLogPasses = false;
        probe->mOnDraw = [&] {
            // Asks just once, in the middle of a frame, so the run has to finish that frame before
            // it can stop.
            if (++draws == 3)
                Tando::RequestQuit();
        };
        gApp->mWidgetManager->AddWidget(probe.get());
    };
    auto appExit = options.appExit;
    options.appExit = [&] {
        gApp->mWidgetManager->RemoveWidget(probe.get());
        appExit();
    };
    mController = std::make_unique<AppController>(options);
    // A negative limit means no limit: only the request from the probe ends this run.
    EXPECT_EQ(mController->Run(-1), 0);
    EXPECT_GE(draws, 3);
    // Leaves room for a frame or two after the request, as losing the focus draws one last frame.
    EXPECT_LE(draws, 5);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"AppMain", "GotFocus", "LostFocus", "Background", "AppExit"}));
}

} // namespace
