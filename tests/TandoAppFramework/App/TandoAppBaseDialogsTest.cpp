/*
 * Drives the application base's dialog calls and checks where a dialog is registered, shown and
 * deleted. The fixture's application makes dialogs that write to a shared log when destroyed, so a
 * test can tell a dialog that is merely queued from one that is gone. DoDialog registers a dialog
 * and puts it in the widget manager; KillDialog takes it out and, by default, queues it in
 * mSafeDeleteList, which UpdateFrames empties. Taps go in through the touch bridge and come back
 * as ButtonDepress calls. The log has to outlive the application.
 */
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/FixedMetricsFont.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Tando::Dialog;

namespace {

typedef std::vector<std::string> Lines;

// A framework dialog that logs its deletion and measures with a set font.
class LoggedDialog : public Dialog {
public:
    LoggedDialog(Lines* log, int id, bool modal, const std::wstring& header, const std::wstring& lines,
                 const std::wstring& footer, int mode)
        : Dialog(nullptr, nullptr, id, modal, header, lines, footer, mode),
          mLog(log)
    {
        TandoTest::FixedMetricsFont font;
        SetHeaderFont(&font);
        SetLinesFont(&font);
    }
    // The tests tell a queued dialog from a deleted one by this line alone.
    ~LoggedDialog() override { mLog->push_back("deleted " + std::to_string(mId)); }

private:
    // Not owned; it is written to in the destructor, so it must outlive the dialog.
    Lines* mLog;
};

class DialogApplication : public TandoTest::TestApplication {
public:
    // Outlives the application, whose destructor deletes dialogs still registered.
    explicit DialogApplication(Lines* events)
        : mEvents(*events)
    {
    }
    Lines& mEvents;
    int mModalOpens = 0;
    int mModalCloses = 0;
    std::function<void(int)> mOnDepress;

    // DoDialog makes its dialogs through this override, which is how the tests get dialogs that
    // log their deletion.
    Dialog* NewDialog(int id, bool modal, const Tando::TandoString& header, const Tando::TandoString& lines,
                      const Tando::TandoString& footer, int mode) override
    {
        return new LoggedDialog(&mEvents, id, modal, header, lines, footer, mode);
    }
    void ModalOpen() override { ++mModalOpens; }
    void ModalClose() override { ++mModalCloses; }
    // The base records the id before the hook runs, so the press stays on record even when the
    // hook kills the dialog that sent it.
    void ButtonDepress(int id) override
    {
        TestApplication::ButtonDepress(id);
        if (mOnDepress)
            mOnDepress(id);
    }
};

class TandoAppBaseDialogsTest : public ::testing::Test {
protected:
    TandoAppBaseDialogsTest()
        : mApp(&mEvents)
    {
        // The expected rectangles below are worked out from this 1024 by 768 screen; the
        // application and its widget manager are given the same size.
        mApp.mWidth = 1024;
        mApp.mHeight = 768;
        mApp.mOrientation = UI_ORIENTATION_PORTRAIT;
        mApp.mWidgetManager->Resize(1024, 768);
    }

    bool OnScreen(Tando::Widget* widget) { return mApp.mWidgetManager->HasWidget(widget); }
    // Presses and lifts one finger 3 units inside the top-left corner of the rectangle. A
    // rectangle at (5, 5) is thus touched at (8, 8), whatever its size.
    void Tap(const Tando::TRect<int>& r)
    {
        _Touch touch{};
        touch.location = Tando::TPoint<float>(static_cast<float>(r.mX + 3), static_cast<float>(r.mY + 3));
        touch.previousLocation = touch.location;
        touch.tapCount = 1;
        touch.timestamp = 1.0;
        touch.phase = 0;
        TandoAppBridge_TouchBegan(&touch);
        touch.phase = 3;
        TandoAppBridge_TouchEnded(&touch);
    }

    // Declared before mApp so that it is built first and destroyed last: the application's
    // destructor may still delete dialogs, and those write here.
    Lines mEvents;
    DialogApplication mApp;
};

TEST_F(TandoAppBaseDialogsTest, UnsizedDialogIsCentredAtAFifthOfTheHeight)
{
    Dialog* dialog = mApp.DoDialog(4, false, L"Title", L"Body", L"", Dialog::ButtonsYesNo);
    ASSERT_NE(dialog, nullptr);
    // Half of 1024 gives the width 512, and (1024 - 512) / 2 gives x = 256. A fifth of 768 is
    // 153.6, cut to 153. The height is what the dialog prefers at that width.
    EXPECT_EQ(dialog->GetRect(), Tando::TRect<int>(256, 153, 512, dialog->GetPreferredHeight(512)));
    EXPECT_GT(dialog->mHeight, 0);
    EXPECT_EQ(mApp.GetDialog(4), dialog);
    EXPECT_EQ(mApp.GetDialogCount(), 1);
    EXPECT_TRUE(OnScreen(dialog));
    EXPECT_TRUE(OnScreen(dialog->mYesButton));
    EXPECT_TRUE(OnScreen(dialog->mNoButton));
    // Placed in the manager's coordinates under the dialog.
    EXPECT_EQ(dialog->mYesButton->mX, 256 + 24);
}

TEST_F(TandoAppBaseDialogsTest, SizedDialogKeepsItsBounds)
{
    auto* dialog = new LoggedDialog(&mApp.mEvents, 6, false, L"", L"Body", L"", Dialog::ButtonsNone);
    // A size set before AddDialog is what keeps the dialog from being centred.
    dialog->Resize(10, 20, 300, 200);
    mApp.AddDialog(dialog);
    EXPECT_EQ(dialog->GetRect(), Tando::TRect<int>(10, 20, 300, 200));
    EXPECT_EQ(mApp.GetDialog(6), dialog);
    EXPECT_EQ(mApp.mDialogList, (std::list<Dialog*>{dialog}));
}

TEST_F(TandoAppBaseDialogsTest, SameIdTwiceKeepsOneAndDeletesTheFirstAtTheEndOfTheStep)
{
    Dialog* first = mApp.DoDialog(3, false, L"", L"one", L"", Dialog::ButtonsOkCancel);
    // The second call takes the first dialog off the screen and out of the list, but leaves it
    // alive, so comparing the two pointers is still meaningful.
    Dialog* second = mApp.DoDialog(3, false, L"", L"two", L"", Dialog::ButtonsOkCancel);
    EXPECT_NE(first, second);
    EXPECT_EQ(mApp.GetDialogCount(), 1);
    EXPECT_EQ(mApp.GetDialog(3), second);
    EXPECT_EQ(mApp.mDialogList.size(), 1u);
    EXPECT_FALSE(OnScreen(first));
    EXPECT_TRUE(mApp.mEvents.empty()); // queued, not yet deleted

    mApp.UpdateFrames();
    EXPECT_EQ(mApp.mEvents, (Lines{"deleted 3"}));
    EXPECT_TRUE(mApp.mSafeDeleteList.empty());
    // Only the new dialog and its two buttons remain on screen.
    EXPECT_EQ(mApp.mWidgetManager->mChildren.size(), 3u);
}

TEST_F(TandoAppBaseDialogsTest, KillWithoutFlagsOnlyUnregisters)
{
    Dialog* dialog = mApp.DoDialog(8, false, L"", L"x", L"", Dialog::ButtonsNone);
    EXPECT_TRUE(mApp.KillDialog(8, false, false));
    EXPECT_EQ(mApp.GetDialog(8), nullptr);
    EXPECT_EQ(mApp.GetDialogCount(), 0);
    EXPECT_TRUE(OnScreen(dialog));
    mApp.UpdateFrames();
    EXPECT_TRUE(mApp.mEvents.empty());

    // Both flags were false, so the dialog was neither taken off the screen nor queued. The test
    // has to do both, and must remove it before deleting it, or the manager would keep a dangling
    // pointer.
    mApp.mWidgetManager->RemoveWidget(dialog);
    delete dialog;
}

TEST_F(TandoAppBaseDialogsTest, KillOfAnUnknownIdChangesNothing)
{
    mApp.DoDialog(1, false, L"", L"x", L"", Dialog::ButtonsNone);
    EXPECT_FALSE(mApp.KillDialog(2));
    // The cast picks the overload that takes a dialog; null is answered with false, like an
    // unknown id.
    EXPECT_FALSE(mApp.KillDialog(static_cast<Dialog*>(nullptr)));
    EXPECT_EQ(mApp.GetDialogCount(), 1);
    EXPECT_TRUE(mApp.mSafeDeleteList.empty());
}

TEST_F(TandoAppBaseDialogsTest, ModalDialogOpensAndClosesOneBaseModalLayer)
{
    Tando::WidgetManager* manager = mApp.mWidgetManager;
    Dialog* dialog = mApp.DoDialog(2, true, L"", L"x", L"", Dialog::ButtonsYesNo);
    EXPECT_EQ(mApp.mModalOpens, 1);
    EXPECT_EQ(mApp.mModalCloses, 0);
    EXPECT_EQ(manager->mBaseModalWidget, dialog);
    EXPECT_EQ(manager->mPreModalStack.size(), 1u);

    // One kill has to undo the whole modal state: the base modal widget, the saved state on the
    // stack, and the dialog's buttons along with the dialog.
    EXPECT_TRUE(mApp.KillDialog(dialog));
    EXPECT_EQ(mApp.mModalOpens, 1);
    EXPECT_EQ(mApp.mModalCloses, 1);
    EXPECT_EQ(manager->mBaseModalWidget, nullptr);
    EXPECT_TRUE(manager->mPreModalStack.empty());
    EXPECT_TRUE(manager->mChildren.empty());
}

TEST_F(TandoAppBaseDialogsTest, ModalDialogButtonsTakeTouchesAndAnswersReachTheApplication)
{
    // Fills the screen under the dialog, so a touch that got past the modal layer would show up as
    // id 77 in the press lists.
    auto* below = new Tando::DialogButton(nullptr, 77, &mApp);
    below->Resize(0, 0, 1024, 768);
    mApp.mWidgetManager->AddWidget(below);

    Dialog* dialog = mApp.DoDialog(5, true, L"", L"Sure?", L"", Dialog::ButtonsYesNo);
    Tap(dialog->mYesButton->GetRect());
    Tap(dialog->mNoButton->GetRect());
    Tap(Tando::TRect<int>(5, 5, 1, 1)); // below the modal layer: nothing
    // Button ids carry the dialog's id: 2000 + 5 for yes and 3000 + 5 for no. The third tap adds
    // nothing.
    EXPECT_EQ(mApp.mButtonPresses, (std::vector<int>{2005, 3005}));
    EXPECT_EQ(mApp.mButtonDepresses, (std::vector<int>{2005, 3005}));
    EXPECT_EQ(dialog->mResult, 1001);

    mApp.KillDialog(5);
    mApp.mWidgetManager->RemoveWidget(below);
    mApp.SafeDeleteWidget(below);
}

TEST_F(TandoAppBaseDialogsTest, DialogKilledInItsOwnAnswerIsDeletedOnlyAtTheEndOfTheStep)
{
    Dialog* dialog = mApp.DoDialog(9, true, L"", L"Quit?", L"", Dialog::ButtonsYesNo);
    // The hook runs while the button is still handling its touch. Deleting the dialog here would
    // free that button under its own call, hence the queue. Id 2009 is the yes button of dialog 9.
    mApp.mOnDepress = [this](int id) {
        if (id == 2009) {
            EXPECT_TRUE(mApp.KillDialog(9));
            mApp.mEvents.push_back("killed");
        }
    };
    Tap(dialog->mYesButton->GetRect());
    EXPECT_EQ(mApp.mEvents, (Lines{"killed"}));
    EXPECT_EQ(mApp.GetDialogCount(), 0);
    EXPECT_EQ(mApp.mSafeDeleteList.size(), 1u);
    EXPECT_TRUE(mApp.mWidgetManager->mChildren.empty());

    mApp.UpdateFrames();
    EXPECT_EQ(mApp.mEvents, (Lines{"killed", "deleted 9"}));
}

TEST_F(TandoAppBaseDialogsTest, CountIncludesRegisteredDialogsOnly)
{
    mApp.DoDialog(1, false, L"", L"a", L"", Dialog::ButtonsNone);
    mApp.DoDialog(2, false, L"", L"b", L"", Dialog::ButtonsNone);
    mApp.DoDialog(3, false, L"", L"c", L"", Dialog::ButtonsNone);
    // The killed dialog still exists in the delete queue, but the count follows the registered
    // ones, and the other two keep their order.
    mApp.KillDialog(2);
    EXPECT_EQ(mApp.GetDialogCount(), 2);
    EXPECT_EQ(mApp.mSafeDeleteList.size(), 1u);
    std::vector<int> ids;
    for (Dialog* d : mApp.mDialogList)
        ids.push_back(d->mId);
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
}

TEST_F(TandoAppBaseDialogsTest, FrameworkDialogHasNoImagesAndTheGivenSettings)
{
    // The qualified name bypasses the override above, so this is the framework's own dialog. It is
    // not registered, so the test deletes it.
    Dialog* dialog = mApp.TandoAppBase::NewDialog(11, true, L"H", L"L", L"F", Dialog::ButtonsFooter);
    EXPECT_EQ(dialog->mId, 11);
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_EQ(dialog->mHeader, L"H");
    EXPECT_EQ(dialog->mLines, L"L");
    EXPECT_EQ(dialog->mFooter, L"F");
    EXPECT_EQ(dialog->mComponentImage, nullptr);
    ASSERT_NE(dialog->mYesButton, nullptr);
    EXPECT_EQ(dialog->mYesButton->mComponentImage, nullptr);
    EXPECT_EQ(mApp.GetDialogCount(), 0);
    delete dialog;
}

} // namespace
