// 2000 rotated image blits per frame through the drawing context, half of
// them crossing the clip rectangle (so the quad is cut in software and drawn
// as a fan) and half inside it (straight into the batch), on the real GL view
// (headless: SDL's offscreen driver and Mesa's software rasteriser).

#include "LinuxShell/GameViewController.h"
#include "LinuxShell/HeapSettings.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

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

constexpr int kBlits = 2000;
constexpr int kSize = 32;
// The clip rectangle the blits are drawn under; not the whole screen, which
// would turn software clipping off.
constexpr int kClipX = 100;
constexpr int kClipY = 100;
constexpr int kClipW = 800;
constexpr int kClipH = 500;

struct Renderer {
    GameViewController controller;
    std::unique_ptr<Tando::Image> image;
    bool ready = false;

    Renderer()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!controller.LoadView(1024, 768, "Zindle bench"))
            return;
        if (!controller.View()->CreateSurface(Tando::GetPhysicalDisplayWidth(), Tando::GetPhysicalDisplayHeight()))
            return;
        std::vector<uint32_t> pixels(kSize * kSize, 0xFF2080FFu);
        image = std::make_unique<Tando::Image>(PIXEL_FORMAT_RGBA8888, kSize, kSize, pixels.data());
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

// Even blits lie well inside the clip; odd ones sit on one of its four edges
// in turn, so every corner set crosses it.
void Placement(int i, float* x, float* y)
{
    if (i % 2 == 0) {
        *x = static_cast<float>(kClipX + 40 + (i * 37) % (kClipW - 80 - kSize));
        *y = static_cast<float>(kClipY + 40 + (i * 53) % (kClipH - 80 - kSize));
        return;
    }
    float along = static_cast<float>((i * 29) % 400);
    switch ((i / 2) % 4) {
    case 0:
        *x = kClipX - kSize / 2;
        *y = kClipY + 50 + along;
        break;
    case 1:
        *x = kClipX + 50 + along;
        *y = kClipY - kSize / 2;
        break;
    case 2:
        *x = kClipX + kClipW - kSize / 2;
        *y = kClipY + 50 + along;
        break;
    default:
        *x = kClipX + 50 + along;
        *y = kClipY + kClipH - kSize / 2;
        break;
    }
}

void BM_RotatedBlitsHalfCrossingTheClip(benchmark::State& state)
{
    Renderer& r = GetRenderer();
    if (!r.ready) {
        state.SkipWithError("no GL view");
        return;
    }
    std::vector<float> xs(kBlits), ys(kBlits), angles(kBlits);
    for (int i = 0; i < kBlits; ++i) {
        Placement(i, &xs[i], &ys[i]);
        angles[i] = 0.1f + static_cast<float>(i % 31) * 0.2f;
    }
    uint64_t drawCalls = Tando::gBatchDrawCalls;
    for (auto _ : state) {
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        Tando::BeginFrame();
        Tando::Graphics g(nullptr);
        g.SetClipRect(kClipX, kClipY, kClipW, kClipH);
        for (int i = 0; i < kBlits; ++i)
            g.DrawImageRotatedF(r.image.get(), xs[i], ys[i], angles[i], nullptr);
        Tando::EndFrame();
        // The software rasteriser works behind the calls; a frame ends when
        // its pixels are done.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kBlits);
    state.counters["drawCallsPerFrame"] = benchmark::Counter(static_cast<double>(Tando::gBatchDrawCalls - drawCalls) /
                                                             static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RotatedBlitsHalfCrossingTheClip)->Unit(benchmark::kMillisecond);

} // namespace
