// The flippers: raising and dropping the blades, the computer's flipping,
// and the clearing of the corner space that keeps the goal count.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "support/BoardPowersFixture.h"
#include "support/LogicMgrStaging.h"

using namespace Tando;
using TandoTest::PowerShot;

namespace {

const int PERIOD = 100;

// A blade: a "flipper" object whose mover flips it once per period.
Poly* AddBlade(PowerShot& s, int moveCount)
{
    Poly* blade = new Poly();
    blade->mId = "flipper";
    blade->mMover = new Mover();
    blade->mMover->mTime = PERIOD;
    blade->mMoveUpdateCnt = moveCount;
    blade->mMoving = false; // a blade stands still until flipped
    s.rb.mBoard->AddObj(blade);
    return blade;
}

// Runs the blade until its mover stops it.
void RunBlade(Poly* blade)
{
    for (int i = 0; i < 2 * PERIOD && blade->IsMoving(); ++i)
        blade->Update();
}

TEST(LogicMgrFlippers, TapRaisesTheBladeFromWhereItIs)
{
    struct Row {
        int phase;     // where the blade is when tapped
        int startedAt; // its count right after the tap
        bool moving;
    };
    // Past half the period it is falling: it turns back from the mirrored
    // point, at the same height, instead of from rest.
    const Row rows[] = {{0, 0, true}, {20, 20, true}, {70, 30, true}, {99, 1, true}, {50, 50, false}};
    for (const Row& r : rows) {
        PowerShot s;
        s.Start();
        Poly* blade = AddBlade(s, r.phase);
        s.l.FlipperClick(true);
        EXPECT_EQ(blade->mMoveUpdateCnt, r.startedAt) << r.phase;
        EXPECT_EQ(blade->IsMoving(), r.moving) << r.phase;
        RunBlade(blade);
        EXPECT_EQ(blade->mMoveUpdateCnt % PERIOD, PERIOD / 2) << r.phase;
        EXPECT_TRUE(s.rb.mBoard->IsFireButtonDown());
        EXPECT_EQ(s.rb.CountSound(Res().SOUND_FLIPPERUP), 1) << r.phase;
    }
}

TEST(LogicMgrFlippers, ReleaseDropsRaisedBladesAndIsSilentAtRest)
{
    PowerShot s;
    s.Start();
    Poly* raised = AddBlade(s, 50);
    Poly* resting = AddBlade(s, 200);
    Poly* picture = new Poly(); // a flipper picture without a mover
    picture->mId = "flipper";
    s.rb.mBoard->AddObj(picture);
    s.l.FlipperClick(false);
    EXPECT_TRUE(raised->IsMoving());
    EXPECT_FALSE(resting->IsMoving());
    RunBlade(raised);
    EXPECT_EQ(raised->mMoveUpdateCnt % PERIOD, 0);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_FLIPPERDOWN), 1);
    EXPECT_FALSE(s.rb.mBoard->IsFireButtonDown());

    s.rb.mBoard->GetSoundMgr()->Update();
    s.l.FlipperClick(false);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_FLIPPERDOWN), 1);
}

TEST(LogicMgrFlippers, CornerSpaceByPositionAndFlags)
{
    struct Row {
        float x, y;
        int flags;
        bool inside;
    };
    const Row rows[] = {
        {300.0f, 100.0f, 1, true},  {50.0f, 550.0f, 2, false}, {50.0f, 400.0f, 0, true},   {50.0f, 399.9f, 0, false},
        {80.0f, 500.0f, 0, true},   {80.0f, 420.0f, 0, false}, {79.0f, 401.0f, 0, true},   {570.0f, 500.0f, 0, true},
        {570.0f, 420.0f, 0, false}, {571.0f, 401.0f, 0, true}, {300.0f, 590.0f, 0, false}, {120.0f, 590.0f, 0, false},
        {105.0f, 590.0f, 0, true},  {545.0f, 590.0f, 0, true},
    };
    const float leftCorners[4][2] = {{0.0f, 380.0f}, {110.0f, 470.0f}, {110.0f, 600.0f}, {0.0f, 600.0f}};
    const float rightCorners[4][2] = {{650.0f, 380.0f}, {540.0f, 470.0f}, {540.0f, 600.0f}, {650.0f, 600.0f}};
    SmartPtr<Poly> left(new Poly());
    SmartPtr<Poly> right(new Poly());
    for (int i = 0; i < 4; ++i) {
        left->AddPoint(leftCorners[i][0], leftCorners[i][1]);
        right->AddPoint(rightCorners[i][0], rightCorners[i][1]);
    }
    left->Close();
    right->Close();
    for (const Row& r : rows) {
        SmartPtr<Ball> peg(new Ball(true));
        peg->SetPos(r.x, r.y);
        peg->mFlipperFlags = r.flags;
        EXPECT_EQ(CheckFlipperOverlap(peg.get(), left.get(), right.get()), r.inside) << r.x << "," << r.y;
    }
}

TEST(LogicMgrFlippers, ClearingTheCornersKeepsTheGoalCount)
{
    PowerShot s;
    std::vector<Ball*> cornerGoals = {s.Peg(30.0f, 550.0f, ZIDTYPE_GOAL), s.Peg(620.0f, 550.0f, ZIDTYPE_GOAL),
                                      s.Peg(60.0f, 500.0f, ZIDTYPE_GOAL)};
    Ball* cornerNormal = s.Peg(600.0f, 580.0f);
    Ball* flaggedTop = s.Peg(300.0f, 100.0f);
    flaggedTop->mFlipperFlags = 1;
    Ball* keptInCorner = s.Peg(40.0f, 580.0f);
    keptInCorner->mFlipperFlags = 2;
    Ball* hiddenCorner = s.Peg(20.0f, 590.0f);
    Ball* hiddenA = s.Peg(200.0f, 200.0f);
    Ball* hiddenB = s.Peg(250.0f, 200.0f);
    Ball* hiddenFixed = s.Peg(150.0f, 200.0f);
    s.Start();
    for (Ball* peg : {hiddenCorner, hiddenA, hiddenB, hiddenFixed}) {
        peg->SetActive(false);
        LogicMgrStaging::RemoveLeftPeg(s.l, SmartPtr<PhysObj>(peg));
    }
    // The fixture's pegs are fixed zids; the hidden ones that may come into
    // play are variable.
    for (Ball* peg : {hiddenCorner, hiddenA, hiddenB})
        peg->mZidInfo->mVariable = true;
    // Visible other pegs outside the corners: only the one kept by its flag.
    ASSERT_EQ(s.l.LeftGoalPegs().size(), 3u);

    s.l.ClearFlipperSpace();
    EXPECT_TRUE(LogicMgrStaging::FlipperSpaceCleared(s.l));
    for (Ball* peg : cornerGoals)
        EXPECT_FALSE(peg->IsVisible());
    EXPECT_FALSE(cornerNormal->IsVisible());
    EXPECT_FALSE(flaggedTop->IsVisible());
    EXPECT_TRUE(keptInCorner->IsVisible());
    // Two hidden variable pegs outside the corners came into play, in list
    // order; the fixed one and the one in the corner stay hidden.
    EXPECT_TRUE(hiddenA->IsVisible());
    EXPECT_TRUE(hiddenB->IsVisible());
    EXPECT_FALSE(hiddenCorner->IsVisible());
    EXPECT_FALSE(hiddenFixed->IsVisible());
    EXPECT_FALSE(hiddenA->mZidInfo->mHit);
    // The three taken goal pegs are replaced by the three others in play.
    EXPECT_EQ(s.l.LeftGoalPegs().size(), 3u);
    EXPECT_TRUE(s.l.LeftOtherPegs().empty());
    for (Ball* peg : {keptInCorner, hiddenA, hiddenB}) {
        EXPECT_EQ(peg->mZidInfo->mZidType, ZIDTYPE_GOAL);
        EXPECT_EQ(s.l.LeftGoalPegs().count(SmartPtr<PhysObj>(peg)), 1u);
    }

    // Once per level.
    hiddenA->SetPos(30.0f, 560.0f);
    s.l.ClearFlipperSpace();
    EXPECT_TRUE(hiddenA->IsVisible());
}

TEST(LogicMgrFlippers, ReplacementStopsAtThePegsThereAre)
{
    PowerShot s;
    s.Peg(30.0f, 550.0f, ZIDTYPE_GOAL);
    s.Peg(620.0f, 550.0f, ZIDTYPE_GOAL);
    Ball* other = s.Peg(300.0f, 300.0f);
    Ball* goal = s.Peg(350.0f, 300.0f, ZIDTYPE_GOAL);
    s.Start();
    s.l.ClearFlipperSpace();
    EXPECT_EQ(s.l.LeftGoalPegs().size(), 2u);
    EXPECT_EQ(other->mZidInfo->mZidType, ZIDTYPE_GOAL);
    EXPECT_EQ(goal->mZidInfo->mZidType, ZIDTYPE_GOAL);
}

TEST(LogicMgrFlippers, ClearingDuringTheIntroIsDoneAgainLater)
{
    PowerShot s;
    Ball* corner = s.Peg(30.0f, 550.0f);
    s.Peg(300.0f, 300.0f, ZIDTYPE_GOAL);
    s.Start();
    s.l.SetState(LOGICSTATE_INITLEVEL);
    corner->SetActive(false); // not yet shown by the intro
    s.l.ClearFlipperSpace();
    EXPECT_FALSE(LogicMgrStaging::FlipperSpaceCleared(s.l));
    corner->SetActive(true);
    s.l.SetState(LOGICSTATE_SHOT);
    s.l.ClearFlipperSpace();
    EXPECT_TRUE(LogicMgrStaging::FlipperSpaceCleared(s.l));
    EXPECT_FALSE(corner->IsVisible());
}

// A computer shot with one ball: the frame is 100.
class ComputerFlips : public PowerShot {
public:
    void Begin(float x, float y, float vx, float vy, int stamp = -1000)
    {
        Start(x, y);
        ball->SetVelocity(vx, vy);
        LogicMgrStaging::StateFrame(l) = 100;
        LogicMgrStaging::FlipperStamp(l) = stamp;
        LogicMgrStaging::FlipperHold(l) = -1;
    }
};

// A seed whose first draw modulo 100 is the value.
uint32_t SeedDrawing(int value)
{
    for (uint32_t seed = 1;; ++seed) {
        GetGameServices().Random().SRand(seed);
        if (Rand() % 100 == value)
            return seed;
    }
}

TEST(LogicMgrFlippers, ComputerFlipsByChanceOfTheBallsSpeed)
{
    // Balls low beside the left flipper (the bands are in the play
    // rectangle's units: x below 85, y between 360 and 500).
    struct Row {
        float vx, vy;
        bool flippedBefore;
        int chance;
    };
    const Row rows[] = {
        {3.4f, 0.0f, false, 40}, {3.2f, 0.0f, false, 20}, {2.25f, 0.5f, false, 10}, // 11.56, 10.24, 5.3125
        {3.4f, 0.0f, true, 10},  {3.2f, 0.0f, true, 5},   {2.25f, 0.5f, true, 2},
    };
    for (const Row& r : rows) {
        for (int draw : {r.chance, r.chance + 1}) {
            ComputerFlips s;
            s.Begin(60.0f, 450.0f, r.vx, r.vy, r.flippedBefore ? 10 : -1000);
            GetGameServices().Random().SRand(SeedDrawing(draw));
            s.l.CheckDoFlippers();
            const bool flipped = draw <= r.chance;
            EXPECT_EQ(LogicMgrStaging::FlipperHold(s.l), flipped ? 105 : -1) << r.vx << " draw " << draw;
            EXPECT_EQ(LogicMgrStaging::FlipperStamp(s.l), flipped ? 100 : (r.flippedBefore ? 10 : -1000))
                << r.vx << " draw " << draw;
        }
    }
}

TEST(LogicMgrFlippers, ComputerIgnoresBallsOutsideTheBands)
{
    const float places[][2] = {{60.0f, 360.0f}, {60.0f, 500.0f}, {85.0f, 450.0f}, {300.0f, 450.0f}, {565.0f, 450.0f}};
    for (const auto& p : places) {
        ComputerFlips s;
        s.Begin(p[0], p[1], 3.4f, 0.0f);
        GetGameServices().Random().SRand(SeedDrawing(0));
        s.l.CheckDoFlippers();
        EXPECT_EQ(LogicMgrStaging::FlipperHold(s.l), -1) << p[0] << "," << p[1];
    }
    ComputerFlips s;
    s.Begin(600.0f, 450.0f, -3.4f, 0.0f); // beside the right flipper
    GetGameServices().Random().SRand(SeedDrawing(0));
    s.l.CheckDoFlippers();
    EXPECT_EQ(LogicMgrStaging::FlipperHold(s.l), 105);
}

TEST(LogicMgrFlippers, ComputerHoldsLongerForABallDeepInTheCorner)
{
    struct Row {
        float x, vx;
        int second; // the second draw modulo 100
        int hold;
    };
    const Row rows[] = {{40.0f, 3.4f, 9, 205},  {40.0f, 3.4f, 10, 155}, {40.0f, 3.4f, 39, 155},
                        {40.0f, 3.4f, 40, 105}, {70.0f, 0.1f, 5, 205},  {70.0f, 3.4f, 5, 105}};
    for (const Row& r : rows) {
        uint32_t seed = 1;
        for (;; ++seed) {
            GetGameServices().Random().SRand(seed);
            const int first = Rand() % 100;
            if (first <= 2 && Rand() % 100 == r.second)
                break;
        }
        ComputerFlips s;
        s.Begin(r.x, 450.0f, r.vx, 3.0f);
        GetGameServices().Random().SRand(seed);
        s.l.CheckDoFlippers();
        EXPECT_EQ(LogicMgrStaging::FlipperHold(s.l), r.hold) << r.x << " " << r.vx << " draw " << r.second;
    }
}

TEST(LogicMgrFlippers, ComputerReleasesAtTheHoldFrameAndThenWaits)
{
    ComputerFlips s;
    s.Begin(60.0f, 450.0f, 3.4f, 0.0f, 10);
    LogicMgrStaging::FlipperHold(s.l) = 101;
    LogicMgrStaging::ShotTouchHeld(s.l) = true;
    s.l.CheckDoFlippers();
    EXPECT_EQ(LogicMgrStaging::FlipperHold(s.l), 101);
    LogicMgrStaging::StateFrame(s.l) = 101;
    s.l.CheckDoFlippers();
    EXPECT_EQ(LogicMgrStaging::FlipperHold(s.l), -1);
    EXPECT_EQ(LogicMgrStaging::FlipperStamp(s.l), 101);
    EXPECT_FALSE(LogicMgrStaging::ShotTouchHeld(s.l));
    // Fewer than 50 frames since: no draw at all.
    GetGameServices().Random().SRand(5);
    const int expected = Rand();
    GetGameServices().Random().SRand(5);
    LogicMgrStaging::StateFrame(s.l) = 150;
    s.l.CheckDoFlippers();
    EXPECT_EQ(Rand(), expected);
    EXPECT_EQ(LogicMgrStaging::FlipperHold(s.l), -1);
}

} // namespace
