// Powers: the turns a hit adds and the caption that shows them, the double
// power feat, texts during the finale, the lasting effects switched at each
// turn start, the bucket's sweep target, the magic hat and the cameo.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Records/TrophyInfo.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Collects pointers rather than copies, so a result describes the texts only until they change.
// The tests fetch it again after each hit or Clear().
std::vector<const FloatingText*> Texts(RulesBoard& rb)
{
    std::vector<const FloatingText*> out;
    for (const FloatingText& text : rb.mBoard->GetFloatingTextMgr()->GetTexts())
        out.push_back(&text);
    return out;
}

// A level object with an id, optionally on a mover.
PhysObj* AddTagged(RulesBoard& rb, const char* id, bool withMover, PhysObj* obj = nullptr)
{
    // A caller that needs another kind of object, such as the Poly flipper, passes its own.
    // Otherwise a ten unit horizontal line does.
    if (!obj)
        obj = new Line(0.0f, 0.0f, 10.0f, 0.0f);
    obj->mId = id;
    // The mover matters for flippers: when switched on, one with a mover becomes collidable and
    // one without is only shown.
    if (withMover) {
        obj->mMover = new Mover();
        obj->mMover->mTime = 100;
        obj->mMover->mRadius = 260;
    }
    rb.mBoard->AddObj(obj);
    return obj;
}

// One power peg, a ball ten units above it and a character power for player 0. Power() goes
// straight to DoPowerup, so no ball has to fly and no collision has to be found. Everything is
// counted for player 0.
struct Hit {
    RulesBoard rb;
    // Never put on the board, so it is held here for as long as the board is in use.
    SmartPtr<Ball> ball = new Ball(false);
    Ball* zid = nullptr;

    explicit Hit(int power)
    {
        zid = rb.AddPeg(300.0f, 300.0f, ZIDTYPE_POWERUP);
        rb.mLogic->SetCharacterPower(0, power);
        ball->mX = 300.0f;
        ball->mY = 290.0f;
    }
    // With POWERUP_NONE the hit gives the character power set in the constructor. A spin names its
    // own power, which then replaces the character's.
    void Power(PowerupType type = POWERUP_NONE, bool fromSpin = false)
    {
        // The slot machine context numbers the power pegs of the turn, and a peg hit raises it
        // before DoPowerup reads it: 1 for the first peg, 2 for the second. A spin is no peg hit
        // and leaves it as it is.
        if (!fromSpin)
            rb.mLogic->SetSlotMachineContext(rb.mLogic->SlotMachineContext() + 1);
        rb.mLogic->DoPowerup(ball.get(), zid, type, fromSpin);
    }
    int Turns(PowerupType type) const { return rb.mLogic->PowerTurns(type, 0); }
};

TEST(LogicMgrPowers, TurnsAddedByAFirstAndARepeatHitWithTheirCaptions)
{
    // Turns are stored as a count that each turn start lowers before it tests it. A power that
    // waits for the next turn therefore needs one more than its caption says: guide stores 4, and
    // the next starts see 3, 2 and 1, so it reads "Next 3 Turns". Flippers and pyramid also count
    // the current turn, so for them caption and count agree.
    struct Row {
        PowerupType power;
        int first, again;
        const char* firstText; // caption after the first hit
        const char* againText; // after the second
    };
    // Rows with nullptr expect no caption after a peg hit. Rows with 0 and 0 expect no lasting
    // turns at all.
    const Row rows[] = {
        {POWERUP_GUIDE, 4, 3, "Super Guide\nNext 3 Turns", "Super Guide\nNext 6 Turns"},
        {POWERUP_FLIPPERS, 3, 3, "Flippers\n3 Turns", "Flippers\n6 Turns"},
        {POWERUP_PYRAMID, 5, 5, "Pyramid\n5 Turns", "Pyramid\n10 Turns"},
        {POWERUP_ZENBALL, 2, 1, "ZenBall\nNext Turn", "ZenBall\nNext 2 Turns"},
        {POWERUP_FIREBALL, 2, 1, "Fireball\nNext Turn", "Fireball\nNext 2 Turns"},
        {POWERUP_CHAINLIGHTNING, 2, 1, "Electrobolt\nNext Turn", "Electrobolt\nNext 2 Turns"},
        {POWERUP_SPOOKYBALL, 1, 1, "SpookyBall!", "SpookyBall!"},
        {POWERUP_NUDGE, 1, 1, nullptr, nullptr},
        {POWERUP_TIMEBOMB, 1, 1, nullptr, nullptr},
        {POWERUP_MULTIBALL, 0, 0, nullptr, nullptr},
        {POWERUP_SPACEBLAST, 0, 0, nullptr, nullptr},
        {POWERUP_FLOWERPOWER, 0, 0, nullptr, nullptr},
        {POWERUP_SHOTEXTENDER, 0, 0, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        // A new board for each power, so that no turns or texts carry over from the row before.
        Hit h(r.power);
        h.rb.mLogic->SetSlotMachineContext(0);
        h.Power();
        EXPECT_EQ(h.Turns(r.power), r.first) << r.power;
        std::vector<const FloatingText*> texts = Texts(h.rb);
        if (r.firstText) {
            // Stops the test here when the count is wrong, because the next lines index the first
            // entry.
            ASSERT_EQ(texts.size(), 1u) << r.power;
            EXPECT_EQ(texts[0]->GetRawText(), r.firstText);
            EXPECT_EQ(texts[0]->mAge, -35);
            EXPECT_EQ(texts[0]->mDuration, 150);
            EXPECT_FLOAT_EQ(texts[0]->mVelY, -0.5f);
            EXPECT_EQ(texts[0]->mColor, 0x88FF88);
        } else {
            EXPECT_TRUE(texts.empty()) << r.power;
        }
        // A new turn so that the second hit is no double power.
        h.rb.mLogic->SetSlotMachineContext(0);
        // The first caption would otherwise still be in the list, and the second one could not be
        // checked as the only entry.
        h.rb.mBoard->GetFloatingTextMgr()->Clear();
        h.Power();
        // The turns are kept between the hits and add up. Guide has 4 + 3 = 7 now, which its
        // caption shows as 6.
        EXPECT_EQ(h.Turns(r.power), r.first + r.again) << r.power;
        if (r.againText) {
            ASSERT_EQ(Texts(h.rb).size(), 1u);
            EXPECT_EQ(Texts(h.rb)[0]->GetRawText(), r.againText);
        }
    }
}

TEST(LogicMgrPowers, ShotExtenderHitGivesTheShotBack)
{
    Hit h(POWERUP_SHOTEXTENDER);
    h.Power();
    // The table above expects no turns from this power. The hit is seen in the pending flag
    // instead.
    EXPECT_TRUE(LogicMgrStaging::ShotExtenderPending(*h.rb.mLogic));
}

TEST(LogicMgrPowers, SecondPowerPegOfATurnIsADoublePowerWithItsTextRaised)
{
    // Guide is used because it has a caption, whose height can be compared between the hits.
    Hit h(POWERUP_GUIDE);
    h.Power();
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(*h.rb.mLogic)[DoublePowerup], 0);
    const FloatingText* first = Texts(h.rb).back();
    // Copied before the next hit, since the pointer leads into the manager's own texts, which that
    // hit changes.
    const float firstY = first->mY;
    h.Power();
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(*h.rb.mLogic)[DoublePowerup], 1);
    // The power's caption has to be the last text added by the hit for back() to find it, even
    // when the style shot adds one too.
    const FloatingText* second = Texts(h.rb).back();
    EXPECT_EQ(second->GetRawText(), "Super Guide\nNext 6 Turns");
    // Smaller y is higher on the board, so the second caption stands 40 units above the first.
    EXPECT_FLOAT_EQ(second->mY, firstY - 40.0f);
    // A third in the same turn is no double power any more.
    h.Power();
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(*h.rb.mLogic)[DoublePowerup], 1);
}

TEST(LogicMgrPowers, LuckySpinPowerNeverMakesADoublePower)
{
    Hit h(POWERUP_GUIDE);
    // At 2 a peg hit would count as a double power, so only the fromSpin flag can prevent it here.
    h.rb.mLogic->SetSlotMachineContext(2);
    h.Power(POWERUP_NUDGE, true);
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(*h.rb.mLogic)[DoublePowerup], 0);
    // One text means that the guide, the character's power, was not given along with the spun one.
    ASSERT_EQ(Texts(h.rb).size(), 1u);
    // A spin shows the bare name of the power. The same nudge from a peg hit has no caption, as
    // the table above expects.
    EXPECT_EQ(Texts(h.rb)[0]->GetRawText(), "Nudge!");
    EXPECT_EQ(h.Turns(POWERUP_NUDGE), 1);
    // The nudge is ready at once, in the turn it was won, without waiting for a turn start.
    EXPECT_EQ(LogicMgrStaging::NudgeFrames(*h.rb.mLogic), 100);
}

TEST(LogicMgrPowers, FinaleHidesHitTextsButNotASpinsAndAddsNoPyramid)
{
    Hit h(POWERUP_PYRAMID);
    // The flag is set directly, which spares the test from playing a level to its end.
    LogicMgrStaging::Fever(*h.rb.mLogic) = true;
    h.Power();
    // The finale holds back only what is seen. The turns are still added.
    EXPECT_EQ(h.Turns(POWERUP_PYRAMID), 5);
    EXPECT_TRUE(Texts(h.rb).empty());
    EXPECT_EQ(h.rb.mBoard->GetEffectMgr()->GetEffectByType(Pyramid2), nullptr);
    // Same board, still in the finale: the text now shown is due to the spin alone.
    h.Power(POWERUP_TIMEBOMB, true);
    ASSERT_EQ(Texts(h.rb).size(), 1u);
    EXPECT_EQ(Texts(h.rb)[0]->GetRawText(), "TimeBomb!");

    // The same hit outside the finale does add the effect, so the null check above is not met
    // merely because a pyramid hit never adds one.
    Hit calm(POWERUP_PYRAMID);
    // The rays rise from the level's pyramid bumper.
    SmartPtr<PhysObj> bumper(new PhysObj());
    bumper->mId = "bumperc";
    calm.rb.mBoard->AddObj(bumper.get());
    calm.Power();
    EXPECT_NE(calm.rb.mBoard->GetEffectMgr()->GetEffectByType(Pyramid2), nullptr);
}

TEST(LogicMgrPowers, SpookyBallMarksTheBallAndCoversTheBucket)
{
    Hit h(POWERUP_SPOOKYBALL);
    PhysObj* cover = AddTagged(h.rb, "freeballcover", false);
    // Switched off first, so that the collidable check below proves that the hit turned the cover
    // on.
    cover->SetActive(false);
    h.Power();
    EXPECT_TRUE(h.ball->mWrapPending);
    EXPECT_TRUE(cover->mCollidable);
    EXPECT_NE(h.rb.mBoard->GetEffectMgr()->GetEffectByType(SpookyPoof), nullptr);
    // Eyes on a fresh ball.
    EXPECT_NE(h.rb.mBoard->GetEffectMgr()->GetEffectByType(SpookyEyes), nullptr);
}

TEST(LogicMgrPowers, FlippersAndPyramidSetTheBucketsSweepTarget)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    // Flippers go before the pyramid: with 3 and 5 turns the target is 130, not 200. The pyramid's
    // 200 applies only without flipper turns, and with neither the target is 260.
    struct Row {
        int flippers, pyramid, target;
    };
    for (const Row& r : {Row{3, 0, 130}, Row{3, 5, 130}, Row{0, 5, 200}, Row{0, 0, 260}}) {
        LogicMgrStaging::PowerTurns(l)[POWERUP_FLIPPERS][0] = r.flippers;
        LogicMgrStaging::PowerTurns(l)[POWERUP_PYRAMID][0] = r.pyramid;
        // The target follows from both turn counts, not just from the power passed in. The first
        // row switches the pyramid off and still gets 130, because flipper turns are left.
        l.ActivatePowerup(POWERUP_PYRAMID, r.pyramid > 0);
        EXPECT_EQ(l.BucketRadiusTarget(), r.target) << r.flippers << " " << r.pyramid;
    }
    // Other powers leave it alone.
    LogicMgrStaging::BucketRadiusTarget(l) = 0;
    // Zero is none of the three targets, so any recalculation would show.
    l.ActivatePowerup(POWERUP_NUDGE, true);
    EXPECT_EQ(l.BucketRadiusTarget(), 0);
}

TEST(LogicMgrPowers, TurnStartCountsDownAndSwitchesEveryPower)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    LogicMgrStaging::PowerTurns(l)[POWERUP_FLIPPERS][0] = 2;
    LogicMgrStaging::PowerTurns(l)[POWERUP_NUDGE][0] = 1;
    // Only the player whose turn starts is counted down, so this must still be 4 afterwards.
    LogicMgrStaging::PowerTurns(l)[POWERUP_GUIDE][1] = 4; // the other player's
    LogicMgrStaging::TriplerTurns(l)[0] = 1;
    LogicMgrStaging::HatTurns(l)[0] = 0;
    l.ActivatePowerups();
    // The count falls first and what is left decides: 2 becomes 1, so the flippers stay on and the
    // bucket target is 130. The next start makes it 0 and the target goes back to 260.
    EXPECT_EQ(l.PowerTurns(POWERUP_FLIPPERS, 0), 1);
    EXPECT_EQ(l.PowerTurns(POWERUP_NUDGE, 0), 0);
    EXPECT_EQ(l.PowerTurns(POWERUP_GUIDE, 1), 4);
    EXPECT_EQ(LogicMgrStaging::NudgeFrames(l), 0);
    EXPECT_EQ(l.BucketRadiusTarget(), 130);
    // The tripler works the other way round from the powers: its count of 1 still triples this
    // turn although it has already dropped to 0.
    EXPECT_TRUE(LogicMgrStaging::TripleScore(l));
    EXPECT_EQ(LogicMgrStaging::TriplerTurns(l)[0], 0);
    EXPECT_FALSE(l.MagicHat());
    l.ActivatePowerups();
    EXPECT_EQ(l.PowerTurns(POWERUP_FLIPPERS, 0), 0);
    EXPECT_EQ(l.BucketRadiusTarget(), 260);
}

TEST(LogicMgrPowers, AllCountsZeroSwitchesEverythingOff)
{
    // The loop covers both trophy settings, because a challenge can keep the bucket covered when
    // no power asks for it.
    for (bool covered : {false, true}) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        TrophyInfo trophy;
        trophy.mFreeballCovered = covered;
        PlayFieldStaging::SetTrophy(*rb.mBoard, &trophy);
        // Two objects share the id, so every match has to be switched off, not just the first one
        // found.
        PhysObj* flipper = AddTagged(rb, "flipper", true);
        PhysObj* fixedFlipper = AddTagged(rb, "flipper", false);
        PhysObj* cover = AddTagged(rb, "freeballcover", false);
        // Starts above zero so that the reset can be seen. The pyramid below is added for the same
        // reason.
        LogicMgrStaging::NudgeFrames(l) = 100;
        rb.mBoard->GetEffectMgr()->AddPyramid(10.0f, 10.0f, false);
        l.ActivatePowerups();
        EXPECT_FALSE(flipper->mVisible);
        EXPECT_FALSE(fixedFlipper->mCollidable);
        EXPECT_EQ(LogicMgrStaging::NudgeFrames(l), 0);
        EXPECT_EQ(rb.mBoard->GetEffectMgr()->GetEffectByType(Pyramid), nullptr);
        // With no power left the cover follows the trophy: on in the second pass, off in the
        // first.
        EXPECT_EQ(cover->mCollidable, covered);
        EXPECT_FALSE(rb.mBoard->GetGun()->mDoBouncyGuide);
        // Locals are destroyed in reverse order, the trophy before the board, so the board is made
        // to let go of it first.
        PlayFieldStaging::SetTrophy(*rb.mBoard, nullptr);
    }
}

TEST(LogicMgrPowers, FlippersOnInAShotFlashAndShowTheHintToAHuman)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    // Kept as a Poly pointer because the flash counter is read through it below.
    Poly* poly = new Poly();
    AddTagged(rb, "flipper", true, poly);
    PhysObj* line = AddTagged(rb, "flipper", false);
    // The state has to be set before the power is switched on, since the flash belongs to flippers
    // that appear in the middle of a shot.
    l.SetState(LOGICSTATE_SHOT);
    LogicMgrStaging::PowerTurns(l)[POWERUP_FLIPPERS][0] = 3;
    l.ActivatePowerup(POWERUP_FLIPPERS, true);
    EXPECT_EQ(poly->mFlashCounter, 180);
    EXPECT_TRUE(poly->mCollidable);
    EXPECT_TRUE(line->mVisible);
    EXPECT_FALSE(line->mCollidable); // no mover: only a picture
    EXPECT_TRUE(LogicMgrStaging::ShowFlipHint(l));

    // With a computer player on turn nobody has to be told how to flip, so the hint stays off.
    RulesBoard computer;
    computer.mLogic->SetComputer(0, true);
    computer.mLogic->ActivatePowerup(POWERUP_FLIPPERS, true);
    EXPECT_FALSE(LogicMgrStaging::ShowFlipHint(*computer.mLogic));
}

TEST(LogicMgrPowers, GuideAndFireballActOnlyOutsideTheShot)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    PhysObj* cover = AddTagged(rb, "freeballcover", false);
    // The cover stands for the fireball here. It starts switched off so that both the refused and
    // the accepted call can be told apart.
    cover->SetActive(false);
    l.SetState(LOGICSTATE_SHOT);
    l.ActivatePowerup(POWERUP_GUIDE, true);
    l.ActivatePowerup(POWERUP_FIREBALL, true);
    EXPECT_FALSE(rb.mBoard->GetGun()->mDoBouncyGuide);
    EXPECT_FALSE(cover->mCollidable);
    // The same two calls now take effect, so only the state makes the difference. It fits the
    // captions of both powers, which promise them for the next turn.
    l.SetState(LOGICSTATE_PRESHOT);
    l.ActivatePowerup(POWERUP_GUIDE, true);
    l.ActivatePowerup(POWERUP_FIREBALL, true);
    EXPECT_TRUE(rb.mBoard->GetGun()->mDoBouncyGuide);
    EXPECT_TRUE(cover->mCollidable);
}

TEST(LogicMgrPowers, HatGoesOnTheLoadedBall)
{
    RulesBoard rb;
    rb.mBoard->Reload();
    // A raw pointer, good only while the gun holds the ball. It must not be read once mBall is
    // cleared below.
    Ball* ball = rb.mBoard->GetGun()->mBall.get();
    ASSERT_TRUE(ball);
    rb.mLogic->SetWearHat(true);
    EXPECT_TRUE(rb.mLogic->WearsHat());
    EXPECT_TRUE(ball->mWearsHat);
    rb.mLogic->SetWearHat(false);
    EXPECT_FALSE(ball->mWearsHat);
    // Without a loaded ball only the flag changes.
    rb.mBoard->GetGun()->mBall = nullptr;
    rb.mLogic->SetWearHat(true);
    EXPECT_TRUE(rb.mLogic->WearsHat());
}

// Balls on both sides leave no free side, so there is no cameo. Balls at 100 and 250 send it to
// the right, balls at 400 and 500 to the left, and with no balls at all these settings give the
// left.
TEST(LogicMgrPowers, CameoComesFromTheSideAwayFromTheBalls)
{
    struct Row {
        std::vector<float> xs;
        bool shown, right;
    };
    const Row rows[] = {
        {{150.0f, 450.0f}, false, false},
        {{100.0f, 250.0f}, true, true},
        {{400.0f, 500.0f}, true, false},
        {{}, true, false},
    };
    for (const Row& r : rows) {
        RulesBoard rb;
        for (float x : r.xs) {
            Ball* ball = new Ball(false);
            ball->SetPos(x, 300.0f);
            rb.mBoard->AddObj(ball);
        }
        // Fixes the shot's random number so that the color is known: 300 % 255 = 45.
        LogicMgrStaging::ShotRand2(*rb.mLogic) = 300;
        rb.mLogic->DoDunro(false);
        Effect* dunro = rb.mBoard->GetEffectMgr()->GetEffectByType(DunroCameo);
        // An assertion, because the lines below read the effect whenever one is expected.
        ASSERT_EQ(dunro != nullptr, r.shown);
        EXPECT_EQ(LogicMgrStaging::DunroShown(*rb.mLogic), r.shown);
        if (!dunro)
            continue;
        EXPECT_EQ(dunro->mVariant == 1, r.right);
        EXPECT_EQ(dunro->mColor, 300 % 255);
        EXPECT_EQ(dunro->mTick, -30);
    }
}

TEST(LogicMgrPowers, CameoOncePerShotUnlessForcedAndNeverInTheFinale)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    l.DoDunro(false);
    // Removes the first cameo, so that one found after the second call could only be new.
    rb.mBoard->GetEffectMgr()->EraseAllOfType(DunroCameo);
    l.DoDunro(false);
    EXPECT_EQ(rb.mBoard->GetEffectMgr()->GetEffectByType(DunroCameo), nullptr);
    // Forcing skips the once per shot rule, but not the finale rule checked below.
    l.DoDunro(true);
    EXPECT_NE(rb.mBoard->GetEffectMgr()->GetEffectByType(DunroCameo), nullptr);

    RulesBoard fever;
    LogicMgrStaging::Fever(*fever.mLogic) = true;
    fever.mLogic->DoDunro(true);
    EXPECT_EQ(fever.mBoard->GetEffectMgr()->GetEffectByType(DunroCameo), nullptr);
}

} // namespace
