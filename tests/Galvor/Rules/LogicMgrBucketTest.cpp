// The free-ball bucket's objects: switching the bucket and the pyramid
// bumpers, the lid, and the sweep width moving toward its target.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// A mover is attached when either radius or time is nonzero, so a part made with the defaults has
// none. Passing a radius with time 0 gives a mover that exists but stands still, the case the
// sweep tests need beside a part without one.
PhysObj* AddPart(RulesBoard& rb, PhysObj* obj, const char* id, int subId = 0, int radius = 0, int time = 0)
{
    obj->mId = id;
    obj->mSubId = subId;
    if (time != 0 || radius != 0) {
        obj->mMover = new Mover();
        obj->mMover->mRadius = radius;
        obj->mMover->mTime = time;
    }
    rb.mBoard->AddObj(obj);
    return obj;
}

// Every call returns a new object with the same geometry. These tests read flags and movers, so
// where the line lies does not matter.
PhysObj* Line0()
{
    return new Line(0.0f, 0.0f, 10.0f, 0.0f);
}

// Parts share ids and are told apart by other fields: both "freeball" lines differ by mForeground,
// and the two "bumperhole" parts by sub id, 1 for the picture and 2 for the wall. A change to
// either field changes which expectations apply.
struct BucketBoard {
    RulesBoard rb;
    Hole* hole = nullptr;
    PhysObj* foreground = nullptr;
    PhysObj* wall = nullptr;
    Poly* bumperPicture = nullptr;
    PhysObj* bumperWall = nullptr;
    PhysObj* cover = nullptr;

    BucketBoard()
    {
        hole = rb.AddBucket(325.0f, 545.0f);
        foreground = AddPart(rb, Line0(), "freeball");
        foreground->mForeground = true;
        wall = AddPart(rb, Line0(), "freeball");
        bumperPicture = static_cast<Poly*>(AddPart(rb, new Poly(), "bumperhole", 1));
        bumperWall = AddPart(rb, Line0(), "bumperhole", 2);
        cover = AddPart(rb, Line0(), "freeballcover");
    }
};

TEST(LogicMgrBucket, BucketOnWithoutPyramidTurnsLeavesTheBumpersOff)
{
    BucketBoard b;
    b.rb.mLogic->ActivateFreeBall(true);
    EXPECT_TRUE(b.hole->mCollidable);
    EXPECT_TRUE(b.hole->mVisible);
    // A foreground part is only drawn, any other part only collides.
    EXPECT_FALSE(b.foreground->mCollidable);
    EXPECT_TRUE(b.foreground->mVisible);
    EXPECT_TRUE(b.wall->mCollidable);
    EXPECT_FALSE(b.wall->mVisible);
    // The picture shrinks away (still drawn meanwhile) and never collides.
    EXPECT_FALSE(b.bumperPicture->mCollidable);
    EXPECT_FALSE(b.bumperWall->mCollidable);
    EXPECT_FALSE(b.bumperWall->mVisible);
}

TEST(LogicMgrBucket, PyramidTurnsBringTheBumpersWithTheBucket)
{
    BucketBoard b;
    // The first index is the power and the second the player, so this gives player 0 two pyramid
    // turns. They must be in place before the bucket is switched on, because that call decides
    // whether the bumpers come along.
    LogicMgrStaging::PowerTurns(*b.rb.mLogic)[POWERUP_PYRAMID][0] = 2;
    b.rb.mLogic->SetState(LOGICSTATE_SHOT);
    b.rb.mLogic->ActivateFreeBall(true);
    // The picture shows and flashes but never collides; the walls collide
    // unseen.
    EXPECT_TRUE(b.bumperPicture->mVisible);
    EXPECT_FALSE(b.bumperPicture->mCollidable);
    EXPECT_EQ(b.bumperPicture->mFlashCounter, 300);
    EXPECT_TRUE(b.bumperWall->mCollidable);
    EXPECT_FALSE(b.bumperWall->mVisible);
    // Off takes the bumpers away whatever the turns.
    b.rb.mLogic->ActivateFreeBall(false);
    EXPECT_FALSE(b.hole->mCollidable);
    EXPECT_FALSE(b.bumperWall->mCollidable);
}

TEST(LogicMgrBucket, DuringTheFinaleOnlySwitchingOffWorks)
{
    BucketBoard b;
    LogicMgr& l = *b.rb.mLogic;
    // Both parts start switched off, so the refused calls below would show up as parts that
    // collide.
    l.ActivateFreeBall(false);
    l.ActivateFreeBallCover(false);
    LogicMgrStaging::Fever(l) = true;
    l.ActivateFreeBall(true);
    l.ActivateFreeBallCover(true);
    EXPECT_FALSE(b.hole->mCollidable);
    EXPECT_FALSE(b.cover->mCollidable);
    LogicMgrStaging::Fever(l) = false;
    // With the finale flag lowered the same calls succeed, which gives the switching off below
    // something to undo once the flag is raised again.
    l.ActivateFreeBall(true);
    l.ActivateFreeBallCover(true);
    LogicMgrStaging::Fever(l) = true;
    l.ActivateFreeBall(false);
    l.ActivateFreeBallCover(false);
    EXPECT_FALSE(b.hole->mCollidable);
    EXPECT_FALSE(b.cover->mCollidable);
}

TEST(LogicMgrBucket, SweepWidthMovesOneUnitEverySecondUpdate)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    PhysObj* bucket = AddPart(rb, Line0(), "freeball", 0, 260, 300);
    PhysObj* cover = AddPart(rb, Line0(), "freeballcover", 0, 250, 300);
    PhysObj* bumper = AddPart(rb, Line0(), "bumperhole", 0, 140, 300);
    PhysObj* stopped = AddPart(rb, Line0(), "freeball", 0, 260, 0);
    PhysObj* other = AddPart(rb, Line0(), "wall", 0, 260, 300);
    LogicMgrStaging::BucketRadiusTarget(l) = 200;
    int updates = 0;
    // A target of 0 means no change is pending. The limit of 1000 turns a target that is not
    // cleared into a failed count instead of an endless loop.
    while (l.BucketRadiusTarget() != 0 && updates < 1000) {
        PlayFieldStaging::SetTick(*rb.mBoard, rb.mBoard->Tick() + 1);
        l.UpdateFreeBallRadius();
        ++updates;
        // Twenty updates hold ten odd ones, so each running part has moved ten units toward 200:
        // 260 to 250, 250 to 240, and 140 up to 150.
        if (updates == 20) {
            EXPECT_EQ(bucket->mMover->mRadius, 250);
            EXPECT_EQ(cover->mMover->mRadius, 240);
            EXPECT_EQ(bumper->mMover->mRadius, 150);
        }
    }
    // 60 changes of the widest, one per odd update, then one more odd
    // update to find nothing left to move.
    EXPECT_EQ(updates, 121);
    EXPECT_EQ(bucket->mMover->mRadius, 200);
    EXPECT_EQ(cover->mMover->mRadius, 200);
    EXPECT_EQ(bumper->mMover->mRadius, 200);
    // Time 0 keeps this mover out of the sweep although its id matches; the "wall" part runs but
    // has the wrong id.
    EXPECT_EQ(stopped->mMover->mRadius, 260);
    EXPECT_EQ(other->mMover->mRadius, 260);
}

TEST(LogicMgrBucket, NothingThatCanMoveClearsTheTargetAtTheNextOddUpdate)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    AddPart(rb, Line0(), "freeball");            // no mover
    AddPart(rb, Line0(), "freeball", 0, 260, 0); // a mover that does not run
    LogicMgrStaging::BucketRadiusTarget(l) = 130;
    // Tick 2 is even, so the update returns with the target still at 130. Tick 3 does the work,
    // finds no running mover and drops the target to 0, so a board without one does not keep a
    // change pending.
    PlayFieldStaging::SetTick(*rb.mBoard, 2);
    l.UpdateFreeBallRadius();
    EXPECT_EQ(l.BucketRadiusTarget(), 130);
    PlayFieldStaging::SetTick(*rb.mBoard, 3);
    l.UpdateFreeBallRadius();
    EXPECT_EQ(l.BucketRadiusTarget(), 0);
}

} // namespace
