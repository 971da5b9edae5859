// A shared replay whose board holds a lightning bolt between two pegs, one of
// them a hundred million units off the board. Its reader now refuses that
// place, so the bolt is measured with the peg at the farthest place a record
// may hold (the judge's bound) instead. Each side is played to the end of its
// 600 frames as `--replay FILE --frames 600` plays it (each frame one update
// and the board drawn on the real GL view with the bundle's pictures), against
// the same replay with that peg back on the board. Both sides' time and the
// vertices they hand to GL a frame are printed beside the ratio (the far
// peg's over the ordinary's): a bolt's segments do not grow with its length
// past what a bolt across the field needs.

#include "BenchSupport.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/LevelStart.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "LinuxShell/HeapSettings.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "tests/support/PlayFieldStaging.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);

namespace {

// Vertices handed to GL since the count was last read.
long gVertices = 0;

} // namespace

extern "C" void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    gVertices += count;
    __real_glDrawArrays(mode, first, count);
}

namespace {

const bool gHeapConfigured = [] {
    Tando::ConfigureHeap();
    return true;
}();

constexpr int kFrames = 600;
// The far peg's x in the shared file.
constexpr float kSharedX = 1e8f;
// Where it stands in the two replays played: as far as a record may place
// it, and on the board.
constexpr float kFarX = Tando::ObjectBounds::PLACE_MAX;
constexpr float kOrdinaryX = 400.0f;

BenchSupport::PlaySetup& GetPlay()
{
    static BenchSupport::PlaySetup play;
    static const bool loader = [] {
        play.pictures.SetLoader([](const std::string& path) -> Tando::MemoryImage* {
            return Tando::gTandoAppBase != nullptr ? Tando::gTandoAppBase->GetImage(path, true) : nullptr;
        });
        return true;
    }();
    (void)loader;
    return play;
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The replay with the one float of the far peg's x set to x; empty unless
// that float is found exactly once.
std::vector<char> WithPegAt(const std::vector<char>& bytes, float x)
{
    char shared[4];
    char moved[4];
    std::memcpy(shared, &kSharedX, 4);
    std::memcpy(moved, &x, 4);
    size_t found = 0;
    size_t at = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (std::memcmp(&bytes[i], shared, 4) == 0) {
            ++found;
            at = i;
        }
    }
    if (found != 1)
        return {};
    std::vector<char> copy = bytes;
    std::memcpy(&copy[at], moved, 4);
    return copy;
}

struct Played {
    bool ok = false;
    double seconds = 0.0;
    double verticesPerFrame = 0.0;
};

// The replay's 600 frames on a board of its own, each updated and drawn.
Played PlayReplay(const std::string& path)
{
    using namespace Tando;
    Played played;
    GetGameServices().RestartSortIds();
    GetGameServices().Random().SRand(4357);
    CharacterMgr characters;
    Board board(nullptr);
    PlayFieldStaging::SetCharacterMgr(board, &characters);
    board.SetGameMode(GameMode::ReplayViewing);
    board.SyncModeOptions(LevelStart{.mMode = GameMode::ReplayViewing});
    if (board.LoadReplayFile(path)) {
        board.ShowReplay(0, false);
        AutoCrit lock(GraphicsCritSect);
        gVertices = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            board.Update();
            BenchSupport::DrawBoardFrame(board);
        }
        played.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played.verticesPerFrame = static_cast<double>(gVertices) / kFrames;
        played.ok = true;
    }
    board.NotifyRemoving();
    board.Clear(true);
    PlayFieldStaging::SetCharacterMgr(board, nullptr);
    return played;
}

void BM_BoltToAFarPegAgainstAnOrdinaryReplay(benchmark::State& state)
{
    if (!GetPlay().ready) {
        state.SkipWithError("no bundle or no GL view");
        return;
    }
    Tando::SetResourceDirOption(BenchSupport::BundleFolder());
    const std::string sharedPath = ZINDLE_FUZZ_REGRESSIONS "/ReplayFile/replay-bolt-to-peg-at-x-1e8.qvr";
    const std::vector<char> shared = ReadBytes(sharedPath);
    const std::vector<char> far = WithPegAt(shared, kFarX);
    const std::vector<char> ordinary = WithPegAt(shared, kOrdinaryX);
    if (far.empty() || ordinary.empty()) {
        state.SkipWithError("the replay with the far peg is missing, or holds its x other than once");
        return;
    }
    char folder[] = "/tmp/zindle-bolt-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string farPath = std::string(folder) + "/far.qvr";
    const std::string ordinaryPath = std::string(folder) + "/ordinary.qvr";
    std::ofstream(farPath, std::ios::binary).write(far.data(), static_cast<std::streamsize>(far.size()));
    std::ofstream(ordinaryPath, std::ios::binary).write(ordinary.data(), static_cast<std::streamsize>(ordinary.size()));
    Played farSide;
    Played ordinarySide;
    double farSeconds = 0.0;
    double ordinarySeconds = 0.0;
    for (auto _ : state) {
        ordinarySide = PlayReplay(ordinaryPath);
        farSide = PlayReplay(farPath);
        if (!ordinarySide.ok || !farSide.ok) {
            state.SkipWithError("a replay does not load");
            break;
        }
        ordinarySeconds += ordinarySide.seconds;
        farSeconds += farSide.seconds;
        state.SetIterationTime(farSide.seconds);
    }
    std::remove(farPath.c_str());
    std::remove(ordinaryPath.c_str());
    std::remove(folder);
    const double n = static_cast<double>(state.iterations());
    if (n == 0 || ordinarySeconds <= 0.0)
        return;
    state.counters["ordinary_ms"] = ordinarySeconds / n * 1e3;
    state.counters["far_peg_ms"] = farSeconds / n * 1e3;
    state.counters["ratio"] = farSeconds / ordinarySeconds;
    state.counters["ordinary_vertices_per_frame"] = ordinarySide.verticesPerFrame;
    state.counters["far_peg_vertices_per_frame"] = farSide.verticesPerFrame;
}

} // namespace

BENCHMARK(BM_BoltToAFarPegAgainstAnOrdinaryReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
