// The results' "% Cleared:" on the adventure's first level of the generated
// bundle, played through the application's own update: the pegs a shot hits
// are hit as its ball would hit them, then the ball leaves the board. A win
// with pegs still standing shows the share of pegs hit, under "Level
// Complete!"; only a level cleared of every peg shows 100, under "Level
// Cleared!"; and pegs hit before a saved game was continued still count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayBundleFixture.h"

using namespace Tando;

namespace {

using PegList = std::vector<SmartPtr<PhysObj>>;

class PercentCleared : public TandoTest::PlayBundleTest {
protected:
    static PegList Standing()
    {
        PegList pegs;
        for (const SmartPtr<PhysObj>& peg : Rules()->Pegs())
            if (Rules()->LeftGoalPegs().count(peg) != 0 || Rules()->LeftOtherPegs().count(peg) != 0)
                pegs.push_back(peg);
        return pegs;
    }

    static PegList OfKind(const PegList& pegs, bool goal)
    {
        PegList kind;
        for (const SmartPtr<PhysObj>& peg : pegs)
            if ((peg->mZidInfo->mZidType == ZIDTYPE_GOAL) == goal)
                kind.push_back(peg);
        return kind;
    }

    // FIRE from the aim; the ball hits the pegs as it leaves the launcher,
    // then falls out of the board, and the turn plays to its end.
    static void ShotHitting(const PegList& pegs)
    {
        Board* board = sApp->CurBoard();
        ASSERT_NE(board, nullptr);
        board->ButtonPress(2);
        board->ButtonDepress(2);
        ASSERT_TRUE(RunUntil([board] { return Rules()->State() == LOGICSTATE_SHOT && !board->Balls().empty(); }, 300))
            << "fired";
        Ball* ball = board->Balls().front().get();
        for (const SmartPtr<PhysObj>& peg : pegs)
            Rules()->ZidHit(ball, peg.get(), false);
        ball->SetPos(ball->mX, static_cast<float>(board->BoardRect().mHeight) + 100.0f);
        ASSERT_TRUE(RunUntil(
            [] { return Rules()->State() == LOGICSTATE_PRESHOT || Rules()->State() == LOGICSTATE_LEVELDONE; }, 6000))
            << "the turn's end";
    }

    // The results as the board shows them, a reward banner tapped away as a
    // player taps it.
    EndLevelDialog* Results()
    {
        Board* board = sApp->CurBoard();
        const bool shown = RunUntil([this, board] {
            if (LogicMgrStaging::EndRewardWait(*Rules())) {
                Touch(512.0f, 384.0f, 0);
                Touch(512.0f, 384.0f, 2);
            }
            return board->IsEndLevelDialogShown();
        });
        return shown ? board->GetEndLevelDialog() : nullptr;
    }

    // The game goes to the background and is continued from its saved game.
    static void SaveAndContinue()
    {
        PlayerFile::TakeKeptAside();
        sApp->AppEnteredBackground();
        ASSERT_TRUE(sApp->CheckSaveGame(true, true));
        sApp->ProcessSafeDeleteList();
        ASSERT_NE(sApp->CurBoard(), nullptr) << "continued";
    }
};

TEST_F(PercentCleared, AWinWithPegsStandingShowsTheShareHit)
{
    ASSERT_NE(StartToFirstAim(), nullptr);
    const size_t pegs = Rules()->Pegs().size();
    const PegList blue = OfKind(Standing(), false);
    ASSERT_GE(blue.size(), 4u);
    // Every orange peg and all but four blue ones.
    PegList hits = OfKind(Standing(), true);
    hits.insert(hits.end(), blue.begin() + 4, blue.end());
    ASSERT_NO_FATAL_FAILURE(ShotHitting(hits));
    EndLevelDialog* results = Results();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(Rules()->BeatLevel());
    EXPECT_EQ(results->mHeader, L"Level Complete!");
    EXPECT_EQ(results->mPercentCleared, static_cast<int>((pegs - 4) * 100 / pegs));
    EXPECT_LT(results->mPercentCleared, 100);
}

TEST_F(PercentCleared, ALevelClearedOfEveryPegShowsAHundred)
{
    ASSERT_NE(StartToFirstAim(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ShotHitting(Standing()));
    EndLevelDialog* results = Results();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->mHeader, L"Level Cleared!");
    EXPECT_EQ(results->mPercentCleared, 100);
}

TEST_F(PercentCleared, PegsHitBeforeASavedGameWasContinuedStillCount)
{
    ASSERT_NE(StartToFirstAim(), nullptr);
    const size_t pegs = Rules()->Pegs().size();
    const PegList blue = OfKind(Standing(), false);
    ASSERT_GE(blue.size(), 10u);
    // Six blue pegs on the first shot; the game is saved and continued at
    // the next aim, and the second shot hits the orange pegs only.
    ASSERT_NO_FATAL_FAILURE(ShotHitting(PegList(blue.begin(), blue.begin() + 6)));
    ASSERT_EQ(Rules()->State(), LOGICSTATE_PRESHOT);
    ASSERT_TRUE(RunToAiming());
    ASSERT_NO_FATAL_FAILURE(SaveAndContinue());
    ASSERT_TRUE(RunToAiming());
    const PegList orange = OfKind(Standing(), true);
    ASSERT_NO_FATAL_FAILURE(ShotHitting(orange));
    EndLevelDialog* results = Results();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->mHeader, L"Level Complete!");
    EXPECT_EQ(results->mPercentCleared, static_cast<int>((6 + orange.size()) * 100 / pegs));
}

} // namespace
