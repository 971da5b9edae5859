// One frame of 5000 small quads through the drawing context and the vertex
// batch, on the real GL view (headless: SDL's offscreen driver and Mesa's
// software rasteriser). Counters: glDrawArrays calls and milliseconds per
// frame, from one texture and from two textures taken in turn.

#include "LinuxShell/GameViewController.h"
#include "LinuxShell/HeapSettings.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The allocator thresholds the game runs with, so the figures are the game's.
const bool gHeapConfigured = [] {
    Tando::ConfigureHeap();
    return true;
}();

constexpr int kQuads = 5000;
constexpr int kQuadSize = 16;

// The GL view and two 16 x 16 textures, made once for the program.
struct Renderer {
    GameViewController controller;
    std::unique_ptr<Tando::Image> images[2];
    bool ready = false;

    Renderer()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!controller.LoadView(1024, 768, "Zindle bench"))
            return;
        if (!controller.View()->CreateSurface(Tando::GetPhysicalDisplayWidth(), Tando::GetPhysicalDisplayHeight()))
            return;
        for (int t = 0; t < 2; ++t) {
            std::vector<uint32_t> pixels(kQuadSize * kQuadSize, t == 0 ? 0xFF2080FFu : 0xFFFF8020u);
            images[t] = std::make_unique<Tando::Image>(PIXEL_FORMAT_RGBA8888, kQuadSize, kQuadSize, pixels.data());
        }
        Tando::SetWorldRotation(90.0f);
        Tando::InitGraphics();
        ready = true;
    }
};

Renderer& GetRenderer()
{
    static Renderer renderer;
    return renderer;
}

void DrawFrame(Renderer& r, int textures)
{
    Tando::AutoCrit lock(Tando::GraphicsCritSect);
    Tando::BeginFrame();
    Tando::Graphics g;
    g.SetColorizeImages(true);
    g.SetColor(Tando::Color(255, 255, 255, 200));
    for (int i = 0; i < kQuads; ++i) {
        int x = (i * 37) % (1024 - kQuadSize);
        int y = (i * 53) % (768 - kQuadSize);
        g.DrawImage(r.images[i % textures].get(), x, y);
    }
    Tando::EndFrame();
    // The software rasteriser works behind the calls; a frame ends when its
    // pixels are done.
    glFinish();
}

// The fixed-point conversion every vertex coordinate goes through, against
// the plain double truncate, finite check and fmod, timed in turn over the
// same coordinates; "ratio" is ours over the plain one.
int16_t WrapThroughDouble(float value)
{
    double t = std::trunc(static_cast<double>(value));
    if (!std::isfinite(t))
        return 0;
    return static_cast<int16_t>(static_cast<int32_t>(std::fmod(t, 65536.0)));
}

void BM_WrapToFixed16(benchmark::State& state)
{
    std::vector<float> values(1 << 16);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (static_cast<float>(i) * 0.37f - 12000.0f) * 8.0f;
    double ours = 0, plain = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int sum = 0;
        for (float v : values)
            sum += Tando::WrapToFixed16(v);
        benchmark::DoNotOptimize(sum);
        auto middle = std::chrono::steady_clock::now();
        for (float v : values)
            sum += WrapThroughDouble(v);
        benchmark::DoNotOptimize(sum);
        auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        plain += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["ns_per_value"] = ours / static_cast<double>(state.iterations()) / values.size() * 1e9;
    state.counters["ns_per_value_double"] = plain / static_cast<double>(state.iterations()) / values.size() * 1e9;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

void BM_QuadFrame(benchmark::State& state)
{
    Renderer& r = GetRenderer();
    if (!r.ready) {
        state.SkipWithError("no GL view");
        return;
    }
    int textures = static_cast<int>(state.range(0));
    uint64_t drawCalls = 0;
    double milliseconds = 0.0;
    for (auto _ : state) {
        uint64_t before = Tando::gBatchDrawCalls;
        auto start = std::chrono::steady_clock::now();
        DrawFrame(r, textures);
        auto end = std::chrono::steady_clock::now();
        milliseconds += std::chrono::duration<double, std::milli>(end - start).count();
        drawCalls += Tando::gBatchDrawCalls - before;
    }
    state.counters["draw_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["ms_per_frame"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
}

// Where the frames are drawn: "straight" 0 through the portrait frame buffer
// and a textured quad into the window, 1 straight into the 1024 x 768 window
// (what the game does at that size).
bool ChooseTarget(benchmark::State& state, Renderer& r)
{
    if (!r.ready) {
        state.SkipWithError("no GL view");
        return false;
    }
    Tando::AutoCrit lock(Tando::GraphicsCritSect);
    r.controller.View()->SetDrawStraightToWindow(state.range(0) != 0);
    if (r.controller.View()->DrawsToWindow() != (state.range(0) != 0)) {
        state.SkipWithError("the window is not the picture's size");
        return false;
    }
    return true;
}

// The present step alone: SwapBuffers on a finished frame, which composes
// the frame buffer into the window (letterbox bars and all) when frames go
// through it, then swaps.
void BM_Present(benchmark::State& state)
{
    Renderer& r = GetRenderer();
    if (!ChooseTarget(state, r))
        return;
    DrawFrame(r, 1);
    for (auto _ : state) {
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        r.controller.View()->SwapBuffers();
        glFinish();
    }
}

// A whole frame as the game draws it: the quads, then the present and swap.
void BM_WholeFrame(benchmark::State& state)
{
    Renderer& r = GetRenderer();
    if (!ChooseTarget(state, r))
        return;
    for (auto _ : state) {
        DrawFrame(r, 1);
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        r.controller.View()->SwapBuffers();
        glFinish();
    }
}

BENCHMARK(BM_WrapToFixed16)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuadFrame)->ArgName("textures")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Present)->ArgName("straight")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFrame)->ArgName("straight")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
