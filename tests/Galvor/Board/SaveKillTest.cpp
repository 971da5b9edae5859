// Saves survive a kill at any moment: a child process saves the settings, the
// profile list, a profile, the high scores, the statistics, a replay and a
// saved game in a loop, alternating two versions of each, and is killed
// (SIGKILL): half the kills at random moments, half at a chosen file sync or
// rename of the child's own, stepping through every moment of a save. Afterwards every file is one of the two
// versions, whole; the next start removes every temporary file the kill
// left; the game's readers take each file.
//
// ZINDLE_SAVE_KILLS sets the number of kills (a long run: 800 or more).

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DataLib/DataSync.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Board/SaveGameHeader.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "support/LogicMgrStaging.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FileBytes(const std::string& path)
{
    Bytes bytes;
    if (!PlayerFile::Read(path, bytes))
        bytes.clear();
    return bytes;
}

int KillCount()
{
    const char* text = std::getenv("ZINDLE_SAVE_KILLS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 10;
}

// The names in the game's save folders that a save under way leaves: the
// temporary files of the player files, the replays, the documents and the
// settings.
std::vector<std::string> TemporaryFiles(const std::vector<std::string>& folders)
{
    std::vector<std::string> found;
    for (const std::string& folder : folders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".tmp") != std::string::npos || name.rfind(".replay-", 0) == 0)
                found.push_back(entry.path().string());
        }
    }
    return found;
}

// In a saving child: the number of the fsync or rename call at which it
// kills itself, as a power cut at that moment would; -1 never.
int gKillAtCall = -1;
int gCallsMade = 0;
// Counts the calls, but only while a test counts.
bool gCounting = false;

void CountCall()
{
    if (gCounting) {
        ++gCallsMade;
        return;
    }
    if (gKillAtCall >= 0 && gCallsMade++ == gKillAtCall)
        raise(SIGKILL);
}

// One saver of the loop: writes version 0 or 1 of its file.
struct Saver {
    Saver(std::string saverName, std::string filePath, std::function<bool(int)> saveVersion)
        : name(std::move(saverName)),
          path(std::move(filePath)),
          save(std::move(saveVersion))
    {
    }

    std::string name;
    std::string path;
    std::function<bool(int)> save;
    Bytes versions[2];
    int seen[2] = {0, 0};
};

// The game's quick-play board of the fixture level, one shot played.
class KillBoard : public TandoTest::RulesAppBoard {
public:
    KillBoard()
    {
        mBoard->SetGameMode(GameMode::QuickPlay);
        mProfile.mShowDuelRules = false;
        mProfile.mId = 41;
        mProfile.mName = "Ann";
        mBoard->SetLevelName(Board::MakeLevelPath("fixture"));
        BuildLevel();
        StartLevel(false);
    }
};

TEST(SaveKill, EverySaveIsOldOrNewAfterAKillAndTheNextStartClearsTheRest)
{
    KillBoard game;
    const std::string userData = PlayerFile::UserDataDir();
    fs::create_directories(userData);
    fs::create_directories(ReplayFile::Folder());
    PreferencesStore& settings = PreferencesStore::Application();
    const std::vector<std::string> folders = {userData, ReplayFile::Folder(), GetDocumentsDir(),
                                              fs::path(settings.GetPath()).parent_path().string()};
    // As a start does: an earlier run cut short may have left its files.
    GalvorApp::RemoveInterruptedSaves();

    // Two versions of everything.
    PreferenceMap settingsOf[2];
    for (int v = 0; v < 2; ++v) {
        settingsOf[v]["MusicVolume"] = PreferenceValue::Integer(v == 0 ? 29 : 71);
        settingsOf[v]["SfxVolume"] = PreferenceValue::Integer(v == 0 ? 50 : 51);
        settingsOf[v]["Muted"] = PreferenceValue::Integer(0);
        // As the next start writes them: that start changes nothing.
        settingsOf[v]["InProgress"] = PreferenceValue::Integer(1);
        settingsOf[v]["FirstLaunchTimeHour"] = PreferenceValue::Integer(10);
        settingsOf[v]["FirstLaunchTimeDay"] = PreferenceValue::Integer(65);
        settingsOf[v]["FirstLaunchTimeMonth"] = PreferenceValue::Integer(2);
        settingsOf[v]["FirstLaunchTimeYear"] = PreferenceValue::Integer(126);
        settingsOf[v]["CurUser"] = PreferenceValue::Text(v == 0 ? "Ann" : "Bo");
    }
    ProfileMgr profilesOf[2];
    ASSERT_NE(profilesOf[0].AddProfile("Ann"), nullptr);
    ASSERT_NE(profilesOf[1].AddProfile("Ann"), nullptr);
    ASSERT_NE(profilesOf[1].AddProfile("Bo"), nullptr);
    PlayerInfo detailsOf[2];
    for (int v = 0; v < 2; ++v) {
        detailsOf[v].mId = 41;
        detailsOf[v].mName = "Ann";
        detailsOf[v].mUpdateNoticeCount = v + 1;
        detailsOf[v].mRank = v * 2;
    }
    HighScoreMgr scoresOf[2];
    for (int v = 0; v < 2; ++v) {
        HighScoreMgr::ScoreList* list = scoresOf[v].GetScores("fixture", false, -1);
        ASSERT_NE(list, nullptr);
        list->front().mScore += v;
    }
    StatsMgr statsOf[2];
    for (int v = 0; v < 2; ++v) {
        statsOf[v].SetName("Ann");
        for (int i = 0; i < 3 + v; ++i)
            statsOf[v].IncLevelsRecorded();
    }
    std::vector<ReplayFile::Block> replayOf[2];
    {
        std::unique_ptr<DataWriter> point = game.mBoard->GetSyncPoint();
        const Bytes block(point->GetDataPtr(), point->GetDataPtr() + point->GetDataLen());
        replayOf[0] = {block};
        replayOf[1] = {block, block};
    }
    const std::string replayPath = ReplayFile::PathForId(1000);
    const int scoreOf[2] = {1200, 34500};

    std::vector<Saver> savers;
    savers.push_back({"settings", settings.GetPath(), [&](int v) {
                          return settings.Update([&](PreferenceMap& values) {
                              values = settingsOf[v];
                              return true;
                          });
                      }});
    savers.push_back({"profile list", profilesOf[0].GetPath(), [&](int v) { return profilesOf[v].Save(); }});
    savers.push_back({"profile", detailsOf[0].GetDetailsPath(), [&](int v) { return detailsOf[v].SaveDetails(); }});
    savers.push_back({"high scores", scoresOf[0].GetPath(), [&](int v) { return scoresOf[v].Save(); }});
    savers.push_back({"statistics", statsOf[0].GetDefaultPath(), [&](int v) { return statsOf[v].Save(nullptr); }});
    savers.push_back({"replay", replayPath, [&](int v) {
                          return ReplayFile::Write(replayPath, v == 0 ? L"first" : L"second", 1000u + v, replayOf[v]);
                      }});
    savers.push_back({"saved game", game.mProfile.GetSavedGameName(GameMode::QuickPlay, 0), [&](int v) {
                          LogicMgrStaging::Score(*game.mLogic)[0] = scoreOf[v];
                          return game.mBoard->SaveGame() == Board::SaveResult::Written;
                      }});
    // Each version as its saver writes it; the loop then starts from version 0.
    for (Saver& saver : savers) {
        for (int v : {1, 0}) {
            ASSERT_TRUE(saver.save(v)) << saver.name;
            saver.versions[v] = FileBytes(saver.path);
            ASSERT_FALSE(saver.versions[v].empty()) << saver.name;
        }
        ASSERT_NE(saver.versions[0], saver.versions[1]) << saver.name;
    }
    ASSERT_TRUE(TemporaryFiles(folders).empty());

    // One round of every save, timed: the kills land anywhere in the first
    // round and a half after the child is ready.
    const auto roundStart = std::chrono::steady_clock::now();
    gCounting = true;
    gCallsMade = 0;
    for (int v : {1, 0}) {
        for (Saver& saver : savers)
            ASSERT_TRUE(saver.save(v)) << saver.name;
    }
    gCounting = false;
    const int callsPerRound = gCallsMade / 2;
    ASSERT_GE(callsPerRound, 2 * static_cast<int>(savers.size()));
    const auto roundMicros = std::max<long long>(
        1,
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - roundStart).count() /
            2);

    const int kills = KillCount();
    std::mt19937 random(20261214);
    std::uniform_int_distribution<long long> delayMicros(0, roundMicros * 3 / 2);
    int interrupted = 0; // kills that left a temporary file behind
    int leftovers = 0;   // temporary files the next start removed
    int unfinished = 0;  // kills before the child finished one whole round
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills; ++kill) {
        std::fflush(stdout);
        std::fflush(stderr);
        // Even kills: the child kills itself at one of its file syncs or
        // renames, stepping through every moment of two rounds. Odd kills:
        // SIGKILL from here at a random moment.
        const bool atCall = kill % 2 == 0;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The saver: versions 1, 0, 1, ... until it is killed. Killed
            // from outside, it first writes a round of the old versions (a
            // new process's first writes are slow) and then says it is ready.
            close(ready[0]);
            if (atCall) {
                gCallsMade = 0;
                gKillAtCall = (kill / 2 * 5) % (2 * callsPerRound);
            } else {
                for (Saver& saver : savers)
                    (void)saver.save(0);
            }
            const char go = 1;
            (void)!write(ready[1], &go, 1);
            // Each kill starts the round at another saver, so every saver
            // is cut short as often as the others.
            const size_t first = static_cast<size_t>(kill / 2) % savers.size();
            for (int round = 1;; ++round) {
                for (size_t i = 0; i < savers.size(); ++i)
                    (void)savers[(first + i) % savers.size()].save(round % 2);
            }
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        if (!atCall) {
            const long long delay = delayMicros(random);
            const timespec wait{static_cast<time_t>(delay / 1000000), static_cast<long>(delay % 1000000) * 1000};
            nanosleep(&wait, nullptr);
            ASSERT_EQ(::kill(child, SIGKILL), 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended by itself";

        // Each file is one version or the other, whole.
        bool allOld = true;
        for (Saver& saver : savers) {
            const Bytes now = FileBytes(saver.path);
            const int v = now == saver.versions[0] ? 0 : now == saver.versions[1] ? 1 : -1;
            ASSERT_NE(v, -1) << saver.name << " damaged after kill " << kill << " (" << now.size() << " bytes)";
            ++saver.seen[v];
            allOld = allOld && v == 0;
        }
        if (allOld)
            ++unfinished;

        // The next start: the settings' first write and the game's clean-up.
        const size_t left = TemporaryFiles(folders).size();
        if (left > 0)
            ++interrupted;
        leftovers += static_cast<int>(left);
        game.mApp->ReadFromRegistry();
        GalvorApp::RemoveInterruptedSaves();
        const std::vector<std::string> survivors = TemporaryFiles(folders);
        ASSERT_TRUE(survivors.empty()) << survivors.front() << " survived the start after kill " << kill;

        // The game's readers take every file as it is.
        PreferenceValue user;
        ASSERT_TRUE(settings.CopyValue("CurUser", &user));
        EXPECT_TRUE(user.mBytes == "Ann" || user.mBytes == "Bo");
        ProfileMgr profiles;
        profiles.Load();
        ASSERT_NE(profiles.GetProfile("Ann"), nullptr);
        EXPECT_EQ(profiles.GetProfile("Ann")->mName, "Ann");
        PlayerInfo details;
        details.mId = 41;
        details.LoadDetails();
        EXPECT_TRUE(details.mUpdateNoticeCount == 1 || details.mUpdateNoticeCount == 2);
        HighScoreMgr scores;
        EXPECT_TRUE(scores.Load());
        StatsMgr stats;
        stats.SetName("Ann");
        EXPECT_TRUE(stats.Load(nullptr));
        EXPECT_TRUE(stats.GetLevelsRecorded() == 3 || stats.GetLevelsRecorded() == 4);
        ReplayFile replay;
        ASSERT_TRUE(replay.ReadFile(replayPath));
        EXPECT_TRUE(replay.mBlockCount == 1 || replay.mBlockCount == 2);
        const Bytes saved = FileBytes(savers.back().path);
        SaveGameHeader header;
        ASSERT_TRUE(header.Read(saved.data(), saved.size()));
        EXPECT_TRUE(header.mScore == scoreOf[0] || header.mScore == scoreOf[1]);
        if (kill % 16 == 0) {
            // A whole board from it now and then: the costliest reader.
            KillBoard other;
            Buffer buffer;
            buffer.SetData(saved.data(), static_cast<int>(saved.size()));
            EXPECT_TRUE(other.mBoard->LoadGame(buffer));
        }

        // Back to version 0 for the next child.
        for (Saver& saver : savers) {
            if (FileBytes(saver.path) != saver.versions[0]) {
                ASSERT_TRUE(saver.save(0)) << saver.name;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("[ kills    ] %d kills in %.1f s (a round of the seven saves: %lld us): %d left temporary "
                "files (%d removed at the next start), %d before a first whole save, 0 damaged\n",
                kills, seconds, roundMicros, interrupted, leftovers, unfinished);
    for (const Saver& saver : savers)
        std::printf("[ kills    ] %-12s old %d, new %d\n", saver.name.c_str(), saver.seen[0], saver.seen[1]);
    // The kills must land inside saves, not only between them (a kill at a
    // rename leaves the temporary file), and after some.
    EXPECT_GT(interrupted, 0);
    int written = 0;
    for (const Saver& saver : savers) {
        written += saver.seen[1];
        // Over a long run every saver is overtaken by kills at every step.
        if (kills >= 100) {
            EXPECT_GT(saver.seen[1], 0) << saver.name << " never got its new version written";
        }
    }
    EXPECT_GT(written, 0);
}

} // namespace

extern "C" int fsync(int fd)
{
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    CountCall();
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    using Fn = int (*)(const char*, const char*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
    CountCall();
    return real(from, to);
}
