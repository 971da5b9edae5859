// The application's replay operations: whether replays exist, the replay
// file named at launch played on a new board, and the answers of the
// notices of replays that cannot be played.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Galvor/App/AppEntry.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/ReplayFileDialog.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/GalvorAppStaging.h"
#include "support/ReplayFixtures.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
namespace fs = std::filesystem;

namespace {

using AppReplays = TandoTest::ReplayFolderTest;
using TandoTest::DialogFonts;

void Touch(const std::string& name)
{
    TandoTest::PutReplay(name, {'x'});
}

// A replay of one shot, recorded on the rules' fixture board as id 1000.
void RecordLaunchReplay(std::string& path)
{
    TandoTest::AimedShot shot;
    ASSERT_TRUE(shot.rb.Fire());
    ASSERT_TRUE(shot.rb.mBoard->SaveReplayFile(1000, L"launch"));
    path = ReplayFile::PathForId(1000);
}

// Lists the level the rules' fixture board plays, as the game lists its own.
void ListFixtureLevel(GalvorApp& app)
{
    SmartPtr<LevelInfo> level(new LevelInfo());
    level->mFileName = "fixture";
    app.Stages()->AddLevel(level);
}

} // namespace

TEST_F(AppReplays, ReplaysExistWhenAFileMatchesTheReplayPattern)
{
    TandoTest::RulesTestApp app;
    EXPECT_FALSE(app.DoReplaysExist());
    Touch(".replay-Ab12Cd");
    Touch("notes.txt");
    EXPECT_FALSE(app.DoReplaysExist());
    Touch("Replay1000.qvr.bak");
    EXPECT_TRUE(app.DoReplaysExist());
}

TEST_F(AppReplays, TheReplayNamedAtLaunchPlaysOnANewBoard)
{
    std::string path;
    ASSERT_NO_FATAL_FAILURE(RecordLaunchReplay(path));
    TandoTest::RulesTestApp app;
    DialogFonts fonts;
    ListFixtureLevel(app);
    GalvorAppStaging::SetLaunchReplayFile(app, path);
    app.ShowReplay(true);
    EXPECT_EQ(app.CurBoard(), nullptr) << "not before the loading has completed";

    // A first launch: no profile yet.
    app.mLoadingCompletedCalled = true;
    app.ShowReplay(true);
    ASSERT_NE(app.CurBoard(), nullptr);
    EXPECT_TRUE(app.LaunchReplayFile().empty()) << "opened once";
    Board& b = *app.CurBoard();
    EXPECT_EQ(app.GameMode(), GameMode::ReplayViewing);
    EXPECT_TRUE(b.IsReplayMode());
    EXPECT_TRUE(b.IsReplayViewer());
    EXPECT_TRUE(b.IsReplayPlaying());
    EXPECT_EQ(b.GetReplayDialog()->mShotIndex, 0);
    // The overlay shows the bar's Play and Stop.
    EXPECT_EQ(b.BallotronPanel(), 2);
    // Opened at launch, the replay may be saved again.
    EXPECT_TRUE(b.GetReplayDialog()->IsSaveShown());

    // A sync point that will not load: its notice, then the browser again.
    b.SyncPoints().front()->OpenMemory(8);
    b.ShowReplay(0, false);
    EXPECT_NE(app.GetDialog(34), nullptr);
    EXPECT_TRUE(b.IsPaused());
    app.DialogButtonDepress(34, Dialog::ButtonIdYes);
    EXPECT_EQ(app.GetDialog(34), nullptr);
    EXPECT_NE(app.GetDialog(ReplayFileDialog::DIALOG_ID), nullptr);
    EXPECT_EQ(app.CurBoard(), nullptr);
    app.KillDialog(ReplayFileDialog::DIALOG_ID, true, true);
    app.ProcessSafeDeleteList();
}

// A replay named at launch that cannot be played says so over the main menu.
TEST_F(AppReplays, AReplayNamedAtLaunchThatCannotBePlayedShowsTheLoadErrorOverTheMenu)
{
    TandoTest::PutReplay("Replay1000.qvr", {86, 0, 0, 0, 9});
    TandoTest::RulesTestApp app;
    DialogFonts fonts;
    PlayerInfo profile;
    app.SetCurProfile(&profile);
    app.mLoadingCompletedCalled = true;
    GalvorAppStaging::SetLaunchReplayFile(app, ReplayFile::PathForId(1000));
    app.ShowReplay(true);
    EXPECT_EQ(app.CurBoard(), nullptr);
    EXPECT_NE(app.CurMainMenu(), nullptr);
    Dialog* notice = app.GetDialog(34);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->mHeader, L"Replay Load Error");
    EXPECT_EQ(notice->mLines, L"There was an error loading the replay.");
    app.DialogButtonDepress(34, Dialog::ButtonIdYes);
    EXPECT_EQ(app.GetDialog(34), nullptr);
    EXPECT_NE(app.CurMainMenu(), nullptr);
    app.CleanupScreens(true, true);
    app.ProcessSafeDeleteList();
}

// A replay whose level no catalogue lists would never end that level: its
// shot is refused with the load error's words, then the browser comes back.
TEST_F(AppReplays, AReplayOnALevelTheGameDoesNotKnowShowsTheLoadError)
{
    std::string path;
    {
        TandoTest::AimedShot shot;
        ASSERT_TRUE(shot.rb.Fire());
        ASSERT_TRUE(shot.rb.mBoard->SaveReplayFile(1000, L"fixture"));
        path = ReplayFile::PathForId(1000);
    }
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        TandoTest::RulesTestApp app;
        DialogFonts fonts;
        if (listed)
            ListFixtureLevel(app);
        app.mLoadingCompletedCalled = true;
        GalvorAppStaging::SetLaunchReplayFile(app, path);
        app.ShowReplay(true);
        ASSERT_NE(app.CurBoard(), nullptr);
        EXPECT_EQ(app.CurBoard()->IsReplayPlaying(), listed);
        Dialog* notice = app.GetDialog(34);
        if (listed) {
            EXPECT_EQ(notice, nullptr);
            app.CleanupScreens(true, true);
            app.ProcessSafeDeleteList();
            continue;
        }
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->mHeader, L"Replay Load Error");
        EXPECT_EQ(notice->mLines, L"There was an error loading the replay.");
        app.DialogButtonDepress(34, Dialog::ButtonIdYes);
        EXPECT_NE(app.GetDialog(ReplayFileDialog::DIALOG_ID), nullptr);
        EXPECT_EQ(app.CurBoard(), nullptr);
        app.KillDialog(ReplayFileDialog::DIALOG_ID, true, true);
        app.ProcessSafeDeleteList();
    }
}

// A notice up when the replay named at launch is due over the main menu
// keeps its place: the replay's board does not come over it, and the replay
// waits for the answer.
TEST_F(AppReplays, AReplayNamedAtLaunchWaitsForTheAnswerToANoticeUp)
{
    std::string path;
    ASSERT_NO_FATAL_FAILURE(RecordLaunchReplay(path));
    TandoTest::RulesTestApp app;
    DialogFonts fonts;
    ListFixtureLevel(app);
    PlayerInfo profile;
    app.SetCurProfile(&profile);
    app.mLoadingCompletedCalled = true;
    GalvorAppStaging::SetLaunchReplayFile(app, path);
    // As the loading screen leaves.
    app.ShowMainMenu();
    ASSERT_NE(app.CurMainMenu(), nullptr);
    app.ShowSaveError();
    Dialog* notice = app.GetDialog(DIALOG_SAVE_ERROR);
    ASSERT_NE(notice, nullptr);
    app.ShowReplay(false);
    EXPECT_EQ(app.CurBoard(), nullptr);
    EXPECT_EQ(app.GetDialog(DIALOG_SAVE_ERROR), notice);
    EXPECT_EQ(app.LaunchReplayFile(), path) << "still due";
    // Answered.
    app.KillDialog(DIALOG_SAVE_ERROR);
    app.ShowReplay(false);
    ASSERT_NE(app.CurBoard(), nullptr);
    EXPECT_TRUE(app.CurBoard()->IsReplayPlaying());
    app.CleanupScreens(true, true);
    app.ProcessSafeDeleteList();
}

// A replay named on the command line is refused for what the browser's Play
// refuses, in the same words: the file's fault or a damaged sync point.
TEST_F(AppReplays, TheCommandLineRefusesWhatThePlayOfTheBrowserRefuses)
{
    std::string path;
    ASSERT_NO_FATAL_FAILURE(RecordLaunchReplay(path));
    const std::vector<uint8_t> written = PlayerFileTest::ReadFile(path);
    // Version, the caption "launch" (2 + 4 x 6 bytes) and the time.
    const size_t countAt = 4 + 2 + 4 * 6 + 4;
    ASSERT_EQ(written[countAt], 1);
    std::vector<uint8_t> countLowered = written;
    countLowered[countAt] = 0;
    std::vector<uint8_t> appended = written;
    appended.insert(appended.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    // The same bytes inside the block: its length word grown to take them.
    std::vector<uint8_t> inside = appended;
    ASSERT_LT(written[countAt + 2], 250);
    inside[countAt + 2] = static_cast<uint8_t>(inside[countAt + 2] + 4);
    std::vector<uint8_t> noShot(written.begin(), written.begin() + static_cast<long>(countAt));
    noShot.insert(noShot.end(), {0, 0});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"as written", written, ""},
        {"count lowered", countLowered, "it is damaged"},
        {"bytes appended", appended, "it is damaged"},
        {"bytes inside the block", inside, "it is damaged"},
        {"no shot", noShot, "it holds no shot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TandoTest::PutReplay("Replay1000.qvr", c.bytes);
        EXPECT_EQ(AppReplayProblem(path), c.reason);
        TandoTest::AimedShot browserBoard;
        ReplayFile::Fault fault = ReplayFile::Fault::Unreadable;
        const bool plays = browserBoard.rb.mBoard->LoadReplayFile(path, &fault);
        EXPECT_EQ(plays, c.reason.empty());
        EXPECT_EQ(plays ? std::string() : std::string(ReplayFile::Reason(fault)), c.reason);
    }
}
