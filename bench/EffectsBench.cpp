// The fever finale at its busiest: every effect the finale makes alive at
// once (the blasts' streaks and crackles, the chasing sparkles and their
// trails, the ball's fever trail and sparks, the bucket's rays, stars and
// streaks, the banner letters). Measured: one full update of all of them,
// and one whole frame drawing the five layers with the game's pictures on
// the real GL view (headless: SDL's offscreen driver and Mesa's llvmpipe,
// two rasterising threads).
//
// Then two whole play fields of the generated bundle's densest level, drawn
// by the board as the game draws them with its pictures bound as the game
// binds them, each frame against the plain-GL replay of its own draws
// (RecordedFrame.h; "ratio": the board's frame over the plain one, which
// draws the same quads over the same area): the fever finale over the level
// mid-shot, half its pegs lit; and the level with particle emitters spread
// over it (its update too). Both sides' quads, draws and area are printed
// beside the ratio; a frame without its background, or with fewer quads
// than its visible objects and half its effects, gets no ratio.

#include "BenchSupport.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Effects/GameParticle.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "LinuxShell/GameViewController.h"
#include "LinuxShell/HeapSettings.h"
#include "RecordedFrame.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "tests/support/BoardStaging.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool gHeapConfigured = [] {
    Tando::ConfigureHeap();
    return true;
}();

// One ball in play for the sparkles to chase, no zid left.
class FinaleHost : public Tando::EffectHost {
public:
    FinaleHost()
    {
        Tando::Ball* ball = new Tando::Ball(false);
        ball->SetPos(325.0f, 300.0f);
        mBalls.push_back(Tando::SmartPtr<Tando::Ball>(ball));
    }
    const std::list<Tando::SmartPtr<Tando::Ball>>& GetBalls() override { return mBalls; }
    bool NoZidsLeft() override { return true; }
    void SetRibbonShown(bool) override {}
    Tando::Effect* AddBlueRibbonNow() override { return nullptr; }
    bool IsSlowMoSkipStep() override { return false; }
    int GetUpdateCount() override { return 0; }
    int GetPlayFieldTop() override { return 40; }

    std::list<Tando::SmartPtr<Tando::Ball>> mBalls;
};

float Spread(float range)
{
    return static_cast<float>(Tando::Rand() % 1000) / 1000.0f * range;
}

// The finale's effects, counted as its builders make them.
void BuildFinale(Tando::EffectMgr& mgr)
{
    using namespace Tando;
    auto add = [&](EffectType type, int count, int priority, int endTick, int variant, int size) {
        for (int i = 0; i < count; ++i) {
            Effect* e = mgr.AddEffect(type, Spread(650.0f), Spread(600.0f), priority, false);
            e->mEndTick = endTick;
            e->mVX = Spread(4.0f) - 2.0f;
            e->mVY = Spread(4.0f) - 2.0f;
            e->mGravity = 0.05f;
            e->mVariant = variant;
            e->mSize = size;
            e->mColor = 0x4488FF;
            e->mMode = 40;
        }
    };
    add(Streak, 80 + 150 + 12, 0, 45, 3, 0);     // fever blast, bucket streaks, points blast
    add(FeverCrackle, 150 + 12, 0, 70, 100, 0);  // fever blast, points blast
    add(SparkleFever, 8, 2, 1000, 0, 0);         // the last goal zid's sparkles
    add(FeverTrail, 8 * 25 + 150, 0, 150, 7, 6); // their trails and the ball's
    add(FeverSpark, 500, 3, 175, 1, 1);          // the ball's fever sparks
    add(FeverRay, 12, 1, 140, 2, 400);           // the bucket's rays
    add(FeverStar, 154, 1, 105, 0, 30);          // and its stars
    add(ExtremeFever, 17, 3, 300, 0, 0);         // the banner's letters
}

void BM_FeverFinaleUpdate(benchmark::State& state)
{
    FinaleHost host;
    int effects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tando::EffectMgr mgr;
        mgr.SetHost(&host);
        BuildFinale(mgr);
        effects = mgr.GetCount();
        state.ResumeTiming();
        mgr.Update(false);
        benchmark::DoNotOptimize(mgr.GetLayer(0).size());
        state.PauseTiming();
        mgr.Clear();
        state.ResumeTiming();
    }
    state.counters["effects"] = effects;
}

// A soft white glow, premultiplied: the emitters' particle picture (the
// bundle's levels carry no emitters, so it has no emitter pictures).
Tando::MemoryImage* GlowPicture()
{
    constexpr int size = 32;
    std::vector<uint32_t> pixels(size * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - 15.5f;
            const float dy = static_cast<float>(y) - 15.5f;
            const float edge = 1.0f - std::sqrt(dx * dx + dy * dy) / 16.0f;
            const uint32_t a = edge > 0.0f ? static_cast<uint32_t>(edge * edge * 255.0f) : 0u;
            pixels[static_cast<size_t>(y * size + x)] = a << 24 | a << 16 | a << 8 | a;
        }
    }
    return new Tando::MemoryImage(PIXEL_FORMAT_RGBA8888, size, size, pixels.data());
}

// The GL view and the play services with the bundle's groups bound; the
// levels' emitters draw a glow of their own.
BenchSupport::PlaySetup& GetPlay()
{
    static BenchSupport::PlaySetup play;
    static const bool glow = [] {
        play.pictures.SetLoader([](const std::string& path) -> Tando::MemoryImage* {
            if (path.find("/emitters/") != std::string::npos)
                return GlowPicture();
            return Tando::gTandoAppBase != nullptr ? Tando::gTandoAppBase->GetImage(path, true) : nullptr;
        });
        return true;
    }();
    (void)glow;
    return play;
}

// The finale alone, drawn in its five layers as the board draws them.
void BM_FeverFinaleFrame(benchmark::State& state)
{
    if (!GetPlay().ready) {
        state.SkipWithError("no bundle or no GL view");
        return;
    }
    FinaleHost host;
    Tando::EffectMgr mgr;
    mgr.SetHost(&host);
    BuildFinale(mgr);
    mgr.Update(false); // every effect past its first tick, the trails made
    auto frame = [&] {
        Tando::BeginFrame();
        {
            Tando::Graphics g;
            for (int priority = -1; priority <= 3; ++priority)
                mgr.Draw(&g, priority);
        }
        Tando::EndFrame();
        glFinish();
    };
    RecordedFrame::Work drawn;
    RecordedFrame::WarmAndRecord(frame, drawn);
    // An effect draws a quad at least when its picture is bound; half of
    // them leaves room for those faded out or off the screen.
    if (drawn.quads < mgr.GetCount() / 2) {
        char message[120];
        std::snprintf(message, sizeof message, "the effects' pictures are not bound: %.0f quads for %d effects",
                      drawn.quads, mgr.GetCount());
        state.SkipWithError(message);
        return;
    }
    BenchSupport::FrameClock clock;
    for (auto _ : state) {
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        clock.Time(frame);
    }
    state.counters["effects"] = mgr.GetCount();
    state.counters["ms_per_frame"] = benchmark::Counter(clock.wall * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = drawn.quads;
    state.counters["draws"] = drawn.draws;
    state.counters["area_kpx"] = drawn.area / 1e3;
}

// A bundle level on a board of its own, its background shown; null when it
// does not load.
std::unique_ptr<Tando::Board> LoadBundleLevel(const std::string& name)
{
    std::unique_ptr<Tando::Board> board = BenchSupport::LoadBundleLevel(name);
    if (board)
        board->CheckForBackground();
    return board;
}

// Objects of the board that draw: each draws at least one quad.
int VisibleObjects(Tando::Board& board)
{
    int visible = 0;
    for (const Tando::SmartPtr<Tando::PhysObj>& obj : board.Objects())
        visible += obj->mVisible ? 1 : 0;
    return visible;
}

// Whether the densest level's own frame at its first aim is the real one:
// its background drawn and a quad at least for each visible object. The
// frames below add effects or particles that may outnumber the level's
// objects many times over, and would hide a level drawn without its
// pictures. Skips the benchmark when not.
bool LevelFrameIsReal(benchmark::State& state)
{
    std::unique_ptr<Tando::Board> level = LoadBundleLevel(BenchSupport::DensestLevel());
    if (!level || !BenchSupport::Aim(*level)) {
        state.SkipWithError("the level does not reach its aim");
        return false;
    }
    RecordedFrame::Work drawn;
    RecordedFrame::WarmAndRecord([&] { BenchSupport::DrawBoardFrame(*level); }, drawn);
    return RecordedFrame::IsReal(state, drawn,
                                 {.background = Tando::BoardStaging::IsBackgroundShown(*level),
                                  .leastQuads = static_cast<double>(VisibleObjects(*level))});
}

// Times the board's whole frame against the plain replay of its draws; the
// frame is the real one with its background and a quad at least for each
// visible object and for half of `shown` more (effects or particles: some
// are faded out or off the screen).
void FrameAgainstRawGL(benchmark::State& state, Tando::Board& board, int shown)
{
    RecordedFrame::AgainstPlainGL(state, [&] { BenchSupport::DrawBoardFrame(board); },
                                  {.background = Tando::BoardStaging::IsBackgroundShown(board),
                                   .leastQuads = static_cast<double>(VisibleObjects(board) + shown / 2)});
}

void BM_FeverFinaleOnDenseLevelAgainstRawGL(benchmark::State& state)
{
    using namespace Tando;
    if (!GetPlay().ready || BenchSupport::DensestLevel().empty()) {
        state.SkipWithError("no bundle or no GL view");
        return;
    }
    if (!LevelFrameIsReal(state))
        return;
    std::unique_ptr<Board> board = LoadBundleLevel(BenchSupport::DensestLevel());
    if (!board || !BenchSupport::Fire(*board)) {
        state.SkipWithError("no shot");
        return;
    }
    // Half the pegs lit, as by the end of a busy shot, and every effect of
    // the finale alive over them, past its first tick.
    int lit = 0;
    for (const SmartPtr<PhysObj>& peg : board->GetLogicMgr()->Pegs()) {
        if (lit++ % 2 == 0)
            peg->mZidInfo->mHitAge = 1;
    }
    board->CreateLayers();
    BuildFinale(*board->GetEffectMgr());
    board->GetEffectMgr()->Update(false);
    FrameAgainstRawGL(state, *board, board->GetEffectMgr()->GetCount());
    state.counters["effects"] = board->GetEffectMgr()->GetCount();
    state.SetLabel(BenchSupport::DensestLevel());
}

// Sixteen emitters over the densest level, each a few hundred tinted,
// turning, drifting particles alive at once (about 300 each when settled).
std::unique_ptr<Tando::Board> EmitterLevel()
{
    using namespace Tando;
    std::unique_ptr<Board> board = LoadBundleLevel(BenchSupport::DensestLevel());
    if (!board)
        return nullptr;
    for (int i = 0; i < 16; ++i) {
        Emitter* e = new Emitter();
        e->SetPos(80.0f + static_cast<float>(i % 4) * 160.0f, 150.0f + static_cast<float>(i / 4) * 100.0f);
        e->SetSize(120, 80);
        e->SetMaxParticles(400);
        e->mImageName = "glow";
        e->mRateCurve = 4.0;
        e->mDuration = 0.75f;
        e->mAlphaFadeAt = 0.5f;
        e->mPolarVel = 0.5f;
        e->mPolarVelRand = 1.0f;
        e->mVelRotRand = 360.0f;
        e->mGravity = 0.02f;
        e->mRotationRand = 360.0f;
        e->mScaleRand = 0.5f;
        e->mColorGCurve = 0.7;
        e->mColorBCurve = 0.3;
        board->AddObj(e);
    }
    board->RefreshEmitters();
    return board;
}

int LiveParticles(Tando::Board& board)
{
    int live = 0;
    for (const Tando::SmartPtr<Tando::PhysObj>& obj : board.GetEmitters())
        live += static_cast<Tando::Emitter*>(obj.get())->GetLiveCount();
    return live;
}

// The emitter level at its first aim, run until its particles have settled
// (as many born as die); null, with the benchmark skipped, when it cannot.
std::unique_ptr<Tando::Board> SettledEmitterLevel(benchmark::State& state)
{
    if (!GetPlay().ready || BenchSupport::DensestLevel().empty()) {
        state.SkipWithError("no bundle or no GL view");
        return nullptr;
    }
    std::unique_ptr<Tando::Board> board = EmitterLevel();
    if (!board || !BenchSupport::Aim(*board)) {
        state.SkipWithError("the level does not reach its aim");
        return nullptr;
    }
    for (int i = 0; i < 100; ++i)
        board->Update();
    return board;
}

void BM_EmitterLevelUpdate(benchmark::State& state)
{
    std::unique_ptr<Tando::Board> board = SettledEmitterLevel(state);
    if (!board)
        return;
    for (auto _ : state)
        board->Update();
    state.counters["emitters"] = static_cast<double>(board->GetEmitters().size());
    state.counters["particles"] = LiveParticles(*board);
    state.SetLabel(BenchSupport::DensestLevel());
}

void BM_EmitterLevelFrameAgainstRawGL(benchmark::State& state)
{
    if (GetPlay().ready && !LevelFrameIsReal(state))
        return;
    std::unique_ptr<Tando::Board> board = SettledEmitterLevel(state);
    if (!board)
        return;
    board->CreateLayers();
    FrameAgainstRawGL(state, *board, LiveParticles(*board));
    state.counters["particles"] = LiveParticles(*board);
    state.SetLabel(BenchSupport::DensestLevel());
}

// The worst fast-forward a record may ask for, on as many emitters as the
// argument, all waking in one update: the largest pool, the longest
// fast-forward, a rate that fills the pool in ten steps, data curves for the
// particles' motion and particles that outlive it all. Measured: that one
// update. "particle_updates": the particles' work in it (their ages add up
// to it); "unbounded_particle_updates": what running every step owed would
// have done, about.
void BM_EmitterWorstFastForward(benchmark::State& state)
{
    using namespace Tando;
    if (!GetPlay().ready) {
        state.SkipWithError("no bundle or no GL view");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    double updates = 0.0;
    double unbounded = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SmartPtr<Emitter>> emitters;
        for (int i = 0; i < count; ++i) {
            SmartPtr<Emitter> e(new Emitter());
            e->mImageName = "glow";
            e->SetMaxParticles(Emitter::MAX_POOL);
            e->mPendingFastForward = Emitter::MAX_FAST_FORWARD;
            e->mRateCurve = 1000.0;
            e->mDuration = 1.0e6f;
            e->mVelXCurve.SetCurve("b#0,1,0.01,1,#~#");
            e->mVelYCurve.SetCurve("b#0,1,0.01,1,#~#");
            e->mRotationVelCurve.SetCurve("b#0,1,0.01,1,#~#");
            e->mScaleVelCurve.SetCurve("b#0,1,0.01,1,#~#");
            emitters.push_back(e);
        }
        state.ResumeTiming();
        for (SmartPtr<Emitter>& e : emitters)
            e->Update();
        state.PauseTiming();
        updates = 0.0;
        for (SmartPtr<Emitter>& e : emitters) {
            for (int i = 0; i < e->GetLiveCount(); ++i)
                updates += e->GetParticle(i)->mAge;
        }
        // Every step owed: the pools fill up to the bound of all particles in
        // their first steps, then every particle is updated at each step.
        unbounded = static_cast<double>(std::min(count * Emitter::MAX_POOL, Emitter::MAX_PARTICLES_IN_ALL)) *
                    (Emitter::MAX_FAST_FORWARD + 1);
        emitters.clear();
        state.ResumeTiming();
    }
    state.counters["particle_updates"] = updates;
    state.counters["unbounded_particle_updates"] = unbounded;
}

} // namespace

BENCHMARK(BM_EmitterWorstFastForward)->Arg(1)->Arg(16)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeverFinaleUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeverFinaleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeverFinaleOnDenseLevelAgainstRawGL)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterLevelUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmitterLevelFrameAgainstRawGL)->UseManualTime()->Unit(benchmark::kMillisecond);
