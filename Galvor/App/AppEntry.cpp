#include "Galvor/App/AppEntry.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "Galvor/App/AutoplayDriver.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/PlayerFile.h"
#include "MacDynamicContentLib/ContentUpdateDriver.h"
#include "TandoAppFramework/App/ContentUpdater.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

namespace {

Tando::ContentUpdater* MakeContentUpdater()
{
    return new DynamicContent::ContentUpdateDriver();
}

} // namespace

void AppMain()
{
    AppMainWith(Tando::GameServices::FromEnvironment());
}

void AppMainAutoplay()
{
    Tando::GameServices services = Tando::GameServices::FromEnvironment();
    services.mDriver = std::make_shared<Tando::AutoplayDriver>();
    AppMainWith(services);
}

void AppMainWith(const Tando::GameServices& services)
{
    // The framework sits below the content library: it is handed the maker.
    Tando::ContentUpdater::SetMaker(&MakeContentUpdater);
    // AppExit finds it again as the framework's one application object,
    // which its constructor sets and its destructor clears.
    Tando::GalvorApp* app = new Tando::GalvorApp(services);
    app->Init();
    app->Start();
}

void AppExit()
{
    Tando::GalvorApp* app = Tando::GetGalvorApp();
    if (!app)
        return;
    app->Shutdown();
    delete app;
}

std::string AppMissingContent(const std::string& folder)
{
    // The resource maps of the display's class: without them no picture,
    // font or sound can be found and the window stays black.
    const std::string maps =
        "data_res/" + Tando::PATH_RESOLUTION_PREFIX[Tando::DisplayClassForLongSide(Tando::GetPhysicalDisplayHeight())];
    for (const char* map : {"imageMap.dat", "soundMap.dat", "fontMap.dat", "atlasMap.dat", "atlasImageMap.dat"}) {
        const std::string name = maps + map;
        struct stat info {};
        if (stat((folder + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return name;
    }
    return std::string();
}

std::string AppReplayProblem(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!Tando::PlayerFile::Read(path, bytes))
        return "it cannot be read";
    Tando::ReplayFile file;
    if (!file.Read(bytes.data(), bytes.size()))
        return file.mVersion > Tando::ReplayFile::VERSION ? "it was saved by a newer version of the game"
                                                          : "it is damaged";
    if (file.mBlocks.empty())
        return "it holds no shot";
    return std::string();
}
