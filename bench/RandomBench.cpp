// Cost of the framework's random generator: single draws (the rules and the
// shot search draw one number at a time), reseeding, and the game's Rand(),
// which draws from the services' play generator.

#include "Galvor/Foundation/GameCommon.h"
#include "TandoAppFramework/Base/MTRand.h"

#include <benchmark/benchmark.h>

#include <random>

static void BM_MTRandNext(benchmark::State& state)
{
    Tando::MTRand r;
    for (auto _ : state)
        benchmark::DoNotOptimize(r.Next());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MTRandNext);

static void BM_MTRandSRand(benchmark::State& state)
{
    Tando::MTRand r;
    uint32_t seed = 1;
    for (auto _ : state) {
        r.SRand(seed++);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MTRandSRand);

static void BM_PlayRand(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Tando::Rand());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayRand);

// The standard library's MT19937, for comparison.
static void BM_StdMt19937(benchmark::State& state)
{
    std::mt19937 r(4357);
    for (auto _ : state)
        benchmark::DoNotOptimize(r());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StdMt19937);
