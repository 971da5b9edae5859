// The game's application without content: the injected clock and the
// evening theme, the display class, settings and the resume state in the
// preferences store, the music slots, the achievements file and the sign-in
// marker.

#include "Galvor/App/GalvorApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "support/GalvorAppStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayerFileFixture.h"
#include "support/RulesAppFixture.h"

using namespace Tando;

namespace {

std::time_t sNow = 0;
std::time_t TestClock()
{
    return sNow;
}

// Local time of the date and hour.
// The application's services on the test clock.
GameServices TestServices()
{
    GameServices services;
    services.mClock = &TestClock;
    return services;
}

std::time_t At(int year, int month, int day, int hour, int minute = 0)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_isdst = -1;
    return std::mktime(&when);
}

void ClearSettings()
{
    ASSERT_TRUE(PreferencesStore::Application().Update([](PreferenceMap& values) {
        values.clear();
        return true;
    }));
}

void SetInt(const char* key, int value)
{
    ASSERT_TRUE(PreferencesStore::Application().SetValue(key, PreferenceValue::Integer(value)));
}

bool GetInt(const char* key, int* value)
{
    PreferenceValue stored;
    if (!PreferencesStore::Application().CopyValue(key, &stored))
        return false;
    *value = stored.mInteger;
    return true;
}

// The music player's requests, in order.
class RecordingMusic : public MusicInterface {
public:
    explicit RecordingMusic(std::vector<std::string>* log)
        : mLog(log)
    {
    }
    bool LoadMusic(int id, const std::string& path) override
    {
        mLog->push_back("load " + std::to_string(id) + " " + path.substr(path.rfind("music/")));
        return true;
    }
    using MusicInterface::PlayMusic;
    void PlayMusic(int id, int, float, float, bool loop) override
    {
        mLog->push_back("play " + std::to_string(id) + (loop ? " loop" : ""));
    }
    using MusicInterface::StopMusic;
    void StopMusic(float fadeOut) override { mLog->push_back(fadeOut == 0.0f ? "stop now" : "stop fade"); }
    std::vector<std::string>* mLog;
};

class GalvorAppTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearSettings();
        sNow = At(2026, 3, 7, 10);
    }

    void TearDown() override { mApp.reset(); }

    GalvorApp& Make()
    {
        mApp = std::make_unique<GalvorApp>(TestServices());
        return *mApp;
    }

    // Ada's and Bob's own files, in an emptied user-data folder, and the
    // list that names them when asked.
    static void WriteAdaAndBob(bool withList)
    {
        std::filesystem::remove_all(PlayerFile::UserDataDir());
        ProfileMgr profiles;
        for (const char* name : {"Ada", "Bob"}) {
            PlayerInfo* profile = profiles.AddProfile(name);
            ASSERT_NE(profile, nullptr);
            ASSERT_TRUE(profile->SaveDetails());
        }
        if (withList) {
            ASSERT_TRUE(profiles.Save());
        }
    }

    std::unique_ptr<GalvorApp> mApp;
};

TEST_F(GalvorAppTest, EveningThemeFollowsTheInjectedHour)
{
    struct Case {
        int hour, minute;
        bool evening;
    };
    const Case cases[] = {{0, 0, false}, {18, 59, false}, {19, 0, true}, {23, 59, true}};
    for (const Case& c : cases) {
        sNow = At(2026, 3, 7, c.hour, c.minute);
        EXPECT_EQ(Make().EveningTheme(), c.evening) << c.hour << ":" << c.minute;
        EXPECT_STREQ(GalvorApp::LoadingGroup(7, mApp->EveningTheme()), c.evening ? "MainMenuQuorls" : "MainMenuZindle");
    }
}

TEST_F(GalvorAppTest, ClockAndSeedComeFromTheEnvironmentAtStart)
{
    setenv("ZINDLE_CLOCK", "2026-12-24T19:30", 1);
    std::tm local = GameServices::FromEnvironment().LocalNow();
    EXPECT_EQ(local.tm_hour, 19);
    EXPECT_EQ(local.tm_min, 30);
    EXPECT_EQ(local.tm_mday, 24);
    setenv("ZINDLE_CLOCK", "86400", 1);
    EXPECT_EQ(GameServices::FromEnvironment().Now(), 86400);
    // Not a time: the system clock answers.
    setenv("ZINDLE_CLOCK", "tomorrow", 1);
    EXPECT_GT(GameServices::FromEnvironment().Now(), 1600000000);
    unsetenv("ZINDLE_CLOCK");

    setenv("ZINDLE_SEED", "4242", 1);
    EXPECT_EQ(GameServices::FromEnvironment().Seed(), 4242u);
    // Not a number: the clock's seconds.
    setenv("ZINDLE_SEED", "12ab", 1);
    sNow = 99;
    GameServices services = GameServices::FromEnvironment();
    services.mClock = &TestClock;
    EXPECT_EQ(services.Seed(), 99u);
    unsetenv("ZINDLE_SEED");

    // The game itself never reads the autoplay switch: the program's main
    // chooses the entry that brings a driver.
    setenv("ZINDLE_AUTOPLAY", "1", 1);
    EXPECT_EQ(GameServices::FromEnvironment().mDriver, nullptr);
    unsetenv("ZINDLE_AUTOPLAY");
}

TEST_F(GalvorAppTest, DisplayIsTheLandscapeClassAndAccessorsAnswer)
{
    GalvorApp& app = Make();
    EXPECT_EQ(app.mWidth, 1024);
    EXPECT_EQ(app.mHeight, 768);
    EXPECT_EQ(app.mResoultionType, 1);
    EXPECT_EQ(app.mResPathPrefix, "1024x768/");
    EXPECT_EQ(app.mProductName, "Zindle");
    app.SetCurStage(11);
    app.SetCurLevel(4);
    EXPECT_EQ(app.GetCurLevel(), 59);
    EXPECT_FALSE(app.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_PORTRAIT));
    EXPECT_FALSE(app.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN));
    EXPECT_TRUE(app.ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_LEFT));
    // The constructor overwrites the first settings read.
    EXPECT_EQ(app.DeviceMaxStage(), 1);
    EXPECT_EQ(app.DeviceMaxLevel(), 5);
    EXPECT_EQ(GalvorAppStaging::NextReplayId(app), 1000);
    EXPECT_EQ(app.MusicSlot(), -1);
}

TEST_F(GalvorAppTest, LevelPackSetsTheProfilesStageRange)
{
    GalvorApp& app = Make();
    app.SetLevelPack(1); // no profile: only the pack
    EXPECT_EQ(app.Services().LevelPack(), 1);
    PlayerInfo profile;
    app.SetCurProfile(&profile);
    app.SetLevelPack(1);
    EXPECT_EQ(profile.mFirstStage, 11);
    EXPECT_EQ(profile.mLastStage, 22);
    app.SetLevelPack(0);
    EXPECT_EQ(profile.mFirstStage, 0);
    EXPECT_EQ(profile.mLastStage, 10);
    app.SetCurProfile(nullptr);
}

TEST_F(GalvorAppTest, TheFurthestLevelIsTheProfilesFurthestPositionOfThePack)
{
    GalvorApp& app = Make();
    app.SetCurStage(2);
    app.SetCurLevel(3);
    EXPECT_FALSE(app.OnMaxLevel()) << "no profile";
    EXPECT_EQ(app.GetMaxLevel(), 0);
    PlayerInfo profile;
    profile.mPacks[0].mMaxStage = 2;
    profile.mPacks[0].mMaxLevel = 3;
    profile.mPacks[1].mMaxStage = 12;
    profile.mPacks[1].mMaxLevel = 1;
    app.SetCurProfile(&profile);
    app.SetLevelPack(0);
    EXPECT_EQ(app.GetMaxLevel(), 13);
    EXPECT_TRUE(app.OnMaxLevel());
    app.SetCurLevel(2);
    EXPECT_FALSE(app.OnMaxLevel()) << "a level below the furthest";
    // The second pack counts its own stages.
    app.SetLevelPack(1);
    app.SetCurStage(12);
    app.SetCurLevel(1);
    EXPECT_EQ(app.GetMaxLevel(), 61);
    EXPECT_TRUE(app.OnMaxLevel());
    app.SetLevelPack(0);
    EXPECT_FALSE(app.OnMaxLevel());
    app.SetCurProfile(nullptr);
}

TEST_F(GalvorAppTest, FirstRunWritesTheLaunchTimeAndLaterRunsCountHours)
{
    GalvorApp& app = Make();
    int hour = -1, day = -1, month = -1, year = -1;
    ASSERT_TRUE(GetInt("FirstLaunchTimeHour", &hour));
    ASSERT_TRUE(GetInt("FirstLaunchTimeDay", &day));
    ASSERT_TRUE(GetInt("FirstLaunchTimeMonth", &month));
    ASSERT_TRUE(GetInt("FirstLaunchTimeYear", &year));
    EXPECT_EQ(hour, 10);
    EXPECT_EQ(day, 65); // the 7th of March, counted from 0
    EXPECT_EQ(month, 2);
    EXPECT_EQ(year, 126);
    EXPECT_FALSE(GalvorAppStaging::RateTimeReached(app));
    EXPECT_EQ(GalvorAppStaging::FirstLaunchHour(app), 0);

    struct Case {
        int firstHour, firstDay, firstYear;
        std::time_t now;
        bool reached;
    };
    const Case cases[] = {
        {10, 99, 126, At(2026, 4, 11, 9), false}, // day 100, 23 hours on
        {10, 99, 126, At(2026, 4, 11, 10), true}, // 24 hours
        {10, 364, 125, At(2026, 1, 1, 9), false}, // over the new year, 23 hours
        {10, 364, 125, At(2026, 1, 1, 10), true}, // 8760 - 364 * 24 + 0 = 24
    };
    for (const Case& c : cases) {
        SetInt("FirstLaunchTimeHour", c.firstHour);
        SetInt("FirstLaunchTimeDay", c.firstDay);
        SetInt("FirstLaunchTimeMonth", 0);
        SetInt("FirstLaunchTimeYear", c.firstYear);
        sNow = c.now;
        app.ReadFromRegistry();
        EXPECT_EQ(GalvorAppStaging::RateTimeReached(app), c.reached) << c.firstDay << "/" << c.firstYear;
    }
}

TEST_F(GalvorAppTest, SettingsMergeWithTheDeviceRecordAndWriteBack)
{
    SetInt("FeverVolume", 50);
    SetInt("MaxStage", 0);
    SetInt("MaxLevel", 0);
    GalvorApp& app = Make();
    app.ReadFromRegistry(); // the second read, as Init does
    EXPECT_DOUBLE_EQ(GalvorAppStaging::FeverVolume(app), 0.5);
    // The constructor's further stage raises the stage; the level stays as
    // read.
    EXPECT_EQ(app.DeviceMaxStage(), 1);
    EXPECT_EQ(app.DeviceMaxLevel(), 0);
    // A position once read or set merges as a pair of its own.
    SetInt("MaxStage", 1);
    SetInt("MaxLevel", 2);
    app.ReadFromRegistry();
    EXPECT_EQ(app.DeviceMaxLevel(), 2);
    GalvorAppStaging::SetDeviceMax(app, 1, 4);
    app.ReadFromRegistry();
    EXPECT_EQ(app.DeviceMaxLevel(), 4);
    GalvorAppStaging::SetDeviceMax(app, 3, 1);
    app.ReadFromRegistry();
    EXPECT_EQ(app.DeviceMaxStage(), 3);
    EXPECT_EQ(app.DeviceMaxLevel(), 2) << "a further stage in force keeps the level read";
    EXPECT_EQ(GalvorAppStaging::NextReplayId(app), 0);

    PlayerInfo profile;
    profile.mName = "Ada";
    app.SetCurProfile(&profile);
    GalvorAppStaging::SetNextReplayId(app, 1007);
    EXPECT_TRUE(app.WriteToRegistry());
    int value = 0;
    ASSERT_TRUE(GetInt("FeverVolume", &value));
    EXPECT_EQ(value, 50);
    ASSERT_TRUE(GetInt("NextReplayId", &value));
    EXPECT_EQ(value, 1007);
    std::string name;
    ASSERT_TRUE(app.RegistryReadString("CurUser", &name));
    EXPECT_EQ(name, "Ada");
    app.SetCurProfile(nullptr);
}

// One launch as the game runs it: the constructor's read, Init's read, and
// the write at termination; the settings file it leaves.
std::string LaunchAndQuit(double feverVolume = -1)
{
    GalvorApp app{TestServices()};
    app.ReadFromRegistry();
    if (feverVolume >= 0)
        GalvorAppStaging::SetFeverVolume(app, feverVolume);
    EXPECT_TRUE(app.WriteToRegistry());
    std::ifstream in(PreferencesStore::Application().GetPath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The settings as a launch leaves them, damaged on disk, meet the next
// launch: its read sets them apart before its first write, the player is
// told once the menu is up, and the settings start at their defaults.
TEST_F(GalvorAppTest, ADamagedSettingsFileIsKeptAsideAtTheStartAndSaidOnce)
{
    const std::string path = PreferencesStore::Application().GetPath();
    const std::string good = LaunchAndQuit(0.5);
    // The entry count follows the 8-byte mark and the version.
    std::string fewer = good;
    --fewer[12];
    struct Case {
        const char* what;
        std::string bytes;
        bool damaged;
    };
    const Case cases[] = {
        {"as written", good, false},
        {"an entry count made smaller", fewer, true},
        {"bytes appended", good + "zz", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path + ".damaged");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        PreferencesStore::Application().TakeKeptAside();
        PlayerFile::TakeKeptAside();
        mApp = std::make_unique<TandoTest::RulesTestApp>(TestServices());
        GalvorApp& app = *mApp;
        app.ReadFromRegistry(); // Init's read
        EXPECT_DOUBLE_EQ(GalvorAppStaging::FeverVolume(app), c.damaged ? 0.85 : 0.5);
        // A player, so that the menu asks for no name.
        PlayerInfo profile;
        profile.mName = "Ada";
        app.SetCurProfile(&profile);
        app.ShowMainMenu();
        app.UpdateFrames();
        Dialog* notice = app.GetDialog(DIALOG_FILE_DAMAGED);
        if (c.damaged) {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->mLines, L"The settings file preferences was damaged and has been kept aside as "
                                      L"preferences.damaged; the settings start at their defaults.");
            app.KillDialog(DIALOG_FILE_DAMAGED);
            app.UpdateFrames();
            EXPECT_EQ(app.GetDialog(DIALOG_FILE_DAMAGED), nullptr) << "said once";
        } else {
            EXPECT_EQ(notice, nullptr) << WStringToString(notice->mLines);
        }
        // The next write, at the quit.
        EXPECT_TRUE(app.WriteToRegistry());
        std::ifstream in(path + ".damaged", std::ios::binary);
        std::ostringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), c.damaged ? c.bytes : std::string());
        int fever = 0;
        ASSERT_TRUE(GetInt("FeverVolume", &fever));
        EXPECT_EQ(fever, c.damaged ? 85 : 50);
        app.SetCurProfile(nullptr);
        mApp.reset();
    }
    std::filesystem::remove(path + ".damaged");
}

TEST_F(GalvorAppTest, StoredSettingsRoundTripAndTwoLaunchesLeaveTheSameFile)
{
    // From no settings at all: the first launch already stores what every
    // later one does.
    const std::string first = LaunchAndQuit();
    int stage = 0, level = 0;
    ASSERT_TRUE(GetInt("MaxStage", &stage));
    ASSERT_TRUE(GetInt("MaxLevel", &level));
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(level, 0) << "a fresh device stands at stage 1, level 0";
    EXPECT_EQ(LaunchAndQuit(), first);
    EXPECT_EQ(LaunchAndQuit(), first);

    for (int percent = 0; percent <= 100; ++percent) {
        SetInt("FeverVolume", percent);
        const std::string once = LaunchAndQuit();
        int stored = -1;
        ASSERT_TRUE(GetInt("FeverVolume", &stored));
        EXPECT_EQ(stored, percent);
        EXPECT_EQ(LaunchAndQuit(), once) << percent;
    }
    // A volume set in play is stored as the nearest percent.
    LaunchAndQuit(0.29);
    int stored = -1;
    ASSERT_TRUE(GetInt("FeverVolume", &stored));
    EXPECT_EQ(stored, 29);

    struct Position {
        int stage, level;
    };
    const Position positions[] = {{0, 0}, {0, 3}, {1, 0}, {1, 4}, {2, 0}, {3, 2}, {10, 4}};
    for (const Position& p : positions) {
        SetInt("MaxStage", p.stage);
        SetInt("MaxLevel", p.level);
        const std::string once = LaunchAndQuit();
        ASSERT_TRUE(GetInt("MaxStage", &stage));
        ASSERT_TRUE(GetInt("MaxLevel", &level));
        // Below the constructor's stage 1 the device starts there; the level
        // is the stored one.
        EXPECT_EQ(stage, std::max(p.stage, 1)) << p.stage << "/" << p.level;
        EXPECT_EQ(level, p.level) << p.stage << "/" << p.level;
        EXPECT_EQ(LaunchAndQuit(), once) << p.stage << "/" << p.level;
    }
}

TEST_F(GalvorAppTest, FirstLaunchFieldsOfAnyValueCountWithoutOverflow)
{
    GalvorApp& app = Make();
    struct Case {
        int hour, day, year;
        bool reached;
    };
    const Case cases[] = {
        {0, 0, INT32_MIN, true},
        {0, 0, INT32_MAX, false},
        {INT32_MIN, INT32_MIN, INT32_MIN, true},
        {INT32_MAX, INT32_MAX, INT32_MAX, false},
        {0, INT32_MIN, 126, true},
        {INT32_MAX, 0, 126, false},
        {-5, 0, 126, true},
    };
    for (const Case& c : cases) {
        SetInt("FirstLaunchTimeHour", c.hour);
        SetInt("FirstLaunchTimeDay", c.day);
        SetInt("FirstLaunchTimeMonth", 0);
        SetInt("FirstLaunchTimeYear", c.year);
        app.ReadFromRegistry();
        EXPECT_EQ(GalvorAppStaging::RateTimeReached(app), c.reached) << c.hour << " " << c.day << " " << c.year;
    }
}

TEST_F(GalvorAppTest, DeviceRecordRisesToTheProfilesFurthestBasePosition)
{
    GalvorApp& app = Make();
    PlayerInfo profile;
    app.SetCurProfile(&profile);
    struct Case {
        int stage, level;
        int wantStage, wantLevel;
    };
    const Case cases[] = {{3, 1, 3, 2}, {3, 3, 3, 3}, {4, 0, 4, 0}, {2, 4, 3, 2}};
    for (const Case& c : cases) {
        GalvorAppStaging::SetDeviceMax(app, 3, 2);
        profile.mPacks[0].mMaxStage = c.stage;
        profile.mPacks[0].mMaxLevel = c.level;
        // The second pack's position never counts.
        profile.mPacks[1].mMaxStage = 20;
        app.CheckMaxStage();
        EXPECT_EQ(app.DeviceMaxStage(), c.wantStage) << c.stage << "/" << c.level;
        EXPECT_EQ(app.DeviceMaxLevel(), c.wantLevel) << c.stage << "/" << c.level;
    }
    app.SetCurProfile(nullptr);
    GalvorAppStaging::SetDeviceMax(app, 7, app.DeviceMaxLevel());
    app.CheckMaxStage();
    EXPECT_EQ(app.DeviceMaxStage(), 7);
}

TEST_F(GalvorAppTest, ColourBlindModeReportsOnlyAChange)
{
    GalvorApp& app = Make();
    EXPECT_FALSE(app.SetColorblind(false));
    EXPECT_TRUE(app.SetColorblind(true));
    EXPECT_TRUE(app.Services().mColorblind);
    EXPECT_FALSE(app.SetColorblind(true));
}

TEST_F(GalvorAppTest, BackgroundOnTheMenusStoresNoBoardAndTheDuelTallies)
{
    SetInt("RestoreGameMode", 4);
    GalvorApp& app = Make();
    app.SetGameMode(GameMode::Duel);
    app.SetLevelPack(1);
    app.Duel().mWins[0] = 2;
    app.Duel().mWins[1] = 5;
    app.Duel().mWinner = 1;
    app.Duel().mWinStreak = 3;
    app.AppEnteredBackground();
    int value = -1;
    ASSERT_TRUE(GetInt("RestoreLocation", &value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(GetInt("RestoreGameMode", &value));
    EXPECT_EQ(value, 4); // left as it was
    ASSERT_TRUE(GetInt("RestoreGameLevelPack", &value));
    EXPECT_EQ(value, 1);

    // The next start reads them back; the mode only with a board.
    GalvorApp& next = Make();
    next.ReadRestoreInfo();
    EXPECT_EQ(next.RestoreLocation(), 0);
    EXPECT_EQ(GalvorAppStaging::RestoreGameMode(next), GameMode::None);
    EXPECT_EQ(GalvorAppStaging::RestoreGameLevelPack(next), 1);
    EXPECT_EQ(next.Duel().mWins[0], 2);
    EXPECT_EQ(next.Duel().mWins[1], 5);
    EXPECT_EQ(next.Duel().mWinner, 1);
    EXPECT_EQ(next.Duel().mWinStreak, 3);
}

TEST_F(GalvorAppTest, AStoredGameModeIsReadOnlyWhenThereIsSuchAMode)
{
    struct Case {
        int stored;
        GameMode read;
    };
    // 7 and 9 name no mode: the mode stays as it was.
    const Case cases[] = {{8, GameMode::SecondPackAdventure},
                          {4, GameMode::Challenge},
                          {7, GameMode::None},
                          {9, GameMode::None},
                          {-1, GameMode::None}};
    for (const Case& c : cases) {
        SetInt("RestoreLocation", 1);
        SetInt("RestoreGameMode", c.stored);
        GalvorApp& app = Make();
        app.ReadRestoreInfo();
        EXPECT_EQ(app.RestoreLocation(), 1);
        EXPECT_EQ(GalvorAppStaging::RestoreGameMode(app), c.read) << c.stored;
    }
}

TEST_F(GalvorAppTest, MusicSlotsFollowTheLevelAndTheMenuPlaysOnce)
{
    GalvorApp& app = Make();
    std::vector<std::string> log;
    app.mMusicInterface = new RecordingMusic(&log);
    app.LoadAllMusic();
    ASSERT_EQ(log.size(), 14u);
    EXPECT_EQ(log[0], "load 0 music/odetojoy.caf");
    EXPECT_EQ(log[1], "load 2 music/opening.caf");
    EXPECT_EQ(log[2], "load 3 music/01.caf");
    EXPECT_EQ(log[13], "load 14 music/12.caf");

    struct Case {
        int stage, level, slot;
    };
    const Case cases[] = {{4, 2, 5}, {5, 2, 10}, {11, 0, 8}, {0, 4, 7}, {21, 4, 12}};
    for (const Case& c : cases) {
        app.SetCurStage(c.stage);
        app.SetCurLevel(c.level);
        app.PlayLevelMusicTrack();
        EXPECT_EQ(app.MusicSlot(), c.slot) << c.stage << "/" << c.level;
    }

    log.clear();
    app.PlayMenuMusic();
    app.PlayMenuMusic();
    EXPECT_EQ(log, (std::vector<std::string>{"stop fade", "play 13 loop"}));
    log.clear();
    app.PlayMusic(13, true); // already current: not stopped first
    EXPECT_EQ(log, (std::vector<std::string>{"play 13 loop"}));
    log.clear();
    app.StopMusic();
    app.PlayMenuMusic();
    EXPECT_EQ(log, (std::vector<std::string>{"stop now", "play 13 loop"}));
    EXPECT_EQ(app.MusicSlot(), 13);

    app.PlayChallengeTrack();
    EXPECT_GE(app.MusicSlot(), 3);
    EXPECT_LE(app.MusicSlot(), 12);
    EXPECT_FALSE(GalvorAppStaging::MenuMusicPlaying(app));
    app.PlayVictoryTrack();
    EXPECT_EQ(app.MusicSlot(), 14);
}

std::vector<std::string> ReportedLines()
{
    std::ifstream in(GalvorApp::AchievementsPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(GalvorAppTest, AchievementsFollowTheProfileAndAreKeptOnce)
{
    GalvorApp& app = Make();
    std::filesystem::remove(GalvorApp::AchievementsPath());
    app.SyncGameCenterAchievements(); // no profile: nothing
    EXPECT_FALSE(std::filesystem::exists(GalvorApp::AchievementsPath()));

    PlayerInfo profile;
    app.SetCurProfile(&profile);
    profile.mBadgeCount = 3;
    profile.mRank = 2;
    profile.mPacks[1].mMaxStage = 11;
    app.SyncGameCenterAchievements();
    std::vector<std::string> want;
    for (int i : {0, 1, 2, 10, 11})
        want.push_back(GalvorApp::GetAchievementGameCenterID(i));
    EXPECT_EQ(ReportedLines(), want);

    // Reported again: nothing new in the file.
    app.SyncGameCenterAchievements();
    EXPECT_EQ(ReportedLines(), want);

    std::filesystem::remove(GalvorApp::AchievementsPath());
    profile.mBadgeCount = 0;
    profile.mRank = 0;
    profile.mPacks[1].mMaxStage = 14;
    app.SyncGameCenterAchievements();
    want.clear();
    for (int i : {14, 15, 16})
        want.push_back(GalvorApp::GetAchievementGameCenterID(i));
    EXPECT_EQ(ReportedLines(), want);

    std::filesystem::remove(GalvorApp::AchievementsPath());
    profile.mPacks[1].mMaxStage = 23;
    profile.mQuorlsTrophies = {1, 1, 1, 1};
    profile.mAceAwardShown = true;
    app.SyncGameCenterAchievements();
    want.clear();
    for (int i = 13; i <= 28; ++i)
        want.push_back(GalvorApp::GetAchievementGameCenterID(i));
    EXPECT_EQ(ReportedLines(), want);
    app.SetCurProfile(nullptr);

    EXPECT_EQ(GalvorApp::GetAchievementGameCenterID(19), "Zindle_HD_Raging_Kaiju");
    EXPECT_EQ(GalvorApp::GetAchievementGameCenterID(29), "");
}

TEST_F(GalvorAppTest, SignInMarkerIsMadeOnTheFirstAsk)
{
    GalvorApp& app = Make();
    const std::string marker = GetDocumentsDir() + "game_center.dat";
    std::filesystem::remove(marker);
    EXPECT_FALSE(app.IsGameCenterUserNotifed());
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(std::filesystem::file_size(marker), 0u);
    EXPECT_TRUE(app.IsGameCenterUserNotifed());
}

// The managers' data waits for the loading thread: the constructor leaves
// the profiles unread, and LoadManagers reads them and picks the current one.
TEST_F(GalvorAppTest, ManagersLoadOnTheLoadingThreadAndPickTheCurrentProfile)
{
    struct Case {
        std::vector<std::string> profiles;
        const char* curUser; // null: no setting
        const char* picked;  // null: no profile
    };
    const Case cases[] = {
        {{"Bob", "Ada"}, "Bob", "Bob"},
        {{"Bob", "Ada"}, nullptr, "Ada"},
        {{"Bob", "Ada"}, "Cy", "Ada"},
        {{}, "Bob", nullptr},
    };
    auto removeAll = [] {
        ProfileMgr profiles;
        profiles.Load();
        for (const char* name : {"Ada", "Bob", "Cy"})
            profiles.DeleteProfile(name);
        ASSERT_TRUE(profiles.Save());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curUser ? c.curUser : "no setting");
        removeAll();
        {
            ProfileMgr profiles;
            for (const std::string& name : c.profiles)
                ASSERT_NE(profiles.AddProfile(name), nullptr);
            ASSERT_TRUE(profiles.Save());
        }
        ClearSettings();
        if (c.curUser) {
            ASSERT_TRUE(PreferencesStore::Application().SetValue("CurUser", PreferenceValue::Text(c.curUser)));
        }

        GalvorApp& app = Make();
        EXPECT_EQ(app.CurProfile(), nullptr);
        EXPECT_EQ(app.Profiles()->GetAnyProfile(), nullptr);
        EXPECT_FALSE(app.ManagersLoading());
        app.LoadManagers();
        if (c.picked) {
            ASSERT_NE(app.CurProfile(), nullptr);
            EXPECT_EQ(app.CurProfile()->mName, c.picked);
            EXPECT_EQ(app.Stats()->GetName(), c.picked);
        } else {
            EXPECT_EQ(app.CurProfile(), nullptr);
        }
        // Characters fall back to their default record without content.
        EXPECT_GE(app.Characters()->Characters().size(), 1u);
        app.SetCurProfile(nullptr);
        mApp.reset();
    }
    removeAll();
}

// A profile list found damaged at start-up is made again from the players'
// own files and written as soon as the loading ends: the damaged one is kept
// aside, so the next launch would otherwise find no list and no players.
TEST_F(GalvorAppTest, AProfileListMadeAgainIsWrittenWhenTheLoadingEnds)
{
    {
        ProfileMgr profiles;
        profiles.Load();
        for (const char* name : {"Ada", "Bob"}) {
            PlayerInfo* profile = profiles.AddProfile(name);
            ASSERT_NE(profile, nullptr);
            ASSERT_TRUE(profile->SaveDetails());
        }
        ASSERT_TRUE(profiles.Save());
    }
    const std::string list = PlayerFile::UserDataDir() + "users.dat";
    std::filesystem::resize_file(list, std::filesystem::file_size(list) / 2);
    PlayerFile::TakeKeptAside();

    GalvorApp& app = Make();
    app.LoadManagers();
    ASSERT_EQ(app.Profiles()->GetProfileMap().size(), 2u);
    app.LoadingThreadCompleted();
    EXPECT_FALSE(app.Profiles()->Changed());
    ProfileMgr next;
    next.Load();
    EXPECT_EQ(next.GetProfileMap().size(), 2u) << "the next launch finds both players";
    EXPECT_EQ(PlayerFile::TakeKeptAside().size(), 1u) << "kept aside once, not again";

    app.SetCurProfile(nullptr);
    mApp.reset();
    std::vector<std::string> names;
    for (const auto& entry : next.GetProfileMap())
        names.push_back(entry.first);
    for (const std::string& name : names)
        next.DeleteProfile(name);
    std::filesystem::remove(list + ".damaged");
    ASSERT_TRUE(next.Save());
}

// A profile list cut after its first player's whole entry keeps that name
// through the start; the player after it is listed by the number of the
// file, and the list so made is written when the loading ends.
TEST_F(GalvorAppTest, ACutProfileListKeepsTheNamesOfItsWholeEntriesThroughTheStart)
{
    const std::string dir = PlayerFile::UserDataDir();
    ASSERT_NO_FATAL_FAILURE(WriteAdaAndBob(true));
    const std::string list = dir + "users.dat";
    // The version, the count, then Ada's name, use stamp and id.
    std::filesystem::resize_file(list, 4 + 2 + (2 + 3) + 4 + 4);
    PlayerFile::TakeKeptAside();

    GalvorApp& app = Make();
    app.LoadManagers();
    std::vector<std::string> names;
    for (const auto& entry : app.Profiles()->GetProfileMap())
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"Ada", "Player 2"}));
    ASSERT_NE(app.CurProfile(), nullptr);
    EXPECT_EQ(app.CurProfile()->mName, "Ada");
    EXPECT_EQ(app.CurProfile()->mId, 1u);
    app.LoadingThreadCompleted();
    EXPECT_FALSE(app.Profiles()->Changed());
    ProfileMgr next;
    next.Load();
    EXPECT_EQ(next.GetProfileMap().count("Ada"), 1u) << "the next launch finds her by name";
    const std::vector<PlayerFile::KeptAside> kept = PlayerFile::TakeKeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].mAside, list + ".damaged");

    app.SetCurProfile(nullptr);
    mApp.reset();
    std::filesystem::remove_all(dir);
}

// The profile list gone while the players' own files are there: the start
// lists them from their files and the player is told. On a full disk the
// list cannot be written: the notice comes with the save error, and the next
// launch finds no list again, lists the players again and says so again.
// Written, the launch after finds them and says nothing.
TEST_F(GalvorAppTest, AMissingProfileListIsMadeAgainAtTheStartAndSaid)
{
    const std::string dir = PlayerFile::UserDataDir();
    ASSERT_NO_FATAL_FAILURE(WriteAdaAndBob(false));
    const std::string list = dir + "users.dat";
    ASSERT_FALSE(std::filesystem::exists(list));
    const std::wstring missing =
        L"The profile list users.dat was missing; the players were listed again from their own files.";
    for (bool fullDisk : {true, true, false}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "written");
        PlayerFile::TakeKeptAside();
        // Its dialogs carry a font, as the game's do.
        mApp = std::make_unique<TandoTest::RulesTestApp>(TestServices());
        GalvorApp& app = *mApp;
        app.LoadManagers();
        std::vector<std::string> names;
        for (const auto& entry : app.Profiles()->GetProfileMap())
            names.push_back(entry.first);
        EXPECT_EQ(names, (std::vector<std::string>{"Player 1", "Player 2"}));
        ASSERT_NE(app.CurProfile(), nullptr);
        EXPECT_EQ(app.CurProfile()->mId, 1u);
        if (fullDisk) {
            {
                PlayerFileTest::FullDisk full;
                app.LoadingThreadCompleted();
            }
            EXPECT_TRUE(app.Profiles()->Changed());
            EXPECT_FALSE(std::filesystem::exists(list));
            EXPECT_NE(app.GetDialog(DIALOG_SAVE_ERROR), nullptr);
            Dialog* notice = app.GetDialog(DIALOG_FILE_DAMAGED);
            ASSERT_NE(notice, nullptr);
            EXPECT_NE(notice->mLines.find(missing), std::wstring::npos) << WStringToString(notice->mLines);
        } else {
            app.LoadingThreadCompleted();
            EXPECT_FALSE(app.Profiles()->Changed());
            EXPECT_TRUE(std::filesystem::exists(list));
            // Pending until a screen is up.
            const std::vector<PlayerFile::KeptAside> told = PlayerFile::TakeKeptAside();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].mMissing);
            EXPECT_EQ(told[0].mPath, list);
        }
        app.SetCurProfile(nullptr);
        mApp.reset();
    }
    ProfileMgr next;
    next.Load();
    EXPECT_EQ(next.GetProfileMap().size(), 2u);
    EXPECT_TRUE(PlayerFile::TakeKeptAside().empty());
    std::filesystem::remove_all(dir);
}

// The profile list gone and the only player file damaged, while the
// player's saved game is whole: the start lists the player again by the
// file's number, keeps the damaged file aside byte for byte and says both,
// ADVENTURE offers the saved game to continue, and the player's next save
// writes beside the damaged file, not over it. Damaged is cut short, or of
// this build's version and read short of its end (the file kept with the
// fuzz inputs: a new player's, three shots in, a count zeroed in its middle).
TEST_F(GalvorAppTest, AMissingListBesideOnlyADamagedPlayerFileListsThePlayerAndKeepsTheirGame)
{
    const std::string dir = PlayerFile::UserDataDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The adventure's first stage, of one level "s0l0", as the catalogue
    // lists it (no bundle here).
    const auto oneStage = [](GalvorApp& app) {
        StageInfo* stage = new StageInfo();
        LevelInfo* level = new LevelInfo();
        level->mFileName = "s0l0";
        level->mDisplayName = L"Level 1";
        level->mStageIndex = 0;
        level->mLevelIndex = 0;
        stage->mLevels.push_back(level);
        app.Stages()->AddLevel(level);
        app.Stages()->AddStage(stage);
    };
    // A game saved on it, three shots in.
    std::vector<uint8_t> saved;
    {
        TandoTest::RulesTestApp first(TestServices());
        oneStage(first);
        Board board(&first);
        board.SetGameMode(GameMode::Adventure);
        board.SetLevelName(Board::MakeLevelPath("s0l0"));
        GameStats played = board.GetLogicMgr()->PlayerStats(0);
        played.mShots = 3;
        LogicMgrStaging::PlayerStats(*board.GetLogicMgr())[0] = played;
        LogicMgrStaging::Score(*board.GetLogicMgr())[0] = 12345;
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(32);
        board.SyncState(sync);
        saved.assign(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
    }
    struct Case {
        const char* what;
        PlayerFileTest::Bytes bytes;
    };
    const Case cases[] = {
        {"cut short", {25, 0, 0, 0, 7}},
        {"read short of its end", PlayerFileTest::ReadFile(std::string(ZINDLE_FUZZ_REGRESSIONS) +
                                                           "/PlayerDetails/player-file-middle-zeroed-reads-short.dat")},
    };
    ASSERT_EQ(cases[1].bytes.size(), 494u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PlayerFileTest::WriteFile(dir + "user1.dat", c.bytes);
        PlayerFileTest::WriteFile(dir + "stage1.sav", saved);
        PlayerFile::TakeKeptAside();

        mApp = std::make_unique<TandoTest::RulesTestApp>(TestServices());
        GalvorApp& app = *mApp;
        app.LoadManagers();
        oneStage(app);
        std::vector<std::string> names;
        for (const auto& entry : app.Profiles()->GetProfileMap())
            names.push_back(entry.first);
        EXPECT_EQ(names, std::vector<std::string>{"Player 1"});
        ASSERT_NE(app.CurProfile(), nullptr);
        EXPECT_EQ(app.CurProfile()->mId, 1u);
        app.LoadingThreadCompleted();
        EXPECT_FALSE(app.Profiles()->Changed()) << "the list made again is written";
        EXPECT_EQ(PlayerFileTest::Hex(PlayerFileTest::ReadFile(dir + "user1.dat.damaged")),
                  PlayerFileTest::Hex(c.bytes));
        EXPECT_TRUE(PlayerFileTest::ReadFile(dir + "stage1.sav") == saved);
        // Said once the menu is up.
        app.ShowMainMenu();
        app.UpdateFrames();
        Dialog* notice = app.GetDialog(DIALOG_FILE_DAMAGED);
        ASSERT_NE(notice, nullptr);
        for (const wchar_t* said :
             {L"The profile list users.dat was missing; the players were listed again from their own files.",
              L"The player file user1.dat was damaged and has been kept aside as user1.dat.damaged; this player's "
              L"progress starts afresh."})
            EXPECT_NE(notice->mLines.find(said), std::wstring::npos) << WStringToString(notice->mLines);

        app.StartGame(GameMode::Adventure);
        EXPECT_NE(app.GetDialog(DIALOG_CONTINUE), nullptr) << "the saved game is offered";
        EXPECT_NE(GalvorAppStaging::ContinueText(app).find(L"Score: 12,345"), std::wstring::npos);
        EXPECT_TRUE(PlayerFileTest::ReadFile(dir + "stage1.sav") == saved);

        // The player's next save writes a fresh file of their own beside it.
        app.SaveCurrentProfileIfDirty();
        EXPECT_EQ(PlayerFileTest::Hex(PlayerFileTest::ReadFile(dir + "user1.dat.damaged")),
                  PlayerFileTest::Hex(c.bytes));
        const PlayerFileTest::Bytes fresh = PlayerFileTest::ReadFile(dir + "user1.dat");
        EXPECT_EQ(PlayerInfo::Judge(fresh), PlayerFile::Verdict::Own);
        EXPECT_NE(fresh, c.bytes);

        app.SetCurProfile(nullptr);
        mApp.reset();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
