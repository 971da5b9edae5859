// The manager's broad phase against the one-list insertion sort it replaces,
// on every level of the generated bundle: balls dropped, re-dropped and
// added in flight, hit pegs removed and put back, movers stepped. After every
// update both hold the same pairs in the same order and read their ends in
// the same order.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "support/BundleLevels.h"
#include "support/ReferenceBroadPhase.h"
#include "support/RulesFixture.h"

using namespace Tando;

namespace {

// A level's objects, a manager and the reference fed the same changes.
class LevelsTwinBoard {
public:
    CollisionMgr mMgr;
    TandoTest::ReferenceBroadPhase mRef;
    std::vector<SmartPtr<PhysObj>> mObjects;
    std::vector<SmartPtr<Ball>> mBalls;
    std::vector<SmartPtr<PhysObj>> mRemoved;
    int mUpdates = 0;

    ~LevelsTwinBoard() { mMgr.Clear(); }

    void Add(PhysObj* obj)
    {
        mMgr.AddObj(obj);
        mRef.Add(obj);
    }

    void Remove(PhysObj* obj)
    {
        mMgr.RemoveObj(obj);
        mRef.Remove(obj);
    }

    void Drop(float x, float vx)
    {
        SmartPtr<Ball> ball(new Ball(false));
        ball->SetAbsPos(x, 30.0f);
        ball->SetVelocity(vx, 1.0f);
        mBalls.push_back(ball);
        Add(ball.get());
    }

    // One update in the board's order; false (with a failure) once the two
    // differ.
    bool Step()
    {
        for (SmartPtr<PhysObj>& obj : mObjects)
            obj->Update();
        for (SmartPtr<Ball>& ball : mBalls)
            ball->Update();
        mRef.SortBoth();
        mMgr.Update(true);
        ++mUpdates;
        if (!Same())
            return false;
        for (SmartPtr<Ball>& ball : mBalls) {
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
            if (ball->mY > 620.0f || ball->mX < -30.0f || ball->mX > 680.0f) {
                ball->SetAbsPos(60.0f + static_cast<float>((mUpdates * 37) % 520), 30.0f);
                ball->SetVelocity(0.4f, 0.0f);
            }
        }
        // Now and then a hit peg leaves the board, and an earlier one comes
        // back where it was.
        if (mUpdates % 7 == 0) {
            for (const CollisionInfo& hit : mMgr.Collisions()) {
                PhysObj* obj = hit.mObj.get();
                if (obj->mType != PHYSOBJ_TYPE_ZIDBALL || obj->mMover)
                    continue;
                mRemoved.push_back(SmartPtr<PhysObj>(obj));
                Remove(obj);
                break;
            }
        }
        if (mUpdates % 53 == 0 && !mRemoved.empty()) {
            Add(mRemoved.front().get());
            mRemoved.erase(mRemoved.begin());
        }
        if (mUpdates % 97 == 0 && mBalls.size() < 6)
            Drop(100.0f + static_cast<float>(mBalls.size()) * 90.0f, -0.3f);
        return true;
    }

    bool Same()
    {
        using Ref = TandoTest::ReferenceBroadPhase;
        EXPECT_EQ(Ref::PairList(mMgr.Pairs()), Ref::PairList(mRef.mPairs)) << "update " << mUpdates;
        EXPECT_EQ(Ref::Order(mMgr.EndPoints(CollisionMgr::Axis::X).InOrder()), Ref::Order(mRef.mX))
            << "update " << mUpdates;
        EXPECT_EQ(Ref::Order(mMgr.EndPoints(CollisionMgr::Axis::Y).InOrder()), Ref::Order(mRef.mY))
            << "update " << mUpdates;
        return !::testing::Test::HasFailure();
    }
};

TEST(CollisionMgrLevels, PairsAndEndsMatchTheOneListSortOnEveryBundleLevel)
{
    const std::vector<std::string> names = TandoTest::BundleLevelNames();
    ASSERT_FALSE(names.empty()) << "no bundle level in " << TandoTest::BundleFolder();
    size_t pairsSeen = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TandoTest::RulesBoard rb;
        ASSERT_TRUE(TandoTest::LoadBundleLevel(*rb.mBoard, name));
        LevelsTwinBoard twin;
        for (const SmartPtr<PhysObj>& obj : rb.mBoard->Objects()) {
            if (obj->mType == PHYSOBJ_TYPE_BALL)
                continue;
            twin.mObjects.push_back(obj);
            twin.Add(obj.get());
        }
        twin.Drop(150.0f, 0.35f);
        twin.Drop(330.0f, -0.2f);
        twin.Drop(470.0f, 0.1f);
        ASSERT_TRUE(twin.Same());
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(twin.Step());
            pairsSeen += twin.mMgr.Pairs().size();
        }
    }
    // The balls met the levels' objects all along.
    EXPECT_GT(pairsSeen, 50u * names.size()) << pairsSeen;
}

// Everything a later sort reads of one axis: each end's object, kind, value,
// value before and place among the fixed ends, in each part's order, and how
// runs of equal fixed ends read.
using EndState = std::tuple<PhysObj*, bool, float, float, float, uint32_t>;
std::vector<EndState> Ends(const std::vector<CollisionMgr::EndPoint>& ends, bool moving)
{
    std::vector<EndState> out;
    for (const CollisionMgr::EndPoint& e : ends)
        out.emplace_back(e.mObj, e.mIsMin, e.mCached, e.mPrev, *e.mValue, moving ? e.mGap : 0u);
    return out;
}

void ExpectSameAxis(const CollisionMgr::EndPointList& a, const CollisionMgr::EndPointList& b)
{
    EXPECT_EQ(Ends(a.mStatics, false), Ends(b.mStatics, false));
    EXPECT_EQ(a.mStaticValues, b.mStaticValues);
    EXPECT_EQ(Ends(a.mMoving, true), Ends(b.mMoving, true));
    EXPECT_EQ(a.mReversed, b.mReversed);
}

TEST(CollisionMgrLevels, AddingAllAtOnceLeavesWhatAddingInTurnLeavesOnEveryBundleLevel)
{
    // Balls fanned out from the launcher as a search fires them, some placed
    // on another object's end (the adds' sorts then swap the equal ends).
    enum class Tie { None, OnFixedEnd, OnMoverEnd, OnOtherBall };
    struct Case {
        const char* name;
        Tie tie;
        bool ballsFirst;
        bool live;
    };
    const Case cases[] = {
        {"fan after the level", Tie::None, false, false},
        {"fan before the level", Tie::None, true, false},
        {"live balls on each other", Tie::OnOtherBall, false, true},
        {"a ball on a fixed end", Tie::OnFixedEnd, false, false},
        {"a ball on a mover's end", Tie::OnMoverEnd, false, false},
    };
    const std::vector<std::string> names = TandoTest::BundleLevelNames();
    ASSERT_FALSE(names.empty()) << "no bundle level in " << TandoTest::BundleFolder();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TandoTest::RulesBoard rb;
        ASSERT_TRUE(TandoTest::LoadBundleLevel(*rb.mBoard, name));
        std::vector<PhysObj*> level;
        PhysObj* fixed = nullptr;
        PhysObj* mover = nullptr;
        for (const SmartPtr<PhysObj>& obj : rb.mBoard->Objects()) {
            if (obj->mType == PHYSOBJ_TYPE_BALL)
                continue;
            level.push_back(obj.get());
            PhysObj*& first = CollisionMgr::IsMovingObj(obj.get()) ? mover : fixed;
            if (!first)
                first = obj.get();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<SmartPtr<Ball>> balls;
            for (int i = 0; i < 30; ++i) {
                SmartPtr<Ball> ball(new Ball(false));
                ball->mLive = c.live;
                const float a = 0.2f + 2.7f * static_cast<float>(i) / 30.0f;
                ball->SetAbsPos(320.0f + 60.0f * std::cos(a), 40.0f + 60.0f * std::sin(a));
                balls.push_back(ball);
            }
            Ball& tied = *balls[7];
            if (c.tie == Tie::OnOtherBall)
                tied.SetAbsPos(balls[8]->mX, balls[8]->mY);
            PhysObj* under = c.tie == Tie::OnFixedEnd ? fixed : c.tie == Tie::OnMoverEnd ? mover : nullptr;
            if (under) {
                tied.mLeft = under->mRight;
                tied.mTop = under->mTop;
            }
            std::vector<PhysObj*> objs = c.ballsFirst ? std::vector<PhysObj*>() : level;
            for (SmartPtr<Ball>& ball : balls)
                objs.push_back(ball.get());
            if (c.ballsFirst)
                objs.insert(objs.end(), level.begin(), level.end());

            CollisionMgr inTurn;
            for (PhysObj* obj : objs)
                inTurn.AddObj(obj);
            CollisionMgr atOnce;
            atOnce.AddObjs(objs);
            using Ref = TandoTest::ReferenceBroadPhase;
            EXPECT_EQ(Ref::PairList(atOnce.Pairs()), Ref::PairList(inTurn.Pairs()));
            ExpectSameAxis(atOnce.EndPoints(CollisionMgr::Axis::X), inTurn.EndPoints(CollisionMgr::Axis::X));
            ExpectSameAxis(atOnce.EndPoints(CollisionMgr::Axis::Y), inTurn.EndPoints(CollisionMgr::Axis::Y));
            ASSERT_FALSE(::testing::Test::HasFailure());
        }
    }
}

} // namespace
