// Sliding widgets on and off the screen over 7 update steps, holding them in
// front, and removing and deleting the ones that slid off when asked; on a
// 1024 x 768 screen, stepped by hand as the application's update would.

#include "Galvor/UIKit/WidgetMover.h"

#include "Galvor/App/GalvorApp.h"
#include "TandoAppFramework/Widgets/FlagsMod.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/AppServices.h"
#include "support/TestApplication.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Tando;
using TandoTest::AppServices;
using TandoTest::WidgetProbe;

namespace {

// The mover is driven by calling Update directly, one call for each step, so no clock is involved.
// Xs and Ys take n steps and return the coordinate after each, and calling them therefore changes
// the state of the mover.
class WidgetMoverTest : public TandoTest::WidgetTreeFixture {
protected:
    // The positions after each of n mover steps.
    std::vector<int> Xs(Widget* widget, int n)
    {
        std::vector<int> xs;
        for (int i = 0; i < n; ++i) {
            mMover.Update();
            xs.push_back(widget->mX);
        }
        return xs;
    }
    std::vector<int> Ys(Widget* widget, int n)
    {
        std::vector<int> ys;
        for (int i = 0; i < n; ++i) {
            mMover.Update();
            ys.push_back(widget->mY);
        }
        return ys;
    }
    // A probe counts as deleted once it is missing from mLoose. Only the pointer value is
    // compared, so asking about a probe that is already gone is fine. It makes sense for probes
    // from MakeLoose only.
    bool Deleted(WidgetProbe* probe) const { return std::find(mLoose.begin(), mLoose.end(), probe) == mLoose.end(); }

    AppServices mServices{mApp};
    WidgetMover mMover;
};

TEST_F(WidgetMoverTest, SlideOffLeftwardsTruncatesEachStep)
{
    // The way from 100 to -800 is 900 pixels, or about 128.57 in each of 7 steps. After one step
    // the exact position is -28.57 and is cut towards zero to -28, after two it is -157.14. The
    // cut never adds up, because the seventh position is exactly -800.
    WidgetProbe* screen = Make("screen", 100, 50, 800, 600);
    mManager->AddWidget(screen);
    mMover.ScrollOff(screen, WIDGET_SCROLL_LEFT, false);
    EXPECT_EQ(screen->mX, 100) << "nothing moves before the first update";
    EXPECT_EQ(Xs(screen, 7), (std::vector<int>{-28, -157, -285, -414, -542, -671, -800}));
    EXPECT_EQ(screen->mY, 50);
    EXPECT_TRUE(mMover.mMovingWidgets.empty());
    EXPECT_TRUE(mManager->HasWidget(screen)) << "without the remove flag it stays in the tree";
    mManager->RemoveWidget(screen);
}

TEST_F(WidgetMoverTest, SlideOnFromTheBottomEndsInPlace)
{
    WidgetProbe* screen = Make("screen", 0, 0, 1024, 768);
    mManager->AddWidget(screen);
    // Scrolling on upwards starts below the screen at y = 768 and moves about 109.71 each step:
    // 658.28 becomes 658, and 548.57 becomes 548. The final step has to land on the widget's
    // original y of 0.
    mMover.ScrollOn(screen, WIDGET_SCROLL_UP);
    EXPECT_EQ(Ys(screen, 7), (std::vector<int>{658, 548, 438, 329, 219, 109, 0}));
    EXPECT_TRUE(mMover.mMovingWidgets.empty());
    mManager->RemoveWidget(screen);
}

TEST_F(WidgetMoverTest, EachDirectionStartsOrEndsAtItsEdge)
{
    // The direction names the way the widget travels, so moving left enters from the right edge at
    // 1024 but leaves at minus the widget's width, -300. The coordinate across the travel stays as
    // it was.
    struct Case {
        bool on;
        WidgetScroll direction;
        int firstX, firstY; // where the slide starts (on) or ends (off)
    };
    // A 300 x 200 widget at (100, 50).
    const Case cases[] = {
        {true, WIDGET_SCROLL_LEFT, 1024, 50},  {true, WIDGET_SCROLL_RIGHT, -300, 50},
        {true, WIDGET_SCROLL_DOWN, 100, -200}, {true, WIDGET_SCROLL_UP, 100, 768},
        {false, WIDGET_SCROLL_LEFT, -300, 50}, {false, WIDGET_SCROLL_RIGHT, 1024, 50},
        {false, WIDGET_SCROLL_DOWN, 100, 768}, {false, WIDGET_SCROLL_UP, 100, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.on ? "on " : "off ") << c.direction);
        // The panel is never added to the manager, which shows that a slide needs only the widget
        // and the screen size, not a place in the tree.
        WidgetProbe* panel = Make("panel", 100, 50, 300, 200);
        if (c.on)
            mMover.ScrollOn(panel, c.direction);
        else
            mMover.ScrollOff(panel, c.direction, false);
        // Passing false asks for an existing record without making one. This matters in the last
        // check of the loop too, where the finished slide must have none left.
        MovingWidget* record = mMover.GetWidgetData(panel, false);
        ASSERT_NE(record, nullptr);
        const TandoVector2& edge = c.on ? record->mFrom : record->mTo;
        EXPECT_EQ(edge.x, c.firstX);
        EXPECT_EQ(edge.y, c.firstY);
        for (int i = 0; i < 7; ++i)
            mMover.Update();
        // A slide on ends in place; a slide off at the edge.
        EXPECT_EQ(panel->mX, c.on ? 100 : c.firstX);
        EXPECT_EQ(panel->mY, c.on ? 50 : c.firstY);
        EXPECT_EQ(mMover.GetWidgetData(panel, false), nullptr);
    }
}

TEST_F(WidgetMoverTest, StillSlidesCountDownWithoutMoving)
{
    // A slide with no direction still lives for seven updates. One on and one off run side by side
    // here, so the list must hold two records after six updates and drop both on the seventh.
    WidgetProbe* a = Make("a", 10, 20, 30, 40);
    mMover.ScrollOn(a, WIDGET_SCROLL_NONE);
    WidgetProbe* b = Make("b", 10, 20, 30, 40);
    mMover.ScrollOff(b, WIDGET_SCROLL_NONE, false);
    for (int i = 0; i < 6; ++i)
        mMover.Update();
    EXPECT_EQ(mMover.mMovingWidgets.size(), 2u);
    mMover.Update();
    EXPECT_TRUE(mMover.mMovingWidgets.empty());
    for (WidgetProbe* probe : {a, b}) {
        EXPECT_EQ(probe->mX, 10);
        EXPECT_EQ(probe->mY, 20);
    }

    // With the remove flag, the seventh update takes it out and deletes it.
    WidgetProbe* loose = MakeLoose("loose", 10, 20, 30, 40);
    mManager->AddWidget(loose);
    EXPECT_FALSE(mMover.WillRemove(loose));
    mMover.ScrollOff(loose, WIDGET_SCROLL_NONE, true);
    EXPECT_TRUE(mMover.WillRemove(loose));
    for (int i = 0; i < 6; ++i)
        mMover.Update();
    EXPECT_FALSE(Deleted(loose));
    TakeLog();
    mMover.Update();
    EXPECT_TRUE(Deleted(loose));
    EXPECT_TRUE(mManager->mChildren.empty());
}

TEST_F(WidgetMoverTest, HoldKeepsTheWidgetInFrontForOneSecond)
{
    // The toast is added first and so starts behind the other widget. Order lists from back to
    // front, and after a single update the toast has moved to the end.
    WidgetProbe* toast = MakeLoose("toast", 10, 10, 100, 50);
    WidgetProbe* below = Make("below");
    mManager->AddWidget(toast);
    mManager->AddWidget(below);
    mMover.ScrollOff(toast, WIDGET_SCROLL_HOLD, true);
    mMover.Update();
    EXPECT_EQ(Order(mManager), (std::vector<std::string>{"below", "toast"}));
    // One update has already run, so starting at 1 brings the total to 99, the last count at which
    // the toast must still exist.
    for (int i = 1; i < 99; ++i)
        mMover.Update();
    EXPECT_FALSE(Deleted(toast));
    EXPECT_EQ(toast->mX, 10);
    mMover.Update();
    EXPECT_TRUE(Deleted(toast)) << "removed after the hundredth update";
    EXPECT_EQ(Order(mManager), (std::vector<std::string>{"below"}));
    mManager->RemoveWidget(below);

    // Without the flag the widget stays; the record still ends.
    WidgetProbe* note = Make("note", 5, 5, 10, 10);
    mManager->AddWidget(note);
    mMover.ScrollOn(note, WIDGET_SCROLL_HOLD);
    for (int i = 0; i < 100; ++i)
        mMover.Update();
    EXPECT_TRUE(mMover.mMovingWidgets.empty());
    EXPECT_TRUE(mManager->HasWidget(note));
    mManager->RemoveWidget(note);
}

TEST_F(WidgetMoverTest, RestartedSlideKeepsItsTicks)
{
    WidgetProbe* toast = MakeLoose("toast", 10, 10, 100, 50);
    mManager->AddWidget(toast);
    mMover.ScrollOn(toast, WIDGET_SCROLL_HOLD);
    for (int i = 0; i < 60; ++i)
        mMover.Update();
    // Calling ScrollOff on a widget that is already held reuses its record: the countdown goes
    // back to 7, but the 60 ticks stay. The hold ends at 100 ticks in all, so 39 more updates
    // leave the toast alive and the fortieth deletes it.
    mMover.ScrollOff(toast, WIDGET_SCROLL_HOLD, true);
    EXPECT_EQ(mMover.GetWidgetData(toast, false)->mCountdown, 7);
    EXPECT_EQ(mMover.mMovingWidgets.size(), 1u) << "one record per widget";
    for (int i = 0; i < 39; ++i)
        mMover.Update();
    EXPECT_FALSE(Deleted(toast));
    mMover.Update();
    EXPECT_TRUE(Deleted(toast));
}

TEST_F(WidgetMoverTest, RecordsAreFoundMadeAndDropped)
{
    WidgetProbe* w = Make("w", 100, 0, 50, 50);
    EXPECT_FALSE(mMover.WillRemove(w));
    EXPECT_EQ(mMover.GetWidgetData(w, false), nullptr);
    mMover.RemoveWidget(w); // no record: nothing happens
    // With true, a missing record is made with neutral values: no countdown, no removal, no
    // direction. A second call must return the same record, since two records for one widget would
    // move it twice.
    MovingWidget* made = mMover.GetWidgetData(w, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mWidget, w);
    EXPECT_EQ(made->mCountdown, 0);
    EXPECT_FALSE(made->mRemove);
    EXPECT_EQ(made->mKind, WIDGET_SCROLL_NONE);
    EXPECT_EQ(made->mTicks, 0);
    EXPECT_EQ(mMover.GetWidgetData(w, true), made);

    // Dropped mid-slide, the widget stays where the last step put it.
    mMover.ScrollOff(w, WIDGET_SCROLL_LEFT, true);
    mMover.Update();
    const int x = w->mX;
    // Dropping the record also drops the pending removal, so a widget that was leaving for good is
    // neither moved nor deleted by later updates.
    mMover.RemoveWidget(w);
    EXPECT_FALSE(mMover.WillRemove(w));
    mMover.Update();
    EXPECT_EQ(w->mX, x);
    EXPECT_TRUE(mMover.mMovingWidgets.empty());
}

TEST_F(WidgetMoverTest, ClearDeletesLeaversAtOnceAndLeavesOthersPartWay)
{
    // One widget leaves with the remove flag and the other arrives from x = -700, heading for 0.
    // After two of seven steps the second is at about -500. Clear deletes the first without
    // waiting for its slide and leaves the second where it is, not at its target.
    WidgetProbe* leaving = MakeLoose("leaving", 0, 0, 700, 100);
    WidgetProbe* arriving = Make("arriving", 0, 200, 700, 100);
    mManager->AddWidget(leaving);
    mManager->AddWidget(arriving);
    mMover.ScrollOff(leaving, WIDGET_SCROLL_LEFT, true);
    mMover.ScrollOn(arriving, WIDGET_SCROLL_RIGHT);
    mMover.Update();
    mMover.Update();
    const int partWay = arriving->mX;
    EXPECT_LT(partWay, 0);
    mMover.Clear();
    EXPECT_TRUE(Deleted(leaving));
    EXPECT_EQ(Order(mManager), (std::vector<std::string>{"arriving"}));
    EXPECT_EQ(arriving->mX, partWay);
    EXPECT_TRUE(mMover.mMovingWidgets.empty());
    mMover.Update();
    EXPECT_EQ(arriving->mX, partWay);
    mManager->RemoveWidget(arriving);
}

TEST_F(WidgetMoverTest, LeavingWidgetGetsNoUpdatesTouchesOrFocusUntilItComesBack)
{
    WidgetProbe* screen = Make("screen", 0, 0, 1024, 768);
    screen->mLogPasses = false;
    mManager->AddWidget(screen);
    // Even without any movement, starting to leave must cut the widget off at once. The flags are
    // taken from its whole subtree and it is hidden from the mouse, so a tap meant for a departing
    // screen has no effect.
    mMover.ScrollOff(screen, WIDGET_SCROLL_NONE, false);
    EXPECT_EQ(screen->mSubtreeFlagsMod.mRemoveFlags, kFlagUpdate | kFlagMouse | kFlagFocus);
    EXPECT_FALSE(screen->mMouseVisible);
    mApp.UpdateFrames();
    EXPECT_EQ(screen->mUpdates, 0);
    TakeLog();
    Tap(500, 400);
    EXPECT_TRUE(TakeLog().empty());

    // The first slide's record still exists here. Turning it into a slide on must give back the
    // flags and the mouse visibility, or the returning screen would be dead to updates and taps.
    mMover.ScrollOn(screen, WIDGET_SCROLL_NONE);
    EXPECT_EQ(screen->mSubtreeFlagsMod.mRemoveFlags, 0);
    EXPECT_TRUE(screen->mMouseVisible);
    mApp.UpdateFrames();
    EXPECT_EQ(screen->mUpdates, 1);
    Tap(500, 400);
    std::vector<std::string> log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "screen.Down 500,400 b0 c1 over"), log.end());
    mManager->RemoveWidget(screen);
}

TEST_F(WidgetMoverTest, DeletedWidgetLeavesNoChildBehindInItsParent)
{
    WidgetProbe* panel = Make("panel", 0, 0, 500, 500);
    mManager->AddWidget(panel);
    // The widget sits inside a panel and not directly under the manager. It has to be taken out of
    // its actual parent before deletion, otherwise the panel would keep a pointer to a destroyed
    // child.
    WidgetProbe* inner = MakeLoose("inner", 10, 10, 100, 100);
    panel->AddWidget(inner);
    mMover.ScrollOff(inner, WIDGET_SCROLL_UP, true);
    for (int i = 0; i < 7; ++i)
        mMover.Update();
    EXPECT_TRUE(Deleted(inner));
    EXPECT_TRUE(panel->mChildren.empty());
    mManager->RemoveWidget(panel);
}

// The game's application steps its mover after each framework step, on its
// own clock: a slide takes 70 ms.
TEST(WidgetMoverOnTheGame, ApplicationStepsSlidesOnItsClock)
{
    // Declared before the application so that it outlives it, and moved only by Advance, so the
    // number of steps does not depend on how fast the test runs.
    TandoTest::ManualClock clock;
    GalvorApp app;
    app.mWidth = 1024;
    app.mHeight = 768;
    app.mWidgetManager->Resize(1024, 768);
    WidgetProbe::Log log;
    bool deleted = false;
    WidgetProbe* screen = new WidgetProbe(&log, "screen", 0, 0, 1024, 768);
    screen->mOnDelete = [&deleted] { deleted = true; };
    app.mWidgetManager->AddWidget(screen);
    app.Mover()->ScrollOff(screen, WIDGET_SCROLL_UP, true);

    // One step of seven upwards from 0 to -768 is 109.71 pixels, cut to -109.
    app.Process(false); // the first call runs one step
    EXPECT_EQ(app.mUpdateCount, 1);
    EXPECT_EQ(screen->mY, -109);
    // Steps are 10 ms long, so 65 ms gives six more and makes seven in all. The extra 5 ms keeps
    // the count clear of rounding at a step boundary.
    clock.Advance(0.065);
    app.Process(false);
    EXPECT_EQ(app.mUpdateCount, 7);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(app.mWidgetManager->mChildren.empty());
}

TEST(WidgetMoverOnTheGame, ShutdownDeletesWhatWasLeaving)
{
    GalvorApp app;
    WidgetProbe::Log log;
    bool deleted = false;
    WidgetProbe* screen = new WidgetProbe(&log, "screen", 0, 0, 100, 100);
    screen->mOnDelete = [&deleted] { deleted = true; };
    app.mWidgetManager->AddWidget(screen);
    app.Mover()->ScrollOff(screen, WIDGET_SCROLL_LEFT, true);
    // No update has run, so the slide is still at its start. Shutdown must finish the removal
    // itself, because no later update would come to delete the widget.
    app.Shutdown();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(app.Mover()->mMovingWidgets.empty());
}

} // namespace
