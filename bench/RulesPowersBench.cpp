// The worst single updates of the board powers on a dense level: the spooky
// ball's probe search when a ball wraps (nine probes of up to 400 updates
// each), chain lightning struck at the top of a full board, and the
// Electrobolt hint that runs on every drawn frame while an electrified ball
// is aimed.

#include "Galvor/Board/Board.h"
#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "tests/support/LogicMgrStaging.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Tando;

namespace {

// A board of the play field's size with walls, a bucket under the rod and a
// staggered grid of pegs from y 120 to the bottom, a shot in flight.
class DenseLevel {
public:
    explicit DenseLevel(int rows)
    {
        GetGameServices().RestartSortIds();
        GetGameServices().Random().SRand(4357);
        mBoard = std::make_unique<Board>(nullptr);
        LogicMgr& l = *mBoard->GetLogicMgr();
        mBoard->AddObj(new Line(0.0f, 0.0f, 0.0f, 600.0f));
        mBoard->AddObj(new Line(650.0f, 600.0f, 650.0f, 0.0f));
        Hole* bucket = new Hole();
        bucket->SetPos(325.0f, 545.0f);
        bucket->mId = "freeball";
        bucket->mBaseObj = true;
        mBoard->AddObj(bucket);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < 21; ++col) {
                Ball* peg = new Ball(true);
                peg->SetPos(20.0f + 30.0f * static_cast<float>(col) + (row % 2) * 15.0f,
                            120.0f + 20.0f * static_cast<float>(row));
                peg->SetIsZid(true);
                peg->SetZidType((row + col) % 4 == 0 ? ZIDTYPE_GOAL : ZIDTYPE_NORMAL);
                mBoard->AddObj(peg);
                SmartPtr<PhysObj> ref(peg);
                LogicMgrStaging::Pegs(l).push_back(ref);
                if (peg->mZidInfo->mZidType == ZIDTYPE_GOAL)
                    LogicMgrStaging::LeftGoalPegs(l).insert(ref);
                else
                    LogicMgrStaging::LeftOtherPegs(l).insert(ref);
                mPegs.push_back(peg);
            }
        }
        l.Lightning()->mX = 325;
        l.Lightning()->mY = 540.0f;
        l.SetState(LOGICSTATE_SHOT);
        mBall = new Ball(false);
        mBall->SetPos(310.0f, 100.0f);
        mBoard->AddObj(mBall);
    }

    std::unique_ptr<Board> mBoard;
    std::vector<Ball*> mPegs;
    Ball* mBall = nullptr;
};

// One wrap of a ball that fell out at the bottom, probes and all.
void BM_SpookyProbeSearch(benchmark::State& state)
{
    DenseLevel level(static_cast<int>(state.range(0)));
    LogicMgr& l = *level.mBoard->GetLogicMgr();
    Ball* ball = level.mBall;
    for (auto _ : state) {
        ball->SetPos(310.0f, 570.0f);
        ball->SetVelocity(0.4f, 6.0f);
        ball->mWrapPending = true;
        ball->mHasWrapped = false;
        LogicMgrStaging::PowerTurns(l)[POWERUP_SPOOKYBALL][0] = 2;
        l.DoWrapAround(ball);
        benchmark::DoNotOptimize(ball->mVelX);
    }
    state.counters["pegs"] = static_cast<double>(level.mPegs.size());
}
BENCHMARK(BM_SpookyProbeSearch)->Arg(10)->Arg(22)->Unit(benchmark::kMillisecond);

// The bolt from a peg at the top of a full board down to the rod, with every
// hit it makes (scores, texts, sounds and effects); a fresh level each time.
void BM_ChainLightningDense(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<DenseLevel>(rows);
        LogicMgr& l = *level->mBoard->GetLogicMgr();
        Ball* struck = level->mPegs[10]; // top row, middle
        struck->mZidInfo->SetHit(true);
        state.ResumeTiming();
        l.DoChainLightning(level->mBall, struck);
        state.PauseTiming();
        hits = LogicMgrStaging::PegsHitCount(l);
        level.reset();
        state.ResumeTiming();
    }
    state.counters["pegs"] = static_cast<double>(rows * 21);
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_ChainLightningDense)->Arg(10)->Arg(22)->Unit(benchmark::kMicrosecond);

// The aiming hint of the same bolt, once per drawn frame.
void BM_LightningHint(benchmark::State& state)
{
    DenseLevel level(static_cast<int>(state.range(0)));
    LogicMgr& l = *level.mBoard->GetLogicMgr();
    PhysObj& aimed = *level.mPegs[10];
    size_t hinted = 0;
    for (auto _ : state) {
        std::vector<PhysObj*> pegs;
        std::vector<float> strengths;
        l.getLightningHintPegs(aimed, pegs, strengths);
        hinted = pegs.size();
        benchmark::DoNotOptimize(strengths.data());
    }
    state.counters["hinted"] = static_cast<double>(hinted);
}
BENCHMARK(BM_LightningHint)->Arg(22)->Unit(benchmark::kMicrosecond);

} // namespace
