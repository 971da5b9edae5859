// The Lucky Spin: booking a result, handing out the prize, the power a spin
// can award, the wheel on the board, and stored results replayed without it.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/SlotMachineDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Records/PlayerInfo.h"
#include "support/BoardPowersFixture.h"
#include "support/BoardStaging.h"
#include "support/CharacterMgrStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"

using namespace Tando;
using TandoTest::PowerShot;

namespace {

// The application whose current profile tells what is unlocked.
GalvorApp* TestApp()
{
    // The application is built on the first call and lives until the test program ends, so a
    // profile set on it outlasts the test that set it. Tests that set one must put null back.
    static GalvorApp app;
    return &app;
}

// Lets the wheel stop at the angle (degrees) in its next update.
void StopNextAt(SlotMachineDialog* wheel, float degrees)
{
    // With no hold and no free spin left, the tiny speed is all that moves the wheel, so the angle
    // given here decides the segment. The wheel keeps its angle in radians: 250 degrees becomes
    // about 4.363.
    wheel->mStartHold = 0;
    wheel->mFreeSpin = 0;
    wheel->mAngle = degrees * 3.14159265f / 180.0f;
    wheel->mSpeed = 0.0001f;
}

// A shot on a board that uses this object's own character manager, so a test decides which powers
// the characters bring and in what order.
class Spin : public PowerShot {
public:
    Spin() { PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters); }

    // The place is fixed, so a test with more than one zid puts the others at their own x.
    Ball* Zid() { return Peg(200.0f, 300.0f, ZIDTYPE_POWERUP); }

    // Earlier characters are dropped first, then one is added for each number in list order. The
    // order matters because a spin picks a character by its index. Numbers are cast unchecked,
    // which lets a test pass 99 or -1.
    void SetCharacters(const std::vector<int>& powers)
    {
        characters.Clear(true);
        for (int p : powers) {
            CharacterInfo info;
            info.mPowerupType = static_cast<PowerupType>(p);
            CharacterMgrStaging::AddCharacter(characters, info);
        }
    }

    // The whole raw text must match, line break included, so "Magic Hat!" alone does not find
    // "Magic Hat!\n2 Turns".
    bool HasText(const std::string& text)
    {
        for (const FloatingText& each : rb.mBoard->GetFloatingTextMgr()->GetTexts()) {
            if (each.GetRawText() == text)
                return true;
        }
        return false;
    }

    CharacterMgr characters;
};

TEST(LogicMgrLuckySpin, ResultsBookSoundTurnsAndCaption)
{
    struct Row {
        int result;
        int sound; // 0 TING, 1 FREEBALL, 2 AAH
        int hat1, hat2, tripler1, tripler2;
        int stored;
        const wchar_t* caption;
    };
    // The turn columns hold the count after the first and after the second win: 1, then 1 + 2 = 3.
    // The stored column differs from the result in the last row alone, where 3 is kept as 1.
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0, 0, L""},
        {1, 1, 1, 3, 0, 0, 1, L"Magic Hat"},
        {2, 2, 0, 0, 1, 3, 2, L"Triple Score"},
        {3, 1, 1, 3, 0, 0, 1, L"Magic Hat"}, // the fourth segment is the hat
    };
    for (const Row& r : rows) {
        Spin s;
        s.Start();
        // The context chooses the slot the result is stored in: context 1 writes index 0 and
        // context 2 writes index 1. The other slot still holds -1, which marks a spin not yet
        // booked.
        s.l.SetSlotMachineContext(1);
        s.l.DoSlotMachineResult(r.result, s.ball);
        const int sounds[] = {Res().SOUND_TING, Res().SOUND_FREEBALL, Res().SOUND_AAH};
        EXPECT_EQ(s.rb.CountSound(sounds[r.sound]), 1) << r.result;
        EXPECT_EQ(LogicMgrStaging::HatTurns(s.l)[0], r.hat1) << r.result;
        EXPECT_EQ(LogicMgrStaging::TriplerTurns(s.l)[0], r.tripler1) << r.result;
        EXPECT_EQ(s.l.CornerText(), r.caption) << r.result;
        EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[0], r.stored) << r.result;
        EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[1], -1) << r.result;
        // A second win in the same turn adds two.
        s.l.SetSlotMachineContext(2);
        s.rb.mBoard->GetSoundMgr()->Update();
        s.l.DoSlotMachineResult(r.result, s.ball);
        EXPECT_EQ(LogicMgrStaging::HatTurns(s.l)[0], r.hat2) << r.result;
        EXPECT_EQ(LogicMgrStaging::TriplerTurns(s.l)[0], r.tripler2) << r.result;
        EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[1], r.stored) << r.result;
    }
}

TEST(LogicMgrLuckySpin, PowerResultIsSilentInAReplay)
{
    Spin s;
    s.Start();
    // The same result plays the ting once in a live shot, as the first row of the table above
    // shows.
    s.l.SetReplaying(true);
    s.l.DoSlotMachineResult(0, s.ball);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_TING), 0);
}

TEST(LogicMgrLuckySpin, HatAndTriplerPrizesShowTheirTurns)
{
    Spin s;
    Ball* zid = s.Zid();
    s.Start();
    s.l.SetSlotMachineContext(1);
    s.l.DoSlotMachineResult(1, s.ball);
    // Booking and handing out are separate steps: DoSlotMachineResult counts the turns, and
    // FinishSlotMachine puts the hat on the ball and shows the text. The text gives one turn more
    // than the count, so a first win, booked as 1, reads "2 Turns".
    s.l.FinishSlotMachine(s.ball, zid);
    EXPECT_TRUE(s.ball->mWearsHat);
    EXPECT_NE(s.ball->mHatBall.get(), nullptr);
    EXPECT_TRUE(s.HasText("Magic Hat!\n2 Turns"));

    // A ball already wearing the hat keeps its follower.
    Ball* follower = s.ball->mHatBall.get();
    s.l.SetSlotMachineContext(2);
    s.l.DoSlotMachineResult(2, s.ball);
    s.l.FinishSlotMachine(s.ball, zid);
    EXPECT_EQ(s.ball->mHatBall.get(), follower);
    EXPECT_TRUE(s.HasText("Score Tripler\n2 Turns"));
}

// The drawn number modulo the count of unlocked characters gives the index into their list. In the
// third row three are unlocked and the draw is 2, so 2 % 3 = 2 picks the power 12, Fireball. For
// the second pack, stages 14 and 19 unlock 3 and 8, which is 11 less.
TEST(LogicMgrLuckySpin, SpinPowerComesFromTheUnlockedCharacters)
{
    struct Row {
        bool profile;
        int base, second;
        int context, rand1, rand2;
        PowerupType power;
    };
    // Characters' powers in order: 1 Guide, 3 Multiball, 12 Fireball, 5 SpaceBlast,
    // then 6 SpookyBall from the fifth on.
    const Row rows[] = {
        {false, 0, 0, 1, 0, 0, POWERUP_GUIDE},      // no profile: nothing unlocked
        {true, 0, 0, 1, 5, 7, POWERUP_GUIDE},       // nothing unlocked yet
        {true, 3, 0, 1, 0, 2, POWERUP_FIREBALL},    // characters 0 to 2; the first zid takes rand2
        {true, 3, 0, 2, 1, 2, POWERUP_MULTIBALL},   // a later zid takes rand1
        {true, 3, 0, 0, 5, 2, POWERUP_FIREBALL},    // 5 % 3
        {true, 2, 14, 1, 0, 1, POWERUP_MULTIBALL},  // the second pack's 3 unlocked beat the first's 2
        {true, 20, 0, 1, 0, 10, POWERUP_GUIDE},     // at most 10 of the first pack: 10 % 10
        {true, 0, 19, 1, 0, 8, POWERUP_SPOOKYBALL}, // 8 of the second pack counts as 9
    };
    for (const Row& r : rows) {
        Spin s;
        // Twelve characters are more than the limit of ten. A draw of 10 therefore gives index 0,
        // the guide, while without the limit it would give index 10, SpookyBall.
        s.SetCharacters({1, 3, 12, 5, 6, 6, 6, 6, 6, 6, 6, 6});
        PlayerInfo profile;
        profile.mPacks[0].mMaxStage = r.base;
        profile.mPacks[1].mMaxStage = r.second;
        GalvorApp* app = TestApp();
        app->SetCurProfile(r.profile ? &profile : nullptr);
        s.rb.mBoard->SetHost(app);
        s.l.SetSlotMachineContext(r.context);
        // Both draws are set so that the row shows which one was read. With context 2 the draws
        // are 1 and 2: index 1 is Multiball, index 2 would be Fireball.
        LogicMgrStaging::ShotRand1(s.l) = r.rand1;
        LogicMgrStaging::ShotRand2(s.l) = r.rand2;
        EXPECT_EQ(s.l.GetSlotMachinePowerup(), r.power) << r.base << "/" << r.second << " ctx " << r.context;
        // The profile dies at the end of this round but the application does not, so the pointer
        // has to be taken back here.
        app->SetCurProfile(nullptr);
        s.rb.mBoard->SetHost(nullptr);
    }
}

// Powers that cannot be awarded are removed before the draw, so the modulus is the number that
// remain. {13, 0, 3} leaves one entry and each draw gives Multiball. When nothing remains, the
// guide is given.
TEST(LogicMgrLuckySpin, SpinNeverAwardsNoPowerOrAnotherSpin)
{
    struct Row {
        std::vector<int> powers;
        std::vector<PowerupType> possible;
    };
    const std::vector<Row> rows = {
        {{13, 0, 3}, {POWERUP_MULTIBALL}},
        {{0, 13, 0}, {POWERUP_GUIDE}},
        {{13, 99, -1}, {POWERUP_GUIDE}},
        {{9, 9, 14}, {POWERUP_FLOWERPOWER, POWERUP_FLOWERPOWER, POWERUP_CHAINLIGHTNING}}, // duplicates stay
    };
    GalvorApp* sApp = TestApp();
    PlayerInfo profile;
    // Three stages unlock all three characters of a row, so a missing power is due to the filter
    // and not to a locked character.
    profile.mPacks[0].mMaxStage = 3;
    sApp->SetCurProfile(&profile);
    for (const Row& r : rows) {
        // Six draws go round a list of three twice. For {9, 9, 14} the draws 0 and 1 give
        // FlowerPower, 2 gives ChainLightning, and 3 starts again; merged duplicates would shift
        // this pattern.
        for (int v = 0; v < 6; ++v) {
            Spin s;
            s.SetCharacters(r.powers);
            s.rb.mBoard->SetHost(sApp);
            s.l.SetSlotMachineContext(1);
            LogicMgrStaging::ShotRand2(s.l) = v;
            EXPECT_EQ(s.l.GetSlotMachinePowerup(), r.possible[static_cast<size_t>(v) % r.possible.size()])
                << r.powers[0] << " draw " << v;
            s.rb.mBoard->SetHost(nullptr);
        }
    }
    sApp->SetCurProfile(nullptr);
}

TEST(LogicMgrLuckySpin, SpinOpensTheWheelForTheBallWearingTheHat)
{
    Spin s;
    Ball* zid = s.Zid();
    s.Start();
    s.ball->SetHat(true, true, s.rb.mBoard.get());
    // A nonzero count, so that the zero below shows the spin has reset it.
    zid->mZidInfo->mFlashCounter = 9;
    s.l.SetSlotMachineContext(1);
    // The spin is started with the hat's follower, not the shot ball. The wheel must still point
    // to the wearer, since that ball receives the prize.
    s.l.DoSlotMachine(s.ball->mHatBall.get(), zid);
    EXPECT_EQ(zid->mZidInfo->mFlashCounter, 0);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_POWERUP_07_LUCKYSPIN), 1);
    ASSERT_EQ(BoardStaging::SlotMachineDialogs(*s.rb.mBoard).size(), 1u);
    SlotMachineDialog* wheel = BoardStaging::SlotMachineDialogs(*s.rb.mBoard).front();
    EXPECT_EQ(wheel->mBall.get(), s.ball);
    EXPECT_EQ(wheel->mZid.get(), zid);
    EXPECT_EQ(wheel->mRandomPowerCel, 0);               // the guide's label
    EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[0], -1); // nothing is booked before the wheel stops
}

TEST(LogicMgrLuckySpin, WheelSegmentsGiveTheirResults)
{
    struct Row {
        float degrees;
        int result;
    };
    // Each segment covers 90 degrees and includes its lower bound: 44.9 gives 2 and 45.0 gives 1.
    // The tripler's segment spans the zero angle, from 315 to 45, so -10 counts as 350 and gives 2
    // as well.
    const Row rows[] = {{0.0f, 2},   {44.9f, 2},  {45.0f, 1},  {134.9f, 1}, {135.0f, 0},
                        {224.9f, 0}, {225.0f, 3}, {314.9f, 3}, {315.0f, 2}, {-10.0f, 2}};
    for (const Row& r : rows)
        EXPECT_EQ(
            SlotMachineDialog::ResultOfSegment(SlotMachineDialog::SegmentOfAngle(r.degrees * 3.14159265f / 180.0f)),
            r.result)
            << r.degrees;
}

TEST(LogicMgrLuckySpin, FieldStandsStillUntilTheWheelClosesWithItsPrize)
{
    Spin s;
    Ball* zid = s.Zid();
    s.Start(325.0f, 100.0f);
    s.l.SetSlotMachineContext(1);
    s.l.DoSlotMachine(s.ball, zid);
    // The position and the tick are read after the wheel has opened, so ten steps without change
    // show that the open wheel holds back both the ball and the board's clock.
    const float y = s.ball->mY;
    const int updates = s.rb.mBoard->Tick();
    s.rb.Step(10);
    EXPECT_EQ(s.ball->mY, y);
    EXPECT_EQ(s.rb.mBoard->Tick(), updates);

    // The wheel stops on its fourth segment: the magic hat.
    SlotMachineDialog* wheel = BoardStaging::SlotMachineDialogs(*s.rb.mBoard).front();
    // 250 degrees lies between 225 and 315, the segment of result 3, which is booked as 1.
    StopNextAt(wheel, 250.0f);
    // One step stops the wheel and books the result. The turn is counted and the sound plays at
    // once, but the ball gets its hat when the wheel closes.
    s.rb.Step();
    EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[0], 1);
    EXPECT_EQ(LogicMgrStaging::HatTurns(s.l)[0], 1);
    EXPECT_TRUE(s.l.MagicHat());
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_FREEBALL), 1);
    EXPECT_FALSE(s.ball->mWearsHat);
    // The wheel stays for one step less than REMOVE_STEP. The next step removes it and gives the
    // prize in the same update.
    s.rb.Step(SlotMachineDialog::REMOVE_STEP - 1);
    EXPECT_EQ(BoardStaging::SlotMachineDialogs(*s.rb.mBoard).size(), 1u);
    s.rb.Step();
    EXPECT_TRUE(BoardStaging::SlotMachineDialogs(*s.rb.mBoard).empty());
    EXPECT_TRUE(s.ball->mWearsHat);
    EXPECT_TRUE(s.HasText("Magic Hat!\n2 Turns"));
    // The closing step gave the prize; one more step lets the ball fall again.
    s.rb.Step();
    EXPECT_GT(s.ball->mY, y);
}

TEST(LogicMgrLuckySpin, TapRunsTheSpinToItsEnd)
{
    Spin s;
    Ball* zid = s.Zid();
    s.Start();
    s.l.SetSlotMachineContext(1);
    s.l.DoSlotMachine(s.ball, zid);
    SlotMachineDialog* wheel = BoardStaging::SlotMachineDialogs(*s.rb.mBoard).front();
    s.rb.Step(3);
    EXPECT_TRUE(wheel->IsSpinning());
    // The tap ends the spin inside the call: the result is checked without another step in
    // between.
    wheel->MouseDown(0, 0, 1);
    EXPECT_FALSE(wheel->IsSpinning());
    // The test does not choose where the tapped wheel stops, so the expected result is worked out
    // from the segment the wheel reports.
    int expected = SlotMachineDialog::ResultOfSegment(wheel->mSegment);
    if (expected == 3)
        expected = 1; // booked as the hat
    EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[0], expected);
}

TEST(LogicMgrLuckySpin, TwoWheelsInOneUpdateBookTheirOwnSlots)
{
    Spin s;
    Ball* first = s.Zid();
    Ball* second = s.Peg(260.0f, 300.0f, ZIDTYPE_POWERUP);
    s.Start();
    s.l.SetSlotMachineContext(1);
    s.l.DoSlotMachine(s.ball, first);
    // The context moves on to 2 while the first wheel still spins. Each wheel must keep the
    // context it was opened with, or the first result would land in the second slot.
    s.l.SetSlotMachineContext(2);
    s.l.DoSlotMachine(s.ball, second);
    ASSERT_EQ(BoardStaging::SlotMachineDialogs(*s.rb.mBoard).size(), 2u);
    StopNextAt(BoardStaging::SlotMachineDialogs(*s.rb.mBoard).front(), 90.0f); // hat
    s.rb.Step();
    EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[0], 1);
    EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[1], -1);
    // The first wheel has to be gone before the second is stopped, because front() then returns
    // the second one.
    s.rb.Step(SlotMachineDialog::REMOVE_STEP);
    ASSERT_EQ(BoardStaging::SlotMachineDialogs(*s.rb.mBoard).size(), 1u);
    StopNextAt(BoardStaging::SlotMachineDialogs(*s.rb.mBoard).front(), 0.0f); // tripler
    s.rb.Step();
    EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[0], 1);
    EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[1], 2);
    EXPECT_EQ(s.l.SlotMachineContext(), 2);
}

TEST(LogicMgrLuckySpin, ReplayGivesEachStoredPrizeWithoutTheWheel)
{
    Spin s;
    Ball* first = s.Zid();
    Ball* second = s.Peg(260.0f, 300.0f, ZIDTYPE_POWERUP);
    Ball* third = s.Peg(320.0f, 300.0f, ZIDTYPE_POWERUP);
    s.Start();
    s.l.SetReplaying(true);
    // The slots are filled by hand, as an earlier live shot would have left them. The raw 3 in the
    // second slot is turned into 1 when the replay books it.
    LogicMgrStaging::SlotResult(s.l)[0] = 2;
    LogicMgrStaging::SlotResult(s.l)[1] = 3;
    // A live spin sets this count to zero; a replayed one leaves the 4 alone.
    first->mZidInfo->mFlashCounter = 4;

    s.l.SetSlotMachineContext(1);
    s.l.DoSlotMachine(s.ball, first);
    EXPECT_EQ(LogicMgrStaging::TriplerTurns(s.l)[0], 1);
    EXPECT_TRUE(s.HasText("Score Tripler\n2 Turns"));
    s.l.SetSlotMachineContext(2);
    s.l.DoSlotMachine(s.ball, second);
    EXPECT_EQ(LogicMgrStaging::HatTurns(s.l)[0], 1);
    EXPECT_TRUE(s.ball->mWearsHat);
    EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[1], 1);

    EXPECT_TRUE(BoardStaging::SlotMachineDialogs(*s.rb.mBoard).empty());
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_POWERUP_07_LUCKYSPIN), 0);
    EXPECT_EQ(first->mZidInfo->mFlashCounter, 4);

    // Without a stored result a replayed spin gives nothing.
    LogicMgrStaging::SlotResult(s.l)[1] = -1;
    s.l.SetSlotMachineContext(3);
    s.l.DoSlotMachine(s.ball, third);
    // Both counts keep the single turn from the two prizes above. Another hat or tripler would
    // have added two and made 3.
    EXPECT_EQ(LogicMgrStaging::HatTurns(s.l)[0], 1);
    EXPECT_EQ(LogicMgrStaging::TriplerTurns(s.l)[0], 1);
    EXPECT_EQ(LogicMgrStaging::SlotResult(s.l)[1], -1);
}

} // namespace
