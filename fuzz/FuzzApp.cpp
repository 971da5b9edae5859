/*
 * Fuzz targets share one application, one emitter picture cache and one services record, kept for
 * the whole process, so state carries over between inputs unless the two clearing functions empty
 * it. App and InstallEmitterPictures both point the resource folder at res/ in the scratch folder,
 * so either may be called first. RunShotToItsEnd stands apart: it drives the board it is given and
 * turns an endless shot into an abort.
 */
#include "fuzz/FuzzApp.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "fuzz/FuzzTarget.h"

namespace ZindleFuzz {

Tando::TandoAppBase* App()
{
    // The initialiser runs on the first call only. The folders, XDG_CONFIG_HOME and the resource
    // option are set before the constructor, so the application starts with them in place.
    static Tando::TandoApp* app = [] {
        std::string config = ScratchFolder() + "config";
        std::string resources = ScratchFolder() + "res/";
        std::error_code ec;
        std::filesystem::create_directories(config, ec);
        std::filesystem::create_directories(resources, ec);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        Tando::SetResourceDirOption(resources);
        // Lives until exit, as the game's own does.
        return new Tando::TandoApp();
    }();
    return app;
}

void ClearAppProperties()
{
    Tando::TandoAppBase* app = App();
    app->mStringProperties.clear();
    app->mBoolProperties.clear();
    app->mIntProperties.clear();
    app->mDoubleProperties.clear();
    app->mStringListProperties.clear();
    app->mLocTable = Tando::Brevloc();
}

namespace {

Tando::ImageMgr* gEmitterPictures = nullptr;
Tando::GameServices gEmitterServices;

} // namespace

void InstallEmitterPictures()
{
    // The pointer stays set after ClearEmitterPictures, so later calls return here and the cache
    // keeps its loader.
    if (gEmitterPictures != nullptr)
        return;
    // The cache loads only below the resource folder.
    std::string resources = ScratchFolder() + "res/";
    std::error_code ec;
    std::filesystem::create_directories(resources, ec);
    Tando::SetResourceDirOption(resources);
    gEmitterPictures = new Tando::ImageMgr();
    gEmitterPictures->SetLoader([](const std::string& path) -> Tando::MemoryImage* {
        // Other objects' pictures stay missing, as without a cache.
        if (path.find("/emitters/") == std::string::npos)
            return nullptr;
        return new Tando::MemoryImage();
    });
    gEmitterServices.mPictures = gEmitterPictures;
    gEmitterServices.mEmitterMaker = &Tando::Emitter::Make;
    Tando::GameServices::Install(&gEmitterServices);
}

void ClearEmitterPictures()
{
    if (gEmitterPictures != nullptr)
        gEmitterPictures->Clear();
}

} // namespace ZindleFuzz

namespace ZindleFuzz {

void RunShotToItsEnd(Tando::Board& board)
{
    auto inShot = [&board] {
        switch (board.GetLogicMgr()->State()) {
        case Tando::LOGICSTATE_SHOT:
        case Tando::LOGICSTATE_POSTSHOT:
        case Tando::LOGICSTATE_TOTALMISS:
        case Tando::LOGICSTATE_POSTPOSTSHOT:
        case Tando::LOGICSTATE_SHOTEXTENDER: return true;
        default: return false;
        }
    };
    // The state is tested before the count: a shot that ends on update 30000 passes, while one
    // still running then aborts without another update.
    for (int i = 0; inShot(); ++i) {
        if (i == MAX_SHOT_UPDATES)
            std::abort();
        board.Update();
    }
}

} // namespace ZindleFuzz
