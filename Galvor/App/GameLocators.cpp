// The game's locators (declared in Galvor/Foundation/GameCommon.h): the one
// place below the screens that reaches from the application global to the
// board and the rules, so that lower layers never include them.

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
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

} // namespace Tando
