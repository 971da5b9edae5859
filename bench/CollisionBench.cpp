// Cost of the ball flight: one board update of balls among pegs, lines,
// polygons, bricks and movers; the collision manager's update and insertion
// at growing object counts; and a general-purpose 2-D engine (Box2D) doing
// the same work in the same run, with the ratio of the two as a counter.

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#ifdef ZINDLE_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

using namespace Tando;

namespace {

const float DROP_Y = 20.0f;

// A board driven in the play field's order: objects, manager, plain moves.
class BenchBoard {
public:
    CollisionMgr mMgr;
    std::vector<SmartPtr<PhysObj>> mObjects;
    std::vector<Ball*> mBalls;
    int mDrops = 0;

    ~BenchBoard() { mMgr.Clear(); }

    void Add(PhysObj* obj)
    {
        mObjects.push_back(SmartPtr<PhysObj>(obj));
        mMgr.AddObj(obj);
        if (obj->mType == 2)
            mBalls.push_back(static_cast<Ball*>(obj));
        obj->AddedToGame();
    }

    void AddPegs(int count, float top)
    {
        int perRow = 15;
        for (int i = 0; i < count; ++i) {
            int row = i / perRow;
            int col = i % perRow;
            Ball* peg = new Ball(true);
            peg->SetPos(40.0f + (row % 2) * 20.0f + 40.0f * static_cast<float>(col),
                        top + 30.0f * static_cast<float>(row));
            Add(peg);
        }
    }

    void AddWalls()
    {
        Add(new Line(0.0f, 0.0f, 0.0f, 600.0f));
        Add(new Line(650.0f, 600.0f, 650.0f, 0.0f));
    }

    void AddBall(float x)
    {
        Ball* ball = new Ball(false);
        ball->SetAbsPos(x, DROP_Y);
        ball->SetVelocity(0.3f, 0.0f);
        Add(ball);
    }

    void Step()
    {
        for (SmartPtr<PhysObj>& obj : mObjects)
            obj->Update();
        mMgr.Update(true);
        for (Ball* ball : mBalls) {
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
            // A ball that leaves the board is dropped again from the top.
            if (ball->mY > 600.0f || ball->mX < -20.0f || ball->mX > 670.0f) {
                ++mDrops;
                ball->SetAbsPos(100.0f + static_cast<float>((mDrops * 97) % 450), DROP_Y);
                ball->SetVelocity(0.3f, 0.0f);
            }
        }
    }
};

void BuildDense(BenchBoard& board, int balls)
{
    board.AddWalls();
    board.AddPegs(300, 80.0f);
    for (int i = 0; i < 20; ++i) {
        Poly* poly = new Poly();
        poly->InitFromRect(30.0f + 30.0f * static_cast<float>(i), 60.0f + 25.0f * static_cast<float>(i % 20), 21.0f,
                           9.0f);
        poly->SetRotation(0.2f * static_cast<float>(i % 5));
        board.Add(poly);
    }
    for (int i = 0; i < 10; ++i) {
        Brick* brick = new Brick();
        brick->mCenterX = 60.0f + 60.0f * static_cast<float>(i);
        brick->mCenterY = 560.0f;
        brick->mAngle = static_cast<float>(36 * i);
        brick->InitFromParams();
        board.Add(brick);
    }
    for (int i = 0; i < 4; ++i) {
        Poly* slider = new Poly();
        slider->InitFromRect(100.0f + 130.0f * static_cast<float>(i), 500.0f, 51.0f, 9.0f);
        slider->mMover = new Mover();
        slider->mMover->mType = 2;
        slider->mMover->mRadius = 40;
        slider->mMover->mTime = 300 + 50 * i;
        slider->mMover->SetPos(slider->GetXPos(), slider->GetYPos());
        board.Add(slider);
    }
    for (int i = 0; i < balls; ++i)
        board.AddBall(150.0f + 150.0f * static_cast<float>(i));
}

#ifdef ZINDLE_HAVE_BOX2D
// The same pegs, walls and balls as Box2D bodies; one step is one update,
// with gravity in units per update per update.
class Box2DBoard {
public:
    b2World mWorld{b2Vec2(0.0f, 0.05f)};
    std::vector<b2Body*> mBalls;
    int mDrops = 0;

    void AddCircle(float x, float y)
    {
        b2BodyDef def;
        def.position.Set(x, y);
        b2Body* body = mWorld.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 6.0f;
        body->CreateFixture(&shape, 0.0f)->SetRestitution(0.9f);
    }
    void AddBox(float x, float y, float hw, float hh, float angle)
    {
        b2BodyDef def;
        def.position.Set(x, y);
        def.angle = angle;
        b2Body* body = mWorld.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(hw, hh);
        body->CreateFixture(&shape, 0.0f)->SetRestitution(0.82f);
    }
    void AddKinematicBox(float x, float y, float hw, float hh)
    {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position.Set(x, y);
        b2Body* body = mWorld.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(hw, hh);
        body->CreateFixture(&shape, 0.0f);
        body->SetLinearVelocity(b2Vec2(0.5f, 0.0f));
    }
    void AddWalls()
    {
        for (float x : {0.0f, 650.0f}) {
            b2BodyDef def;
            b2Body* body = mWorld.CreateBody(&def);
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(x, 0.0f), b2Vec2(x, 600.0f));
            body->CreateFixture(&edge, 0.0f);
        }
    }
    void AddPegs(int count, float top)
    {
        int perRow = 15;
        for (int i = 0; i < count; ++i) {
            int row = i / perRow;
            int col = i % perRow;
            AddCircle(40.0f + (row % 2) * 20.0f + 40.0f * static_cast<float>(col),
                      top + 30.0f * static_cast<float>(row));
        }
    }
    void AddBall(float x)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.bullet = true;
        def.position.Set(x, DROP_Y);
        def.linearVelocity.Set(0.3f, 0.0f);
        b2Body* body = mWorld.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 6.0f;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.restitution = 0.82f;
        body->CreateFixture(&fixture);
        mBalls.push_back(body);
    }
    void Step()
    {
        mWorld.Step(1.0f, 8, 3);
        for (b2Body* ball : mBalls) {
            b2Vec2 p = ball->GetPosition();
            if (p.y > 600.0f || p.x < -20.0f || p.x > 670.0f) {
                ++mDrops;
                ball->SetTransform(b2Vec2(100.0f + static_cast<float>((mDrops * 97) % 450), DROP_Y), 0.0f);
                ball->SetLinearVelocity(b2Vec2(0.3f, 0.0f));
            }
        }
    }
};

void BuildDense(Box2DBoard& board, int balls)
{
    board.AddWalls();
    board.AddPegs(300, 80.0f);
    for (int i = 0; i < 20; ++i)
        board.AddBox(40.0f + 30.0f * static_cast<float>(i), 64.0f + 25.0f * static_cast<float>(i % 20), 10.0f, 4.0f,
                     0.2f * static_cast<float>(i % 5));
    for (int i = 0; i < 10; ++i)
        board.AddBox(60.0f + 60.0f * static_cast<float>(i), 560.0f, 12.0f, 10.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        board.AddKinematicBox(125.0f + 130.0f * static_cast<float>(i), 504.0f, 25.0f, 4.0f);
    for (int i = 0; i < balls; ++i)
        board.AddBall(150.0f + 150.0f * static_cast<float>(i));
}
#endif

template <class Board>
double MicrosPerStep(Board& board, int steps)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        board.Step();
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / steps;
}

// Adds the Box2D figure for the same scene and the ratio (Box2D time / ours)
// as counters of the benchmark.
template <class Build>
void CompareWithBox2D(benchmark::State& state, double oursMicros, Build build)
{
#ifdef ZINDLE_HAVE_BOX2D
    Box2DBoard other;
    build(other);
    for (int i = 0; i < 200; ++i)
        other.Step();
    double theirs = MicrosPerStep(other, 3000);
    state.counters["box2d_us"] = theirs;
    state.counters["ours_us"] = oursMicros;
    state.counters["box2d_over_ours"] = theirs / oursMicros;
#else
    (void)state;
    (void)oursMicros;
    (void)build;
#endif
}

void BM_OneBallAmong100Pegs(benchmark::State& state)
{
    BenchBoard board;
    board.AddWalls();
    board.AddPegs(100, 100.0f);
    board.AddBall(200.0f);
    for (int i = 0; i < 200; ++i)
        board.Step();
    for (auto _ : state)
        board.Step();
    double ours = MicrosPerStep(board, 3000);
    CompareWithBox2D(state, ours, [](auto& other) {
        other.AddWalls();
        other.AddPegs(100, 100.0f);
        other.AddBall(200.0f);
    });
}
BENCHMARK(BM_OneBallAmong100Pegs)->Unit(benchmark::kMicrosecond);

void BM_DenseBoardUpdate(benchmark::State& state)
{
    int balls = static_cast<int>(state.range(0));
    BenchBoard board;
    BuildDense(board, balls);
    for (int i = 0; i < 200; ++i)
        board.Step();
    for (auto _ : state)
        board.Step();
    double ours = MicrosPerStep(board, 3000);
    CompareWithBox2D(state, ours, [balls](auto& other) { BuildDense(other, balls); });
}
BENCHMARK(BM_DenseBoardUpdate)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_CollisionMgrUpdate(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    BenchBoard board;
    board.AddWalls();
    board.AddPegs(count, 60.0f);
    board.AddBall(200.0f);
    for (int i = 0; i < 200; ++i)
        board.Step();
    for (auto _ : state) {
        // The ball's own update keeps its swept box current; the manager's
        // update is what is measured around it.
        for (Ball* ball : board.mBalls)
            ball->Update();
        board.mMgr.Update(true);
        for (Ball* ball : board.mBalls) {
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
            if (ball->mY > 600.0f)
                ball->SetAbsPos(200.0f, DROP_Y);
        }
    }
}
BENCHMARK(BM_CollisionMgrUpdate)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CollisionMgrInsertion(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    std::vector<SmartPtr<Ball>> pegs;
    for (int i = 0; i < count; ++i) {
        Ball* peg = new Ball(true);
        peg->SetPos(40.0f + 40.0f * static_cast<float>(i % 15) + (i / 15 % 2) * 20.0f,
                    60.0f + 30.0f * static_cast<float>(i / 15));
        pegs.push_back(SmartPtr<Ball>(peg));
    }
    for (auto _ : state) {
        CollisionMgr mgr;
        for (SmartPtr<Ball>& peg : pegs)
            mgr.AddObj(peg.get());
        benchmark::DoNotOptimize(mgr.mEndPointsX.data());
        mgr.Clear();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CollisionMgrInsertion)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
