// Touch input of the rules on the headless fixture level: touches turned
// into design units, the aim point turned into a launcher angle (the
// forbidden upward band, the gravity lead and the arc refinement), what a
// tap means in each state, the shot's tap log, the wheel, and the taps
// after a level's end rewards.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DataLib/DataCommon.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Records/PlayerInfo.h"
#include "support/GalvorAppStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

const float DEG = 0.01745329f;

class Input : public ::testing::Test {
protected:
    void StartAiming()
    {
        rb.BuildLevel();
        rb.StartLevel();
        ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT && l.GunLoadState() == 0; }));
    }

    // The launcher's pivot in screen pixels (design units in the fixture).
    float PivotScreenX() const { return gun().mCenterX + static_cast<float>(rb.mBoard->BoardRect().mX); }
    float PivotScreenY() const { return gun().mCenterY + static_cast<float>(rb.mBoard->BoardRect().mY); }
    Gun& gun() const { return *rb.mBoard->GetGun(); }

    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
};

// How far the ballistic arc fired at angle a from the muzzle passes from the
// board point (px, py), measured at px; what the refinement minimises.
float ArcMiss(const Gun& gun, float a, float px, float py)
{
    const float gx = gun.mCenterX;
    const float gy = gun.mCenterY;
    const float sx = gx + gun.mTriOffset + gun.mBallOffset + Ball::mDefRadius;
    const float sy = gy + 1.0f;
    float s, c;
    StableSinCos(a, s, c);
    const float mx = gx + c * (sx - gx) + s * (sy - gy);
    const float my = gy + c * (sy - gy) - s * (sx - gx);
    const float t = (px - mx) / (gun.mSpeed * c);
    if (t < 0.0f)
        return 1e9f;
    const float y = my - gun.mSpeed * t * s + 0.5f * gun.mPlay.mGravity * t * t;
    return std::fabs(y - py);
}

TEST_F(Input, SetGunAngleNormalisesAndKeepsOutOfTheUpwardBand)
{
    struct Case {
        float in;
        float out;
    };
    const float lo = 4.5f * DEG;
    const float hi = 175.5f * DEG;
    const Case cases[] = {
        {90.1f * DEG, hi},            // just past straight up: to the far side of the band
        {89.9f * DEG, lo},            // just short of it: to the near side
        {lo, lo},                     // the band's edges themselves are allowed
        {hi, hi},                     //
        {270.0f * DEG, 270.0f * DEG}, // straight down stays
        {-90.0f * DEG, 270.0f * DEG}, // negative: brought into [0, 2 pi)
        {6.2831855f + 5.0f, 5.0f},    // past a whole turn
        {-200.0f * DEG, hi},          // -200 is 160: inside the band, past its middle
    };
    for (const Case& c : cases) {
        l.SetGunAngle(c.in);
        EXPECT_NEAR(l.AimAngle(), c.out, 2e-5f) << "in " << c.in;
    }
}

TEST_F(Input, TouchesAreScaledToDesignUnitsAndTruncated)
{
    StartAiming();
    rb.mDisplay->SetHeight(768);
    l.MouseMove(768, 385);
    EXPECT_EQ(LogicMgrStaging::AimX(l), 600); // 768 * 600 / 768
    EXPECT_EQ(LogicMgrStaging::AimY(l), 300); // 300.78 truncated
    l.MouseDown(1, 1, 1, false, false);
    EXPECT_EQ(LogicMgrStaging::AimX(l), 0);
    EXPECT_EQ(LogicMgrStaging::AimY(l), 0);
}

TEST_F(Input, TapStraightBelowFarAwayAimsStraightDownWithoutLead)
{
    StartAiming();
    l.MouseMove(static_cast<int>(PivotScreenX()), 500);
    l.CalcGunAngle(false);
    // The lead vanishes for a point straight below; the refinement keeps
    // the angle whose arc falls on the point's x.
    EXPECT_NEAR(l.AimAngle(), 270.0f * DEG, 0.011f);
    EXPECT_FALSE(LogicMgrStaging::AimPointChanged(l));
}

TEST_F(Input, FarPointIsLeadAgainstGravityAndRefinedOntoTheArc)
{
    StartAiming();
    struct Case {
        int dx, dy; // from the pivot, in screen pixels
    };
    const Case cases[] = {{250, 200}, {-250, 200}, {300, 60}, {-150, 400}};
    for (const Case& c : cases) {
        const int sx = static_cast<int>(PivotScreenX()) + c.dx;
        const int sy = static_cast<int>(PivotScreenY()) + c.dy;
        l.MouseMove(sx, sy);
        l.CalcGunAngle(false);
        const float px = static_cast<float>(sx - rb.mBoard->BoardRect().mX);
        const float py = static_cast<float>(sy - rb.mBoard->BoardRect().mY);
        const float straight = GetCanonicalAngleRad(StableAtan2(gun().mCenterY - py, px - gun().mCenterX));
        // The aim is raised against gravity: away from straight down, on the
        // point's side.
        const float raised = CalcAngleDiff(straight, l.AimAngle());
        if (c.dx > 0)
            EXPECT_GT(raised, 0.0f) << c.dx << "," << c.dy;
        else
            EXPECT_LT(raised, 0.0f) << c.dx << "," << c.dy;
        // The refined arc passes the point closer than every other tried
        // angle, and within a few units.
        const float miss = ArcMiss(gun(), l.AimAngle(), px, py);
        EXPECT_LT(miss, 6.0f) << c.dx << "," << c.dy;
        EXPECT_LE(miss, ArcMiss(gun(), l.AimAngle() + 0.01f, px, py));
        EXPECT_LE(miss, ArcMiss(gun(), l.AimAngle() - 0.01f, px, py));
    }
}

TEST_F(Input, PointNearTheMuzzleTakesTheLeadEstimateUnrefined)
{
    StartAiming();
    // 70 units out, level with the pivot: inside the muzzle reach + 10.
    const int sx = static_cast<int>(PivotScreenX()) + 70;
    const int sy = static_cast<int>(PivotScreenY()) + 20;
    l.MouseMove(sx, sy);
    l.CalcGunAngle(true);
    const float vx = static_cast<float>(sx) - PivotScreenX();
    const float vy = static_cast<float>(sy) - PivotScreenY();
    const float lead = std::fabs(StableAtan2(vx, vy)) * (vx * vx + vy * vy) * 0.0000013f;
    const float expect = GetCanonicalAngleRad(StableAtan2(-vy, vx) + lead);
    EXPECT_FLOAT_EQ(l.AimAngle(), expect);
    // apply sets the launcher's target at once.
    EXPECT_FLOAT_EQ(gun().mTargetAngle, l.AimAngle());
}

TEST_F(Input, PointAboveTheLauncherLandsOnTheBandEdge)
{
    StartAiming();
    l.MouseMove(static_cast<int>(PivotScreenX()) + 300, static_cast<int>(PivotScreenY()) - 25);
    l.CalcGunAngle(false);
    EXPECT_FLOAT_EQ(l.AimAngle(), 4.5f * DEG);
    l.MouseMove(static_cast<int>(PivotScreenX()) - 300, static_cast<int>(PivotScreenY()) - 25);
    l.CalcGunAngle(false);
    EXPECT_FLOAT_EQ(l.AimAngle(), 175.5f * DEG);
}

TEST_F(Input, CalcGunAngleStandsStillWhileFiringOrInTheZenShotAndWithoutLauncher)
{
    StartAiming();
    l.SetAimAngle(4.0f);
    LogicMgrStaging::AimPointChanged(l) = true;
    LogicMgrStaging::FirePending(l) = true;
    l.CalcGunAngle(false);
    EXPECT_EQ(l.AimAngle(), 4.0f);
    EXPECT_TRUE(LogicMgrStaging::AimPointChanged(l));
    LogicMgrStaging::FirePending(l) = false;
    l.SetState(LOGICSTATE_ZENSHOT);
    l.CalcGunAngle(false);
    EXPECT_EQ(l.AimAngle(), 4.0f);
    l.SetState(LOGICSTATE_PRESHOT);
    SmartPtr<Gun> keep = rb.mBoard->GetGun();
    PlayFieldStaging::SetGun(*rb.mBoard, nullptr);
    l.CalcGunAngle(true);
    EXPECT_EQ(l.AimAngle(), 0.0f);
    EXPECT_FALSE(LogicMgrStaging::AimPointChanged(l));
    PlayFieldStaging::SetGun(*rb.mBoard, keep);
}

TEST_F(Input, AimingFollowsDragsButNotDuringTheWheelDelayOrTheComputersTurn)
{
    StartAiming();
    gun().mBounceDirChange = 0.5f;
    LogicMgrStaging::WheelStep(l) = 0.03f;
    l.MouseDrag(300, 400);
    EXPECT_TRUE(LogicMgrStaging::AimPointChanged(l));
    EXPECT_EQ(LogicMgrStaging::AimX(l), 300);
    EXPECT_FLOAT_EQ(LogicMgrStaging::WheelStep(l), 0.1f);
    EXPECT_EQ(gun().mBounceDirChange, 1000.0f);

    // The same point again changes nothing.
    LogicMgrStaging::AimPointChanged(l) = false;
    LogicMgrStaging::WheelStep(l) = 0.05f;
    l.MouseDrag(300, 400);
    EXPECT_FALSE(LogicMgrStaging::AimPointChanged(l));
    EXPECT_FLOAT_EQ(LogicMgrStaging::WheelStep(l), 0.05f);

    LogicMgrStaging::TapDelay(l) = 5;
    l.MouseDrag(310, 400);
    l.MouseMove(320, 400);
    EXPECT_EQ(LogicMgrStaging::AimX(l), 300);
    LogicMgrStaging::TapDelay(l) = 0;
    l.SetComputer(0, true);
    l.MouseMove(320, 400);
    EXPECT_EQ(LogicMgrStaging::AimX(l), 300);
    l.SetComputer(0, false);
    l.SetState(LOGICSTATE_NONE);
    l.MouseMove(320, 400);
    EXPECT_EQ(LogicMgrStaging::AimX(l), 300);
}

TEST_F(Input, WheelStepsShrinkWithTheLongGuidesChangeMeasure)
{
    StartAiming();
    struct Case {
        bool longGuide;
        float change;
        float delta;
        float prevStep;
        float step;
    };
    const Case cases[] = {
        {false, 0.5f, 1.0f, 0.1f, 0.1f},   // plain guide: always the base step
        {true, 1000.0f, 1.0f, 0.1f, 0.1f}, // no measurement yet
        {true, 0.5f, 1.0f, 0.1f, 0.01f},   // 0.1 * 0.02 / 0.5 = 0.004, held at 0.01
        {true, 0.01f, -1.0f, 0.1f, 0.1f},  // 0.2, held at 0.1
        {true, 0.02f, 1.0f, 0.05f, 0.05f}, // 0.05 * 0.02 / 0.02
        {true, 0.02f, 3.0f, 0.05f, 0.1f},  // a big turn takes the base step
    };
    for (const Case& c : cases) {
        gun().mDoBouncyGuide = c.longGuide;
        gun().mBounceDirChange = c.change;
        gun().mMeasureBounceDir = false;
        LogicMgrStaging::WheelStep(l) = c.prevStep;
        l.SetAimAngle(270.0f * DEG);
        LogicMgrStaging::TapDelay(l) = 0;
        EXPECT_TRUE(l.MouseWheel(c.delta));
        EXPECT_FLOAT_EQ(LogicMgrStaging::WheelStep(l), c.step);
        EXPECT_NEAR(l.AimAngle(), 270.0f * DEG + c.delta * c.step * DEG, 1e-6f);
        EXPECT_EQ(LogicMgrStaging::TapDelay(l), 30);
        EXPECT_TRUE(gun().mMeasureBounceDir);
    }
    // Outside aiming the wheel does nothing.
    l.SetState(LOGICSTATE_SHOT);
    l.SetAimAngle(1.0f);
    l.MouseWheel(1.0f);
    EXPECT_EQ(l.AimAngle(), 1.0f);
}

TEST_F(Input, PressWhileAimingFiresOnlyOnceTheBallIsLoaded)
{
    StartAiming();
    LogicMgrStaging::GunLoadState(l) = 12;
    rb.mBoard->ShowFireHint(true);
    EXPECT_TRUE(l.MouseDown(123, 234, 1, false, false));
    EXPECT_FALSE(l.FireRequested());
    EXPECT_EQ(LogicMgrStaging::AimX(l), 123);
    EXPECT_EQ(LogicMgrStaging::AimY(l), 234);
    EXPECT_FALSE(LogicMgrStaging::AimPointChanged(l));
    EXPECT_EQ(PlayFieldStaging::FireHint(*rb.mBoard), 1);
    LogicMgrStaging::GunLoadState(l) = 0;
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_TRUE(l.FireRequested());
    EXPECT_EQ(PlayFieldStaging::FireHint(*rb.mBoard), 0);
    EXPECT_TRUE(LogicMgrStaging::ClickLog(l).empty());
}

TEST_F(Input, APressWhileTheBallRollsInFiresWhenItIsLoaded)
{
    StartAiming();
    // The ball has just reached the launcher; its load count runs on.
    LogicMgrStaging::GunLoadState(l) = 2;
    EXPECT_TRUE(l.MouseDown(0, 0, 1, false, false));
    EXPECT_FALSE(l.FireRequested());
    EXPECT_TRUE(LogicMgrStaging::FireWhenLoaded(l));
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_SHOT; }, 120)) << "the kept press fired";
    EXPECT_FALSE(LogicMgrStaging::FireWhenLoaded(l));
    // A press the replay or the computer makes is not kept, nor one a new
    // turn would find.
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }, 3000));
    LogicMgrStaging::GunLoadState(l) = 2;
    l.MouseDown(0, 0, 1, false, true);
    EXPECT_FALSE(LogicMgrStaging::FireWhenLoaded(l));
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_TRUE(LogicMgrStaging::FireWhenLoaded(l));
    l.BeginTurn2();
    EXPECT_FALSE(LogicMgrStaging::FireWhenLoaded(l));
}

TEST_F(Input, PressOutsideAShotSkipsTheIntroAndANegativeClickIsRefused)
{
    rb.BuildLevel();
    rb.StartLevel();
    ASSERT_EQ(l.State(), LOGICSTATE_INITLEVEL);
    EXPECT_TRUE(l.MouseDown(0, 0, 1, false, false));
    EXPECT_TRUE(LogicMgrStaging::IntroSkipped(l));
    // During the intro a negative click is handled like any other.
    EXPECT_TRUE(l.MouseDown(0, 0, -1, false, false));
    l.SetState(LOGICSTATE_POSTSHOT);
    EXPECT_FALSE(l.MouseDown(0, 0, -1, false, false));
    EXPECT_TRUE(LogicMgrStaging::ClickLog(l).empty());
}

TEST_F(Input, ShotTapsAreLoggedWithTheirUpdateCount)
{
    StartAiming();
    ASSERT_TRUE(rb.Fire());
    rb.Step(5);
    struct Case {
        bool down;
        int clicks;
        bool automatic;
        bool computer;
        bool replaying;
        bool replayed;
        bool kept;
        int count; // relative to mStateFrame
        bool flip;
    };
    const Case cases[] = {
        {true, 1, false, false, false, false, true, 0, false},  // a person's press
        {true, 1, true, false, false, false, true, -1, false},  // automatic: one update earlier
        {false, 1, false, false, false, false, true, 0, false}, // a person's release
        {false, 1, true, false, false, false, true, -1, false}, // automatic release
        {false, -1, false, false, false, false, true, 0, true}, // a flip release keeps its flag
        {true, 1, false, true, false, false, false, 0, false},  // a person during the computer's shot
        {false, 1, false, true, false, false, false, 0, false}, //
        {true, 1, true, true, false, false, true, -1, false},   // the computer's own tap
        {true, 1, false, false, true, false, false, 0, false},  // live tap during a replay
        {true, 1, false, false, true, true, false, 0, false},   // fed back by the replay: not logged again
    };
    for (const Case& c : cases) {
        LogicMgrStaging::ClickLog(l).clear();
        l.SetComputer(0, c.computer);
        l.SetReplaying(c.replaying);
        const bool result =
            c.down ? l.MouseDown(0, 0, c.clicks, c.replayed, c.automatic) : l.MouseUp(0, 0, c.clicks, c.automatic);
        EXPECT_TRUE(result);
        ASSERT_EQ(LogicMgrStaging::ClickLog(l).size(), c.kept ? 1u : 0u) << "case " << (&c - cases);
        if (c.kept) {
            EXPECT_EQ(LogicMgrStaging::ClickLog(l).back().mUpdateCount, l.StateFrame() + c.count);
            EXPECT_EQ(LogicMgrStaging::ClickLog(l).back().mUp, !c.down);
            EXPECT_EQ(LogicMgrStaging::ClickLog(l).back().mFlip, c.flip);
        }
    }
    l.SetComputer(0, false);
    l.SetReplaying(false);
}

TEST_F(Input, HeldTouchDuringAShot)
{
    StartAiming();
    ASSERT_TRUE(rb.Fire());
    l.SetComputer(0, true);
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_FALSE(LogicMgrStaging::ShotTouchHeld(l)); // a person's tap in the computer's shot changes nothing
    l.SetComputer(0, false);
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_TRUE(LogicMgrStaging::ShotTouchHeld(l));
    l.MouseUp(0, 0, -1, false);
    EXPECT_TRUE(LogicMgrStaging::ShotTouchHeld(l)); // a flip release does not lift the touch
    l.MouseUp(0, 0, 1, false);
    EXPECT_FALSE(LogicMgrStaging::ShotTouchHeld(l));
}

TEST_F(Input, TapInASlowMotionEndsItsHoldAtTheNextUpdate)
{
    StartAiming();
    ASSERT_TRUE(rb.Fire());
    rb.mBoard->SetSlowMo(true, 300);
    rb.mBoard->HoldSlowMo(40);
    LogicMgrStaging::NoTapThisTurn(l) = true;
    EXPECT_TRUE(l.WantTapsAnywhere());
    PlayFieldStaging::SetZoomAmount(*rb.mBoard, 0.5f);
    EXPECT_FALSE(l.WantTapsAnywhere());
    PlayFieldStaging::SetZoomAmount(*rb.mBoard, 0.0f);
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_FALSE(l.NoTapThisTurn());
    EXPECT_EQ(rb.mBoard->SlowMoHold(), 1);
    rb.Step();
    // The hold is over: the rate climbs back by 20 a sub-step from 300.
    EXPECT_TRUE(PlayFieldStaging::IsSlowMoRampingUp(*rb.mBoard));
    rb.Step(34);
    EXPECT_TRUE(rb.mBoard->IsSlowMo());
    rb.Step();
    EXPECT_FALSE(rb.mBoard->IsSlowMo());
}

TEST_F(Input, BeginnerTappingDuringAShotGetsTheOneBallHintOnce)
{
    StartAiming();
    ASSERT_TRUE(rb.Fire());
    const int before = rb.CountSound(Res().SOUND_COINSPIN_NO);
    l.MouseDown(0, 0, 1, false, false);
    FloatingText* hint = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TurnTextId(l));
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->GetRawText().find("one ball"), std::string::npos);
    EXPECT_TRUE(hint->mBackShade);
    EXPECT_EQ(hint->mDuration, 200);
    EXPECT_FLOAT_EQ(hint->mY, gun().mCenterY + 130.0f);
    const int id = LogicMgrStaging::TurnTextId(l);
    l.MouseDown(0, 0, 1, false, false); // the hint stays; the sound waits for its gap
    EXPECT_EQ(LogicMgrStaging::TurnTextId(l), id);
    EXPECT_EQ(rb.CountSound(Res().SOUND_COINSPIN_NO), before + 1);
    rb.Step(5);
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_EQ(rb.CountSound(Res().SOUND_COINSPIN_NO), before + 2);
    // Not in the fever.
    LogicMgrStaging::Fever(l) = true;
    l.MouseDown(0, 0, 1, false, false);
    rb.Step(6);
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_EQ(rb.CountSound(Res().SOUND_COINSPIN_NO), before + 2);
}

TEST_F(Input, WantTapsAnywhere)
{
    StartAiming();
    EXPECT_FALSE(l.WantTapsAnywhere());
    LogicMgrStaging::PowerTurns(l)[POWERUP_FLIPPERS][0] = 1;
    EXPECT_FALSE(l.WantTapsAnywhere()); // only in a shot
    l.SetState(LOGICSTATE_SHOT);
    EXPECT_TRUE(l.WantTapsAnywhere());
    LogicMgrStaging::PowerTurns(l)[POWERUP_FLIPPERS][0] = 0;
    EXPECT_FALSE(l.WantTapsAnywhere());
    l.SetState(LOGICSTATE_LEVELDONE);
    LogicMgrStaging::EndRewardWait(l) = true;
    EXPECT_TRUE(l.WantTapsAnywhere());
}

// The tap after a level's end rewards, with an application for the screens
// it opens.
class EndRewardTap : public Input {
protected:
    void SetUp() override
    {
        mApp = std::make_unique<GalvorApp>();
        rb.mBoard->SetHost(mApp.get());
        mApp->SetCurProfile(&mProfile);
        StartAiming();
        l.SetState(LOGICSTATE_LEVELDONE);
        LogicMgrStaging::StateFrame(l) = 40;
        LogicMgrStaging::EndRewardWait(l) = true;
        FloatingText* t = l.AddStandardText("Tap to Continue", 300.0f, 300.0f, 6);
        LogicMgrStaging::TurnTextId(l) = t->mId;
    }
    void TearDown() override
    {
        mApp->SetLevelPack(0);
        rb.mBoard->SetHost(nullptr);
    }

    std::unique_ptr<GalvorApp> mApp;
    PlayerInfo mProfile;
};

TEST_F(EndRewardTap, BasePackEndsTheRibbonAndOpensTheChallengeScreenForTheBadge)
{
    Effect* ribbon = rb.mBoard->GetEffectMgr()->AddEffect(Ribbon, 100.0f, 100.0f, 0, true);
    Effect* badge = rb.mBoard->GetEffectMgr()->AddEffect(MasterBadge, 100.0f, 100.0f, 0, true);
    ribbon->mTick = 7;
    ribbon->mEndTick = 1000;
    EXPECT_TRUE(l.MouseDown(0, 0, 1, false, false));
    EXPECT_EQ(l.StateFrame(), 100);
    EXPECT_EQ(LogicMgrStaging::TurnTextId(l), 0);
    EXPECT_FALSE(rb.mBoard->GetFloatingTextMgr()->AnyActive());
    // Lifted to priority 2: a copy at the back of that layer replaces it.
    ribbon = rb.mBoard->GetEffectMgr()->GetEffectByType(Ribbon);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon, &rb.mBoard->GetEffectMgr()->GetLayer(3).back());
    EXPECT_EQ(ribbon->mPriority, 2);
    EXPECT_EQ(ribbon->mEndTick, 27);
    EXPECT_EQ(badge->mEndTick, badge->mTick + 20);
    const Widget* picker = GalvorAppStaging::CurTrophyScreen(*mApp);
    EXPECT_NE(picker, nullptr);
    // Once the frame has passed 99 a tap does nothing more.
    EXPECT_TRUE(l.MouseDown(0, 0, 1, false, false));
    EXPECT_EQ(GalvorAppStaging::CurTrophyScreen(*mApp), picker);
}

TEST_F(EndRewardTap, ANewChallengeIsShownFirstExceptAfterTheFirstAdventureWin)
{
    Effect* ribbon = rb.mBoard->GetEffectMgr()->AddEffect(Ribbon, 100.0f, 100.0f, 0, true);
    // A won adventure the menu has not ranked yet: a new tier to present.
    mProfile.SetmAdventureWinCount(1);
    mProfile.mRank = 0;
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_NE(mApp->CurStoryScreen(), nullptr);
    EXPECT_EQ(ribbon->mPriority, 0); // the shown challenge takes over
    mApp->CleanupScreens(false, false);
    mApp->ProcessSafeDeleteList();

    // Adventure just won for the first time: the challenge waits.
    rb.mBoard->SetGameMode(GameMode::Adventure);
    mProfile.SetmLastStageStage(mProfile.mLastStage + 1);
    mProfile.SetmLastStageLevel(0);
    LogicMgrStaging::StateFrame(l) = 10;
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_EQ(mApp->CurStoryScreen(), nullptr);
    ribbon = rb.mBoard->GetEffectMgr()->GetEffectByType(Ribbon);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->mPriority, 2);
}

TEST_F(EndRewardTap, SecondPackEndsEveryRibbonAndFollowsTheStoryFlag)
{
    mApp->SetLevelPack(1);
    Effect* first = rb.mBoard->GetEffectMgr()->AddEffect(Ribbon, 100.0f, 100.0f, 0, true);
    Effect* second = rb.mBoard->GetEffectMgr()->AddEffect(Ribbon, 100.0f, 100.0f, 0, true);
    first->mVariant = 1;
    second->mVariant = 0;
    PlayFieldStaging::EndLevelIntoStory(*rb.mBoard, true);
    l.MouseDown(0, 0, 1, false, false);
    // Both lifted to priority 2; the aced one flies off from the target point.
    std::vector<Effect*> ribbons;
    rb.mBoard->GetEffectMgr()->GetEffectsByType(ribbons, Ribbon);
    ASSERT_EQ(ribbons.size(), 2u);
    for (Effect* ribbon : ribbons) {
        EXPECT_EQ(ribbon->mPriority, 2);
        EXPECT_EQ(ribbon->mMode, ribbon->mVariant == 1 ? -1 : 0);
    }
    Widget* story = mApp->CurStoryScreen();
    EXPECT_NE(dynamic_cast<StoryScreen*>(story), nullptr);

    // A badge without the story flag opens the challenge screen, which
    // takes the story's place.
    PlayFieldStaging::EndLevelIntoStory(*rb.mBoard, false);
    rb.mBoard->GetEffectMgr()->AddEffect(MasterBadge, 100.0f, 100.0f, 0, true);
    LogicMgrStaging::StateFrame(l) = 0;
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_EQ(mApp->CurStoryScreen(), nullptr);
    EXPECT_NE(GalvorAppStaging::CurTrophyScreen(*mApp), nullptr);
}

TEST_F(EndRewardTap, FlipHintCountsTheProfilesFirstHundredFlipTaps)
{
    LogicMgrStaging::EndRewardWait(l) = false;
    l.SetState(LOGICSTATE_PRESHOT);
    LogicMgrStaging::GunLoadState(l) = 0;
    ASSERT_TRUE(rb.Fire());
    mProfile.mFlipperTapCount = 99;
    LogicMgrStaging::ShowFlipHint(l) = true;
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_FALSE(LogicMgrStaging::ShowFlipHint(l));
    EXPECT_EQ(mProfile.mFlipperTapCount, 100);
    EXPECT_TRUE(mProfile.mChanged);
    LogicMgrStaging::ShowFlipHint(l) = true;
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_EQ(mProfile.mFlipperTapCount, 100);
}

} // namespace
