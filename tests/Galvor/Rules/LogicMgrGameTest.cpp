// Whole turns of a small level played headless, update by update, and the
// same game played twice from one seed.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Screen points the launcher aims at: into the pegs on the left, into the
// empty right half, and straight down into the bucket.
const int AIM_PEGS_X = 200, AIM_PEGS_Y = 300;
// Each pair serves as a target for Aim or MouseMove. The tests rely on the outcome of a shot at
// it, not on the exact flight, so moving pegs in BuildLevel can turn a miss into a hit and fail
// several of them.
const int AIM_EMPTY_X = 700, AIM_EMPTY_Y = 500;
const int AIM_BUCKET_X = 400, AIM_BUCKET_Y = 500;

// The peg sets are filled before anything can be seen: 9 goal pegs and 11 others make up the 20,
// while every one of them is still hidden.
TEST(LogicMgrGame, LevelStartsWithItsBallsAndRevealsThePegsOneByOne)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    EXPECT_EQ(l.Balls(0), 10);
    EXPECT_EQ(l.State(), LOGICSTATE_INITLEVEL);
    EXPECT_EQ(l.Pegs().size(), 20u);
    EXPECT_EQ(l.LeftGoalPegs().size(), 9u);
    EXPECT_EQ(l.LeftOtherPegs().size(), 11u);
    EXPECT_EQ(LogicMgrStaging::ScoreMult(l), 3); // 9 goal pegs left
    EXPECT_EQ(rb.mBoard->GetInterfaceMgr()->GetNumBalls(), 10);
    for (const SmartPtr<PhysObj>& peg : l.Pegs())
        EXPECT_FALSE(peg->mVisible);
    // The intro shows one peg per update, so 5 steps leave 5 of the 20 visible. The loop counts
    // them by adding up the flags.
    rb.Step(5);
    int shown = 0;
    for (const SmartPtr<PhysObj>& peg : l.Pegs())
        shown += peg->mVisible;
    EXPECT_EQ(shown, 5);
    // The intro waits for the balls dropped into the tube to settle.
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }, 400));
    // The first ball travels to the launcher and leaves the tube within 61 steps.
    EXPECT_EQ(l.GunLoadState(), 1);
    // CanFire is already true while the load state is still 1, so it does not mean that a tap
    // would fire. Taps depend on the load state reaching 0.
    EXPECT_TRUE(rb.mBoard->GetGun()->CanFire());
    EXPECT_TRUE(rb.RunUntil([&] { return rb.mBoard->GetInterfaceMgr()->GetNumBalls() == 9; }, 61));
}

// The balls are counted per player, and a duel deals 6 to each instead of the 10 of a single game.
TEST(LogicMgrGame, DuelGivesEachPlayerSixBalls)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel(true);
    EXPECT_EQ(rb.mLogic->Balls(0), 6);
    EXPECT_EQ(rb.mLogic->Balls(1), 6);
    EXPECT_EQ(LogicMgrStaging::ExtraPowerupPegs(*rb.mLogic), 1);
}

// Follows one shot from tap to launch. The tap only sets a request, the next update turns it into
// a pending shot with a countdown of 8, and 8 more updates run that down, so the ball leaves 9
// updates after the tap.
TEST(LogicMgrGame, FireWaitsForTheLoadAndTheCountdown)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }));
    // An automatic tap while the ball is still on its way does nothing (a
    // person's is kept until the ball is loaded).
    l.MouseDown(0, 0, 1, false, true);
    EXPECT_FALSE(l.FireRequested());
    EXPECT_FALSE(LogicMgrStaging::FireWhenLoaded(l));
    // Reaching PRESHOT is not enough to fire: the state begins with the ball still on its way, and
    // load state 0 marks it as loaded.
    ASSERT_TRUE(rb.RunUntil([&] { return l.GunLoadState() == 0; }, 200));
    EXPECT_EQ(PlayFieldStaging::FireHint(*rb.mBoard), 1);
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_TRUE(l.FireRequested());
    rb.Step();
    EXPECT_TRUE(l.FirePending());
    EXPECT_EQ(l.FireCountdown(), 8);
    EXPECT_EQ(rb.CountSound(Res().SOUND_CANNONCOCK), 1);
    // The launcher fires in the update in which the countdown runs out.
    rb.Step(7);
    EXPECT_EQ(l.State(), LOGICSTATE_PRESHOT);
    rb.Step();
    EXPECT_EQ(l.State(), LOGICSTATE_SHOT);
    EXPECT_FALSE(rb.mBoard->GetGun()->CanFire());
    ASSERT_EQ(rb.mBoard->Balls().size(), 1u);
    EXPECT_EQ(rb.mBoard->Balls().front()->mBallKey, 0);
    EXPECT_EQ(l.Balls(0), 9);
    EXPECT_EQ(l.PlayerStats(0).mShots, 1);
    EXPECT_EQ(rb.CountSound(Res().SOUND_CANNONSHOT), 1);
    EXPECT_EQ(rb.mBoard->SyncPoints().size(), 1u);
}

TEST(LogicMgrGame, ShotIntoThePegsScoresTalliesAndRemovesThem)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    rb.Aim(AIM_PEGS_X, AIM_PEGS_Y);
    ASSERT_TRUE(rb.Fire());
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() != LOGICSTATE_SHOT; }));
    ASSERT_EQ(l.State(), LOGICSTATE_POSTSHOT);
    // Read the hit count now, because it is back at 0 once the turn is finished. The same number
    // must later match the pop sounds.
    const int hits = LogicMgrStaging::PegsHitCount(l);
    ASSERT_GT(hits, 0);
    EXPECT_TRUE(LogicMgrStaging::HitGoalZid(l));
    EXPECT_GE(l.ShotScore(), LogicMgrStaging::ShotZidPoints(l));
    // A hit may play one of four sounds, so only their sum can be compared with the number of
    // hits.
    EXPECT_EQ(rb.CountSound(Res().SOUND_PEGHIT) + rb.CountSound(Res().SOUND_PEGHIT_HIGH) +
                  rb.CountSound(Res().SOUND_PEGHIT2) + rb.CountSound(Res().SOUND_PEGHIT3),
              hits);
    FloatingText* scoreLine = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::ScoreTextId(l));
    ASSERT_NE(scoreLine, nullptr);
    // Both scores are taken before the tally ends. The shot's points reach the player's score only
    // by the end of POSTSHOT, together with the style score, while the best shot is recorded
    // without the style score.
    const int shotScore = l.ShotScore();
    const int before = l.Score(0);
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() != LOGICSTATE_POSTSHOT; }));
    EXPECT_EQ(l.State(), LOGICSTATE_POSTPOSTSHOT);
    EXPECT_TRUE(LogicMgrStaging::HitPegs(l).empty());
    EXPECT_EQ(rb.CountSound(Res().SOUND_PEGPOP), hits);
    EXPECT_EQ(scoreLine->GetRawText(), WStringToString(CommaSeperate(shotScore)));
    EXPECT_EQ(l.Score(0), before + shotScore + LogicMgrStaging::StyleScore(l));
    EXPECT_EQ(l.PlayerStats(0).mBestShot, shotScore);
    ASSERT_TRUE(rb.FinishTurn());
    EXPECT_EQ(l.State(), LOGICSTATE_PRESHOT);
    EXPECT_EQ(l.ShotScore(), 0);
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(l), 0);
    EXPECT_EQ(l.Balls(0), 9);
}

TEST(LogicMgrGame, BucketCatchGivesTheBallBack)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    rb.Aim(AIM_BUCKET_X, AIM_BUCKET_Y);
    ASSERT_TRUE(rb.Fire());
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() != LOGICSTATE_SHOT; }));
    EXPECT_TRUE(LogicMgrStaging::GotFreeBall(l));
    // Firing took the count from 10 to 9 and the catch put it back to 10, already by the time the
    // shot state ends.
    EXPECT_EQ(l.Balls(0), 10);
    EXPECT_EQ(rb.CountSound(Res().SOUND_FREEBALL), 1);
    EXPECT_EQ(l.PlayerStats(0).mFreeBalls[0], 1);
    ASSERT_TRUE(rb.FinishTurn());
    // A catch is no total miss.
    EXPECT_FALSE(LogicMgrStaging::TotalMissShown(l));
    EXPECT_EQ(rb.CountSound(Res().SOUND_COINSPIN), 0);
}

TEST(LogicMgrGame, TotalMissFlipsTheCoin)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    rb.Aim(AIM_EMPTY_X, AIM_EMPTY_Y);
    ASSERT_TRUE(rb.Fire());
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_TOTALMISS; }));
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(l), 0);
    EXPECT_TRUE(LogicMgrStaging::TotalMissShown(l));
    EXPECT_EQ(rb.CountSound(Res().SOUND_COINSPIN), 1);
    Effect* coin = rb.mBoard->GetEffectMgr()->GetEffectByType(CoinFlip);
    ASSERT_NE(coin, nullptr);
    const bool wins = l.GetTotalMissIsFreeBall();
    // The coin is decided by the shot's own random number, not by the animation. Remainders 0 to
    // 60 win, which is 61 of 100: 60 gives the ball back and 61 does not.
    EXPECT_EQ(wins, LogicMgrStaging::ShotRand2(l) % 100 <= 60);
    ASSERT_TRUE(rb.FinishTurn());
    EXPECT_EQ(l.Balls(0), wins ? 10 : 9);
    EXPECT_EQ(rb.CountSound(wins ? Res().SOUND_FREEBALL : Res().SOUND_COINSPIN_NO), 1);
}

// Plays the scripted game: the same aims in turn until the level ends.
std::vector<uint64_t> PlayScriptedGame(uint32_t seed, bool duel, int* shotsOut)
{
    RulesBoard rb(seed);
    rb.BuildLevel();
    rb.StartLevel(duel);
    LogicMgr& l = *rb.mLogic;
    const int aims[][2] = {
        {AIM_PEGS_X, AIM_PEGS_Y}, {AIM_EMPTY_X, AIM_EMPTY_Y}, {170, 260}, {AIM_BUCKET_X, 400}, {250, 330}};
    std::vector<uint64_t> hashes;
    int shots = 0;
    while (l.State() != LOGICSTATE_LEVELDONE && shots < 40) {
        // Whose turn it is goes into the sequence before each shot, so two duels that differ only
        // in the order of players do not compare equal.
        if (duel)
            hashes.push_back(static_cast<uint64_t>(l.CurPlayer()));
        const int* aim = aims[shots % 5];
        // The aim gets an update of its own before the press, because the press stores its own
        // coordinates, here 0, 0, as the aim point.
        l.MouseMove(aim[0], aim[1]);
        rb.mBoard->Update();
        hashes.push_back(TandoTest::HashRulesState(rb));
        // These waiting updates are not hashed. If the launcher never gets loaded, the game stops
        // here and returns what it has so far.
        if (!rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT && l.GunLoadState() == 0; }))
            break;
        l.MouseDown(0, 0, 1, false, false);
        l.MouseUp(0, 0, 1, false);
        ++shots;
        for (int i = 0; i < 20000; ++i) {
            rb.mBoard->Update();
            hashes.push_back(TandoTest::HashRulesState(rb));
            // Right after the tap the state is still PRESHOT while the countdown runs, but with
            // load state 0. Load state 1 therefore marks the next turn, whose ball is only on its
            // way.
            if ((l.State() == LOGICSTATE_PRESHOT && l.StateFrame() > 0 && l.GunLoadState() == 1) ||
                l.State() == LOGICSTATE_LEVELDONE)
                break;
        }
    }
    *shotsOut = shots;
    return hashes;
}

TEST(LogicMgrGame, SameSeedAndTapsGiveTheSameGame)
{
    for (bool duel : {false, true}) {
        int shotsA = 0, shotsB = 0;
        std::vector<uint64_t> a = PlayScriptedGame(20261212, duel, &shotsA);
        std::vector<uint64_t> b = PlayScriptedGame(20261212, duel, &shotsB);
        // The least number of shots is the number of balls dealt: 10 alone, or 2 times 6 in a
        // duel. Balls won back can only add to it.
        EXPECT_GE(shotsA, duel ? 12 : 10);
        EXPECT_EQ(shotsA, shotsB);
        // The sizes must agree before the loop, which indexes both sequences by the length of the
        // first.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i], b[i]) << (duel ? "duel" : "single") << " update " << i;
    }
}

// The flights are made of IEEE basic operations only, so the whole game is
// the same on every build and machine; any change of one bit in it changes
// this number.
TEST(LogicMgrGame, ScriptedGameIsBitIdenticalToTheStoredGame)
{
    int shots = 0;
    const std::vector<uint64_t> hashes = PlayScriptedGame(20261212, false, &shots);
    TandoTest::StateHash all;
    for (uint64_t h : hashes)
        all.Mix(h);
    // A deliberate change to the rules, the fixture level or what HashRulesState covers also needs
    // a new number here. The failure message prints it in hex, with the shot count.
    const uint64_t STORED = 0x8bbf686eb5569daaull;
    EXPECT_EQ(all.Get(), STORED) << std::hex << "0x" << all.Get() << std::dec << " after " << shots << " shots";
}

TEST(LogicMgrGame, LauncherKeepsTheLastShotForItsFirst150Updates)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    rb.Aim(AIM_EMPTY_X, AIM_EMPTY_Y);
    ASSERT_TRUE(rb.Fire());
    Gun& gun = *rb.mBoard->GetGun();
    EXPECT_EQ(gun.mLastShotSpeed, 4.0f);
    // The ball is held where it is, so the shot lasts.
    rb.mBoard->Balls().front()->mStationary = true;
    // Checks both sides of the limit: the speed is still kept at frame 150 and cleared by the very
    // next update.
    ASSERT_TRUE(rb.RunUntil([&] { return l.StateFrame() == 150; }));
    EXPECT_EQ(gun.mLastShotSpeed, 4.0f);
    rb.Step();
    EXPECT_EQ(gun.mLastShotSpeed, 0.0f);
}

TEST(LogicMgrGame, LevelEndsWhenTheBallsRunOut)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    int shots = 0;
    // The number of turns is not fixed, since each won coin adds one: 10 balls with 5 given back
    // make 15 shots. The cap of 30 ends a run that would go on, and the state check after the loop
    // then fails.
    while (l.State() != LOGICSTATE_LEVELDONE && shots < 30) {
        rb.Aim(AIM_EMPTY_X, AIM_EMPTY_Y);
        ASSERT_TRUE(rb.Fire());
        ++shots;
        ASSERT_TRUE(rb.FinishTurn());
    }
    EXPECT_EQ(l.State(), LOGICSTATE_LEVELDONE);
    EXPECT_EQ(l.Balls(0), 0);
    EXPECT_EQ(rb.mBoard->GetEndLevelMode(), EndLevelMode::Plain);
    // Every total miss took a ball and the coin gave some back.
    EXPECT_GE(shots, 10);
    EXPECT_EQ(l.PlayerStats(0).mShots, shots);
}

} // namespace
