// The play field's costs: one board update with a ball in flight on a
// level of about 200 objects (one sub-step, and eight as a fast forward runs
// them), the near-win look-ahead on a dense level, building the draw layers
// of 500 objects, and one whole drawn frame of a busy level against a frame
// of the same number of textured quads drawn with plain GL calls ("ratio" is
// the board's frame over the plain one; the aim is 1.3 or less).
//
// The levels and pictures are the generated bundle's (ZINDLE_BUNDLE_DIR, or
// the folder named by ZINDLE_BUNDLE), loaded with the shared base level; the
// layers' level is the bundle's densest, filled up to 500 objects.

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "LinuxShell/GameViewController.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Tando;

namespace {

struct Fixture {
    GameViewController controller;
    std::unique_ptr<TandoApp> app;
    std::unique_ptr<ResourceManager> manager;
    bool ready = false;

    Fixture()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const char* folder = std::getenv("ZINDLE_BUNDLE");
        const std::string bundle = folder != nullptr ? folder : ZINDLE_BUNDLE_DIR;
        if (!std::filesystem::is_directory(bundle))
            return;
        if (!controller.LoadView(1024, 768, "Zindle bench"))
            return;
        if (!controller.View()->CreateSurface(GetPhysicalDisplayWidth(), GetPhysicalDisplayHeight()))
            return;
        SetResourceDirOption(bundle + "/");
        TandoAppBase::mResPathPrefix = "1024x768/";
        app = std::make_unique<TandoApp>();
        if (app->mSoundManager == nullptr)
            app->mSoundManager = new CoreAudioSoundManager();
        manager = std::make_unique<ResourceManager>(app.get());
        manager->ReadAllMaps();
        for (const char* group : {"LoadingThread", "Dialog", "Game", "IP"}) {
            if (!manager->LoadResources(group) || !ExtractResourcesByName(manager.get(), group, true))
                return;
        }
        SetWorldRotation(90.0f);
        InitGraphics();
        gPhysicalDisplayHeight = 768;
        ready = true;
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

std::string BundleFolder()
{
    const char* folder = std::getenv("ZINDLE_BUNDLE");
    return std::string(folder != nullptr ? folder : ZINDLE_BUNDLE_DIR) + "/";
}

// A bundle level loaded with the base level onto a board of its own; null
// when it does not load. The background picture comes with it when a picture
// cache is installed.
std::unique_ptr<Board> LoadBundleLevel(const std::string& name)
{
    SetResourceDirOption(BundleFolder());
    TandoAppBase::mResPathPrefix = "1024x768/";
    PhysObj::mCurSortId = 0;
    gCommonMTRand.SRand(4357);
    auto board = std::make_unique<Board>(nullptr);
    board->mShowBackground = false;
    if (!board->LoadLevel(Board::MakeLevelPath(name)))
        return nullptr;
    return board;
}

struct LevelSize {
    std::string name;
    int objects = 0;
    int zids = 0;
};

// Every level of the bundle with its object and zid counts, by name.
const std::vector<LevelSize>& BundleLevels()
{
    static std::vector<LevelSize> levels = [] {
        std::vector<LevelSize> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(BundleFolder() + "levels", error)) {
            const std::string name = entry.path().stem().string();
            if (entry.path().extension() != ".dat" || name.empty() || name[0] == '_')
                continue;
            std::unique_ptr<Board> board = LoadBundleLevel(name);
            if (!board)
                continue;
            LevelSize size{name, static_cast<int>(board->mObjects.size()), 0};
            for (SmartPtr<PhysObj>& obj : board->mObjects)
                size.zids += obj->mZidInfo != nullptr;
            found.push_back(size);
        }
        std::sort(found.begin(), found.end(), [](const LevelSize& a, const LevelSize& b) { return a.name < b.name; });
        return found;
    }();
    return levels;
}

// The level whose object count is nearest the number; "" without levels.
std::string LevelNear(int objects)
{
    std::string best;
    int bestGap = 0;
    for (const LevelSize& level : BundleLevels()) {
        const int gap = std::abs(level.objects - objects);
        if (best.empty() || gap < bestGap) {
            best = level.name;
            bestGap = gap;
        }
    }
    return best;
}

// The level with the most zids.
std::string DensestLevel()
{
    std::string best;
    int most = -1;
    for (const LevelSize& level : BundleLevels()) {
        if (level.zids > most) {
            best = level.name;
            most = level.zids;
        }
    }
    return best;
}

// Fills the board up to `objects` with round zids spread over the field, and
// starts the level again so the rules count them.
void FillUp(Board& board, int objects)
{
    for (int i = 0; static_cast<int>(board.mObjects.size()) < objects; ++i) {
        Ball* peg = new Ball(true);
        peg->SetPos(20.0f + static_cast<float>((i * 37) % 610), 100.0f + static_cast<float>((i * 53) % 420));
        peg->SetIsZid(true);
        peg->SetZidType(ZIDTYPE_NORMAL);
        peg->mZidInfo->mVariable = false;
        board.AddObj(peg);
    }
    board.mLogicMgr->InitLevel(true, true, false);
}

// The bundle level nearest 200 objects, filled up to 200 when it has fewer.
std::unique_ptr<Board> LevelOf200(const std::string& level)
{
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (board)
        FillUp(*board, 200);
    return board;
}

// Runs the level to its first aim and fires straight down.
bool Fire(Board& b)
{
    LogicMgr& l = *b.mLogicMgr;
    for (int i = 0; i < 3000 && !(l.mState == LOGICSTATE_PRESHOT && l.mGunLoadState == 0); ++i)
        b.Update();
    if (l.mState != LOGICSTATE_PRESHOT)
        return false;
    l.MouseMove(400, 500);
    b.Update();
    l.MouseDown(0, 0, 1, false, false);
    l.MouseUp(0, 0, 1, false);
    for (int i = 0; i < 100 && l.mState != LOGICSTATE_SHOT; ++i)
        b.Update();
    return l.mState == LOGICSTATE_SHOT && !b.mBalls.empty();
}

void BM_BoardUpdateBallInFlight(benchmark::State& state)
{
    const int extra = static_cast<int>(state.range(0)) - 1;
    const std::string level = LevelNear(200);
    std::unique_ptr<Board> board = LevelOf200(level);
    if (!board || !Fire(*board)) {
        state.SkipWithError("no shot");
        return;
    }
    for (auto _ : state) {
        if (board->mBalls.empty() || board->mLogicMgr->mState != LOGICSTATE_SHOT) {
            state.PauseTiming();
            board = LevelOf200(level);
            const bool fired = board && Fire(*board);
            state.ResumeTiming();
            if (!fired) {
                state.SkipWithError("no shot");
                return;
            }
        }
        board->mExtraSteps = extra;
        board->Update();
    }
    state.SetLabel(level + ", " + std::to_string(board->mObjects.size()) + " objects");
}

void BM_NearWinCheckDenseLevel(benchmark::State& state)
{
    const std::string level = DensestLevel();
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (!board) {
        state.SkipWithError("no bundle level");
        return;
    }
    LogicMgr& l = *board->mLogicMgr;
    // One goal zid left, with a ball about to meet it.
    PhysObj* last = nullptr;
    for (auto it = l.mGoalPegsLeft.begin(); it != l.mGoalPegsLeft.end();) {
        if (!last) {
            last = it->get();
            ++it;
        } else {
            it = l.mGoalPegsLeft.erase(it);
        }
    }
    Ball* ball = new Ball(false);
    ball->SetPos(last->GetXPos(), last->GetYPos() - 30.0f);
    ball->mVelY = 4.0f;
    board->AddObj(ball);
    bool hit = false;
    for (auto _ : state) {
        hit = board->CheckForFever(ball);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(level + ", " + std::to_string(l.mPegs.size()) + " zids, " + (hit ? "hit" : "miss"));
}

void BM_CreateLayers(benchmark::State& state)
{
    const std::string level = DensestLevel();
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (!board) {
        state.SkipWithError("no bundle level");
        return;
    }
    FillUp(*board, 500);
    for (auto _ : state) {
        board->CreateLayers();
        benchmark::DoNotOptimize(board->mLayers[1].data());
    }
    state.SetLabel(std::to_string(board->mObjects.size()) + " objects");
}

// One plain-GL frame of n textured quads of the peg's size, in pixels: the
// batch's 1/8 pixel and texture-coordinate scales are undone for it, and the
// batch's arrays and cached state given back after it (the batch sets its
// array pointers once; left pointing here, the next board frame would draw
// from these arrays).
void RawQuadFrame(GLuint texture, int n, int size)
{
    std::vector<GLfloat> vertices;
    std::vector<GLfloat> uvs;
    vertices.reserve(static_cast<size_t>(n) * 12);
    uvs.reserve(static_cast<size_t>(n) * 12);
    for (int i = 0; i < n; ++i) {
        const GLfloat x = static_cast<GLfloat>((i * 37) % (1024 - size));
        const GLfloat y = static_cast<GLfloat>((i * 53) % (768 - size));
        const GLfloat s = static_cast<GLfloat>(size);
        const GLfloat quad[12] = {x, y, x + s, y, x, y + s, x + s, y, x + s, y + s, x, y + s};
        const GLfloat uv[12] = {0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1};
        vertices.insert(vertices.end(), quad, quad + 12);
        uvs.insert(uvs.end(), uv, uv + 12);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, uvs.data());
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(8.0f, 8.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, n * 6);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    InitializeContext();
}

void BM_BusyFrameAgainstRawGL(benchmark::State& state)
{
    Fixture& f = GetFixture();
    if (!f.ready) {
        state.SkipWithError("no bundle or no GL view");
        return;
    }
    // The densest level with its background picture, mid-shot.
    const std::string level = DensestLevel();
    ImageMgr cache;
    SetImageMgrForTests(&cache);
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (board) {
        board->mShowBackground = true;
        board->CheckForBackground();
    }
    if (!board || !Fire(*board)) {
        SetImageMgrForTests(nullptr);
        state.SkipWithError("no shot");
        return;
    }
    // Half the pegs lit, as in a busy shot: each draws a second quad.
    int lit = 0;
    for (SmartPtr<PhysObj>& peg : board->mLogicMgr->mPegs) {
        if (lit++ % 2 == 0)
            peg->mZidInfo->mHitAge = 1;
    }
    board->CreateLayers();
    int quads = 0;
    for (int layer = 0; layer < Board::NUM_LAYERS; ++layer)
        quads += static_cast<int>(board->mLayers[layer].size());
    quads += static_cast<int>(board->mBalls.size());

    GLuint texture = 0;
    {
        AutoCrit lock(GraphicsCritSect);
        std::vector<uint32_t> pixels(32 * 32, 0xFF3080F0u);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        NoTextureBound = true;
    }
    // One frame first: the pictures' textures are made on their first draw.
    {
        AutoCrit lock(GraphicsCritSect);
        BeginFrame();
        Graphics g;
        board->Draw(&g);
        board->DrawOverlay(&g);
        EndFrame();
        glFinish();
    }
    double ours = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        AutoCrit lock(GraphicsCritSect);
        const auto start = std::chrono::steady_clock::now();
        BeginFrame();
        {
            Graphics g;
            board->Draw(&g);
            board->DrawOverlay(&g);
        }
        EndFrame();
        glFinish();
        const auto middle = std::chrono::steady_clock::now();
        BeginFrame();
        RawQuadFrame(texture, quads, 25);
        NoTextureBound = true;
        EndFrame();
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double, std::milli>(middle - start).count();
        plain += std::chrono::duration<double, std::milli>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    {
        AutoCrit lock(GraphicsCritSect);
        glDeleteTextures(1, &texture);
    }
    state.counters["ms_board_frame"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
    state.counters["ms_raw_gl_frame"] = benchmark::Counter(plain, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = plain > 0.0 ? ours / plain : 0.0;
    state.counters["quads"] = quads;
    state.counters["background"] = board->mBackgroundShown ? 1 : 0;
    state.SetLabel(level);
    board.reset();
    SetImageMgrForTests(nullptr);
}

} // namespace

BENCHMARK(BM_BoardUpdateBallInFlight)->ArgName("substeps")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearWinCheckDenseLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrameAgainstRawGL)->UseManualTime()->Unit(benchmark::kMillisecond);
