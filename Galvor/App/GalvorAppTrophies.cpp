// The trophy rooms of both packs: opening them and leaving the Quorls room
// for the story screen.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Results/ProgressScreen.h"
#include "Galvor/Results/TrophyRoom.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// A room takes the whole screen and the focus, and slides on.
void PresentRoom(GalvorApp& app, Widget* room, const char* shown)
{
    // The size is set before the room joins the manager, so the room never appears there with
    // another size. ScrollOn comes after both, since it slides a room already on screen.
    room->Resize(0, 0, app.mWidth, app.mHeight);
    app.mWidgetManager->AddWidget(room);
    app.mWidgetManager->SetFocus(room);
    app.ScrollOn(room);
    Log(LogLevel::Info, "App", "%s", shown);
}

} // namespace

// Each caller names where the room leads when it is left; OpenWhatFollows passes TO_GAME so that
// play goes on afterwards.
void GalvorApp::ShowTrophyRoom(int destination)
{
    PlayMenuMusic();
    CheckScrollOff(mBoard, WIDGET_SCROLL_LEFT, true);
    CheckScrollOff(mStoryScreen, WIDGET_SCROLL_LEFT, true);
    CheckScrollOff(mMainMenu, WIDGET_SCROLL_LEFT, true);
    CleanupScreens(true, true);

    // A number from TO_ADVENTURE_SCREEN up to TO_GAME, both included, is kept. Anything lower or
    // higher becomes TO_MAIN_MENU, so the cast below gets a number inside that range or the main
    // menu.
    const int to = destination >= TrophyRoom::TO_ADVENTURE_SCREEN && destination <= TrophyRoom::TO_GAME
                       ? destination
                       : TrophyRoom::TO_MAIN_MENU;
    TrophyRoom* room = new TrophyRoom(this, static_cast<TrophyRoom::DESTINATION>(to));
    mTrophyRoom = room;
    PresentRoom(*this, room, "Trophy room shown");
}

void GalvorApp::ShowProgressScreen(int closeTo)
{
    PlayMenuMusic();
    // A second call while the room is open only gives it the focus again. The open room keeps its
    // first closeTo, and the new one is dropped.
    if (ProgressScreen* open = dynamic_cast<ProgressScreen*>(mProgressScreen)) {
        mWidgetManager->SetFocus(open);
        return;
    }
    CheckScrollOff(mBoard, WIDGET_SCROLL_LEFT, true);
    CheckScrollOff(mMainMenu, WIDGET_SCROLL_LEFT, true);
    CleanupScreens(true, true);

    // closeTo is cast as it comes, so callers must pass a value of ECloseTo; OpenWhatFollows
    // passes 1 or 2.
    ProgressScreen* screen = new ProgressScreen(this, static_cast<ProgressScreen::ECloseTo>(closeTo));
    mProgressScreen = screen;
    PresentRoom(*this, screen, "Quorls trophy room shown");
}

// Without a profile there is nothing to save and no error is shown. The room name serves only as
// the log's tag.
void GalvorApp::SaveCurrentProfile(const char* room)
{
    if (mCurProfile != nullptr && !mCurProfile->SaveDetails()) {
        Log(LogLevel::Error, room, "Saving the profile failed; it is tried again at the next save");
        ShowSaveError();
    }
}

void GalvorApp::EndProgressScreen()
{
    if (mSoundManager != nullptr)
        mSoundManager->StopAllSounds();
    ShowStoryScreen(false, false);
}

} // namespace Tando
