// The game's flow as the one owner of what follows a level's end: the rules
// report the pause's end and the tap on the rewards through the board and
// open nothing themselves; the flow picks what comes next per mode.

#include "Galvor/App/GameFlow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Menus/ReplayFileDialog.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Results/ProgressScreen.h"
#include "Galvor/Results/ResultsListener.h"
#include "Galvor/Results/TrophyRoom.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GalvorAppStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesAppFixture.h"

using namespace Tando;

namespace {

// The flow behind a recorder: the rules' two reports and the level starts
// asked through the board are counted; the tap is answered here and not
// passed on, so any screen that opens on it was opened by someone else.
class RecordingLevelEnd : public LevelEndHost {
public:
    // The flow is held by reference, not owned, so it has to outlive the recorder.
    explicit RecordingLevelEnd(GameFlow& flow)
        : mFlow(flow)
    {
    }

    // Counts the starts that are asked for through the host. A start the flow makes by itself is
    // expected not to come this way: the DirectLaunch case wants the board's retries to rise while
    // mStarts stays 0.
    void StartLevel(Board& board) override
    {
        ++mStarts;
        mFlow.StartLevel(board);
    }
    // The report is counted and then passed on, so the real flow still picks what comes next and a
    // test can check both the count and the outcome.
    void LevelPauseOver(Board& board) override
    {
        ++mPauses;
        mFlow.LevelPauseOver(board);
    }
    // The two flags are overwritten by each tap, so they describe the last one. The return value
    // tells the rules whether the rewards stay up, and the test picks it beforehand through
    // mKeepRewards.
    bool EndRewardsTapped(Board&, bool ribbons, bool badge) override
    {
        ++mTaps;
        mRibbons = ribbons;
        mBadge = badge;
        return mKeepRewards;
    }
    // From here on the calls go to the flow uncounted, so attaching, showing and moving the
    // results work as they do without the recorder.
    void AttachResults(Board& board) override { mFlow.AttachResults(board); }
    void LevelFinished(Board& board, const LevelResult& result) override { mFlow.LevelFinished(board, result); }
    void PresentResults(Board& board, EndLevelMode mode, bool slideIn) override
    {
        mFlow.PresentResults(board, mode, slideIn);
    }
    void ShowResults(Board& board) override { mFlow.ShowResults(board); }
    void PlaceResults(Board& board) override { mFlow.PlaceResults(board); }
    bool IsResultsShown(const Board& board) const override { return mFlow.IsResultsShown(board); }
    void MoveResults(Board& board, ResultsMove move) override { mFlow.MoveResults(board, move); }
    int ResultsTipCharacter(const Board& board) const override { return mFlow.ResultsTipCharacter(board); }
    void FinishHighScoreEntry(Board& board, const std::string& name) override
    {
        mFlow.FinishHighScoreEntry(board, name);
    }

    GameFlow& mFlow;
    // The counts are never set back. They start at zero for each case because each case builds its
    // own RecordedBoard, and with it a new application and recorder.
    int mStarts = 0;
    int mPauses = 0;
    int mTaps = 0;
    bool mRibbons = false;
    bool mBadge = false;
    // Has to be set before the tap, since EndRewardsTapped answers with it during the MouseDown
    // call.
    bool mKeepRewards = false;
};

// An application that differs from its base in the level end host it hands out, so reports sent
// through GetLevelEndHost reach the recorder before the flow.
class RecordingApp : public TandoTest::RulesTestApp {
public:
    using TandoTest::RulesTestApp::RulesTestApp;

    LevelEndHost* GetLevelEndHost() override { return &mLevelEnd; }

    // This initializer runs after the base constructor has finished, so the flow is taken from a
    // fully built base. It applies to the inherited constructors as well.
    RecordingLevelEnd mLevelEnd{GalvorAppStaging::GetGameFlow(*this)};
};

// The rules' board with the recording application behind it, as the rules'
// application fixture sets its own up.
class RecordedBoard : public TandoTest::RulesAppBoard {
public:
    // The factory given to the base makes the application a RecordingApp, which is what the cast
    // in Recorded() relies on.
    explicit RecordedBoard(GameMode mode)
        : RulesAppBoard(4357, [](const GameServices& services) { return std::make_unique<RecordingApp>(services); })
    {
        mProfile.SetmMaxLevel(0);
        // The board and the application each hold a game mode, so both are set; setting one alone
        // would leave them disagreeing about which mode the level ends in.
        mBoard->SetGameMode(mode);
        mApp->SetGameMode(mode);
        mBoard->SetLevelName("levels/stage3/bluesky.dat");
        AddPeg(100.0f, 300.0f, ZIDTYPE_GOAL);
        AddPeg(180.0f, 300.0f, ZIDTYPE_NORMAL);
        // The pegs and modes are in place before this start. It must not be one that passes
        // through the recorder, as the tests later expect mStarts to be 0.
        StartLevel();
    }

    // The cast is unchecked. It holds because the constructor's factory makes nothing but a
    // RecordingApp.
    RecordingLevelEnd& Recorded() { return static_cast<RecordingApp&>(*mApp).mLevelEnd; }
};

// Looks for the trophy screen, the story, the trophy room, the progress screen and the replay
// browser. The results dialog is not among them, so it does not make this true.
bool AnyScreenOpened(GalvorApp& app)
{
    return GalvorAppStaging::CurTrophyScreen(app) != nullptr || app.CurStoryScreen() != nullptr ||
           GalvorAppStaging::CurTrophyRoom(app) != nullptr || GalvorAppStaging::CurProgressScreen(app) != nullptr ||
           app.GetDialog(ReplayFileDialog::DIALOG_ID) != nullptr;
}

TEST(GameFlowRoad, TheTapOnTheRewardsReachesTheFlowOnceAndTheRulesOpenNothing)
{
    struct Case {
        int pack;
        bool ribbon, badge;
        bool keep; // the flow's answer: a screen of its own keeps the rewards
    };
    // Each pack gets a ribbon alone and a badge alone, both released, and then one case where the
    // flow keeps the rewards: a ribbon in pack 0, ribbon and badge together in pack 1.
    const Case cases[] = {
        {0, true, false, false}, {0, false, true, false}, {0, true, false, true},
        {1, true, false, false}, {1, false, true, false}, {1, true, true, true},
    };
    for (const Case& c : cases) {
        const std::string where =
            std::to_string(c.pack) + (c.ribbon ? " ribbon" : "") + (c.badge ? " badge" : "") + (c.keep ? " kept" : "");
        RecordedBoard rb(c.pack == 0 ? GameMode::QuickPlay : GameMode::SecondPackAdventure);
        LogicMgr& l = *rb.mLogic;
        rb.mApp->SetLevelPack(c.pack);
        // The story flag set and a new rank waiting: the old rules opened a
        // screen on every one of these taps.
        PlayFieldStaging::EndLevelIntoStory(*rb.mBoard, true);
        rb.mProfile.SetmAdventureWinCount(1);
        rb.mProfile.mRank = 0;
        rb.Recorded().mKeepRewards = c.keep;
        Effect* ribbon = c.ribbon ? rb.mBoard->GetEffectMgr()->AddEffect(Ribbon, 100.0f, 100.0f, 0, true) : nullptr;
        Effect* badge = c.badge ? rb.mBoard->GetEffectMgr()->AddEffect(MasterBadge, 100.0f, 100.0f, 0, true) : nullptr;
        // The frame and the wait flag are written after SetState, so whatever the state change
        // does to them cannot undo the staging. The tap then lands at frame 40 of the finished
        // level with the rewards still waiting.
        l.SetState(LOGICSTATE_LEVELDONE);
        LogicMgrStaging::StateFrame(l) = 40;
        LogicMgrStaging::EndRewardWait(l) = true;

        EXPECT_TRUE(l.MouseDown(0, 0, 1, false, false)) << where;
        EXPECT_EQ(rb.Recorded().mTaps, 1) << where;
        EXPECT_EQ(rb.Recorded().mRibbons, c.ribbon) << where;
        EXPECT_EQ(rb.Recorded().mBadge, c.badge) << where;
        EXPECT_FALSE(AnyScreenOpened(*rb.mApp)) << where;
        // The recorder answers the tap without calling the flow, so a start counted here would
        // have been asked for by the rules.
        EXPECT_EQ(rb.Recorded().mStarts, 0) << where;
        if (ribbon) {
            // The ribbon is looked up again so that the check reads the effect the manager holds
            // after the tap, not the pointer from before it.
            ribbon = rb.mBoard->GetEffectMgr()->GetEffectByType(Ribbon);
            ASSERT_NE(ribbon, nullptr) << where;
            // A kept ribbon stays at priority 0, while a released one is raised to 2.
            EXPECT_EQ(ribbon->mPriority, c.keep ? 0 : 2) << where;
        }
        if (badge) {
            // A released badge is set to end 20 ticks on: at tick 40 its end tick would be 60.
            // Comparing the equality with !c.keep also checks that a kept badge does not get that
            // end.
            EXPECT_EQ(badge->mEndTick == badge->mTick + 20, !c.keep) << where;
        }
        // The moment has passed: later taps report nothing more.
        l.MouseDown(0, 0, 1, false, false);
        EXPECT_EQ(rb.Recorded().mTaps, 1) << where;
        rb.mApp->SetLevelPack(0);
    }
}

TEST(GameFlowRoad, ThePausesEndReachesTheFlowOnceAndTheRulesStartNothing)
{
    struct Case {
        GameMode mode;
        bool replay;
        const char* next; // "results", "level" or "browser"
    };
    const Case cases[] = {
        {GameMode::QuickPlay, false, "results"},
        {GameMode::Adventure, false, "results"},
        {GameMode::DirectLaunch, false, "level"},
        {GameMode::ReplayViewing, true, "browser"},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(ToInt(c.mode));
        RecordedBoard rb(c.mode);
        LogicMgr& l = *rb.mLogic;
        if (c.replay) {
            // Replaying is noted both in the rules and on the board, so the two are switched
            // together before the level ends.
            l.SetReplaying(true);
            PlayFieldStaging::SetReplayMode(*rb.mBoard, true);
        }
        // Taken before the pause begins, so that a level started by the flow shows up as a higher
        // number afterwards.
        const int retries = rb.mBoard->Retries();
        l.DoLevelDone();
        rb.mBoard->GetInterfaceMgr()->SettleDown();
        // These steps must outlast the pause. The exact count of 1 below also shows that the end
        // is not reported again during the steps that remain.
        rb.Step(150);
        EXPECT_EQ(rb.Recorded().mPauses, 1) << where;
        EXPECT_EQ(rb.Recorded().mStarts, 0) << where;
        // The first match wins: results before a new level, and a new level before the browser. If
        // none of them happened the string is empty and the case fails.
        const std::string next = rb.mBoard->IsEndLevelDialogShown()                           ? "results"
                                 : rb.mBoard->Retries() > retries                             ? "level"
                                 : rb.mApp->GetDialog(ReplayFileDialog::DIALOG_ID) != nullptr ? "browser"
                                                                                              : "";
        EXPECT_EQ(next, c.next) << where;
    }
}

// A save that fails as the level ends is said a moment before the results
// come up over the board: the notice stays above them, where it is seen.
TEST(GameFlow, ASaveErrorSaidAsTheLevelEndsStaysAboveTheResults)
{
    RecordedBoard rb(GameMode::Adventure);
    WidgetManager& screen = *rb.mApp->mWidgetManager;
    // The board is put into the real widget manager because the order of widgets there is what the
    // test is about. The fixture still owns the board, hence the removal at the end.
    screen.AddWidget(rb.mBoard.get());
    GameFlow& flow = GalvorAppStaging::GetGameFlow(*rb.mApp);
    flow.AttachResults(*rb.mBoard);
    // The notice is raised before the results on purpose: if the results were simply added on top,
    // they would cover it.
    rb.mApp->ShowSaveError();
    Dialog* notice = rb.mApp->GetDialog(DIALOG_SAVE_ERROR);
    ASSERT_NE(notice, nullptr);
    flow.ShowResults(*rb.mBoard);
    EndLevelDialog* results = rb.mBoard->GetEndLevelDialog();
    ASSERT_NE(results, nullptr);
    // Both widgets have to be in this same manager for the comparison of their order below to mean
    // anything.
    ASSERT_EQ(results->mManager, &screen);
    EXPECT_TRUE(screen.IsBelow(results, notice)) << "the results cover the notice";
    rb.mApp->KillDialog(DIALOG_SAVE_ERROR);
    // The results and the board are taken out of the manager before the fixture goes, so it is not
    // left pointing at widgets that are being destroyed.
    screen.RemoveWidget(results);
    screen.RemoveWidget(rb.mBoard.get());
}

// What the flow opens on the tap, per pack and mode, on the real
// application.
TEST(GameFlow, TheTapOnTheRewardsOpensWhatFollowsThemPerPackAndMode)
{
    struct Case {
        int pack;
        GameMode mode;
        bool ribbons, badge;
        bool story;             // the level leads into the story
        bool newRank;           // a graduation rank waits its presentation
        bool firstAdventureWin; // the adventure was just won for the first time
        const char* opens;      // "trophy screen", "story" or ""
        bool keeps;
    };
    // The rows work by contrast. A waiting rank opens the story in QuickPlay and is the one case
    // that keeps the rewards, while in Adventure with a first win nothing opens. In pack 1 a story
    // level opens the story, but not on a first win; a Challenge badge gives the trophy screen
    // unless the story takes its place.
    const Case cases[] = {
        {0, GameMode::Challenge, false, true, false, false, false, "trophy screen", false},
        {0, GameMode::QuickPlay, true, false, false, false, false, "", false},
        {0, GameMode::QuickPlay, true, false, false, true, false, "story", true},
        {0, GameMode::Adventure, true, false, false, true, true, "", false},
        {1, GameMode::SecondPackAdventure, true, false, true, false, false, "story", false},
        {1, GameMode::SecondPackAdventure, true, false, true, false, true, "", false},
        {1, GameMode::SecondPackAdventure, true, false, false, false, false, "", false},
        {1, GameMode::Challenge, false, true, true, false, false, "story", false},
        {1, GameMode::Challenge, false, true, false, true, false, "trophy screen", false},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.pack) + "/" + std::to_string(ToInt(c.mode)) +
                                  (c.ribbons ? " ribbons" : "") + (c.badge ? " badge" : "") +
                                  (c.story ? " story" : "") + (c.newRank ? " rank" : "") +
                                  (c.firstAdventureWin ? " first win" : "");
        // The plain board is used here, without the recorder, because the flow's own answer to the
        // tap is what is checked.
        TandoTest::RulesAppBoard rb;
        rb.mApp->SetLevelPack(c.pack);
        rb.mBoard->SetGameMode(c.mode);
        PlayFieldStaging::EndLevelIntoStory(*rb.mBoard, c.story);
        // A rank waits when the stored rank is 0 and the win count is 1. Rank 3 leaves nothing to
        // present, even where a first win also makes the count 1.
        rb.mProfile.mRank = c.newRank ? 0 : 3;
        rb.mProfile.SetmAdventureWinCount(c.newRank || c.firstAdventureWin ? 1 : 0);
        if (c.firstAdventureWin) {
            // A first win puts the position just past the last stage, at level 0. With a last
            // stage of 10 that is stage 11, level 0.
            rb.mProfile.SetmLastStageStage(rb.mProfile.mLastStage + 1);
            rb.mProfile.SetmLastStageLevel(0);
        }
        const bool keeps = GalvorAppStaging::GetGameFlow(*rb.mApp).EndRewardsTapped(*rb.mBoard, c.ribbons, c.badge);
        std::string opened;
        // The story is asked about first, so if both screens were open the case would report the
        // story.
        if (rb.mApp->CurStoryScreen() != nullptr)
            opened = "story";
        else if (GalvorAppStaging::CurTrophyScreen(*rb.mApp) != nullptr)
            opened = "trophy screen";
        EXPECT_EQ(opened, c.opens) << where;
        EXPECT_EQ(keeps, c.keeps) << where;
        // The screens are closed and the delete list is run while the application still exists,
        // before the next case builds its own.
        rb.mApp->CleanupScreens(false, false);
        rb.mApp->ProcessSafeDeleteList();
        rb.mApp->SetLevelPack(0);
    }
}

// What follows a won adventure level is the same whichever road the player
// goes on by: the results' go-on button or the options' level button.
TEST(GameFlow, TheResultsAndTheOptionsAgreeOnWhatFollowsAWonLevel)
{
    struct Case {
        const char* name;
        GameMode mode;
        int stage, level; // the position the win moved to
        int playedStage;
        int maxStage;
        bool story;
        int wins;
        bool showTrophy, trophiesWon;
        const char* opens; // "trophy room", "story", "ending", "progress N" or ""
        bool starts;       // the board goes on to the next level behind it
    };
    // The win count can change both the screen and the start. In the second pack, reaching stage
    // 15 from 14 with no wins gives "progress 1" and the board waits; with 2 wins it gives the
    // story and the next level starts behind it.
    const Case cases[] = {
        {"new stage reached", GameMode::Adventure, 4, 0, 3, 4, true, 0, false, false, "trophy room", false},
        {"stage reached before", GameMode::Adventure, 4, 0, 3, 6, true, 1, false, false, "story", false},
        {"next level", GameMode::Adventure, 4, 2, 4, 4, false, 0, false, false, "", true},
        {"base pack's end", GameMode::Adventure, 11, 0, 10, 11, true, 1, false, false, "story", false},
        {"stage done, first time", GameMode::SecondPackAdventure, 15, 0, 14, 15, true, 0, false, false, "progress 1",
         false},
        {"stage done, trophy won", GameMode::SecondPackAdventure, 15, 0, 14, 15, true, 0, true, true, "ending", true},
        {"stage done, won before", GameMode::SecondPackAdventure, 15, 0, 14, 15, true, 2, false, false, "story", true},
        {"trophy won within a stage", GameMode::SecondPackAdventure, 14, 3, 14, 14, false, 0, true, true, "ending",
         true},
        {"trophy held from before", GameMode::SecondPackAdventure, 14, 3, 14, 14, false, 0, true, false, "progress 1",
         true},
        {"second pack's end", GameMode::SecondPackAdventure, 23, 0, 22, 23, true, 1, true, true, "ending", false},
        {"second pack's end, no trophy", GameMode::SecondPackAdventure, 23, 0, 22, 23, true, 1, true, false,
         "progress 2", false},
        {"second pack's end, won again", GameMode::SecondPackAdventure, 23, 0, 22, 23, true, 2, false, false, "ending",
         false},
        {"second pack, next level", GameMode::SecondPackAdventure, 14, 3, 14, 14, false, 1, false, false, "", true},
    };
    for (const Case& c : cases) {
        std::string seen[2];
        bool started[2] = {false, false};
        // Each road gets a fresh board and profile, because going on changes the state that the
        // other road would start from.
        for (int road = 0; road < 2; ++road) {
            TandoTest::RulesAppBoard rb;
            GalvorApp& app = *rb.mApp;
            const bool second = c.mode == GameMode::SecondPackAdventure;
            app.SetLevelPack(second ? 1 : 0);
            // The pack's stage range is set by hand: 0 to 10 for the base pack, 11 to 22 for the
            // second. Stage 11 or 23 at level 0 is therefore one past the pack's end.
            rb.mProfile.mFirstStage = second ? 11 : 0;
            rb.mProfile.mLastStage = second ? 22 : 10;
            app.SetGameMode(c.mode);
            rb.mBoard->SetGameMode(c.mode);
            app.SetCurStage(c.stage);
            app.SetCurLevel(c.level);
            rb.mProfile.SetmMaxStage(c.maxStage);
            rb.mProfile.SetmNeedShowStory(c.story);
            rb.mProfile.SetmAdventureWinCount(c.wins);
            rb.mBoard->SetLevelCounted(true);
            // The dialog is filled in the same way for both roads, though only the first goes
            // through its button. The trophy flags have to lead to the same screen on the options'
            // road too.
            EndLevelDialog* results = rb.mBoard->GetEndLevelDialog();
            ASSERT_NE(results, nullptr) << c.name;
            results->mMode = EndLevelMode::Beaten;
            results->mStage = c.playedStage;
            results->mShowTrophy = c.showTrophy;
            results->mTrophiesWon = c.trophiesWon;
            const int resets = rb.mBoard->Retries();
            GameFlow& flow = GalvorAppStaging::GetGameFlow(app);
            if (road == 0) {
                // No is the choice behind the results' go-on button. On this road the flow starts
                // the next level itself when one is due.
                flow.ResultsChosen(*results, ResultsChoice::No);
            } else if (flow.GoOnAfterWonStage(rb.mBoard.get())) {
                // On the options' road the caller does the starting: GoOnAfterWonStage opens any
                // screen that is due and returns true when the next level should begin.
                flow.StartLevel(*rb.mBoard);
            }
            started[road] = rb.mBoard->Retries() > resets;
            const auto* story = dynamic_cast<const StoryScreen*>(app.CurStoryScreen());
            const auto* room = dynamic_cast<const TrophyRoom*>(GalvorAppStaging::CurTrophyRoom(app));
            const auto* progress = dynamic_cast<const ProgressScreen*>(GalvorAppStaging::CurProgressScreen(app));
            // A trophy room counts only when it leads back to the game; with another destination
            // the result would stay empty and fail. A progress screen is told apart by where it
            // closes to, as in "progress 1" and "progress 2".
            if (story != nullptr)
                seen[road] = story->mShowEnding ? "ending" : "story";
            else if (room != nullptr && room->mDestination == TrophyRoom::TO_GAME)
                seen[road] = "trophy room";
            else if (progress != nullptr)
                seen[road] = "progress " + std::to_string(static_cast<int>(progress->GetCloseTo()));
            // Cleanup runs with both values of its first argument, then the delete list is
            // emptied, all while this road's application is still there.
            app.CleanupScreens(false, false);
            app.CleanupScreens(true, false);
            app.ProcessSafeDeleteList();
            app.SetLevelPack(0);
        }
        // Each road is compared with the table and not just with the other, so two roads that
        // agree on a wrong screen still fail, and the message names the road.
        EXPECT_EQ(seen[0], c.opens) << c.name << " (results)";
        EXPECT_EQ(seen[1], c.opens) << c.name << " (options)";
        EXPECT_EQ(started[0], c.starts) << c.name << " (results)";
        EXPECT_EQ(started[1], c.starts) << c.name << " (options)";
    }
}

} // namespace
