// The application base's orientation handling: the logical screen size for
// the interface orientation, rotation, and the mapping of touches from view
// points to logical pixels on their way to the widgets.

#include "TandoAppFramework/App/TandoAppBase.h"

#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using TandoTest::WidgetProbe;

namespace {

using Log = std::vector<std::string>;

// The tests set mOrientation directly, which changes no size, so the expected points rest on a
// logical screen of 1024 by 768. Only the rotation test goes through the bridge call that also
// sets mWidth and mHeight.
class Orientation : public TandoTest::WidgetTreeFixture {};

TEST_F(Orientation, ScreenPointsMapToLogicalPointsInEveryOrientation)
{
    struct Case {
        UI_ORIENTATION orientation;
        float x, y; // expected logical point of the view point (100, 200)
    };
    // With the logical size 1024 by 768, upside down gives (1024 - 100, 768 - 200) = (924, 568),
    // landscape left gives (200, 768 - 100) = (200, 668) and landscape right gives (1024 - 200,
    // 100) = (824, 100).
    const Case cases[] = {
        {UI_ORIENTATION_PORTRAIT, 100, 200},       {UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, 924, 568},
        {UI_ORIENTATION_LANDSCAPE_LEFT, 200, 668}, {UI_ORIENTATION_LANDSCAPE_RIGHT, 824, 100},
        {UI_ORIENTATION_UNKNOWN, 100, 200}, // view points are already logical
        {UI_ORIENTATION_FACE_UP, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        mApp.mOrientation = c.orientation;
        // The same variables are input and output. Landscape swaps the axes, so storing the new x
        // must not disturb the y that is still to be worked out from the old one.
        float x = 100, y = 200;
        mApp.MapScreenPointToLogicalPoint(x, y, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        // Apart from the input, the answer is written too, also where the
        // point does not move.
        float lx = -7, ly = -7;
        mApp.MapScreenPointToLogicalPoint(100, 200, &lx, &ly);
        EXPECT_FLOAT_EQ(lx, c.x);
        EXPECT_FLOAT_EQ(ly, c.y);
    }
}

TEST_F(Orientation, LogicalPointsMapBackToTheScreen)
{
    // Portrait and the unknown code are left out of the round trip and checked below, since the
    // unknown one has no way back. The fractions .5 and .25 are exact in binary, so subtracting
    // from 1024 or 768 loses nothing.
    for (UI_ORIENTATION o :
         {UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, UI_ORIENTATION_LANDSCAPE_LEFT, UI_ORIENTATION_LANDSCAPE_RIGHT}) {
        SCOPED_TRACE(static_cast<int>(o));
        mApp.mOrientation = o;
        float sx = 0, sy = 0, lx = 0, ly = 0;
        mApp.MapLogicalPointToScreenPoint(321.5f, 123.25f, &sx, &sy);
        mApp.MapScreenPointToLogicalPoint(sx, sy, &lx, &ly);
        EXPECT_FLOAT_EQ(lx, 321.5f);
        EXPECT_FLOAT_EQ(ly, 123.25f);
    }
    float sx = 0, sy = 0;
    mApp.mOrientation = UI_ORIENTATION_PORTRAIT;
    mApp.MapLogicalPointToScreenPoint(321, 123, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 321);
    EXPECT_FLOAT_EQ(sy, 123);

    // The landscape left case of the first test run backwards: x = 768 - 668 = 100 and y = 200. A
    // round trip alone would also pass if both directions shared the same mistake.
    mApp.mOrientation = UI_ORIENTATION_LANDSCAPE_LEFT;
    mApp.MapLogicalPointToScreenPoint(200, 668, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 100);
    EXPECT_FLOAT_EQ(sy, 200);

    // The two mappings are not inverses here: an unknown orientation passes a view point through
    // unchanged, but the way back answers (-1, -1).
    mApp.mOrientation = UI_ORIENTATION_UNKNOWN;
    mApp.MapLogicalPointToScreenPoint(321, 123, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, -1);
    EXPECT_FLOAT_EQ(sy, -1);
}

TEST_F(Orientation, TouchesReachWidgetsInLogicalPixels)
{
    // Held in landscape left, the view point (100, 200) is the logical point
    // (200, 668).
    WidgetProbe* button = Make("button", 150, 600, 100, 100);
    mManager->AddWidget(button);
    button->mLogPasses = false;
    mApp.mOrientation = UI_ORIENTATION_LANDSCAPE_LEFT;
    // Drops what adding the widget logged, so that the next comparison sees the touch alone.
    TakeLog();

    _Touch touch = MakeTouch(100, 200, 100, 200, 0);
    TandoAppBridge_TouchBegan(&touch);
    // Widgets hear positions relative to their own corner: (200 - 150, 668 - 600) = (50, 68). The
    // press also has to produce the enter and the move before the down.
    EXPECT_EQ(TakeLog(), (Log{"button.Enter", "button.Move 50,68", "button.Down 50,68 b0 c1 over"}));
    EXPECT_FLOAT_EQ(touch.location.mX, touch.previousLocation.mX) << "a touch that has not moved stays one point";
    EXPECT_FLOAT_EQ(touch.location.mY, touch.previousLocation.mY);

    // The view point (110, 190) becomes the logical point (190, 768 - 110) = (190, 658), which is
    // (40, 58) inside the button. The bridge writes the mapped points back into the caller's
    // touch, so each event needs a newly made one.
    touch = MakeTouch(110, 190, 100, 200, 1);
    TandoAppBridge_TouchMoved(&touch);
    EXPECT_EQ(TakeLog(), (Log{"button.Drag 40,58"}));
    EXPECT_FLOAT_EQ(touch.previousLocation.mX, 50) << "both locations are mapped";
    EXPECT_FLOAT_EQ(touch.previousLocation.mY, 68);

    touch = MakeTouch(110, 190, 110, 190, 3);
    TandoAppBridge_TouchEnded(&touch);
    EXPECT_EQ(TakeLog(), (Log{"button.Up 40,58 b0 c1 over", "button.Leave"}));
}

TEST_F(Orientation, TheTouchTransformAppliesToTheLocationOnly)
{
    WidgetProbe* pad = Make("pad", 0, 0, 1024, 768);
    mManager->AddWidget(pad);
    pad->mLogPasses = false;
    // Portrait leaves points as they are and the pad's corner is the origin, so any change in the
    // numbers comes from the matrix alone.
    mApp.mOrientation = UI_ORIENTATION_PORTRAIT;
    // Scale by 2 and move by (10, 20), in column order.
    float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};
    std::copy(m, m + 16, mApp.mTouchTransform);
    mApp.mTouchTransformOn = true;
    TakeLog();

    // The location becomes (2 * 30 + 10, 2 * 40 + 20) = (70, 100), while the previous location
    // keeps its (30, 40). A touch that has not moved therefore shows two different points while
    // the transform is on.
    _Touch touch = MakeTouch(30, 40, 30, 40, 0);
    TandoAppBridge_TouchBegan(&touch);
    EXPECT_FLOAT_EQ(touch.location.mX, 70);
    EXPECT_FLOAT_EQ(touch.location.mY, 100);
    EXPECT_FLOAT_EQ(touch.previousLocation.mX, 30);
    EXPECT_FLOAT_EQ(touch.previousLocation.mY, 40);
    EXPECT_EQ(TakeLog(), (Log{"pad.Enter", "pad.Move 70,100", "pad.Down 70,100 b0 c1 over"}));
    // Ends the press begun above, which has no matching touch end in this test.
    TandoAppBridge_TouchesCancelled();
    mApp.mTouchTransformOn = false;
}

TEST_F(Orientation, RotationSwapsTheLogicalSizeAndTellsTheWidgetsFirst)
{
    // Records the application's state at the moment of the call, because the order of the steps
    // inside a rotation cannot be seen once it has finished.
    class Watcher : public WidgetProbe {
    public:
        using WidgetProbe::WidgetProbe;
        std::vector<int> mSeenOrientation; // the application's, while told
        std::vector<int> mSeenWidth;
        void InterfaceOrientationChanged(UI_ORIENTATION o) override
        {
            mSeenOrientation.push_back(static_cast<int>(Tando::gTandoAppBase->mOrientation));
            mSeenWidth.push_back(Tando::gTandoAppBase->mWidth);
            WidgetProbe::InterfaceOrientationChanged(o);
        }
    };
    // The watcher lives on the stack, so the manager has to let go of it before this function
    // returns. The checks here are all EXPECT, which do not leave early, so the removal at the end
    // is reached.
    Watcher watcher(&mLog, "watcher");
    WidgetProbe* child = Make("child");
    mManager->AddWidget(&watcher);
    watcher.AddWidget(child);
    mApp.mOrientation = UI_ORIENTATION_LANDSCAPE_LEFT;
    TakeLog();

    struct Step {
        UI_ORIENTATION to;
        int width, height;
    };
    const Step steps[] = {
        {UI_ORIENTATION_PORTRAIT, 768, 1024},
        {UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, 768, 1024},
        {UI_ORIENTATION_LANDSCAPE_RIGHT, 1024, 768},
        {UI_ORIENTATION_LANDSCAPE_RIGHT, 1024, 768}, // the same code: nothing changes but the calls
        {UI_ORIENTATION_LANDSCAPE_LEFT, 1024, 768},
        {UI_ORIENTATION_FACE_UP, 1024, 768}, // any other code counts as landscape
    };
    // Holds the code the application had before each step. In the first step the widgets must see
    // the new width 768 together with the old landscape left code.
    UI_ORIENTATION before = mApp.mOrientation;
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.to));
        TandoAppBridge_InterfaceOrientationChanged(s.to);
        EXPECT_EQ(mApp.mWidth, s.width);
        EXPECT_EQ(mApp.mHeight, s.height);
        EXPECT_EQ(mApp.mOrientation, s.to);
        EXPECT_EQ(watcher.mSeenOrientation.back(), static_cast<int>(before)) << "stored only after the widgets hear";
        EXPECT_EQ(watcher.mSeenWidth.back(), s.width) << "the size is already the new one";
        // The parent hears before its child, and each hears exactly once, even when the code has
        // not changed.
        EXPECT_EQ(TakeLog(), (Log{"watcher.Orientation " + std::to_string(static_cast<int>(s.to)),
                                  "child.Orientation " + std::to_string(static_cast<int>(s.to))}));
        before = s.to;
    }

    // With the touch transform on the size stays.
    mApp.mTouchTransformOn = true;
    // Without the transform this step would give 768 by 1024, as the first step above did.
    TandoAppBridge_InterfaceOrientationChanged(UI_ORIENTATION_PORTRAIT);
    EXPECT_EQ(mApp.mWidth, 1024);
    EXPECT_EQ(mApp.mHeight, 768);
    mApp.mTouchTransformOn = false;
    mManager->RemoveWidget(&watcher);
}

TEST_F(Orientation, RotationAnswersAndOrientationClasses)
{
    EXPECT_TRUE(mApp.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_PORTRAIT));
    mApp.mRotationLocked = true;
    EXPECT_FALSE(mApp.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT));
    mApp.mRotationLocked = false;

    struct Case {
        UI_ORIENTATION o;
        bool portrait;
        bool landscape;
    };
    // The unknown and the two face codes belong to neither class, so "not portrait" does not mean
    // landscape here, although a rotation to face up takes the landscape size.
    const Case cases[] = {
        {UI_ORIENTATION_UNKNOWN, false, false},
        {UI_ORIENTATION_PORTRAIT, true, false},
        {UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, true, false},
        {UI_ORIENTATION_LANDSCAPE_LEFT, false, true},
        {UI_ORIENTATION_LANDSCAPE_RIGHT, false, true},
        {UI_ORIENTATION_FACE_UP, false, false},
        {UI_ORIENTATION_FACE_DOWN, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mApp.OrientationIsPortrait(c.o), c.portrait) << c.o;
        EXPECT_EQ(mApp.OrientationIsLandscape(c.o), c.landscape) << c.o;
    }
}

TEST(GetWidthHeightForOrientation, PortraitTakesTheDisplayAsItIsEverythingElseTurned)
{
    int displayWidth = Tando::GetPhysicalDisplayWidth();
    int displayHeight = Tando::GetPhysicalDisplayHeight();
    // Runs through all the codes from 0 to 6. Only 1 and 2 are portrait; 0, 5 and 6 get the turned
    // size just as the landscape codes do. The -1 start values show that both results are written.
    for (int code = 0; code <= 6; ++code) {
        int width = -1, height = -1;
        Tando::GetWidthHeightForOrientation(static_cast<UI_ORIENTATION>(code), &width, &height);
        bool portrait = code == 1 || code == 2;
        EXPECT_EQ(width, portrait ? displayWidth : displayHeight) << code;
        EXPECT_EQ(height, portrait ? displayHeight : displayWidth) << code;
    }
}

} // namespace
