// Cost of one aiming-guide update, which runs every update pass while the
// player aims: the probe run on a board of a full level's pegs, walls and
// bricks, at the aim whose probe runs longest, for the short guide, the long
// guide and the zen guide; and the zid search the rules run each pass while
// a lightning ball is loaded.

#include "Galvor/Board/Board.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Rules/LogicMgr.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Tando;

namespace {

enum GuideKind { SHORT_GUIDE, LONG_GUIDE, ZEN_GUIDE };

// A board with about a level's worth of objects, aiming.
struct GuideBoard {
    std::unique_ptr<Board> board;

    GuideBoard()
    {
        board = std::make_unique<Board>(nullptr);
        board->AddObj(new Line(0.0f, 0.0f, 0.0f, 600.0f));
        board->AddObj(new Line(650.0f, 600.0f, 650.0f, 0.0f));
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 14; ++col) {
                Ball* peg = new Ball(true);
                peg->SetPos(50.0f + 40.0f * static_cast<float>(col) + (row % 2) * 20.0f,
                            200.0f + 40.0f * static_cast<float>(row));
                peg->SetIsZid(true);
                peg->SetZidType(ZIDTYPE_NORMAL);
                board->AddObj(peg);
            }
        for (int i = 0; i < 6; ++i) {
            Brick* brick = new Brick();
            brick->InitFromParams();
            brick->SetPos(80.0f + 100.0f * static_cast<float>(i), 540.0f);
            brick->SetIsZid(true);
            brick->SetZidType(ZIDTYPE_NORMAL);
            board->AddObj(brick);
        }
        board->Reload();
        board->GetLogicMgr()->SetState(LOGICSTATE_PRESHOT);
    }

    Gun& gun() { return *board->GetGun(); }

    void SetKind(GuideKind kind)
    {
        gun().mZenGuide = kind == ZEN_GUIDE;
        gun().SetDoBouncyGuide(kind != SHORT_GUIDE);
    }

    // Turns the launcher to the aim, out of a sweep over its whole range,
    // whose probe takes the most steps; returns that count.
    int AimLongest()
    {
        float best = 4.712389f;
        int bestSteps = -1;
        for (int k = 0; k <= 340; ++k) {
            const float a = 3.2200000f + 0.0087266f * static_cast<float>(k); // 184.5 to 355.5 degrees
            gun().SetAngle(a, true);
            gun().UpdateBouncyGuide();
            const int steps = static_cast<int>(gun().mGuidePath.size());
            if (steps > bestSteps) {
                bestSteps = steps;
                best = a;
            }
        }
        gun().SetAngle(best, true);
        gun().UpdateBouncyGuide();
        return static_cast<int>(gun().mGuidePath.size());
    }
};

void BM_GuideUpdateLongestProbe(benchmark::State& state)
{
    GuideBoard b;
    b.SetKind(static_cast<GuideKind>(state.range(0)));
    const int points = b.AimLongest();
    for (auto _ : state) {
        b.gun().UpdateBouncyGuide();
        benchmark::DoNotOptimize(b.gun().mHitStep);
    }
    const char* names[] = {"short guide", "long guide", "zen guide"};
    state.SetLabel(std::string(names[state.range(0)]) + ", " + std::to_string(points) + " path points");
    state.counters["points"] = points;
}

void BM_ZidSearch(benchmark::State& state)
{
    GuideBoard b;
    b.SetKind(SHORT_GUIDE);
    b.gun().SetAngle(4.712389f, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(b.gun().TryFindCollisionZid());
}

} // namespace

BENCHMARK(BM_GuideUpdateLongestProbe)->Arg(SHORT_GUIDE)->Arg(LONG_GUIDE)->Arg(ZEN_GUIDE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZidSearch)->Unit(benchmark::kMicrosecond);
