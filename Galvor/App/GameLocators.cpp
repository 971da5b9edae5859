// The game's locators (declared in Galvor/Foundation/GameCommon.h): the one
// place below the screens that reaches from the application global to the
// board and the rules, so that lower layers never include them.

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Widgets/ButtonWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

const int REPLAY_VIEWING_MODE = 5;

// Answered while neither services are installed nor the game's application
// runs.
const GameServices kPlainServices;

// Screen pixels to the play field's 600-unit design space.
int ToDesignUnits(int v)
{
    if (gPhysicalDisplayHeight <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(v) * 600.0 / static_cast<double>(gPhysicalDisplayHeight));
}

TPoint<int> LastTouch()
{
    if (!gTandoAppBase || !gTandoAppBase->mWidgetManager)
        return NO_TOUCH_MOUSE_POS;
    return TPoint<int>(gTandoAppBase->mWidgetManager->mMouseX, gTandoAppBase->mWidgetManager->mMouseY);
}

} // namespace

GalvorApp* GetGalvorApp()
{
    return dynamic_cast<GalvorApp*>(gTandoAppBase);
}

Board* GetBoard()
{
    GalvorApp* app = GetGalvorApp();
    return app ? app->mBoard : nullptr;
}

const GameServices& GetGameServices()
{
    if (const GameServices* installed = GameServices::Installed())
        return *installed;
    GalvorApp* app = GetGalvorApp();
    return app ? app->mServices : kPlainServices;
}

ImageMgr* GetImageMgr()
{
    return GetGameServices().mPictures;
}

bool IsBoardRunning()
{
    return GetBoard() != nullptr;
}

int ScreenToBoardX(int x)
{
    Board* board = GetBoard();
    return board ? x - board->mBoardRect.mX : x;
}

int ScreenToBoardY(int y)
{
    Board* board = GetBoard();
    return board ? y - board->mBoardRect.mY : y;
}

int MouseToBoardX()
{
    return ScreenToBoardX(ToDesignUnits(LastTouch().mX));
}

int MouseToBoardY()
{
    return ScreenToBoardY(ToDesignUnits(LastTouch().mY));
}

bool IsLivePlay()
{
    GalvorApp* app = GetGalvorApp();
    Board* board = app ? app->mBoard : nullptr;
    if (!board)
        return false;
    return app->mGameMode != REPLAY_VIEWING_MODE && !(board->mLogicMgr && board->mLogicMgr->mReplaying);
}

bool FadeOutOnBoard(SoundInstance* sound)
{
    Board* board = GetBoard();
    if (!board || !board->mSoundMgr)
        return false;
    board->mSoundMgr->AddFadeSound(sound);
    return true;
}

int GetBoardTick()
{
    Board* board = GetBoard();
    return board ? board->mTick : 0;
}

bool IsBoardFireDown()
{
    Board* board = GetBoard();
    return board && board->mFireButton && board->mFireButton->mIsDown;
}

bool IsBoardFastForwardHeld()
{
    Board* board = GetBoard();
    return board && board->mSpeedUpHeld;
}

} // namespace Tando
