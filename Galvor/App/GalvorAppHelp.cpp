// The help screen over whatever is showing: the options dialog's Help button
// opens it, its OK button closes it. The board and the main menu stay below.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Results/HelpScreen.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

void GalvorApp::ShowHelpScreen(bool goToBoard, bool inGame)
{
    if (mHelpScreen)
        return;
    if (mCurProfile)
        SetColorblind(mCurProfile->mColorblind);
    if (!mResourceManager->IsGroupLoaded("Help"))
        LoadAndBindGroup("Help", true);
    mLastScroll = WIDGET_SCROLL_LEFT;
    mHelpGoesToBoard = goToBoard;
    HelpScreen* screen = new HelpScreen(this, inGame);
    screen->Resize(0, 0, mWidth, mHeight);
    mHelpScreen = screen;
    mWidgetManager->AddWidget(screen);
    mWidgetManager->SetFocus(screen);
    ScrollOn(screen);
}

void GalvorApp::EndHelpScreen()
{
    if (mBoard)
        mBoard->SetVisible(true);
    if (mMainMenu) {
        mMainMenu->SetVisible(true);
        mWidgetManager->SetFocus(mMainMenu);
    }
    if (mHelpGoesToBoard) {
        mHelpGoesToBoard = false;
        ShowBoard({.reset = true, .dream = false, .loaded = false});
        return;
    }
    KillDialog(HelpScreen::DIALOG_ID);
    CleanupScreen(mHelpScreen);
    mHelpScreen = nullptr;
}

} // namespace Tando
