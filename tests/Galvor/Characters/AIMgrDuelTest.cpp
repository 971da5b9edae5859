// A duel against the computer played to its end, headless, on a level of the
// generated bundle: the person's shots are taps at fixed aims, the computer
// searches, turns and fires its own. The same duel from the same seed ends
// with the same scores. Under the driver that plays the person's turns the
// search takes those as well.

#include "Galvor/Characters/AIMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/App/AutoplayDriver.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/AIMgrStaging.h"
#include "support/BundleLevelFixture.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

const char* const DUEL_LEVEL = "arches_1";

struct DuelResult {
    bool ended = false;
    int scores[2] = {0, 0};
    int shots[2] = {0, 0};
    int computerSearches = 0;
};

DuelResult PlayDuel(uint32_t seed)
{
    DuelResult result;
    RulesBoard rb(seed);
    Board& b = *rb.mBoard;
    LogicMgr& l = *rb.mLogic;
    l.SetDuel(true);
    if (!b.LoadLevel(Board::MakeLevelPath(DUEL_LEVEL)))
        return result;
    l.SetComputer(1, true);
    l.SetComputerSkill(1, 1);
    // The person's taps: aims across the field, one per shot.
    const int aims[][2] = {{250, 330}, {550, 330}, {330, 400}, {470, 400}, {180, 450}, {620, 450}};
    int personShots = 0;
    bool searching = false;
    for (int i = 0; i < 200000 && l.State() != LOGICSTATE_LEVELDONE; ++i) {
        if (l.State() == LOGICSTATE_PRESHOT && !l.IsComputerTurn() && l.GunLoadState() == 0 && l.StateFrame() > 5 &&
            !l.FirePending()) {
            const int* aim = aims[personShots % 6];
            l.MouseMove(aim[0], aim[1]);
            rb.Step();
            l.MouseDown(0, 0, 1, false, false);
            l.MouseUp(0, 0, 1, false);
            ++personShots;
        }
        const bool thinking = b.GetAIMgr()->IsThinking();
        if (thinking && !searching)
            ++result.computerSearches;
        searching = thinking;
        rb.Step();
    }
    result.ended = l.State() == LOGICSTATE_LEVELDONE;
    for (int p = 0; p < 2; ++p) {
        result.scores[p] = l.Score(p);
        result.shots[p] = l.PlayerStats(p).mShots;
    }
    return result;
}

class AIMgrDuelTest : public TandoTest::BundleLevelFixture {
protected:
    AIMgrDuelTest()
        : BundleLevelFixture(DUEL_LEVEL)
    {
    }
};

TEST_F(AIMgrDuelTest, DuelAgainstTheComputerPlaysToItsEndAndRepeats)
{
    const DuelResult first = PlayDuel(4357);
    ASSERT_TRUE(first.ended);
    // Each player has six balls; free balls may add shots.
    EXPECT_GE(first.shots[0], 6);
    EXPECT_GE(first.shots[1], 6);
    EXPECT_EQ(first.computerSearches, first.shots[1]);
    EXPECT_GT(first.scores[1], 0);

    const DuelResult again = PlayDuel(4357);
    ASSERT_TRUE(again.ended);
    EXPECT_EQ(again.scores[0], first.scores[0]);
    EXPECT_EQ(again.scores[1], first.scores[1]);
    EXPECT_EQ(again.shots[1], first.shots[1]);
}

// The first turn of a single game on the duel's level: whether the search
// ran, where it left the launcher, and whether a shot left on its own or
// after the player's FIRE.
struct FirstTurn {
    bool searched = false;
    bool aimed = false;
    float aim = 0.0f;
    float chosen = 0.0f;
    bool firedAlone = false;
    bool firedOnFire = false;
    float shotAngle = 0.0f;
};

FirstTurn PlayFirstTurn(bool computerFirst, const AutoplayDriver* driver)
{
    FirstTurn result;
    RulesBoard rb(4357);
    Board& b = *rb.mBoard;
    LogicMgr& l = *rb.mLogic;
    if (!b.LoadLevel(Board::MakeLevelPath(DUEL_LEVEL)))
        return result;
    if (computerFirst) {
        l.SetComputer(0, true);
        l.SetComputerSkill(0, 10);
    }
    // Time for a search and its turn of the launcher, and more.
    for (int i = 0; i < 2000 && l.State() != LOGICSTATE_SHOT; ++i) {
        result.searched = result.searched || b.GetAIMgr()->IsThinking();
        rb.Step();
    }
    result.aimed = driver && driver->Aimed(b);
    result.aim = b.GetGun()->mAngle;
    result.chosen = AIMgrStaging::ChosenAngle(*b.GetAIMgr());
    result.firedAlone = l.State() == LOGICSTATE_SHOT;
    if (!result.firedAlone && l.GunLoadState() == 0) {
        // FIRE, as the overlay's button passes it on.
        l.MouseDown(0, 0, 1, false, false);
        l.MouseUp(0, 0, 1, false);
        for (int i = 0; i < 100 && l.State() != LOGICSTATE_SHOT; ++i) {
            result.searched = result.searched || b.GetAIMgr()->IsThinking();
            rb.Step();
        }
        result.firedOnFire = l.State() == LOGICSTATE_SHOT;
    }
    result.shotAngle = b.GetGun()->mAngle;
    return result;
}

TEST_F(AIMgrDuelTest, AutoplayAimsThePersonsTurnWithTheSearchAndFireShoots)
{
    const FirstTurn computer = PlayFirstTurn(true, nullptr);
    ASSERT_TRUE(computer.firedAlone);
    ASSERT_TRUE(computer.searched);

    // Without the driver nobody aims for the person.
    const FirstTurn person = PlayFirstTurn(false, nullptr);
    EXPECT_FALSE(person.searched);
    EXPECT_FALSE(person.aimed);
    EXPECT_FALSE(person.firedAlone);
    EXPECT_TRUE(person.firedOnFire);

    auto driver = std::make_shared<AutoplayDriver>();
    mServices.mDriver = driver;
    const FirstTurn autoplay = PlayFirstTurn(false, driver.get());
    mServices.mDriver = nullptr;
    EXPECT_TRUE(autoplay.searched);
    EXPECT_TRUE(autoplay.aimed);
    // One search a turn, and the shot waits for FIRE.
    EXPECT_FALSE(autoplay.firedAlone);
    ASSERT_TRUE(autoplay.firedOnFire);
    // The search's choice (the person's, without the computer-only
    // shaping), and the shot leaves along it.
    EXPECT_EQ(autoplay.aim, autoplay.chosen);
    EXPECT_EQ(autoplay.shotAngle, autoplay.chosen);
    EXPECT_NE(autoplay.aim, person.shotAngle);
}

// A duel as the real window plays it under the driver: the search
// aims each of the person's turns, which wait (held) until the person
// presses FIRE; the computer, at a new profile's easy skill, searches and
// fires its own turns with nobody pressing anything.
struct HookedDuel {
    bool ended = false;
    bool heldComputersTurn = false;
    std::vector<int> shooters;
    // Per shot: whether the other player still had a ball when it left.
    std::vector<bool> otherHadBalls;
    // Per shot: the points each player gained from it to the next shot.
    std::vector<std::array<int, 2>> gains;
    int scores[2] = {0, 0};
    int ballsLeft[2] = {0, 0};
    size_t goalsLeft = 0;
    int computerSearches = 0;
};

HookedDuel PlayHookedDuel(int fireWait, AutoplayDriver& driver)
{
    HookedDuel result;
    RulesBoard rb(4357);
    Board& b = *rb.mBoard;
    LogicMgr& l = *rb.mLogic;
    l.SetDuel(true);
    if (!b.LoadLevel(Board::MakeLevelPath(DUEL_LEVEL)))
        return result;
    l.SetComputer(1, true);
    l.SetComputerSkill(1, -1);
    std::array<int, 2> atShot = {0, 0};
    bool inShot = false, searching = false;
    auto closeShot = [&] {
        if (!result.shooters.empty())
            result.gains.push_back({l.Score(0) - atShot[0], l.Score(1) - atShot[1]});
    };
    for (int i = 0; i < 300000 && l.State() != LOGICSTATE_LEVELDONE; ++i) {
        const bool aiming = l.State() == LOGICSTATE_PRESHOT;
        if (aiming && l.IsComputerTurn() && driver.Holds(b))
            result.heldComputersTurn = true;
        if (aiming && !l.IsComputerTurn() && driver.Aimed(b) && !l.FireRequested() && !l.FirePending() &&
            l.FireCountdown() == 0) {
            // The person takes a while; the field waits.
            rb.Step(fireWait);
            l.MouseDown(0, 0, 1, false, false);
            l.MouseUp(0, 0, 1, false);
        }
        const bool thinking = b.GetAIMgr()->IsThinking();
        if (thinking && !searching && l.IsComputerTurn())
            ++result.computerSearches;
        searching = thinking;
        rb.Step();
        const bool shot = l.State() == LOGICSTATE_SHOT;
        if (shot && !inShot) {
            closeShot();
            result.shooters.push_back(l.CurPlayer());
            result.otherHadBalls.push_back(l.Balls(1 - l.CurPlayer()) > 0);
            atShot = {l.Score(0), l.Score(1)};
        }
        inShot = shot;
    }
    closeShot();
    result.ended = l.State() == LOGICSTATE_LEVELDONE;
    for (int p = 0; p < 2; ++p) {
        result.scores[p] = l.Score(p);
        result.ballsLeft[p] = l.Balls(p);
    }
    result.goalsLeft = l.LeftGoalPegs().size();
    return result;
}

TEST_F(AIMgrDuelTest, UnderAutoplayTurnsAlternateToTheDuelsEndAndScoresLandOnTheShootersSide)
{
    auto driver = std::make_shared<AutoplayDriver>();
    mServices.mDriver = driver;
    mServices.mSeed = 7;
    for (const int fireWait : {0, 90}) {
        SCOPED_TRACE(testing::Message() << "FIRE after " << fireWait << " updates");
        const HookedDuel duel = PlayHookedDuel(fireWait, *driver);
        ASSERT_TRUE(duel.ended) << "the duel stalled after " << duel.shooters.size() << " shots";
        EXPECT_FALSE(duel.heldComputersTurn);
        // It ends when both are out of balls or the goal pegs are gone.
        EXPECT_TRUE((duel.ballsLeft[0] == 0 && duel.ballsLeft[1] == 0) || duel.goalsLeft == 0);
        ASSERT_FALSE(duel.shooters.empty());
        int shots[2] = {0, 0};
        for (size_t k = 0; k < duel.shooters.size(); ++k) {
            const int shooter = duel.shooters[k];
            ++shots[shooter];
            // Only the shooter's score moves with a shot.
            EXPECT_EQ(duel.gains[k][1 - shooter], 0) << "shot " << k;
            if (k > 0 && duel.otherHadBalls[k - 1]) {
                EXPECT_EQ(shooter, 1 - duel.shooters[k - 1]) << "shot " << k;
            }
        }
        EXPECT_GE(shots[0], 1);
        EXPECT_GE(shots[1], 1);
        // Every computer turn was its own search, fired without a press.
        EXPECT_EQ(duel.computerSearches, shots[1]);
        EXPECT_GT(duel.scores[0], 0);
        // The duel this seed has always played, however long FIRE takes.
        EXPECT_EQ(duel.shooters.size(), 10u);
        EXPECT_EQ(duel.scores[0], 74440);
        EXPECT_EQ(duel.scores[1], 16260);
    }
}

} // namespace
