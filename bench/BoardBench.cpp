// The play field's costs: one board update with a ball in flight on a
// level of about 200 objects (one sub-step, and eight as a fast forward runs
// them), the near-win look-ahead on a dense level, building the draw layers
// of 500 objects, and one whole drawn frame of a busy level against the same
// frame drawn with plain GL calls ("ratio" is the board's frame over the
// plain one; the aim is 1.1 or less). The plain frame replays the very
// triangles the board's frame hands to GL (RecordedFrame.h); both sides'
// quads, draws and covered area are printed beside the ratio, and a frame
// without its background or with fewer quads than the board has visible
// objects (its pictures not bound) gets no ratio.
//
// The levels and pictures are the generated bundle's (ZINDLE_BUNDLE_DIR, or
// the folder named by ZINDLE_BUNDLE), loaded with the shared base level and
// bound as the game binds them; the layers' level is the bundle's densest,
// filled up to 500 objects.

#include "BenchSupport.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "RecordedFrame.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "tests/support/BoardStaging.h"
#include "tests/support/LogicMgrStaging.h"
#include "tests/support/PlayFieldStaging.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Tando;

namespace {

BenchSupport::PlaySetup& GetPlay()
{
    static BenchSupport::PlaySetup play;
    return play;
}

// A bundle level on a board of its own, its background hidden.
std::unique_ptr<Board> LoadBundleLevel(const std::string& name)
{
    return BenchSupport::LoadBundleLevel(name, false);
}

struct LevelSize {
    std::string name;
    int objects = 0;
};

// Every level of the bundle with its object count, by name.
const std::vector<LevelSize>& BundleLevels()
{
    static std::vector<LevelSize> levels = [] {
        std::vector<LevelSize> found;
        for (const auto& file : BenchSupport::LevelFiles()) {
            const std::string name = file.path().stem().string();
            std::unique_ptr<Board> board = LoadBundleLevel(name);
            if (board)
                found.push_back(LevelSize{name, static_cast<int>(board->Objects().size())});
        }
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

// Fills the board up to `objects` with round zids spread over the field, and
// starts the level again so the rules count them.
void FillUp(Board& board, int objects)
{
    for (int i = 0; static_cast<int>(board.Objects().size()) < objects; ++i) {
        Ball* peg = new Ball(true);
        peg->SetPos(20.0f + static_cast<float>((i * 37) % 610), 100.0f + static_cast<float>((i * 53) % 420));
        peg->SetIsZid(true);
        peg->SetZidType(ZIDTYPE_NORMAL);
        peg->mZidInfo->mVariable = false;
        board.AddObj(peg);
    }
    board.GetLogicMgr()->InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
}

// The bundle level nearest 200 objects, filled up to 200 when it has fewer.
std::unique_ptr<Board> LevelOf200(const std::string& level)
{
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (board)
        FillUp(*board, 200);
    return board;
}

void BM_BoardUpdateBallInFlight(benchmark::State& state)
{
    const int extra = static_cast<int>(state.range(0)) - 1;
    const std::string level = LevelNear(200);
    std::unique_ptr<Board> board = LevelOf200(level);
    if (!board || !BenchSupport::Fire(*board)) {
        state.SkipWithError("no shot");
        return;
    }
    for (auto _ : state) {
        if (board->Balls().empty() || board->GetLogicMgr()->State() != LOGICSTATE_SHOT) {
            state.PauseTiming();
            board = LevelOf200(level);
            const bool fired = board && BenchSupport::Fire(*board);
            state.ResumeTiming();
            if (!fired) {
                state.SkipWithError("no shot");
                return;
            }
        }
        PlayFieldStaging::RunExtraSteps(*board, extra);
        board->Update();
    }
    state.SetLabel(level + ", " + std::to_string(board->Objects().size()) + " objects");
}

void BM_NearWinCheckDenseLevel(benchmark::State& state)
{
    const std::string level = BenchSupport::DensestLevel();
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (!board) {
        state.SkipWithError("no bundle level");
        return;
    }
    LogicMgr& l = *board->GetLogicMgr();
    // One goal zid left, with a ball about to meet it.
    PhysObj* last = nullptr;
    const LogicMgr::PegSet left = l.LeftGoalPegs();
    for (const SmartPtr<PhysObj>& peg : left) {
        if (!last)
            last = peg.get();
        else
            LogicMgrStaging::RemoveLeftPeg(l, peg);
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
    state.SetLabel(level + ", " + std::to_string(l.Pegs().size()) + " zids, " + (hit ? "hit" : "miss"));
}

void BM_CreateLayers(benchmark::State& state)
{
    const std::string level = BenchSupport::DensestLevel();
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (!board) {
        state.SkipWithError("no bundle level");
        return;
    }
    FillUp(*board, 500);
    for (auto _ : state) {
        board->CreateLayers();
        benchmark::DoNotOptimize(board->GetLayer(1).data());
    }
    state.SetLabel(std::to_string(board->Objects().size()) + " objects");
}

// Objects of the board that draw: each draws at least one quad.
int VisibleObjects(Board& board)
{
    int visible = 0;
    for (const SmartPtr<PhysObj>& obj : board.Objects())
        visible += obj->mVisible ? 1 : 0;
    return visible;
}

void BM_BusyFrameAgainstRawGL(benchmark::State& state)
{
    if (!GetPlay().ready) {
        state.SkipWithError("no bundle or no GL view");
        return;
    }
    // The densest level with its background picture, mid-shot.
    const std::string level = BenchSupport::DensestLevel();
    std::unique_ptr<Board> board = level.empty() ? nullptr : BenchSupport::LoadBundleLevel(level);
    if (!board || !BenchSupport::Fire(*board)) {
        state.SkipWithError("no shot");
        return;
    }
    // Half the pegs lit, as in a busy shot: each draws a second quad.
    int lit = 0;
    for (const SmartPtr<PhysObj>& peg : board->GetLogicMgr()->Pegs()) {
        if (lit++ % 2 == 0)
            peg->mZidInfo->mHitAge = 1;
    }
    RecordedFrame::AgainstPlainGL(state, [&] { BenchSupport::DrawBoardFrame(*board); },
                                  {.background = BoardStaging::IsBackgroundShown(*board),
                                   .leastQuads = static_cast<double>(VisibleObjects(*board))});
    state.counters["objects_visible"] = VisibleObjects(*board);
    state.SetLabel(level);
}

} // namespace

BENCHMARK(BM_BoardUpdateBallInFlight)->ArgName("substeps")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearWinCheckDenseLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrameAgainstRawGL)->UseManualTime()->Unit(benchmark::kMillisecond);
