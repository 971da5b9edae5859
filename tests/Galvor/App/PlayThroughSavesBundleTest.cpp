// No false alarm: every file a play-through's saves write reads back to its
// last byte. The profile list and the player file as the game writes them,
// and the saved game of each mode, written as the game goes to the
// background along a few shots on the generated bundle (the aim, the ball in
// flight, the turn's end, a challenge's results) and each continued through
// the game's own road, which refuses a game whose read ends short of its end;
// and the replays, high scores, statistics and settings the play writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/App/AppEntry.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Characters/CharacterDialog.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayBundleFixture.h"

namespace {

using namespace Tando;

// The whole file, read by the reader it is written with: true when the read
// goes through and ends on the file's last byte.
bool ReadsToItsEnd(const std::string& path, const std::function<void(DataSync&)>& read)
{
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(path, bytes))
        return false;
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    try {
        read(sync);
    } catch (const DataReaderException&) {
        return false;
    }
    return !sync.GetReader()->CanReadBytes(1);
}

class PlayThroughSaves : public TandoTest::PlayBundleTest {
protected:
    static void SetUpTestSuite()
    {
        PlayBundleTest::SetUpTestSuite();
        if (sApp != nullptr && sFailure.empty())
            sApp->Trophies()->Load(nullptr);
    }

    // The first challenge of the pack played on levels of its own.
    static int FirstChallenge(int pack)
    {
        for (const auto& entry : sApp->Trophies()->GetTrophies()) {
            const TrophyInfo& trophy = *entry.second;
            if (trophy.mLevelPackQuorls == pack && !trophy.mLevels.empty() && trophy.mLevels[0] != "pick")
                return trophy.mId;
        }
        return 0;
    }

    // Updates up to the aim, the level's intro and the choice of characters
    // closed as a player closes them.
    static bool ToAim()
    {
        for (int i = 0; i < 4000; ++i) {
            // A player presses on once what slides has come to rest.
            auto* chooser = dynamic_cast<CharacterDialog*>(sApp->GetDialog(DIALOG_CHARACTER));
            if (chooser != nullptr && !chooser->IsScrolling() && sApp->Mover()->mMovingWidgets.empty())
                chooser->ButtonDepress(CharacterDialog::DONE_ID);
            PressIntroOn();
            if (IsAiming())
                return true;
            sApp->UpdateFrames();
        }
        ADD_FAILURE() << "no aim: state " << (Rules() ? Rules()->State() : -1) << ", " << sApp->mDialogMap.size()
                      << " dialogs up";
        return false;
    }

    // The game goes to the background (the player file and the mode's saved
    // game written), and is continued from the saved game at once, as the
    // game's restart does: both read to their ends, and the continued
    // board plays on.
    void SaveAndContinue(GameMode mode, const std::string& when)
    {
        SCOPED_TRACE(when);
        PlayerFile::TakeKeptAside();
        sApp->AppEnteredBackground();
        EXPECT_EQ(sApp->GetDialog(DIALOG_SAVE_ERROR), nullptr);
        EXPECT_EQ(PlayerInfo::Judge(FileBytes(mProfile->GetDetailsPath())), PlayerFile::Verdict::Own);
        EXPECT_TRUE(ReadsToItsEnd(mProfile->GetDetailsPath(), [](DataSync& sync) {
            PlayerInfo read;
            read.SyncDetails(sync);
        }));
        const std::string saved = mProfile->GetSavedGameName(mode, GetGameServices().LevelPack());
        ASSERT_TRUE(PlayerFile::Exists(saved));
        ++mSaves;
        ASSERT_TRUE(sApp->CheckSaveGame(true, true));
        sApp->ProcessSafeDeleteList();
        ASSERT_NE(sApp->CurBoard(), nullptr) << "continued";
        EXPECT_TRUE(PlayerFile::TakeKeptAside().empty()) << "nothing kept aside";
        EXPECT_TRUE(PlayerFile::Exists(saved));
    }

    static std::vector<uint8_t> FileBytes(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        (void)PlayerFile::Read(path, bytes);
        return bytes;
    }

    // Shots from the aim, saving and continuing every few updates of each
    // shot and at the next aim; they stop where the level ends.
    void PlayShots(GameMode mode, int shots)
    {
        for (int shot = 0; shot < shots; ++shot) {
            Board* board = sApp->CurBoard();
            ASSERT_NE(board, nullptr);
            board->ButtonPress(2);
            board->ButtonDepress(2);
            ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 300)) << "fired";
            // Until the next turn's aim or the level's end.
            const auto turnEnded = [] {
                return Rules()->State() == LOGICSTATE_PRESHOT || Rules()->State() == LOGICSTATE_LEVELDONE;
            };
            for (int step = 0; !turnEnded() && step < 40; ++step) {
                Step(SAVE_EVERY);
                if (Rules()->State() != LOGICSTATE_LEVELDONE) {
                    ASSERT_NO_FATAL_FAILURE(SaveAndContinue(mode, "shot " + std::to_string(shot) + ", update " +
                                                                      std::to_string(SAVE_EVERY * (step + 1))));
                }
            }
            ASSERT_TRUE(RunUntil(turnEnded));
            if (Rules()->State() == LOGICSTATE_LEVELDONE)
                return;
            ASSERT_TRUE(ToAim()) << "the next aim";
            ASSERT_NO_FATAL_FAILURE(SaveAndContinue(mode, "aim after shot " + std::to_string(shot)));
            ASSERT_TRUE(ToAim());
        }
    }

    // Updates between two saves along a shot.
    static constexpr int SAVE_EVERY = 120;
    int mSaves = 0;
    std::vector<std::string> mReplays;
};

TEST_F(PlayThroughSaves, EveryFileTheGameWritesReadsToItsEnd)
{
    // The profile list as the new player's dialog writes it, with players
    // of names of other lengths beside.
    for (const char* name : {"B", "Carmen Oddlength"})
        ASSERT_NE(sApp->Profiles()->AddProfile(name, mProfile), nullptr);
    ASSERT_TRUE(sApp->Profiles()->Save());
    const std::string list = sApp->Profiles()->GetPath();
    EXPECT_EQ(ProfileMgr::Judge(FileBytes(list)), PlayerFile::Verdict::Own);
    EXPECT_TRUE(ReadsToItsEnd(list, [](DataSync& sync) {
        ProfileMgr read;
        read.SyncState(sync);
    }));

    struct Mode {
        const char* what;
        GameMode mode;
        int pack;
        int challenge;
    };
    const Mode modes[] = {
        {"adventure", GameMode::Adventure, 0, 0},
        {"second pack's adventure", GameMode::SecondPackAdventure, 1, 0},
        {"quick play", GameMode::QuickPlay, 0, 0},
        {"duel", GameMode::Duel, 0, 0},
        {"challenge", GameMode::Challenge, 0, FirstChallenge(0)},
        {"second pack's challenge", GameMode::Challenge, 1, FirstChallenge(1)},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.what);
        sApp->SetLevelPack(m.pack);
        // The pack's story has been read; a duel is two players at one
        // device who know its rules.
        mProfile->SetmNeedShowStory(false);
        mProfile->SetComputerPlayer(false);
        mProfile->mShowDuelRules = false;
        sApp->SetGameMode(m.mode);
        if (IsAdventureMode(m.mode)) {
            sApp->StartAdventureGame(m.mode);
        } else {
            if (m.mode == GameMode::Challenge) {
                ASSERT_NE(m.challenge, 0);
                sApp->SetCurTrophyId(m.challenge);
            }
            sApp->SetCurStage(m.pack == 1 ? 11 : 0);
            sApp->SetCurLevel(1);
            sApp->SetCurLevelInfo(sApp->FindCurLevelInfo());
            sApp->ShowBoard({.reset = true, .dream = false, .loaded = false});
        }
        ASSERT_TRUE(ToAim());
        // A duel's second shot is the second player's.
        ASSERT_NO_FATAL_FAILURE(PlayShots(m.mode, m.mode == GameMode::Duel ? 2 : 1));
        if (m.mode == GameMode::Challenge) {
            // The last ball: the challenge ends, and its results are saved.
            Rules()->SetBalls(0, 1);
            ASSERT_NO_FATAL_FAILURE(PlayShots(m.mode, 1));
            ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_LEVELDONE; }, 3000));
            Step(100);
            ASSERT_NO_FATAL_FAILURE(SaveAndContinue(m.mode, "results"));
        }
        if (m.mode != GameMode::Challenge) {
            // A shot played through and saved as the replay bar saves it.
            ASSERT_TRUE(ToAim());
            sApp->CurBoard()->ButtonPress(2);
            sApp->CurBoard()->ButtonDepress(2);
            ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 300));
            ASSERT_TRUE(RunUntil(
                [] { return Rules()->State() == LOGICSTATE_PRESHOT || Rules()->State() == LOGICSTATE_LEVELDONE; }));
            const int id = static_cast<int>(mReplays.size()) + 1;
            ASSERT_TRUE(sApp->CurBoard()->SaveReplayFile(id, L"Play-through"));
            mReplays.push_back(ReplayFile::PathForId(id));
        }
        if (m.mode == GameMode::QuickPlay) {
            // The level ends on a score that earns a place: its end writes
            // the high scores and the statistics.
            LogicMgrStaging::Score(*Rules())[0] = 5000000;
            Rules()->DoLevelDone();
            Step(100);
        }
        sApp->DoToMenu();
        sApp->ProcessSafeDeleteList();
        mProfile->DeleteSavedGames();
    }
    RecordProperty("saves", mSaves);

    // The files read back at the next start, each to its last byte.
    const std::string highScores = sApp->HighScores()->GetPath();
    ASSERT_TRUE(PlayerFile::Exists(highScores));
    EXPECT_EQ(HighScoreMgr::Judge(FileBytes(highScores)), PlayerFile::Verdict::Own);
    EXPECT_TRUE(ReadsToItsEnd(highScores, [](DataSync& sync) {
        HighScoreMgr read;
        read.SyncState(sync);
    }));
    int statistics = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PlayerFile::UserDataDir())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("stat_", 0) != 0)
            continue;
        SCOPED_TRACE(name);
        ++statistics;
        EXPECT_TRUE(ReadsToItsEnd(entry.path().string(), [](DataSync& sync) {
            StatsMgr read;
            read.SyncState(sync);
        }));
    }
    EXPECT_GE(statistics, 1);
    ASSERT_FALSE(mReplays.empty());
    for (const std::string& replay : mReplays) {
        SCOPED_TRACE(replay);
        EXPECT_EQ(AppReplayProblem(replay), "");
        ReplayFile file;
        EXPECT_TRUE(file.ReadFile(replay));
    }
    // The settings as the quit writes them, read by a store of their own.
    ASSERT_TRUE(sApp->WriteToRegistry());
    PreferencesStore settings(PreferencesStore::Application().GetPath());
    PreferenceValue volume;
    EXPECT_TRUE(settings.CopyValue("MusicVolume", &volume));
    EXPECT_TRUE(settings.TakeKeptAside().empty());
    EXPECT_TRUE(PreferencesStore::Application().TakeKeptAside().empty());
}

} // namespace
