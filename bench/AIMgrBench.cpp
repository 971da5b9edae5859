// The computer opponent's cost: one whole shot search at the hardest skill
// on the densest level of the generated bundle, against its fair peer: the
// same number of plain balls dropped together through the same level's
// objects with the board's physics alone (one collision manager, contacts
// recorded, movers stepped, a ball leaving the board taken out), for as many
// updates as the search ran. "ratio" is the search over the drops; the aim is
// 1.0 or less, and the search within 20 ms on one core. Both sides' balls,
// updates and contacts are printed beside it (the search's counted in one
// more, untimed, run), and the search's start apart from its frames.

#include "BenchSupport.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "tests/support/AIMgrStaging.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Tando;

namespace {

const int DROP_FRAMES = 500;

struct Fixture {
    ImageMgr cache;
    GameServices services;
    std::unique_ptr<Board> board;
    std::string level;

    Fixture()
    {
        if (!std::filesystem::is_directory(BenchSupport::BundleFolder() + "levels"))
            return;
        // The densest level: the largest level file of the bundle.
        level = BenchSupport::LargestLevel();
        services.mPictures = &cache;
        services.mResPathPrefix = "1024x768/";
        GameServices::Install(&services);
        cache.SetLoader([](const std::string&) -> MemoryImage* { return nullptr; });
        services.mPhysicalDisplayHeight = 600;
        board = BenchSupport::LoadBundleLevel(level);
        if (!board)
            return;
        // Aiming, as the computer starts its search.
        LogicMgr& l = *board->GetLogicMgr();
        for (int i = 0; i < 2000 && l.State() != LOGICSTATE_PRESHOT; ++i)
            board->Update();
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// One search from the same generator state each time; its balls, and the
// updates it ran in *frames. With contacts given, the search steps one frame
// a board update and adds up the contacts each frame records (untimed). With
// setup given, the time of the search's start (copy, manager, candidates) is
// added to it.
int RunSearch(Board& board, int* frames, long* contacts = nullptr, double* setup = nullptr)
{
    AIMgr& ai = *board.GetAIMgr();
    GetGameServices().Random().SRand(99);
    ai.SetSkillLevel(10);
    ai.SetAimDelay(0);
    ai.SetStepsPerFrame(100000);
    const auto t0 = std::chrono::steady_clock::now();
    ai.BeginThinking(false, 0.0f, 0, -1);
    if (setup)
        *setup += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int balls = static_cast<int>(ai.Balls().size());
    if (contacts) {
        *contacts = 0;
        ai.SetStepsPerFrame(1);
    }
    while (ai.IsThinking()) {
        ai.Update();
        if (contacts)
            *contacts += static_cast<long>(ai.Physics()->Collisions().size());
    }
    *frames = AIMgrStaging::Frame(ai);
    return balls;
}

// The same number of balls, launched together from the launcher at a spread
// of angles, through the level's own objects with nothing but the physics;
// the contacts recorded.
long RunDrops(Board& board, CollisionMgr& cm, std::vector<PhysObj*>& moving, int count, int frames)
{
    Gun& gun = *board.GetGun();
    std::vector<SmartPtr<Ball>> balls;
    for (int i = 0; i < count; ++i) {
        SmartPtr<Ball> ball(new Ball(false));
        ball->mLive = false;
        const float a = -0.3f - 2.5f * static_cast<float>(i) / static_cast<float>(count);
        float s, c;
        StableSinCos(a, s, c);
        ball->SetPos(gun.mLaunchX, gun.mLaunchY);
        ball->SetVelocity(gun.mSpeed * c, -gun.mSpeed * s);
        cm.AddObj(ball.get());
        balls.push_back(ball);
    }
    std::vector<bool> gone(balls.size(), false);
    long contacts = 0;
    for (int f = 0; f < frames; ++f) {
        for (PhysObj* obj : moving)
            obj->Update();
        for (size_t i = 0; i < balls.size(); ++i) {
            if (!gone[i])
                balls[i]->Update();
        }
        cm.Update(true);
        contacts += static_cast<long>(cm.Collisions().size());
        cm.ClearCollisions();
        for (size_t i = 0; i < balls.size(); ++i) {
            if (gone[i])
                continue;
            Ball* ball = balls[i].get();
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
            if (ball->mY > 620.0f) {
                cm.RemoveObj(ball);
                gone[i] = true;
            }
        }
    }
    for (size_t i = 0; i < balls.size(); ++i) {
        if (!gone[i])
            cm.RemoveObj(balls[i].get());
    }
    return contacts;
}

void BM_ShotSearchVsPlainDrops(benchmark::State& state)
{
    Fixture& f = GetFixture();
    if (!f.board) {
        state.SkipWithError("no generated bundle level");
        return;
    }
    Board& board = *f.board;
    CollisionMgr cm;
    std::vector<PhysObj*> moving;
    for (const SmartPtr<PhysObj>& obj : board.Objects()) {
        if (obj->mType == PHYSOBJ_TYPE_BALL && !static_cast<Ball*>(obj.get())->mStationary)
            continue;
        cm.AddObj(obj.get());
        if (obj->mMover)
            moving.push_back(obj.get());
    }
    double searchSeconds = 0.0;
    double dropSeconds = 0.0;
    double setupSeconds = 0.0;
    int balls = 0;
    int frames = 0;
    long dropContacts = 0;
    // The drops step the board's own movers; each round puts them back where
    // they were (untimed), so both sides start every round from one board.
    std::vector<int> moverSteps;
    for (PhysObj* obj : moving)
        moverSteps.push_back(obj->mMoveUpdateCnt);
    auto restoreMovers = [&] {
        for (size_t i = 0; i < moving.size(); ++i) {
            if (!moving[i]->mMoving)
                continue;
            // One step before, then the step itself: the velocity as well.
            moving[i]->SetMoveUpdateCnt(moverSteps[i] - 1);
            moving[i]->Update();
        }
    };
    restoreMovers();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        balls = RunSearch(board, &frames, nullptr, &setupSeconds);
        const auto t1 = std::chrono::steady_clock::now();
        dropContacts = RunDrops(board, cm, moving, balls, frames);
        const auto t2 = std::chrono::steady_clock::now();
        state.PauseTiming();
        restoreMovers();
        state.ResumeTiming();
        searchSeconds += std::chrono::duration<double>(t1 - t0).count();
        dropSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    long searchContacts = 0;
    int countedFrames = 0;
    RunSearch(board, &countedFrames, &searchContacts);
    board.GetAIMgr()->Clear();
    const double n = static_cast<double>(state.iterations());
    state.counters["balls"] = balls;
    state.counters["updates"] = frames;
    state.counters["search_contacts"] = static_cast<double>(searchContacts);
    state.counters["drop_contacts"] = static_cast<double>(dropContacts);
    state.counters["search_ms"] = 1000.0 * searchSeconds / n;
    state.counters["drops_ms"] = 1000.0 * dropSeconds / n;
    state.counters["ratio"] = dropSeconds > 0.0 ? searchSeconds / dropSeconds : 0.0;
    state.counters["setup_ms"] = 1000.0 * setupSeconds / n;
    state.counters["frames_ratio"] = dropSeconds > 0.0 ? (searchSeconds - setupSeconds) / dropSeconds : 0.0;
    state.SetLabel(f.level + ": " + std::to_string(board.Objects().size()) + " objects");
    std::printf("shot search %.2f ms (%d balls, %d updates, %ld contacts), the same balls together through one "
                "manager %.2f ms (%d balls, %d updates, %ld contacts), ratio %.2fx; the search's start %.2f ms, "
                "its frames %.2fx the drops\n",
                1000.0 * searchSeconds / n, balls, frames, searchContacts, 1000.0 * dropSeconds / n, balls, frames,
                dropContacts, dropSeconds > 0.0 ? searchSeconds / dropSeconds : 0.0, 1000.0 * setupSeconds / n,
                dropSeconds > 0.0 ? (searchSeconds - setupSeconds) / dropSeconds : 0.0);
}
BENCHMARK(BM_ShotSearchVsPlainDrops)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
