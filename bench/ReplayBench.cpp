// Replays: the sync point's round trip on the densest level of the generated
// bundle (the board written into a sync point and read back, as each shot
// and each replay does; "bytes" is the sync point's size), and opening the
// replay browser's list over 100 replay files (every header read and the
// rows sorted). The plain-library counterpart of the round trip is a bare
// copy of the same bytes ("ratio" is the round trip over the copy).

#include "BenchSupport.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/ReplayThumbnailsWidget.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

using namespace Tando;

namespace {

struct Fixture {
    ImageMgr cache;
    GameServices services;
    std::unique_ptr<Board> board;

    Fixture()
    {
        // The replay files go to a folder of their own, never the player's.
        char home[] = "/tmp/zindle-replay-bench-XXXXXX";
        if (mkdtemp(home) == nullptr || setenv("XDG_DATA_HOME", home, 1) != 0)
            return;
        if (!std::filesystem::is_directory(BenchSupport::BundleFolder() + "levels"))
            return;
        services.mPictures = &cache;
        services.mResPathPrefix = "1024x768/";
        GameServices::Install(&services);
        cache.SetLoader([](const std::string&) -> MemoryImage* { return nullptr; });
        services.mPhysicalDisplayHeight = 600;
        board = BenchSupport::LoadBundleLevel(BenchSupport::LargestLevel());
        if (!board)
            return;
        board->GetLogicMgr()->InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
        for (int i = 0; i < 2000 && board->GetLogicMgr()->State() != LOGICSTATE_PRESHOT; ++i)
            board->Update();
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_SyncPointRoundTrip(benchmark::State& state)
{
    Fixture& f = GetFixture();
    if (!f.board) {
        state.SkipWithError("no generated bundle level");
        return;
    }
    size_t bytes = 0;
    double roundTrip = 0;
    double write = 0;
    double copy = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<DataWriter> point = f.board->GetSyncPoint();
        const auto written = std::chrono::steady_clock::now();
        const bool loaded = f.board->SetSyncPoint(point.get(), true);
        const auto t1 = std::chrono::steady_clock::now();
        // The same bytes copied twice, out and in, by the C library.
        std::vector<unsigned char> out(point->GetDataLen());
        std::memcpy(out.data(), point->GetDataPtr(), out.size());
        std::vector<unsigned char> in(out);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(loaded);
        benchmark::DoNotOptimize(in.data());
        bytes = point->GetDataLen();
        roundTrip += std::chrono::duration<double>(t1 - t0).count();
        write += std::chrono::duration<double>(written - t0).count();
        copy += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // Writing the point, and reading it back into the board (which rebuilds
    // the objects and their collision lists).
    state.counters["us_write"] = benchmark::Counter(write * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["us_read"] = benchmark::Counter((roundTrip - write) * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = copy > 0 ? roundTrip / copy : 0;
}
BENCHMARK(BM_SyncPointRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_OpenBrowserOver100Replays(benchmark::State& state)
{
    Fixture& f = GetFixture();
    if (!f.board) {
        state.SkipWithError("no generated bundle level");
        return;
    }
    std::unique_ptr<DataWriter> point = f.board->GetSyncPoint();
    const ReplayFile::Block block(point->GetDataPtr(), point->GetDataPtr() + point->GetDataLen());
    std::filesystem::remove_all(ReplayFile::Folder());
    for (int id = 0; id < 100; ++id) {
        if (!ReplayFile::Write(ReplayFile::PathForId(id), L"Replay " + std::to_wstring(id),
                               static_cast<uint32_t>(1700000000 + id * 60), {block})) {
            state.SkipWithError("cannot write the replay files");
            return;
        }
    }
    for (auto _ : state) {
        ReplayThumbnailsWidget list(nullptr);
        list.LoadReplayInfo();
        benchmark::DoNotOptimize(list.mFiles.data());
        if (list.mFiles.size() != 100)
            state.SkipWithError("the list did not read every file");
    }
    state.counters["files"] = 100;
    std::filesystem::remove_all(ReplayFile::Folder());
}
BENCHMARK(BM_OpenBrowserOver100Replays)->Unit(benchmark::kMillisecond);

} // namespace
