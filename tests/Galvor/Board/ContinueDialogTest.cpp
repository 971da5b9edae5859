// The continue question on the generated bundle: its words by game mode, its
// two answers side by side over a centred Cancel, what each answer does to
// the saved game, and a picture of it written to the test's working folder
// (<build>/tests under ctest).

#include "Galvor/Board/ContinueDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GalvorAppStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

// Colour codes sit between carets. The score and ball count are fixed words here, so they need not
// agree with any game in progress.
const wchar_t DESCRIPTION[] = L"Do you want to ^00FF00^continue^oldclr^ the level in progress or "
                              L"^00FF00^restart^oldclr^ the level?\n\n^44DAFB^Score: 12,345\nBalls Left: 7\n\n";

// Show puts a live dialog on the application and WriteSave plants the file its answers act on. A
// test that needs both must use the same mode for each, since the mode is part of the save's path.
class ContinueDialogTest : public TandoTest::MenuProfileTest {
protected:
    static void SetUpTestSuite() { OpenMenus(); }

    ContinueDialogTest() { mProfile.mId = 11; }

    void TearDown() override
    {
        MenuProfileTest::TearDown();
        // Clears what was stored under profile 11, so a save left by one test is not found by the
        // next.
        mProfile.DeleteUserFiles();
    }

    // Registered and placed as the application shows it, its slide done.
    ContinueDialog* Show(GameMode mode)
    {
        // The dialog is given only the application and the description, so the mode reaches it
        // through the application and has to be set before the dialog is built.
        sApp->SetGameMode(mode);
        ContinueDialog* dialog = new ContinueDialog(sApp, DESCRIPTION);
        PositionDialog(dialog, Tando::Layout().DIALOG_CONTINUE_W, true, 10);
        // Starts the slide that FinishScroll ends below, so the tests measure the dialog at rest.
        dialog->DoScroll(1);
        sApp->AddDialog(ContinueDialog::DIALOG_ID, dialog);
        dialog->FinishScroll();
        sApp->UpdateFrames();
        return dialog;
    }

    // Plants a save of six bytes, the five letters and the closing zero. That is enough for tests
    // that ask whether the file exists, and it is no game that can be continued.
    std::string WriteSave(GameMode mode)
    {
        const std::string path = mProfile.GetSavedGameName(mode, sApp->Services().LevelPack());
        const char bytes[] = "saved";
        EXPECT_TRUE(PlayerFile::Write(path, bytes, sizeof(bytes)));
        return path;
    }
};

TEST_F(ContinueDialogTest, WordsFollowTheGameMode)
{
    struct Case {
        GameMode mode;
        const wchar_t* second;
    };
    // Both adventure modes offer to restart the level; the other three offer a new game.
    const Case cases[] = {{GameMode::Adventure, L"Restart Level"},
                          {GameMode::SecondPackAdventure, L"Restart Level"},
                          {GameMode::QuickPlay, L"New Game"},
                          {GameMode::Duel, L"New Game"},
                          {GameMode::Challenge, L"New Game"}};
    for (const Case& c : cases) {
        ContinueDialog* dialog = Show(c.mode);
        EXPECT_EQ(dialog->mHeader, L"Continue Game?");
        EXPECT_EQ(dialog->mYesButton->mLabel, L"Cancel");
        EXPECT_EQ(dialog->mContinueButton->mLabel, L"Continue") << ToInt(c.mode);
        EXPECT_EQ(dialog->mNewGameButton->mLabel, c.second) << ToInt(c.mode);
        EXPECT_EQ(dialog->mTextAlign, -1) << "the description reads from the left";
        sApp->KillDialog(ContinueDialog::DIALOG_ID);
        // KillDialog takes the dialog off the application and this call frees it, so the pointer
        // is dead from here and the next pass can add its own dialog under the same id.
        sApp->ProcessSafeDeleteList();
    }
}

TEST_F(ContinueDialogTest, AnswersStandSideBySideOverACentredCancel)
{
    ContinueDialog* dialog = Show(GameMode::Adventure);
    EXPECT_EQ(dialog->mHeight, Tando::Layout().SCREEN_HEIGHT);
    GalvorButton* left = dialog->mContinueButton;
    GalvorButton* right = dialog->mNewGameButton;
    DialogButton* cancel = dialog->mYesButton;
    // A fatal check, as the positions below mean little for a button that never joined the widget
    // tree.
    ASSERT_NE(left->mManager, nullptr) << "beside the dialog in the tree";
    EXPECT_EQ(left->mWidth, right->mWidth);
    EXPECT_EQ(cancel->mWidth, left->mWidth);
    EXPECT_EQ(left->mY, right->mY);
    EXPECT_EQ(left->mY + left->mHeight + 5, cancel->mY);
    EXPECT_EQ(right->mX, left->mX + left->mWidth + dialog->mButtonHorzSpacing);
    // Both halves round down on their own, and the expected value has to do the same: a dialog at
    // 100 that is 601 wide with a button 201 wide gives 100 + 300 - 100 = 300.
    EXPECT_EQ(cancel->mX, dialog->mX + dialog->mWidth / 2 - cancel->mWidth / 2);
    EXPECT_GE(left->mX, dialog->mX + dialog->mContentInsets.mLeft);
    EXPECT_LE(right->mX + right->mWidth, dialog->mX + dialog->mWidth - dialog->mContentInsets.mRight);
}

TEST_F(ContinueDialogTest, CancelKeepsTheSaveAndNewGameErasesIt)
{
    const std::string path = WriteSave(GameMode::QuickPlay);
    ContinueDialog* dialog = Show(GameMode::QuickPlay);
    // 1000 is the id of the yes button, which this dialog labels Cancel.
    dialog->ButtonDepress(1000);
    EXPECT_EQ(sApp->GetDialog(ContinueDialog::DIALOG_ID), nullptr);
    // The dialog is off the application but not yet freed, so its fields can still be read until
    // ProcessSafeDeleteList runs.
    EXPECT_TRUE(dialog->mLeaving);
    EXPECT_TRUE(std::filesystem::exists(path)) << "asked again next time";
    sApp->ProcessSafeDeleteList();

    // The save from the first half is still on disk, so its absence at the end is the work of the
    // new game answer.
    dialog = Show(GameMode::QuickPlay);
    dialog->ButtonDepress(ContinueDialog::BUTTON_NEW_GAME);
    EXPECT_EQ(sApp->GetDialog(ContinueDialog::DIALOG_ID), nullptr) << "gone at once";
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ContinueDialogTest, ContinuingADamagedSaveShowsTheErrorOverTheMenu)
{
    const std::string path = WriteSave(GameMode::QuickPlay);
    // With this buffer emptied, the planted bytes are all there is to continue from.
    GalvorAppStaging::SavedGameBuffer(*sApp).Clear();
    ContinueDialog* dialog = Show(GameMode::QuickPlay);
    dialog->ButtonDepress(ContinueDialog::BUTTON_CONTINUE);
    // Kept aside, never saved back over, and said.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    // The error comes up as a dialog of its own under id 27, which is also the id used to close it
    // below.
    Dialog* error = sApp->GetDialog(27);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mHeader, L"Damaged File");
    EXPECT_NE(sApp->CurMainMenu(), nullptr);
    sApp->CleanupScreens(true, true);
    sApp->KillDialog(27);
    // The renamed copy is removed here by its own name, so a later run cannot mistake it for a
    // fresh one.
    std::filesystem::remove(path + ".damaged");
}

TEST_F(ContinueDialogTest, IsWrittenAsAPicture)
{
    ASSERT_TRUE(sGL->IsReady());
    ContinueDialog* dialog = Show(GameMode::Adventure);
    const TandoTest::PixelImage image = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "ContinueDialog").empty());
    // Both answers are drawn: not the dialog's fill where they stand.
    const TandoTest::Pixel fill = image.At(dialog->mX + dialog->mWidth / 2, dialog->mY + dialog->mHeight / 2);
    // Samples ten pixels in from each button's left edge at half its height; a button that was not
    // drawn would leave the dialog's fill there.
    for (GalvorButton* button : {dialog->mContinueButton, dialog->mNewGameButton})
        EXPECT_NE(image.At(button->mX + 10, button->mY + button->mHeight / 2), fill);
}

} // namespace
