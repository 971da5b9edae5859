// The end of a level: the results dialog's mode from each condition, the
// challenge rules that decide wins and losses, duel tallies, high scores,
// cleared and aced levels, statistics and the adventure's next level.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/App/GameFlow.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/BoardStaging.h"
#include "support/GalvorAppStaging.h"
#include "support/LogCapture.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/PlayerFileFixture.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
using TandoTest::RulesAppBoard;

namespace {

// A board of the fixture level with a catalogue of two stages of five levels
// ("s0l0" ...), the level played being stage 0, level 4.
class Ending : public RulesAppBoard {
public:
    // Builds the whole stage by hand in the order the pieces are needed: the profile, the
    // catalogue, the app's current stage and level, then the board's mode and level name, and only
    // then BuildLevel and StartLevel. With `duel` true the level starts for two players.
    explicit Ending(GameMode gameMode, bool duel = false)
    {
        mProfile.mId = 3;
        mProfile.mName = "Pat";
        // The furthest and the last level reached are both stage 0, level 4, the same one the
        // board plays. It is also the last of its stage, so a win has to carry the profile over to
        // stage 1.
        mProfile.SetmMaxStage(0);
        mProfile.SetmMaxLevel(4);
        mProfile.SetmLastStageStage(0);
        mProfile.SetmLastStageLevel(4);
        for (int s = 0; s < 2; ++s) {
            StageInfo* stage = new StageInfo();
            for (int i = 0; i < 5; ++i) {
                LevelInfo* level = new LevelInfo();
                // Built from characters: GCC 12's Release build takes
                // `"s" + std::to_string(s)` for an oversized copy.
                const char name[] = {'s', static_cast<char>('0' + s), 'l', static_cast<char>('0' + i), '\0'};
                // The name is also the key the tests use for cleared levels, aced levels and high
                // scores: s = 1 and i = 3 give "s1l3". The digit arithmetic holds only while both
                // counts stay at ten or fewer.
                level->mFileName = name;
                level->mStageIndex = s;
                level->mLevelIndex = i;
                // Every level aces at 50000, so the scores the tests set (49999, 50000, 60000,
                // 90000) are chosen around this number.
                level->mAceScore = 50000;
                stage->mLevels.push_back(level);
                // The stage's list and the stage manager receive the same pointer, so both see one
                // LevelInfo and a change made through either shows in the other.
                mApp->Stages()->AddLevel(level);
            }
            mApp->Stages()->AddStage(stage);
        }
        // The mode is given to the app here and to the board a few lines down. Each has its own
        // setter, and a change to one alone would leave the two disagreeing.
        mApp->SetGameMode(gameMode);
        mApp->SetCurStage(0);
        mApp->SetCurLevel(4);
        mApp->SetCurBoard(mBoard.get());
        mBoard->SetGameMode(gameMode);
        mBoard->SetLevelName(Board::MakeLevelPath("s0l4"));
        BuildLevel();
        StartLevel(duel);
        // "Pat" is also the profile's name, and the high-score tests search the tables for it.
        // "Sam" is the second seat, used by the duels.
        mLogic->SetPlayerName(0, "Pat");
        mLogic->SetPlayerName(1, "Sam");
    }
    // The app was handed a bare pointer to a board that the base class holds. This body runs
    // before the base's members are destroyed, so the app lets go of the board while it still
    // exists.
    ~Ending() { mApp->SetCurBoard(nullptr); }

    // Puts the level in a won state without playing it: no goal pegs are left and player 0 has
    // four shots on record. It neither ends the level nor sets a score, so a test sets the score
    // itself and then calls End.
    void Win()
    {
        LogicMgrStaging::LeftGoalPegs(*mLogic).clear();
        // The stats are copied, changed and put back whole, so a shot played earlier keeps its
        // other figures and only the shot count is replaced.
        GameStats played = mLogic->PlayerStats(0);
        played.mShots = 4;
        LogicMgrStaging::PlayerStats(*mLogic)[0] = played;
    }
    // Goes further than Win by emptying the other pegs too. The cleared-all flag is set by hand
    // beside the lists so that the two agree.
    void ClearAll()
    {
        Win();
        LogicMgrStaging::LeftOtherPegs(*mLogic).clear();
        LogicMgrStaging::ClearedAllPegs(*mLogic) = true;
    }
    // Makes a challenge of `levels` rounds, all on "s0l4", and hands the board a pointer to the
    // caller's trophy. The tests declare the trophy after the Ending, so it is destroyed first;
    // each must set the board's trophy back to null before leaving the scope.
    void Challenge(TrophyInfo& trophy, int levels)
    {
        trophy.mId = 77;
        trophy.mLevels.assign(static_cast<size_t>(levels), "s0l4");
        PlayFieldStaging::SetTrophy(*mBoard, &trophy);
        // The board keeps its own count of lives, started here from the trophy's. A trophy with
        // zero lives still gets one, so that a test that leaves mLives alone has a life to lose.
        BoardStaging::SetChallengeLives(*mBoard, std::max(1, trophy.mLives));
    }
    // Ends the level through the board and returns the mode it settled on. It does not show the
    // dialog, and it can be called again on the same board, as the two-lives test does.
    EndLevelMode End()
    {
        mBoard->DoLevelDone();
        return mBoard->GetEndLevelMode();
    }
};

TEST(BoardEnd, AnAdventureLevelPlayedToItsEndRecordsItAndMovesOn)
{
    Ending e(GameMode::Adventure);
    // A real shot first, so the totals have something to add.
    ASSERT_TRUE(e.RunUntil([&] {
        // The predicate does more than test the state: it lowers the dialog flag on each check
        // while the level runs up to its first shot. Aiming and firing wait for that state.
        e.mBoard->SetDialogUp(false);
        return e.mLogic->State() == LOGICSTATE_PRESHOT;
    }));
    e.Aim(200, 300);
    ASSERT_TRUE(e.Fire());
    ASSERT_TRUE(e.FinishTurn());
    e.ClearAll();
    // Set after the real shot, so whatever that shot scored is replaced and the expected values
    // below are exact. 60000 is above the ace score of 50000.
    LogicMgrStaging::Score(*e.mLogic)[0] = 60000;
    // This test ends the level through the logic instead of calling End, so it also covers the way
    // from the logic to the board.
    e.mLogic->DoLevelDone();
    EXPECT_EQ(e.mBoard->GetEndLevelMode(), EndLevelMode::Beaten);
    EXPECT_TRUE(e.mBoard->IsLevelCounted());
    EXPECT_EQ(e.mProfile.GetmClearedLevelSet().count("s0l4"), 1u);
    EXPECT_EQ(e.mProfile.GetmAcedLevelSet().count("s0l4"), 1u);
    EXPECT_GE(e.mProfile.mTotalStats.mShots, 1);
    HighScoreMgr::ScoreList* table = e.mApp->HighScores()->GetScores("s0l4", false, 50000);
    ASSERT_NE(table, nullptr);
    // The table is searched for the entry, not checked for its position, so other scores in it do
    // not matter.
    bool found = false;
    for (const HighScoreEntry& entry : *table)
        found = found || (entry.mName == "Pat" && entry.mScore == 60000);
    EXPECT_TRUE(found);
    // The next level is the first of the next stage, with its story due.
    EXPECT_EQ(e.mApp->CurStage(), 1);
    EXPECT_EQ(e.mApp->CurLevel(), 0);
    EXPECT_EQ(e.mProfile.GetmMaxStage(), 1);
    EXPECT_EQ(e.mProfile.GetmLastStageStage(), 1);
    EXPECT_TRUE(e.mProfile.GetmNeedShowStory());
    // The adventure total is the level's score plus the replay bonus. The bonus is asked of the
    // logic, so the test does not depend on its size.
    EXPECT_EQ(e.mProfile.GetmAdventureScore(), 60000 + e.mLogic->GetAdventureLevelReplayBonus());
    EXPECT_EQ(BoardStaging::LevelAttempts(*e.mBoard), 0);
    // A lost adventure level fails and stays put.
    Ending lost(GameMode::Adventure);
    EXPECT_EQ(lost.End(), EndLevelMode::Failed);
    EXPECT_FALSE(lost.mBoard->IsLevelCounted());
    EXPECT_EQ(lost.mApp->CurStage(), 0);
}

TEST(BoardEnd, AScoreEqualToTheAceScoreAces)
{
    // One point under the ace score and exactly on it: 49999 must not ace and 50000 must, which
    // fixes the comparison as "at least".
    for (int score : {49999, 50000}) {
        Ending e(GameMode::Adventure);
        e.Win();
        LogicMgrStaging::Score(*e.mLogic)[0] = score;
        e.End();
        EXPECT_EQ(e.mProfile.GetmAcedLevelSet().count("s0l4"), score == 50000 ? 1u : 0u) << score;
    }
}

TEST(BoardEnd, QuickPlayAndDuelShowThePlainResult)
{
    // None of these boards is won first, so their goal pegs are still there, and the mode is Plain
    // all the same. Only Duel starts the level for two players.
    for (GameMode mode : {GameMode::QuickPlay, GameMode::Duel, GameMode::DirectLaunch, GameMode::None}) {
        Ending e(mode, mode == GameMode::Duel);
        EXPECT_EQ(e.End(), EndLevelMode::Plain) << ToInt(mode);
    }
}

// One row of the challenge table: the first five fields set up the trophy and the board, the last
// three are the expected mode and the wins and losses on record afterwards.
struct ChallengeCase {
    bool scoreReset;
    int levels;
    // Counted from zero, so with three levels the last one is 2.
    int level;
    bool beaten;
    int lives;
    EndLevelMode mode;
    int wins;
    int losses;
};

TEST(BoardEnd, ChallengeResultsFollowTheirRules)
{
    const ChallengeCase cases[] = {
        // Not judged level by level: done whatever the result.
        {false, 3, 0, false, 1, EndLevelMode::ChallengeDone, 0, 0},
        {false, 3, 1, true, 1, EndLevelMode::ChallengeDone, 0, 0},
        // The last level is judged.
        {false, 3, 2, true, 1, EndLevelMode::ChallengeBeaten, 1, 0},
        {false, 3, 2, false, 2, EndLevelMode::ChallengeLost, 0, 0},
        {false, 3, 2, false, 1, EndLevelMode::Failed, 0, 1},
        // Judged each level.
        {true, 2, 0, true, 1, EndLevelMode::ChallengePassed, 0, 0},
        {true, 2, 0, false, 1, EndLevelMode::Failed, 0, 1},
        {true, 1, 0, true, 1, EndLevelMode::ChallengeBeaten, 1, 0},
    };
    // Each row gets a fresh Ending, so tallies do not add up across rows. For example, the last of
    // three levels lost with two lives gives ChallengeLost and no loss; the same with one life
    // gives Failed and one loss.
    for (const ChallengeCase& c : cases) {
        Ending e(GameMode::Challenge);
        TrophyInfo trophy;
        trophy.mScoreReset = c.scoreReset;
        trophy.mLives = c.lives;
        e.Challenge(trophy, c.levels);
        e.mBoard->SetChallengeLevel(c.level);
        if (c.beaten)
            e.Win();
        const std::string where = std::to_string(c.levels) + "/" + std::to_string(c.level);
        EXPECT_EQ(e.End(), c.mode) << where;
        TrophyStats& stats = e.mApp->Stats()->GetStatsForTrophy(77);
        EXPECT_EQ(stats.mWins, c.wins) << where;
        EXPECT_EQ(stats.mLosses, c.losses) << where;
        // The trophy enters the profile's set only when the whole challenge is beaten. Passing a
        // level on the way, or finishing one that is not judged, leaves the set without it.
        EXPECT_EQ(e.mProfile.GetmTrophySet().count(77), c.mode == EndLevelMode::ChallengeBeaten ? 1u : 0u) << where;
        EXPECT_EQ(trophy.mNewlyWon, c.mode == EndLevelMode::ChallengeBeaten);
        PlayFieldStaging::SetTrophy(*e.mBoard, nullptr);
    }
}

TEST(BoardEnd, TwoLivesFailTwiceThenCountALoss)
{
    // Both ends happen on one board, because the lives left are kept there. The first takes the
    // count from two to one and records no loss; the second uses the last life and records it.
    Ending e(GameMode::Challenge);
    TrophyInfo trophy;
    trophy.mLives = 2;
    e.Challenge(trophy, 1);
    EXPECT_EQ(e.End(), EndLevelMode::ChallengeLost);
    EXPECT_EQ(e.mApp->Stats()->GetStatsForTrophy(77).mLosses, 0);
    EXPECT_EQ(e.End(), EndLevelMode::Failed);
    EXPECT_EQ(e.mApp->Stats()->GetStatsForTrophy(77).mLosses, 1);
    PlayFieldStaging::SetTrophy(*e.mBoard, nullptr);
}

// The first six fields set up the trophy and the play, `levelDone` is the argument passed to
// IsCurTrophyBeaten, and `beaten` is the expected answer.
struct BeatenCase {
    int scoreReq;
    int scoreCeil;
    bool noForceWin;
    bool noEndOnWin;
    bool cleared;
    int score;
    bool levelDone;
    bool beaten;
};

TEST(BoardEnd, AChallengeIsBeatenByItsOwnRules)
{
    // Both score limits are strict: a requirement of 1000 is missed at 1000 and met at 1001, a
    // ceiling of 5000 is broken at 5000 and kept at 4999. Zero switches a limit off, since the
    // first row is beaten with a score of 0.
    const BeatenCase cases[] = {
        {0, 0, false, false, true, 0, true, true},
        {0, 0, false, false, false, 0, true, false},
        {1000, 0, false, false, true, 1000, true, false},
        {1000, 0, false, false, true, 1001, true, true},
        {0, 5000, false, false, true, 5000, true, false},
        {0, 5000, false, false, true, 4999, true, true},
        // Without a forced win the level needs no clearing...
        {0, 0, true, false, false, 0, false, true},
        // ...but with no end on a win it counts only once the level is done.
        {0, 0, true, true, false, 0, false, false},
        {0, 0, true, true, false, 0, true, true},
    };
    for (const BeatenCase& c : cases) {
        Ending e(GameMode::Challenge);
        TrophyInfo trophy;
        trophy.mScoreReq = c.scoreReq;
        trophy.mScoreCeil = c.scoreCeil;
        trophy.mNoForceWin = c.noForceWin;
        trophy.mNoEndOnWin = c.noEndOnWin;
        e.Challenge(trophy, 1);
        if (c.cleared)
            e.Win();
        LogicMgrStaging::Score(*e.mLogic)[0] = c.score;
        // Asks the rule directly without ending the level, so no life is spent and no result is
        // recorded.
        EXPECT_EQ(e.mBoard->IsCurTrophyBeaten(c.levelDone), c.beaten) << c.scoreReq << " " << c.scoreCeil;
        PlayFieldStaging::SetTrophy(*e.mBoard, nullptr);
    }
}

TEST(BoardEnd, StyleShotDemandsMustBeMet)
{
    Ending e(GameMode::Challenge);
    TrophyInfo trophy;
    trophy.mStyleShots[LongShot] = 2;
    e.Challenge(trophy, 1);
    // StyleGoals holds what is still owed, not what has been made: 1 means one long shot is
    // missing and 0 means the demand is met.
    LogicMgrStaging::StyleGoals(*e.mLogic)[LongShot] = 1;
    EXPECT_FALSE(e.mBoard->VerifyStyleShotsCompleted());
    LogicMgrStaging::StyleGoals(*e.mLogic)[LongShot] = 0;
    EXPECT_TRUE(e.mBoard->VerifyStyleShotsCompleted());
    // The demands add up. Each new one is set on the attached trophy while the earlier ones stay
    // met, so each failed check is due to the newest demand alone.
    trophy.mStyleScoreReq = 100;
    LogicMgrStaging::StyleScoreTotal(*e.mLogic) = 99;
    EXPECT_FALSE(e.mBoard->VerifyStyleShotsCompleted());
    // 100 meets a requirement of 100, unlike the challenge's score requirement, which has to be
    // exceeded.
    LogicMgrStaging::StyleScoreTotal(*e.mLogic) = 100;
    trophy.mUniqueStyleShotsReq = 1;
    EXPECT_FALSE(e.mBoard->VerifyStyleShotsCompleted());
    LogicMgrStaging::StyleShotCounts(*e.mLogic)[WallShot] = 1;
    EXPECT_TRUE(e.mBoard->VerifyStyleShotsCompleted());
    PlayFieldStaging::SetTrophy(*e.mBoard, nullptr);
}

TEST(BoardEnd, AChallengeBestScoreNeedsOneKindOfGoal)
{
    struct Case {
        int scoreReq;
        int styleShots;
        bool recorded;
    };
    // A score requirement alone or a style demand alone still records a best score; only the pair
    // {10, 1} records none. The level is won with 400 points in all four cases.
    for (const Case& c : {Case{0, 0, true}, Case{10, 0, true}, Case{0, 1, true}, Case{10, 1, false}}) {
        Ending e(GameMode::Challenge);
        TrophyInfo trophy;
        trophy.mScoreReq = c.scoreReq;
        trophy.mStyleShots[LongShot] = c.styleShots;
        e.Challenge(trophy, 1);
        e.Win();
        LogicMgrStaging::Score(*e.mLogic)[0] = 400;
        e.End();
        EXPECT_EQ(e.mProfile.mTrophyTopScores.count(77), c.recorded ? 1u : 0u) << c.scoreReq << " " << c.styleShots;
        PlayFieldStaging::SetTrophy(*e.mBoard, nullptr);
    }
}

TEST(BoardEnd, ACodeWordPowerEarnsNoHighScoreAndNoAce)
{
    // Both passes win with 90000 points, well over the ace score, so the granted power is the only
    // difference. Each pass makes a new Ending, and the first pass's ace and table must not show
    // in the second.
    for (bool forced : {false, true}) {
        Ending e(GameMode::QuickPlay);
        e.Win();
        LogicMgrStaging::Score(*e.mLogic)[0] = 90000;
        LogicMgrStaging::GrantedPower(*e.mLogic)[0] = forced ? POWERUP_FLIPPERS : 0;
        e.End();
        EXPECT_EQ(e.mProfile.GetmAcedLevelSet().count("s0l4"), forced ? 0u : 1u);
        HighScoreMgr::ScoreList* table = e.mApp->HighScores()->GetScores("s0l4", true, -1);
        // No table at all is expected after the forced power, not merely one without Pat in it.
        EXPECT_EQ(table != nullptr, !forced) << forced;
    }
}

TEST(BoardEnd, DuelTalliesCountWinsStreaksAndTies)
{
    Ending e(GameMode::Duel, true);
    GalvorApp& app = *e.mApp;
    struct Step {
        int s1, s2;
        int winner, streak, wins0, wins1;
    };
    // The tallies live in the app and carry over from row to row. Ties have a streak of their own:
    // 5:5 after two wins for player 0 starts it at 1, 7:7 makes it 2, and 1:9 starts player 1's at
    // 1. Ties leave both win counts alone.
    const Step steps[] = {
        {10, 5, 0, 1, 1, 0}, {20, 5, 0, 2, 2, 0}, {5, 5, -1, 1, 2, 0}, {7, 7, -1, 2, 2, 0}, {1, 9, 1, 1, 2, 1},
    };
    for (const Step& s : steps) {
        LogicMgrStaging::Score(*e.mLogic)[0] = s.s1;
        LogicMgrStaging::Score(*e.mLogic)[1] = s.s2;
        GalvorAppStaging::GetGameFlow(*e.mApp).UpdateTwoPlayerStats(*e.mBoard);
        EXPECT_EQ(app.Duel().mWinner, s.winner) << s.s1 << ":" << s.s2;
        EXPECT_EQ(app.Duel().mWinStreak, s.streak) << s.s1 << ":" << s.s2;
        EXPECT_EQ(app.Duel().mWins[0], s.wins0);
        EXPECT_EQ(app.Duel().mWins[1], s.wins1);
    }
    // Points add up over all five games, ties included: 10 + 20 + 5 + 7 + 1 = 43.
    EXPECT_EQ(app.Duel().mPoints[0], 43);
    // With one total at a billion, the next update starts both players' points again from that
    // game's scores. The scores are still 1 and 9 from the last row, so those become the totals.
    app.Duel().mPoints[1] = 1000000000;
    GalvorAppStaging::GetGameFlow(*e.mApp).UpdateTwoPlayerStats(*e.mBoard);
    EXPECT_EQ(app.Duel().mPoints[0], 1);
    EXPECT_EQ(app.Duel().mPoints[1], 9);
}

TEST(BoardEnd, TotalsAreAddedOncePerBoard)
{
    Ending e(GameMode::QuickPlay);
    GameStats played = e.mLogic->PlayerStats(0);
    played.mShots = 3;
    LogicMgrStaging::PlayerStats(*e.mLogic)[0] = played;
    // The second call must add nothing: the total stays at 3 shots, not 6.
    e.mBoard->SubmitTotalStats();
    e.mBoard->SubmitTotalStats();
    EXPECT_EQ(e.mProfile.mTotalStats.mShots, 3);
    // A board on which nothing was played is not marked as submitted, so the call leaves it able
    // to submit later.
    Ending none(GameMode::QuickPlay);
    none.mBoard->SubmitTotalStats();
    EXPECT_FALSE(BoardStaging::StatsSubmitted(*none.mBoard));
}

TEST(BoardEnd, TheResultsDialogIsShownBesideTheBoard)
{
    Ending e(GameMode::Duel, true);
    e.mProfile.mShowDuelRules = true;
    // Ending the level only settles the result. The dialog appears with the separate call below,
    // and that call also clears the profile's mShowDuelRules.
    e.End();
    EXPECT_FALSE(e.mBoard->IsEndLevelDialogShown());
    e.mBoard->ShowEndLevelDialog();
    EXPECT_TRUE(e.mBoard->IsEndLevelDialogShown());
    EXPECT_FALSE(e.mProfile.mShowDuelRules);
    EXPECT_EQ(e.mBoard->GetEndLevelDialog()->mX, e.mBoard->mX + Tando::Layout().BOARD_END_LEVEL_DIALOG_X);
    EXPECT_EQ(e.mBoard->GetEndLevelDialog()->mWidth, Tando::Layout().BOARD_END_LEVEL_DIALOG_W);
    // A restart takes it away.
    e.mBoard->Reset();
    EXPECT_FALSE(e.mBoard->IsEndLevelDialogShown());
}

// Levels played in a row: the results of a level left by Next slide off, and
// the next level's end brings them back on the screen.
TEST(BoardEnd, TheResultsComeAgainAtTheNextLevelEnd)
{
    Ending e(GameMode::Adventure);
    WidgetManager* manager = e.mApp->mWidgetManager;
    ASSERT_NE(manager, nullptr);
    // The board has to be in the widget manager here, because the test follows the dialog as it
    // joins and leaves that same manager.
    manager->AddWidget(e.mBoard.get());
    // Fetched once and used for both levels, so the test relies on the board keeping one results
    // dialog across a Reset.
    EndLevelDialog* results = e.mBoard->GetEndLevelDialog();
    // The second pass is the point of the test: a dialog that has slid off and been hidden must be
    // back in the manager and shown.
    for (int level = 0; level < 2; ++level) {
        e.Win();
        e.End();
        EXPECT_FALSE(e.mBoard->IsEndLevelDialogShown()) << "level " << level;
        e.mBoard->ShowEndLevelDialog();
        EXPECT_TRUE(e.mBoard->IsEndLevelDialogShown()) << "level " << level;
        EXPECT_EQ(results->mManager, manager) << "level " << level;
        // Next: the board restarts and the dialog slides away.
        e.mBoard->Reset();
        // Nothing else updates the dialog here, so the slide is driven by hand until the dialog
        // leaves the manager. The limit of 500 turns a slide that does not end into a failed check
        // instead of a hang.
        for (int step = 0; step < 500 && results->mManager != nullptr; ++step)
            results->Update();
        EXPECT_EQ(results->mManager, nullptr) << "level " << level;
        EXPECT_FALSE(results->mVisible) << "level " << level;
    }
    // The board belongs to the fixture, so the manager must give up its pointer before the fixture
    // destroys the board.
    manager->RemoveWidget(e.mBoard.get());
}

} // namespace

namespace {

// The player's file as the game wrote it, and damaged on disk the ways a
// read can stop short of its end or run past it.
struct OnDisk {
    const char* what;
    PlayerFileTest::Bytes bytes;
    // Whether loading these bytes should move the file aside; it selects the expectations in both
    // tests below.
    bool damaged;
};

using PlayerFileTest::Appended;
using PlayerFileTest::OneLess;

// Deletes everything in the user data folder and makes it again empty. TakeKeptAside is called for
// its side effect: it drains the list of files kept aside, so an earlier case's notice is not
// reported in the next.
void EmptyUserData()
{
    const std::string dir = PlayerFile::UserDataDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PlayerFile::TakeKeptAside();
}

} // namespace

// The start reads the high-score tables and the level's end writes them: a
// damaged file is kept aside at the start and said, and the next high score
// is written beside it, never over it.
TEST(BoardEnd, ADamagedHighScoreFileIsKeptAsideAtTheStartAndTheNextHighScoreWritesBesideIt)
{
    EmptyUserData();
    HighScoreMgr writer;
    for (const char* key : {"s0l0", "s0l1"})
        writer.GetScoreMap()[key] = {HighScoreEntry{"Bo", 70000, false}};
    writer.GetScoreMap()["s0l4"] = {HighScoreEntry{"Ada", 900000, false}, HighScoreEntry{"Bo", 80000, false}};
    ASSERT_TRUE(writer.Save());
    const std::string path = writer.GetPath();
    // The offsets below follow the file's layout. The table count sits at 4, after the four-byte
    // version. The first entry count is at 4 + 4 + 2 + 4 = 14: past the version, the table count,
    // the key's two-byte length and the four characters of "s0l0".
    const PlayerFileTest::Bytes good = PlayerFileTest::ReadFile(path);
    // The version, the table count, then "s0l0": its key, its entry count.
    const OnDisk cases[] = {
        {"as written", good, false},
        {"the table count made smaller", OneLess(good, 4), true},
        {"an entry count made smaller", OneLess(good, 4 + 4 + 2 + 4), true},
        {"bytes appended", Appended(good), true},
    };
    for (const OnDisk& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so a ".damaged" file from the case before cannot satisfy this
        // one's check.
        EmptyUserData();
        PlayerFileTest::WriteFile(path, c.bytes);
        Ending e(GameMode::Adventure);
        // As the start loads it.
        e.mApp->HighScores()->Load();
        // Loading only notes that a file was kept aside; this call turns the note into the dialog
        // looked up next.
        e.mApp->SayKeptAside();
        Dialog* notice = e.mApp->GetDialog(DIALOG_FILE_DAMAGED);
        if (c.damaged) {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->mLines, L"The high score file highscores.dat was damaged and has been kept aside as "
                                      L"highscores.dat.damaged; the high scores that could be read from it are kept.");
        } else {
            // The streamed text is evaluated only when the check fails, that is when a notice
            // exists, so a null notice is not dereferenced.
            EXPECT_EQ(notice, nullptr) << WStringToString(notice->mLines);
        }
        e.Win();
        LogicMgrStaging::Score(*e.mLogic)[0] = 60000;
        e.End();
        // The file set aside must match the damaged one byte for byte. For the intact file the
        // comparison is with empty bytes, which stand for no ".damaged" file.
        EXPECT_EQ(PlayerFileTest::Hex(PlayerFileTest::ReadFile(path + ".damaged")),
                  PlayerFileTest::Hex(c.damaged ? c.bytes : PlayerFileTest::Bytes()));
        // A second manager reads the file back, so what is checked is what reached the disk, not
        // what the app holds in memory.
        HighScoreMgr back;
        ASSERT_TRUE(back.Load());
        std::vector<std::string> table;
        for (const HighScoreEntry& entry : back.PackScores(0)["s0l4"])
            table.push_back(entry.mName + " " + std::to_string(entry.mScore));
        // An intact file keeps both old scores, with Pat's 60000 sorted below them. After damage,
        // which old scores survive depends on where the reading stopped, so only the new one is
        // required.
        if (!c.damaged)
            EXPECT_EQ(table, (std::vector<std::string>{"Ada 900000", "Bo 80000", "Pat 60000"}));
        else
            EXPECT_NE(std::find(table.begin(), table.end(), "Pat 60000"), table.end());
        e.mApp->KillDialog(DIALOG_FILE_DAMAGED);
    }
}

// The start reads the statistics and a challenge's end writes them: a
// damaged file is kept aside at the start, said in the log (no screen shows
// the statistics), and they start afresh in a file of their own.
TEST(BoardEnd, ADamagedStatisticsFileIsKeptAsideAtTheStartAndAChallengesEndStartsAfresh)
{
    EmptyUserData();
    StatsMgr writer;
    writer.Clear(0x5f3a);
    writer.SetName("Pat");
    // Three wins on record for trophy 77, the id that Challenge gives its trophy, so the win below
    // either adds to them or shows that they are gone.
    writer.GetStatsForTrophy(77).mWins = 3;
    ASSERT_TRUE(writer.Save(nullptr));
    const std::string path = writer.GetDefaultPath();
    const PlayerFileTest::Bytes good = PlayerFileTest::ReadFile(path);
    // The challenges' count: after the version, the time, the name, the
    // levels recorded, 44 character counts and the empty levels' count.
    const size_t challenges = 4 + 4 + (2 + 3) + 4 + 44 * 4 + 4;
    // Proves the offset before it is used: the byte must be 1, for the single challenge written
    // above. If the layout changes, the test stops here instead of damaging some other field.
    ASSERT_EQ(good[challenges], 1u);
    const OnDisk cases[] = {
        {"as written", good, false},
        {"the challenges' count made smaller", OneLess(good, challenges), true},
        {"bytes appended", Appended(good), true},
        {"cut short", PlayerFileTest::Bytes(good.begin(), good.end() - 3), true},
    };
    for (const OnDisk& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyUserData();
        PlayerFileTest::WriteFile(path, c.bytes);
        Ending e(GameMode::Challenge);
        // Capturing starts after the Ending is built, so the log read below begins with the load.
        TandoTest::CaptureLog();
        // As the start loads it.
        e.mApp->Stats()->Load(nullptr);
        const std::string log = TandoTest::GetCapturedLog();
        // The message must be there for a damaged file and absent for an intact one; comparing
        // with `damaged` covers both.
        EXPECT_EQ(log.find("The statistics file " + path + " cannot be read; kept it aside as " + path + ".damaged") !=
                      std::string::npos,
                  c.damaged)
            << log;
        // Statistics do not go on the list of files kept aside, so there is nothing there for a
        // notice on the screen.
        EXPECT_TRUE(PlayerFile::TakeKeptAside().empty());
        TrophyInfo trophy;
        // One level judged on its own with one life: winning it beats the whole challenge, which
        // records one win and writes the file.
        trophy.mScoreReset = true;
        trophy.mLives = 1;
        e.Challenge(trophy, 1);
        e.Win();
        EXPECT_EQ(e.End(), EndLevelMode::ChallengeBeaten);
        PlayFieldStaging::SetTrophy(*e.mBoard, nullptr);
        EXPECT_EQ(PlayerFileTest::Hex(PlayerFileTest::ReadFile(path + ".damaged")),
                  PlayerFileTest::Hex(c.damaged ? c.bytes : PlayerFileTest::Bytes()));
        StatsMgr back;
        ASSERT_TRUE(back.Load(nullptr));
        // The intact file gives 3 + 1 = 4 wins. After damage the count starts from zero, so only
        // the new win is there.
        EXPECT_EQ(back.GetStatsForTrophy(77).mWins, c.damaged ? 1 : 4);
    }
}
