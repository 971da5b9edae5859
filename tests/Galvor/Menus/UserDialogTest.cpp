// The profile list dialog: the order of its rows (the current profile first
// and selected, then the others by name), a tap and a double tap, the
// buttons' requests to the application, the rename and deletion rules, its
// layout, its place in the widget manager, and a picture of it drawn on Mesa
// for a person to look at.

#include "Galvor/Menus/UserDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/UserDialogHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorListWidget.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/DialogListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// Checks the profile list dialog against the app's own profile manager and a host that writes down
// what it is asked. Profiles fills the manager, Open then builds and places the dialog, and the
// tests tap the list, press buttons by id or call the Finish methods directly. Effects are read
// from the list's rows and selection, or from the host's log, where a request becomes a short
// string such as "rename bob". The dialog has to be let go before the profiles are cleared, and
// tests that run several cases do this between them.
struct UserRecordingHost final : UserDialogHost, DialogListener {
    std::vector<std::string> mLog;
    void FinishUserDialog(bool ok) override { mLog.push_back(ok ? "finish ok" : "finish cancel"); }
    void DoRenameUserDialog(const std::string& name) override { mLog.push_back("rename " + name); }
    void DoConfirmDeleteUserDialog(const std::string& name) override { mLog.push_back("delete " + name); }
    void DoCreateUserDialog() override { mLog.push_back("create"); }
    void DialogButtonDepress(int dialog, int button) override
    {
        mLog.push_back("answer " + std::to_string(dialog) + " " + std::to_string(button));
    }
};

void WritePicture(const PixelImage& image, const std::string& name)
{
    const std::string path = (std::filesystem::current_path() / name).string();
    // A failed write leaves this function, so file_size is not asked about a missing file, which
    // would throw. The lower limit on the size catches a file that was written with almost nothing
    // in it.
    ASSERT_TRUE(TandoTest::WritePicturePng(image, path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
}

class UserDialogTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_DLG_DIALOGBOX_ID, IMAGE_DLG_BUTTON3_ID, IMAGE_DLG_TEXTRECT_ID, IMAGE_DLG_GROUPRECT_ID,
                    IMAGE_WEXU_LARGE_ID, IMAGE_DLG_SCROLL_INDICATOR_ID, IMAGE_DLG_SCROLLSHADOW_TOP_ID,
                    IMAGE_DLG_SCROLLSHADOW_BOTTOM_ID, FONT_OVERLOAD12OUTLINE_ID, FONT_PLAINOUTLINE_ID,
                    FONT_OVERLOAD24GRAD1_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // A fatal assertion in the base SetUp only ends that function, so the failure has to be
        // asked for here before the app is used.
        if (HasFatalFailure())
            return;
        sApp->Profiles()->Clear();
        sApp->SetCurProfile(nullptr);
    }

    void TearDown() override
    {
        // A test that ends early on a fatal assertion can leave the dialog in the manager. It is
        // taken out before it is destroyed, or the manager would keep a pointer to a dead widget.
        if (mDialog != nullptr && mDialog->mManager != nullptr)
            sApp->mWidgetManager->RemoveWidget(mDialog.get());
        mDialog.reset();
        // The current profile is let go before the list that holds it is emptied, so the app is
        // not left pointing at a removed record.
        sApp->SetCurProfile(nullptr);
        sApp->Profiles()->Clear();
        RendererTest::TearDown();
    }

    // Profiles of the names; the one named current (if any) is current.
    void Profiles(const std::vector<std::string>& names, const std::string& current)
    {
        for (const std::string& name : names) {
            PlayerInfo* profile = sApp->Profiles()->AddProfile(name);
            ASSERT_NE(profile, nullptr) << name;
        }
        // An empty name changes nothing, so "no current profile" depends on it having been set to
        // null before, by SetUp or at the end of the previous case.
        if (!current.empty())
            sApp->SetCurProfile(sApp->Profiles()->GetProfile(current));
    }

    UserDialog& Open()
    {
        mDialog = std::make_unique<UserDialog>(sApp, &mHost);
        // The host plays two parts: requests such as rename reach it as the dialog's host, while
        // OK and Cancel reach it as the dialog's listener and are logged as "answer".
        mDialog->mDialogListener = &mHost;
        PositionDialog(mDialog.get(), Tando::Layout().DIALOG_DEFAULT_WIDTH, false, 0);
        return *mDialog;
    }

    // Needs Open first, since there is no check for a missing dialog.
    std::vector<std::wstring> Rows() const { return mDialog->mList->mLines; }

    // Declared before the dialog so that it is destroyed after it; the dialog holds pointers to
    // the host.
    UserRecordingHost mHost;
    std::unique_ptr<UserDialog> mDialog;
};

TEST_F(UserDialogTest, TheCurrentProfileComesFirstAndSelectedThenTheOthersByName)
{
    struct Case {
        std::vector<std::string> names;
        std::string current;
        std::vector<std::wstring> rows;
        int selected;
    };
    // With carl current, carl moves to the top and the other two follow by name. With no current
    // profile the rows are by name alone and the selection is -1, for which GetSelName gives an
    // empty string, the same as c.current.
    const Case cases[] = {
        {{"bob", "Alice", "carl"}, "bob", {L"bob", L"Alice", L"carl"}, 0},
        {{"bob", "Alice", "carl"}, "carl", {L"carl", L"Alice", L"bob"}, 0},
        {{"bob", "Alice", "carl"}, "", {L"Alice", L"bob", L"carl"}, -1},
        {{"zoe"}, "zoe", {L"zoe"}, 0},
        {{}, "", {}, -1},
    };
    for (const Case& c : cases) {
        Profiles(c.names, c.current);
        Open();
        EXPECT_EQ(Rows(), c.rows) << c.current;
        EXPECT_EQ(mDialog->mList->mSelectIdx, c.selected) << c.current;
        EXPECT_EQ(mDialog->mList->mJustify, 1);
        EXPECT_EQ(mDialog->GetSelName(), c.current);
        // The order matters: first the dialog, then the current profile, then the records.
        mDialog.reset();
        sApp->SetCurProfile(nullptr);
        sApp->Profiles()->Clear();
    }
}

TEST_F(UserDialogTest, ATapSelectsAndADoubleTapAlsoConfirms)
{
    Profiles({"bob", "Alice", "carl"}, "bob");
    UserDialog& d = Open();
    GalvorListWidget* list = d.mList;
    const int row = list->mRowHeight;
    // The rows begin 4 pixels down and this aims at the middle of the third. With a row height of
    // 20 it is 4 + 40 + 10 = 54, and (54 - 4) / 20 = 2. The last argument is the number of taps:
    // one only selects, two also finish the dialog.
    list->MouseDown(20, 4 + 2 * row + row / 2, 1);
    EXPECT_EQ(list->mSelectIdx, 2);
    EXPECT_EQ(d.GetSelName(), "carl");
    EXPECT_TRUE(mHost.mLog.empty());
    // The middle of the second row, Alice. The double tap moves the selection and confirms in one
    // step, and the log must hold one entry, not one for each tap.
    list->MouseDown(20, 4 + row + row / 2, 2);
    EXPECT_EQ(list->mSelectIdx, 1);
    EXPECT_EQ(mHost.mLog, (std::vector<std::string>{"finish ok"}));
    // A touch below the rows selects nothing new.
    mHost.mLog.clear();
    // Row 10 of a list with three rows. Even as a double tap it must not confirm the row that is
    // still selected.
    list->MouseDown(20, 4 + 10 * row, 2);
    EXPECT_EQ(list->mSelectIdx, 1);
    EXPECT_TRUE(mHost.mLog.empty());
}

TEST_F(UserDialogTest, ButtonsAskTheApplicationForTheSelectedName)
{
    struct Case {
        std::string current;
        int id;
        std::vector<std::string> log;
    };
    // Rename and Delete need a name and ask for nothing without one, while Create does not depend
    // on the selection. Yes and No go to the listener with the dialog's id, 24, and their own,
    // 1000 or 1001. The id 7 belongs to no button and is passed over.
    const Case cases[] = {
        {"bob", UserDialog::BUTTON_RENAME, {"rename bob"}},
        {"bob", UserDialog::BUTTON_DELETE, {"delete bob"}},
        {"bob", UserDialog::BUTTON_CREATE, {"create"}},
        {"", UserDialog::BUTTON_RENAME, {}}, // nothing selected
        {"", UserDialog::BUTTON_DELETE, {}},
        {"", UserDialog::BUTTON_CREATE, {"create"}},
        {"bob", Dialog::ButtonIdYes, {"answer 24 1000"}},
        {"bob", Dialog::ButtonIdNo, {"answer 24 1001"}},
        {"bob", 7, {}},
    };
    for (const Case& c : cases) {
        Profiles({"bob", "Alice"}, c.current);
        Open().ButtonDepress(c.id);
        EXPECT_EQ(mHost.mLog, c.log) << c.id << " " << c.current;
        // The host lives as long as the test, so its log has to be emptied here, or the next case
        // would see this one's requests too.
        mHost.mLog.clear();
        mDialog.reset();
        sApp->SetCurProfile(nullptr);
        sApp->Profiles()->Clear();
    }
}

TEST_F(UserDialogTest, DeletingARowSelectsTheRowAbove)
{
    struct Case {
        int rows, selected;
        int rowsAfter, selectedAfter;
        std::string name;
    };
    // The selection moves up by one but not above row 0. Deleting p3 of five leaves p0, p1, p2, p4
    // and selects row 2, p2. Deleting p0 stays at row 0, which is now p1. When the last row goes
    // the index is still 0 though no row is there, so it must be checked against the line count
    // before use.
    const Case cases[] = {
        {5, 3, 4, 2, "p2"},
        {5, 0, 4, 0, "p1"}, // the new first row
        {2, 1, 1, 0, "p0"},
        {1, 0, 0, 0, ""}, // none left: no valid selection
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (int i = 0; i < c.rows; ++i)
            names.push_back("p" + std::to_string(i));
        // No profile is current, so the rows stand by name and row i is "p" followed by i, which
        // the expected names rely on.
        Profiles(names, "");
        UserDialog& d = Open();
        d.mList->SetSelect(c.selected);
        d.FinishDeleteUser();
        EXPECT_EQ(d.mList->GetLineCount(), c.rowsAfter);
        EXPECT_EQ(d.mList->mSelectIdx, c.selectedAfter);
        EXPECT_EQ(d.GetSelName(), c.name);
        // The list is fitted to its rows again after a deletion, while its width stays the one the
        // dialog gave it.
        EXPECT_EQ(d.mList->mHeight, d.mList->GetOptimalHeight());
        EXPECT_EQ(d.mList->mWidth, Tando::Layout().USER_DIALOG_W);
        mDialog.reset();
        sApp->Profiles()->Clear();
    }
}

TEST_F(UserDialogTest, ARenamedProfileKeepsItsPlace)
{
    Profiles({"bob", "Alice", "carl"}, "bob");
    UserDialog& d = Open();
    // The new name goes into the selected row, which is row 0 after Open because bob is current.
    // The rows are not sorted again: "Aaron" below stays last although it comes before "Alice" by
    // name.
    d.FinishRenameUser("zed");
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"zed", L"Alice", L"carl"}));
    d.mList->SetSelect(2);
    d.FinishRenameUser("Aaron");
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"zed", L"Alice", L"Aaron"}));
    d.mList->SetSelect(-1);
    // With no row selected there is nothing to rename, and the call must leave the list as it is.
    d.FinishRenameUser("nobody");
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"zed", L"Alice", L"Aaron"}));
}

TEST_F(UserDialogTest, LayoutOfTheListAndTheButtons)
{
    Profiles({"bob", "Alice"}, "bob");
    UserDialog& d = Open();
    EXPECT_EQ(d.mHeight, Tando::Layout().SCREEN_HEIGHT);
    EXPECT_EQ(d.mScroll->GetRect(), TRect<int>(Tando::Layout().USER_DIALOG_X, Tando::Layout().USER_DIALOG_Y,
                                               Tando::Layout().USER_DIALOG_W, Tando::Layout().USER_DIALOG_H));
    // The list's place is relative to the scroll view that holds it, so it starts at 0, 0. Its
    // height follows its rows and not the height of the view.
    EXPECT_EQ(d.mList->GetRect(), TRect<int>(0, 0, Tando::Layout().USER_DIALOG_W, d.mList->GetOptimalHeight()));
    EXPECT_EQ(d.mScroll->mClient, d.mList);
    DialogButton* ok = d.mYesButton;
    DialogButton* cancel = d.mNoButton;
    EXPECT_EQ(ok->mX, Tando::Layout().USER_DIALOG_BTN_X);
    EXPECT_EQ(ok->mWidth, Tando::Layout().USER_DIALOG_BTN_W);
    EXPECT_EQ(cancel->mX, Tando::Layout().USER_DIALOG_BTN_X + Tando::Layout().USER_DIALOG_NO_BTN_X);
    EXPECT_EQ(cancel->mY, ok->mY);
    // Rename over OK and Delete over Cancel, 5 apart, in the dialog's
    // coordinates; Create over both.
    EXPECT_EQ(d.mRenameButton->mX + d.mX, ok->mX);
    // OK is placed in the same coordinates as the dialog, so d.mY is added to Rename's own y. With
    // the dialog at 10 and Rename at 400 with a height of 50, OK would have to be at 400 + 50 + 5
    // + 10 = 465.
    EXPECT_EQ(d.mRenameButton->mY + d.mRenameButton->mHeight + 5 + d.mY, ok->mY);
    EXPECT_EQ(d.mRenameButton->mWidth, ok->mWidth);
    EXPECT_EQ(d.mRenameButton->mHeight, ok->mHeight);
    EXPECT_EQ(d.mDeleteButton->mX + d.mX, cancel->mX);
    EXPECT_EQ(d.mDeleteButton->mY, d.mRenameButton->mY);
    EXPECT_EQ(d.mCreateButton->mX, d.mRenameButton->mX);
    // Both buttons use the dialog's coordinates, so no offset is added here.
    EXPECT_EQ(d.mCreateButton->mY + d.mCreateButton->mHeight + 5, d.mRenameButton->mY);
    // Create starts with Rename and ends with Delete, so it also covers the space between the two.
    EXPECT_EQ(d.mCreateButton->mX + d.mCreateButton->mWidth, d.mDeleteButton->mX + d.mDeleteButton->mWidth);
    EXPECT_EQ(d.mRenameButton->mLabel, L"Rename");
    EXPECT_EQ(d.mDeleteButton->mLabel, L"Delete");
    EXPECT_EQ(d.mCreateButton->mLabel, L"Create New User");
    EXPECT_EQ(ok->mLabel, L"OK");
    EXPECT_EQ(cancel->mLabel, L"Cancel");
    EXPECT_EQ(d.mId, 24);
    EXPECT_TRUE(d.IsModal());
}

TEST_F(UserDialogTest, InTheManagerTheListHasTheFocusAndOkAndCancelStandBeside)
{
    Profiles({"bob"}, "bob");
    UserDialog& d = Open();
    WidgetManager* manager = sApp->mWidgetManager;
    // Adding the dialog also adds OK and Cancel as widgets of the manager's own, and removing it
    // must take them out again. Otherwise they would stay on the screen without their dialog.
    manager->AddWidget(&d);
    EXPECT_EQ(manager->mFocusWidget, d.mList);
    EXPECT_TRUE(manager->HasWidget(d.mYesButton));
    EXPECT_TRUE(manager->HasWidget(d.mNoButton));
    manager->RemoveWidget(&d);
    EXPECT_FALSE(manager->HasWidget(d.mYesButton));
    EXPECT_FALSE(manager->HasWidget(d.mNoButton));
}

TEST_F(UserDialogTest, DrawnWithTheGamesPicturesAndWrittenForAPerson)
{
    Profiles({"Player", "Ada", "Bruno", "carla", "Dmitri", "Eve", "Farid"}, "Player");
    UserDialog& d = Open();
    // Player is current and stands first, then the names follow in order, so row 2 is Bruno. The
    // picture thus shows a selection that is not the top row.
    d.mList->SetSelect(2);
    WidgetManager* manager = sApp->mWidgetManager;
    manager->AddWidget(&d);
    Wipe();
    manager->DrawScreen();
    const PixelImage image = Capture();
    WritePicture(image, "UserDialog.png");

    // The heading in its cyan, the portrait on the left, the list's box.
    int cyan = 0;
    for (int y = d.mY; y < d.mY + 120; ++y)
        for (int x = d.mX + Tando::Layout().USER_DIALOG_WEXU_STRING_X - 200;
             x < d.mX + Tando::Layout().USER_DIALOG_WEXU_STRING_X + 200; ++x) {
            const Pixel p = image.At(x, y);
            // Cyan means green and blue above 120 and red more than 60 below green. (40, 180, 190)
            // counts, since 100 < 180; white does not, since 255 + 60 is not below 255.
            cyan += p.g > 120 && p.b > 120 && p.r + 60 < p.g;
        }
    EXPECT_GT(cyan, 50);
    ASSERT_NE(Res().IMAGE_WEXU_LARGE, nullptr);
    long portrait = 0;
    for (int y = 200; y < 400; ++y)
        for (int x = d.mX; x < d.mX + 150; ++x)
            portrait += image.At(x, y).r + image.At(x, y).g;
    // Only asks that something was drawn in this strip at the left; whether it is the right
    // portrait is for the person looking at the picture.
    EXPECT_GT(portrait, 0);
    manager->RemoveWidget(&d);

    // Drawing hands the state back.
    Graphics g(mG);
    // Unusual values, so that a Draw which set a colour or clip of its own and left it there would
    // be noticed.
    g.SetColor(Color(5, 6, 7, 8));
    g.SetClipRect(1, 2, 800, 600);
    // Read back after the call, so the comparison is with what the graphics object really holds
    // and not with the four numbers passed in.
    const TRect<int> clip = g.mClipRect;
    d.Draw(&g);
    EXPECT_EQ(g.GetColor(), Color(5, 6, 7, 8));
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_EQ(g.mClipRect, clip);
}

} // namespace
