// Loading the generated content bundle through the real resource manager on
// the GL view (headless: SDL's offscreen driver and Mesa): the start-up groups
// the application loads before its first frame, for the day and the evening
// theme, and the groups the resource-loading thread loads after them. Each
// group is loaded whole and bound with the unpack flag clear, as the
// application does; each iteration starts
// from a fresh manager that has read the maps.
//
// The bundle is the one the build generates (ZINDLE_BUNDLE_DIR), or the
// folder named by the environment variable ZINDLE_BUNDLE.

#include "Galvor/Foundation/Resources.h"
#include "LinuxShell/GameViewController.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Fixture {
    GameViewController controller;
    std::unique_ptr<Tando::TandoApp> app;
    bool ready = false;

    Fixture()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const char* folder = std::getenv("ZINDLE_BUNDLE");
        std::string bundle = folder != nullptr ? folder : ZINDLE_BUNDLE_DIR;
        if (!std::filesystem::is_directory(bundle))
            return;
        if (!controller.LoadView(1024, 768, "Zindle bench"))
            return;
        if (!controller.View()->CreateSurface(Tando::GetPhysicalDisplayWidth(), Tando::GetPhysicalDisplayHeight()))
            return;
        Tando::SetResourceDirOption(bundle + "/");
        app = std::make_unique<Tando::TandoApp>();
        app->mResPathPrefix = "1024x768/";
        if (app->mSoundManager == nullptr)
            app->mSoundManager = new Tando::CoreAudioSoundManager();
        ready = true;
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void LoadGroups(benchmark::State& state, const std::vector<std::string>& groups)
{
    Fixture& f = GetFixture();
    if (!f.ready) {
        state.SkipWithError("no bundle or no GL view");
        return;
    }
    for (auto _ : state) {
        // A fresh manager each time, so nothing loaded before is reused.
        state.PauseTiming();
        auto fresh = std::make_unique<Tando::ResourceManager>(f.app.get());
        Tando::ResourceManager* manager = fresh.get();
        manager->ReadAllMaps();
        state.ResumeTiming();
        for (const std::string& group : groups) {
            if (!manager->LoadResources(group) || !Tando::ExtractResourcesByName(manager, group.c_str(), false)) {
                state.SkipWithError(("loading " + group + " failed: " + manager->GetErrorText()).c_str());
                return;
            }
        }
        state.PauseTiming();
        for (const std::string& group : groups)
            manager->DeleteResources(group);
        fresh.reset();
        f.app->CleanSharedImages(); // else the next load finds the pictures cached
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(groups.size()) + " groups");
}

void BM_StartupGroupsDay(benchmark::State& state)
{
    LoadGroups(state, {"LoadCommon", "Load"});
}

void BM_StartupGroupsEvening(benchmark::State& state)
{
    LoadGroups(state, {"LoadCommon", "LoadQuorls"});
}

// The loading thread's list as the application runs it (groups on demand):
// from "Dialog" to "Character".
void BM_LoadingThreadGroups(benchmark::State& state)
{
    LoadGroups(state, {"Dialog", "MainMenuZindle", "Fever", "MainMenuCommon", "LoadingThread", "Character"});
}

} // namespace

BENCHMARK(BM_StartupGroupsDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupGroupsEvening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadingThreadGroups)->Unit(benchmark::kMillisecond);
