// The options dialog on the generated bundle: its controls and words in the
// menus and in each game mode, the volume sliders (music switched off at 0
// and on again above 0.01, the sound-effect label, nothing while sliding),
// the demo lock, the level button's way on from a won level, the version
// line, and pictures of the menu and in-game forms written to the test's
// working folder (<build>/tests under ctest).

#include "Galvor/Menus/OptionsDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/App/GameFlow.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Results/ProgressScreen.h"
#include "Galvor/Results/TrophyRoom.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/GalvorSlider.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"
#include "support/GalvorAppStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

// Drives the options dialog through the real application and reads the outcome from the dialog's
// widgets and from the application's own state. The application is opened once for the suite,
// while each test starts from the profile and the two volumes set up here. ShowBoard comes before
// Open wherever an in-game form is wanted, because the dialog takes its form from the state it is
// opened in. Tests then feed it SliderVal and ButtonDepress directly. Those that loop over cases
// clear away dialogs, boards and screens at the end of each round, so that one row does not colour
// the next.
class OptionsDialogTest : public TandoTest::MenuProfileTest {
protected:
    static void SetUpTestSuite() { OpenMenus(); }

    // Set in the constructor, so the id is already in place when the SetUp chain runs.
    OptionsDialogTest() { mProfile.mId = 7; }

    void SetUp() override
    {
        MenuProfileTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // asked about here before going on.
        if (HasFatalFailure())
            return;
        // Music first, then effects. The two values differ so that a mix-up of the sliders shows,
        // and later tests count on 0.6 and 0.4 as the starting volumes.
        SetSound(0.6, 0.4);
    }

    // Puts a board in play as the current one. The mode goes to the application before the board
    // is built and then to the board itself, so both agree. Callers do not delete the returned
    // board; the looping tests get rid of it through CleanupScreens and the safe delete list.
    Board* ShowBoard(GameMode mode)
    {
        sApp->SetGameMode(mode);
        Board* board = new Board(sApp);
        board->SetGameMode(mode);
        sApp->SetCurBoard(board);
        sApp->mWidgetManager->AddWidget(board);
        return board;
    }

    // Opened as the application opens it, its slide finished.
    static OptionsDialog* Open()
    {
        sApp->DoOptionsDialog();
        // Null when nothing is open under id 19 or when it is another kind of dialog, hence the
        // ASSERT_NE after most calls.
        OptionsDialog* dialog = dynamic_cast<OptionsDialog*>(sApp->GetDialog(19));
        if (dialog) {
            // Sliders and buttons are ignored during the slide, so without this the tests' input
            // would be dropped.
            dialog->FinishScroll();
            dialog->Update();
        }
        return dialog;
    }
};

TEST_F(OptionsDialogTest, ControlsAndWordsFollowWhereItIsOpened)
{
    struct Case {
        GameMode mode; // None: the menus
        bool profile;
        // Handed to SetLevelCounted, so it matters only in rows with a board. In Adventure it
        // turns "Restart Level" into "Next Level".
        bool advanced;
        const wchar_t* header;
        bool help, demo, mainMenu, level, newChallenge, credits;
        const wchar_t* levelText;
    };
    // The first two rows differ only in the profile: without one the menus lose the demo button.
    // The level text is compared even in rows where the level button is hidden, which is why the
    // menu rows carry "New Level".
    const Case cases[] = {
        {GameMode::None, true, false, L"OPTIONS", true, true, false, false, false, true, L"New Level"},
        {GameMode::None, false, false, L"OPTIONS", true, false, false, false, false, true, L"New Level"},
        {GameMode::Adventure, true, false, L"MENU", true, false, true, true, false, false, L"Restart Level"},
        {GameMode::Adventure, true, true, L"MENU", true, false, true, true, false, false, L"Next Level"},
        {GameMode::SecondPackAdventure, true, false, L"MENU", true, false, true, true, false, false, L"Restart Level"},
        {GameMode::QuickPlay, true, false, L"MENU", true, false, true, true, false, false, L"New Level"},
        {GameMode::Duel, true, false, L"MENU", true, false, true, true, false, false, L"New Level"},
        {GameMode::Challenge, true, false, L"MENU", false, false, true, true, true, false, L"Restart Challenge"},
        {GameMode::ReplayViewing, true, false, L"MENU", false, false, true, false, false, false, L"New Level"},
        {GameMode::DirectLaunch, true, false, L"MENU", false, false, true, false, false, false, L"New Level"},
    };
    for (const Case& c : cases) {
        // Has to precede Open, since the demo button depends on there being a profile. The last
        // row has one, so the loop ends with the fixture's profile back in place.
        sApp->SetCurProfile(c.profile ? &mProfile : nullptr);
        if (c.mode != GameMode::None)
            ShowBoard(c.mode)->SetLevelCounted(c.advanced);
        OptionsDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr) << ToInt(c.mode);
        const std::string where = std::to_string(ToInt(c.mode)) + (c.advanced ? " advanced" : "");
        EXPECT_EQ(dialog->mInGame, c.mode != GameMode::None) << where;
        EXPECT_EQ(dialog->mHeader, c.header) << where;
        EXPECT_EQ(dialog->mHelpButton->mVisible, c.help) << where;
        EXPECT_EQ(dialog->mDemoButton->mVisible, c.demo) << where;
        EXPECT_EQ(dialog->mMainMenuButton->mVisible, c.mainMenu) << where;
        EXPECT_EQ(dialog->mLevelButton->mVisible, c.level) << where;
        EXPECT_EQ(dialog->mNewChallengeButton->mVisible, c.newChallenge) << where;
        EXPECT_EQ(dialog->mCreditsLink->mVisible, c.credits) << where;
        EXPECT_EQ(dialog->mLevelButton->mLabel, c.levelText) << where;
        EXPECT_FALSE(dialog->mLeftHandedCheckbox->mVisible);
        EXPECT_EQ(dialog->mLeftHandedCheckbox->mParent, nullptr) << "built, never shown";
        EXPECT_TRUE(dialog->mColorblindCheckbox->mVisible);
        EXPECT_GT(dialog->mColorblindCheckbox->mWidth, 0) << where;
        // The sound slider's position tells which of the two layout tops was used.
        EXPECT_EQ(dialog->mSfxSlider->mY,
                  c.mode != GameMode::None ? Tando::Layout().OPTIONS_TOP_INGAME : Tando::Layout().OPTIONS_TOP);
        EXPECT_LT(dialog->mSfxSlider->mY, dialog->mMusicSlider->mY) << "the sound slider is the upper one";
        // The dialog goes before the board it was opened over, with the delete list emptied after
        // each step. The mode returns to None last.
        sApp->FinishOptionsDialog(true, false);
        sApp->ProcessSafeDeleteList();
        sApp->CleanupScreens(true, false);
        sApp->ProcessSafeDeleteList();
        sApp->SetGameMode(GameMode::None);
    }
}

TEST_F(OptionsDialogTest, MusicSliderSwitchesMusicOffAtZeroAndOnAgainAbove)
{
    OptionsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_DOUBLE_EQ(dialog->mMusicSlider->mValue, 0.6);
    EXPECT_DOUBLE_EQ(dialog->mSfxSlider->mValue, 0.4);
    struct Step {
        double value;
        bool musicOn;
        const wchar_t* label;
    };
    // The order counts, as all steps act on the same dialog. The 0.01 step follows 0.0 and
    // therefore finds the music off and leaves it off; 0.02 then switches it on, and 0.005 shows
    // that any value under 0.01 switches it off, not just zero.
    const Step steps[] = {
        {0.3, true, L"Music Volume"},         {0.0, false, L"Music Volume (off)"},
        {0.01, false, L"Music Volume (off)"}, // exactly 0.01 changes neither way
        {0.02, true, L"Music Volume"},        {0.005, false, L"Music Volume (off)"},
    };
    for (const Step& s : steps) {
        dialog->SliderVal(OptionsDialog::MUSIC_SLIDER, s.value);
        EXPECT_EQ(sApp->mMusicOn, s.musicOn) << s.value;
        // The dialog keeps its own copy of the flag, which must stay in step with the
        // application's.
        EXPECT_EQ(dialog->mMusicOn, s.musicOn) << s.value;
        EXPECT_EQ(dialog->mMusicSlider->mLabel, s.label) << s.value;
        // The volume is stored as given even when the music is off: 0.005 stays 0.005.
        EXPECT_DOUBLE_EQ(sApp->GetMusicVolume(), s.value);
    }

    dialog->SliderVal(OptionsDialog::SFX_SLIDER, 0.0);
    EXPECT_DOUBLE_EQ(sApp->GetSfxVolume(), 0.0);
    EXPECT_EQ(dialog->mSfxSlider->mLabel, L"Sound Effects (off)");
    dialog->SliderVal(OptionsDialog::SFX_SLIDER, 0.8);
    EXPECT_DOUBLE_EQ(sApp->GetSfxVolume(), 0.8);
    EXPECT_EQ(dialog->mSfxSlider->mLabel, L"Sound Effects");
}

TEST_F(OptionsDialogTest, MusicSwitchedOffElsewhereDropsTheSliderAndOpenedOffItReadsOff)
{
    OptionsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // This goes past the dialog, which learns of the change only in its next Update and then pulls
    // its slider down to 0.
    sApp->EnableMusic(false);
    dialog->Update();
    EXPECT_FALSE(dialog->mMusicOn);
    EXPECT_DOUBLE_EQ(dialog->mMusicSlider->mValue, 0.0);
    sApp->FinishOptionsDialog(true, false);

    // With the music still off from above, the second opening checks the labels a new dialog
    // starts with, not those set by moving a slider.
    sApp->SetSfxVolume(0.0);
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mMusicSlider->mLabel, L"Music Volume (off)");
    EXPECT_DOUBLE_EQ(dialog->mMusicSlider->mValue, 0.0);
    EXPECT_EQ(dialog->mSfxSlider->mLabel, L"Sound Effects (off)");
}

TEST_F(OptionsDialogTest, MusicOnAtASavedZeroVolumeReadsOff)
{
    // The flag says on while the volume is zero. The label must follow the volume here, or it
    // would promise music that cannot be heard.
    sApp->EnableMusic(true);
    sApp->SetMusicVolume(0.0);
    OptionsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mMusicSlider->mLabel, L"Music Volume (off)");
    EXPECT_DOUBLE_EQ(dialog->mMusicSlider->mValue, 0.0);
    dialog->SliderVal(OptionsDialog::MUSIC_SLIDER, 0.5);
    EXPECT_EQ(dialog->mMusicSlider->mLabel, L"Music Volume");
}

TEST_F(OptionsDialogTest, NothingAnswersWhileTheDialogSlides)
{
    // Opened without the Open helper, which would end the slide.
    sApp->DoOptionsDialog();
    OptionsDialog* dialog = dynamic_cast<OptionsDialog*>(sApp->GetDialog(19));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsScrolling());
    dialog->SliderVal(OptionsDialog::SFX_SLIDER, 0.1);
    // Still the value from SetUp: the 0.1 was dropped, not kept for later.
    EXPECT_DOUBLE_EQ(sApp->GetSfxVolume(), 0.4);
    dialog->ButtonDepress(OptionsDialog::DONE_BUTTON);
    EXPECT_EQ(sApp->GetDialog(19), dialog);
}

TEST_F(OptionsDialogTest, DemoIsLockedUntilTheSecondStage)
{
    struct Case {
        int baseStage, secondStage;
        bool locked;
    };
    // Either pack is enough to unlock the demo. With 2/12 the first pack does it and with 1/13 the
    // second, while 1/12 is the highest pair still locked.
    const Case cases[] = {{1, 12, true}, {0, 11, true}, {2, 12, false}, {1, 13, false}};
    for (const Case& c : cases) {
        mProfile.mPacks[0].mMaxStage = c.baseStage;
        mProfile.mPacks[1].mMaxStage = c.secondStage;
        OptionsDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        dialog->ButtonDepress(OptionsDialog::DEMO_BUTTON);
        const std::string where = std::to_string(c.baseStage) + "/" + std::to_string(c.secondStage);
        Dialog* notice = sApp->GetDialog(38);
        if (c.locked) {
            ASSERT_NE(notice, nullptr) << where;
            EXPECT_EQ(notice->mHeader, L"Locked");
            EXPECT_NE(notice->mLines.find(L"DEMO MODE LOCKED!"), std::wstring::npos);
            EXPECT_EQ(sApp->GetDialog(19), dialog) << "the options stay";
        } else {
            EXPECT_EQ(notice, nullptr) << where;
            EXPECT_EQ(sApp->GameMode(), GameMode::DirectLaunch) << where;
            EXPECT_NE(sApp->CurBoard(), nullptr) << where;
            EXPECT_EQ(sApp->GetDialog(19), nullptr) << where;
        }
        // A locked round leaves the notice and the options open, an unlocked one leaves a running
        // demo board, so both need clearing before the next row.
        CloseAllAndSettle();
    }
}

TEST_F(OptionsDialogTest, LevelButtonAsksBeforeARestartButMovesOnFromAWonLevel)
{
    Board* board = ShowBoard(GameMode::QuickPlay);
    LogicMgrStaging::Score(*board->GetLogicMgr())[0] = 300;
    OptionsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->ButtonDepress(OptionsDialog::LEVEL_BUTTON);
    EXPECT_NE(sApp->GetDialog(6), nullptr) << "a level in play: asked first";
    EXPECT_EQ(sApp->GetDialog(19), dialog);
    // This answer must leave the options open, as the same dialog is pressed again below.
    sApp->DialogButtonDepress(6, 1001);

    // Once the level is counted there is nothing to lose, so the same button skips the question.
    // The dialog pointer is not to be used after the press.
    board->SetLevelCounted(true);
    dialog->ButtonDepress(OptionsDialog::LEVEL_BUTTON);
    EXPECT_EQ(sApp->GetDialog(6), nullptr);
    EXPECT_EQ(sApp->GetDialog(19), nullptr) << "closed after the reset";
}

TEST_F(OptionsDialogTest, MovingOnChecksForTheStoryTheTrophyRoomAndTheProgressScreen)
{
    struct Case {
        GameMode mode;
        int stage, level;
        bool advanced;
        int maxStage;
        bool beaten, storyDue;
        bool goesOn;
        const char* request; // the screen it opens: a trophy room, "story", or null
    };
    // The four rows at stage 4 change one condition at a time. The trophy room opens for a beaten
    // stage at level 0 when the highest stage is also 4; a highest stage of 5, an unbeaten stage
    // or level 2 each let play go on. Stages 11 and 23 lie one past their pack's last stage, 10
    // and 22, and lead to the story. At stage 15 a story that is due leads to the progress screen,
    // but only once the level is counted.
    const Case cases[] = {
        {GameMode::Adventure, 11, 0, true, 11, true, false, false, "story"},
        {GameMode::Adventure, 4, 0, true, 4, true, false, false, "ShowTrophyRoom(2)"},
        {GameMode::Adventure, 4, 0, true, 5, true, false, true, nullptr},
        {GameMode::Adventure, 4, 0, true, 4, false, false, true, nullptr},
        {GameMode::Adventure, 4, 2, true, 4, true, false, true, nullptr},
        {GameMode::SecondPackAdventure, 23, 0, true, 23, true, false, false, "story"},
        {GameMode::SecondPackAdventure, 15, 0, true, 15, true, true, false, "ShowProgressScreen(1)"},
        {GameMode::SecondPackAdventure, 15, 0, false, 15, true, true, true, nullptr},
        {GameMode::QuickPlay, 0, 0, true, 0, true, false, true, nullptr},
    };
    for (const Case& c : cases) {
        Board* board = ShowBoard(c.mode);
        const bool secondPack = c.mode == GameMode::SecondPackAdventure;
        sApp->SetLevelPack(secondPack ? 1 : 0);
        mProfile.mFirstStage = secondPack ? 11 : 0;
        mProfile.mLastStage = secondPack ? 22 : 10;
        board->SetLevelCounted(c.advanced);
        board->GetEndLevelDialog()->mMode = c.beaten ? EndLevelMode::Beaten : EndLevelMode::Plain;
        sApp->SetCurStage(c.stage);
        sApp->SetCurLevel(c.level);
        mProfile.SetmMaxStage(c.maxStage);
        mProfile.SetmNeedShowStory(c.storyDue);
        const std::string where =
            std::to_string(ToInt(c.mode)) + "@" + std::to_string(c.stage) + "." + std::to_string(c.level);
        // True means that no screen was opened and the caller may carry on to the next level.
        EXPECT_EQ(GalvorAppStaging::GetGameFlow(*sApp).GoOnAfterWonStage(board), c.goesOn) << where;
        const auto* room = dynamic_cast<TrophyRoom*>(GalvorAppStaging::CurTrophyRoom(*sApp));
        const auto* progress = dynamic_cast<ProgressScreen*>(GalvorAppStaging::CurProgressScreen(*sApp));
        // Stays empty when no screen came up, which matches a null request in the table.
        std::string shown;
        if (sApp->CurStoryScreen())
            shown = "story";
        else if (room)
            shown = "ShowTrophyRoom(" + std::to_string(room->mDestination) + ")";
        else if (progress)
            shown = "ShowProgressScreen(" + std::to_string(progress->mCloseTo) + ")";
        EXPECT_EQ(shown, c.request ? c.request : "") << where;
        sApp->CleanupScreens(false, false);
        sApp->CleanupScreens(true, false);
        sApp->ProcessSafeDeleteList();
        // The board has been cleaned up by now, so the application must not go on pointing to it.
        sApp->SetCurBoard(nullptr);
    }
    // The application is shared by the suite, so the pack choice would otherwise carry over to
    // later tests.
    sApp->SetLevelPack(0);
}

TEST_F(OptionsDialogTest, VersionLineReadsShortVersionAndNumber)
{
    OptionsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // No blank before the bracket: short version 1.2 with number 34 would read "1.2(34)".
    EXPECT_EQ(dialog->mVersionText,
              GetBundleShortVersionString() + L"(" + std::to_wstring(GetBundleVersionInteger()) + L")");
}

TEST_F(OptionsDialogTest, MenuAndInGameFormsAreWrittenAsPictures)
{
    ASSERT_TRUE(sGL->IsReady());
    Open();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "OptionsDialogMenus").empty());
    // The first form has to be closed and a board shown before opening again, since an open dialog
    // is not what turns into the in-game form; a new one is built.
    sApp->FinishOptionsDialog(true, false);
    ShowBoard(GameMode::Adventure);
    Open();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "OptionsDialogInGame").empty());
}

} // namespace
