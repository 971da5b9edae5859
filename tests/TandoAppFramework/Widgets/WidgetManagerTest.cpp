/*
 * Feeds simulated touches to the widget manager and checks which widgets hear of them, in what
 * order and in what coordinates. Most tests hang a small tree under the manager, move one finger
 * across it and compare the probes' shared log with an exact sequence. TakeLog returns the entries
 * and empties the log, so a comparison covers just what happened since the previous call. Later
 * tests remove widgets from inside their own handlers, during a touch, a focus change or an
 * update, and check that the manager lets go of its held, hovered and focused pointers.
 */
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/Widgets/Widget.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Tando::FlagsMod;
using TandoTest::WidgetProbe;

namespace {

using Log = std::vector<std::string>;

// Log entries give the widget's name, the event, the position in the widget's own coordinates,
// then b for the button, c for the click count, and "over" if the widget was hovered at that
// moment. The button starts at 100,100, so a touch at 150,150 arrives as 50,50.
class WidgetManagerTest : public TandoTest::WidgetTreeFixture {
protected:
    // A screen filling the display (not touchable itself) with a button on it
    // and an empty area beside it.
    void SetUpScreen()
    {
        mScreen = Make("screen", 0, 0, 1024, 768);
        // If the screen were touchable, it would be hit wherever no child is, and no touch could
        // land on nothing. Its children are still hit-tested.
        mScreen->mMouseVisible = false;
        mButton = Make("button", 100, 100, 200, 100);
        mOther = Make("other", 400, 100, 200, 100);
        mManager->AddWidget(mScreen);
        mScreen->AddWidget(mButton);
        mScreen->AddWidget(mOther);
        // Silences the Update and Draw entries, so a frame step adds nothing to a touch log. Added
        // and Removed are logged regardless.
        for (WidgetProbe* w : {mScreen, mButton, mOther})
            w->mLogPasses = false;
        TakeLog();
    }

    WidgetProbe* mScreen = nullptr;
    WidgetProbe* mButton = nullptr;
    WidgetProbe* mOther = nullptr;
};

TEST_F(WidgetManagerTest, StartsIdle)
{
    EXPECT_EQ(mManager->mManager, mManager);
    EXPECT_EQ(mManager->mParent, nullptr);
    EXPECT_EQ(mManager->mApp, &mApp);
    EXPECT_EQ(mManager->mWidgetFlags, 0x3D);
    EXPECT_EQ(mManager->GetWidgetFlags(), 0x3D);
    EXPECT_EQ(mManager->mDefaultBelowModalFlagsMod.mRemoveFlags, 0x30);
    EXPECT_EQ(mManager->mMouseX, -1);
    EXPECT_EQ(mManager->mMouseY, -1);
    EXPECT_EQ(mManager->mMinDeferredPriority, 0x7FFFFFFF);
    EXPECT_TRUE(mManager->mHasFocus);
    EXPECT_EQ(mManager->GetRect(), Tando::TRect<int>(0, 0, 1024, 768));
    EXPECT_FALSE(mManager->IsRightButtonDown());

    // Without application focus mLostFocusFlagsMod takes effect as well: 0x3D without the mouse
    // bit 0x10 gives 0x2D.
    mManager->mHasFocus = false;
    mManager->mLostFocusFlagsMod = FlagsMod(0, Tando::kFlagMouse);
    EXPECT_EQ(mManager->GetWidgetFlags(), 0x2D);
}

// ---------------------------------------------------------------------------
// Capture, enter and leave

TEST_F(WidgetManagerTest, ATapEntersPressesReleasesAndThenLeaves)
{
    // The mouse-style calls get truncated positions while the touch record keeps the fraction:
    // 150.75 minus 100 is 50.75, logged as 50. Enter and Move come before Down, so the widget
    // already counts as hovered when the press arrives.
    SetUpScreen();
    _Touch began = Began(150.75f, 120.5f);
    EXPECT_EQ(TakeLog(), (Log{"button.Enter", "button.Move 50,20", "button.Down 50,20 b0 c1 over"}));
    EXPECT_FLOAT_EQ(began.location.mX, 50.75f) << "the record is moved into the widget's coordinates";
    EXPECT_FLOAT_EQ(began.location.mY, 20.5f);
    EXPECT_FLOAT_EQ(began.previousLocation.mX, 50.75f);
    EXPECT_EQ(mManager->mHeldWidget, mButton);
    EXPECT_TRUE(mButton->mIsDown);
    EXPECT_TRUE(mButton->mIsOver);
    EXPECT_EQ(mManager->mHeldButtons, 1);
    EXPECT_EQ(mManager->mPressedButtons, 1);

    _Touch ended = Ended(160, 130);
    EXPECT_EQ(TakeLog(), (Log{"button.Up 60,30 b0 c1 over", "button.Leave"}))
        << "the release still sees the finger over the button";
    EXPECT_FLOAT_EQ(ended.previousLocation.mX, 50.75f);
    EXPECT_EQ(mManager->mHeldWidget, nullptr);
    EXPECT_EQ(mManager->mOverWidget, nullptr);
    EXPECT_FALSE(mButton->mIsDown);
    EXPECT_FALSE(mButton->mIsOver);
    EXPECT_EQ(mManager->mMouseX, -1);
    EXPECT_EQ(mManager->mMouseY, -1);
    EXPECT_EQ(mManager->mHeldButtons, 0);
    EXPECT_EQ(mManager->mPressedButtons, 0);
}

TEST_F(WidgetManagerTest, SlidingOffAndBackOnKeepsTheCapture)
{
    // While the button is held, moves reach it as Drag wherever the finger is. Enter and Leave
    // test the finger against the held widget alone and follow the Drag of the same move, so a
    // drag handler still sees the earlier hover state.
    SetUpScreen();
    Began(150, 150);
    TakeLog();

    _Touch moved = Moved(450, 150); // over the other widget
    EXPECT_EQ(TakeLog(), (Log{"button.Drag 350,50", "button.Leave"})) << "no other widget is hovered";
    EXPECT_FLOAT_EQ(moved.previousLocation.mX, 50);
    Moved(460, 150);
    EXPECT_EQ(TakeLog(), (Log{"button.Drag 360,50"}));
    Moved(-20, 30); // off the screen's widgets altogether
    EXPECT_EQ(TakeLog(), (Log{"button.Drag -120,-70"}));
    Moved(120, 110);
    EXPECT_EQ(TakeLog(), (Log{"button.Drag 20,10", "button.Enter"}));
    Moved(121, 110);
    EXPECT_EQ(TakeLog(), (Log{"button.Drag 21,10"})) << "a move over the hovered widget enters it once only";
    Moved(500, 150);
    Ended(500, 150);
    EXPECT_EQ(TakeLog(), (Log{"button.Drag 400,50", "button.Leave", "button.Up 400,50 b0 c1"}))
        << "released elsewhere: not over the button, and no other widget hears of it";
}

TEST_F(WidgetManagerTest, ATouchBeganOnNothingCapturesNothing)
{
    // Capture is decided when the touch begins. At 50,50 there is just the untouchable screen, so
    // mHeldWidget stays null for the whole touch, while mHeldButtons is set until the finger
    // lifts.
    SetUpScreen();
    Began(50, 50);
    Moved(150, 150);
    Moved(160, 150);
    EXPECT_TRUE(TakeLog().empty()) << "a slide over a widget does not enter it";
    EXPECT_EQ(mManager->mHeldWidget, nullptr);
    EXPECT_EQ(mManager->mHeldButtons, 1);
    Ended(160, 150);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(mManager->mHeldButtons, 0);
    EXPECT_EQ(mManager->mMouseX, -1);
}

TEST_F(WidgetManagerTest, ACancelledTouchKeepsTheCapture)
{
    // Cancelling sends no release, so the button stays held and hovered. The next touch moves the
    // hover to the widget under it, at 450-400 = 50, but its press goes to the button at 450-100 =
    // 350.
    SetUpScreen();
    Began(150, 150);
    TandoAppBridge_TouchesCancelled();
    EXPECT_EQ(mManager->mHeldWidget, mButton);
    TakeLog();

    Began(450, 150);
    EXPECT_EQ(TakeLog(), (Log{"button.Leave", "other.Enter", "other.Move 50,50", "button.Down 350,50 b0 c1"}))
        << "the next touch goes to the held widget wherever it lands";
    Ended(450, 150);
    EXPECT_EQ(TakeLog(), (Log{"button.Up 350,50 b0 c1", "other.Leave"}));
}

TEST_F(WidgetManagerTest, TouchesReachWidgetsInTheirOwnCoordinatesThroughNesting)
{
    // The knob's origin on the display is the sum of the offsets up the tree, 500+40 and 300+50,
    // so 545.5,355.25 becomes 5.5,5.25.
    SetUpScreen();
    WidgetProbe* panel = Make("panel", 500, 300, 300, 300);
    WidgetProbe* knob = Make("knob", 40, 50, 20, 20);
    mScreen->AddWidget(panel);
    panel->AddWidget(knob);
    TakeLog();
    Began(545.5f, 355.25f);
    _Touch moved = Moved(550, 360);
    EXPECT_EQ(TakeLog(), (Log{"knob.Enter", "knob.Move 5,5", "knob.Down 5,5 b0 c1 over", "knob.Drag 10,10"}));
    EXPECT_FLOAT_EQ(moved.previousLocation.mX, 5.5f);
    EXPECT_FLOAT_EQ(moved.previousLocation.mY, 5.25f);
    Ended(550, 360);
}

TEST_F(WidgetManagerTest, ShowFingerFollowsEnterAndLeave)
{
    SetUpScreen();
    mButton->mShowFinger = true;
    Tap(150, 150);
    EXPECT_EQ(TakeLog(), (Log{"button.Enter", "button.FingerOn", "button.Move 50,50", "button.Down 50,50 b0 c1 over",
                              "button.Up 50,50 b0 c1 over", "button.Leave", "button.FingerOff"}));
}

TEST_F(WidgetManagerTest, TheLaterOfTwoOverlappingWidgetsIsHit)
{
    // 160,160 lies inside both the cover and the button; the hit test takes the child that comes
    // last in the order, which BringToFront changes below.
    SetUpScreen();
    WidgetProbe* cover = Make("cover", 150, 150, 100, 100);
    mScreen->AddWidget(cover);
    TakeLog();
    Tap(160, 160);
    Log log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "cover.Enter");
    mScreen->BringToFront(mButton);
    TakeLog();
    Tap(160, 160);
    EXPECT_EQ(TakeLog().front(), "button.Enter");
}

TEST_F(WidgetManagerTest, ADisabledWidgetShieldsWhatLiesBelowIt)
{
    SetUpScreen();
    WidgetProbe* cover = Make("cover", 150, 150, 100, 100);
    mScreen->AddWidget(cover);
    // The hit test still finds the disabled cover and stops there instead of falling through to
    // the button, so the tap is lost.
    cover->SetDisabled(true);
    TakeLog();
    Tap(160, 160);
    EXPECT_TRUE(TakeLog().empty());
}

// ---------------------------------------------------------------------------
// Focus

TEST_F(WidgetManagerTest, FocusGoesOnlyToWidgetsThatWantIt)
{
    SetUpScreen();
    WidgetProbe* field = Make("field", 100, 300, 200, 50);
    WidgetProbe* field2 = Make("field2", 400, 300, 200, 50);
    // A press moves the focus only to a widget with mWantsFocus set. A direct SetFocus call does
    // not consult the flag, which later tests rely on.
    field->mWantsFocus = true;
    field2->mWantsFocus = true;
    mScreen->AddWidget(field);
    mScreen->AddWidget(field2);
    for (WidgetProbe* w : {field, field2})
        w->mLogPasses = false;

    Tap(110, 310);
    EXPECT_EQ(mManager->mFocusWidget, field);
    EXPECT_TRUE(field->mHasFocus);
    Tap(150, 150);
    EXPECT_EQ(mManager->mFocusWidget, field) << "touching a widget that does not want focus leaves it";
    TakeLog();
    // The focus changes between hover and press: the old widget loses it before the new one gains
    // it, and Down finds the new widget already focused.
    Began(410, 310);
    EXPECT_EQ(TakeLog(), (Log{"field2.Enter", "field2.Move 10,10", "field.LostFocus", "field2.GotFocus",
                              "field2.Down 10,10 b0 c1 over"}));
    Ended(410, 310);
    mManager->SetFocus(field2);
    EXPECT_TRUE(std::find(mLog.begin(), mLog.end(), "field2.GotFocus") == mLog.end()) << "already focused";

    // Not part of the manager's tree, so asking to focus it clears the focus instead of leaving it
    // on field2.
    WidgetProbe* detached = Make("detached");
    mManager->SetFocus(detached);
    EXPECT_EQ(mManager->mFocusWidget, nullptr) << "a widget outside this tree takes no focus";
    EXPECT_FALSE(field2->mHasFocus);

    mManager->SetFocus(field);
    mManager->mHasFocus = false;
    mManager->SetFocus(field2);
    EXPECT_EQ(mManager->mFocusWidget, field2);
    EXPECT_FALSE(field2->mHasFocus) << "without application focus the widget is not told";
}

// ---------------------------------------------------------------------------
// Modal layers

TEST_F(WidgetManagerTest, AModalLayerReleasesTheHeldWidgetAndTakesTheFocusBelowIt)
{
    SetUpScreen();
    WidgetProbe* field = Make("field", 100, 300, 200, 50);
    field->mWantsFocus = true;
    mScreen->AddWidget(field);
    field->mLogPasses = false;
    Tap(110, 310);
    ASSERT_EQ(mManager->mFocusWidget, field);
    Began(150, 150);
    Moved(155, 150);
    TakeLog();

    WidgetProbe* dialog = Make("dialog", 300, 200, 400, 300);
    dialog->mLogPasses = false;
    mManager->AddWidget(dialog);
    mManager->AddBaseModal(dialog);
    // Leave comes before the forced Up, so the release carries no "over". Its position is the last
    // one known, 155 minus 100, not the place where the touch began.
    EXPECT_EQ(TakeLog(), (Log{"dialog.Added", "button.Leave", "button.Up 55,50 b0 c1", "field.LostFocus"}));
    EXPECT_EQ(mManager->mHeldWidget, nullptr);
    EXPECT_EQ(mManager->mHeldButtons, 0);
    EXPECT_FALSE(mButton->mIsDown);

    Moved(160, 150);
    Ended(160, 150);
    EXPECT_TRUE(TakeLog().empty()) << "the capture is over";

    Tap(150, 150);
    EXPECT_TRUE(TakeLog().empty()) << "below the layer nothing takes touches";
    Tap(310, 210);
    EXPECT_EQ(TakeLog().size(), 5u) << "the dialog does";

    // Widgets below keep updating and drawing.
    mButton->mLogPasses = true;
    mManager->UpdateFrame();
    mManager->DrawScreen();
    EXPECT_EQ(TakeLog(), (Log{"button.Update", "button.Draw"}));
}

TEST_F(WidgetManagerTest, NestedLayersComeOffInReverseOrder)
{
    SetUpScreen();
    WidgetProbe* field = Make("field", 100, 300, 200, 50);
    field->mWantsFocus = true;
    mScreen->AddWidget(field);
    mManager->SetFocus(field);
    WidgetProbe* first = Make("first", 0, 0, 500, 500);
    WidgetProbe* second = Make("second", 0, 0, 400, 400);
    mManager->AddWidget(first);
    // AddBaseModal saves the current layer and focus on mPreModalStack before it clears the focus.
    // For the first layer that is no layer and the field; for the second it is the first layer and
    // no focus.
    mManager->AddBaseModal(first);
    EXPECT_EQ(mManager->mFocusWidget, nullptr);
    mManager->AddWidget(second);
    mManager->AddBaseModal(second);
    EXPECT_EQ(mManager->mBaseModalWidget, second);
    EXPECT_EQ(mManager->mPreModalStack.size(), 2u);

    mManager->RemoveBaseModal(first);
    EXPECT_EQ(mManager->mBaseModalWidget, second) << "a layer that is not on top is ignored";

    Tap(10, 10);
    EXPECT_EQ(mManager->GetWidgetAt(10, 10, nullptr, nullptr), second);
    mManager->RemoveBaseModal(second);
    EXPECT_EQ(mManager->mBaseModalWidget, first);
    EXPECT_EQ(mManager->mPreModalStack.size(), 1u);
    EXPECT_EQ(mManager->mFocusWidget, nullptr) << "the first layer had no focus to give back";
    mManager->RemoveWidget(second);
    EXPECT_EQ(mManager->GetWidgetAt(10, 10, nullptr, nullptr), first);
    // The field lies under 150,310 too, but first is 500 by 500 and was added to the manager
    // later, so it covers the field until it is removed.
    EXPECT_EQ(mManager->GetWidgetAt(150, 310, nullptr, nullptr), first);

    TakeLog();
    mManager->RemoveBaseModal(first);
    EXPECT_EQ(mManager->mBaseModalWidget, nullptr);
    EXPECT_TRUE(mManager->mPreModalStack.empty());
    EXPECT_EQ(mManager->mFocusWidget, field) << "the focus from before the first layer returns";
    EXPECT_EQ(TakeLog(), (Log{"field.GotFocus"}));
    mManager->RemoveWidget(first);
    EXPECT_EQ(mManager->GetWidgetAt(150, 310, nullptr, nullptr), field);
}

TEST_F(WidgetManagerTest, FocusTakenWhileALayerIsUpIsKeptWhenItComesOff)
{
    SetUpScreen();
    WidgetProbe* field = Make("field", 100, 300, 200, 50);
    mScreen->AddWidget(field);
    mManager->SetFocus(field);
    WidgetProbe* dialog = Make("dialog", 0, 0, 50, 50);
    WidgetProbe* entry = Make("entry", 0, 0, 10, 10);
    mManager->AddWidget(dialog);
    dialog->AddWidget(entry);
    mManager->AddBaseModal(dialog);
    mManager->SetFocus(entry);
    // The saved focus is put back only if nothing has the focus; here entry has it, so the field
    // is passed over.
    mManager->RemoveBaseModal(dialog);
    EXPECT_EQ(mManager->mFocusWidget, entry);
}

TEST_F(WidgetManagerTest, AChangeThatKeepsTouchDropsNothing)
{
    SetUpScreen();
    Began(150, 150);
    WidgetProbe* overlay = Make("overlay", 0, 0, 10, 10);
    mManager->AddWidget(overlay);
    TakeLog();
    // The second argument names the flags taken away. The widgets below lose focus but keep the
    // mouse flag, so the running touch keeps its capture and ends with a normal release over the
    // button.
    mManager->AddBaseModal(overlay, FlagsMod(Tando::kFlagMarkDirty, Tando::kFlagFocus));
    EXPECT_EQ(mManager->mHeldWidget, mButton);
    EXPECT_TRUE(TakeLog().empty());
    Ended(150, 150);
    EXPECT_EQ(TakeLog(), (Log{"button.Up 50,50 b0 c1 over", "button.Leave"}));
}

// ---------------------------------------------------------------------------
// Forced releases

TEST_F(WidgetManagerTest, ForcedReleasesMapEachHeldButton)
{
    SetUpScreen();
    WidgetProbe* panel = Make("panel", 500, 300, 300, 300);
    WidgetProbe* knob = Make("knob", 40, 50, 20, 20);
    mScreen->AddWidget(panel);
    panel->AddWidget(knob);
    Began(545, 355);
    TakeLog();
    // Each set bit of the mask releases one button: 0x7 has bits 0, 1 and 2, hence b0, b1 and b2.
    // The position is the last touch minus the knob's own offset, 545-40 and 355-50.
    mManager->DoMouseUps(knob, 0x7);
    EXPECT_EQ(TakeLog(),
              (Log{"knob.Up 505,305 b0 c1 over", "knob.Up 505,305 b1 c1 over", "knob.Up 505,305 b2 c1 over"}))
        << "positions are taken against the widget's own offset within its parent";
    EXPECT_FALSE(knob->mIsDown);
    Ended(545, 355);
}

// ---------------------------------------------------------------------------
// Removal while the tree routes a touch or updates

TEST_F(WidgetManagerTest, AWidgetThatRemovesItselfOnReleaseIsDeletedAtTheEndOfTheStep)
{
    SetUpScreen();
    WidgetProbe* close = MakeLoose("close", 700, 100, 100, 50);
    mScreen->AddWidget(close);
    // The handler runs inside the release, while the manager is still dealing with this widget.
    // Removal takes place at once, but deletion is queued until the step ends, so the pointer
    // stays valid meanwhile.
    close->mOnUp = [this, close] {
        mScreen->RemoveWidget(close);
        mApp.SafeDeleteWidget(close);
    };
    TakeLog();
    Tap(710, 110);
    EXPECT_EQ(TakeLog(), (Log{"close.Enter", "close.Move 10,10", "close.Down 10,10 b0 c1 over",
                              "close.Up 10,10 b0 c1 over", "close.Leave", "close.Removed"}))
        << "the removal drops the hover before the release handling is over";
    EXPECT_EQ(mManager->mOverWidget, nullptr);
    EXPECT_EQ(mLoose.size(), 1u) << "still alive until the step ends";

    mApp.UpdateFrames();
    EXPECT_TRUE(mLoose.empty());
    Tap(710, 110);
    Tap(150, 150);
    EXPECT_EQ(TakeLog().size(), 5u) << "only the button: the tree holds nothing of the deleted widget";
}

TEST_F(WidgetManagerTest, TheHeldWidgetRemovedWhileDraggingGetsItsReleaseAtOnce)
{
    SetUpScreen();
    WidgetProbe* slider = MakeLoose("slider", 700, 100, 100, 50);
    mScreen->AddWidget(slider);
    slider->mOnDrag = [this, slider] {
        slider->mOnDrag = nullptr;
        mScreen->RemoveWidget(slider);
        mApp.SafeDeleteWidget(slider);
    };
    Began(710, 110);
    TakeLog();
    Moved(720, 110);
    // Removing a held widget ends its capture: it hears Leave, then Up at the last position,
    // 720-700 and 110-100, and can undo what its press began before Removed arrives.
    EXPECT_EQ(TakeLog(), (Log{"slider.Drag 20,10", "slider.Leave", "slider.Up 20,10 b0 c1", "slider.Removed"}));
    EXPECT_EQ(mManager->mHeldWidget, nullptr);
    EXPECT_EQ(mManager->mOverWidget, nullptr);
    mApp.UpdateFrames();
    EXPECT_TRUE(mLoose.empty());
    Moved(730, 110);
    Ended(730, 110);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(WidgetManagerTest, AWidgetRemovedByTheLeaveHandlerIsNotHovered)
{
    // A resting finger (that began on nothing) hovers a widget; a widget that
    // appears under it is about to be entered when the leave handler of the
    // old one takes the newcomer away and deletes it.
    SetUpScreen();
    // Moves of an uncaptured touch enter nothing, so hiding and showing the button is what makes
    // the manager look again for the widget under the finger.
    Began(50, 50);
    Moved(150, 150);
    mButton->SetVisible(false);
    mButton->SetVisible(true);
    ASSERT_EQ(mManager->mOverWidget, mButton);
    WidgetProbe* popup = MakeLoose("popup", 140, 140, 20, 20);
    mButton->mOnLeave = [this, popup] {
        mButton->mOnLeave = nullptr;
        mScreen->RemoveWidget(popup);
        mApp.SafeDeleteWidget(popup);
    };
    TakeLog();
    mScreen->AddWidget(popup);
    // There is no popup.Enter: a widget that left the tree during the leave handler must not be
    // entered, even though it was already chosen.
    EXPECT_EQ(TakeLog(), (Log{"popup.Added", "button.Leave", "popup.Removed"}));
    EXPECT_EQ(mManager->mOverWidget, nullptr);
    EXPECT_FALSE(popup->mIsOver);

    mApp.UpdateFrames();
    EXPECT_TRUE(mLoose.empty());
    Ended(150, 150);
    Tap(150, 150);
    EXPECT_EQ(TakeLog().size(), 5u) << "only the button's tap";
}

TEST_F(WidgetManagerTest, ATargetRemovedByTheOldFocusWidgetGetsNoPress)
{
    SetUpScreen();
    WidgetProbe* field = Make("field", 100, 300, 200, 50);
    WidgetProbe* field2 = MakeLoose("field2", 400, 300, 200, 50);
    field->mWantsFocus = true;
    field2->mWantsFocus = true;
    mScreen->AddWidget(field);
    mScreen->AddWidget(field2);
    mManager->SetFocus(field);
    // Called from inside the press on field2: it is already hovered and held, but has received
    // neither GotFocus nor Down.
    field->mOnLostFocus = [this, field, field2] {
        field->mOnLostFocus = nullptr;
        mScreen->RemoveWidget(field2);
        mApp.SafeDeleteWidget(field2);
    };
    TakeLog();
    Began(410, 310);
    // The forced Up arrives here without a Down before it, so a release handler cannot count on an
    // earlier press.
    EXPECT_EQ(TakeLog(), (Log{"field2.Enter", "field2.Move 10,10", "field.LostFocus", "field2.Leave",
                              "field2.Up 10,10 b0 c1", "field2.Removed"}))
        << "the removal ended the capture; a press after that release would be stale";
    EXPECT_EQ(mManager->mHeldWidget, nullptr);
    EXPECT_EQ(mManager->mFocusWidget, nullptr);
    EXPECT_FALSE(field2->mIsDown);
    Ended(410, 310);
    mApp.UpdateFrames();
    EXPECT_TRUE(mLoose.empty());
}

TEST_F(WidgetManagerTest, AWidgetRemovedAgainByItsForcedRelease)
{
    SetUpScreen();
    Began(150, 150);
    mButton->mOnUp = [this] {
        mButton->mOnUp = nullptr;
        mScreen->RemoveWidget(mButton);
    };
    TakeLog();
    // This removal forces the release, whose handler removes the button a second time. Between the
    // two calls the widget may leave the tree just once: one Removed entry, and the sibling is
    // untouched.
    mScreen->RemoveWidget(mButton);
    EXPECT_EQ(TakeLog(), (Log{"button.Leave", "button.Up 50,50 b0 c1", "button.Removed"}));
    EXPECT_EQ(Order(mScreen), (std::vector<std::string>{"other"}));
    EXPECT_EQ(mButton->mParent, nullptr);
    Ended(150, 150);
}

TEST_F(WidgetManagerTest, AFocusedWidgetRemovedByItsOwnLostFocusHearsItOnce)
{
    SetUpScreen();
    WidgetProbe* field = Make("field", 100, 300, 200, 50);
    mScreen->AddWidget(field);
    mManager->SetFocus(field);
    // The removal happens while LostFocus is being delivered, so it must not deliver it again; the
    // switch then carries on to its new target.
    field->mOnLostFocus = [this, field] {
        field->mOnLostFocus = nullptr;
        mScreen->RemoveWidget(field);
    };
    TakeLog();
    mManager->SetFocus(mOther);
    EXPECT_EQ(TakeLog(), (Log{"field.LostFocus", "field.Removed", "other.GotFocus"}));
    EXPECT_EQ(mManager->mFocusWidget, mOther);
}

TEST_F(WidgetManagerTest, RemovalDuringAnUpdateStepThroughTheApplication)
{
    SetUpScreen();
    WidgetProbe* a = MakeLoose("a", 0, 0, 10, 10);
    WidgetProbe* b = Make("b", 0, 0, 10, 10);
    mManager->AddWidget(a);
    mManager->AddWidget(b);
    // The widget leaves the child list while the manager is walking it. The walk has to go on to
    // b, which taps the button while the removed widget still awaits deletion.
    a->mOnUpdate = [this, a] {
        mManager->RemoveWidget(a);
        mApp.SafeDeleteWidget(a);
    };
    b->mOnUpdate = [this] { Tap(150, 150); }; // input between removal and deletion
    TakeLog();
    mApp.UpdateFrames();
    EXPECT_EQ(TakeLog(), (Log{"a.Update", "a.Removed", "b.Update", "button.Enter", "button.Move 50,50",
                              "button.Down 50,50 b0 c1 over", "button.Up 50,50 b0 c1 over", "button.Leave"}));
    EXPECT_TRUE(mLoose.empty()) << "deleted at the end of the step";
    b->mOnUpdate = nullptr;
    mApp.UpdateFrames();
    EXPECT_EQ(b->mUpdates, 2);
}

TEST_F(WidgetManagerTest, AHeldWidgetRemovedDuringAnUpdateIsReleased)
{
    SetUpScreen();
    Began(150, 150);
    // The forced release does not depend on a running touch call: removal from an update sends it
    // too, at the last touch position.
    mButton->mOnUpdate = [this] {
        mButton->mOnUpdate = nullptr;
        mScreen->RemoveWidget(mButton);
    };
    TakeLog();
    mManager->UpdateFrame();
    EXPECT_EQ(TakeLog(), (Log{"button.Leave", "button.Up 50,50 b0 c1", "button.Removed"}));
    Ended(150, 150);
    EXPECT_TRUE(TakeLog().empty());
}

// ---------------------------------------------------------------------------
// The frame

TEST_F(WidgetManagerTest, TheApplicationDrawsTheTreeAndItsOverlays)
{
    SetUpScreen();
    mButton->mOnDraw = [this] { mButton->DeferOverlay(5); };
    mOther->mOnDraw = [this] { mOther->DeferOverlay(1); };
    EXPECT_TRUE(mApp.DrawDirtyStuff());
    // Overlays are ordered by priority, not by the tree: the button comes first among the
    // children, yet its 5 is drawn after the other's 1.
    EXPECT_EQ(TakeLog(), (Log{"other.Overlay 1 at 400,100", "button.Overlay 5 at 100,100"}));
    EXPECT_EQ(mManager->mCurrentGraphics, nullptr);
}

TEST_F(WidgetManagerTest, DestroyingTheManagerLeavesNoWidgetPointingAtIt)
{
    SetUpScreen();
    delete mApp.mWidgetManager;
    // The application must not keep a pointer to the deleted manager, so a new one takes its
    // place; the fixture's own pointer follows below.
    mApp.mWidgetManager = new Tando::WidgetManager(&mApp);
    EXPECT_EQ(mScreen->mManager, nullptr);
    EXPECT_EQ(mScreen->mParent, nullptr);
    EXPECT_EQ(mButton->mManager, nullptr);
    // The links to the manager are cut, but the subtree under the screen stays joined.
    EXPECT_EQ(mButton->mParent, mScreen);
    mManager = mApp.mWidgetManager;
}

} // namespace
