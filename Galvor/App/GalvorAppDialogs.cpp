// The application's own dialogs: the dialog maker, the routing of every
// dialog's answer by its id, the confirmations (quit, leave the game,
// restart the level or the adventure, a new challenge), the options dialog
// and the pack chooser, and the statistics screen the chooser leads to.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/App/GameFlow.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/AdventureScreen.h"
#include "Galvor/Menus/GameSelectDialog.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/OptionsDialog.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

const int QUIT_DIALOG_X = 235;
const int QUIT_DIALOG_Y = 280;
// The profile's leave-game question is asked while its count is at most this.
const int LEAVE_GAME_QUESTIONS = 2;

void Relabel(Dialog* dialog, const std::wstring& yes, const std::wstring* no)
{
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = yes;
    if (no && dialog->mNoButton)
        dialog->mNoButton->mLabel = *no;
}

// Integer halves, as the rest of the layout.
void CentreVertically(GalvorApp& app, Dialog* dialog)
{
    dialog->Move(dialog->mX, app.mHeight / 2 - dialog->mHeight / 2);
}

} // namespace

Dialog* GalvorApp::NewDialog(int id, bool modal, const TandoString& header, const TandoString& lines,
                             const TandoString& footer, int buttonMode)
{
    GalvorDialog* dialog = new GalvorDialog(id, modal, header, lines, footer, buttonMode);
    // Without the game's fonts bound it cannot be measured; the registry
    // then gives it its default place.
    if (dialog->mHeaderFont && dialog->mLinesFont)
        PositionDialog(dialog, Tando::Layout().DIALOG_DEFAULT_WIDTH, false, -1);
    return dialog;
}

GalvorDialog* GalvorApp::DoDialogScroll(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                                        const std::wstring& footer, int buttonMode)
{
    GalvorDialog* dialog = static_cast<GalvorDialog*>(DoDialog(id, modal, header, lines, footer, buttonMode));
    // What the player was told stands in the log beside what went wrong.
    Log(LogLevel::Info, "App", "Dialog %d: %s: %s", id, WStringToString(header).c_str(),
        WStringToString(lines).c_str());
    dialog->DoScroll(1);
    return dialog;
}

void GalvorApp::DialogButtonDepress(int dialogId, int buttonId)
{
    const bool yes = buttonId == Dialog::ButtonIdYes;
    switch (dialogId) {
    case DIALOG_DELETE_USER: FinishConfirmDeleteUserDialog(yes); return;
    case DIALOG_LEAVE_GAME: FinishConfirmMainMenuDialog(yes); return;
    case DIALOG_QUIT: FinishConfirmQuitDialog(yes); return;
    case DIALOG_RESTART_LEVEL: FinishConfirmRestartLevelDialog(yes); return;
    case DIALOG_NEW_CHALLENGE: FinishConfirmNewChallengeDialog(yes); return;
    case DIALOG_RESTART_ADVENTURE: FinishConfirmRestartAdventureDialog(yes); return;
    case DIALOG_NEW_USER: FinishCreateUserDialog(yes); return;
    case DIALOG_NEW_USER_ERROR:
    case DIALOG_RENAME_USER_ERROR: FinishNameErrorDialog(dialogId); return;
    case DIALOG_DUEL_NOTICE:
        DoScrollOff(DIALOG_DUEL_NOTICE);
        if (mBoard)
            mBoard->SetDialogUp(false);
        return;
    case DIALOG_TIP: FinishTipDialog(yes); return;
    case DIALOG_OPTIONS: FinishOptionsDialog(yes, true); return;
    case DIALOG_RENAME_USER: FinishRenameUserDialog(yes); return;
    case DIALOG_USERS: FinishUserDialog(yes); return;
    case DIALOG_REPLAY_FILE_ERROR:
    case DIALOG_REPLAY_LOAD_ERROR: FinishReplayNotice(dialogId); return;
    case DIALOG_LEVEL_LOAD_ERROR: FinishLevelLoadError(); return;
    default: DoScrollOff(dialogId); return;
    }
}

void GalvorApp::FinishLevelLoadError()
{
    DoScrollOff(DIALOG_LEVEL_LOAD_ERROR);
    // A level that did not load is not played: back to the screen the
    // player chose it from. A replay's board has its own way back.
    if (!mBoard || mBoard->IsReplayMode())
        return;
    if (mGameMode == GameMode::QuickPlay)
        ShowLevelScreen({.noSlide = false, .fromMenu = true, .forChallenge = false});
    else if (mGameMode == GameMode::Challenge)
        ShowTrophyScreen(false);
    else
        ShowMainMenu();
}

void GalvorApp::ButtonDepress(int buttonId)
{
    if (buttonId == 1)
        Shutdown();
    else if (buttonId == 3)
        SwitchScreenMode(true, true, false);
}

// ---- confirmations ----

void GalvorApp::DoConfirmQuitDialog()
{
    GalvorDialog* dialog = DoDialogScroll(DIALOG_QUIT, true, mLocTable.GetString(396, L"Quit Zindle?"),
                                          mLocTable.GetString(397, L"Are you sure you want to\nquit the game?"), L"",
                                          Dialog::ButtonsYesNo);
    // A fixed place, the same for every display class; the question is as
    // wide as that place leaves it on both sides, so it stands centred.
    const int width = mWidth - 2 * QUIT_DIALOG_X;
    dialog->Resize(QUIT_DIALOG_X, QUIT_DIALOG_Y, width, dialog->GetPreferredHeight(width));
    dialog->DoScroll(-1);
}

void GalvorApp::FinishConfirmQuitDialog(bool yes)
{
    if (!yes) {
        DoScrollOff(DIALOG_QUIT);
        return;
    }
    KillDialog(DIALOG_QUIT);
    // Shutting down here, inside the dialog's own button, would delete the
    // screens and the dialog under the caller's feet: the shell closes after
    // this frame and shuts the application down on its closing road, as when
    // the window is closed (the resume state and the profile are kept).
    Log(LogLevel::Info, "App", "Quit confirmed");
    RequestQuit();
}

void GalvorApp::DoConfirmMainMenuDialog()
{
    const bool atStake = mBoard && mBoard->NeedSaveGame() && mBoard->HasShot();
    if (!atStake || !mCurProfile || mCurProfile->mMainMenuConfirmCount > LEAVE_GAME_QUESTIONS) {
        // The options dialog goes with the game it was opened over.
        FinishOptionsDialog(true, true);
        DoToMenu();
        return;
    }
    Dialog* dialog =
        DoDialog(DIALOG_LEAVE_GAME, true, mLocTable.GetString(422, L"Leave Game?"),
                 mLocTable.GetString(423, L"Your game session will be saved upon leaving.  Do you want to continue?"),
                 L"", Dialog::ButtonsOkCancel);
    const std::wstring cancel = mLocTable.GetString(757, L"Cancel");
    Relabel(dialog, mLocTable.GetString(424, L"Leave"), &cancel);
    if (GetDialog(DIALOG_OPTIONS))
        CentreVertically(*this, dialog);
    static_cast<GalvorDialog*>(dialog)->DoScroll(1);
}

void GalvorApp::FinishConfirmMainMenuDialog(bool yes)
{
    DoScrollOff(DIALOG_LEAVE_GAME);
    if (!yes)
        return;
    if (mCurProfile && mCurProfile->mMainMenuConfirmCount < 255) {
        ++mCurProfile->mMainMenuConfirmCount;
        mCurProfile->mChanged = true;
    }
    FinishOptionsDialog(true, true);
    DoToMenu();
}

void GalvorApp::MoveOnFromLevel()
{
    mGameFlow->MoveOnFromOptions();
}

void GalvorApp::DoConfirmRestartLevelDialog(int y)
{
    const bool adventure = IsAdventureMode(mGameMode);
    const bool challenge = mGameMode == GameMode::Challenge;
    if (!adventure && !challenge && mBoard && !mBoard->NeedSaveGame()) {
        // Nothing at stake: straight on.
        FinishConfirmRestartLevelDialog(true);
        return;
    }
    std::wstring header, text, yes;
    if (challenge) {
        header = mLocTable.GetString(426, L"Restart Challenge?");
        text = mLocTable.GetString(427, L"Are you sure that you want to restart the challenge?");
        yes = mLocTable.GetString(425, L"Restart");
    } else if (adventure) {
        header = mLocTable.GetString(428, L"Restart Level?");
        text = mLocTable.GetString(429, L"Are you sure that you want to restart the level?");
        yes = mLocTable.GetString(425, L"Restart");
    } else {
        header = mLocTable.GetString(430, L"New Level?");
        text = mLocTable.GetString(431, L"Are you sure that you want to pick a new level?");
        yes = mLocTable.GetString(432, L"New Level");
    }
    GalvorDialog* dialog = DoDialogScroll(DIALOG_RESTART_LEVEL, true, header, text, L"", Dialog::ButtonsOkCancel);
    const std::wstring cancel = mLocTable.GetString(758, L"Cancel");
    Relabel(dialog, yes, &cancel);
    if (y > 0)
        dialog->Move(dialog->mX, y);
    else if (GetDialog(DIALOG_OPTIONS))
        CentreVertically(*this, dialog);
    // From above the screen the slide ends at the kit's default height.
    dialog->DoScroll(1);
}

void GalvorApp::FinishConfirmRestartLevelDialog(bool yes)
{
    GalvorDialog* dialog = dynamic_cast<GalvorDialog*>(GetDialog(DIALOG_RESTART_LEVEL));
    if (dialog)
        DoScrollOff(DIALOG_RESTART_LEVEL);
    if (!yes || !mBoard)
        return;
    FinishOptionsDialog(true, true);
    if (mGameMode == GameMode::QuickPlay || mGameMode == GameMode::Duel) {
        mBoard->StopSaving();
        mBoard->SubmitTotalStats();
        ShowLevelScreen({.noSlide = false, .fromMenu = false, .forChallenge = false});
        return;
    }
    if (mGameMode == GameMode::Challenge) {
        mBoard->RestartChallenge();
    }
    if (dialog) {
        // Its answer is given; a second touch while it slides away must not count.
        for (DialogButton* button : {dialog->mYesButton, dialog->mNoButton}) {
            if (button)
                button->SetDisabled(true);
        }
    }
    mGameFlow->StartLevel(*mBoard);
}

void GalvorApp::DoConfirmRestartAdventureDialog()
{
    Dialog* dialog = DoDialog(DIALOG_RESTART_ADVENTURE, true, mLocTable.GetString(802, L"Adventure Complete"),
                              mLocTable.GetString(801, L"You've already completed the last level in Adventure. Do "
                                                       L"you want to start a ^00FF00^NEW GAME?^oldclr^"),
                              L"", Dialog::ButtonsOkCancel);
    Relabel(dialog, mLocTable.GetString(803, L"New Game"), nullptr);
    PositionDialog(dialog, Tando::Layout().DIALOG_RESTART_ADVENTURE_W, false, -1);
    static_cast<GalvorDialog*>(dialog)->DoScroll(1);
}

void GalvorApp::FinishConfirmRestartAdventureDialog(bool yes)
{
    DoScrollOff(DIALOG_RESTART_ADVENTURE);
    if (!yes || !mCurProfile)
        return;
    mCurProfile->RestartAdventure();
    if (mMainMenu)
        mMainMenu->StartGame();
}

void GalvorApp::DoConfirmNewChallengeDialog()
{
    Dialog* dialog = DoDialog(DIALOG_NEW_CHALLENGE, true, mLocTable.GetString(433, L"New Challenge?"),
                              mLocTable.GetString(434, L"Are you sure that you want to choose a new challenge? Your "
                                                       L"progress on this challenge will be lost."),
                              L"", Dialog::ButtonsOkCancel);
    Relabel(dialog, mLocTable.GetString(435, L"New Challenge"), nullptr);
    PositionDialog(dialog, Tando::Layout().DIALOG_NEW_CHALLENGE_W, false, -1);
    static_cast<GalvorDialog*>(dialog)->DoScroll(1);
}

void GalvorApp::FinishConfirmNewChallengeDialog(bool yes)
{
    DoScrollOff(DIALOG_NEW_CHALLENGE);
    if (!yes)
        return;
    FinishOptionsDialog(true, true);
    ShowTrophyScreen(false);
    if (mCurProfile)
        mCurProfile->DeleteSavedGame(GameMode::Challenge, LevelPack());
}

// ---- options ----

void GalvorApp::DoOptionsDialog()
{
    PauseBoard(true);
    OptionsDialog* dialog = new OptionsDialog(this, mBoard != nullptr);
    PositionDialog(dialog, Tando::Layout().SCREEN_WIDTH, false, -1);
    dialog->DoScroll(1);
    AddDialog(DIALOG_OPTIONS, dialog);
    Log(LogLevel::Info, "App", "DoOptionsDialog: the options dialog is open");
}

void GalvorApp::FinishOptionsDialog(bool accept, bool slideOff)
{
    OptionsDialog* dialog = dynamic_cast<OptionsDialog*>(GetDialog(DIALOG_OPTIONS));
    if (!dialog)
        return;
    if (accept) {
        const bool colorblind = dialog->mColorblindCheckbox->mChecked;
        const bool leftHanded = dialog->mLeftHandedCheckbox->mChecked;
        if (mCurProfile) {
            mCurProfile->SetColorblind(colorblind);
            mCurProfile->SetLeftHanded(leftHanded);
            SaveCurrentProfileIfDirty();
        }
        if (SetColorblind(colorblind) && mBoard)
            mBoard->SyncColorblind();
        if (mBoard && mCurProfile)
            mBoard->SetPadLayout(!leftHanded);
    }
    if (slideOff) {
        dialog->DoScrollOff(true);
    } else {
        KillDialog(DIALOG_OPTIONS);
    }
    PauseBoard(false);
}

// ---- the pack chooser and the statistics screen ----

void GalvorApp::ShowGameSelectDialog(int type)
{
    KillDialog(DIALOG_GAME_SELECT);
    GameSelectDialog* dialog = new GameSelectDialog(this, this, L"", type);
    PositionDialog(dialog, Tando::Layout().DIALOG_DEFAULT_WIDTH, false, -1);
    dialog->DoScroll(1);
    AddDialog(DIALOG_GAME_SELECT, dialog);
}

void GalvorApp::FinishGameSelectDialog()
{
    if (!GetDialog(DIALOG_GAME_SELECT))
        return;
    DoScrollOff(DIALOG_GAME_SELECT);
    ShowMainMenu();
}

void GalvorApp::StartMainMenuGame()
{
    if (mMainMenu)
        mMainMenu->StartGame();
}

void GalvorApp::ShowAdventureScreen(bool flag)
{
    PlayMenuMusic();
    CleanupScreens(true, false);
    AdventureScreen* screen = new AdventureScreen(this, flag);
    mAdventureScreen = screen;
    screen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(screen);
    mWidgetManager->SetFocus(screen);
    ScrollOn(screen);
}

} // namespace Tando
