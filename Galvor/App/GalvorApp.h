#pragma once

// The game's application object. The play session, menus and player progress
// grow here; for now it holds what the game's lower parts read of it: the
// running board, the image cache, the game mode, the active level pack and
// the widget mover that slides screens on and off each update step.

#include "TandoAppFramework/App/TandoApp.h"

#include <string>

namespace Tando {

class Board;
class CharacterMgr;
class HighScoreMgr;
class FloatingTextPatMgr;
class LevelInfo;
class PlayerInfo;
class ProfileMgr;
class StageMgr;
class StatsMgr;
class TrophyMgr;
class DDImage;
class ImageMgr;
class WidgetMover;

class GalvorApp : public TandoApp {
public:
    GalvorApp();
    ~GalvorApp() override;

    GalvorApp(const GalvorApp&) = delete;
    GalvorApp& operator=(const GalvorApp&) = delete;

    // Forwards to the application base unchanged.
    [[nodiscard]] DDImage* GetImage(const std::string& name, bool unused) override;
    using TandoAppBase::GetImage;

    // The framework's step, then one step of the screens sliding on and off.
    void UpdateFrames() override;
    // Ends every slide first: widgets sliding off to be removed are deleted.
    void Shutdown() override;

    // Never null after construction.
    ImageMgr* GetImageMgr() const { return mImageMgr; }

    // The active level pack (0 base, 1 the second pack), one value for the
    // whole game.
    static int mGameLevelPack;

    int mGameMode = 0;                  // 1 adventure .. 8 adventure of the second pack; 0 none
    int mCurStage = 0;                  // stage of the level being played, 0-based
    int mCurLevel = 0;                  // the level's index in its stage
    LevelInfo* mCurLevelInfo = nullptr; // the level's catalogue record, borrowed; null when none
    LevelInfo* GetCurLevelInfo() const { return mCurLevelInfo; }
    Board* mBoard = nullptr;   // the running play session, null while none exists
    ImageMgr* mImageMgr;       // owned
    WidgetMover* mWidgetMover; // owned; slides screens on and off

    // The characters; never null after construction.
    CharacterMgr* mCharacterMgr;
    // Rewrites the rules' phrases for floating texts; owned, lent to them.
    FloatingTextPatMgr* mFloatingTextPatMgr;
    // The current profile, null when none is chosen; borrowed.
    PlayerInfo* mCurProfile = nullptr;
    // The level being played is the profile's furthest (set by the board).
    bool mOnMaxLevel = false;
    // Asked-for music speed and intensity; nothing audible follows them.
    float mMusicSpeed = 0.0f;
    int mMusicIntensityPending = 0;
    // The player records and catalogues; never null after construction.
    HighScoreMgr* mHighScoreMgr;
    ProfileMgr* mProfileMgr;
    StageMgr* mStageMgr;
    StatsMgr* mStatsMgr;
    TrophyMgr* mTrophyMgr;
    // Replay-file dialogs asked for after a viewed replay.
    int mReplayFileDialogs = 0;

    // The profile's furthest level as stage * 5 + level; 0 without a profile.
    int GetMaxLevel() const;
    // False without a profile.
    bool OnMaxLevel() const { return mCurProfile != nullptr && mOnMaxLevel; }
    void SetMusicSpeed(float speed) { mMusicSpeed = speed; }
    void SetMusicIntensityIncreasePending(int intensity) { mMusicIntensityPending = intensity; }
    void DoReplayFileDialog(bool) { ++mReplayFileDialogs; }

    // Screens that the tap after a level's end rewards may open. The screens
    // themselves come later; for now each request is counted.
    int mNewTrophiesPending = 0; // challenges won and not shown yet
    int mTrophyScreenRequests = 0;
    int mStoryScreenRequests = 0;
    // Shows a newly won challenge; false when there is none to show.
    bool TryShowNewTrophy()
    {
        if (mNewTrophiesPending <= 0)
            return false;
        --mNewTrophiesPending;
        return true;
    }
    void ShowTrophyScreen(bool) { ++mTrophyScreenRequests; }
    void ShowStoryScreen(bool, bool) { ++mStoryScreenRequests; }

    // Music slot asked for last (0 the fever tune), -1 none; nothing audible
    // follows it yet.
    int mMusicSlot = -1;
    bool mMusicLoop = false;
    void PlayMusic(int slot, bool loop)
    {
        mMusicSlot = slot;
        mMusicLoop = loop;
    }
    // Fevers of the current duel, per player.
    int mDuelFevers[2] = {0, 0};

    // ---- screens the results dialog, help screen and rate prompt lead to.
    // Least forms until the screens exist: each logs and records its request
    // (Galvor/Results/ResultsAppRequests.cpp, Galvor/Results/AppRequestLog.h).
    void ShowMainMenu();
    void ShowLevelScreen(bool, bool, bool);
    void ShowTrophyRoom(int destination);
    void ShowProgressScreen(int closeTo);
    void StopMusic();
    void DoConfirmRestartLevelDialog(int y);
    void EndHelpScreen();
    void CheckConditionsToRate();
    // Duel series tallies per player, and who holds the streak (-1 none).
    int mDuelWins[2] = {0, 0};
    int mDuelPoints[2] = {0, 0};
    int mDuelStreakPlayer = -1;
    int mDuelStreak = 0;
    // The application started in the evening: the purple looks.
    bool mEvening = false;
    // ---- end of the results, help and rate prompt block ----
};

} // namespace Tando
