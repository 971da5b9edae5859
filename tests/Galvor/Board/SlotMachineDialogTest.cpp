// The Lucky Spin wheel: the start hold and free spin, the slow-down by rim
// light, the quarters and their prizes, the 40 rim lights, a tap that runs
// the spin to its stop, the right-button speed-up, and the saved block that
// lets a restored spin go on exactly.

#include "Galvor/Board/SlotMachineDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <vector>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/BoardPowersFixture.h"
#include "support/BoardStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"

using namespace Tando;
using TandoTest::PowerShot;

namespace {

const float DEG = 3.14159265358979f / 180.0f;

// A shot with a Lucky Spin zid hit and its wheel shown.
class Wheel : public PowerShot {
public:
    Wheel()
    {
        Res().SOUND_DING = 3100;
        zid = Peg(200.0f, 300.0f, ZIDTYPE_POWERUP);
        Start();
        l.SetSlotMachineContext(1);
        l.DoSlotMachine(ball, zid);
        wheel = BoardStaging::SlotMachineDialogs(*rb.mBoard).front();
    }

    // Puts the pointer at the angle, past its hold and free spin, at a speed.
    void Place(float degrees, float speed)
    {
        wheel->mStartHold = 0;
        wheel->mFreeSpin = 0;
        wheel->mAngle = degrees * DEG;
        wheel->mSpeed = speed;
        wheel->CalcCurLight();
    }

    Ball* zid = nullptr;
    SlotMachineDialog* wheel = nullptr;
};

TEST(SlotMachineDialog, SpinStartsHeldAtARandomWholeDegree)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        Wheel w;
        PlayFieldStaging::SetTick(*w.rb.mBoard, static_cast<int>(seed));
        w.wheel->Init(w.ball, w.zid);
        SlotMachineDialog& d = *w.wheel;
        EXPECT_EQ(d.mState, 0);
        EXPECT_EQ(d.mStartHold, 40);
        EXPECT_FLOAT_EQ(d.mSpeed, 0.15f);
        EXPECT_GE(d.mFreeSpin, 0);
        EXPECT_LT(d.mFreeSpin, 100);
        const float degrees = d.mAngle / DEG;
        EXPECT_NEAR(degrees, std::round(degrees), 1e-3) << seed;
        EXPECT_GE(d.mAngle, 0.0f);
        EXPECT_LT(d.mAngle, 360.0f * DEG);
        // The angle stays for the 40 held steps, then turns by the speed.
        const float start = d.mAngle;
        for (int i = 0; i < 40; ++i)
            d.Update();
        EXPECT_EQ(d.mAngle, start);
        EXPECT_EQ(d.mStartHold, 0);
        d.Update();
        float expected = start - 0.15f;
        if (expected < 0.0f)
            expected += 6.28318530717959f;
        EXPECT_FLOAT_EQ(d.mAngle, expected);
        EXPECT_EQ(LogicMgrStaging::SlotResult(w.l)[0], -1);
    }
}

TEST(SlotMachineDialog, RandomPrizeLabelNamesThePowerTheRulesWouldGive)
{
    struct Row {
        int power, cel;
    };
    const Row rows[] = {{1, 0}, {3, 1},  {4, 2}, {5, 3},  {2, 4},  {6, 5},
                        {9, 6}, {12, 7}, {7, 8}, {14, 9}, {13, 0}, {0, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(SlotMachineDialog::RandomPowerCel(r.power), r.cel) << r.power;
}

TEST(SlotMachineDialog, FreeSpinKeepsTheSpeedThenItDrops)
{
    Wheel w;
    SlotMachineDialog& d = *w.wheel;
    d.mStartHold = 0;
    d.mFreeSpin = 12;
    for (int i = 0; i < 11; ++i)
        d.Update();
    EXPECT_FLOAT_EQ(d.mSpeed, 0.15f);
    for (int i = 0; i < 5; ++i)
        d.Update();
    EXPECT_LT(d.mSpeed, 0.15f);
}

TEST(SlotMachineDialog, SlowDownDependsOnTheLightUnderThePointer)
{
    struct Row {
        float from;  // degrees before the step
        float speed; // turned in the step (radians)
        int light;   // light after the step
        float drop;  // speed lost
        bool ding;
    };
    const Row rows[] = {
        {30.0f, 0.01f, 3, 0.0008f, false},  // an ordinary light
        {46.0f, 0.01f, 5, 0.0f, false},     // a quarter border
        {58.5f, 0.02f, 6, 0.0016f, true},   // entering a light before a border
        {55.0f, 0.001f, 6, 0.0008f, false}, // staying on it
        {140.0f, 0.02f, 15, 0.0f, false},   // another border
        {238.5f, 0.02f, 26, 0.0016f, true},
    };
    for (const Row& r : rows) {
        Wheel w;
        SlotMachineDialog& d = *w.wheel;
        w.Place(r.from, r.speed);
        const int dings = w.rb.CountSound(Res().SOUND_DING);
        d.Update();
        EXPECT_EQ(d.mCurLight, r.light) << r.from;
        EXPECT_NEAR(r.speed - d.mSpeed, r.drop, 1e-6) << r.from;
        EXPECT_EQ(w.rb.CountSound(Res().SOUND_DING) - dings, r.ding ? 1 : 0) << r.from;
    }
}

TEST(SlotMachineDialog, FortyRimLightsOfNineDegrees)
{
    struct Row {
        float degrees;
        int light;
    };
    const Row rows[] = {{0.0f, 0},    {3.9f, 0},    {4.1f, 1},   {12.9f, 1},  {13.1f, 2},
                        {180.0f, 20}, {354.9f, 39}, {355.1f, 0}, {359.9f, 0}, {85.1f, 10}};
    for (const Row& r : rows) {
        Wheel w;
        w.Place(r.degrees, 0.1f);
        EXPECT_EQ(w.wheel->mCurLight, r.light) << r.degrees;
        EXPECT_EQ(w.wheel->mLights[r.light], 30) << r.degrees;
    }
}

TEST(SlotMachineDialog, QuartersGiveTheirPrizesAndBlinkTheirLights)
{
    struct Row {
        float degrees;
        int segment;
        int booked;                // the rules' stored result (an extra ball counts as the hat)
        int firstLight, lastLight; // the lit quarter (wrapping through 0 for quarter 0)
    };
    const Row rows[] = {
        {44.0f, 0, 2, 35, 5},   {45.5f, 1, 1, 5, 15},  {180.0f, 2, 0, 15, 25},
        {314.0f, 3, 1, 25, 35}, {315.5f, 0, 2, 35, 5},
    };
    for (const Row& r : rows) {
        Wheel w;
        SlotMachineDialog& d = *w.wheel;
        // Without speed the pointer stops on its next step, where it stands.
        w.Place(r.degrees, 0.0f);
        d.Update();
        ASSERT_FALSE(d.IsSpinning()) << r.degrees;
        EXPECT_EQ(d.mSegment, r.segment) << r.degrees;
        EXPECT_EQ(LogicMgrStaging::SlotResult(w.l)[0], r.booked) << r.degrees;
        // Steps 20 to 39 after the stop light the quarter, 40 to 59 not.
        while (d.mState < 20)
            d.Update();
        std::vector<int> lit;
        for (int i = 0; i < SlotMachineDialog::NUM_LIGHTS; ++i)
            if (d.mLights[i] == 30)
                lit.push_back(i);
        std::vector<int> expected;
        for (int i = 0; i < SlotMachineDialog::NUM_LIGHTS; ++i) {
            const bool in = r.firstLight < r.lastLight ? i >= r.firstLight && i <= r.lastLight
                                                       : i >= r.firstLight || i <= r.lastLight;
            if (in)
                expected.push_back(i);
        }
        EXPECT_EQ(lit, expected) << r.degrees;
        while (d.mState < 40)
            d.Update();
        for (int i = 0; i < SlotMachineDialog::NUM_LIGHTS; ++i)
            EXPECT_LE(d.mLights[i], 29) << r.degrees << " light " << i;
    }
}

TEST(SlotMachineDialog, WholeSpinStopsSlidesOffAndHandsThePrizeOut)
{
    Wheel w;
    SlotMachineDialog& d = *w.wheel;
    int steps = 0;
    while (d.IsSpinning() && steps < 5000) {
        w.rb.Step();
        ++steps;
    }
    ASSERT_FALSE(d.IsSpinning());
    // The pointer has slowed from 0.15 to nothing after its hold and free spin.
    EXPECT_GT(steps, 40 + d.mFreeSpin + 50);
    EXPECT_NE(LogicMgrStaging::SlotResult(w.l)[0], -1);
    for (int i = 1; i < SlotMachineDialog::SLIDE_OFF_STEP; ++i)
        w.rb.Step();
    EXPECT_EQ(d.mScrollTarget, 600);
    EXPECT_EQ(d.mScrollDir, 1);
    while (!BoardStaging::SlotMachineDialogs(*w.rb.mBoard).empty() && steps++ < 10000)
        w.rb.Step();
    EXPECT_TRUE(BoardStaging::SlotMachineDialogs(*w.rb.mBoard).empty());
}

TEST(SlotMachineDialog, TapRunsTheSpinToItsStopAtOnce)
{
    Wheel w;
    SlotMachineDialog& d = *w.wheel;
    w.rb.Step(3); // still in the hold
    d.MouseDown(10, 10, 1);
    EXPECT_FALSE(d.IsSpinning());
    EXPECT_LE(d.mSpeed, 0.0f);
    EXPECT_EQ(LogicMgrStaging::SlotResult(w.l)[0] == -1, false);
    for (int light : d.mLights)
        EXPECT_EQ(light, 0);
    // A tap after the stop does nothing.
    const float angle = d.mAngle;
    const int state = d.mState;
    d.MouseDown(10, 10, 1);
    EXPECT_EQ(d.mAngle, angle);
    EXPECT_EQ(d.mState, state);
}

TEST(SlotMachineDialog, PausedBoardHoldsTheWheelAndATapOnlyResumesIt)
{
    Wheel w;
    SlotMachineDialog& d = *w.wheel;
    w.rb.mBoard->Pause(true);
    d.Update();
    EXPECT_EQ(d.mStartHold, 40);
    d.MouseDown(10, 10, 1);
    EXPECT_EQ(w.rb.mBoard->PauseCount(), 0);
    EXPECT_TRUE(d.IsSpinning());
    d.Update();
    EXPECT_EQ(d.mStartHold, 39);
}

TEST(SlotMachineDialog, RightButtonRunsFourStepsWithTheSpeedUpWord)
{
    struct Row {
        bool word, button;
        int holdAfterFive;
    };
    const Row rows[] = {{false, false, 35}, {false, true, 35}, {true, false, 35}, {true, true, 20}};
    static GalvorApp app;
    for (const Row& r : rows) {
        PowerShot s;
        s.rb.mBoard->SetHost(&app);
        Ball* zid = s.Peg(200.0f, 300.0f, ZIDTYPE_POWERUP);
        s.Start();
        s.l.SetSlotMachineContext(1);
        s.l.DoSlotMachine(s.ball, zid);
        SlotMachineDialog& d = *BoardStaging::SlotMachineDialogs(*s.rb.mBoard).front();
        PlayFieldStaging::SpeedUpShots(*s.rb.mBoard, r.word);
        app.mWidgetManager->SetRightButtonDown(r.button);
        for (int i = 0; i < 5; ++i)
            d.Update();
        EXPECT_EQ(d.mStartHold, r.holdAfterFive) << r.word << r.button;
        app.mWidgetManager->SetRightButtonDown(false);
        s.rb.mBoard->SetHost(nullptr);
    }
}

// Writes the level objects and the wheel as the board's stream holds them.
std::vector<uint8_t> Save(Board& board, SlotMachineDialog& wheel)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(1024);
    sync.SetVersion(86);
    board.WriteObjects(sync);
    wheel.SyncState(sync);
    sync.SyncPointers();
    const uint8_t* bytes = writer->GetDataPtr();
    return std::vector<uint8_t>(bytes, bytes + writer->GetDataLen());
}

TEST(SlotMachineDialog, SavedMidSpinItGoesOnExactly)
{
    Wheel w;
    SlotMachineDialog& d = *w.wheel;
    w.rb.Step(70);
    ASSERT_TRUE(d.IsSpinning());
    const std::vector<uint8_t> bytes = Save(*w.rb.mBoard, d);

    TandoTest::RulesBoard other;
    other.mLogic->SetSlotMachineContext(1);
    SlotMachineDialog restored(other.mBoard.get());
    std::list<SmartPtr<PhysObj>> objects;
    {
        DataSync sync;
        sync.StartReadMemory(bytes.data(), bytes.size(), false);
        sync.SetVersion(86);
        DataSync_SyncSTLListImplSimple(sync, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
        restored.SyncState(sync);
        sync.SyncPointers();
    }
    EXPECT_TRUE(restored.IsShown());
    ASSERT_NE(restored.mBall.get(), nullptr);
    ASSERT_NE(restored.mZid.get(), nullptr);
    EXPECT_EQ(restored.mZid->mType, w.zid->mType);
    EXPECT_EQ(restored.mZid->GetXPos(), w.zid->GetXPos());
    EXPECT_EQ(restored.mBall->GetYPos(), w.ball->GetYPos());
    EXPECT_EQ(restored.GetRect(), d.GetRect());
    // Both run on step by step to the same stop.
    for (int i = 0; i < 3000 && d.IsSpinning(); ++i) {
        d.Update();
        restored.Update();
        ASSERT_EQ(restored.mAngle, d.mAngle) << i;
        ASSERT_EQ(restored.mSpeed, d.mSpeed) << i;
        ASSERT_EQ(restored.mCurLight, d.mCurLight) << i;
        for (int k = 0; k < SlotMachineDialog::NUM_LIGHTS; ++k)
            ASSERT_EQ(restored.mLights[k], d.mLights[k]) << i;
    }
    EXPECT_FALSE(restored.IsSpinning());
    EXPECT_EQ(restored.mSegment, d.mSegment);
    EXPECT_EQ(LogicMgrStaging::SlotResult(*other.mLogic)[0], LogicMgrStaging::SlotResult(w.l)[0]);
    // The block ends where it was written to.
    EXPECT_EQ(Save(*w.rb.mBoard, d).size(), bytes.size());
    restored.mBall = nullptr;
    restored.mZid = nullptr;
}

} // namespace
