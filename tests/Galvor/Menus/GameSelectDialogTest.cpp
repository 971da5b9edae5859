// The level pack chooser: the routing of each pick and of Back by the
// chooser's type, the pack buttons' place beside it in the widget manager,
// its layout, and a picture of it drawn on Mesa for a person to look at.

#include "Galvor/Menus/GameSelectDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/GameSelectDialogHost.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Graphics/Image.h"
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

// Stands in for both the chooser's host and its dialog listener. Calls from either interface go to
// one log as text, so a single comparison checks which calls came, their arguments and their
// order.
struct RecordingHost final : GameSelectDialogHost, DialogListener {
    std::vector<std::string> mLog;
    // The answer CheckSaveGame will give; a case sets it before the pick to choose between
    // starting and not starting a game.
    bool mSavedGame = false;
    void StartGame(GameMode mode) override { mLog.push_back("start " + std::to_string(ToInt(mode))); }
    void SetLevelPack(int pack) override { mLog.push_back("pack " + std::to_string(pack)); }
    bool CheckSaveGame(bool, bool) override
    {
        mLog.push_back("check save");
        return mSavedGame;
    }
    void StartMainMenuGame() override { mLog.push_back("menu start"); }
    void ShowAdventureScreen(bool second) override { mLog.push_back(second ? "stats 1" : "stats 0"); }
    void ShowTrophyRoom(int to) override { mLog.push_back("trophy room " + std::to_string(to)); }
    void ShowProgressScreen(int to) override { mLog.push_back("progress " + std::to_string(to)); }
    void DoScrollOff(int id) override { mLog.push_back("scroll off " + std::to_string(id)); }
    void FinishGameSelectDialog() override { mLog.push_back("finish"); }
    void DialogButtonDepress(int dialog, int button) override
    {
        // No expected log contains an "answer" line, so a pick that also reached the dialog
        // listener would fail its case.
        mLog.push_back("answer " + std::to_string(dialog) + " " + std::to_string(button));
    }
};

// The application is shared by the suite, while the host with its log belongs to a single test. A
// dialog points to that host and must not outlive it.
class GameSelectDialogTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        // The two big pack pictures have to be among these, because the layout test takes the
        // expected button sizes from them.
        OpenBundle({IMAGE_DLG_DIALOGBOX_ID, IMAGE_DLG_BUTTON3_ID, IMAGE_DLG_BUTTON_ZINDLE_BIG_ID,
                    IMAGE_DLG_BUTTON_QUORLS_BIG_ID, FONT_PLAINOUTLINE_ID, FONT_OVERLOAD24GRAD1_ID});
    }

    void TearDown() override
    {
        // A test may end with its dialog open. Killing it and then processing the delete list
        // frees it while the host it points to still exists; the game mode is reset because the
        // application stays for the next test.
        sApp->KillDialog(GameSelectDialog::DIALOG_ID);
        sApp->ProcessSafeDeleteList();
        sApp->SetGameMode(GameMode::None);
        RendererTest::TearDown();
    }

    // Registered with the application, as the application opens it; the
    // application deletes it when it is killed.
    GameSelectDialog* Open(int type)
    {
        GameSelectDialog* d = new GameSelectDialog(sApp, &mHost, L"", type);
        // Host and listener are the same object, which puts both kinds of call in one log.
        d->mDialogListener = &mHost;
        PositionDialog(d, Tando::Layout().DIALOG_DEFAULT_WIDTH, false, 0);
        sApp->AddDialog(GameSelectDialog::DIALOG_ID, d);
        return d;
    }

    RecordingHost mHost;
};

// Each case opens a chooser of one type, presses one button id, and compares the log, whether the
// dialog is gone, and the game mode.
TEST_F(GameSelectDialogTest, APickIsRoutedByTheChoosersType)
{
    struct Case {
        int type, id;
        bool savedGame;
        std::vector<std::string> log;
        bool closed;
        GameMode mode; // the application's game mode after it
    };
    // Ids 0 and 1 are the two packs and 1000 is Back. Type 1 with pack 1 logs "pack 1" and "check
    // save", and "menu start" follows only when no saved game is reported. Back leaves the dialog
    // open for each type: types 0 and 1 ask for a scroll off, types 2 and 3 call finish. Other ids
    // and type 7 log nothing and change nothing.
    const Case cases[] = {
        {0, 0, false, {"start 1"}, true, GameMode::None},
        {0, 1, false, {"start 8"}, true, GameMode::None},
        {0, 1000, false, {"scroll off 45"}, false, GameMode::None},
        {1, 0, false, {"pack 0", "check save", "menu start"}, true, GameMode::Challenge},
        {1, 1, false, {"pack 1", "check save", "menu start"}, true, GameMode::Challenge},
        {1, 1, true, {"pack 1", "check save"}, true, GameMode::Challenge}, // the continue prompt instead
        {1, 1000, false, {"scroll off 45"}, false, GameMode::None},
        {2, 0, false, {"pack 0", "stats 0"}, true, GameMode::Challenge},
        {2, 1, false, {"pack 1", "stats 1"}, true, GameMode::Challenge},
        {2, 1000, false, {"finish"}, false, GameMode::None},
        {3, 0, false, {"trophy room 1"}, true, GameMode::None}, // the pack stays as it was
        {3, 1, false, {"pack 1", "progress 2"}, true, GameMode::None},
        {3, 1000, false, {"finish"}, false, GameMode::None},
        {0, 1001, false, {}, false, GameMode::None},
        {2, 2, false, {}, false, GameMode::None},
        {3, -1, false, {}, false, GameMode::None},
        {7, 0, false, {}, false, GameMode::None}, // no such type
    };
    for (const Case& c : cases) {
        mHost.mSavedGame = c.savedGame;
        GameSelectDialog* d = Open(c.type);
        d->ButtonDepress(c.id);
        EXPECT_EQ(mHost.mLog, c.log) << c.type << " " << c.id;
        // The dialog is looked up by its id and not through d, since a pick may have closed it.
        EXPECT_EQ(sApp->GetDialog(GameSelectDialog::DIALOG_ID) == nullptr, c.closed) << c.type << " " << c.id;
        EXPECT_EQ(sApp->GameMode(), c.mode) << c.type << " " << c.id;
        // The cases share one fixture, so the log, the mode and a dialog that stayed open are
        // cleared here. Otherwise the next Open would add a second dialog under the same id.
        mHost.mLog.clear();
        sApp->SetGameMode(GameMode::None);
        sApp->KillDialog(GameSelectDialog::DIALOG_ID);
        sApp->ProcessSafeDeleteList();
    }
}

TEST_F(GameSelectDialogTest, ThePackButtonsComeAndGoWithTheDialog)
{
    GameSelectDialog* d = Open(0);
    WidgetManager* manager = sApp->mWidgetManager;
    EXPECT_TRUE(manager->HasWidget(d->mPackButtons[0]));
    EXPECT_TRUE(manager->HasWidget(d->mPackButtons[1]));
    EXPECT_TRUE(manager->HasWidget(d->mYesButton));
    // The pack buttons hang on the widget manager and not on the dialog, so removing the dialog
    // widget alone would leave them on the screen.
    EXPECT_EQ(d->mPackButtons[0]->mParent, manager);
    sApp->KillDialog(GameSelectDialog::DIALOG_ID);
    // These lines still read d after the kill. That relies on the delete waiting in the safe
    // delete list, so the list must not be processed before them.
    EXPECT_FALSE(manager->HasWidget(d->mPackButtons[0]));
    EXPECT_FALSE(manager->HasWidget(d->mPackButtons[1]));
    EXPECT_FALSE(manager->HasWidget(d->mYesButton));
}

TEST_F(GameSelectDialogTest, LayoutOfThePackButtonsAndTheFooter)
{
    GameSelectDialog* d = Open(0);
    EXPECT_EQ(d->mHeight, Tando::Layout().SCREEN_HEIGHT - 100);
    EXPECT_EQ(d->mWidth, Tando::Layout().DIALOG_DEFAULT_WIDTH);
    EXPECT_EQ(d->mTextAlign, -1);
    EXPECT_EQ(d->mId, 45);
    ASSERT_NE(Res().IMAGE_DLG_BUTTON_ZINDLE_BIG, nullptr);
    // The expected size comes from the loaded picture: a pack button is as wide as its picture and
    // half as high.
    const int iw = Res().IMAGE_DLG_BUTTON_ZINDLE_BIG->GetWidth();
    const int ih = Res().IMAGE_DLG_BUTTON_ZINDLE_BIG->GetHeight();
    const int inner = d->GetWidth();
    GalvorButton* base = d->mPackButtons[0];
    GalvorButton* second = d->mPackButtons[1];
    // Centred on the dialog, inside its frame.
    EXPECT_EQ(base->GetRect(),
              TRect<int>(d->mX + d->mWidth / 2 - iw / 2, d->GetTop() + d->mContentInsets.mTop, iw, ih / 2));
    EXPECT_LE(std::abs((base->mX + base->mWidth / 2) - (d->mX + d->mWidth / 2)), 1);
    EXPECT_GE(base->mX, d->mX + d->mContentInsets.mLeft);
    EXPECT_LE(base->mX + base->mWidth, d->mX + d->mWidth - d->mContentInsets.mRight);
    EXPECT_EQ(second->mX, base->mX);
    // The second button starts right where the first ends, with no gap.
    EXPECT_EQ(second->mY, base->mY + base->mHeight);
    EXPECT_EQ(second->mHeight, Res().IMAGE_DLG_BUTTON_QUORLS_BIG->GetHeight() / 2);
    // Both packs fit on the dialog.
    EXPECT_LE(second->mY + second->mHeight, d->mY + d->mHeight);
    // Back takes half of the inner width less 8, and is centred. An inner width of 400 gives (400
    // - 8) / 2 = 196, so its left edge lies 98 left of the dialog's middle.
    const int footer = (inner - 8) / 2;
    EXPECT_EQ(d->mYesButton->mWidth, footer);
    EXPECT_EQ(d->mYesButton->mX, d->mX + d->mWidth / 2 - footer / 2);
    EXPECT_EQ(d->mYesButton->mLabel, L"Back");
    EXPECT_EQ(d->mHeader, L"Select Game");
}

TEST_F(GameSelectDialogTest, DrawnWithTheGamesPicturesAndWrittenForAPerson)
{
    GameSelectDialog* d = Open(0);
    Wipe();
    // The whole widget manager is drawn, because the pack buttons are its children and drawing the
    // dialog alone would miss them.
    sApp->mWidgetManager->DrawScreen();
    const PixelImage image = Capture();
    const std::string path = (std::filesystem::current_path() / "GameSelectDialog.png").string();
    // This has to stop the test on failure, as asking for the size of a missing file throws.
    ASSERT_TRUE(TandoTest::WritePicturePng(image, path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u);

    // Each pack button shows its plain face: the two differ.
    GalvorButton* base = d->mPackButtons[0];
    GalvorButton* second = d->mPackButtons[1];
    long differ = 0;
    // Every fourth pixel in both directions is compared at the same place within each button, so a
    // button of 400 by 100 gives 100 * 25 = 2500 samples.
    for (int y = 0; y < base->mHeight; y += 4)
        for (int x = 0; x < base->mWidth; x += 4) {
            const Pixel a = image.At(base->mX + x, base->mY + y);
            const Pixel b = image.At(second->mX + x, second->mY + y);
            // The sum is taken before the comparison, so a sample counts once or not at all.
            // Differences of 50 in red and 20 in blue make 70 and count; green plays no part.
            differ += std::abs(a.r - b.r) + std::abs(a.b - b.b) > 60;
        }
    EXPECT_GT(differ, 100);
}

} // namespace
