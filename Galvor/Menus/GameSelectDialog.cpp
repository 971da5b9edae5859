/*
 * Lets the player pick a level pack and sends the pick to the host along a route chosen by the
 * dialog's type. The two picture buttons belong to this dialog but sit in the widget manager
 * beside it, so they are added, placed, removed and deleted by hand in step with it. Presses of
 * these buttons and of the footer's Back button meet in ButtonDepress, which closes the dialog
 * before it starts the next screen or game.
 */
#include "Galvor/Menus/GameSelectDialog.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/GameSelectDialogHost.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

std::wstring SelectText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

const int TROPHY_ROOM_TO_MAIN_MENU = 1;
const int PROGRESS_SCREEN_TO_MAIN_MENU = 2;

} // namespace

GameSelectDialog::GameSelectDialog(MenuApp* app, GameSelectDialogHost* host, const std::wstring& text, int type)
    : GalvorDialog(DIALOG_ID, true, SelectText(580, L"Select Game"), text, SelectText(621, L"Back"), ButtonsFooter),
      mApp(app),
      mHost(host),
      mType(static_cast<GameSelectDialogType>(type))
{
    mTextAlign = -1;
    mPackButtons[BUTTON_BASE_PACK] =
        MakeEmbeddedButton(BUTTON_BASE_PACK, this, Res().IMAGE_DLG_BUTTON_ZINDLE_BIG, false);
    mPackButtons[BUTTON_SECOND_PACK] =
        MakeEmbeddedButton(BUTTON_SECOND_PACK, this, Res().IMAGE_DLG_BUTTON_QUORLS_BIG, false);
}

GameSelectDialog::~GameSelectDialog()
{
    // A button may still be registered with a manager here, and it has to leave that manager
    // before it is deleted, or the manager would keep a pointer to a dead widget.
    for (GalvorButton* button : mPackButtons) {
        if (button != nullptr && button->mManager != nullptr)
            button->mManager->RemoveWidget(button);
        delete button;
    }
}

int GameSelectDialog::GetPreferredHeight(int)
{
    return Tando::Layout().SCREEN_HEIGHT - 100;
}

void GameSelectDialog::AddedToManager(WidgetManager* manager)
{
    GalvorDialog::AddedToManager(manager);
    // The buttons join after the dialog itself. RemovedFromManager has to mirror this loop, since
    // removing the dialog does not take out widgets that are not its children.
    for (GalvorButton* button : mPackButtons)
        manager->AddWidget(button);
}

void GameSelectDialog::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
    for (GalvorButton* button : mPackButtons)
        manager->RemoveWidget(button);
}

void GameSelectDialog::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
}

void GameSelectDialog::Resize(int x, int y, int width, int height)
{
    // The base class goes first: the lines below read the position, insets and footer button that
    // it has just settled.
    GalvorDialog::Resize(x, y, width, height);
    const int inner = GetWidth();
    GalvorButton* base = mPackButtons[BUTTON_BASE_PACK];
    GalvorButton* second = mPackButtons[BUTTON_SECOND_PACK];
    const int imageWidth =
        Res().IMAGE_DLG_BUTTON_ZINDLE_BIG != nullptr ? Res().IMAGE_DLG_BUTTON_ZINDLE_BIG->GetWidth() : 0;
    const int imageHeight =
        Res().IMAGE_DLG_BUTTON_ZINDLE_BIG != nullptr ? Res().IMAGE_DLG_BUTTON_ZINDLE_BIG->GetHeight() : 0;
    // Centred on the dialog: placing it by the inner width, as
    // (inner - image width / 2) / 2 left of the middle, centres only an image
    // two thirds of the inner width wide and pushes any other off to a side.
    base->Resize(mX + mWidth / 2 - imageWidth / 2, GetTop() + mContentInsets.mTop, imageWidth, imageHeight / 2);
    // The second button hangs directly below the first and keeps its own size, so the first must
    // be placed before it.
    second->Resize(base->mX, base->mY + base->mHeight, second->mWidth, second->mHeight);
    if (mYesButton != nullptr) {
        // Back gets the width it would have if two buttons shared the footer, and is then centred.
        // With an inner width of 400, side padding of 10 and spacing of 20 that is (400 - 20 - 20)
        // / 2 = 180, starting 90 left of the middle.
        const int footerWidth = (inner - 2 * mButtonSidePadding - mButtonHorzSpacing) / 2;
        mYesButton->Resize(mX + mWidth / 2 - footerWidth / 2, mYesButton->mY, footerWidth, mYesButton->mHeight);
    }
}

void GameSelectDialog::Close()
{
    if (mApp != nullptr)
        mApp->KillDialog(this);
}

void GameSelectDialog::ButtonDepress(int id)
{
    if (id != BUTTON_BASE_PACK && id != BUTTON_SECOND_PACK && id != ButtonIdYes)
        return;
    if (mHost == nullptr)
        return;
    // Back also yields pack 0 here, so each case below has to deal with Back before it uses the
    // pack.
    const int pack = id == BUTTON_SECOND_PACK ? 1 : 0;
    const bool back = id == ButtonIdYes;
    switch (mType) {
    case GAME_SELECT_ADVENTURE:
        if (back) {
            mHost->DoScrollOff(DIALOG_ID);
            return;
        }
        // The host is called after Close, which works because closing takes the dialog off the
        // registry and leaves its deletion for later.
        Close();
        mHost->StartGame(pack == 0 ? GameMode::Adventure : GameMode::SecondPackAdventure);
        return;
    case GAME_SELECT_CHALLENGES:
        if (back) {
            mHost->DoScrollOff(DIALOG_ID);
            return;
        }
        Close();
        // Pack and mode are set before CheckSaveGame, which looks for a saved game of the current
        // mode and pack. If one is offered, the normal start is left out.
        mHost->SetLevelPack(pack);
        if (mApp != nullptr)
            mApp->SetGameMode(GameMode::Challenge);
        if (!mHost->CheckSaveGame(true, false))
            mHost->StartMainMenuGame();
        return;
    case GAME_SELECT_STATISTICS:
        if (back) {
            mHost->FinishGameSelectDialog();
            return;
        }
        Close();
        mHost->SetLevelPack(pack);
        if (mApp != nullptr)
            mApp->SetGameMode(GameMode::Challenge);
        mHost->ShowAdventureScreen(pack == 1);
        return;
    case GAME_SELECT_TROPHY_ROOMS:
        if (back) {
            mHost->FinishGameSelectDialog();
            return;
        }
        // The two packs have separate trophy screens, each with its own number for a return to the
        // main menu: 1 for the base pack, 2 for the second.
        if (pack == 0) {
            Close();
            mHost->ShowTrophyRoom(TROPHY_ROOM_TO_MAIN_MENU);
        } else {
            mHost->SetLevelPack(1);
            Close();
            mHost->ShowProgressScreen(PROGRESS_SCREEN_TO_MAIN_MENU);
        }
        return;
    }
}

} // namespace Tando
