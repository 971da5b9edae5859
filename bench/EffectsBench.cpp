// The fever finale at its busiest: every effect the finale makes alive at
// once (the blasts' streaks and crackles, the chasing sparkles and their
// trails, the ball's fever trail and sparks, the bucket's rays, stars and
// streaks, the banner letters). Measured: one full update of all of them,
// and one whole frame drawing the five layers on the real GL view (headless:
// SDL's offscreen driver and Mesa's llvmpipe).

#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "LinuxShell/GameViewController.h"
#include "LinuxShell/HeapSettings.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <list>
#include <memory>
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

struct Scene {
    GameViewController controller;
    std::vector<std::unique_ptr<Tando::Image>> images;
    bool ready = false;

    Scene()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!controller.LoadView(1024, 768, "Zindle bench"))
            return;
        if (!controller.View()->CreateSurface(Tando::GetPhysicalDisplayWidth(), Tando::GetPhysicalDisplayHeight()))
            return;
        Tando::gPhysicalDisplayHeight = 768;
        Tando::Image** slots[] = {&Tando::IMAGE_STREAK, &Tando::IMAGE_SPACESTAR, &Tando::IMAGE_FEVERTRAIL,
                                  &Tando::IMAGE_FEVERRAY, &Tando::IMAGE_FEVERGLOWSTAR};
        const int sizes[][2] = {{16, 64}, {32, 32}, {32, 32}, {32, 256}, {64, 64}};
        for (int i = 0; i < 5; ++i) {
            std::vector<uint32_t> pixels(static_cast<size_t>(sizes[i][0] * sizes[i][1]), 0xC0FFFFFFu);
            images.push_back(
                std::make_unique<Tando::Image>(PIXEL_FORMAT_RGBA8888, sizes[i][0], sizes[i][1], pixels.data()));
            *slots[i] = images.back().get();
        }
        Tando::SetWorldRotation(90.0f);
        Tando::InitGraphics();
        ready = true;
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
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
        benchmark::DoNotOptimize(mgr.mLayers[0].size());
        state.PauseTiming();
        mgr.Clear();
        state.ResumeTiming();
    }
    state.counters["effects"] = effects;
}

void BM_FeverFinaleFrame(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.ready) {
        state.SkipWithError("no GL view");
        return;
    }
    FinaleHost host;
    Tando::EffectMgr mgr;
    mgr.SetHost(&host);
    BuildFinale(mgr);
    mgr.Update(false); // every effect past its first tick, the trails made
    double milliseconds = 0.0;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        const uint64_t before = Tando::gBatchDrawCalls;
        auto start = std::chrono::steady_clock::now();
        {
            Tando::AutoCrit lock(Tando::GraphicsCritSect);
            Tando::BeginFrame();
            Tando::Graphics g;
            for (int priority = -1; priority <= 3; ++priority)
                mgr.Draw(&g, priority);
            Tando::EndFrame();
            glFinish();
        }
        auto end = std::chrono::steady_clock::now();
        milliseconds += std::chrono::duration<double, std::milli>(end - start).count();
        drawCalls += Tando::gBatchDrawCalls - before;
    }
    state.counters["effects"] = mgr.GetCount();
    state.counters["ms_per_frame"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(drawCalls), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_FeverFinaleUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeverFinaleFrame)->Unit(benchmark::kMillisecond);
