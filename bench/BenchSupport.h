#pragma once

// What the benchmarks on the generated bundle share: its folder (the one
// named by ZINDLE_BUNDLE, else the build's ZINDLE_BUNDLE_DIR), the game's
// resource groups loaded as in play, its levels found and loaded onto boards
// of their own and run to their first shot, the game's GL view and services
// set up as in play, and a board's whole frame.

#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Rules/LogicMgr.h"
#include "LinuxShell/GameViewController.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"

#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace BenchSupport {

// The bundle's folder, with a trailing slash.
inline std::string BundleFolder()
{
    const char* folder = std::getenv("ZINDLE_BUNDLE");
    return std::string(folder != nullptr ? folder : ZINDLE_BUNDLE_DIR) + "/";
}

// The groups the game holds while a board is played: those its loading
// procedure keeps for the whole run, the board's own and the launcher's skin.
inline constexpr const char* kPlayGroups[] = {"LoadingThread", "Dialog",     "Fever", "Character",
                                              "Game",          "CharInGame", "IP"};

// The application and its resource manager with the play groups loaded and
// bound, as the game's loading binds them: into the handle table of the
// services installed now, which the drawing reads. False when one does not
// load.
inline bool OpenPlayResources(std::unique_ptr<Tando::TandoApp>& app, std::unique_ptr<Tando::ResourceManager>& manager)
{
    using namespace Tando;
    SetResourceDirOption(BundleFolder());
    app = std::make_unique<TandoApp>();
    app->mResPathPrefix = "1024x768/";
    if (app->mSoundManager == nullptr)
        app->mSoundManager = new CoreAudioSoundManager();
    manager = std::make_unique<ResourceManager>(app.get());
    manager->ReadAllMaps();
    for (const char* group : kPlayGroups) {
        if (!manager->LoadResources(group) || !ExtractResourcesByName(manager.get(), group, true))
            return false;
    }
    return true;
}

// The display height play draws at in the benchmarks.
constexpr int32_t kPlayDisplayHeight = 768;

// The drawing state of play: the logical screen turned into the portrait
// frame buffer and the batch's GL state.
inline void StartPlayGraphics()
{
    Tando::SetWorldRotation(90.0f);
    Tando::InitGraphics();
}

// The game's GL view, headless (SDL's offscreen driver, llvmpipe rasterising
// on two threads, as the frame figures are stated), with its main frame
// buffer and play's drawing state; false when it does not open.
inline bool OpenPlayView(GameViewController& controller)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    if (!controller.LoadView(1024, 768, "Zindle bench"))
        return false;
    if (!controller.View()->CreateSurface(Tando::GetPhysicalDisplayWidth(), Tando::GetPhysicalDisplayHeight()))
        return false;
    StartPlayGraphics();
    return true;
}

// The GL view and the services play draws with, installed, their handle
// table bound from the bundle's play groups and their picture cache loading
// level pictures through the application, as the game has them in play;
// `ready` is false when the view or a group does not open.
struct PlaySetup {
    GameViewController controller;
    std::unique_ptr<Tando::TandoApp> app;
    std::unique_ptr<Tando::ResourceManager> manager;
    Tando::ImageMgr pictures;
    Tando::GameServices services;
    bool ready = false;

    PlaySetup()
    {
        services.mPictures = &pictures;
        services.mResPathPrefix = "1024x768/";
        services.mPhysicalDisplayHeight = kPlayDisplayHeight;
        services.mEmitterMaker = &Tando::Emitter::Make;
        services.mLoadPicture = [this](const std::string& path) { return app ? app->GetImage(path, true) : nullptr; };
        // Installed before the groups are bound: binding fills the table of
        // the services current at the call.
        Tando::GameServices::Install(&services);
        if (!std::filesystem::is_directory(BundleFolder()) || !OpenPlayView(controller) ||
            !OpenPlayResources(app, manager))
            return;
        // The application's logical screen size now sets the drawing state.
        StartPlayGraphics();
        ready = true;
    }
};

// The bundle's level files (not the shared base level), by name; none when
// the bundle has no levels.
inline std::vector<std::filesystem::directory_entry> LevelFiles()
{
    std::vector<std::filesystem::directory_entry> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(BundleFolder() + "levels", error)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".dat" && !name.empty() && name[0] != '_')
            files.push_back(entry);
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.path().stem().string() < b.path().stem().string(); });
    return files;
}

// A bundle level loaded with the shared base level onto a board of its own,
// from the same seed and sort ids each time; null when it does not load.
inline std::unique_ptr<Tando::Board> LoadBundleLevel(const std::string& name, bool showBackground = true)
{
    using namespace Tando;
    SetResourceDirOption(BundleFolder());
    GetGameServices().RestartSortIds();
    GetGameServices().Random().SRand(4357);
    auto board = std::make_unique<Board>(nullptr);
    board->SetShowBackground(showBackground);
    if (!board->LoadLevel(Board::MakeLevelPath(name)))
        return nullptr;
    return board;
}

// The level with the most zids, the first by name among equals; "" without
// levels.
inline const std::string& DensestLevel()
{
    static const std::string densest = [] {
        std::string best;
        int most = -1;
        for (const auto& file : LevelFiles()) {
            const std::string name = file.path().stem().string();
            std::unique_ptr<Tando::Board> board = LoadBundleLevel(name, false);
            if (!board)
                continue;
            int zids = 0;
            for (const Tando::SmartPtr<Tando::PhysObj>& obj : board->Objects())
                zids += obj->mZidInfo != nullptr;
            if (zids > most) {
                most = zids;
                best = name;
            }
        }
        return best;
    }();
    return densest;
}

// The level with the largest file, the first by name among equals; "" without
// levels.
inline std::string LargestLevel()
{
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const auto& file : LevelFiles()) {
        if (file.file_size() > bestSize) {
            bestSize = file.file_size();
            best = file.path().stem().string();
        }
    }
    return best;
}

// Runs the level to its first aim; false when it never gets there.
inline bool Aim(Tando::Board& b)
{
    Tando::LogicMgr& l = *b.GetLogicMgr();
    for (int i = 0; i < 3000 && !(l.State() == Tando::LOGICSTATE_PRESHOT && l.GunLoadState() == 0); ++i)
        b.Update();
    return l.State() == Tando::LOGICSTATE_PRESHOT;
}

// From the first aim, fires straight down; true once the ball is in flight.
inline bool Fire(Tando::Board& b)
{
    Tando::LogicMgr& l = *b.GetLogicMgr();
    if (!Aim(b))
        return false;
    l.MouseMove(400, 500);
    b.Update();
    l.MouseDown(0, 0, 1, false, false);
    l.MouseUp(0, 0, 1, false);
    for (int i = 0; i < 100 && l.State() != Tando::LOGICSTATE_SHOT; ++i)
        b.Update();
    return l.State() == Tando::LOGICSTATE_SHOT && !b.Balls().empty();
}

// One whole frame of the board as the game draws it: the field, then its
// overlay.
inline void DrawBoardFrame(Tando::Board& board)
{
    Tando::BeginFrame();
    {
        Tando::Graphics g;
        board.Draw(&g);
        board.DrawOverlay(&g);
    }
    Tando::EndFrame();
    glFinish();
}

// Wall-clock and processor time added up over the frames it times. The
// processor time is the whole process's, rasterising threads included: on a
// shared machine the wall clock also counts waiting for a core.
struct FrameClock {
    double wall = 0.0; // seconds
    double cpu = 0.0;

    static double ProcessSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    // Runs the frame; its wall-clock seconds.
    template <typename Frame>
    double Time(Frame&& frame)
    {
        const double cpuStart = ProcessSeconds();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ProcessSeconds() - cpuStart;
        wall += seconds;
        return seconds;
    }
};

} // namespace BenchSupport
