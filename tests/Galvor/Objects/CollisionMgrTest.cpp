// The sort-and-sweep pairing, the update walk (with pairs added and removed
// during it), contact records, the one-ball prediction, and a whole drop of a
// ball through a board of pegs whose every position is hashed: any change of
// a single bit in the flight changes the hash.

#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "support/ReferenceBroadPhase.h"

// Counts heap allocations, so a test can show that the flight allocates
// nothing per update.
static long gAllocations = 0;

// The replacements pair malloc with free themselves; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace Tando;

namespace {

SmartPtr<Ball> GameBall(float x, float y, float vx = 0.0f, float vy = 0.0f)
{
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetPos(x, y);
    ball->SetVelocity(vx, vy);
    return ball;
}

SmartPtr<Ball> Peg(float x, float y)
{
    SmartPtr<Ball> peg(new Ball(true));
    peg->SetPos(x, y);
    return peg;
}

bool HasPair(CollisionMgr& mgr, PhysObj* a, PhysObj* b)
{
    return mgr.Pairs().count(CollisionPair(a, b)) != 0;
}

class CollisionMgrTest : public ::testing::Test {
protected:
    void SetUp() override { GetGameServices().RestartSortIds(); }
};

TEST_F(CollisionMgrTest, OverlappingBoxesPairAndOnlyWithAGameBall)
{
    CollisionMgr mgr;
    SmartPtr<Ball> ball = GameBall(100.0f, 100.0f);
    SmartPtr<Ball> touching = Peg(111.9f, 100.0f);
    SmartPtr<Ball> apart = Peg(140.0f, 100.0f);
    SmartPtr<Line> line(new Line(100.0f, 103.0f, 130.0f, 103.0f));
    mgr.AddObj(ball.get());
    mgr.AddObj(touching.get());
    mgr.AddObj(apart.get());
    mgr.AddObj(line.get());
    EXPECT_TRUE(HasPair(mgr, ball.get(), touching.get()));
    EXPECT_FALSE(HasPair(mgr, ball.get(), apart.get()));
    EXPECT_TRUE(HasPair(mgr, ball.get(), line.get()));
    // Pegs and lines never pair among themselves.
    EXPECT_FALSE(CollisionMgr::CanPair(touching.get(), line.get()));
    EXPECT_EQ(mgr.Pairs().size(), 2u);
}

TEST_F(CollisionMgrTest, LiveBallsPairLowerSortIdFirst)
{
    CollisionMgr mgr;
    SmartPtr<Ball> a = GameBall(100.0f, 100.0f);
    SmartPtr<Ball> b = GameBall(105.0f, 100.0f);
    mgr.AddObj(b.get());
    mgr.AddObj(a.get());
    ASSERT_EQ(mgr.Pairs().size(), 1u);
    EXPECT_EQ(mgr.Pairs().begin()->mBall, a.get());

    CollisionMgr probe;
    SmartPtr<Ball> c = GameBall(100.0f, 100.0f);
    SmartPtr<Ball> d = GameBall(105.0f, 100.0f);
    d->mLive = false;
    probe.AddObj(c.get());
    probe.AddObj(d.get());
    EXPECT_TRUE(probe.Pairs().empty());
}

TEST_F(CollisionMgrTest, PairsOrderByBallThenKindThenSortId)
{
    CollisionMgr mgr;
    SmartPtr<Ball> ball = GameBall(100.0f, 100.0f);
    SmartPtr<Line> line(new Line(90.0f, 104.0f, 110.0f, 104.0f));
    SmartPtr<Ball> peg = Peg(104.0f, 104.0f);
    SmartPtr<Hole> hole(new Hole());
    hole->SetPos(100.0f, 100.0f);
    mgr.AddObj(line.get());
    mgr.AddObj(ball.get());
    mgr.AddObj(peg.get());
    mgr.AddObj(hole.get());
    std::vector<int> kinds;
    for (const CollisionPair& p : mgr.Pairs())
        kinds.push_back(p.mOther->mType);
    EXPECT_EQ(kinds, (std::vector<int>{1, 3, 4}));
}

TEST_F(CollisionMgrTest, EdgeSharingBoxesLoseAndRegainTheirPairOnAlternateSorts)
{
    CollisionMgr mgr;
    SmartPtr<Ball> ball = GameBall(100.0f, 100.0f);
    SmartPtr<Ball> peg = Peg(112.0f, 100.0f);
    mgr.AddObj(ball.get());
    mgr.AddObj(peg.get());
    std::vector<bool> paired;
    for (int i = 0; i < 4; ++i) {
        mgr.SortEndPoints(CollisionMgr::Axis::X);
        paired.push_back(HasPair(mgr, ball.get(), peg.get()));
    }
    EXPECT_NE(paired[0], paired[1]);
    EXPECT_EQ(paired[0], paired[2]);
    EXPECT_EQ(paired[1], paired[3]);
}

TEST_F(CollisionMgrTest, SortFollowsMovingBoxes)
{
    CollisionMgr mgr;
    SmartPtr<Ball> ball = GameBall(0.0f, 100.0f);
    SmartPtr<Ball> peg = Peg(100.0f, 100.0f);
    mgr.AddObj(ball.get());
    mgr.AddObj(peg.get());
    EXPECT_TRUE(mgr.Pairs().empty());
    ball->SetPos(95.0f, 100.0f);
    mgr.SortEndPoints(CollisionMgr::Axis::X);
    mgr.SortEndPoints(CollisionMgr::Axis::Y);
    EXPECT_TRUE(HasPair(mgr, ball.get(), peg.get()));
    ball->SetPos(300.0f, 100.0f);
    mgr.SortEndPoints(CollisionMgr::Axis::X);
    EXPECT_FALSE(HasPair(mgr, ball.get(), peg.get()));
    mgr.RemoveObj(peg.get());
    EXPECT_EQ(mgr.EndPoints(CollisionMgr::Axis::X).size(), 2u);
    mgr.RemoveObj(peg.get()); // harmless
}

// Rows and columns of pegs share their ends, a vertical line has equal ends,
// and balls step on the pegs' own grid so that their ends meet the pegs'
// exactly, over and over; a peg on a mover crosses the rows. Every sort must
// leave the ends in the same order and the same pairs as the one-list sort.
TEST_F(CollisionMgrTest, SortMatchesTheOneSwapSortOnTiedEnds)
{
    CollisionMgr mgr;
    std::vector<SmartPtr<PhysObj>> objects;
    auto add = [&](PhysObj* obj) {
        objects.push_back(SmartPtr<PhysObj>(obj));
        mgr.AddObj(obj);
    };
    const float r = Peg(0.0f, 0.0f)->mRadius;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col)
            add(Peg(40.0f + 4.0f * r * static_cast<float>(col), 40.0f + 4.0f * r * static_cast<float>(row)).get());
    add(new Line(40.0f + 2.0f * r, 0.0f, 40.0f + 2.0f * r, 300.0f));
    SmartPtr<Ball> moving = Peg(60.0f, 60.0f);
    moving->mMover = new Mover();
    add(moving.get());
    // A peg on a mover that stands on a fixed peg's place for stretches:
    // its ends tie with fixed ends through sorts that read the ties both ways.
    SmartPtr<Ball> resting = Peg(40.0f + 4.0f * r, 40.0f + 4.0f * r);
    resting->mMover = new Mover();
    add(resting.get());
    std::vector<Ball*> balls;
    for (int i = 0; i < 3; ++i) {
        SmartPtr<Ball> ball = GameBall(40.0f + 4.0f * r * static_cast<float>(i), 40.0f);
        ball->mLive = i != 2;
        balls.push_back(ball.get());
        add(ball.get());
    }
    TandoTest::ReferenceBroadPhase ref;
    ref.mX = mgr.EndPoints(CollisionMgr::Axis::X).InOrder();
    ref.mY = mgr.EndPoints(CollisionMgr::Axis::Y).InOrder();
    ref.mPairs.insert(mgr.Pairs().begin(), mgr.Pairs().end());
    using Ref = TandoTest::ReferenceBroadPhase;

    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    for (int update = 0; update < 400; ++update) {
        // Half steps of a radius: ends land on the pegs' ends and on each
        // other's; some balls stay put for a while.
        for (Ball* ball : balls) {
            if (next(3) == 0)
                continue;
            ball->SetPos(40.0f + 0.5f * r * static_cast<float>(next(56)),
                         40.0f + 0.5f * r * static_cast<float>(next(44)));
        }
        moving->SetPos(60.0f + r * static_cast<float>(update % 24), 60.0f + r * static_cast<float>((update / 3) % 20));
        if (update % 7 == 0)
            resting->SetPos(40.0f + 4.0f * r * static_cast<float>(1 + next(6)),
                            40.0f + 4.0f * r * static_cast<float>(1 + next(4)));
        mgr.SortEndPoints(CollisionMgr::Axis::X);
        mgr.SortEndPoints(CollisionMgr::Axis::Y);
        ref.SortBoth();
        ASSERT_EQ(Ref::Order(mgr.EndPoints(CollisionMgr::Axis::X).InOrder()), Ref::Order(ref.mX))
            << "update " << update;
        ASSERT_EQ(Ref::Order(mgr.EndPoints(CollisionMgr::Axis::Y).InOrder()), Ref::Order(ref.mY))
            << "update " << update;
        ASSERT_EQ(Ref::PairList(mgr.Pairs()), Ref::PairList(ref.mPairs)) << "update " << update;
    }
    mgr.Clear();
}

TEST_F(CollisionMgrTest, UpdateRecordsContactsAndMovesEveryPairedBall)
{
    CollisionMgr mgr;
    SmartPtr<Ball> ball = GameBall(100.0f, 80.0f, 0.0f, 5.0f);
    SmartPtr<Line> floor(new Line(0.0f, 90.0f, 200.0f, 90.0f));
    SmartPtr<Hole> hole(new Hole());
    hole->SetPos(400.0f, 400.0f);
    SmartPtr<Ball> lonely = GameBall(400.0f, 385.0f, 1.0f, 0.0f); // box on the hole, centre out
    mgr.AddObj(ball.get());
    mgr.AddObj(floor.get());
    mgr.AddObj(hole.get());
    mgr.AddObj(lonely.get());
    ball->Update();
    lonely->Update();
    mgr.Update(true);
    EXPECT_EQ(mgr.Listener(), nullptr);
    ASSERT_EQ(mgr.Collisions().size(), 1u);
    EXPECT_EQ(mgr.Collisions()[0].mBall.get(), ball.get());
    EXPECT_EQ(mgr.Collisions()[0].mObj.get(), floor.get());
    EXPECT_TRUE(ball->mMoved);
    EXPECT_LT(ball->mVelY, 0.0f);
    // Paired with a hole only: still moved by its plain velocity.
    EXPECT_TRUE(lonely->mMoved);
    EXPECT_EQ(lonely->mX, 401.0f);

    // Without recording nothing is added and the old records stay.
    ball->Update();
    mgr.Update(false);
    EXPECT_EQ(mgr.Collisions().size(), 1u);
}

TEST_F(CollisionMgrTest, BallBallContactIsRecordedOnceForTheLowerSortId)
{
    CollisionMgr mgr;
    SmartPtr<Ball> a = GameBall(100.0f, 100.0f, 1.0f, 0.0f);
    SmartPtr<Ball> b = GameBall(110.0f, 100.0f, -1.0f, 0.0f);
    mgr.AddObj(a.get());
    mgr.AddObj(b.get());
    a->Update();
    b->Update();
    mgr.Update(true);
    ASSERT_EQ(mgr.Collisions().size(), 1u);
    EXPECT_EQ(mgr.Collisions()[0].mBall.get(), a.get());
    EXPECT_EQ(mgr.Collisions()[0].mObj.get(), b.get());
}

// A hook that removes or adds objects while the manager walks its pairs.
struct WalkChange {
    CollisionMgr* mgr = nullptr;
    PhysObj* removeOnCatch = nullptr;
    PhysObj* addOnCatch = nullptr;
    int catches = 0;
};
WalkChange gWalk;

class ChangeDuringWalk : public CollisionListener {
public:
    void BallCollided(Ball* ball, PhysObj* other) override
    {
        gWalk.mgr->BallCollided(ball, other);
        if (other->mType != 1)
            return;
        ++gWalk.catches;
        if (gWalk.removeOnCatch)
            gWalk.mgr->RemoveObj(gWalk.removeOnCatch);
        if (gWalk.addOnCatch)
            gWalk.mgr->AddObj(gWalk.addOnCatch);
    }
};
ChangeDuringWalk gWalkChanger;

TEST_F(CollisionMgrTest, RemovingThePairUnderTheWalkMovesItOn)
{
    CollisionMgr mgr;
    SmartPtr<Ball> ball = GameBall(100.0f, 80.0f, 0.0f, 5.0f);
    SmartPtr<Hole> hole(new Hole());
    hole->SetPos(100.0f, 80.0f);
    SmartPtr<Line> floor(new Line(0.0f, 84.0f, 200.0f, 84.0f));
    mgr.AddObj(ball.get());
    mgr.AddObj(hole.get());
    mgr.AddObj(floor.get());
    ASSERT_EQ(mgr.Pairs().size(), 2u);
    // The hole's pair comes first: the walk stands on it when its catch
    // removes the hole, and goes on to the floor.
    ASSERT_EQ(mgr.Pairs().begin()->mOther, hole.get());
    ball->Update();
    gWalk = WalkChange{&mgr, hole.get(), nullptr, 0};
    mgr.SetListener(&gWalkChanger);
    mgr.Update(false);
    EXPECT_EQ(gWalk.catches, 1);
    EXPECT_EQ(mgr.Pairs().size(), 1u);
    EXPECT_EQ(mgr.Pairs().begin()->mOther, floor.get());
    EXPECT_TRUE(ball->mMoved);
    EXPECT_EQ(mgr.Collisions().back().mObj.get(), floor.get());
}

TEST_F(CollisionMgrTest, ObjectsRemovedAndAddedFromAHookDuringTheWalk)
{
    CollisionMgr mgr;
    SmartPtr<Ball> ball = GameBall(100.0f, 80.0f, 0.0f, 5.0f);
    SmartPtr<Hole> hole(new Hole());
    hole->SetPos(100.0f, 80.0f);
    SmartPtr<Line> floor(new Line(0.0f, 90.0f, 200.0f, 90.0f));
    SmartPtr<Ball> late = Peg(100.0f, 70.0f);
    mgr.AddObj(ball.get());
    mgr.AddObj(hole.get());
    mgr.AddObj(floor.get());
    ball->Update();
    // An unrecorded update keeps the hook it finds, so the hole's catch runs
    // the changer in the middle of the walk: it removes the hole, whose pair
    // is under the walk, and adds a peg.
    gWalk = WalkChange{&mgr, hole.get(), late.get(), 0};
    mgr.SetListener(&gWalkChanger);
    mgr.Update(false);
    EXPECT_EQ(gWalk.catches, 1);
    EXPECT_EQ(mgr.Listener(), nullptr);
    EXPECT_FALSE(HasPair(mgr, ball.get(), hole.get()));
    EXPECT_TRUE(HasPair(mgr, ball.get(), late.get()));
    // The pair after the removed one was not skipped: the floor was met.
    EXPECT_TRUE(ball->mMoved);
    EXPECT_LT(ball->mVelY, 0.0f);
    EXPECT_EQ(mgr.Collisions().back().mObj.get(), floor.get());
}

TEST_F(CollisionMgrTest, BallRemovedDuringItsOwnWalkIsNotResolved)
{
    CollisionMgr mgr;
    SmartPtr<Ball> ball = GameBall(100.0f, 80.0f, 0.0f, 5.0f);
    SmartPtr<Hole> hole(new Hole());
    hole->SetPos(100.0f, 80.0f);
    SmartPtr<Line> floor(new Line(0.0f, 90.0f, 200.0f, 90.0f));
    mgr.AddObj(ball.get());
    mgr.AddObj(hole.get());
    mgr.AddObj(floor.get());
    ball->Update();
    gWalk = WalkChange{&mgr, ball.get(), nullptr, 0};
    mgr.SetListener(&gWalkChanger);
    mgr.Update(false);
    EXPECT_TRUE(mgr.Pairs().empty());
    EXPECT_FALSE(ball->mMoved);
    EXPECT_EQ(ball->mY, 80.0f);
}

TEST_F(CollisionMgrTest, PredictionCacheRefillsOnlyWhenTheProbeLeavesIt)
{
    CollisionMgr mgr;
    SmartPtr<Ball> near = Peg(150.0f, 100.0f);
    SmartPtr<Ball> far = Peg(400.0f, 100.0f);
    mgr.AddObj(near.get());
    mgr.AddObj(far.get());
    SmartPtr<Ball> probe = GameBall(100.0f, 100.0f);
    mgr.BeginUpdateOneBall(probe.get());
    ASSERT_EQ(mgr.PredictionCache().size(), 1u);
    float minX = mgr.PredictionCacheLeft();
    probe->SetPos(160.0f, 70.0f);
    probe->SetVelocity(0.0f, 0.0f);
    mgr.UpdateOneBall(probe.get(), nullptr);
    EXPECT_EQ(mgr.PredictionCacheLeft(), minX);
    probe->SetPos(330.0f, 100.0f);
    mgr.UpdateOneBall(probe.get(), nullptr);
    EXPECT_NE(mgr.PredictionCacheLeft(), minX);
    ASSERT_EQ(mgr.PredictionCache().size(), 1u);
    EXPECT_EQ(mgr.PredictionCache()[0], far.get());
}

TEST_F(CollisionMgrTest, PredictionIgnoringPegsPassesThem)
{
    CollisionMgr mgr;
    SmartPtr<Ball> peg = Peg(100.0f, 110.0f);
    peg->SetIsZid(true);
    mgr.AddObj(peg.get());
    SmartPtr<Ball> probe = GameBall(100.0f, 100.0f, 0.0f, 3.0f);
    mgr.SetIgnorePegs(true);
    mgr.BeginUpdateOneBall(probe.get());
    EXPECT_TRUE(mgr.PredictionCache().empty());
    probe->Update();
    TandoVector2 hit;
    EXPECT_FALSE(mgr.UpdateOneBall(probe.get(), &hit));
    EXPECT_FLOAT_EQ(probe->mY, 103.05f);
    mgr.SetIgnorePegs(false);
    mgr.BeginUpdateOneBall(probe.get());
    EXPECT_EQ(mgr.PredictionCache().size(), 1u);
}

TEST_F(CollisionMgrTest, PredictionJumpsThroughAHoleWithAnExit)
{
    CollisionMgr mgr;
    SmartPtr<Hole> hole(new Hole());
    SmartPtr<Ball> exit = Peg(500.0f, 20.0f);
    hole->SetPos(100.0f, 100.0f);
    hole->mExit = exit.get();
    mgr.AddObj(hole.get());
    SmartPtr<Ball> probe = GameBall(100.0f, 95.0f);
    mgr.BeginUpdateOneBall(probe.get());
    mgr.SetTeleported(false);
    EXPECT_FALSE(mgr.UpdateOneBall(probe.get(), nullptr));
    EXPECT_TRUE(mgr.Teleported());
    EXPECT_EQ(probe->mX, 500.0f);
}

// ---- a whole drop -------------------------------------------------------------

// A board of pegs in rows, walls, polygons, a brick, moving shapes and a
// bucket, driven in the board's order: every object's update, the manager's
// recorded update, then a plain move for each ball no collision step moved.
class DropBoard {
public:
    CollisionMgr mMgr;
    std::vector<SmartPtr<PhysObj>> mObjects;
    std::vector<SmartPtr<Ball>> mBalls;

    DropBoard()
    {
        GetGameServices().RestartSortIds();
        Add(new Line(0.0f, 0.0f, 0.0f, 600.0f));
        Add(new Line(650.0f, 600.0f, 650.0f, 0.0f));
        for (int row = 0; row < 12; ++row) {
            float y = 120.0f + 36.0f * static_cast<float>(row);
            float shift = (row % 2) * 22.0f;
            for (int col = 0; col < 14; ++col) {
                Ball* peg = new Ball(true);
                peg->SetPos(60.0f + shift + 44.0f * static_cast<float>(col), y);
                if (col % 3 == 0)
                    peg->SetIsZid(true);
                Add(peg);
            }
        }
        for (int i = 0; i < 4; ++i) {
            Poly* block = new Poly();
            block->InitFromRect(90.0f + 140.0f * static_cast<float>(i), 560.0f, 41.0f, 11.0f);
            Add(block);
        }
        Poly* tilted = new Poly();
        tilted->AddPoint(-40.0f, -10.0f);
        tilted->AddPoint(40.0f, 10.0f);
        tilted->AddPoint(40.0f, 20.0f);
        tilted->AddPoint(-40.0f, 0.0f);
        tilted->mCenterX = 330.0f;
        tilted->mCenterY = 90.0f;
        tilted->Close();
        tilted->SetRotation(0.3f);
        Add(tilted);

        Brick* brick = new Brick();
        brick->mCenterX = 480.0f;
        brick->mCenterY = 100.0f;
        brick->InitFromParams();
        Add(brick);

        Poly* slider = new Poly();
        slider->InitFromRect(250.0f, 530.0f, 61.0f, 9.0f);
        slider->mMover = new Mover();
        slider->mMover->mType = 2;
        slider->mMover->mRadius = 120;
        slider->mMover->mTime = 400;
        slider->mMover->SetPos(slider->GetXPos(), slider->GetYPos());
        Add(slider);

        Ball* bobbing = new Ball(true);
        bobbing->mMover = new Mover();
        bobbing->mMover->mType = 1;
        bobbing->mMover->mRadius = 30;
        bobbing->mMover->mTime = 250;
        bobbing->mMover->SetPos(200.0f, 90.0f);
        bobbing->SyncPosWithMover();
        Add(bobbing);

        Hole* bucket = new Hole();
        bucket->SetPos(325.0f, 590.0f);
        bucket->mMover = new Mover();
        bucket->mMover->mType = 2;
        bucket->mMover->mRadius = 250;
        bucket->mMover->mTime = 700;
        bucket->mMover->SetPos(325.0f, 590.0f);
        Add(bucket);
    }

    ~DropBoard()
    {
        mMgr.Clear();
        mBalls.clear();
        mObjects.clear();
    }

    void Add(PhysObj* obj)
    {
        mObjects.push_back(SmartPtr<PhysObj>(obj));
        mMgr.AddObj(obj);
        if (obj->mType == 2)
            mBalls.push_back(SmartPtr<Ball>(static_cast<Ball*>(obj)));
        obj->AddedToGame();
    }

    Ball* Drop(float x, float vx)
    {
        Ball* ball = new Ball(false);
        ball->SetAbsPos(x, 30.0f);
        ball->SetVelocity(vx, 2.0f);
        Add(ball);
        return ball;
    }

    void Step()
    {
        for (SmartPtr<PhysObj>& obj : mObjects)
            obj->Update();
        mMgr.Update(true);
        for (SmartPtr<Ball>& ball : mBalls) {
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
        }
    }
};

uint64_t HashFlight(DropBoard& board, int updates, size_t* contacts = nullptr)
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    size_t total = 0;
    for (int i = 0; i < updates; ++i) {
        board.Step();
        total += board.mMgr.Collisions().size();
        for (SmartPtr<Ball>& ball : board.mBalls) {
            mix(ball->mX);
            mix(ball->mY);
            mix(ball->mVelX);
            mix(ball->mVelY);
        }
        // The moving objects too, so that a path a ball happens to miss
        // still counts.
        for (SmartPtr<PhysObj>& obj : board.mObjects) {
            if (obj->mMover) {
                mix(obj->mMover->mX);
                mix(obj->mMover->mY);
                mix(obj->mMover->mAngle);
            }
        }
    }
    if (contacts)
        *contacts = total;
    return hash;
}

TEST_F(CollisionMgrTest, ScriptedDropIsBitIdenticalToTheStoredFlight)
{
    DropBoard board;
    board.Drop(317.0f, 0.35f);
    board.Drop(101.0f, -0.2f);
    size_t contacts = 0;
    uint64_t hash = HashFlight(board, 600, &contacts);
    // Several seconds of flight with many contacts.
    EXPECT_GT(contacts, 40u);
    for (SmartPtr<Ball>& ball : board.mBalls) {
        EXPECT_TRUE(std::isfinite(ball->mX));
        EXPECT_TRUE(std::isfinite(ball->mY));
    }
    const uint64_t STORED = 0x2844d4b219ade2fcull;
    EXPECT_EQ(hash, STORED) << std::hex << "0x" << hash;
}

TEST_F(CollisionMgrTest, FlightAllocatesNothingPerUpdate)
{
    DropBoard board;
    board.Drop(317.0f, 0.35f);
    board.Drop(101.0f, -0.2f);
    // Warm up: the containers reach their working sizes.
    for (int i = 0; i < 200; ++i)
        board.Step();
    long before = gAllocations;
    for (int i = 0; i < 400; ++i)
        board.Step();
    EXPECT_EQ(gAllocations - before, 0);
}

} // namespace
