// The rules manager's lifecycle: construction, the resets, the level start
// and the shared ball count.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "Galvor/Records/TrophyInfo.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

TEST(LogicMgr, NewRulesRestInTheirResetValues)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    EXPECT_EQ(l.State(), LOGICSTATE_NONE);
    EXPECT_EQ(LogicMgrStaging::AimX(l), 400);
    EXPECT_EQ(LogicMgrStaging::AimY(l), 300);
    // 4.712389 is 3/2 pi, an angle in radians.
    EXPECT_FLOAT_EQ(LogicMgrStaging::OtherAimAngle(l), 4.712389f);
    EXPECT_EQ(LogicMgrStaging::SlotResult(l)[0], -1);
    EXPECT_EQ(LogicMgrStaging::SlotResult(l)[1], -1);
    EXPECT_EQ(LogicMgrStaging::ZenValue(l), -1);
    EXPECT_EQ(l.CharacterPower(0), 1);
    EXPECT_EQ(l.CharacterPower(1), 1);
    EXPECT_EQ(l.PlayerName(0), "Player1");
    EXPECT_EQ(l.PlayerName(1), "Player2");
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l).size(), 24u);
    EXPECT_FLOAT_EQ(LogicMgrStaging::WheelStep(l), 0.1f);
    // Room for 60000 positions is reserved up front, so the log can grow that far without being
    // moved. The check is for at least that many, because reserve may give more.
    EXPECT_GE(LogicMgrStaging::BallPosLog(l).capacity(), 60000u);
}

TEST(LogicMgr, RulesWithoutAFieldConstructAndClear)
{
    // The constructor accepts null for the board, so whatever Clear runs must test for a board
    // before using it, on the full and the partial path alike.
    LogicMgr l(nullptr);
    LogicMgrStaging::ShotScore(l) = 500;
    l.SetState(LOGICSTATE_SHOT);
    for (bool full : {false, true}) {
        l.Clear(full, false);
        EXPECT_EQ(l.State(), LOGICSTATE_NONE);
        EXPECT_EQ(l.ShotScore(), 0);
    }
}

// A partial clear drops what belongs to the shot and the level but keeps score, balls, duel mode
// and hat. A full clear resets score, balls and duel mode as well.
TEST(LogicMgr, ClearKeepsThePlayersOfTheGameUnlessFull)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    LogicMgrStaging::Score(l)[0] = 1200;
    l.SetBalls(0, 4);
    l.SetDuel(true);
    LogicMgrStaging::ShotScore(l) = 500;
    l.SetWearHat(true);
    LogicMgrStaging::PowerTurns(l)[POWERUP_GUIDE][0] = 3;
    GameStats played = l.PlayerStats(0);
    played.mShots = 7;
    LogicMgrStaging::PlayerStats(l)[0] = played;
    l.SetState(LOGICSTATE_SHOT);
    l.Clear(false, false);
    EXPECT_EQ(l.State(), LOGICSTATE_NONE);
    EXPECT_EQ(l.Score(0), 1200);
    // The score kept over the clear becomes the starting score of the next level.
    EXPECT_EQ(l.LevelStartScore(0), 1200);
    EXPECT_EQ(l.Balls(0), 4);
    EXPECT_TRUE(l.IsDuel());
    EXPECT_TRUE(l.WearsHat());
    EXPECT_EQ(l.ShotScore(), 0);
    EXPECT_EQ(l.PowerTurns(POWERUP_GUIDE, 0), 0);
    EXPECT_EQ(l.PlayerStats(0).mShots, 0);
    l.Clear(true, false);
    EXPECT_EQ(l.Score(0), 0);
    EXPECT_EQ(l.Balls(0), 0);
    EXPECT_FALSE(l.IsDuel());
}

TEST(LogicMgr, ChallengeGravityLastsForTheLevelOnly)
{
    RulesBoard rb;
    rb.AddPeg(100.0f, 100.0f, ZIDTYPE_GOAL);
    Ball* power = rb.AddPeg(140.0f, 100.0f, ZIDTYPE_POWERUP);
    TrophyInfo trophy;
    trophy.mGravityFactor = 2.0f;
    trophy.mSpeedFactor = 1.5f;
    trophy.mPowerTurns[POWERUP_GUIDE] = 2;
    trophy.mHatTurns = 1;
    trophy.mNoPowerupPegs = true;
    // Has to come before StartLevel, which applies the trophy's factors, turns and peg rule while
    // it sets the level up.
    PlayFieldStaging::SetTrophy(*rb.mBoard, &trophy);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    // The field's pull doubles for the balls already in and those added.
    EXPECT_FLOAT_EQ(rb.mBoard->GetGravity(), 0.1f);
    EXPECT_FLOAT_EQ(power->mGravity, 0.1f);
    Ball* extra = new Ball(false);
    rb.mBoard->AddObj(extra);
    EXPECT_FLOAT_EQ(extra->mGravity, 0.1f);
    // A factor of 1.5 gives 6, from a plain speed of 4.
    EXPECT_FLOAT_EQ(rb.mBoard->GetGun()->mSpeed, 6.0f);
    EXPECT_EQ(l.PowerTurns(POWERUP_GUIDE, 0), 2);
    EXPECT_EQ(l.PowerTurns(POWERUP_GUIDE, 1), 2);
    EXPECT_EQ(LogicMgrStaging::HatTurns(l)[0], 1);
    EXPECT_EQ(power->mZidInfo->mZidType, ZIDTYPE_NORMAL);
    l.Clear(false, false);
    EXPECT_FLOAT_EQ(rb.mBoard->GetGravity(), PhysObj::mDefaultGravity);
    EXPECT_FLOAT_EQ(extra->mGravity, PhysObj::mDefaultGravity);
    // The trophy is declared after rb and so is destroyed first; the board must not be left with a
    // pointer to it.
    PlayFieldStaging::SetTrophy(*rb.mBoard, nullptr);
}

// The first starter depends on the seed, so several are tried. Whoever begins, the next level must
// go to the other player.
TEST(LogicMgr, DuelStartersAlternateAfterARandomFirst)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        RulesBoard rb(seed);
        rb.AddPeg(100.0f, 100.0f, ZIDTYPE_GOAL);
        LogicMgr& l = *rb.mLogic;
        l.SetDuel(true);
        std::vector<int> starters;
        for (int level = 0; level < 4; ++level) {
            l.InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
            starters.push_back(l.CurPlayer());
        }
        for (size_t i = 1; i < starters.size(); ++i)
            EXPECT_NE(starters[i], starters[i - 1]) << "seed " << seed << " level " << i;
    }
}

TEST(LogicMgr, LevelWithoutPegsStaysOutOfTheIntro)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    rb.mBoard->GetInterfaceMgr()->SetNumBalls(3);
    l.InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
    // The rules get their 10 balls even so, while the tube keeps the 3 set above, since a level
    // without pegs does not go on to its intro.
    EXPECT_EQ(l.Balls(0), 10);
    EXPECT_EQ(l.State(), LOGICSTATE_NONE);
    EXPECT_EQ(rb.mBoard->GetInterfaceMgr()->GetNumBalls(), 3);
}

TEST(LogicMgr, RestoredGameKeepsItsZidKinds)
{
    RulesBoard rb;
    Ball* a = rb.AddPeg(100.0f, 100.0f, ZIDTYPE_GOAL);
    Ball* b = rb.AddPeg(140.0f, 100.0f, ZIDTYPE_NORMAL);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    // Kinds changed since the level began (as a saved game holds them).
    b->SetZidType(ZIDTYPE_SCORE);
    a->mZidInfo->mHitAge = 40;
    a->mZidInfo->mFlashCounter = 7;
    // Starts the level over on the pegs as they are. Dealing out the kinds anew could lose the
    // ZIDTYPE_SCORE that b has by now.
    l.ReInitLevel();
    EXPECT_EQ(b->mZidInfo->mZidType, ZIDTYPE_SCORE);
    // The records are reset for the new start.
    EXPECT_EQ(a->mZidInfo->mHitAge, 0);
    EXPECT_EQ(a->mZidInfo->mFlashCounter, 0);
    EXPECT_EQ(l.Pegs().size(), 2u);
    EXPECT_EQ(l.Balls(0), 10);
}

// The objects go in as flipperA, fever, flipperB, peg and must come out as fever, peg, flipperA,
// flipperB. The move has to be stable, or the flippers could trade places.
TEST(LogicMgr, FlippersGoLastInBoardOrderAndDuelFeverBucketsAreHalved)
{
    RulesBoard rb;
    PhysObj* flipperA = new Line(0.0f, 0.0f, 10.0f, 0.0f);
    flipperA->mId = "flipper";
    rb.mBoard->AddObj(flipperA);
    Hole* fever = new Hole();
    fever->mId = "fever";
    // An odd score shows the rounding: 50001 / 2 is 25000 in whole numbers.
    fever->mScore = 50001;
    rb.mBoard->AddObj(fever);
    PhysObj* flipperB = new Line(0.0f, 10.0f, 10.0f, 10.0f);
    flipperB->mId = "flipper";
    rb.mBoard->AddObj(flipperB);
    rb.AddPeg(100.0f, 100.0f, ZIDTYPE_GOAL);
    rb.StartLevel(true);
    auto& objects = rb.mBoard->Objects();
    // Has to stop the test on failure, since stepping three places into a shorter list is
    // undefined.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(std::next(objects.begin(), 2)->get(), flipperA);
    EXPECT_EQ(std::next(objects.begin(), 3)->get(), flipperB);
    EXPECT_EQ(fever->mScore, 25000);
}

// The rules' count and the tube's count have to move together, with either value of the last
// argument.
TEST(LogicMgr, BallCountNeverDropsBelowZero)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    InterfaceMgr& tube = *rb.mBoard->GetInterfaceMgr();
    l.IncNumBalls(-1, 0, true);
    EXPECT_EQ(l.Balls(0), 0);
    EXPECT_EQ(tube.GetNumBalls(), 0);
    l.IncNumBalls(2, 0, false);
    EXPECT_EQ(l.Balls(0), 2);
    EXPECT_EQ(tube.GetNumBalls(), 2);
    l.IncNumBalls(1, 0, true);
    EXPECT_EQ(l.Balls(0), 3);
    EXPECT_EQ(tube.GetNumBalls(), 3);
    // 3 - 5 is held at 0 instead of becoming -2.
    l.IncNumBalls(-5, 0, false);
    EXPECT_EQ(l.Balls(0), 0);
}

} // namespace
