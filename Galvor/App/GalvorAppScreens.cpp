// Screen switching: the screens that leave slide off to a side, every screen
// the new one does not keep is removed, and the new one is made full size and
// slides on from the side the last one left by.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/LoadingScreen.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/TrackerFunctions.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Tando {

namespace {

// The application's notices: one answer, nothing to choose. The board's own
// dialogs (the duel rules, the level intro, the results) go with the board.
constexpr int NOTICES[] = {
    DIALOG_NEW_USER_ERROR, DIALOG_TIP,          DIALOG_LEVEL_LOAD_ERROR,  DIALOG_RENAME_USER_ERROR,
    DIALOG_SAVE_ERROR,     DIALOG_FILE_DAMAGED, DIALOG_REPLAY_FILE_ERROR, DIALOG_REPLAY_LOAD_ERROR,
    DIALOG_DEMO_LOCKED};

// Brings the notices that are up, and the options dialog when asked, above a
// screen just added. They keep the order they lie in among themselves, so
// the newest notice stays on top; a notice said as one screen gives way to
// the next would otherwise lie under it, and its modal layer with it.
void RaiseAboveScreens(GalvorApp& app, bool options)
{
    if (!app.mWidgetManager)
        return;
    std::vector<Widget*> raised;
    for (Widget* widget : app.mWidgetManager->mChildren) {
        Dialog* dialog = dynamic_cast<Dialog*>(widget);
        if (!dialog || app.GetDialog(dialog->mId) != dialog)
            continue;
        if ((options && dialog->mId == DIALOG_OPTIONS) ||
            std::find(std::begin(NOTICES), std::end(NOTICES), dialog->mId) != std::end(NOTICES))
            raised.push_back(dialog);
    }
    for (Widget* widget : raised)
        app.mWidgetManager->BringToFront(widget);
}

} // namespace

void GalvorApp::CheckScrollOff(Widget* widget, WidgetScroll side, bool remove)
{
    if (!widget)
        return;
    mWidgetMover->ScrollOff(widget, side, remove);
    if (side != WIDGET_SCROLL_NONE)
        mLastScroll = side;
}

void GalvorApp::ScrollOn(Widget* widget)
{
    // Every screen that comes slides on from here, just added. The options
    // dialog stays under it: the help screen it opens covers it.
    RaiseAboveScreens(*this, false);
    if (mLastScroll == WIDGET_SCROLL_NONE)
        return;
    mWidgetMover->ScrollOn(widget, mLastScroll);
}

void GalvorApp::CleanupScreen(Widget* widget)
{
    // A removing slide deletes its widget itself at its end.
    if (!widget || mWidgetMover->WillRemove(widget))
        return;
    mWidgetMover->RemoveWidget(widget);
    mWidgetManager->RemoveWidget(widget);
    SafeDeleteWidget(widget);
}

void GalvorApp::CleanupScreens(bool board, bool menu)
{
    if (board && mBoard) {
        CleanupScreen(mBoard);
        mBoard = nullptr;
    }
    if (menu && mMainMenu) {
        CleanupScreen(mMainMenu);
        mMainMenu = nullptr;
    }
    Widget** const screens[] = {&mHelpScreen,      &mProgressScreen, &mLevelScreen,          nullptr,
                                &mTrophyScreen,    &mStoryScreen,    &mAdventureScreen,      &mTrophyRoom,
                                &mMoreGamesScreen, &mCreditsScreen,  &mUpdateAvailibleScreen};
    for (Widget** screen : screens) {
        if (!screen) {
            CleanupScreen(mLoadingScreen);
            mLoadingScreen = nullptr;
            continue;
        }
        CleanupScreen(*screen);
        *screen = nullptr;
    }
    for (int id : {1, 35, 45, 28})
        KillDialog(id);
}

void GalvorApp::DoScrollOff(int dialogId)
{
    GalvorDialog* dialog = dynamic_cast<GalvorDialog*>(GetDialog(dialogId));
    if (dialog) {
        dialog->DoScrollOff(true);
        return;
    }
    // A framework dialog cannot slide: it goes at once.
    KillDialog(dialogId, true, true);
}

void GalvorApp::ShowLoadingScreen()
{
    CleanupScreens(true, true);
    mLoadingScreen = new LoadingScreen(this);
    mLoadingScreen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mLoadingScreen);
    mWidgetManager->SetFocus(mLoadingScreen);
    RaiseAboveScreens(*this, false);
}

void GalvorApp::ShowMainMenu()
{
    if (mSoundManager)
        mSoundManager->StopAllSounds();
    if (!mMenuMusicPlaying)
        StopMusic();
    ResetTwoPlayerStats();
    // A game worth keeping is saved before its board starts to leave; a
    // save that fails is said over the menu.
    const bool saveFailed = !SaveBoard(false);

    if (mMainMenu) {
        MainMenu* menu = mMainMenu;
        mMainMenu = nullptr;
        CleanupScreens(true, true);
        mMainMenu = menu;
        PlayMenuMusic();
        mWidgetManager->SetFocus(mMainMenu);
        mMainMenu->mUpdateCnt = 0;
        ShowGameCenterLogin(true);
        if (saveFailed)
            ShowSaveError();
        return;
    }

    // The menu enters from the side the last real slide-off left by, or from
    // the top when nothing left.
    mLastScroll = WIDGET_SCROLL_DOWN;
    CheckScrollOff(mLoadingScreen, WIDGET_SCROLL_LEFT, true);
    Widget* const rightwards[] = {mLevelScreen,     mTrophyScreen,  mStoryScreen, mAdventureScreen, mTrophyRoom,
                                  mMoreGamesScreen, mCreditsScreen, mBoard,       mProgressScreen};
    for (Widget* screen : rightwards)
        CheckScrollOff(screen, WIDGET_SCROLL_RIGHT, true);

    CleanupScreens(true, true);
    mMainMenu = new MainMenu(this);
    mMainMenu->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mMainMenu);
    mWidgetManager->SetFocus(mMainMenu);
    ScrollOn(mMainMenu);
    BringDialogsToFront();
    Log(LogLevel::Info, "App", "Main menu shown");

    if (!mCurProfile)
        DoCreateUserDialog();
    else if (GameCenter_IsGameCenterAvailable())
        ShowGameCenterLogin(true);
    if (Tando::Layout().RATE_NOTE_FLAG != 0)
        CheckConditionsToRate();
    if (saveFailed)
        ShowSaveError();
}

void GalvorApp::SetMainMenuRateBubble()
{
    if (mMainMenu)
        mMainMenu->mShowRateBubble = true;
}

void GalvorApp::ShowGameCenterLogin(bool force)
{
    if (!GameCenter_IsGameCenterAvailable())
        return;
    if (IsGameCenterUserNotifed() && (!mGameCenterLoginShown || force)) {
        Log(LogLevel::Info, "App", "Signing in to the game service");
        GameCenter_AuthenticateLocalPlayer();
    }
    mGameCenterLoginShown = true;
}

void GalvorApp::PauseBoard(bool pause)
{
    if (mBoard)
        mBoard->Pause(pause);
}

void GalvorApp::BringDialogsToFront()
{
    // The options dialog, when open, stays above the main menu too.
    RaiseAboveScreens(*this, true);
}

} // namespace Tando
