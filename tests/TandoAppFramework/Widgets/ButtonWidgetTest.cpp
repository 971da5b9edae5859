/*
 * Drives a button with simulated touches and direct Draw calls, then checks what its listener
 * hears and which images it asks for. The fixture puts button 7 into a widget tree; Began, Moved
 * and Ended feed touches in, and UpdateFrame advances ticks and fades. Callbacks become strings in
 * the listener's log, so a test compares their order as well as their content. The drawing tests
 * set the button's fields by hand and read the calls stored by the overridden DrawButtonImage.
 * Both records grow until they are emptied, so a test that draws twice clears the call list in
 * between.
 */
#include "TandoAppFramework/Widgets/ButtonWidget.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"
#include "support/FixedMetricsFont.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tando::ButtonWidget;
using Tando::Image;
using Tando::TRect;

namespace {

class RecordingButtonListener final : public Tando::ButtonListener {
public:
    std::vector<std::string> mLog;
    using Tando::ButtonListener::ButtonPress;
    // Overriding one overload hides the base class's other ButtonPress overloads, so the
    // using-declaration beside it keeps them callable on this type.
    void ButtonPress(int id, int count) override
    {
        mLog.push_back("Press " + std::to_string(id) + " c" + std::to_string(count));
    }
    void ButtonDepress(int id) override { mLog.push_back("Depress " + std::to_string(id)); }
    void ButtonDownTick(int id) override { mLog.push_back("Tick " + std::to_string(id)); }
    void ButtonMouseEnter(int id) override { mLog.push_back("Enter " + std::to_string(id)); }
    void ButtonMouseLeave(int id) override { mLog.push_back("Leave " + std::to_string(id)); }
};

// Records which state images a draw would put where, so the look can be
// checked without GL.
class DrawRecordingButton : public ButtonWidget {
public:
    using ButtonWidget::ButtonWidget;
    struct Call {
        Image* image;
        TRect<int> rect;
        int x;
        int y;
        bool colorize;
        int alpha;
    };
    std::vector<Call> mCalls;
    // Stores the request instead of passing it to the base class. The colourise flag and alpha are
    // read from g at the moment of the call, because Draw may change them again before it returns.
    void DrawButtonImage(Tando::Graphics* g, Image* image, const TRect<int>& rect, int x, int y) override
    {
        mCalls.push_back(Call{image, rect, x, y, g->GetColorizeImages(), g->GetColor().mAlpha});
    }
};

class ButtonWidgetTest : public TandoTest::WidgetTreeFixture {
protected:
    // The button covers x 100 to 299 and y 100 to 149, so a touch at (150, 120) is on it and one
    // at (400, 120) is off it.
    ButtonWidgetTest()
        : mButton(7, &mListener)
    {
        mButton.Resize(100, 100, 200, 50);
        mManager->AddWidget(&mButton);
    }
    // The manager's child list holds plain pointers, so the button has to leave it before the
    // member is destroyed.
    ~ButtonWidgetTest() override { mManager->RemoveWidget(&mButton); }

    // Swapping with an empty vector returns the log and clears it in one step, so a later call
    // returns just the events since this one.
    std::vector<std::string> TakeButtonLog()
    {
        std::vector<std::string> log;
        log.swap(mListener.mLog);
        return log;
    }

    // Declared before the button that is given its address, so it is built first and destroyed
    // last.
    RecordingButtonListener mListener;
    DrawRecordingButton mButton;
};

typedef std::vector<std::string> Lines;

// Each frame gives one tick while the finger is held over the button and none while it is off.
// Began gives Enter and Press, the first frame Tick, sliding off Leave, coming back Enter and
// another Tick, and the release Depress followed by Leave. Press is not repeated on the way back.
TEST_F(ButtonWidgetTest, SlidingOffAndBackOnStillFiresOnceOnRelease)
{
    Began(150, 120);
    mManager->UpdateFrame();
    Moved(400, 120); // off the button
    mManager->UpdateFrame();
    Moved(160, 120); // back on
    mManager->UpdateFrame();
    Ended(160, 120);
    mManager->UpdateFrame();

    EXPECT_EQ(TakeButtonLog(),
              (Lines{"Enter 7", "Press 7 c1", "Tick 7", "Leave 7", "Enter 7", "Tick 7", "Depress 7", "Leave 7"}));
}

TEST_F(ButtonWidgetTest, ReleaseAfterSlidingOffDoesNotFire)
{
    Began(150, 120);
    Moved(400, 120);
    Ended(400, 120);
    EXPECT_EQ(TakeButtonLog(), (Lines{"Enter 7", "Press 7 c1", "Leave 7"}));
}

// Disabling the button in the middle of a press cancels it: the listener still gets Leave, so
// Enter and Leave stay paired, but no Depress arrives.
TEST_F(ButtonWidgetTest, ReleaseForcedByTheManagerDoesNotFire)
{
    Began(150, 120);
    mButton.SetDisabled(true);
    Ended(150, 120);
    EXPECT_EQ(TakeButtonLog(), (Lines{"Enter 7", "Press 7 c1", "Leave 7"}));
    EXPECT_FALSE(mButton.IsButtonDown());
}

TEST_F(ButtonWidgetTest, ReleaseWhileTheApplicationLacksFocusDoesNotFire)
{
    // Focus is already gone before the touch begins, yet Enter and Press are still reported.
    // Depress is the callback that is withheld.
    mManager->mHasFocus = false;
    Began(150, 120);
    Ended(150, 120);
    EXPECT_EQ(TakeButtonLog(), (Lines{"Enter 7", "Press 7 c1", "Leave 7"}));
}

TEST_F(ButtonWidgetTest, IsButtonDownOnlyWhileHeldOverIt)
{
    EXPECT_FALSE(mButton.IsButtonDown());
    Began(150, 120);
    EXPECT_TRUE(mButton.IsButtonDown());
    Moved(400, 120);
    EXPECT_FALSE(mButton.IsButtonDown());
    Ended(400, 120);
}

TEST_F(ButtonWidgetTest, HoverFadesOutTickByTickAfterTheFingerLeaves)
{
    mButton.mOverAlphaFadeOutSpeed = 0.1;
    Began(150, 120);
    EXPECT_EQ(mButton.mOverAlpha, 0.0); // no fade-in: the over image shows at full strength
    Moved(400, 120);
    // Sliding off starts the fade at full strength; the value drops from here by the fade-out
    // speed on each frame.
    EXPECT_EQ(mButton.mOverAlpha, 1.0);
    Ended(400, 120);

    std::vector<double> alphas;
    // Eleven frames for a fade of ten steps of 0.1: the tenth lands within 1e-9 of zero, and the
    // eleventh is needed to reach zero exactly.
    for (int i = 0; i < 11; ++i) {
        mManager->UpdateFrame();
        alphas.push_back(mButton.mOverAlpha);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(alphas[static_cast<size_t>(i)], 0.9 - 0.1 * i, 1e-9) << i;
    // Subtracting tenths leaves a rounding residue; the clamp ends it at exactly 0.
    EXPECT_EQ(alphas[10], 0.0);
}

TEST_F(ButtonWidgetTest, HoverFadesInWhileOver)
{
    // With 0.4 added per frame the values run 0.4, 0.8, then 1.2 cut to 1.0, where they stay. The
    // clamped values can therefore be compared exactly, the first two just nearly.
    mButton.mOverAlphaFadeInSpeed = 0.4;
    Began(150, 120);
    std::vector<double> alphas;
    for (int i = 0; i < 4; ++i) {
        mManager->UpdateFrame();
        alphas.push_back(mButton.mOverAlpha);
    }
    EXPECT_NEAR(alphas[0], 0.4, 1e-9);
    EXPECT_NEAR(alphas[1], 0.8, 1e-9);
    EXPECT_EQ(alphas[2], 1.0);
    EXPECT_EQ(alphas[3], 1.0);
    Ended(150, 120);
}

TEST_F(ButtonWidgetTest, CelRectanglesDrawEveryStateFromTheOneImage)
{
    Image strip;
    mButton.mButtonImage = &strip;
    // Four cels of 200 x 50 lie side by side in one image, so the left edge of the source
    // rectangle is enough to tell which state was drawn.
    mButton.mNormalRect = TRect<int>(0, 0, 200, 50);
    mButton.mOverRect = TRect<int>(200, 0, 200, 50);
    mButton.mDownRect = TRect<int>(400, 0, 200, 50);
    mButton.mDisabledRect = TRect<int>(600, 0, 200, 50);
    Tando::Graphics g;

    struct Case {
        const char* name;
        bool over;
        bool down;
        bool disabled;
        int celX;
    };
    const Case cases[] = {
        {"normal", false, false, false, 0},
        {"over", true, false, false, 200},
        {"down", true, true, false, 400},
        {"disabled", false, false, true, 600},
    };
    for (const Case& c : cases) {
        // The state is written straight into the fields, so no touch or listener call is involved.
        // The pressed row sets both flags, since a button that is down but not under the finger
        // does not count as pressed.
        mButton.mIsOver = c.over;
        mButton.mIsDown = c.down;
        mButton.mDisabled = c.disabled;
        mButton.mCalls.clear();
        mButton.Draw(&g);
        ASSERT_EQ(mButton.mCalls.size(), 1u) << c.name;
        EXPECT_EQ(mButton.mCalls[0].rect.mX, c.celX) << c.name;
        EXPECT_EQ(mButton.mCalls[0].x, 0) << c.name;
        EXPECT_EQ(mButton.mCalls[0].y, 0) << c.name;
    }
    // Undoes the hand-made state, so that the fixture's destructor removes an idle button.
    mButton.mIsOver = mButton.mIsDown = mButton.mDisabled = false;
}

// With no image for the pressed state, the press is shown by moving the picture one pixel right
// and down. The over image is preferred once there is one, and the normal image stands in until
// then.
TEST_F(ButtonWidgetTest, PressedButtonWithoutDownStateShiftsItsOverOrNormalState)
{
    Image normal;
    Image over;
    mButton.mButtonImage = &normal;
    mButton.mIsOver = true;
    mButton.mIsDown = true;
    Tando::Graphics g;

    mButton.Draw(&g);
    ASSERT_EQ(mButton.mCalls.size(), 1u);
    EXPECT_EQ(mButton.mCalls[0].image, &normal);
    EXPECT_EQ(mButton.mCalls[0].x, 1);
    EXPECT_EQ(mButton.mCalls[0].y, 1);

    mButton.mOverImage = &over;
    mButton.mCalls.clear();
    mButton.Draw(&g);
    ASSERT_EQ(mButton.mCalls.size(), 1u);
    EXPECT_EQ(mButton.mCalls[0].image, &over);
    EXPECT_EQ(mButton.mCalls[0].x, 1);

    // Inverted: the held button looks unpressed, the idle one pressed.
    mButton.mInverted = true;
    mButton.mCalls.clear();
    mButton.Draw(&g);
    ASSERT_EQ(mButton.mCalls.size(), 1u);
    EXPECT_EQ(mButton.mCalls[0].x, 0);
    mButton.mIsOver = mButton.mIsDown = false;
}

TEST_F(ButtonWidgetTest, FadingHoverDrawsNormalThenColourisedOver)
{
    Image normal;
    Image over;
    mButton.mButtonImage = &normal;
    mButton.mOverImage = &over;
    mButton.mOverAlpha = 0.5;
    Tando::Graphics g;

    mButton.Draw(&g);
    ASSERT_EQ(mButton.mCalls.size(), 2u);
    EXPECT_EQ(mButton.mCalls[0].image, &normal);
    EXPECT_FALSE(mButton.mCalls[0].colorize);
    EXPECT_EQ(mButton.mCalls[1].image, &over);
    EXPECT_TRUE(mButton.mCalls[1].colorize);
    // Half strength is 0.5 * 255 = 127.5, cut down to 127.
    EXPECT_EQ(mButton.mCalls[1].alpha, 127);
    // Draw has to switch colourising off again, or whatever is drawn next with the same Graphics
    // would be tinted too.
    EXPECT_FALSE(g.GetColorizeImages());

    // At full strength the normal state is not drawn under it.
    mButton.mOverAlpha = 1.0;
    mButton.mCalls.clear();
    mButton.Draw(&g);
    ASSERT_EQ(mButton.mCalls.size(), 1u);
    EXPECT_EQ(mButton.mCalls[0].image, &over);
    mButton.mOverAlpha = 0.0;
}

TEST_F(ButtonWidgetTest, NoDrawDrawsNothingButStillTakesTouches)
{
    Image normal;
    mButton.mButtonImage = &normal;
    mButton.mNoDraw = true;
    Tando::Graphics g;
    mButton.Draw(&g);
    EXPECT_TRUE(mButton.mCalls.empty());

    Tap(150, 120);
    EXPECT_EQ(TakeButtonLog(), (Lines{"Enter 7", "Press 7 c1", "Depress 7", "Leave 7"}));
}

TEST_F(ButtonWidgetTest, SetFontKeepsItsOwnCopy)
{
    auto* font = new TandoTest::FixedMetricsFont(9);
    mButton.SetFont(font);
    ASSERT_NE(mButton.mFont, nullptr);
    EXPECT_NE(mButton.mFont, font);
    delete font;
    // Read after the caller's font is deleted, so the width must come from the button's copy: two
    // characters of 9 make 18.
    EXPECT_EQ(mButton.mFont->StringWidth(L"ab"), 18);
}

TEST_F(ButtonWidgetTest, LinkTakesTouchesLikeAButton)
{
    // The link gets its own listener and a place away from button 7, so the events in this log can
    // come from the link alone.
    RecordingButtonListener listener;
    Tando::HyperlinkWidget link(9, &listener);
    EXPECT_TRUE(link.mShowFinger);
    link.Resize(500, 500, 100, 30);
    mManager->AddWidget(&link);
    Tap(520, 510);
    EXPECT_EQ(listener.mLog, (Lines{"Enter 9", "Press 9 c1", "Depress 9", "Leave 9"}));
    // The link is a local, so it has to leave the manager before the test returns.
    mManager->RemoveWidget(&link);
}

} // namespace
