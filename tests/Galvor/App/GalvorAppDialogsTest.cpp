// The application's own dialogs on the generated bundle: the routing of
// every answer by dialog id, the leave-game question asked on the first
// three exits only, the restart question (skipped when nothing is at stake,
// placed by who asks), the other confirmations, the options dialog's effect
// on the volumes, the colour-blind mode and the settings, the pack chooser
// and the statistics screen it opens. Pictures of the confirmations are
// written to the test's working folder (<build>/tests under ctest).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/App/GameFlow.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/AdventureScreen.h"
#include "Galvor/Menus/GameSelectDialog.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/OptionsDialog.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "Galvor/UIKit/GalvorSlider.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "support/BoardStaging.h"
#include "support/GalvorAppStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/PlayFieldStaging.h"
#include "support/PlayerFileFixture.h"
#include "support/ScreenPicture.h"
#include "support/TestScratchDir.h"

using namespace Tando;

namespace {

// Drives the application's dialogs by calling their open and answer functions directly, then
// checks what is left: the registered dialogs, the current board or screen, the profile and the
// stored settings. Many tests put up a staged board, open a question, answer it by id and button
// number, and let the slides run out before the next case. The tests work on the shared sApp, so
// mode, music and volumes are set before each one and colour-blind mode is switched off after it.
// A dialog's position is read only once its slide has been finished, because until then it is
// still on its way.
class AppDialogs : public TandoTest::AppProfileTest {
protected:
    void SetUp() override
    {
        AppProfileTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before sApp is used.
        if (HasFatalFailure())
            return;
        sApp->SetGameMode(GameMode::None);
        sApp->mMusicOn = true;
        // Half volume differs from both 0.25 and 0.75, the values the slider test sets, so a
        // slider without effect would be noticed.
        sApp->SetMusicVolume(0.5);
        sApp->SetSfxVolume(0.5);
    }

    void TearDown() override
    {
        AppProfileTest::TearDown();
        sApp->SetColorblind(false);
    }

    static void CloseAll()
    {
        // Each kill takes its entry out of the map, so the loop asks for the first key again
        // instead of walking on with an iterator that the removal would invalidate. It ends only
        // because no kill leaves its entry behind.
        while (!sApp->mDialogMap.empty())
            sApp->KillDialog(sApp->mDialogMap.begin()->first);
        sApp->ProcessSafeDeleteList();
    }

    // A board of the mode on the screen, as the game leaves it after shots.
    Board* ShowBoard(GameMode mode, int shots, int score)
    {
        // The mode is given both to the application and to the board, as the questions are worded
        // and skipped by mode. Shots and score tell whether something is at stake: with 0 shots
        // leaving is not asked about, with 2 it is. The board is made with new and not deleted
        // here, so callers must not use the pointer once the game has been left and the pending
        // deletions have run.
        sApp->SetGameMode(mode);
        Board* board = new Board(sApp);
        board->SetGameMode(mode);
        // The statistics are copied, changed in the one field and written back whole, so the other
        // counts stay as the new board made them.
        GameStats played = board->GetLogicMgr()->PlayerStats(0);
        played.mShots = shots;
        LogicMgrStaging::PlayerStats(*board->GetLogicMgr())[0] = played;
        LogicMgrStaging::Score(*board->GetLogicMgr())[0] = score;
        sApp->SetCurBoard(board);
        board->Resize(0, 0, sApp->mWidth, sApp->mHeight);
        sApp->mWidgetManager->AddWidget(board);
        return board;
    }

    // Lets the running slides end.
    static void Settle()
    {
        // This is a fixed number of updates, not a wait for the slides: one that needs more than
        // 120 would still be running afterwards, and its dialog would not yet be deleted.
        for (int i = 0; i < 120; ++i)
            sApp->UpdateFrames();
        sApp->ProcessSafeDeleteList();
    }

    // Answers null both when no dialog has the id and when the one found is of another class, so
    // the result has to be checked before it is used.
    static GalvorDialog* Styled(int id) { return dynamic_cast<GalvorDialog*>(sApp->GetDialog(id)); }
};

TEST_F(AppDialogs, EveryDialogIdReachesItsHandlerAndUnknownIdsSlideOff)
{
    // Yes to quit shuts down; here the question is only taken away.
    struct Case {
        int id;
        int button;
        bool stays; // still registered afterwards
    };
    // Button 1000 accepts and 1001 declines. The questions 4 to 8 are declined, so their routing
    // is tried without leaving or restarting anything, and the other ids get 1000. Every row
    // expects the dialog to be unregistered afterwards.
    const Case cases[] = {
        {5, 1001, false}, {4, 1001, false},  {6, 1001, false},  {7, 1001, false},  {8, 1001, false},  {14, 1000, false},
        {3, 1000, false}, {56, 1000, false}, {57, 1000, false}, {99, 1000, false}, {-4, 1000, false},
    };
    for (const Case& c : cases) {
        GalvorDialog* dialog = sApp->DoDialogScroll(c.id, true, L"Header", L"Lines", L"", Dialog::ButtonsOkCancel);
        ASSERT_NE(dialog, nullptr);
        sApp->DialogButtonDepress(c.id, c.button);
        EXPECT_EQ(sApp->GetDialog(c.id) != nullptr, c.stays) << c.id;
        // The dialog leaves the lookup at once, but the object lives on until its slide ends. The
        // pointer may therefore be read here, and no longer after Settle.
        EXPECT_TRUE(dialog->mLeaving) << c.id << ": slides off, deleted at its end";
        Settle();
    }

    // The duel notice lets play go on.
    Board* board = ShowBoard(GameMode::Duel, 0, 0);
    // Set by hand, so that the flag found cleared below can only have been cleared by the answer.
    board->SetDialogUp(true);
    sApp->DoDialogScroll(13, true, L"Duel", L"Rules", L"OK", Dialog::ButtonsFooter);
    sApp->DialogButtonDepress(13, 1000);
    EXPECT_FALSE(board->IsDialogUp());
    EXPECT_EQ(sApp->GetDialog(13), nullptr);

    // A replay that could not load, while watching replays: back to the browser.
    PlayFieldStaging::SetReplayMode(*board, true);
    sApp->DoDialogScroll(34, true, L"Replay", L"Error", L"OK", Dialog::ButtonsFooter);
    sApp->DialogButtonDepress(34, 1000);
    EXPECT_EQ(sApp->GetDialog(34), nullptr);
    EXPECT_NE(sApp->GetDialog(28), nullptr) << "the replay browser";
}

TEST_F(AppDialogs, TheApplicationsDialogMakerDressesAndCentresItsDialogs)
{
    Dialog* dialog = sApp->DoDialog(30, true, L"A header", L"Some lines", L"", Dialog::ButtonsYesNo);
    ASSERT_NE(dynamic_cast<GalvorDialog*>(dialog), nullptr);
    // The width is a lower bound, as the text may make a dialog wider.
    EXPECT_GE(dialog->mWidth, Tando::Layout().DIALOG_DEFAULT_WIDTH);
    // Both halves are rounded down separately, and the check must do the same. On a screen 1024
    // wide a dialog of 401 stands at 512 - 200 = 312, while (1024 - 401) / 2 would give 311.
    EXPECT_EQ(dialog->mX, sApp->mWidth / 2 - dialog->mWidth / 2);
}

TEST_F(AppDialogs, LeavingAStartedGameAsksThreeTimesPerProfileAndNotAFourth)
{
    // Each exit takes the board away, so every round puts up a new one. The profile's count goes
    // 1, 2, 3 with the accepted questions and stays at 3 on the fourth exit, which neither asks
    // nor counts.
    for (int exit = 1; exit <= 4; ++exit) {
        ShowBoard(GameMode::Adventure, 2, 1500);
        sApp->DoConfirmMainMenuDialog();
        Dialog* question = sApp->GetDialog(4);
        if (exit <= 3) {
            ASSERT_NE(question, nullptr) << exit;
            EXPECT_EQ(question->mHeader, L"Leave Game?");
            EXPECT_EQ(question->mYesButton->mLabel, L"Leave");
            EXPECT_EQ(question->mNoButton->mLabel, L"Cancel");
            sApp->DialogButtonDepress(4, 1000);
        } else {
            EXPECT_EQ(question, nullptr) << "the fourth exit leaves at once";
        }
        EXPECT_EQ(sApp->CurBoard(), nullptr) << exit;
        EXPECT_NE(sApp->CurMainMenu(), nullptr) << exit;
        EXPECT_EQ(mProfile->mMainMenuConfirmCount, std::min(exit, 3)) << exit;
        Settle();
    }
}

TEST_F(AppDialogs, LeavingIsNotAskedWhenNothingIsAtStakeAndCancelStays)
{
    // No shot taken yet.
    ShowBoard(GameMode::Adventure, 0, 0);
    sApp->DoConfirmMainMenuDialog();
    EXPECT_EQ(sApp->GetDialog(4), nullptr);
    EXPECT_EQ(sApp->CurBoard(), nullptr);
    Settle();

    // Cancel keeps the game and the count.
    Board* board = ShowBoard(GameMode::QuickPlay, 3, 200);
    sApp->DoConfirmMainMenuDialog();
    ASSERT_NE(sApp->GetDialog(4), nullptr);
    sApp->DialogButtonDepress(4, 1001);
    EXPECT_EQ(sApp->CurBoard(), board);
    // Only an accepted question is counted. If asking alone raised the count, it would be 1 here,
    // and a player who cancels three times would lose the question.
    EXPECT_EQ(mProfile->mMainMenuConfirmCount, 0);
}

TEST_F(AppDialogs, LeaveQuestionOverTheOptionsIsCentredAndLeavingClosesThem)
{
    ShowBoard(GameMode::Adventure, 2, 100);
    sApp->DoOptionsDialog();
    ASSERT_NE(sApp->GetDialog(19), nullptr);
    Settle();
    sApp->DoConfirmMainMenuDialog();
    GalvorDialog* question = Styled(4);
    ASSERT_NE(question, nullptr);
    // The question is still sliding when it is opened, so mY holds its resting place only after
    // this call.
    question->FinishScroll();
    EXPECT_EQ(question->mY, sApp->mHeight / 2 - question->mHeight / 2);
    sApp->DialogButtonDepress(4, 1000);
    EXPECT_EQ(sApp->GetDialog(19), nullptr) << "the options go with the game";
    EXPECT_EQ(sApp->CurBoard(), nullptr);
}

TEST_F(AppDialogs, RestartingQuickPlayWithNothingAtStakeGoesStraightToThePicker)
{
    Board* board = ShowBoard(GameMode::QuickPlay, 0, 0);
    sApp->DoConfirmRestartLevelDialog(-1);
    EXPECT_EQ(sApp->GetDialog(6), nullptr);
    // The board is read through its bare pointer, so this check comes before any Settle, which
    // would run the pending deletions.
    EXPECT_FALSE(BoardStaging::CanSave(*board));
    EXPECT_NE(GalvorAppStaging::CurLevelScreen(*sApp), nullptr);
}

TEST_F(AppDialogs, RestartQuestionWordsAndPlaceFollowTheModeAndWhoAsks)
{
    // One row for each mode that asks: the expected header and the label of the accepting button.
    // The declining button reads Cancel in all of them and is checked in the loop.
    struct Case {
        GameMode mode;
        const wchar_t* header;
        const wchar_t* yes;
    };
    const Case cases[] = {
        {GameMode::Challenge, L"Restart Challenge?", L"Restart"},
        {GameMode::Adventure, L"Restart Level?", L"Restart"},
        {GameMode::SecondPackAdventure, L"Restart Level?", L"Restart"},
        {GameMode::QuickPlay, L"New Level?", L"New Level"},
        {GameMode::Duel, L"New Level?", L"New Level"},
    };
    for (const Case& c : cases) {
        ShowBoard(c.mode, 3, 500);
        // The argument is the top the question should take, and -1 means that the asker gives
        // none.
        sApp->DoConfirmRestartLevelDialog(-1);
        GalvorDialog* dialog = Styled(6);
        ASSERT_NE(dialog, nullptr) << ToInt(c.mode);
        EXPECT_EQ(dialog->mHeader, c.header);
        EXPECT_EQ(dialog->mYesButton->mLabel, c.yes);
        EXPECT_EQ(dialog->mNoButton->mLabel, L"Cancel");
        // Neither a top nor the options: a sixth of the display down.
        dialog->FinishScroll();
        // The product is formed in floating point and then cut to a whole pixel: a height of 768
        // gives 128, and 800 gives 133.33 and so 133.
        EXPECT_EQ(dialog->mY, static_cast<int>(Tando::PhysicalDisplayHeight() * 100.0 / 600)) << ToInt(c.mode);
        sApp->DialogButtonDepress(6, 1001);
        // Cancel keeps the game, so each case has to take its own board off the screen before the
        // next ShowBoard puts up another.
        CloseAll();
        sApp->CleanupScreens(true, false);
        sApp->SetCurBoard(nullptr);
        Settle();
    }

    // From the results dialog: to its top.
    ShowBoard(GameMode::Adventure, 3, 500);
    sApp->DoConfirmRestartLevelDialog(123);
    ASSERT_NE(Styled(6), nullptr);
    Styled(6)->FinishScroll();
    EXPECT_EQ(Styled(6)->mY, 123);
}

TEST_F(AppDialogs, RestartingAChallengeStartsItFromItsFirstLevel)
{
    Board* board = ShowBoard(GameMode::Challenge, 3, 500);
    // Level 2 and 4 retries are both away from their starting values, so a restart that left
    // either one alone would show.
    board->SetChallengeLevel(2);
    PlayFieldStaging::SetRetries(*board, 4);
    sApp->DoConfirmRestartLevelDialog(-1);
    GalvorDialog* dialog = Styled(6);
    ASSERT_NE(dialog, nullptr);
    sApp->DialogButtonDepress(6, 1000);
    EXPECT_EQ(board->ChallengeLevel(), 0);
    // Counted from 0 again; the reset itself is the first retry.
    EXPECT_EQ(board->Retries(), 1);
    // The answered question is still sliding off, so its buttons can be read. Disabled, they keep
    // a second click in that time from restarting the challenge again.
    EXPECT_TRUE(dialog->mYesButton->mDisabled) << "answered once";
    EXPECT_TRUE(dialog->mNoButton->mDisabled);
}

TEST_F(AppDialogs, RestartAdventureAndNewChallengeQuestions)
{
    mProfile->SetmAdventureWinCount(1);
    // Stage 11 serves as a mark: it must survive the declined question and be gone after the
    // accepted one. The stage a new adventure begins at is not checked, only that it is another.
    mProfile->SetmLastStageStage(11);
    sApp->DoConfirmRestartAdventureDialog();
    Dialog* adventure = sApp->GetDialog(8);
    ASSERT_NE(adventure, nullptr);
    EXPECT_EQ(adventure->mHeader, L"Adventure Complete");
    EXPECT_EQ(adventure->mYesButton->mLabel, L"New Game");
    EXPECT_GE(adventure->mWidth, Tando::Layout().DIALOG_RESTART_ADVENTURE_W);
    sApp->DialogButtonDepress(8, 1001);
    EXPECT_EQ(mProfile->GetmLastStageStage(), 11) << "no keeps the adventure";
    sApp->DoConfirmRestartAdventureDialog();
    sApp->DialogButtonDepress(8, 1000);
    EXPECT_EQ(sApp->GetDialog(8), nullptr);
    EXPECT_NE(mProfile->GetmLastStageStage(), 11) << "yes starts it again";

    ShowBoard(GameMode::Challenge, 1, 10);
    sApp->DoOptionsDialog();
    // The picker as it was before the question, possibly null. Below, the screen must be neither
    // null nor this one, so a picker left from earlier does not pass for a new one.
    const Widget* picker = GalvorAppStaging::CurTrophyScreen(*sApp);
    sApp->DoConfirmNewChallengeDialog();
    Dialog* challenge = sApp->GetDialog(7);
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->mHeader, L"New Challenge?");
    EXPECT_EQ(challenge->mYesButton->mLabel, L"New Challenge");
    EXPECT_GE(challenge->mWidth, Tando::Layout().DIALOG_NEW_CHALLENGE_W);
    sApp->DialogButtonDepress(7, 1000);
    EXPECT_NE(GalvorAppStaging::CurTrophyScreen(*sApp), nullptr);
    EXPECT_NE(GalvorAppStaging::CurTrophyScreen(*sApp), picker);
    EXPECT_EQ(sApp->GetDialog(19), nullptr);
}

TEST_F(AppDialogs, QuitQuestionStandsAtItsFixedPlaceAndNoKeepsRunning)
{
    sApp->DoConfirmQuitDialog();
    GalvorDialog* dialog = Styled(5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mHeader, L"Quit Zindle?");
    EXPECT_LT(dialog->mScrollDir, 0) << "slides in from below, moving up";
    dialog->FinishScroll();
    // The place is a pair of constants, so the centring below depends on the width. On a screen
    // 1024 wide, 512 - 235 = 277 asks for a dialog 554 or 555 wide.
    EXPECT_EQ(dialog->mX, 235);
    EXPECT_EQ(dialog->mY, 280);
    // As wide as its place leaves it: centred on the screen.
    EXPECT_EQ(dialog->mX + dialog->mWidth / 2, sApp->mWidth / 2);
    sApp->DialogButtonDepress(5, 1001);
    EXPECT_EQ(sApp->GetDialog(5), nullptr);
    EXPECT_FALSE(sApp->mShutdownRequested.load());
}

TEST_F(AppDialogs, OptionsSlidersChangeTheVolumesAndTheSettingsKeepThem)
{
    sApp->DoOptionsDialog();
    OptionsDialog* options = dynamic_cast<OptionsDialog*>(sApp->GetDialog(19));
    ASSERT_NE(options, nullptr);
    Settle();
    // Two steps stand in for a drag: the slider gets its new value, and the dialog is told of it
    // through the callback that changes the volume. Both must carry the same number.
    options->mMusicSlider->SetValue(0.25);
    options->SliderVal(OptionsDialog::MUSIC_SLIDER, 0.25);
    options->mSfxSlider->SetValue(0.75);
    options->SliderVal(OptionsDialog::SFX_SLIDER, 0.75);
    EXPECT_DOUBLE_EQ(sApp->GetMusicVolume(), 0.25);
    EXPECT_DOUBLE_EQ(sApp->GetSfxVolume(), 0.75);
    sApp->DialogButtonDepress(19, 1000);
    EXPECT_EQ(sApp->GetDialog(19), nullptr);

    ASSERT_TRUE(sApp->WriteToRegistry());
    PreferenceValue music, sfx;
    // The volumes are stored as whole percentages, 0.25 as 25 and 0.75 as 75. Both fractions are
    // exact in binary, so no rounding enters the comparison.
    ASSERT_TRUE(PreferencesStore::Application().CopyValue("MusicVolume", &music));
    ASSERT_TRUE(PreferencesStore::Application().CopyValue("SfxVolume", &sfx));
    EXPECT_EQ(music.mInteger, 25);
    EXPECT_EQ(sfx.mInteger, 75);
}

TEST_F(AppDialogs, ClosingTheOptionsStoresAndAppliesTheColourBlindBox)
{
    Board* board = ShowBoard(GameMode::QuickPlay, 1, 10);
    sApp->DoOptionsDialog();
    EXPECT_GT(board->PauseCount(), 0) << "the board waits under the options";
    OptionsDialog* options = dynamic_cast<OptionsDialog*>(sApp->GetDialog(19));
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->mInGame);
    EXPECT_FALSE(options->mColorblindCheckbox->mChecked);
    options->mColorblindCheckbox->SetChecked(true, true);
    EXPECT_FALSE(sApp->Services().mColorblind) << "applied only when the dialog closes";
    // The slide is ended and one update run before DONE is pressed, so the press reaches a dialog
    // at rest.
    options->FinishScroll();
    options->Update();
    options->ButtonDepress(OptionsDialog::DONE_BUTTON);
    EXPECT_TRUE(sApp->Services().mColorblind);
    EXPECT_TRUE(mProfile->mColorblind);
    EXPECT_FALSE(mProfile->mChanged) << "the profile was written";
    // Pauses are counted, so the one taken on opening must be given back exactly once. A count
    // left above 0 would keep the board standing still with no dialog over it.
    EXPECT_EQ(board->PauseCount(), 0);

    sApp->DoOptionsDialog();
    // The dialog has to be looked up again: the earlier pointer belongs to the one that was
    // closed.
    options = dynamic_cast<OptionsDialog*>(sApp->GetDialog(19));
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->mColorblindCheckbox->mChecked) << "shows the profile's setting";
}

TEST_F(AppDialogs, BoardsMenuButtonOpensTheInGameOptionsAndClosingThemResumes)
{
    Board* board = ShowBoard(GameMode::Adventure, 1, 10);
    ASSERT_NE(board->MenuButton(), nullptr);
    // The press is passed to the board by its button id, 0 for MENU, so no mouse position or
    // layout is involved.
    board->ButtonDepress(0);
    OptionsDialog* options = dynamic_cast<OptionsDialog*>(sApp->GetDialog(19));
    ASSERT_NE(options, nullptr) << "MENU opens the options";
    EXPECT_TRUE(options->mInGame);
    EXPECT_TRUE(board->IsPaused());
    options->FinishScroll();
    options->Update();
    options->ButtonDepress(OptionsDialog::DONE_BUTTON);
    EXPECT_FALSE(board->IsPaused()) << "closing them lets play go on";
    EXPECT_EQ(board->PauseCount(), 0);
}

TEST_F(AppDialogs, PackChooserOpensByTypeAndItsBackButtonReturnsToTheMenu)
{
    sApp->ShowMainMenu();
    Settle();
    for (int type : {0, 1, 2, 3}) {
        sApp->ShowGameSelectDialog(type);
        GameSelectDialog* chooser = dynamic_cast<GameSelectDialog*>(sApp->GetDialog(45));
        ASSERT_NE(chooser, nullptr) << type;
        EXPECT_EQ(static_cast<int>(chooser->mType), type);
        // The cast gives the application's address as a host, which under multiple inheritance can
        // differ from its address as an application.
        EXPECT_EQ(chooser->mHost, static_cast<GameSelectDialogHost*>(sApp));
        sApp->FinishGameSelectDialog();
        EXPECT_EQ(sApp->GetDialog(45), nullptr) << type;
        EXPECT_NE(sApp->CurMainMenu(), nullptr);
        Settle();
    }
    // Nothing open: Back does nothing.
    sApp->FinishGameSelectDialog();
}

TEST_F(AppDialogs, TheStatisticsPickOpensTheStatisticsScreenOfThatPack)
{
    sApp->ShowMainMenu();
    Settle();
    sApp->ShowGameSelectDialog(GAME_SELECT_STATISTICS);
    GameSelectDialog* chooser = dynamic_cast<GameSelectDialog*>(sApp->GetDialog(45));
    ASSERT_NE(chooser, nullptr);
    // The chooser must have arrived before a pack is pressed, and Settle also lets the main menu's
    // own movement run out.
    chooser->FinishScroll();
    Settle();
    chooser->ButtonDepress(GameSelectDialog::BUTTON_SECOND_PACK);
    AdventureScreen* screen = dynamic_cast<AdventureScreen*>(sApp->CurAdventureScreen());
    ASSERT_NE(screen, nullptr);
    // Packs are counted from 0, so the second one is 1. The choice is kept in the services, which
    // outlive the chooser.
    EXPECT_EQ(sApp->Services().LevelPack(), 1);
    EXPECT_NE(sApp->CurMainMenu(), nullptr) << "shown over the kept menu";
    EXPECT_EQ(screen->mWidth, sApp->mWidth);

    // Back slides it away and offers the packs again.
    screen->ButtonDepress(AdventureScreen::BACK_BUTTON);
    // Checked without a Settle: the chooser is registered as soon as Back is pressed, while the
    // statistics screen may still be sliding away.
    EXPECT_NE(sApp->GetDialog(45), nullptr);
}

TEST_F(AppDialogs, ConfirmationsAreWrittenAsPictures)
{
    ASSERT_TRUE(sGL->IsReady());
    ShowBoard(GameMode::Adventure, 2, 100);
    // One picture: its name, the call that opens the dialog and the id to find it by. The lambdas
    // capture nothing, which is what lets them convert to a plain function pointer.
    struct Shot {
        const char* name;
        void (*open)();
        int id;
    };
    const Shot shots[] = {
        {"AppDialogQuit", [] { sApp->DoConfirmQuitDialog(); }, 5},
        {"AppDialogLeaveGame", [] { sApp->DoConfirmMainMenuDialog(); }, 4},
        {"AppDialogRestartLevel", [] { sApp->DoConfirmRestartLevelDialog(-1); }, 6},
        {"AppDialogRestartAdventure", [] { sApp->DoConfirmRestartAdventureDialog(); }, 8},
        {"AppDialogNewChallenge", [] { sApp->DoConfirmNewChallengeDialog(); }, 7},
    };
    // The board's 2 shots make the leave and restart calls ask instead of acting at once. Each
    // dialog is killed rather than answered, so the same board serves all five and the profile's
    // count of leave questions does not move.
    for (const Shot& shot : shots) {
        shot.open();
        GalvorDialog* dialog = Styled(shot.id);
        ASSERT_NE(dialog, nullptr) << shot.name;
        dialog->FinishScroll();
        sApp->UpdateFrames();
        const TandoTest::PixelImage image = DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(image, shot.name).empty());
        // The header's plate lies above the striped fill, inside the frame.
        const TandoTest::Pixel plate =
            image.At(dialog->mX + dialog->mWidth / 2, dialog->mY + dialog->mContentInsets.mTop + 4);
        EXPECT_GT(plate.b, 100) << shot.name;
        // The buttons stand on a plate of the header's light blue below the
        // text's striped panel, not on the panel.
        const TRect<int> foot = dialog->GetButtonPlateRect();
        for (Widget* button : {static_cast<Widget*>(dialog->mYesButton), static_cast<Widget*>(dialog->mNoButton)}) {
            // The plate's rectangle is measured from the dialog's corner but the buttons'
            // positions from the screen's, so the dialog's top is taken off first. A button at 440
            // in a dialog at 200 lies at 240 inside it.
            EXPECT_GE(button->mY - dialog->mY, foot.mY) << shot.name;
            EXPECT_LE(button->mY - dialog->mY + button->mHeight, foot.mY + foot.mHeight) << shot.name;
        }
        const int midX = dialog->mX + dialog->mWidth / 2;
        const TandoTest::Pixel onPlate = image.At(midX, dialog->mY + foot.mY + 3);
        // Red tells the two surfaces apart. With the plate's top at 200 the samples are taken in
        // rows 203 and 196, and the gap between the limits 50 and 40 keeps a single flat colour
        // from passing both checks.
        EXPECT_GT(static_cast<int>(onPlate.r), 50) << shot.name;
        const TandoTest::Pixel panel = image.At(midX, dialog->mY + foot.mY - 4);
        EXPECT_LT(static_cast<int>(panel.r), 40) << shot.name;
        sApp->KillDialog(shot.id);
    }
}

// A level file that will not load leaves the board empty under its load
// error notice, which says the level could not be loaded and names the file;
// the board is never saved over the player's game, and OK leads back to
// where the level was chosen.
TEST_F(AppDialogs, ALevelThatFailsToLoadSaysSoAndLeadsBack)
{
    ASSERT_TRUE(sGL->IsReady());
    // One broken file: a word for the trace, the bytes to write and the exact text the notice must
    // show. Both texts name the file without its folder.
    struct Case {
        const char* what;
        std::string bytes;
        const wchar_t* said;
    };
    // The lengths 5 and 7 are needed because the bytes contain zeros. Without them the string
    // would end at the first zero and hold a single byte.
    const Case cases[] = {
        {"newer", std::string("\x57\x00\x00\x00\x01", 5),
         L"The level could not be loaded: broken.dat comes from a newer version of the game."},
        {"cut short", std::string("\x56\x00\x00\x00\x00\x09\x00", 7),
         L"The level could not be loaded: broken.dat is damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board* board = ShowBoard(GameMode::QuickPlay, 0, 0);
        const std::filesystem::path folder = TandoTest::TestScratchDir("/tmp/app-load-error");
        const std::string path = (folder / "levels" / "broken.dat").string();
        std::filesystem::create_directories(folder / "levels");
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the level is started.
        std::ofstream(path, std::ios::binary) << c.bytes;
        // The flow starts the application's current level, whose file is broken.
        LevelInfo broken;
        broken.mFileName = "broken";
        // The application is about to be given the address of a local. The old level has to be put
        // back before this round ends, or the application would keep a pointer to a LevelInfo that
        // is gone.
        LevelInfo* const current = sApp->GetCurLevelInfo();
        sApp->SetCurLevelInfo(&broken);
        const std::string data = GetResourceDir();
        // The resource folder points at the scratch folder only around the load, so that
        // levels/broken.dat is found there. It is restored before the screen is drawn from the
        // real bundle.
        SetResourceDirOption(folder.string() + "/");
        GalvorAppStaging::GetGameFlow(*sApp).StartLevel(*board);
        SetResourceDirOption(data);
        sApp->SetCurLevelInfo(current);
        EXPECT_TRUE(board->Objects().empty());
        EXPECT_FALSE(board->NeedSaveGame()) << "nothing to save over the player's game";
        GalvorDialog* dialog = Styled(DIALOG_LEVEL_LOAD_ERROR);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mHeader, L"Load Error");
        EXPECT_EQ(dialog->mLines, c.said);
        dialog->FinishScroll();
        sApp->UpdateFrames();
        const TandoTest::PixelImage image = DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(image, std::string("AppDialogLevelLoadError-") +
                                                              (c.bytes[0] == 0x57 ? "newer" : "damaged"))
                         .empty());
        const TandoTest::Pixel plate =
            image.At(dialog->mX + dialog->mWidth / 2, dialog->mY + dialog->mContentInsets.mTop + 4);
        EXPECT_GT(plate.b, 100);
        sApp->DialogButtonDepress(DIALOG_LEVEL_LOAD_ERROR, Dialog::ButtonIdYes);
        EXPECT_EQ(sApp->GetDialog(DIALOG_LEVEL_LOAD_ERROR), nullptr);
        // Quick play was chosen on the level picker: back to it.
        EXPECT_EQ(sApp->CurBoard(), nullptr);
        EXPECT_NE(GalvorAppStaging::CurLevelScreen(*sApp), nullptr);
        // The left board and the notice are deleted here, before the next case puts up its own.
        sApp->ProcessSafeDeleteList();
    }
}

} // namespace

// Leaving a game through the in-game menu's MAIN MENU and the leave
// question, on a full disk: the notice is up over the main menu once the
// slides have ended, drawn above it, and the last save is whole.
TEST_F(AppDialogs, ALeaveThatCannotSaveIsSaidOverTheMainMenu)
{
    ASSERT_TRUE(sGL->IsReady());
    const std::string path = sApp->CurProfile()->GetSavedGameName(GameMode::Adventure, 0);
    Board* board = ShowBoard(GameMode::Adventure, 2, 500);
    ASSERT_TRUE(board->NeedSaveGame());
    // The last save: one of this build, which a save may replace.
    ASSERT_EQ(board->SaveGame(), Board::SaveResult::Written);
    // The bytes of the good save are kept in memory, to be compared with the file after the failed
    // one.
    std::vector<uint8_t> old;
    ASSERT_TRUE(PlayerFile::Read(path, old));
    // The leave question is asked only while this count is below 3. Without the question the path
    // through its answer would not be tried.
    sApp->CurProfile()->mMainMenuConfirmCount = 0;
    sApp->DoOptionsDialog();
    Settle();
    {
        // The disk counts as full for as long as this object lives. Settle is inside the block, so
        // a save made while the slides run would fail too, and the file is read back only after
        // the block.
        PlayerFileTest::FullDisk full;
        sApp->DoConfirmMainMenuDialog();
        ASSERT_NE(Styled(DIALOG_LEAVE_GAME), nullptr);
        Styled(DIALOG_LEAVE_GAME)->FinishScroll();
        sApp->DialogButtonDepress(DIALOG_LEAVE_GAME, Dialog::ButtonIdYes);
        Settle();
    }
    EXPECT_EQ(sApp->CurBoard(), nullptr);
    GalvorDialog* notice = Styled(DIALOG_SAVE_ERROR);
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->mManager, nullptr);
    EXPECT_TRUE(notice->mVisible);
    EXPECT_FALSE(notice->mLeaving);
    EXPECT_GE(notice->mY, 0) << "slid in";
    // Drawn above the menu that came after the failure.
    const auto& order = sApp->mWidgetManager->mChildren;
    const auto menu = std::find(order.begin(), order.end(), sApp->CurMainMenu());
    ASSERT_NE(menu, order.end());
    // The children are drawn in list order, so the search begins at the menu: a notice found from
    // there on is drawn later and lies above it.
    EXPECT_NE(std::find(menu, order.end(), notice), order.end()) << "the notice lies under the main menu";
    const TandoTest::PixelImage image = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "AppDialogLeaveSaveError").empty());
    std::vector<uint8_t> now;
    ASSERT_TRUE(PlayerFile::Read(path, now));
    EXPECT_EQ(now, old);
    CloseAll();
    // The save is removed, so that no later test finds an adventure to continue.
    sApp->CurProfile()->DeleteSavedGame(GameMode::Adventure, 0);
}

TEST_F(AppDialogs, TheSaveErrorNoticeIsWrittenAsAPictureAndSaidOnce)
{
    ASSERT_TRUE(sGL->IsReady());
    sApp->ShowMainMenu();
    sApp->Mover()->Clear(); // the menu in its place
    sApp->ShowSaveError();
    GalvorDialog* dialog = Styled(26);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mHeader, L"Save Game Error");
    // A second failure of the same moment finds the notice up.
    sApp->ShowSaveError();
    // The same pointer shows that the second call neither replaced the notice nor stacked another
    // over it.
    EXPECT_EQ(Styled(26), dialog);
    dialog->FinishScroll();
    sApp->UpdateFrames();
    const TandoTest::PixelImage image = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "AppDialogSaveError").empty());
    // The whole notice and its one button lie on the screen.
    EXPECT_GE(dialog->mX, 0);
    EXPECT_LE(dialog->mX + dialog->mWidth, sApp->mWidth);
    EXPECT_GE(dialog->mY, 0);
    EXPECT_LE(dialog->mY + dialog->mHeight, sApp->mHeight);
    ASSERT_NE(dialog->mYesButton, nullptr);
    // The button's top is turned into a distance from the dialog's top before its height is added.
    // In a dialog at 200 and 300 high, a button at 440 and 40 high ends at 280 and fits.
    EXPECT_LE(dialog->mYesButton->mY - dialog->mY + dialog->mYesButton->mHeight, dialog->mHeight);
    sApp->KillDialog(26);
    sApp->ProcessSafeDeleteList();
    // The main menu was opened by this test, so it is taken down again for the next one.
    sApp->CleanupScreens(true, true);
}
