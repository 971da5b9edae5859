// The shot search on the rules' fixture board with a fixed seed: its
// candidate angles by mode and skill, the angle helpers, the copy that leaves
// the live board alone, the choice, its aiming error and the hand-over.

#include "Galvor/Characters/AIMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "support/AIMgrStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Gives the exact bit pattern, so that results can be compared without a tolerance. Copying the
// bytes avoids reading a float through an integer pointer.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The fixture level started and aiming, its first player computer-controlled.
class AIMgrTest : public ::testing::Test {
protected:
    // Tests with a table of cases call this again to get an untouched board for each case. The old
    // board is reset first, because the assignment alone would build the new one while the old
    // still existed.
    void SetUp() override
    {
        mRb.reset();
        mRb = std::make_unique<RulesBoard>(4357);
        mRb->BuildLevel();
        mRb->StartLevel();
        ASSERT_TRUE(mRb->RunUntil([this] { return L().State() == LOGICSTATE_PRESHOT; }, 400));
        // The search runs only from these tests.
        L().SetComputer(0, false);
        // Seeded last, after the steps that lead to the aiming state, so each search starts from
        // the same point in the random sequence.
        GetGameServices().Random().SRand(99);
    }
    void TearDown() override { mRb.reset(); }

    LogicMgr& L() { return *mRb->mLogic; }
    AIMgr& A() { return *mRb->mBoard->GetAIMgr(); }
    Board& B() { return *mRb->mBoard; }

    // Leaves only the first n goal pegs in the rules' set.
    void KeepGoalPegs(size_t n)
    {
        // Takes pegs from the end of the set until n are left. With n or fewer there already,
        // nothing is removed.
        while (L().LeftGoalPegs().size() > n)
            LogicMgrStaging::RemoveLeftPeg(L(), *std::prev(L().LeftGoalPegs().end()));
    }
    int PowerPegsLeft()
    {
        int n = 0;
        // The condition adds 1 or 0. Pegs without zid info are tested first, so the type is not
        // read through a null pointer.
        for (const SmartPtr<PhysObj>& peg : L().LeftOtherPegs())
            n += peg->mZidInfo && peg->mZidInfo->mZidType == ZIDTYPE_POWERUP;
        return n;
    }
    // Runs board-less updates of the searcher until the budget is reached.
    void RunToChoice()
    {
        // Stops at the update that reaches the budget, which is when the choice is made. With an
        // aim delay of 0 that update also hands over, so thinking may already have ended on
        // return.
        while (A().IsThinking() && AIMgrStaging::Frame(A()) < AIMgrStaging::ThinkBudget(A()))
            A().Update();
    }

    // The live board as a save writes it: its objects, launcher and rules.
    std::vector<unsigned char> SavedStream()
    {
        // Two streams can be compared byte for byte because the version and the order of writing
        // are fixed. SyncPointers comes after everything that may refer to an object, and the
        // bytes are copied out while the sync that made them still exists.
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(64);
        sync.SetVersion(86);
        B().WriteObjects(sync);
        B().GetGun()->SyncState(sync);
        L().SyncState(sync);
        sync.SyncPointers();
        return std::vector<unsigned char>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
    }

    // Null after TearDown, which some loops call themselves, so L, A and B may be used again only
    // after another SetUp. A second TearDown merely resets a null pointer.
    std::unique_ptr<RulesBoard> mRb;
};

TEST_F(AIMgrTest, CandidateCountsFollowModeSkillAndGoalPegsLeft)
{
    // Counted once on the first board. Every case rebuilds the same board from the same seed, so
    // the number holds for all of them.
    const int power = PowerPegsLeft();
    struct Case {
        const char* name;
        int mode;
        int skill;
        size_t goals;
        int expected; // without the power-up pegs of mode 0
    };
    // In normal play and above, 9 or 5 goal pegs give 30 angles in all. With three or fewer left,
    // the neighbours come on top of the 30: 3 pegs by 3 angles is 9, 2 by 5 is 10 and 1 by 11 is
    // 11. The zen fan is 120 steps of 0.001 on each side of the centre, so 241.
    const Case cases[] = {
        {"easy: one angle per goal zid", 0, -1, 9, 9},
        {"easy: neighbours with three left", 0, -1, 3, 9},
        {"easy: eleven around the last", 0, -1, 1, 11},
        {"normal: goal zids and the rest random", 0, 0, 9, 30},
        {"normal: five each side of the last", 0, 0, 1, 11 + 30},
        {"normal: two each side of two", 0, 0, 2, 10 + 30},
        {"hard as normal", 0, 1, 5, 30},
        {"master as normal", 0, 10, 3, 9 + 30},
        {"zen fan", 1, 10, 9, 241},
        {"helper fan without a profile", 2, 10, 9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // KeepGoalPegs takes pegs away for good, so each case needs a new board.
        SetUp();
        KeepGoalPegs(c.goals);
        A().SetSkillLevel(c.skill);
        A().BeginThinking(false, -1.0f, c.mode, -1);
        const int extra = c.mode == 0 ? power : 0;
        EXPECT_EQ(static_cast<int>(A().Balls().size()), c.expected + extra);
        EXPECT_EQ(AIMgrStaging::CentreBall(A()) != nullptr, c.mode != 0);
        EXPECT_EQ(AIMgrStaging::ThinkBudget(A()), c.mode == 2 ? 250 : 500);
    }
}

TEST_F(AIMgrTest, EasySearchWithNothingToAimAtLaunchesNothingAndKeepsTheAim)
{
    KeepGoalPegs(0);
    // The power-up pegs are in this set and would be aimed at as well, so removing the goal pegs
    // alone would still leave candidates.
    LogicMgrStaging::LeftOtherPegs(L()).clear();
    A().SetSkillLevel(-1);
    // Read before the search, because with a delay of 0 the hand-over has already happened when
    // RunToChoice returns.
    const float aim = B().GetGun()->mAngle;
    A().SetAimDelay(0);
    A().BeginThinking(false, 0.0f, 0, -1);
    EXPECT_TRUE(A().Balls().empty());
    RunToChoice();
    EXPECT_FALSE(A().IsThinking());
    EXPECT_EQ(AIMgrStaging::ChosenBall(A()), nullptr);
    // The default angle keeps the launcher's; easy play still errs.
    EXPECT_NEAR(AIMgrStaging::ChosenAngle(A()), aim, 0.0011f);
}

TEST_F(AIMgrTest, CentreBallFliesAtTheGivenAngleAndTheFanStepsByAThousandth)
{
    A().SetSkillLevel(10);
    A().BeginThinking(false, -1.2f, 1, -1);
    ASSERT_NE(AIMgrStaging::CentreBall(A()), nullptr);
    // Compared exactly: the centre ball takes the given angle after the same range check, with no
    // further arithmetic. The fan's first ball lies 120 steps of 0.001 away, so it is compared
    // with a small tolerance.
    EXPECT_EQ(AIMgrStaging::CentreBall(A())->mAngle, A().KeepAngleInRange(-1.2f));
    const AIBall* first = static_cast<AIBall*>(A().Balls().front().get());
    EXPECT_NEAR(first->mAngle, -1.2f - 0.12f, 1e-5f);
}

TEST_F(AIMgrTest, ElectroboltAimsAtTheTopPegsAndLengthensTheSearch)
{
    // Gives player 0, whose turn is being searched, one turn of the power.
    LogicMgrStaging::PowerTurns(L())[POWERUP_CHAINLIGHTNING][0] = 1;
    A().BeginThinking(false, 0.0f, 0, -1);
    // Fifteen pegs, no neighbours with ten or more; the bucket has no mover.
    EXPECT_LE(A().Balls().size(), 15u);
    // The upper limit would also hold for an empty list, and the loop over the balls below would
    // then check nothing.
    EXPECT_GT(A().Balls().size(), 0u);
    EXPECT_EQ(AIMgrStaging::ThinkBudget(A()), 500 + 2000);
    for (const SmartPtr<Ball>& ball : A().Balls())
        EXPECT_TRUE(ball->mElectrified);

    // A bucket mover of period 3 gives a window of 1: no stall.
    SetUp();
    LogicMgrStaging::PowerTurns(L())[POWERUP_CHAINLIGHTNING][0] = 1;
    mRb->mBucket->mMover = new Mover();
    // The budget follows the period of the bucket's mover: with a period of 3 it is 500 + 1, where
    // a bucket without a mover gave 500 + 2000.
    mRb->mBucket->mMover->mTime = 3;
    A().BeginThinking(false, 0.0f, 0, -1);
    EXPECT_EQ(AIMgrStaging::ThinkBudget(A()), 501);
    A().SetAimDelay(0);
    RunToChoice();
    EXPECT_FALSE(A().IsThinking());
}

TEST_F(AIMgrTest, AnglesArePulledOutOfTheUpwardSectorToTheNearerEdge)
{
    A().BeginThinking(false, 0.0f, 2, -1); // sets the limits
    const float minA = AIMgrStaging::MinAngle(A());
    const float maxA = AIMgrStaging::MaxAngle(A());
    EXPECT_FLOAT_EQ(minA, 4.5f * 3.1415927f / 180.0f);
    EXPECT_FLOAT_EQ(maxA, 175.5f * 3.1415927f / 180.0f);
    struct Case {
        float in;
        float out;
    };
    // The limits are about 0.079 and 3.063 radians, and their middle is half pi. So 1.0 goes to
    // the lower edge and 2.0 to the upper, while half pi itself, at equal distance, goes to the
    // lower. 0.05 and 3.5 lie outside the sector and stay. Three half pi comes back as the same
    // direction one full turn less.
    const Case cases[] = {
        {0.0f, 0.0f},   {1.0f, minA},   {2.0f, maxA}, {3.5f, 3.5f}, {HALF_PI_F, minA}, {THREE_HALF_PI_F, -HALF_PI_F},
        {-0.5f, -0.5f}, {0.05f, 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(A().KeepAngleInRange(c.in), c.out, 1e-6f) << c.in;
}

TEST_F(AIMgrTest, AimAtAnObjectIsRaisedForFarAndSidewaysObjects)
{
    A().BeginThinking(false, 0.0f, 2, -1);
    Gun& gun = *B().GetGun();
    Ball below(true);
    // Y grows downwards while angles grow anticlockwise, so an object straight below the launcher
    // is at minus half pi, and no sideways distance calls for a raise.
    below.SetPos(gun.GetXPos(), gun.GetYPos() + 300.0f);
    EXPECT_FLOAT_EQ(A().GetAngleForZid(&below), -HALF_PI_F);
    Ball right(true);
    right.SetPos(gun.GetXPos() + 200.0f, gun.GetYPos() + 200.0f);
    const float direct = -3.1415927f / 4.0f;
    const float lifted = A().GetAngleForZid(&right);
    // The straight line to this object is minus 45 degrees. A raised aim is nearer to horizontal,
    // which on the right means a larger angle.
    EXPECT_GT(lifted, direct + 0.05f);
    Ball left(true);
    left.SetPos(gun.GetXPos() - 200.0f, gun.GetYPos() + 200.0f);
    // On the left the straight line is 225 degrees and horizontal is 180, so here raising the aim
    // makes the angle smaller.
    EXPECT_LT(A().GetAngleForZid(&left), 5.0f * 3.1415927f / 4.0f - 0.05f);
}

TEST_F(AIMgrTest, SearchLeavesTheLiveBoardsSavedStreamUnchanged)
{
    // A moving peg with a logic tag gives every ball its own copy.
    Ball* mover = static_cast<Ball*>(L().Pegs().front().get());
    mover->mLogic = "movetoggle";
    mover->mMover = new Mover();
    mover->mMover->mRadius = 20;
    mover->mMover->mTime = 200;
    mover->mMoving = true;
    // Taken after the peg has been given its mover and before the search begins, so any difference
    // later comes from the search.
    const std::vector<unsigned char> before = SavedStream();
    const size_t objects = B().Objects().size();
    A().SetSkillLevel(1);
    // A hand-over would turn the launcher, which is part of the stream. The delay keeps it beyond
    // the point where RunToChoice stops.
    A().SetAimDelay(100);
    A().BeginThinking(false, 0.0f, 0, -1);
    ASSERT_FALSE(A().Balls().empty());
    // The moving peg and the bucket (tagged "freeball") are the ball's own.
    const AIBall* ball = static_cast<AIBall*>(A().Balls().front().get());
    ASSERT_EQ(ball->mOwnObjects.size(), 2u);
    for (const SmartPtr<PhysObj>& own : ball->mOwnObjects) {
        // The copies must be separate objects. If a ball held the live peg or bucket, its flight
        // would move the real one.
        EXPECT_NE(own.get(), mover);
        EXPECT_NE(own.get(), mRb->mBucket);
        EXPECT_TRUE(own->mAIMarked);
    }
    RunToChoice();
    EXPECT_EQ(AIMgrStaging::Frame(A()), AIMgrStaging::ThinkBudget(A()));
    EXPECT_EQ(B().Objects().size(), objects);
    EXPECT_EQ(SavedStream(), before);
    // The mark belongs on the copies alone. One found here would mean that the search had marked a
    // live object.
    for (const SmartPtr<PhysObj>& obj : B().Objects())
        EXPECT_FALSE(obj->mAIMarked);
}

TEST_F(AIMgrTest, RetireLineLiesBelowAllThatMovesAndIsOffWhenAReachIsUnknown)
{
    struct Case {
        const char* name;
        bool tagBucket;
        int moverKind; // 0: the peg gets no mover
        bool baseMover;
        bool finite;
    };
    // The line is finite only when the lowest reach of every moving object can be told beforehand.
    // A bucket copied for each ball, mover kind 10 and a mover that rides another all leave it
    // infinite, which turns retiring off.
    const Case cases[] = {
        {"the bucket is each ball's own", true, 0, false, false},
        {"nothing moves", false, 0, false, true},
        {"a peg circles", false, 3, false, true},
        {"a peg swings", false, 7, false, true},
        {"a peg keeps its last place", false, 10, false, false},
        {"a peg rides another mover", false, 3, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // The bucket's tag makes it each ball's own, and that alone would leave the line infinite.
        // Clearing it lets the peg's mover decide the result in the other cases.
        if (!c.tagBucket)
            mRb->mBucket->mLogic.clear();
        Ball* peg = static_cast<Ball*>(L().Pegs().front().get());
        if (c.moverKind != 0) {
            Mover* mover = new Mover();
            mover->mType = c.moverKind;
            mover->mRadius = 40;
            mover->mRadius2 = 25;
            mover->mTime = 90;
            mover->mMoveRotation = 0.5f;
            // The mover is anchored where the peg stands, so the peg moves around its own place on
            // the board.
            mover->mAnchorX = mover->mX = peg->GetXPos();
            mover->mAnchorY = mover->mY = peg->GetYPos();
            if (c.baseMover)
                mover->mBaseMover = new Mover();
            peg->mMover = mover;
            peg->mMoving = true;
        }
        A().SetSkillLevel(10);
        A().SetAimDelay(100);
        A().BeginThinking(false, 0.0f, 0, -1);
        EXPECT_EQ(std::isfinite(AIMgrStaging::RetireY(A())), c.finite) << c.name;
        // This checks the live objects at the start of the search; the loop below checks the
        // copies at every update, as the movers carry them along.
        for (const SmartPtr<PhysObj>& obj : B().Objects())
            EXPECT_LE(obj->mBottom, AIMgrStaging::RetireY(A())) << c.name;
        while (A().IsThinking() && AIMgrStaging::Frame(A()) < AIMgrStaging::ThinkBudget(A())) {
            A().Update();
            for (const SmartPtr<PhysObj>& obj : AIMgrStaging::SimObjects(A())) {
                // Balls are left out because they are the objects that are meant to fall past the
                // line.
                if (obj->mType != PHYSOBJ_TYPE_BALL) {
                    ASSERT_LE(obj->mBottom, AIMgrStaging::RetireY(A()))
                        << c.name << " frame " << AIMgrStaging::Frame(A());
                }
            }
        }
        // A retired ball lies below the line, at rest in the search.
        int retired = 0;
        for (const SmartPtr<Ball>& ball : A().Balls()) {
            // The top edge decides, so a ball that still overlaps the line does not count. With an
            // infinite line nothing passes this test.
            if (ball->mY - ball->mRadius > AIMgrStaging::RetireY(A())) {
                EXPECT_EQ(static_cast<AIBall*>(ball.get())->mFinish, 2) << c.name;
                ++retired;
            }
        }
        // If no ball retired, the check on the finish above would have had nothing to look at.
        if (c.finite) {
            EXPECT_GT(retired, 0) << c.name;
        }
        TearDown();
    }
}

// A mover's count read from a file may stand anywhere: the search's copies
// step it on by the lead as play steps it, wrapping past the top of the int.
TEST_F(AIMgrTest, CopiedMoverCountNearTheTopWrapsAsPlayDoes)
{
    struct Case {
        const char* name;
        // An empty tag puts one copy in the search's shared objects, and "movetoggle" puts one in
        // each ball's own list. The count must wrap in both, which is why both places are searched
        // below.
        const char* logic; // a tag gives each ball a copy of its own
    } cases[] = {{"one copy for every ball", ""}, {"each ball's own copy", "movetoggle"}};
    for (const Case& c : cases) {
        SetUp();
        Ball* peg = static_cast<Ball*>(L().Pegs().front().get());
        peg->mLogic = c.logic;
        peg->mId = "counted";
        peg->mMover = new Mover();
        peg->mMover->mRadius = 20;
        peg->mMover->mTime = 200;
        peg->mMoving = true;
        // The highest value an int32_t can hold, so even one step more wraps to the lowest, and
        // any short lead leaves the copy's count below zero.
        peg->mMoveUpdateCnt = INT32_MAX;
        A().SetSkillLevel(1);
        A().SetAimDelay(100);
        A().BeginThinking(false, 0.0f, 0, -1);
        ASSERT_FALSE(A().Balls().empty()) << c.name;
        // Each copy of the peg stands past the top, wrapped below zero.
        int copies = 0;
        const auto expectWrapped = [&](const PhysObj& obj) {
            // The id is carried over to the copies and so finds them. The live peg has it as well
            // and is left out by address.
            if (obj.mId == "counted" && &obj != peg) {
                EXPECT_LT(obj.mMoveUpdateCnt, 0) << c.name;
                ++copies;
            }
        };
        for (const SmartPtr<PhysObj>& obj : AIMgrStaging::SimObjects(A()))
            expectWrapped(*obj);
        for (const SmartPtr<Ball>& ball : A().Balls())
            for (const SmartPtr<PhysObj>& own : static_cast<AIBall*>(ball.get())->mOwnObjects)
                expectWrapped(*own);
        // Makes sure the lambda met at least one copy; if the id matched nothing, no count would
        // have been checked.
        EXPECT_GT(copies, 0) << c.name;
        RunToChoice();
        EXPECT_EQ(AIMgrStaging::Frame(A()), AIMgrStaging::ThinkBudget(A())) << c.name;
        EXPECT_EQ(peg->mMoveUpdateCnt, INT32_MAX) << c.name << ": the live peg is left alone";
        TearDown();
    }
}

TEST_F(AIMgrTest, ObjectsNoBallCanTouchChangeNoFlight)
{
    // Every ball's end and the contacts of each update, as bits.
    const auto search = [this] {
        // Seeded inside the lambda, so both searches draw the same random angles even though
        // building the board with holes differs.
        GetGameServices().Random().SRand(99);
        A().SetSkillLevel(10);
        A().SetAimDelay(0);
        A().SetStepsPerFrame(1);
        A().BeginThinking(false, 0.0f, 0, -1);
        std::vector<uint32_t> out;
        while (A().IsThinking() && AIMgrStaging::Frame(A()) < AIMgrStaging::ThinkBudget(A())) {
            A().Update();
            // The number of contacts at each update shows a difference in the middle of a flight,
            // even if the ball should end in the same place.
            out.push_back(static_cast<uint32_t>(A().Physics()->Collisions().size()));
        }
        for (const SmartPtr<Ball>& b : A().Balls()) {
            const AIBall* ball = static_cast<AIBall*>(b.get());
            for (float f : {ball->mX, ball->mY, ball->mVelX, ball->mVelY})
                out.push_back(Bits(f));
            out.push_back(static_cast<uint32_t>(ball->mScore));
            out.push_back(ball->mFinish);
        }
        out.push_back(Bits(AIMgrStaging::ChosenAngle(A())));
        return out;
    };
    // With the bucket each ball's own, and shared (balls retire then).
    for (bool ownBucket : {true, false}) {
        SCOPED_TRACE(ownBucket ? "own bucket" : "shared bucket");
        SetUp();
        if (!ownBucket)
            mRb->mBucket->mLogic.clear();
        const std::vector<uint32_t> plain = search();
        TearDown();
        SetUp();
        if (!ownBucket)
            mRb->mBucket->mLogic.clear();
        // Across the balls' way down, one still and one moving, both above
        // the walls' foot so the retire line stays where it was.
        Hole* still = new Hole();
        still->SetSize(500, 200);
        still->SetPos(325.0f, 420.0f);
        Hole* moving = new Hole();
        moving->SetSize(120, 40);
        moving->SetPos(325.0f, 300.0f);
        Mover* mover = new Mover();
        // This hole moves during the search, so it is tested at many places, while the other one
        // stays still across a wide area.
        mover->mType = 2;
        mover->mRadius = 200;
        mover->mTime = 90;
        mover->mAnchorX = mover->mX = 325.0f;
        mover->mAnchorY = mover->mY = 300.0f;
        moving->mMover = mover;
        moving->mMoving = true;
        for (Hole* hole : {still, moving}) {
            // This is what makes the holes untouchable. A collidable hole would catch balls, and
            // the flights would rightly differ.
            hole->mCollidable = false;
            B().AddObj(hole);
        }
        // Compares the contact counts, end positions, velocities, scores, finishes and the chosen
        // angle in one go, on a board that differs from the first in the two holes alone.
        EXPECT_EQ(search(), plain);
        TearDown();
    }
}

TEST_F(AIMgrTest, BallRetiredAsItFinishesIsMarkedRetiredAtTheNextUpdate)
{
    A().SetSkillLevel(10);
    A().BeginThinking(false, 0.0f, 2, -1); // a small search to replace
    // Drops the balls and objects of the search just begun but keeps its settings, so the test can
    // put in one hole and one ball of its own.
    A().Clear();
    AIMgrStaging::ResumeAt(A(), 0, 10, 0);
    // Set after BeginThinking, which would replace it. The ball starts at 300, well below this
    // line, so it can be retired as soon as it has finished.
    AIMgrStaging::SetRetireLine(A(), 100.0f);
    // A hole without an exit finishes the ball that falls in it.
    SmartPtr<Hole> hole(new Hole());
    hole->SetSize(100, 100);
    hole->SetPos(300.0f, 300.0f);
    A().Physics()->AddObj(hole.get());
    SmartPtr<AIBall> ball(new AIBall(&A()));
    ball->SetPos(300.0f, 300.0f);
    ball->SetVelocity(0.0f, 1.0f);
    A().AddBall(ball);
    A().Update();
    // In the first update the hole ends the flight, which gives 1. The ball is already below the
    // line, but it turns to 2 only in the next update.
    EXPECT_EQ(ball->mFinish, 1);
    A().Update();
    EXPECT_EQ(ball->mFinish, 2);
    A().Clear();
}

TEST_F(AIMgrTest, BallsInPlayAreLeftOutOfTheCopy)
{
    // Stands for a ball in flight on the live board when the search starts.
    Ball* flying = new Ball(false);
    flying->SetPos(300.0f, 100.0f);
    B().AddObj(flying);
    A().SetSkillLevel(10);
    A().SetAimDelay(0);
    A().BeginThinking(false, 0.0f, 0, -1);
    // The search's own balls are AIBall objects. A copy of the live ball would have the ball type
    // but fail the cast.
    for (const SmartPtr<PhysObj>& obj : AIMgrStaging::SimObjects(A()))
        EXPECT_TRUE(obj->mType != PHYSOBJ_TYPE_BALL || dynamic_cast<AIBall*>(obj.get()) != nullptr);
}

TEST_F(AIMgrTest, ComputerChoosesTheSameAngleBitsEveryRunAndHandsOverOnTime)
{
    A().SetSkillLevel(10);
    A().SetAimDelay(100);
    A().SetStepsPerFrame(1);
    // Kept to show that the launcher does not start turning as soon as the choice is made.
    const float start = B().GetGun()->mAngle;
    A().BeginThinking(false, 0.0f, 0, -1);
    RunToChoice();
    ASSERT_EQ(AIMgrStaging::Frame(A()), AIMgrStaging::ThinkBudget(A()));
    ASSERT_NE(AIMgrStaging::ChosenBall(A()), nullptr);
    // Master play never errs.
    EXPECT_EQ(AIMgrStaging::ChosenAngle(A()), AIMgrStaging::ChosenBall(A())->mAngle);
    // The bits checked below are about 4.029 radians, between pi and three half pi, so the shot
    // points down and to the left. A change in the order of random draws or in the float
    // arithmetic would show here.
    const float chosen = AIMgrStaging::ChosenAngle(A());
    // The fixture board, seed 99 and skill 10 give these bits on every build.
    EXPECT_EQ(Bits(chosen), 0x4080EF30u) << chosen;
    TandoVector2 eyes;
    // For the first 19 updates after the choice the launcher keeps its angle, while an eye
    // position is already given.
    for (int i = 1; i < 20; ++i) {
        A().Update();
        EXPECT_EQ(B().GetGun()->mAngle, start) << i;
        EXPECT_TRUE(A().GetEyePos(eyes));
    }
    float last = B().GetGun()->mAngle;
    int handedOver = -1;
    for (int i = 20; i <= 100; ++i) {
        A().Update();
        const float now = B().GetGun()->mAngle;
        // The last update is left out because the hand-over sets the chosen angle exactly,
        // whatever distance is left. Before that, one update may turn the launcher by at most 0.4.
        if (i < 100 && now != last) {
            // CalcAngleDiff is used because a plain subtraction would read two close angles on
            // either side of a full turn as far apart.
            float step = std::fabs(CalcAngleDiff(last, now));
            EXPECT_LE(step, 0.4f + 1e-5f) << i;
        }
        last = now;
        if (!A().IsThinking() && handedOver < 0)
            handedOver = i;
    }
    // The hand-over falls on the update that matches the aim delay of 100, not one before or after
    // it.
    EXPECT_EQ(handedOver, 100);
    EXPECT_EQ(B().GetGun()->mAngle, chosen);
    // The rules are given the same angle as the launcher, and the shot is asked for in the same
    // hand-over.
    EXPECT_EQ(L().AimAngle(), chosen);
    EXPECT_TRUE(L().FireRequested());
    EXPECT_FALSE(A().GetEyePos(eyes));
}

TEST_F(AIMgrTest, AimingErrorBySkill)
{
    struct Case {
        int skill;
        float error;
    };
    const Case cases[] = {{10, 0.0f}, {0, 0.0001f}, {-1, 0.001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        SetUp();
        A().SetSkillLevel(c.skill);
        A().SetAimDelay(0);
        A().BeginThinking(false, 0.0f, 0, -1);
        RunToChoice();
        const float base =
            AIMgrStaging::ChosenBall(A()) ? AIMgrStaging::ChosenBall(A())->mAngle : AIMgrStaging::ChosenAngle(A());
        // With no ball chosen, base is the chosen angle itself and the difference would be zero at
        // every skill, so there is nothing to compare.
        if (!AIMgrStaging::ChosenBall(A()))
            continue;
        // The error may go to either side, hence the absolute value. Near 4 radians neighbouring
        // floats are about 0.0000005 apart, so the tolerance leaves room for rounding.
        EXPECT_NEAR(std::fabs(AIMgrStaging::ChosenAngle(A()) - base), c.error, 1e-6f);
    }
}

TEST_F(AIMgrTest, SlowMotionHoldsTheChoiceAndTheHandOver)
{
    A().SetSkillLevel(10);
    A().SetAimDelay(0);
    A().BeginThinking(false, 0.0f, 0, -1);
    // Stops one frame short, so that the next update would make the choice and, with no delay,
    // hand over at once.
    while (AIMgrStaging::Frame(A()) < AIMgrStaging::ThinkBudget(A()) - 1)
        A().Update();
    B().SetSlowMo(true, 250);
    A().Update();
    A().Update();
    EXPECT_TRUE(A().IsThinking());
    // Two updates were made in slow motion, yet the frame stands at the budget and not past it.
    // The search waits there and hands over in the first update after slow motion ends.
    EXPECT_EQ(AIMgrStaging::Frame(A()), AIMgrStaging::ThinkBudget(A()));
    B().SetSlowMo(false, 250);
    A().Update();
    EXPECT_FALSE(A().IsThinking());
}

TEST_F(AIMgrTest, ClearDropsTheSearchButKeepsItsSettings)
{
    // 7 and 3 are unlike the values the other tests use, so settings put back to something else by
    // Clear would be noticed.
    A().SetAimDelay(7);
    A().SetStepsPerFrame(3);
    A().BeginThinking(false, 0.0f, 2, -1);
    A().Clear();
    EXPECT_FALSE(A().IsThinking());
    EXPECT_TRUE(A().Balls().empty());
    EXPECT_TRUE(AIMgrStaging::SimObjects(A()).empty());
    // The physics keeps its own list of end points along the axis. Entries left there would still
    // refer to objects that the search has dropped.
    EXPECT_TRUE(A().Physics()->EndPoints(CollisionMgr::Axis::X).empty());
    EXPECT_EQ(AIMgrStaging::AimDelay(A()), 7);
    EXPECT_EQ(AIMgrStaging::StepsPerFrame(A()), 3);
    EXPECT_EQ(AIMgrStaging::SearchMode(A()), 2);
}

TEST_F(AIMgrTest, ChoiceShapesScoresBySkillAndFlags)
{
    struct Case {
        const char* name;
        int skill;
        bool duel;
        // The frames of the first contact, of the first three zid hits and of the first goal hit,
        // where -1 means that it did not happen. Which of them are equal decides how a shot is
        // classed.
        int c0, p0, p1, p2, g0;
        int goalHits, goalsLeft;
        // The score after the choice has reshaped the 100 that each ball starts with.
        int expected;
    };
    // A direct goal hit in normal play gives 100 x 20 x 2 = 4000, and without the doubling 2000.
    // Clearing the board adds 25000, or 100000 in a duel. The late clear adds a twentieth of that:
    // 100 + 25000 / 20 = 1350.
    const Case cases[] = {
        {"master: no shaping", 10, false, 10, 10, -1, -1, 10, 1, 5, 100},
        {"normal: direct, doubled", 0, false, 10, 10, -1, -1, 10, 1, 5, 4000},
        {"normal: banked direct, not doubled", 0, false, 5, 10, -1, -1, 10, 1, 5, 2000},
        {"normal: early", 0, false, 10, 10, 20, -1, 20, 1, 5, 2000},
        {"normal: near", 0, false, 10, 10, 20, 30, 40, 1, 5, 600},
        {"easy: direct", -1, false, 10, 10, -1, -1, 10, 1, 5, 40000},
        {"easy: no flag, a fifth", -1, false, 10, 10, 20, -1, -1, 0, 5, 20},
        {"duel: no goal zid scores nothing", 1, true, 10, 10, 20, -1, -1, 0, 5, 0},
        {"master: cleared", 10, false, 10, 10, -1, -1, 10, 1, 0, 25100},
        {"normal: cleared late, a twentieth", 0, false, 10, 10, 20, 30, 500, 1, 0, 1350},
        {"duel master: cleared", 10, true, 10, 10, -1, -1, 10, 1, 0, 100100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        L().SetDuel(c.duel);
        A().SetSkillLevel(c.skill);
        A().SetAimDelay(50);
        A().BeginThinking(false, 0.0f, 2, -1); // a small search to replace
        A().Clear();
        // Sets the search close enough to its end that the single Update below reaches the choice.
        AIMgrStaging::ResumeAt(A(), 0, 10, 9);
        SmartPtr<AIBall> ball(new AIBall(&A()));
        // A ball already at 2 is at rest, so the update does not fly it and the values set here
        // reach the choice unchanged.
        ball->mFinish = 2;
        ball->mScore = 100;
        ball->mAngle = -1.0f;
        ball->mContactFrames[0] = c.c0;
        ball->mZidHitFrames[0] = c.p0;
        ball->mZidHitFrames[1] = c.p1;
        ball->mZidHitFrames[2] = c.p2;
        ball->mGoalHitFrames[0] = c.g0;
        ball->mGoalHits = c.goalHits;
        ball->mGoalPegsLeft = c.goalsLeft;
        // Out of every object's reach: it only stands for a finished shot.
        ball->SetPos(-1000.0f, -1000.0f);
        A().AddBall(ball);
        A().Update();
        EXPECT_EQ(ball->mScore, c.expected);
        // A shot shaped down to zero is not chosen, even when it is the only one there is.
        EXPECT_EQ(AIMgrStaging::ChosenBall(A()).get(), c.expected > 0 ? ball.get() : nullptr);
    }
}

TEST_F(AIMgrTest, HelperShotKeepsOnlyShotsThatAgreeWithTheGuide)
{
    Gun& gun = *B().GetGun();
    A().SetSkillLevel(10);
    A().SetAimDelay(0);
    A().SetStepsPerFrame(75);
    A().BeginThinking(false, -2.0f, 2, 8);
    // These fields are set by hand to stand for a guide that meets something still at step 30,
    // with no teleport on the way.
    gun.SetDoBouncyGuide(false);
    gun.mHitStep = 30;
    gun.mHitMoving = false;
    gun.mTeleportStep = -1;
    RunToChoice();
    for (const SmartPtr<Ball>& b : A().Balls()) {
        const AIBall* ball = static_cast<AIBall*>(b.get());
        // Shots that do not agree with the guide end with no score, so those that still have one
        // are the ones to check.
        if (ball->mScore <= 0)
            continue;
        const int c0 = ball->mContactFrames[0];
        // A first contact from 25 to 35 agrees with the guide's 30. If the ball's first contact
        // was with something moving, any frame up to 30 is accepted too.
        EXPECT_TRUE(std::abs(c0 - 30) <= 5 || (ball->mFirstContactMoving && c0 <= 30)) << c0;
    }
    // Four updates of 75 frames: 250 frames chosen and handed over.
    EXPECT_FALSE(A().IsThinking());
}

TEST(AIMgrMove, MoveXToYStepsWithoutPassing)
{
    struct Case {
        float x, y;
        int step;
        float out;
    };
    // From 20 a full step of 10 would reach 30, so x stops at 25, and from 30 it stops there
    // coming down. When x already equals y, nothing moves.
    const Case cases[] = {{0, 25, 10, 10}, {20, 25, 10, 25}, {30, 25, 10, 25}, {50, 25, 10, 40}, {5, 5, 10, 5}};
    for (const Case& c : cases) {
        float x = c.x;
        float y = c.y;
        MoveXToY(x, y, c.step);
        EXPECT_EQ(x, c.out);
        // Only x may change; y is the target and must come back as it was.
        EXPECT_EQ(y, c.y);
    }
}

} // namespace
