// The game's locators (declared in Galvor/Foundation/GameCommon.h): the one
// place below the screens that reaches from the application global to the
// board and the rules, so that lower layers never include them.

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"

namespace Tando {

namespace {

// Answered while neither services are installed nor the game's application
// runs; a program without the application still reads emitters.
const GameServices kPlainServices = [] {
    GameServices services;
    services.mEmitterMaker = &Emitter::Make;
    return services;
}();

} // namespace

GalvorApp* GetGalvorApp()
{
    return dynamic_cast<GalvorApp*>(gTandoAppBase);
}

Board* GetBoard()
{
    GalvorApp* app = GetGalvorApp();
    return app ? app->CurBoard() : nullptr;
}

const GameServices& GetGameServices()
{
    if (const GameServices* installed = GameServices::Installed())
        return *installed;
    const GameServices* app = GameServices::Application();
    return app ? *app : kPlainServices;
}

ImageMgr* GetImageMgr()
{
    return GetGameServices().mPictures;
}

bool IsLivePlay()
{
    GalvorApp* app = GetGalvorApp();
    Board* board = app ? app->CurBoard() : nullptr;
    if (!board)
        return false;
    return app->GameMode() != GameMode::ReplayViewing && !(board->GetLogicMgr() && board->GetLogicMgr()->IsReplaying());
}

bool FadeOutOnBoard(SoundInstance* sound)
{
    Board* board = GetBoard();
    if (!board || !board->GetSoundMgr())
        return false;
    board->GetSoundMgr()->AddFadeSound(sound);
    return true;
}

} // namespace Tando
