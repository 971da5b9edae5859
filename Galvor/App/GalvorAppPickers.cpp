// The two pickers' screen switches: the level picker and the challenge
// picker replace the screens that are up and slide on.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Menus/LevelScreen.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/TrophyScreen.h"
#include "Galvor/Records/StageMgr.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// Replaces the screen that is up with one of the two pickers. Both switches start the menu music,
// send the other screens off sideways and run CleanupScreens before they create the picker.
// Present then sizes it to the whole application, gives it the focus and slides it on.
void Present(GalvorApp& app, Widget* picker)
{
    picker->Resize(0, 0, app.mWidth, app.mHeight);
    if (app.mWidgetManager) {
        app.mWidgetManager->AddWidget(picker);
        app.mWidgetManager->SetFocus(picker);
    }
    app.ScrollOn(picker);
}

} // namespace

void GalvorApp::ShowLevelScreen(const LevelPickerOpening& opening)
{
    PlayMenuMusic();
    CheckScrollOff(mBoard, WIDGET_SCROLL_RIGHT, true);
    CheckScrollOff(mMainMenu, WIDGET_SCROLL_LEFT, true);
    CheckScrollOff(mTrophyScreen, WIDGET_SCROLL_LEFT, true);
    CleanupScreens(true, true);
    mLevelScreen = new LevelScreen(this, opening.fromMenu, opening.forChallenge);
    Present(*this, mLevelScreen);
}

void GalvorApp::ShowTrophyScreen(bool fromTop)
{
    PlayMenuMusic();
    mStageMgr->ResetLastUseTimes();
    CheckScrollOff(mBoard, WIDGET_SCROLL_RIGHT, true);
    // The level picker leaves to the right here, while ShowLevelScreen sends the trophy screen to
    // the left, so going back and forth reverses the movement.
    CheckScrollOff(mLevelScreen, WIDGET_SCROLL_RIGHT, true);
    CheckScrollOff(mMainMenu, WIDGET_SCROLL_LEFT, true);
    CleanupScreens(true, true);
    mTrophyScreen = new TrophyScreen(this, fromTop);
    Present(*this, mTrophyScreen);
}

} // namespace Tando
