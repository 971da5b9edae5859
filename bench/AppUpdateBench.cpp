// The per-step and per-frame cost of the application base's update with an
// empty widget tree: the floor every game step and frame stands on.

#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <benchmark/benchmark.h>

namespace {

double sNow = 1000.0;

double BenchClock()
{
    return sNow;
}

// One fixed update step.
void BM_UpdateStep(benchmark::State& state)
{
    Tando::TandoApp app;
    app.mLoadOnThread = false;
    app.Init();
    for (auto _ : state)
        app.UpdateFrames();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateStep);

// One frame at 30 frames a second: the driver runs three or four steps.
void BM_UpdateFrameAt30Hz(benchmark::State& state)
{
    Tando::SetAbsoluteTimeSource(&BenchClock);
    Tando::TandoApp app;
    app.mLoadOnThread = false;
    app.Init();
    for (auto _ : state) {
        sNow += 1.0 / 30.0;
        app.UpdateApp();
    }
    state.counters["steps per frame"] =
        benchmark::Counter(static_cast<double>(app.mUpdateCount) / static_cast<double>(state.iterations()));
    Tando::SetAbsoluteTimeSource(nullptr);
}
BENCHMARK(BM_UpdateFrameAt30Hz);

} // namespace
