#pragma once

// What the benchmarks on the generated bundle share: its folder (the one
// named by ZINDLE_BUNDLE, else the build's ZINDLE_BUNDLE_DIR), the game's
// resource groups loaded as in play, its levels found and loaded onto boards
// of their own and run to their first shot, the game's GL view set up as in
// play, a board's whole frame, and the plain-GL frame of textured quads that
// a drawn frame is measured against.

#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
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

// The application and its resource manager with the groups play draws with
// ("LoadingThread", "Dialog", "Game", "IP") loaded and bound; false when one
// does not load.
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
    for (const char* group : {"LoadingThread", "Dialog", "Game", "IP"}) {
        if (!manager->LoadResources(group) || !ExtractResourcesByName(manager.get(), group, true))
            return false;
    }
    return true;
}

// The display height play draws at in the benchmarks.
constexpr int32_t kPlayDisplayHeight = 768;

// Services with play's display height, for the drawing of a benchmark that
// installs none of its own.
inline Tando::GameServices& PlayViewServices()
{
    static Tando::GameServices services = [] {
        Tando::GameServices made;
        made.mPhysicalDisplayHeight = kPlayDisplayHeight;
        made.mEmitterMaker = &Tando::Emitter::Make;
        made.mResPathPrefix = "1024x768/";
        return made;
    }();
    return services;
}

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
    if (!Tando::GameServices::Installed())
        Tando::GameServices::Install(&PlayViewServices());
    StartPlayGraphics();
    return true;
}

// The GL view with the bundle's play resources loaded, as the game has them
// in play; `ready` is false when either does not open.
struct PlaySetup {
    GameViewController controller;
    std::unique_ptr<Tando::TandoApp> app;
    std::unique_ptr<Tando::ResourceManager> manager;
    bool ready = false;

    PlaySetup()
    {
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

// A 32 x 32 texture of one RGBA colour (bytes red, green, blue, alpha in
// memory), for the plain frames; the batch binds its own again afterwards.
inline GLuint MakePlainTexture(uint32_t pixel)
{
    std::vector<uint32_t> pixels(32 * 32, pixel);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Tando::NoTextureBound = true;
    return texture;
}

// One whole plain-GL frame of n textured quads of side `size` logical
// pixels, spread over the field and blended as the pictures are. The batch's
// 1/8 pixel and texture-coordinate scales are undone for the frame, and the
// batch's arrays and cached state are given back after it: the batch sets
// its array pointers once, so a frame that leaves its own behind would have
// the next drawn frame draw from them.
inline void PlainQuadFrame(GLuint texture, int n, float size)
{
    std::vector<GLfloat> vertices;
    std::vector<GLfloat> uvs;
    vertices.reserve(static_cast<size_t>(n) * 12);
    uvs.reserve(static_cast<size_t>(n) * 12);
    const int spanX = std::max(1, 1024 - static_cast<int>(size));
    const int spanY = std::max(1, 768 - static_cast<int>(size));
    for (int i = 0; i < n; ++i) {
        const GLfloat x = static_cast<GLfloat>((i * 37) % spanX);
        const GLfloat y = static_cast<GLfloat>((i * 53) % spanY);
        const GLfloat s = size;
        const GLfloat quad[12] = {x, y, x + s, y, x, y + s, x + s, y, x + s, y + s, x, y + s};
        const GLfloat uv[12] = {0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1};
        vertices.insert(vertices.end(), quad, quad + 12);
        uvs.insert(uvs.end(), uv, uv + 12);
    }
    Tando::BeginFrame();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(8.0f, 8.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, uvs.data());
    glDrawArrays(GL_TRIANGLES, 0, n * 6);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    Tando::InitializeContext();
    Tando::NoTextureBound = true;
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
