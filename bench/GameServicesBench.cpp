// Cost of reaching the game's services, which emitters, curves and the rules
// read every frame: with none installed and no application, with the game's
// application running, and with services installed over it.

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/App/TandoAppBase.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Tando;

void BM_GameServicesPlain(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(&GetGameServices());
}
BENCHMARK(BM_GameServicesPlain);

void BM_GameServicesApplication(benchmark::State& state)
{
    auto app = std::make_unique<GalvorApp>();
    for (auto _ : state)
        benchmark::DoNotOptimize(&GetGameServices());
}
BENCHMARK(BM_GameServicesApplication);

// The lookup that finds the application each time, as the services were
// reached before the application registered them: the comparison for the
// one above.
void BM_GameServicesFindingTheApplication(benchmark::State& state)
{
    auto app = std::make_unique<GalvorApp>();
    for (auto _ : state) {
        const GameServices* services = GameServices::Installed();
        if (!services) {
            GalvorApp* found = dynamic_cast<GalvorApp*>(gTandoAppBase);
            services = found ? &found->Services() : nullptr;
        }
        benchmark::DoNotOptimize(services);
    }
}
BENCHMARK(BM_GameServicesFindingTheApplication);

void BM_GameServicesInstalledOverApplication(benchmark::State& state)
{
    auto app = std::make_unique<GalvorApp>();
    GameServices services;
    const GameServices* saved = GameServices::Install(&services);
    for (auto _ : state)
        benchmark::DoNotOptimize(&GetGameServices());
    GameServices::Install(saved);
}
BENCHMARK(BM_GameServicesInstalledOverApplication);

} // namespace
