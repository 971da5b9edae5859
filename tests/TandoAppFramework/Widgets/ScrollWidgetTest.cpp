/*
 * Drives a scrolling container through touches sent by the application bridge and through fixed
 * update steps run on a hand-moved clock. A touch first goes to the widget under the finger inside
 * the client; once it turns into a drag, the view cancels that widget and moves the client
 * instead. After the release, the update steps carry the motion on by coasting, springing back or
 * easing to a target or page. The scroll offset is the client's position in the view, so it runs
 * from 0 at the top to negative values further down. Further tests read the drawn indicator bars
 * back from the vertex batch and check who deletes the client.
 */
#include "TandoAppFramework/Widgets/ScrollWidget.h"

#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Widgets/PageControl.h"
#include "TandoAppFramework/Widgets/ProxyWidget.h"
#include "TandoAppFramework/Widgets/ScrollWidgetListener.h"
#include "support/ImageDrawTestSupport.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Tando::Insets;
using Tando::ScrollWidget;
using Tando::TPoint;
using Tando::TRect;
using TandoTest::ManualClock;
using TandoTest::WidgetProbe;

namespace {

using Log = std::vector<std::string>;

class RecordingListener final : public Tando::ScrollWidgetListener {
public:
    void ScrollAnimationFinished(ScrollWidget*) override { mEvents.push_back("finished"); }
    void ScrollAnimationInterrupted(ScrollWidget*) override { mEvents.push_back("interrupted"); }
    Log mEvents;
};

// Records each call and still forwards it, so a page that is set again without changing shows up
// too.
class CountingPageControl : public Tando::PageControl {
public:
    void SetCurrentPage(int page) override
    {
        mPages.push_back(page);
        PageControl::SetCurrentPage(page);
    }
    std::vector<int> mPages;
};

// A scroll view at (100, 100), 300 x 400, over a probe client 300 x 1000 that
// holds a "button" probe at (10, 10, 50, 50). Updates run through the
// application's update with a hand-moved clock; touches go in through the
// bridge with their own timestamps.
class ScrollWidgetTest : public TandoTest::WidgetTreeFixture {
protected:
    ScrollWidgetTest()
    {
        mScroll.Resize(100, 100, 300, 400);
        mManager->AddWidget(&mScroll);
        mClient = Make("client", 0, 0, 300, 1000);
        // Keeps update steps out of the log, which the touch tests compare as a whole.
        mClient->mLogPasses = false;
        mButton = Make("button", 10, 10, 50, 50);
        mButton->mLogPasses = false;
        mClient->AddWidget(mButton);
        mScroll.AddWidget(mClient);
        // The first update only starts the clock; half a step of remainder
        // keeps later whole steps clear of rounding.
        TandoAppBridge_Update();
        mClock.Advance(0.005);
        TandoAppBridge_Update();
        // Drops whatever the setup logged, so each test starts with an empty log.
        TakeLog();
    }
    ~ScrollWidgetTest() override
    {
        // A view deletes the client it still holds when it is destroyed, as the lifetime test
        // checks, so the probes are taken out of the tree first.
        mManager->RemoveWidget(&mScroll);
        mScroll.RemoveAllWidgets(false, false);
        mClient->RemoveAllWidgets(false, false);
    }

    // Runs this many fixed update steps through the application's update,
    // at most 9 a frame so the half step carried stays clear of the frame cap.
    void Steps(int count)
    {
        while (count > 0) {
            // Steps(200), for example, runs 22 frames of 9 steps and one of 2.
            int now = std::min(count, 9);
            int before = mApp.mSteps;
            mClock.Advance(0.01 * now);
            TandoAppBridge_Update();
            // Confirms that the clock's advance became exactly the steps asked for. A failed
            // assertion here leaves this helper only, and the calling test goes on.
            ASSERT_EQ(mApp.mSteps - before, now);
            count -= now;
        }
    }

    void Send(void (*bridge)(_Touch*), int phase, float x, float y, double time)
    {
        // The touch carries the position of the one before it, which is why the last position is
        // stored only after sending.
        _Touch touch = MakeTouch(x, y, mLastX, mLastY, phase);
        touch.timestamp = time;
        bridge(&touch);
        mLastX = x;
        mLastY = y;
    }
    // The default timestamps are equal, so no time passes between the events of a gesture. Tests
    // that need a release velocity pass their own times.
    void Down(float x, float y, double time = 1.0) { Send(TandoAppBridge_TouchBegan, 0, x, y, time); }
    void Move(float x, float y, double time = 1.0) { Send(TandoAppBridge_TouchMoved, 1, x, y, time); }
    void Up(float x, float y, double time = 1.0) { Send(TandoAppBridge_TouchEnded, 3, x, y, time); }

    ManualClock mClock;
    ScrollWidget mScroll;
    WidgetProbe* mClient = nullptr;
    WidgetProbe* mButton = nullptr;
};

// ---------------------------------------------------------------------------
// Limits

TEST(ScrollWidgetLimits, FollowSizesInsetsAndMode)
{
    // The lower limit is view minus client minus the right or bottom inset, the upper one is the
    // left or top inset. With insets 5, 10, 15, 20 that gives 300 - 300 - 15 = -15 and 400 - 1000
    // - 20 = -620, up to 5 and 10. The mode leaves the limits alone and only masks the directions.
    struct Case {
        int viewW, viewH, clientW, clientH;
        Insets insets;
        ScrollWidget::ScrollMode mode;
        float minX, minY, maxX, maxY;
        // A bit set: 1 for sideways, 2 for up and down. A direction counts only if the mode allows
        // it and its lower limit is below its upper one, so a client smaller than the view (100
        // against 0) gives 0.
        int scrollable;
    } cases[] = {
        {300, 400, 300, 1000, Insets(), ScrollWidget::SCROLL_MODE_VERTICAL, 0, -600, 0, 0, 2},
        {300, 400, 200, 300, Insets(), ScrollWidget::SCROLL_MODE_BOTH, 100, 100, 0, 0, 0},
        {300, 400, 900, 1000, Insets(), ScrollWidget::SCROLL_MODE_VERTICAL, -600, -600, 0, 0, 2},
        {300, 400, 900, 1000, Insets(), ScrollWidget::SCROLL_MODE_BOTH, -600, -600, 0, 0, 3},
        {300, 400, 900, 1000, Insets(), ScrollWidget::SCROLL_MODE_NONE, -600, -600, 0, 0, 0},
        {300, 400, 300, 1000, Insets(5, 10, 15, 20), ScrollWidget::SCROLL_MODE_BOTH, -15, -620, 5, 10, 3},
        {300, 400, 300, 400, Insets(), ScrollWidget::SCROLL_MODE_BOTH, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ScrollWidget view;
        view.Resize(0, 0, c.viewW, c.viewH);
        view.mContentInsets = c.insets;
        // Not deleted here, because the view takes ownership and deletes it at the end of each
        // pass.
        Tando::Widget* client = new Tando::Widget();
        client->Resize(0, 0, c.clientW, c.clientH);
        view.AddWidget(client);
        view.SetScrollMode(c.mode);
        SCOPED_TRACE(testing::Message() << c.viewW << "x" << c.viewH << " over " << c.clientW << "x" << c.clientH);
        EXPECT_EQ(view.mMinScrollOffset, TPoint<float>(c.minX, c.minY));
        EXPECT_EQ(view.mMaxScrollOffset, TPoint<float>(c.maxX, c.maxY));
        EXPECT_EQ(view.mScrollableDirections, c.scrollable);
    }
}

TEST(ScrollWidgetLimits, OnlyTheFirstWidgetBecomesTheClientAndItIsNotTouchedDirectly)
{
    ScrollWidget view;
    view.Resize(0, 0, 100, 100);
    Tando::Widget* first = new Tando::Widget();
    Tando::Widget* second = new Tando::Widget();
    view.AddWidget(first);
    view.AddWidget(second);
    EXPECT_EQ(view.mClient, first);
    EXPECT_EQ(view.mChildren.size(), 1u);
    // With the mouse flag removed from the client's subtree, touches arrive at the view, which
    // decides whether to pass them on or to scroll.
    EXPECT_TRUE(first->mSubtreeFlagsMod.mRemoveFlags & Tando::kFlagMouse);
    // The view did not take the second widget, so it still belongs to the test.
    delete second;

    // Removing the client hands it back undeleted, and with no client there is nothing to scroll.
    view.RemoveWidget(first);
    EXPECT_EQ(view.mClient, nullptr);
    EXPECT_EQ(view.mScrollableDirections, 0);
    delete first;
}

// ---------------------------------------------------------------------------
// Dragging

TEST_F(ScrollWidgetTest, DraggingUpMovesTheClientAndCancelsTheTouchedChild)
{
    // The button sees 130 - 100 for the view - 10 for its own place = 20 on both axes.
    Down(130, 130); // over the button
    EXPECT_EQ(TakeLog(), (Log{"button.Down 20,20 b0 c1 over"}));
    EXPECT_TRUE(mButton->mIsDown);

    Move(130, 30);
    EXPECT_TRUE(mScroll.mDragging);
    // The cancel releases the button without sending it an Up, so a drag that begins on a button
    // does not count as a press.
    EXPECT_FALSE(mButton->mIsDown);
    EXPECT_EQ(mScroll.mTouchedChild, nullptr);
    EXPECT_EQ(mClient->mY, -100);
    EXPECT_TRUE(TakeLog().empty()) << "the drag goes to the view only";

    Up(130, 30);
    EXPECT_FALSE(mScroll.mDragging);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ScrollWidgetTest, ASmallMovementIsATapForTheChildUnderTheFinger)
{
    Down(130, 130);
    // The finger moves 4 pixels along the scrolling axis, too little to start a drag, so the child
    // goes on receiving the touch.
    Move(133, 134);
    Up(133, 134);
    EXPECT_EQ(TakeLog(), (Log{"button.Down 20,20 b0 c1 over", "button.Drag 23,24", "button.Up 23,24 b0 c1 over"}));
    EXPECT_EQ(mClient->mY, 0);
    EXPECT_FALSE(mButton->mIsDown);
    EXPECT_EQ(mScroll.mTouchedChild, nullptr);
}

TEST_F(ScrollWidgetTest, TheTouchedChildFollowsTheFingerOutAndBackIn)
{
    // Sideways is not a scrolling direction here, so the child keeps the touch.
    Down(130, 130);
    // The button sees x = 200 - 110 = 90, outside its width of 50, so Leave comes before the Drag.
    // On the way back Enter comes first in the same way.
    Move(200, 130);
    Move(130, 130);
    Up(130, 130);
    EXPECT_EQ(TakeLog(), (Log{"button.Down 20,20 b0 c1 over", "button.Leave", "button.Drag 90,20", "button.Enter",
                              "button.Drag 20,20", "button.Up 20,20 b0 c1 over"}));
}

TEST_F(ScrollWidgetTest, ATouchOutsideEveryInnerWidgetGoesToTheClient)
{
    // In the client this is (200, 300), well outside the button, which ends at 60 on both axes.
    Down(300, 400);
    Up(300, 400);
    EXPECT_EQ(TakeLog(), (Log{"client.Down 200,300 b0 c1 over", "client.Up 200,300 b0 c1 over"}));
}

TEST_F(ScrollWidgetTest, ADisabledWidgetUnderTheFingerGivesTheClient)
{
    // The touch falls through to the client behind the disabled button, in the client's
    // coordinates, 130 - 100 = 30.
    mButton->mDisabled = true;
    Down(130, 130);
    EXPECT_EQ(TakeLog(), (Log{"client.Down 30,30 b0 c1 over"}));
    Up(130, 130);
}

TEST_F(ScrollWidgetTest, DraggingPastTheTopBouncesHalfwayOrStops)
{
    Down(200, 200);
    Move(200, 300);
    EXPECT_EQ(mClient->mY, 50) << "half of the way past the limit";
    Up(200, 300);

    // No update step has run since the release, so the offset is still 50 and is reset by hand.
    mScroll.SetScrollOffset(TPoint<float>(0, 0), false);
    mScroll.mBounces = false;
    Down(200, 200);
    Move(200, 300);
    EXPECT_EQ(mClient->mY, 0);
    // The offset is measured from where the touch began, not from the clamped position: 100 - 200
    // = -100. Adding up the single movements after the stop at 0 would give -200.
    Move(200, 100);
    EXPECT_EQ(mClient->mY, -100);
    Move(200, -700);
    EXPECT_EQ(mClient->mY, -600) << "held at the lowest position";
    Up(200, -700);
}

TEST_F(ScrollWidgetTest, ADirectionThatCannotScrollNeverStartsADrag)
{
    Down(130, 130);
    // Client and view are both 300 wide, so both sideways limits are 0 and even 200 pixels of
    // movement start no drag.
    Move(330, 130); // sideways: the client is as wide as the view
    EXPECT_FALSE(mScroll.mDragging);
    EXPECT_EQ(mClient->mX, 0);
    EXPECT_TRUE(mButton->mIsDown) << "the child keeps the touch";
    Up(330, 130);
}

// ---------------------------------------------------------------------------
// Coasting and bouncing

TEST_F(ScrollWidgetTest, AFlickCoastsAHundredthOfTheVelocityPerUpdateAndDecays)
{
    Down(200, 400, 0.0);
    Move(200, 300, 0.1); // 100 pixels in 0.1 s: -1000 pixels per second
    Up(200, 300, 0.1);
    EXPECT_FLOAT_EQ(mScroll.mScrollVelocity.mY, -1000.0f);

    // A step moves first and decays afterwards: -1000 * 0.01 takes -100 to -110, then the velocity
    // becomes -1000 * 0.975 = -975 and the next step covers 9.75.
    Steps(1);
    EXPECT_FLOAT_EQ(mScroll.mScrollOffset.mY, -110.0f);
    EXPECT_EQ(mClient->mY, -110);
    Steps(1);
    EXPECT_FLOAT_EQ(mScroll.mScrollOffset.mY, -110.0f - 9.75f);

    int steps = 2;
    // The velocity must reach exactly 0, which decay by a factor alone would take far longer to
    // do. The bound of 1000 ends the loop should that not happen.
    while (mScroll.mScrollVelocity.mY != 0.0f && steps < 1000) {
        Steps(1);
        ++steps;
    }
    EXPECT_LT(steps, 1000) << "the velocity comes to rest";
    // Sum of the geometric series: 1000 * 0.01 / (1 - 0.975) = 400 past -100.
    EXPECT_NEAR(mScroll.mScrollOffset.mY, -500.0f, 1.0f);
}

TEST_F(ScrollWidgetTest, ReleasedPastTheTopItSpringsBack)
{
    Down(200, 200);
    Move(200, 300);
    Up(200, 300);
    ASSERT_EQ(mClient->mY, 50);
    // One step takes back a tenth of the overshoot: 50 - 5 = 45. The exact value also shows that
    // the release added no velocity of its own.
    Steps(1);
    EXPECT_FLOAT_EQ(mScroll.mScrollOffset.mY, 45.0f);
    Steps(200);
    EXPECT_NEAR(mScroll.mScrollOffset.mY, 0.0f, 0.01f);
    EXPECT_EQ(mClient->mY, 0);
}

TEST_F(ScrollWidgetTest, WithoutBouncesCoastingStopsHardAtTheLimit)
{
    mScroll.mBounces = false;
    // Five pixels before the limit, a step of 1000 * 0.01 = 10 would reach -605. It has to stop at
    // -600 and drop the velocity, or the following steps would keep pushing.
    mScroll.SetScrollOffset(TPoint<float>(0, -595), false);
    mScroll.mScrollVelocity = TPoint<float>(0, -1000);
    Steps(1);
    EXPECT_EQ(mScroll.mScrollOffset.mY, -600.0f);
    EXPECT_EQ(mScroll.mScrollVelocity.mY, 0.0f);
    Steps(5);
    EXPECT_EQ(mClient->mY, -600);
}

TEST_F(ScrollWidgetTest, NothingMovesWhileHiddenOrDisabled)
{
    mScroll.mScrollVelocity = TPoint<float>(0, -1000);
    mScroll.mDisabled = true;
    Steps(3);
    EXPECT_EQ(mScroll.mScrollOffset.mY, 0.0f);
    mScroll.mDisabled = false;
    // The full 10 pixels show that the three steps spent disabled neither moved the view nor wore
    // down its velocity.
    Steps(1);
    EXPECT_FLOAT_EQ(mScroll.mScrollOffset.mY, -10.0f);
}

// ---------------------------------------------------------------------------
// Eased scrolls, pages and rectangles

TEST_F(ScrollWidgetTest, AnEasedScrollEndsOnItsTargetAndTellsTheListener)
{
    RecordingListener listener;
    mScroll.mListener = &listener;
    mScroll.SetScrollOffset(TPoint<float>(0, -300), true);
    EXPECT_TRUE(mScroll.mAnimating);
    // Each step covers a tenth of the way still to go, here 300 * 0.1 = 30.
    Steps(1);
    EXPECT_FLOAT_EQ(mScroll.mScrollOffset.mY, -30.0f);
    Steps(200);
    EXPECT_FALSE(mScroll.mAnimating);
    // Compared exactly: steps of a tenth only approach the target, so the end of the animation has
    // to set it.
    EXPECT_EQ(mScroll.mScrollOffset.mY, -300.0f);
    EXPECT_EQ(mClient->mY, -300);
    EXPECT_EQ(listener.mEvents, (Log{"finished"}));

    // Two steps leave the offset near -300 * 0.9 * 0.9 = -243, so the scroll is still running when
    // the finger comes down and stops it.
    mScroll.SetScrollOffset(TPoint<float>(0, 0), true);
    Steps(2);
    Down(200, 200);
    EXPECT_FALSE(mScroll.mAnimating);
    EXPECT_EQ(listener.mEvents, (Log{"finished", "interrupted"}));
    Up(200, 200);
}

TEST_F(ScrollWidgetTest, ScrollRectIntoViewMovesOnlyAsFarAsNeeded)
{
    // The rectangles are in client coordinates. The second row has its bottom edge at 550, so the
    // offset becomes 400 - 550 = -150; the last has it at 700, which gives 400 - 700 = -300
    // although its top edge then leaves the view.
    struct Case {
        TRect<int> rect;
        float start, expected;
    } cases[] = {
        {TRect<int>(0, 100, 50, 50), 0, 0},       // already visible
        {TRect<int>(0, 500, 50, 50), 0, -150},    // below: its bottom edge comes to the view's
        {TRect<int>(0, 100, 50, 50), -300, -100}, // above: its top edge comes to the view's
        {TRect<int>(0, 100, 50, 600), -50, -300}, // taller than the view: the bottom edge wins
    };
    for (const Case& c : cases) {
        mScroll.SetScrollOffset(TPoint<float>(0, c.start), false);
        mScroll.ScrollRectIntoView(c.rect, false);
        EXPECT_EQ(mScroll.mScrollOffset.mY, c.expected) << c.rect.mY << "+" << c.rect.mHeight;
    }
}

// Rearranges the fixture into a sideways pager: a client 900 wide in a view 300 wide gives three
// pages, while the equal heights leave a single row.
class PagedScrollTest : public ScrollWidgetTest {
protected:
    PagedScrollTest()
    {
        mScroll.Resize(0, 0, 300, 200);
        mClient->Resize(0, 0, 900, 200);
        mScroll.SetScrollMode(ScrollWidget::SCROLL_MODE_HORIZONTAL);
        mScroll.EnablePaging(true);
        mScroll.mPageControl = &mPageControl;
        // Comes after the page control is attached and paging is on, since without paging SetPage
        // does nothing.
        mScroll.SetPage(0, 0, false);
    }
    CountingPageControl mPageControl;
};

TEST_F(PagedScrollTest, PagesFollowTheSizeAndClamp)
{
    EXPECT_EQ(mScroll.mPageSize, TPoint<float>(300, 200));
    EXPECT_EQ(mScroll.mPageCount, TPoint<int>(3, 1));
    // Both indices are clamped to the last page, (2, 0), which puts the client at -300 * 2 = -600.
    mScroll.SetPage(7, 4, false);
    EXPECT_EQ(mScroll.mCurrentPage, TPoint<int>(2, 0));
    EXPECT_EQ(mClient->mX, -600);
    mScroll.SetPage(-1, 0, false);
    EXPECT_EQ(mScroll.mCurrentPage, TPoint<int>(0, 0));

    mScroll.EnablePaging(false);
    mScroll.SetPage(1, 0, false);
    EXPECT_EQ(mScroll.mCurrentPage, TPoint<int>(0, 0)) << "without paging nothing happens";
}

TEST_F(PagedScrollTest, AReleaseSnapsByPositionOrByAFlick)
{
    // A fast release picks the neighbouring page by its direction, a slow one the page under the
    // view's centre. Row two ends at offset -100 with the centre at 100 + 150 = 250, still page 0;
    // row three at -180 with the centre at 330, page 1. The rows place the flick's threshold
    // between 30 and 50 pixels per second.
    struct Case {
        float to;
        double seconds; // for the 100-pixel... drag from 200 to `to`
        int page;
    } cases[] = {
        {100, 2.0, 1},          // -100 at -50 px/s: a flick to the next page
        {100, 100.0 / 30.0, 0}, // -30 px/s: back to page 0
        {20, 100.0, 1},         // -180, slowly: the page under the centre
        {300, 0.5, 0},          // past the first page: back
    };
    for (const Case& c : cases) {
        mScroll.SetPage(0, 0, false);
        Steps(1);
        // Forgets the call made by SetPage above, so only what the release causes is counted.
        mPageControl.mPages.clear();
        Down(200, 100, 0.0);
        Move(c.to, 100, c.seconds);
        Up(c.to, 100, c.seconds);
        SCOPED_TRACE(testing::Message() << "to " << c.to << " in " << c.seconds);
        EXPECT_EQ(mScroll.mCurrentPage.mX, c.page);
        EXPECT_TRUE(mScroll.mAnimating);
        Steps(300);
        EXPECT_FALSE(mScroll.mAnimating);
        EXPECT_EQ(mClient->mX, -300 * c.page);
        // Exactly one report for each release, even when the view returns to the page it was on.
        EXPECT_EQ(mPageControl.mPages, (std::vector<int>{c.page}));
    }
}

TEST_F(PagedScrollTest, AnEmptyPageSizeGivesNoPagesAndNoDivision)
{
    // Insets of 150 on the left and right use up the whole width of 300, so a page is 0 wide.
    // Dividing the client's width by that has to be avoided, and page 0 then rests at the left
    // inset, 150.
    mScroll.mContentInsets = Insets(150, 0, 150, 0);
    // The insets were written straight into the member, so the page size and count have to be
    // worked out again.
    mScroll.ClientSizeChanged();
    EXPECT_EQ(mScroll.mPageSize.mX, 0.0f);
    EXPECT_EQ(mScroll.mPageCount.mX, 0);
    mScroll.SetScrollOffset(TPoint<float>(-200, 0), false);
    mScroll.SnapToPage();
    EXPECT_EQ(mScroll.mCurrentPage, TPoint<int>(0, 0));
    EXPECT_EQ(mScroll.mTargetOffset, TPoint<float>(150, 0));
    EXPECT_TRUE(std::isfinite(mScroll.mTargetOffset.mX));

    // A view without any size leaves no pages on either axis, and SetPage must still end on (0,
    // 0).
    mScroll.Resize(0, 0, 0, 0);
    mScroll.SetPage(3, 3, false);
    EXPECT_EQ(mScroll.mCurrentPage, TPoint<int>(0, 0));
}

// ---------------------------------------------------------------------------
// The touched child leaving the tree

TEST_F(ScrollWidgetTest, ATouchedChildRemovedDuringTheTouchIsForgotten)
{
    WidgetProbe* doomed = MakeLoose("doomed", 100, 100, 50, 50);
    mClient->AddWidget(doomed);
    Down(220, 220);
    ASSERT_EQ(mScroll.mTouchedChild, doomed);
    delete doomed; // leaves the tree as it goes

    // A movement of one pixel is too short for a drag. Since a drag clears the touched child as
    // well, a longer one would hide whether the view noticed the deletion.
    Move(221, 221);
    EXPECT_EQ(mScroll.mTouchedChild, nullptr);
    Up(221, 221);
    TakeLog();

    // Removing the client forgets it, and a touch on the empty view is harmless.
    WidgetProbe* inner = Make("inner", 200, 200, 20, 20);
    mClient->AddWidget(inner);
    TakeLog();
    Down(310, 310);
    ASSERT_EQ(mScroll.mTouchedChild, inner);
    mScroll.RemoveWidget(mClient);
    EXPECT_EQ(mScroll.mTouchedChild, nullptr);
    // Long enough to be a drag if there were a client to scroll. The removed probe must not hear
    // of it.
    Move(310, 200);
    Up(310, 200);
    Log log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "inner.Down 10,10 b0 c1 over");
    // Other lines are tolerated here; what must not appear is a Drag or an Up for a widget that
    // has left the view.
    for (const std::string& line : log)
        EXPECT_TRUE(line.find("Drag") == std::string::npos && line.find("Up") == std::string::npos) << line;
    // Restores the tree that the fixture's destructor takes apart.
    mClient->RemoveWidget(inner);
    mScroll.AddWidget(mClient);
}

// ---------------------------------------------------------------------------
// Indicators

TEST_F(ScrollWidgetTest, IndicatorsFadeInWhilePressedStayAndFadeOut)
{
    Tando::Image image;
    image.mWidth = 5;
    image.mHeight = 7;
    mScroll.EnableIndicators(&image);
    ASSERT_NE(mScroll.mIndicatorProxy, nullptr);
    EXPECT_EQ(mScroll.mChildren.back(), mScroll.mIndicatorProxy) << "above the client";
    EXPECT_FALSE(mScroll.mIndicatorProxy->mMouseVisible);
    EXPECT_EQ(mScroll.mIndicatorProxy->GetRect(), TRect<int>(0, 0, 300, 400));

    Down(300, 300);
    // The fade-in takes 20 steps of 0.05, so after 19 the alpha is still about 0.95.
    Steps(19);
    EXPECT_LT(mScroll.mIndicatorAlpha, 1.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(mScroll.mIndicatorAlpha, 1.0f);
    Steps(30);
    Up(300, 300);

    // At 0.01 seconds a step, 99 steps fall just short of the one-second hold, and the hundredth
    // is the first to fade, by 0.02.
    Steps(99);
    EXPECT_EQ(mScroll.mIndicatorAlpha, 1.0f) << "held for a second after the release";
    Steps(1);
    EXPECT_FLOAT_EQ(mScroll.mIndicatorAlpha, 0.98f);
    Steps(48);
    EXPECT_GT(mScroll.mIndicatorAlpha, 0.0f);
    // The first of these is the fiftieth fading step, where 50 * 0.02 uses up the alpha. The
    // second gives room for rounding, as does comparing the alpha as a whole number out of 255.
    Steps(2);
    EXPECT_EQ(static_cast<int>(mScroll.mIndicatorAlpha * 255.0f), 0) << "faded out over 50 updates";

    mScroll.EnableIndicators(nullptr);
    EXPECT_EQ(mScroll.mIndicatorProxy, nullptr);
    EXPECT_FALSE(mScroll.mIndicatorsEnabled);
    EXPECT_EQ(mScroll.mChildren.size(), 1u);
}

// The indicators as the batch receives them: an 8 x 8 pattern image (on a
// 16 x 16 texture) drawn in
// three parts, its middle row stretched.
class ScrollIndicatorDrawTest : public TandoTest::ImageDrawTest {
protected:
    void SetUp() override
    {
        TandoTest::ImageDrawTest::SetUp();
        Tando::SetTextureSides(Tando::TextureSides::POWER_OF_TWO);
        // Empties the batch, so that Parts reads back only what the test itself draws.
        Tando::FlushGraphics();
    }

    struct Part {
        float x, y, w, h, srcY, srcH;
        uint32_t color;
    };
    // Turns the batched vertices back into rectangles, six vertices to each, with the texture
    // coordinates scaled to pixels of the 16 x 16 texture and rounded. It empties the batch
    // afterwards, so a second call reports only newer drawing.
    static std::vector<Part> Parts()
    {
        std::vector<TandoTest::BatchVertexF> batch = TandoTest::ReadBatch();
        std::vector<Part> parts;
        for (size_t i = 0; i + 5 < batch.size(); i += 6) {
            TandoTest::BatchQuad q = TandoTest::QuadAt(batch, static_cast<int>(i), 16, 16);
            parts.push_back(Part{q.x, q.y, q.w, q.h, std::round(q.srcY), std::round(q.srcH), batch[i].color});
        }
        Tando::FlushGraphics();
        return parts;
    }
};

TEST_F(ScrollIndicatorDrawTest, TheVerticalBarFollowsTheOffsetAndTheAlpha)
{
    // Declared before the view, so it is still alive when the view that was given its raw pointer
    // is destroyed.
    auto image = TandoTest::MakePatternImage(8, 8);
    ScrollWidget view;
    view.Resize(0, 0, 300, 400);
    Tando::Widget* client = new Tando::Widget();
    client->Resize(0, 0, 300, 1000);
    view.AddWidget(client);
    view.EnableIndicators(image.get());
    Tando::Graphics g(nullptr);

    view.DrawProxyWidget(&g, view.mIndicatorProxy);
    EXPECT_TRUE(Parts().empty()) << "nothing while the alpha is 0";

    // The bar's top moves in proportion to the offset: 600 * 400 / 1000 = 240, which is also the
    // 400 - 160 of free track. An alpha of 0.5 gives 127.5, cut to 0x7F, in all four channels, so
    // the colour is scaled along with the alpha.
    struct Case {
        float offset;
        float alpha;
        float top;
        uint32_t color;
    } cases[] = {{0, 1.0f, 0, 0xFFFFFFFFu}, {-600, 1.0f, 240, 0xFFFFFFFFu}, {-300, 0.5f, 120, 0x7F7F7F7Fu}};
    for (const Case& c : cases) {
        view.SetScrollOffset(TPoint<float>(0, c.offset), false);
        // Written directly, since no update steps run here to fade the bar in.
        view.mIndicatorAlpha = c.alpha;
        view.DrawProxyWidget(&g, view.mIndicatorProxy);
        std::vector<Part> parts = Parts();
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        ASSERT_EQ(parts.size(), 3u);
        // Bar length 400 * 400 / 1000 = 160 at the right edge.
        const float ys[3] = {c.top, c.top + 3, c.top + 156};
        // The heights add up to the bar, 3 + 153 + 4 = 160, and the source rows to the image, 3 +
        // 1 + 4 = 8. Only the single middle row is stretched; the two ends keep their size.
        const float hs[3] = {3, 153, 4};
        const float srcYs[3] = {0, 3, 4};
        const float srcHs[3] = {3, 1, 4};
        for (int i = 0; i < 3; ++i) {
            // The bar is as wide as the image and sits against the right edge: 300 - 8 = 292.
            EXPECT_EQ(parts[i].x, 292.0f);
            EXPECT_EQ(parts[i].w, 8.0f);
            EXPECT_EQ(parts[i].y, ys[i]) << i;
            EXPECT_EQ(parts[i].h, hs[i]) << i;
            EXPECT_EQ(parts[i].srcY, srcYs[i]) << i;
            EXPECT_EQ(parts[i].srcH, srcHs[i]) << i;
            EXPECT_EQ(parts[i].color, c.color) << i;
        }
    }
    EXPECT_FALSE(g.GetColorizeImages()) << "the context's colourising is put back";
}

TEST(ScrollWidgetLifetime, DestructionDeletesTheClientAndTheProxy)
{
    // Both are declared outside the inner scope because the probe still uses them while the view's
    // destructor deletes it.
    Log log;
    bool deleted = false;
    {
        ScrollWidget view;
        view.Resize(0, 0, 100, 100);
        WidgetProbe* client = new WidgetProbe(&log, "client", 0, 0, 100, 300);
        client->mOnDelete = [&deleted] { deleted = true; };
        view.AddWidget(client);
        Tando::Image image;
        image.mWidth = 3;
        image.mHeight = 3;
        view.EnableIndicators(&image);
    }
    EXPECT_TRUE(deleted);
}

} // namespace
