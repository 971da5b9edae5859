// Starting, continuing and advancing games: the adventure's next level, the
// saved games the continue prompt offers (and those it does not), a game
// quit mid-level coming back as it was, and a damaged save that is dropped.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "DataLib/DataSync.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "support/BoardStaging.h"
#include "support/GalvorAppStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/ObjectStreams.h"
#include "support/PlayFieldStaging.h"
#include "support/PlayerFileFixture.h"
#include "support/RulesAppFixture.h"
#include "support/TestScratchDir.h"

using namespace Tando;

namespace {

using Bytes = std::vector<uint8_t>;

// The application with a profile and a catalogue of 12 stages of five levels
// ("s<stage>l<level>"); stage 10 ends the base pack.
class Games : public ::testing::Test {
protected:
    void SetUp() override
    {
        mApp.ChooseDisplay(768, 1024);
        mApp.SetLevelPack(0);
        mProfile.mId = 9;
        mProfile.mName = "Lee";
        mApp.SetCurProfile(&mProfile);
        for (int s = 0; s < 24; ++s) {
            StageInfo* stage = new StageInfo();
            for (int i = 0; i < 5; ++i) {
                LevelInfo* level = new LevelInfo();
                level->mFileName = "s" + std::to_string(s) + "l" + std::to_string(i);
                level->mDisplayName = L"Level " + std::to_wstring(i);
                level->mStageIndex = s;
                level->mLevelIndex = i;
                stage->mLevels.push_back(level);
                mApp.Stages()->AddLevel(level);
            }
            mApp.Stages()->AddStage(stage);
        }
    }
    void TearDown() override
    {
        mApp.DoToMenu();
        mApp.ProcessSafeDeleteList();
        for (int pack : {0, 1}) {
            for (GameMode mode : {GameMode::Adventure, GameMode::QuickPlay, GameMode::Duel, GameMode::Challenge,
                                  GameMode::SecondPackAdventure})
                mProfile.DeleteSavedGame(mode, pack);
        }
        // The player's own file too: a later start in this program would
        // find it without a list and list its player again.
        std::filesystem::remove(mProfile.GetDetailsPath());
        mApp.SetLevelPack(0);
    }

    // A saved board of the level in the mode, after shots shots.
    Bytes SavedBoard(GameMode mode, const std::string& level, int shots, bool duel = false, int version = 0)
    {
        Board board(&mApp);
        board.SetGameMode(mode);
        board.SetLevelName(Board::MakeLevelPath(level));
        board.GetLogicMgr()->SetDuel(duel);
        GameStats played = board.GetLogicMgr()->PlayerStats(0);
        played.mShots = shots;
        LogicMgrStaging::PlayerStats(*board.GetLogicMgr())[0] = played;
        LogicMgrStaging::Score(*board.GetLogicMgr())[0] = 12345;
        board.GetLogicMgr()->SetBalls(0, 7);
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(32);
        sync.SetVersion(version);
        board.SyncState(sync);
        return Bytes(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
    }
    // A challenge's saved board on the level path (empty for none), after
    // two shots.
    Bytes SavedChallenge(TrophyInfo* trophy, const std::string& levelPath, int score = 0)
    {
        Board board(&mApp);
        board.SetGameMode(GameMode::Challenge);
        PlayFieldStaging::SetTrophy(board, trophy);
        board.SetLevelName(levelPath);
        if (score)
            LogicMgrStaging::Score(*board.GetLogicMgr())[0] = score;
        GameStats played = board.GetLogicMgr()->PlayerStats(0);
        played.mShots = 2;
        LogicMgrStaging::PlayerStats(*board.GetLogicMgr())[0] = played;
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(32);
        board.SyncState(sync);
        return Bytes(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
    }
    void WriteSave(GameMode mode, const Bytes& bytes)
    {
        ASSERT_TRUE(PlayerFile::Write(mProfile.GetSavedGameName(mode, mApp.Services().LevelPack()), bytes.data(),
                                      bytes.size()));
    }
    bool SaveExists(GameMode mode) const
    {
        return std::filesystem::exists(mProfile.GetSavedGameName(mode, mApp.Services().LevelPack()));
    }

    TandoTest::RulesTestApp mApp;
    PlayerInfo mProfile;
};

TEST_F(Games, IncLevelMovesThroughStagesAndPastTheLastOne)
{
    struct Case {
        int stage, level; // before
        int maxStage;     // the profile's furthest stage before
        int winsBefore;
        int toStage, toLevel;
        int maxAfter;
        int winsAfter;
        bool storyDue;
    };
    const Case cases[] = {
        {3, 1, 3, 0, 3, 2, 3, 0, false},
        {3, 4, 3, 0, 4, 0, 4, 0, true},
        // Below the furthest stage the furthest stays.
        {2, 4, 6, 0, 3, 0, 6, 0, true},
        // The pack's last level: on to the stage after it, one more win.
        {10, 4, 10, 2, 11, 0, 11, 3, true},
        {10, 4, 10, 999999, 11, 0, 11, 1000000, true},
        {10, 4, 10, 1000000, 11, 0, 11, 1000000, true},
    };
    for (const Case& c : cases) {
        mApp.SetGameMode(GameMode::Adventure);
        mApp.SetCurStage(c.stage);
        mApp.SetCurLevel(c.level);
        mProfile.SetmMaxStage(c.maxStage);
        mProfile.SetmMaxLevel(0);
        mProfile.SetmAdventureWinCount(c.winsBefore);
        mProfile.SetmNeedShowStory(false);
        mProfile.SetmAdventureLevelReplay(4);
        mApp.IncLevel(1);
        const std::string where = std::to_string(c.stage) + "/" + std::to_string(c.level);
        EXPECT_EQ(mApp.CurStage(), c.toStage) << where;
        EXPECT_EQ(mApp.CurLevel(), c.toLevel) << where;
        EXPECT_EQ(mProfile.GetmMaxStage(), c.maxAfter) << where;
        EXPECT_EQ(mProfile.GetmAdventureWinCount(), c.winsAfter) << where;
        EXPECT_EQ(mProfile.GetmNeedShowStory(), c.storyDue) << where;
        EXPECT_EQ(mProfile.GetmLastStageStage(), c.toStage) << where;
        EXPECT_EQ(mProfile.GetmLastStageLevel(), c.toLevel) << where;
        EXPECT_EQ(mProfile.GetmAdventureLevelReplay(), 0);
    }
    // Back from the first level of a stage to the last of the one before;
    // nothing before the first stage.
    mApp.SetCurStage(4);
    mApp.SetCurLevel(0);
    mApp.IncLevel(-1);
    EXPECT_EQ(mApp.CurStage(), 3);
    EXPECT_EQ(mApp.CurLevel(), 4);
    mApp.SetCurStage(0);
    mApp.SetCurLevel(0);
    mApp.IncLevel(-1);
    EXPECT_EQ(mApp.CurStage(), 0);
    EXPECT_EQ(mApp.CurLevel(), 0);
}

TEST_F(Games, AnAdventureSaveWithoutAShotLoadsWithoutAsking)
{
    mProfile.SetmLastStageStage(2);
    mProfile.SetmLastStageLevel(3);
    WriteSave(GameMode::Adventure, SavedBoard(GameMode::Adventure, "s2l3", 0));
    mApp.StartGame(GameMode::Adventure);
    ASSERT_NE(mApp.CurBoard(), nullptr);
    EXPECT_EQ(mApp.GetDialog(25), nullptr);
    EXPECT_EQ(mApp.CurBoard()->LevelName(), Board::MakeLevelPath("s2l3"));
    EXPECT_EQ(BoardStaging::LevelAttempts(*mApp.CurBoard()), 1);
    // The saved game stays until a newer save replaces it or the level ends.
    EXPECT_TRUE(SaveExists(GameMode::Adventure));
}

// A saved game the game will not continue, on every mode's road, is not
// offered, nor dropped, nor written over by the game played instead: it is
// kept aside byte for byte and said once, in words that fit.
TEST_F(Games, SavesThatAreNotContinuedAreKeptAsideAndSaid)
{
    TrophyInfo* trophy = new TrophyInfo();
    trophy->mId = 33;
    trophy->mName = L"Pegs";
    trophy->mLevels = {"s1l1"};
    mApp.Trophies()->AddTrophy(trophy);
    mProfile.SetmLastStageStage(2);
    mProfile.SetmLastStageLevel(3);
    TrophyInfo gone;
    gone.mId = 77;
    gone.mLevels = {"s1l1"};
    struct Case {
        GameMode mode;
        Bytes bytes;
        const char* what;
        const char* aside;
        const wchar_t* said;
    };
    const Case cases[] = {
        {GameMode::Adventure, SavedBoard(GameMode::Adventure, "meadow_9", 3), "an adventure on no level known",
         "stage9.sav.bak",
         L"The saved game stage9.sav names a level this version of Zindle does not have and has been kept aside as "
         L"stage9.sav.bak; the game in progress cannot be continued."},
        {GameMode::Adventure, SavedBoard(GameMode::Adventure, "s2l4", 3), "another adventure level", "stage9.sav.bak",
         L"The saved game stage9.sav is on level Level 4, not where the adventure has reached, and has been kept "
         L"aside as stage9.sav.bak; the game in progress cannot be continued."},
        {GameMode::Adventure, SavedChallenge(trophy, std::string()), "no level name", "stage9.sav.damaged",
         L"The saved game stage9.sav was damaged and has been kept aside as stage9.sav.damaged"},
        {GameMode::QuickPlay, SavedBoard(GameMode::QuickPlay, "meadow_9", 3), "a quick play on no level known",
         "arcade9.sav.bak", L"The saved game arcade9.sav names a level this version of Zindle does not have"},
        {GameMode::Duel, SavedBoard(GameMode::Duel, "meadow_9", 3, true), "a duel on no level known", "duel9.sav.bak",
         L"The saved game duel9.sav names a level this version of Zindle does not have"},
        {GameMode::Duel, SavedBoard(GameMode::Duel, "s1l1", 3, true, 51), "a duel from before the two-player bit",
         "duel9.sav.bak",
         L"The saved game duel9.sav was written by an older version of Zindle that this one cannot continue and has "
         L"been kept aside as duel9.sav.bak"},
        {GameMode::Challenge, SavedChallenge(&gone, Board::MakeLevelPath("s1l1")), "a challenge that is gone",
         "trophy9.sav.bak", L"The saved game trophy9.sav names a challenge this version of Zindle does not have"},
        {GameMode::Challenge, SavedChallenge(trophy, std::string()), "a challenge on no level", "trophy9.sav.damaged",
         L"The saved game trophy9.sav was damaged"},
        {GameMode::Challenge, SavedChallenge(trophy, Board::MakeLevelPath("meadow_9")), "a challenge on no level known",
         "trophy9.sav.bak", L"The saved game trophy9.sav names a level this version of Zindle does not have"},
    };
    const std::string folder = PlayerFile::UserDataDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFile::TakeKeptAside();
        mApp.SetGameMode(c.mode);
        WriteSave(c.mode, c.bytes);
        // The roads the menus take: ADVENTURE's pack, QUICK PLAY on the main
        // menu.
        if (IsAdventureMode(c.mode)) {
            mApp.StartGame(c.mode);
        } else if (c.mode == GameMode::QuickPlay) {
            mApp.ShowMainMenu();
            ASSERT_NE(mApp.CurMainMenu(), nullptr);
            mApp.CurMainMenu()->ButtonDepress(MainMenu::QUICK_PLAY);
        } else {
            // What DUEL and the challenges' pack ask first.
            EXPECT_FALSE(mApp.CheckSaveGame(true, false));
        }
        EXPECT_EQ(mApp.GetDialog(25), nullptr) << "not offered";
        Bytes aside;
        ASSERT_TRUE(PlayerFile::Read(folder + c.aside, aside));
        EXPECT_EQ(aside, c.bytes);
        EXPECT_FALSE(SaveExists(c.mode));
        mApp.SayKeptAside();
        Dialog* notice = mApp.GetDialog(27);
        ASSERT_NE(notice, nullptr);
        EXPECT_NE(notice->mLines.find(c.said), std::wstring::npos) << WStringToString(notice->mLines);
        mApp.KillDialog(27);
        mApp.SayKeptAside();
        EXPECT_EQ(mApp.GetDialog(27), nullptr) << "said once";

        // The game played instead is saved beside it (a challenge's board
        // needs its challenge picked first).
        if (c.mode != GameMode::Challenge) {
            mApp.ShowBoard({.reset = true, .dream = false, .loaded = false});
            ASSERT_NE(mApp.CurBoard(), nullptr);
            ASSERT_TRUE(mApp.SaveBoard(true));
            EXPECT_TRUE(SaveExists(c.mode));
            ASSERT_TRUE(PlayerFile::Read(folder + c.aside, aside));
            EXPECT_EQ(aside, c.bytes);
        }
        mApp.DoToMenu();
        mApp.ProcessSafeDeleteList();
        mProfile.DeleteSavedGame(c.mode, 0);
        std::filesystem::remove(folder + c.aside);
    }
}

// A saved game that cannot be kept aside (every name beside it taken, as a
// read-only folder refuses the move) is said as left where it was; no later
// save writes over it, and no save error calls it kept.
TEST_F(Games, ASaveThatCannotBeKeptAsideIsSaidAndNeverWrittenOver)
{
    mApp.SetGameMode(GameMode::QuickPlay);
    const std::string path = mProfile.GetSavedGameName(GameMode::QuickPlay, 0);
    const Bytes bytes = SavedBoard(GameMode::QuickPlay, "meadow_9", 3);
    WriteSave(GameMode::QuickPlay, bytes);
    std::vector<std::string> taken = {path + ".bak"};
    for (int n = 2; n <= 1000; ++n)
        taken.push_back(path + ".bak-" + std::to_string(n));
    for (const std::string& name : taken)
        std::ofstream(name).put('x');
    PlayerFile::TakeKeptAside();

    EXPECT_FALSE(mApp.CheckSaveGame(true, false));
    mApp.SayKeptAside();
    Dialog* notice = mApp.GetDialog(27);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->mHeader, L"Player Files");
    EXPECT_NE(notice->mLines.find(L"The saved game arcade9.sav names a level this version of Zindle does not have "
                                  L"but could not be kept aside (every name beside it is taken): it is left as it "
                                  L"is, and the game in progress cannot be continued."),
              std::wstring::npos)
        << WStringToString(notice->mLines);
    mApp.KillDialog(27);

    // The game played instead cannot be saved over it, and says so once.
    mApp.ShowBoard({.reset = true, .dream = false, .loaded = false});
    ASSERT_NE(mApp.CurBoard(), nullptr);
    EXPECT_FALSE(mApp.SaveBoard(true));
    Bytes now;
    ASSERT_TRUE(PlayerFile::Read(path, now));
    EXPECT_EQ(now, bytes);
    mApp.ShowSaveError();
    Dialog* error = mApp.GetDialog(26);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->mLines.find(L"could not be saved"), std::wstring::npos);
    EXPECT_EQ(error->mLines.find(L"Your last save is kept"), std::wstring::npos) << WStringToString(error->mLines);
    EXPECT_EQ(mApp.GetDialog(27), nullptr) << "said once";
    mApp.KillDialog(26);

    // Once a name is free, the next save keeps it aside first.
    std::filesystem::remove(path + ".bak-1000");
    EXPECT_TRUE(mApp.SaveBoard(true));
    ASSERT_TRUE(PlayerFile::Read(path + ".bak-1000", now));
    EXPECT_EQ(now, bytes);
    for (const std::string& name : taken)
        std::filesystem::remove(name);
}

TEST_F(Games, TheContinuePromptDescribesTheSavedGame)
{
    TrophyInfo* trophy = new TrophyInfo();
    trophy->mId = 31;
    trophy->mName = L"Pegs";
    mApp.Trophies()->AddTrophy(trophy);
    struct Case {
        int levels;
        int balls;
        bool levelLine;
        bool ballsLine;
    };
    for (const Case& c : {Case{1, 10, false, false}, Case{3, 11, true, true}}) {
        trophy->mLevels.assign(static_cast<size_t>(c.levels), "s1l1");
        trophy->mBalls = c.balls;
        mApp.SetGameMode(GameMode::Challenge);
        WriteSave(GameMode::Challenge, SavedChallenge(trophy, Board::MakeLevelPath("s1l1"), 4500));
        mApp.SetCurTrophyId(0);
        ASSERT_TRUE(mApp.CheckSaveGame(true, false)) << c.levels;
        EXPECT_NE(mApp.GetDialog(25), nullptr);
        const std::wstring& text = GalvorAppStaging::ContinueText(mApp);
        EXPECT_NE(text.find(L"Challenge: Pegs\n"), std::wstring::npos);
        EXPECT_EQ(text.find(L"Level: 1/3") != std::wstring::npos, c.levelLine) << c.levels;
        EXPECT_EQ(text.find(L"Balls Left:") != std::wstring::npos, c.ballsLine) << c.levels;
        EXPECT_NE(text.find(L"Score: 4,500\n"), std::wstring::npos);
        EXPECT_EQ(mApp.CurTrophyId(), 31);
        mApp.KillDialog(25);
    }
}

TEST_F(Games, AGameQuitMidLevelComesBackAsItWas)
{
    mApp.SetGameMode(GameMode::QuickPlay);
    mApp.ShowBoard({.reset = false, .dream = false, .loaded = false});
    Board* board = mApp.CurBoard();
    board->SetGameMode(GameMode::QuickPlay);
    PlayFieldStaging::SetCharacterMgr(*board, mApp.Characters());
    board->SetLevelName(Board::MakeLevelPath("s1l1"));
    for (int i = 0; i < 4; ++i) {
        Ball* peg = new Ball(true);
        peg->SetPos(100.0f + 50.0f * static_cast<float>(i), 300.0f);
        peg->SetIsZid(true);
        peg->SetZidType(i == 0 ? ZIDTYPE_GOAL : ZIDTYPE_NORMAL);
        board->AddObj(peg);
    }
    board->GetLogicMgr()->InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
    LogicMgrStaging::Score(*board->GetLogicMgr())[0] = 2500;
    // As a level start does: the overlay reads the level's score to beat.
    board->GetInterfaceMgr()->UpdateHighScore(true);
    ASSERT_TRUE(board->NeedSaveGame());
    DataSync before;
    DataWriter* beforeBytes = before.StartWriteMemory(32);
    board->SyncState(before);
    const Bytes expected(beforeBytes->GetDataPtr(), beforeBytes->GetDataPtr() + beforeBytes->GetDataLen());
    // Leaving the game saves it.
    mApp.ShowMainMenu();
    mApp.ProcessSafeDeleteList();
    ASSERT_TRUE(SaveExists(GameMode::QuickPlay));

    ASSERT_TRUE(mApp.CheckSaveGame(true, false));
    EXPECT_NE(GalvorAppStaging::ContinueText(mApp).find(L"Level: Level 1\nScore: 2,500\n"), std::wstring::npos);
    EXPECT_EQ(mApp.CurStage(), 1);
    EXPECT_EQ(mApp.CurLevel(), 1);
    mApp.KillDialog(25);
    mApp.FinishContinueDialog(true);
    ASSERT_NE(mApp.CurBoard(), nullptr);
    PlayFieldStaging::SetCharacterMgr(*mApp.CurBoard(), mApp.Characters());
    DataSync after;
    DataWriter* afterBytes = after.StartWriteMemory(32);
    mApp.CurBoard()->SyncState(after);
    EXPECT_EQ(Bytes(afterBytes->GetDataPtr(), afterBytes->GetDataPtr() + afterBytes->GetDataLen()), expected);
    EXPECT_EQ(mApp.CurBoard()->BallotronPanel(), 1) << "a continued game opens on the aiming dial";
    // The save stays until a newer one replaces it or the level ends.
    EXPECT_TRUE(SaveExists(GameMode::QuickPlay));
}

// Continuing keeps the saved game on disk: a leave that cannot write leaves
// the player the game as it was saved, not less.
TEST_F(Games, AContinuedGameIsKeptUntilANewerSaveReplacesIt)
{
    mApp.SetGameMode(GameMode::QuickPlay);
    const Bytes old = SavedBoard(GameMode::QuickPlay, "s1l1", 3);
    WriteSave(GameMode::QuickPlay, old);
    const std::string path = mProfile.GetSavedGameName(GameMode::QuickPlay, 0);
    ASSERT_TRUE(mApp.CheckSaveGame(true, false));
    mApp.KillDialog(25);
    mApp.FinishContinueDialog(true);
    ASSERT_NE(mApp.CurBoard(), nullptr);
    Bytes now;
    ASSERT_TRUE(PlayerFile::Read(path, now));
    EXPECT_EQ(now, old) << "kept while played";
    LogicMgrStaging::Score(*mApp.CurBoard()->GetLogicMgr())[0] = 99999;
    {
        PlayerFileTest::FullDisk full;
        mApp.ShowMainMenu();
    }
    mApp.ProcessSafeDeleteList();
    ASSERT_TRUE(PlayerFile::Read(path, now));
    EXPECT_EQ(now, old) << "a failed save leaves the last one";
    EXPECT_NE(mApp.GetDialog(26), nullptr);
    mApp.KillDialog(26);

    // Declining it removes it, as the player chose.
    ASSERT_TRUE(mApp.CheckSaveGame(true, false));
    mApp.KillDialog(25);
    mApp.FinishContinueDialog(false);
    EXPECT_FALSE(SaveExists(GameMode::QuickPlay));
}

using PlayerFileTest::FullDisk;

TEST_F(Games, AGameThatCannotBeSavedSaysSoAndKeepsTheOldSave)
{
    const Bytes old = SavedBoard(GameMode::QuickPlay, "s1l1", 3);
    WriteSave(GameMode::QuickPlay, old);
    const std::string path = mProfile.GetSavedGameName(GameMode::QuickPlay, 0);
    for (const bool background : {false, true}) {
        mApp.SetGameMode(GameMode::QuickPlay);
        mApp.ShowBoard({.reset = false, .dream = false, .loaded = false});
        Board* board = mApp.CurBoard();
        ASSERT_NE(board, nullptr);
        board->SetGameMode(GameMode::QuickPlay);
        PlayFieldStaging::SetCharacterMgr(*board, mApp.Characters());
        board->SetLevelName(Board::MakeLevelPath("s1l2"));
        board->GetLogicMgr()->InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
        LogicMgrStaging::Score(*board->GetLogicMgr())[0] = 900;
        ASSERT_TRUE(board->NeedSaveGame());
        {
            FullDisk full;
            // Leaving the game, or the window going to the background.
            if (background)
                mApp.AppEnteredBackground();
            else
                mApp.ShowMainMenu();
        }
        mApp.ProcessSafeDeleteList();
        Dialog* notice = mApp.GetDialog(26);
        ASSERT_NE(notice, nullptr) << background;
        EXPECT_NE(notice->mLines.find(L"could not be saved"), std::wstring::npos) << background;
        Bytes now;
        ASSERT_TRUE(PlayerFile::Read(path, now));
        EXPECT_EQ(now, old) << background;
        mApp.KillDialog(26);
        if (background)
            mApp.DoToMenu();
    }
    // With room on the disk the same leave saves and says nothing.
    mApp.SetGameMode(GameMode::QuickPlay);
    mApp.ShowBoard({.reset = false, .dream = false, .loaded = false});
    mApp.CurBoard()->SetLevelName(Board::MakeLevelPath("s1l2"));
    mApp.CurBoard()->GetLogicMgr()->InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
    LogicMgrStaging::Score(*mApp.CurBoard()->GetLogicMgr())[0] = 900;
    mApp.ShowMainMenu();
    EXPECT_EQ(mApp.GetDialog(26), nullptr);
    Bytes now;
    ASSERT_TRUE(PlayerFile::Read(path, now));
    EXPECT_NE(now, old);
}

// A damaged saved game, whether its header or its body is broken, or it is
// of this build's version and its read ends before its last byte, is kept
// aside (never saved back over) and said once.
TEST_F(Games, ADamagedSaveIsKeptAsideAndSaid)
{
    mApp.SetGameMode(GameMode::QuickPlay);
    const std::string path = mProfile.GetSavedGameName(GameMode::QuickPlay, 0);
    const Bytes whole = SavedBoard(GameMode::QuickPlay, "s1l1", 3);
    Bytes byteAfter = whole;
    byteAfter.push_back(0);
    // A zoomed game whose bit saying the zoom follows (the third byte of the
    // 19 after the rules' and the overlay's) is cleared: its read goes
    // through and ends 14 bytes before the file's end.
    Bytes zoomBitCleared;
    {
        Board board(&mApp);
        board.SetGameMode(GameMode::QuickPlay);
        board.SetLevelName(Board::MakeLevelPath("s1l1"));
        LogicMgrStaging::Score(*board.GetLogicMgr())[0] = 12345;
        PlayFieldStaging::SetZoomAmount(board, 0.5f);
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(32);
        board.SyncState(sync);
        zoomBitCleared.assign(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
        ASSERT_EQ(zoomBitCleared[zoomBitCleared.size() - 19], 0x02);
        zoomBitCleared[zoomBitCleared.size() - 19] = 0;
    }
    const std::pair<const char*, Bytes> cases[] = {
        {"cut in its body", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))},
        {"cut in its header", Bytes(whole.begin(), whole.begin() + 12)},
        {"read short of its end", zoomBitCleared},
        {"a byte after its end", byteAfter},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove(path + ".damaged");
        PlayerFile::TakeKeptAside();
        WriteSave(GameMode::QuickPlay, bytes);
        if (mApp.CheckSaveGame(true, false)) {
            // The header read: the body fails once the player continues.
            mApp.KillDialog(25);
            mApp.FinishContinueDialog(true);
            EXPECT_EQ(mApp.CurBoard(), nullptr);
        } else {
            mApp.SayKeptAside();
        }
        EXPECT_FALSE(SaveExists(GameMode::QuickPlay));
        Bytes aside;
        ASSERT_TRUE(PlayerFile::Read(path + ".damaged", aside));
        EXPECT_EQ(aside, bytes);
        Dialog* notice = mApp.GetDialog(27);
        ASSERT_NE(notice, nullptr);
        EXPECT_NE(notice->mLines.find(L"The saved game arcade9.sav was damaged and has been kept aside as "
                                      L"arcade9.sav.damaged; the game in progress cannot be continued."),
                  std::wstring::npos)
            << WStringToString(notice->mLines);
        // Said once.
        mApp.KillDialog(27);
        mApp.SayKeptAside();
        EXPECT_EQ(mApp.GetDialog(27), nullptr);
    }
}

// A saved game whose header this build cannot take, a newer build's or a
// damaged one (random bytes whose first word reads as a far newer version
// among them), is not offered: it is kept aside as it was and the player
// told once, in words that fit; the mode's next save writes over nothing.
TEST_F(Games, ASaveThatIsNotThisBuildsIsKeptAsideAndSaidWithItsReason)
{
    mApp.SetGameMode(GameMode::QuickPlay);
    const std::string path = mProfile.GetSavedGameName(GameMode::QuickPlay, 0);
    Bytes newer = SavedBoard(GameMode::QuickPlay, "s1l1", 3);
    newer[0] = 87;
    Bytes unmarked = SavedBoard(GameMode::QuickPlay, "s1l1", 3);
    unmarked[4] = 0;
    Bytes noise(500);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 151 + 7);
    noise[3] = 0x9E;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* aside;
        const wchar_t* title;
        const wchar_t* said;
    };
    const Case cases[] = {
        {"a newer build's", newer, "arcade9.sav.v87.bak", L"File Kept Aside",
         L"The saved game arcade9.sav was written by a newer version of Zindle and has been kept aside as "
         L"arcade9.sav.v87.bak; the game in progress cannot be continued."},
        {"500 bytes of noise", noise, "arcade9.sav.damaged", L"Damaged File",
         L"The saved game arcade9.sav was damaged and has been kept aside as arcade9.sav.damaged; the game in "
         L"progress cannot be continued."},
        {"unmarked", unmarked, "arcade9.sav.damaged", L"Damaged File", L"arcade9.sav was damaged"},
        {"a newer build's header cut short", Bytes(newer.begin(), newer.begin() + 12), "arcade9.sav.damaged",
         L"Damaged File", L"arcade9.sav was damaged"},
    };
    const std::string folder = PlayerFile::UserDataDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder + c.aside);
        PlayerFile::TakeKeptAside();
        WriteSave(GameMode::QuickPlay, c.bytes);
        EXPECT_FALSE(mApp.CheckSaveGame(true, false));
        EXPECT_EQ(mApp.GetDialog(25), nullptr) << "not offered";
        EXPECT_FALSE(SaveExists(GameMode::QuickPlay));
        Bytes aside;
        ASSERT_TRUE(PlayerFile::Read(folder + c.aside, aside));
        EXPECT_EQ(aside, c.bytes);
        mApp.SayKeptAside();
        Dialog* notice = mApp.GetDialog(27);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->mHeader, c.title);
        EXPECT_NE(notice->mLines.find(c.said), std::wstring::npos) << WStringToString(notice->mLines);
        mApp.KillDialog(27);
        mApp.SayKeptAside();
        EXPECT_EQ(mApp.GetDialog(27), nullptr) << "said once";

        // The game played instead is saved beside it.
        mApp.ShowBoard({.reset = true, .dream = false, .loaded = false});
        ASSERT_NE(mApp.CurBoard(), nullptr);
        ASSERT_TRUE(mApp.SaveBoard(true));
        EXPECT_TRUE(SaveExists(GameMode::QuickPlay));
        ASSERT_TRUE(PlayerFile::Read(folder + c.aside, aside));
        EXPECT_EQ(aside, c.bytes);
        EXPECT_TRUE(PlayerFile::TakeKeptAside().empty());
        mApp.DoToMenu();
        mApp.ProcessSafeDeleteList();
        std::filesystem::remove(folder + c.aside);
    }
}

TEST_F(Games, StartingTheAdventureTakesTheProfilesPlace)
{
    mProfile.SetmLastStageStage(4);
    mProfile.SetmLastStageLevel(5);
    mProfile.SetmNeedShowStory(false);
    mApp.StartAdventureGame(GameMode::Adventure);
    EXPECT_EQ(mApp.CurStage(), 4);
    EXPECT_EQ(mApp.CurLevel(), 5);
    ASSERT_NE(mApp.CurBoard(), nullptr);
    // A story that is due comes first at a stage's first level.
    mProfile.SetmLastStageLevel(0);
    mProfile.SetmNeedShowStory(true);
    mApp.StartAdventureGame(GameMode::Adventure);
    auto* story = dynamic_cast<StoryScreen*>(mApp.CurStoryScreen());
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(story->mIsWinScreen);
    EXPECT_EQ(story->mStage, 4);
    EXPECT_FALSE(mProfile.GetmNeedShowStory());
    EXPECT_EQ(mApp.CurBoard(), nullptr);
}

TEST_F(Games, RestoringASecondPackAdventureTakesThatPacksPlace)
{
    mProfile.mPacks[1].mLastStageStage = 13;
    mProfile.mPacks[1].mLastStageLevel = 2;
    mProfile.mPacks[0].mLastStageStage = 3;
    GalvorAppStaging::SetRestoreGame(mApp, GameMode::SecondPackAdventure, 1);
    mApp.SetLevelPack(1);
    WriteSave(GameMode::SecondPackAdventure, SavedBoard(GameMode::SecondPackAdventure, "s13l2", 2));
    mApp.SetLevelPack(0);
    EXPECT_TRUE(mApp.RestoreGame());
    EXPECT_EQ(mApp.Services().LevelPack(), 1);
    EXPECT_EQ(mApp.CurStage(), 13);
    EXPECT_EQ(mApp.CurLevel(), 2);
    ASSERT_NE(mApp.CurBoard(), nullptr);
    EXPECT_TRUE(BoardStaging::ShooterFollowsCharacter(*mApp.CurBoard()));
    EXPECT_EQ(mApp.CurBoard()->BallotronPanel(), 1) << "a restored game opens on the aiming dial";
    mApp.SetCurProfile(nullptr);
    EXPECT_FALSE(mApp.RestoreGame());
    mApp.SetCurProfile(&mProfile);
}

// A level of 40 pegs the game gives their kinds, and one score and one power
// peg of the level's own.
void WriteLevelWithOwnSpecialPegs(const std::filesystem::path& path)
{
    std::list<SmartPtr<PhysObj>> objects;
    auto peg = [&](float x, float y, ZidType kind, bool variable) {
        Ball* ball = new Ball(true);
        ball->SetPos(x, y);
        ball->SetIsZid(true);
        ball->SetZidType(kind);
        ball->mZidInfo->mVariable = variable;
        objects.push_back(SmartPtr<PhysObj>(ball));
    };
    for (int i = 0; i < 40; ++i)
        peg(60.0f + 50.0f * (i % 10), 100.0f + 40.0f * (i / 10), ZIDTYPE_NORMAL, true);
    peg(200.0f, 480.0f, ZIDTYPE_SCORE, false);
    peg(420.0f, 480.0f, ZIDTYPE_POWERUP, false);
    const ObjectTest::Bytes bytes = ObjectTest::WriteStream(
        [&](DataSync& sync) {
            int version = ObjectTest::CURRENT_VERSION;
            sync.SyncLong(version);
            bool variant = true;
            sync.SyncBool(variant);
            DataSync_SyncSTLListImpl(
                sync, objects,
                [](DataSync& d, SmartPtr<PhysObj>& obj) { DataSync_SyncSmartPtrFactory<PhysObj>(d, obj); },
                [] { return SmartPtr<PhysObj>(); });
        },
        ObjectTest::CURRENT_VERSION, {1, false});
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The games of Games on level files of their own in a resource folder.
class GamesOnLevels : public Games {
protected:
    void SetUp() override
    {
        Games::SetUp();
        mRoot = TandoTest::TestScratchDir("/tmp/gamesonlevels");
        SetResourceDirOption(std::string());
        SetResourceDirOption(mRoot.string() + "/");
        for (const char* name : {"s1l0", "s0l4", "s1l1"})
            WriteLevelWithOwnSpecialPegs(mRoot / "levels" / (std::string(name) + ".dat"));
        mProfile.SetmNeedShowStory(false);
    }
    void TearDown() override
    {
        Games::TearDown();
        SetResourceDirOption(std::string());
    }

    // The adventure started as the pack chooser starts it, at the profile's
    // place; its board.
    Board* StartAt(int stage, int level)
    {
        mProfile.SetmLastStageStage(stage);
        mProfile.SetmLastStageLevel(level);
        mApp.StartAdventureGame(GameMode::Adventure);
        return mApp.CurBoard();
    }

    // The board's pegs of the level file (the base level has none).
    static std::vector<PhysObj*> Pegs(Board& board)
    {
        std::vector<PhysObj*> pegs;
        for (const SmartPtr<PhysObj>& obj : board.Objects()) {
            if (obj->mZidInfo)
                pegs.push_back(obj.get());
        }
        return pegs;
    }

    std::filesystem::path mRoot;
};

TEST_F(GamesOnLevels, OnTheFurthestLevelItsOwnPegsStayAndThePowerPegsBlink)
{
    // Furthest at stage 1, level 0: the level where power pegs are first met.
    mProfile.SetmMaxStage(1);
    mProfile.SetmMaxLevel(0);
    struct Case {
        const char* what;
        int stage, level;
        bool furthest;
    };
    const Case cases[] = {
        {"the furthest level", 1, 0, true},
        {"the level before it", 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board* board = StartAt(c.stage, c.level);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(mApp.OnMaxLevel(), c.furthest);
        std::vector<PhysObj*> pegs = Pegs(*board);
        ASSERT_EQ(pegs.size(), 42u) << board->LevelName();
        PhysObj* ownScore = pegs[40];
        PhysObj* ownPower = pegs[41];
        // The level's own special pegs keep their kinds only on the furthest
        // level; elsewhere they are plain (the low one is never drawn a power
        // peg while high pegs are left; the score peg is drawn from all).
        EXPECT_EQ(ownPower->mZidInfo->mZidType, c.furthest ? ZIDTYPE_POWERUP : ZIDTYPE_NORMAL);
        if (c.furthest) {
            EXPECT_EQ(ownScore->mZidInfo->mZidType, ZIDTYPE_SCORE);
            EXPECT_EQ(LogicMgrStaging::ScoreZid(*board->GetLogicMgr()).get(), ownScore);
        }
        EXPECT_EQ(std::count_if(pegs.begin(), pegs.end(),
                                [](PhysObj* p) { return p->mZidInfo->mZidType == ZIDTYPE_POWERUP; }),
                  2);

        // Before the first shot the power pegs blink five times on the
        // furthest level; elsewhere the many goal pegs need no hint.
        LogicMgr& rules = *board->GetLogicMgr();
        for (int i = 0; i < 3000 && !(rules.State() == LOGICSTATE_PRESHOT && rules.StateFrame() > 60); ++i)
            board->Update();
        ASSERT_EQ(rules.State(), LOGICSTATE_PRESHOT);
        for (PhysObj* peg : pegs) {
            const ZidInfo& zid = *peg->mZidInfo;
            const bool blinks = zid.mFlashKind == ZidInfo::FLASH_BLINK && zid.mFlashCounter > 0;
            EXPECT_EQ(blinks, c.furthest && zid.mZidType == ZIDTYPE_POWERUP) << zid.mZidType;
            if (blinks) {
                EXPECT_GT(zid.mFlashCounter, 4 * 50) << "five blinks";
            }
        }
    }
}

TEST_F(GamesOnLevels, ALevelClearedOrAcedBeforeWearsItsRibbons)
{
    mProfile.SetmMaxStage(1);
    mProfile.SetmMaxLevel(1);
    mProfile.GetmClearedLevelSet().insert("S1L0"); // the sets ignore case
    mProfile.GetmAcedLevelSet().insert("s0l4");
    mProfile.GetmClearedLevelSet().insert("s0l4");
    struct Case {
        int stage, level;
        bool cleared, aced;
    };
    const Case cases[] = {
        {1, 0, true, false},
        {0, 4, true, true},
        {1, 1, false, false},
    };
    for (const Case& c : cases) {
        Board* board = StartAt(c.stage, c.level);
        ASSERT_NE(board, nullptr);
        ASSERT_FALSE(board->Objects().empty()) << c.stage << " " << c.level;
        EXPECT_EQ(BoardStaging::WasCleared(*board), c.cleared) << c.stage << " " << c.level;
        EXPECT_EQ(BoardStaging::WasAced(*board), c.aced) << c.stage << " " << c.level;
        // A retry of the level keeps them.
        board->Reset();
        EXPECT_EQ(BoardStaging::WasCleared(*board), c.cleared) << c.stage << " " << c.level;
    }
    // Nor in a duel: the ribbons are the profile's own.
    mProfile.SetmLastStageStage(0);
    mApp.SetGameMode(GameMode::Duel);
    mApp.SetCurStage(0);
    mApp.SetCurLevel(4);
    mApp.SetCurLevelInfo(mApp.FindCurLevelInfo());
    mApp.ShowBoard({.reset = true, .dream = false, .loaded = false});
    ASSERT_NE(mApp.CurBoard(), nullptr);
    ASSERT_TRUE(mApp.CurBoard()->GetLogicMgr()->IsDuel());
    EXPECT_FALSE(BoardStaging::WasCleared(*mApp.CurBoard()));
    EXPECT_FALSE(BoardStaging::WasAced(*mApp.CurBoard()));
}

TEST_F(Games, DuelTalliesStartOverAtTheMainMenu)
{
    mApp.Duel().mWins[0] = 3;
    mApp.Duel().mPoints[1] = 50;
    mApp.Duel().mWinner = 1;
    mApp.Duel().mWinStreak = 2;
    mApp.Duel().mStats[0].mShots = 4;
    mApp.ShowMainMenu();
    EXPECT_EQ(mApp.Duel().mWins[0], 0);
    EXPECT_EQ(mApp.Duel().mPoints[1], 0);
    EXPECT_EQ(mApp.Duel().mWinner, -1);
    EXPECT_EQ(mApp.Duel().mWinStreak, 0);
    EXPECT_EQ(mApp.Duel().mStats[0].mShots, 0);
}

} // namespace
