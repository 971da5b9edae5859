#pragma once

// What tests and benchmarks read of the application and the states they put
// it in; the game itself never needs these.

#include <string>

#include "Galvor/App/GalvorApp.h"

namespace Tando {

struct GalvorAppStaging {
    static GameFlow& GetGameFlow(GalvorApp& app) { return *app.mGameFlow; }
    // The description the continue prompt shows.
    static const std::wstring& ContinueText(const GalvorApp& app) { return app.mContinueText; }
    // Start was asked for before the start-up groups had loaded.
    static bool StartDeferred(const GalvorApp& app) { return app.mStartDeferred; }
    // The start-up groups handed to the loading thread, as the deferred start
    // does, without starting one: the test does its work.
    static void HandStartupToThread(GalvorApp& app)
    {
        app.mStartDeferred = false;
        app.mStartupOnThread = true;
        app.mStartupLoaded = 0;
    }

    // The screens that are up, null when not.
    static Widget* CurLevelScreen(const GalvorApp& app) { return app.mLevelScreen; }
    static LoadingScreen* CurLoadingScreen(const GalvorApp& app) { return app.mLoadingScreen; }
    static Widget* CurTrophyScreen(const GalvorApp& app) { return app.mTrophyScreen; }
    static Widget* CurProgressScreen(const GalvorApp& app) { return app.mProgressScreen; }
    static Widget* CurTrophyRoom(const GalvorApp& app) { return app.mTrophyRoom; }
    static Widget* CurMoreGamesScreen(const GalvorApp& app) { return app.mMoreGamesScreen; }
    static Widget* CurUpdateAvailibleScreen(const GalvorApp& app) { return app.mUpdateAvailibleScreen; }
    static Widget* CurCreditsScreen(const GalvorApp& app) { return app.mCreditsScreen; }
    static Widget* CurRateView(const GalvorApp& app) { return app.mRateView; }
    // Hands the application a screen to own (or forgets one) in its place.
    static void SetCurHelpScreen(GalvorApp& app, Widget* screen) { app.mHelpScreen = screen; }
    static void SetCurAdventureScreen(GalvorApp& app, Widget* screen) { app.mAdventureScreen = screen; }
    static void SetCurStoryScreen(GalvorApp& app, Widget* screen) { app.mStoryScreen = screen; }

    static void SetEveningTheme(GalvorApp& app, bool evening) { app.mEveningTheme = evening; }
    // The side the last screen slid off to.
    static WidgetScroll LastScroll(const GalvorApp& app) { return app.mLastScroll; }
    static void SetLastScroll(GalvorApp& app, WidgetScroll side) { app.mLastScroll = side; }
    static bool MenuMusicPlaying(const GalvorApp& app) { return app.mMenuMusicPlaying; }
    static double FeverVolume(const GalvorApp& app) { return app.mFeverVolume; }
    static void SetFeverVolume(GalvorApp& app, double volume) { app.mFeverVolume = volume; }
    // The number the next saved replay tries first.
    static int NextReplayId(const GalvorApp& app) { return app.mNextReplayId; }
    static void SetNextReplayId(GalvorApp& app, int id) { app.mNextReplayId = id; }
    // The furthest base-pack position known on this device.
    static void SetDeviceMax(GalvorApp& app, int stage, int level)
    {
        app.mMaxStage = stage;
        app.mMaxLevel = level;
        app.mDeviceMaxKnown = true;
    }
    // What the last backgrounding left to resume: the board's mode and pack.
    static GameMode RestoreGameMode(const GalvorApp& app) { return app.mRestoreGameMode; }
    static int RestoreGameLevelPack(const GalvorApp& app) { return app.mRestoreGameLevelPack; }
    static void SetRestoreGame(GalvorApp& app, GameMode mode, int pack)
    {
        app.mRestoreGameMode = mode;
        app.mRestoreGameLevelPack = pack;
    }
    // A replay to open once the loading has completed, as ZINDLE_REPLAY names.
    static void SetLaunchReplayFile(GalvorApp& app, const std::string& path) { app.mLaunchReplayFile = path; }
    // The rate prompt's clock: the first launch and whether it is time.
    static bool RateTimeReached(const GalvorApp& app) { return app.mRateTimeReached; }
    static int FirstLaunchHour(const GalvorApp& app) { return app.mFirstLaunchHour; }
    // The saved game read for the continue prompt.
    static Buffer& SavedGameBuffer(GalvorApp& app) { return app.mSaveGameBuffer; }
};

} // namespace Tando
