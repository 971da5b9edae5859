/*
 * Drives the free TandoAppBridge functions and checks what arrives on the other side. They take no
 * application argument: building a BridgeApp is enough for the calls to find it, and it serves
 * only for the scope it is declared in. BridgeApp logs names, values, rectangles and mapped
 * touches in call order, and the tests compare those logs or read fields such as mWidth and
 * mOrientation. Some entries act on globals instead, namely the edit manager, the two locks and
 * the world rotation, so tests that use the locks or the edit manager must release them again
 * before they end.
 */
#include "TandoAppFramework/App/TandoAppBridge.h"

#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Text/RenderCommand.h"
#include "TandoAppFramework/Widgets/EditManager.h"
#include "TandoAppFramework/Widgets/EditManagerDelegate.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using TandoTest::ManualClock;

namespace {

// Records what reaches the application through the bridge.
class BridgeApp : public TandoTest::TestApplication {
public:
    std::vector<std::string> mEvents;
    std::vector<_Touch> mTouches; // copies taken after the base mapped them
    std::vector<Tando::TRect<int>> mKeyboardRects;
    // One flat list with no marks between calls: after three shakes and one accelerometer report
    // it holds 1 + 1 + 1 + 4 = 7 numbers.
    std::vector<double> mValues;
    UI_ORIENTATION mDeviceOrientation = UI_ORIENTATION_UNKNOWN;
    bool mAllowRotation = true;

    void TouchBegan(_Touch* touch) override
    {
        // The lambda names TestApplication explicitly, which bypasses virtual dispatch; a plain
        // TouchBegan(touch) would come back here and recurse without end.
        RecordTouch("TouchBegan", touch, [&] { TestApplication::TouchBegan(touch); });
    }
    void TouchMoved(_Touch* touch) override
    {
        RecordTouch("TouchMoved", touch, [&] { TestApplication::TouchMoved(touch); });
    }
    void TouchEnded(_Touch* touch) override
    {
        RecordTouch("TouchEnded", touch, [&] { TestApplication::TouchEnded(touch); });
    }
    void TouchesCanceled() override
    {
        mEvents.push_back("TouchesCanceled");
        TestApplication::TouchesCanceled();
    }
    void ShakeBegan(double t) override { Record("ShakeBegan", {t}); }
    void ShakeEnded(double t) override { Record("ShakeEnded", {t}); }
    void ShakeCancelled(double t) override { Record("ShakeCancelled", {t}); }
    void AccelerometerDidAccelerate(double x, double y, double z, double t) override
    {
        Record("AccelerometerDidAccelerate", {x, y, z, t});
    }
    void GotFocus() override
    {
        mEvents.push_back("GotFocus");
        TestApplication::GotFocus();
    }
    void LostFocus() override
    {
        mEvents.push_back("LostFocus");
        TestApplication::LostFocus();
    }
    void AppEnteredBackground() override { mEvents.push_back("AppEnteredBackground"); }
    void DeviceOrientationChanged(UI_ORIENTATION o) override { mDeviceOrientation = o; }
    bool ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION o) override
    {
        // With mAllowRotation false the && stops before the base is asked; with it true the base
        // still decides, so its own refusals stay visible to the tests.
        return mAllowRotation && TestApplication::ShouldAutorotateToInterfaceOrientation(o);
    }
    void KeyboardWillShow(Tando::TRect<int>& r) override { RecordRect("KeyboardWillShow", r); }
    void KeyboardDidShow(Tando::TRect<int>& r) override { RecordRect("KeyboardDidShow", r); }
    void KeyboardWillHide(Tando::TRect<int>& r) override { RecordRect("KeyboardWillHide", r); }
    void KeyboardDidHide(Tando::TRect<int>& r) override { RecordRect("KeyboardDidHide", r); }
    void MoviePlayerContentPreloadDidFinish(bool ok) override { Record("MoviePreload", {ok ? 1.0 : 0.0}); }
    void MoviePlayerPlaybackDidFinish() override { mEvents.push_back("MoviePlayback"); }
    void MoviePlayerScalingModeDidChange() override { mEvents.push_back("MovieScaling"); }

private:
    template <typename Base>
    void RecordTouch(const char* name, _Touch* touch, Base base)
    {
        mEvents.push_back(name);
        // The base rewrites the caller's record in place, so the copy must be taken after this
        // call; taken earlier it would hold the unmapped view points.
        base();
        mTouches.push_back(*touch);
    }
    void Record(const char* name, std::vector<double> values)
    {
        mEvents.push_back(name);
        mValues.insert(mValues.end(), values.begin(), values.end());
    }
    void RecordRect(const char* name, Tando::TRect<int>& r)
    {
        mEvents.push_back(name);
        mKeyboardRects.push_back(r);
    }
};

class Listener : public Tando::EditManagerDelegate {
public:
    void EditingEnded() override { ++mEnded; }
    bool ShouldChangeCharacters(int start, int length, const wchar_t* text) override
    {
        mStart = start;
        mLength = length;
        mText = text;
        return true;
    }
    bool ShouldClear() override { return true; }

    int mEnded = 0;
    // Starts at -1 so that a start of 0 passed through the bridge cannot be confused with no call
    // at all.
    int mStart = -1;
    int mLength = -1;
    std::wstring mText;
};

_Touch MakeTouch(float x, float y, float prevX, float prevY)
{
    // The braces zero whatever is not set below. The timestamp 12.5 has an exact binary form, so
    // tests can compare it with EXPECT_EQ.
    _Touch touch{};
    touch.location = Tando::TPoint<float>(x, y);
    touch.previousLocation = Tando::TPoint<float>(prevX, prevY);
    touch.tapCount = 1;
    touch.timestamp = 12.5;
    touch.phase = 0;
    return touch;
}

} // namespace

TEST(TandoAppBridge, TouchRecordLayout)
{
    _Touch touch{};
    EXPECT_EQ(sizeof(touch.location.mX), 4u);
    EXPECT_EQ(sizeof(touch.previousLocation.mY), 4u);
    EXPECT_EQ(sizeof(touch.tapCount), 4u);
    EXPECT_EQ(sizeof(touch.timestamp), 8u);
    EXPECT_EQ(sizeof(touch.phase), 4u);
}

// View points become logical pixels of a 1024 x 768 screen by orientation;
// both locations of the record are mapped, in place.
TEST(TandoAppBridge, TouchesReachTheApplicationMappedToLogicalPixels)
{
    // The results follow from x = 100, y = 200: landscape left gives (y, 768 - x) = (200, 668),
    // landscape right (1024 - y, x) = (824, 100), upside down (1024 - x, 768 - y) = (924, 568).
    // Portrait and unknown leave the point as it is.
    struct Case {
        UI_ORIENTATION orientation;
        float x, y; // where (100, 200) lands
    } cases[] = {
        {UI_ORIENTATION_LANDSCAPE_LEFT, 200, 668}, {UI_ORIENTATION_LANDSCAPE_RIGHT, 824, 100},
        {UI_ORIENTATION_PORTRAIT, 100, 200},       {UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, 924, 568},
        {UI_ORIENTATION_UNKNOWN, 100, 200},
    };
    using BridgeCall = void (*)(_Touch*);
    const std::pair<const char*, BridgeCall> calls[] = {{"TouchBegan", TandoAppBridge_TouchBegan},
                                                        {"TouchMoved", TandoAppBridge_TouchMoved},
                                                        {"TouchEnded", TandoAppBridge_TouchEnded}};
    for (const Case& c : cases) {
        for (const auto& [name, call] : calls) {
            // A new app for each pairing starts with empty logs, which the check for exactly one
            // event relies on; the previous app is destroyed before the next is built.
            BridgeApp app;
            app.mWidth = 1024;
            app.mHeight = 768;
            app.mOrientation = c.orientation;
            _Touch touch = MakeTouch(100, 200, 100, 200);
            call(&touch);
            ASSERT_EQ(app.mEvents, std::vector<std::string>{name});
            ASSERT_EQ(app.mTouches.size(), 1u);
            EXPECT_FLOAT_EQ(touch.location.mX, c.x) << name << " " << c.orientation;
            EXPECT_FLOAT_EQ(touch.location.mY, c.y) << name << " " << c.orientation;
            EXPECT_EQ(touch.location, touch.previousLocation) << "a touch that has not moved";
            EXPECT_EQ(touch.timestamp, 12.5);
        }
    }
}

TEST(TandoAppBridge, PreviousLocationIsMappedToo)
{
    BridgeApp app;
    app.mWidth = 1024;
    app.mHeight = 768;
    app.mOrientation = UI_ORIENTATION_LANDSCAPE_LEFT;
    // The two points differ, so mapping one and copying it over the other would fail: (110, 190)
    // becomes (190, 768 - 110) = (190, 658).
    _Touch touch = MakeTouch(100, 200, 110, 190);
    TandoAppBridge_TouchMoved(&touch);
    EXPECT_FLOAT_EQ(touch.previousLocation.mX, 190);
    EXPECT_FLOAT_EQ(touch.previousLocation.mY, 658);
}

TEST(TandoAppBridge, LogicalPointsMapBackToTheScreen)
{
    BridgeApp app;
    app.mWidth = 1024;
    app.mHeight = 768;
    for (UI_ORIENTATION o :
         {UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_LANDSCAPE_RIGHT}) {
        app.mOrientation = o;
        float sx = 0, sy = 0, lx = 0, ly = 0;
        // Out and back must give the starting point, which holds only if the two mappings undo
        // each other; the unequal coordinates reveal an axis swapped in one direction only.
        app.MapLogicalPointToScreenPoint(321, 123, &sx, &sy);
        app.MapScreenPointToLogicalPoint(sx, sy, &lx, &ly);
        EXPECT_FLOAT_EQ(lx, 321) << o;
        EXPECT_FLOAT_EQ(ly, 123) << o;
    }
    // The two directions differ here: the inward mapping leaves a point alone, while this outward
    // one answers (-1, -1), which must not be taken for a position.
    app.mOrientation = UI_ORIENTATION_UNKNOWN;
    float sx = 0, sy = 0;
    app.MapLogicalPointToScreenPoint(321, 123, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, -1.0f);
    EXPECT_FLOAT_EQ(sy, -1.0f);
}

TEST(TandoAppBridge, MotionAndCancelAreForwarded)
{
    BridgeApp app;
    TandoAppBridge_TouchesCancelled();
    TandoAppBridge_ShakeBegan(1.5);
    TandoAppBridge_ShakeEnded(2.5);
    TandoAppBridge_ShakeCancelled(3.5);
    TandoAppBridge_AccelerometerDidAccelerate(0.1, -0.2, 0.98, 4.5);
    EXPECT_EQ(app.mEvents, (std::vector<std::string>{"TouchesCanceled", "ShakeBegan", "ShakeEnded", "ShakeCancelled",
                                                     "AccelerometerDidAccelerate"}));
    EXPECT_EQ(app.mValues, (std::vector<double>{1.5, 2.5, 3.5, 0.1, -0.2, 0.98, 4.5}));
}

TEST(TandoAppBridge, LifeCycleEntries)
{
    // These have no effect in the core, with or without an application.
    ASSERT_EQ(Tando::gTandoAppBase, nullptr);
    TandoAppBridge_Init();
    TandoAppBridge_MemoryWarning();
    TandoAppBridge_Terminated();
    TandoAppBridge_AppWillEnterForeground();

    BridgeApp app;
    app.Init();
    TandoAppBridge_Init();
    TandoAppBridge_MemoryWarning();
    TandoAppBridge_AppWillEnterForeground();
    TandoAppBridge_AppBecameActive();
    EXPECT_TRUE(static_cast<Tando::CoreAudioSoundManager*>(app.mSoundManager)->mEnabled);
    TandoAppBridge_AppResignedActive();
    EXPECT_FALSE(static_cast<Tando::CoreAudioSoundManager*>(app.mSoundManager)->mEnabled);
    TandoAppBridge_AppDidEnterBackground();
    TandoAppBridge_Terminated();
    // Init, MemoryWarning, AppWillEnterForeground and Terminated leave no trace in the log, so
    // just the focus and background events remain.
    EXPECT_EQ(app.mEvents, (std::vector<std::string>{"GotFocus", "LostFocus", "AppEnteredBackground"}));
}

TEST(TandoAppBridge, InterfaceOrientationChangeSwapsTheLogicalSize)
{
    BridgeApp app;
    app.mWidth = 1024;
    app.mHeight = 768;
    app.mOrientation = UI_ORIENTATION_LANDSCAPE_LEFT;

    TandoAppBridge_InterfaceOrientationChanged(UI_ORIENTATION_PORTRAIT);
    EXPECT_EQ(app.mWidth, 768);
    EXPECT_EQ(app.mHeight, 1024);
    EXPECT_EQ(app.mOrientation, UI_ORIENTATION_PORTRAIT);

    TandoAppBridge_InterfaceOrientationChanged(UI_ORIENTATION_LANDSCAPE_RIGHT);
    EXPECT_EQ(app.mWidth, 1024);
    EXPECT_EQ(app.mHeight, 768);
    // Repeating the current orientation must not swap again, or the size would become 768 x 1024
    // under a landscape orientation.
    TandoAppBridge_InterfaceOrientationChanged(UI_ORIENTATION_LANDSCAPE_RIGHT);
    EXPECT_EQ(app.mWidth, 1024);
    EXPECT_EQ(app.mHeight, 768);
    EXPECT_EQ(app.mOrientation, UI_ORIENTATION_LANDSCAPE_RIGHT);

    TandoAppBridge_DeviceOrientationChanged(UI_ORIENTATION_FACE_UP);
    EXPECT_EQ(app.mDeviceOrientation, UI_ORIENTATION_FACE_UP);
    EXPECT_EQ(app.mOrientation, UI_ORIENTATION_LANDSCAPE_RIGHT) << "device reports do not turn the interface";
}

TEST(TandoAppBridge, AutorotationIsRefusedWithoutAnApplicationOrWhileEditing)
{
    // Has to run before the app below is declared: the bridge answers false by itself here, and
    // the same call returns true once an app exists.
    EXPECT_FALSE(TandoAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT));

    BridgeApp app;
    EXPECT_TRUE(TandoAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT));
    // Each refusal is tried alone, with the others put back first, so a false result can come only
    // from the one under test.
    app.mAllowRotation = false;
    EXPECT_FALSE(TandoAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT));
    app.mAllowRotation = true;
    app.mRotationLocked = true;
    EXPECT_FALSE(TandoAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT));
    app.mRotationLocked = false;

    // The edit manager is reached through a global accessor, so EndEditing below serves the last
    // check and also keeps the editing state from carrying over into later tests.
    Tando::EditManager::GetManager()->BeginEditing();
    EXPECT_FALSE(TandoAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT));
    EXPECT_FALSE(TandoAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_RIGHT));
    Tando::EditManager::GetManager()->EndEditing();
    EXPECT_TRUE(TandoAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_RIGHT));
}

TEST(TandoAppBridge, AppScaleFactorIsTheSmallerSideOver320)
{
    struct Case {
        int width, height;
        float scale;
    } cases[] = {{1024, 768, 2.4f}, {768, 1024, 2.4f}, {480, 320, 1.0f}, {960, 640, 2.0f}};
    BridgeApp app;
    for (const Case& c : cases) {
        app.mWidth = c.width;
        app.mHeight = c.height;
        EXPECT_FLOAT_EQ(TandoAppBridge_GetAppScaleFactor(), c.scale) << c.width << "x" << c.height;
    }
}

TEST(TandoAppBridge, KeyboardRectanglesAreTruncatedTowardZero)
{
    BridgeApp app;
    // The value -3.7 tells truncation from rounding down, -3 against -4, while 10.9 rules out
    // rounding to the nearest integer, which would give 11.
    const float rect[4] = {10.9f, -3.7f, 768.5f, 264.2f};
    TandoAppBridge_KeyboardWillShow(rect);
    TandoAppBridge_KeyboardDidShow(rect);
    TandoAppBridge_KeyboardWillHide(rect);
    TandoAppBridge_KeyboardDidHide(rect);
    EXPECT_EQ(app.mEvents,
              (std::vector<std::string>{"KeyboardWillShow", "KeyboardDidShow", "KeyboardWillHide", "KeyboardDidHide"}));
    ASSERT_EQ(app.mKeyboardRects.size(), 4u);
    for (const auto& r : app.mKeyboardRects)
        EXPECT_EQ(r, Tando::TRect<int>(10, -3, 768, 264));
}

TEST(TandoAppBridge, UpdateRunsTheFixedStepDriver)
{
    ManualClock clock;
    BridgeApp app;
    TandoAppBridge_Update();
    // The first update runs one step although the clock has not moved; advancing it by 0.055 s
    // then adds five, 1 + 5 = 6.
    EXPECT_EQ(app.mSteps, 1);
    clock.Advance(0.055);
    TandoAppBridge_Update();
    EXPECT_EQ(app.mSteps, 6);
}

TEST(TandoAppBridge, DrawRunsUnderTheGraphicsLockItTakes)
{
    BridgeApp app;
    TandoAppBridge_GraphicsLock();
    TandoAppBridge_GraphicsLock(); // recursive: the frame's drawing may lock again
    TandoAppBridge_Draw();
    TandoAppBridge_GraphicsUnlock();

    // Still held once: another thread waits.
    auto other = std::async(std::launch::async, [] {
        // This needs a second thread, because the recursive lock would let the current one
        // straight in. launch::async forces that thread; a deferred task would make wait_for
        // report deferred instead of timeout.
        Tando::GraphicsCritSect.Lock();
        Tando::GraphicsCritSect.Unlock();
    });
    // EXPECT rather than ASSERT matters: an early return would leave the lock held while the
    // future's destructor waits for the thread that wants it.
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    TandoAppBridge_GraphicsUnlock();
    other.get(); // it gets the lock, however late
}

TEST(TandoAppBridge, TheFrameLockHoldsTheFontLockToo)
{
    // Text drawing takes the font lock and then the graphics lock; a frame
    // holding only the graphics lock could deadlock with the loading thread.
    TandoAppBridge_GraphicsLock();
    auto other = std::async(std::launch::async, [] {
        // The other thread asks for gRenderCritSec here, not GraphicsCritSect as in the test
        // above. The single GraphicsUnlock must release it too, or other.get() would never return.
        Tando::gRenderCritSec.Lock();
        Tando::gRenderCritSec.Unlock();
    });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    TandoAppBridge_GraphicsUnlock();
    other.get(); // it gets the lock, however late
}

TEST(TandoAppBridge, WorldRotationWaitsForTheNextFrame)
{
    // Cleared first because this global may already be true; the check below then proves that the
    // call itself set it. No application is needed.
    Tando::NeedToSetWorldRotation = false;
    TandoAppBridge_GraphicsSetWorldRotation(-45.0f);
    EXPECT_FLOAT_EQ(Tando::WorldRotation, -45.0f);
    EXPECT_TRUE(Tando::NeedToSetWorldRotation);
}

TEST(TandoAppBridge, InputRefreshFlagIsConsumedOnce)
{
    BridgeApp app;
    EXPECT_FALSE(TandoAppBridge_UpdateAllowInputTimeStamp());

    // Loading and deleting a group both raise the flag, and the bridge call returns it and clears
    // it, so a second read gives false until the next change.
    app.mResourceManager->LoadResources("Common");
    EXPECT_TRUE(TandoAppBridge_UpdateAllowInputTimeStamp());
    EXPECT_FALSE(TandoAppBridge_UpdateAllowInputTimeStamp());

    app.mResourceManager->DeleteResources("Common");
    EXPECT_TRUE(TandoAppBridge_UpdateAllowInputTimeStamp());
    EXPECT_FALSE(TandoAppBridge_UpdateAllowInputTimeStamp());
}

TEST(TandoAppBridge, TextEntryReachesTheEditListener)
{
    Tando::EditManager* edit = Tando::EditManager::GetManager();
    EXPECT_FALSE(TandoAppBridge_EditShouldClear()) << "refused without a listener";
    EXPECT_FALSE(TandoAppBridge_ShouldChangeCharacters(0, 0, L"x"));
    TandoAppBridge_EditingEnded();

    Listener listener;
    // The manager calls through this pointer to a local object, so EndEditing must run before the
    // listener goes out of scope.
    edit->SetDelegate(&listener);
    EXPECT_TRUE(TandoAppBridge_EditShouldClear());
    EXPECT_TRUE(TandoAppBridge_ShouldChangeCharacters(3, 2, L""));
    EXPECT_EQ(listener.mStart, 3);
    EXPECT_EQ(listener.mLength, 2);
    EXPECT_EQ(listener.mText, L"");
    TandoAppBridge_EditingEnded();
    EXPECT_EQ(listener.mEnded, 1);

    edit->EndEditing();
    TandoAppBridge_EditingEnded();
    EXPECT_EQ(listener.mEnded, 1) << "after EndEditing nothing reaches the listener";
}

TEST(TandoAppBridge, MovieEntriesReachTheApplication)
{
    BridgeApp app;
    TandoAppBridge_MoviePreloadDidFinish(true);
    TandoAppBridge_MoviePlaybackDidFinish();
    TandoAppBridge_MovieScalingModeDidChange();
    EXPECT_EQ(app.mEvents, (std::vector<std::string>{"MoviePreload", "MoviePlayback", "MovieScaling"}));
    // Only the preload entry carries a value: true is logged as 1.0.
    EXPECT_EQ(app.mValues, std::vector<double>{1.0});
}
