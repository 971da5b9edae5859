// The story page between stages and the adventure's ending, the credits,
// the extra-games catalogue and the update notice.

#include "Galvor/App/GalvorApp.h"

#include <algorithm>

#include "Galvor/Board/Board.h"
#include "Galvor/Menus/CreditsScreen.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/MoreGamesScreen.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Menus/UpdateAvailibleScreen.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// A full-screen dialog of the application's: sized to the screen, added,
// given the focus and slid on from the side the last screen left by.
template <typename T>
T* ShowFullScreen(GalvorApp& app, T* screen)
{
    screen->Resize(0, 0, app.mWidth, app.mHeight);
    if (app.mWidgetManager != nullptr) {
        app.mWidgetManager->AddWidget(screen);
        app.mWidgetManager->SetFocus(screen);
    }
    app.ScrollOn(screen);
    return screen;
}

} // namespace

void GalvorApp::ShowStoryScreen(bool showEnding, bool unused)
{
    if (mCurProfile != nullptr)
        mCurProfile->SetmNeedShowStory(false);
    CheckScrollOff(mBoard, WIDGET_SCROLL_RIGHT, true);
    CheckScrollOff(mMainMenu, WIDGET_SCROLL_LEFT, true);
    CleanupScreens(true, true);
    mStoryScreen = ShowFullScreen(*this, new StoryScreen(this, showEnding, unused));
    Log(LogLevel::Info, "App", "Story screen shown%s", showEnding ? " (ending)" : "");
}

bool GalvorApp::TryShowNewTrophy()
{
    PlayerInfo* profile = mCurProfile;
    if (profile == nullptr || LevelPack() == 1)
        return false;
    const int shown = profile->mRank;
    int tier = 0;
    bool ace = false;
    if (profile->GetmAdventureWinCount() >= 1) {
        const int levels = mStageMgr->GetNumLevelsCurGame();
        tier = 1;
        if (static_cast<int>(profile->Pack().mTrophySet.size()) >= mTrophyMgr->GetNumTrophiesCurGame()) {
            tier = 2;
            if (static_cast<int>(profile->GetmClearedLevelSet().size()) >= levels)
                tier = 3;
        }
        // The ace award is its own page, due whatever the tier.
        if (static_cast<int>(profile->GetmAcedLevelSet().size()) >= levels && !profile->mAceAwardShown) {
            ace = true;
            mAceTrophyPending = shown >= tier;
        }
    }
    if (shown >= tier && !ace)
        return false;
    ShowStoryScreen(true, false);
    return true;
}

void GalvorApp::StoryScreenLeavesForBoard(bool dream)
{
    auto* story = dynamic_cast<StoryScreen*>(mStoryScreen);
    if (story != nullptr && dream) {
        story->StartDreamTransition();
        return;
    }
    CleanupScreen(mStoryScreen);
    mStoryScreen = nullptr;
}

void GalvorApp::KeepDissolveAboveBoard()
{
    auto* story = dynamic_cast<StoryScreen*>(mStoryScreen);
    if (story == nullptr || !story->mDreaming || mWidgetManager == nullptr)
        return;
    // The picture fades over the board, which stands still meanwhile: no
    // updates and no input until the fade is nearly through.
    story->mMouseVisible = false;
    mWidgetManager->BringToFront(story);
    if (mBoard != nullptr)
        mBoard->HoldStill(std::max(0, story->DreamHoldUpdates()));
}

void GalvorApp::ShowCreditsScreen()
{
    MainMenu* menu = mMainMenu;
    mMainMenu = nullptr;
    CleanupScreens(true, true);
    mMainMenu = menu;
    mCreditsScreen = ShowFullScreen(*this, new CreditsScreen(this));
}

void GalvorApp::ShowMoreGamesScreen()
{
    CleanupScreens(true, true);
    mMoreGamesScreen = ShowFullScreen(*this, new MoreGamesScreen(this));
}

void GalvorApp::ShowUpdateAvailibleScreen()
{
    CleanupScreens(true, true);
    mUpdateAvailibleScreen = ShowFullScreen(*this, new UpdateAvailibleScreen(this));
}

} // namespace Tando
