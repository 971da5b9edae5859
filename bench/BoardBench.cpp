// The play field's costs: one board update with a ball in flight on a
// level of about 200 objects (one sub-step, and eight as a fast forward runs
// them), the near-win look-ahead on a dense level, building the draw layers
// of 500 objects, and one whole drawn frame of a busy level against a frame
// of the same number of textured quads drawn with plain GL calls ("ratio" is
// the board's frame over the plain one; the aim is 1.3 or less).
//
// The levels and pictures are the generated bundle's (ZINDLE_BUNDLE_DIR, or
// the folder named by ZINDLE_BUNDLE), loaded with the shared base level; the
// layers' level is the bundle's densest, filled up to 500 objects.

#include "BenchSupport.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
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
                found.push_back(LevelSize{name, static_cast<int>(board->mObjects.size())});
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
    for (int i = 0; static_cast<int>(board.mObjects.size()) < objects; ++i) {
        Ball* peg = new Ball(true);
        peg->SetPos(20.0f + static_cast<float>((i * 37) % 610), 100.0f + static_cast<float>((i * 53) % 420));
        peg->SetIsZid(true);
        peg->SetZidType(ZIDTYPE_NORMAL);
        peg->mZidInfo->mVariable = false;
        board.AddObj(peg);
    }
    board.mLogicMgr->InitLevel(true, true, false);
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
        if (board->mBalls.empty() || board->mLogicMgr->mState != LOGICSTATE_SHOT) {
            state.PauseTiming();
            board = LevelOf200(level);
            const bool fired = board && BenchSupport::Fire(*board);
            state.ResumeTiming();
            if (!fired) {
                state.SkipWithError("no shot");
                return;
            }
        }
        board->mExtraSteps = extra;
        board->Update();
    }
    state.SetLabel(level + ", " + std::to_string(board->mObjects.size()) + " objects");
}

void BM_NearWinCheckDenseLevel(benchmark::State& state)
{
    const std::string level = BenchSupport::DensestLevel();
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (!board) {
        state.SkipWithError("no bundle level");
        return;
    }
    LogicMgr& l = *board->mLogicMgr;
    // One goal zid left, with a ball about to meet it.
    PhysObj* last = nullptr;
    for (auto it = l.mGoalPegsLeft.begin(); it != l.mGoalPegsLeft.end();) {
        if (!last) {
            last = it->get();
            ++it;
        } else {
            it = l.mGoalPegsLeft.erase(it);
        }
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
    state.SetLabel(level + ", " + std::to_string(l.mPegs.size()) + " zids, " + (hit ? "hit" : "miss"));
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
        benchmark::DoNotOptimize(board->mLayers[1].data());
    }
    state.SetLabel(std::to_string(board->mObjects.size()) + " objects");
}

void BM_BusyFrameAgainstRawGL(benchmark::State& state)
{
    if (!GetPlay().ready) {
        state.SkipWithError("no bundle or no GL view");
        return;
    }
    // The densest level with its background picture, mid-shot.
    const std::string level = BenchSupport::DensestLevel();
    ImageMgr cache;
    SetImageMgrForTests(&cache);
    std::unique_ptr<Board> board = level.empty() ? nullptr : LoadBundleLevel(level);
    if (board) {
        board->mShowBackground = true;
        board->CheckForBackground();
    }
    if (!board || !BenchSupport::Fire(*board)) {
        SetImageMgrForTests(nullptr);
        state.SkipWithError("no shot");
        return;
    }
    // Half the pegs lit, as in a busy shot: each draws a second quad.
    int lit = 0;
    for (SmartPtr<PhysObj>& peg : board->mLogicMgr->mPegs) {
        if (lit++ % 2 == 0)
            peg->mZidInfo->mHitAge = 1;
    }
    board->CreateLayers();
    int quads = 0;
    for (int layer = 0; layer < Board::NUM_LAYERS; ++layer)
        quads += static_cast<int>(board->mLayers[layer].size());
    quads += static_cast<int>(board->mBalls.size());

    GLuint texture = 0;
    {
        AutoCrit lock(GraphicsCritSect);
        texture = BenchSupport::MakePlainTexture(0xFF3080F0u);
    }
    // One frame first: the pictures' textures are made on their first draw.
    {
        AutoCrit lock(GraphicsCritSect);
        BenchSupport::DrawBoardFrame(*board);
    }
    BenchSupport::FrameClock ours;
    BenchSupport::FrameClock plain;
    for (auto _ : state) {
        AutoCrit lock(GraphicsCritSect);
        state.SetIterationTime(ours.Time([&] { BenchSupport::DrawBoardFrame(*board); }));
        plain.Time([&] { BenchSupport::PlainQuadFrame(texture, quads, 25.0f); });
    }
    {
        AutoCrit lock(GraphicsCritSect);
        glDeleteTextures(1, &texture);
    }
    state.counters["ms_board_frame"] = benchmark::Counter(ours.wall * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ms_raw_gl_frame"] = benchmark::Counter(plain.wall * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = plain.wall > 0.0 ? ours.wall / plain.wall : 0.0;
    state.counters["quads"] = quads;
    state.counters["background"] = board->mBackgroundShown ? 1 : 0;
    state.SetLabel(level);
    board.reset();
    SetImageMgrForTests(nullptr);
}

} // namespace

BENCHMARK(BM_BoardUpdateBallInFlight)->ArgName("substeps")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearWinCheckDenseLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrameAgainstRawGL)->UseManualTime()->Unit(benchmark::kMillisecond);
