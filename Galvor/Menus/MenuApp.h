#pragma once

// What the menus' screens and dialogs ask of the application, beyond the
// framework's and the rooms' (ScreenApp): the game position they pick, the
// resource groups and music of each screen, the screen changes and the
// application's dialogs. The application implements it and hands itself to
// each screen it makes; the profile list and the pack chooser answer through
// their own hosts (UserDialogHost, GameSelectDialogHost).

#include "Galvor/Foundation/GameMode.h"
#include "Galvor/Results/ScreenApp.h"
#include "Galvor/UIKit/MovingWidget.h"

#include <array>
#include <cstdint>
#include <string>

namespace Tando {

// How the level picker opens: without its slide, fresh from the main menu (not
// back from a board), and to pick a challenge's level.
struct LevelPickerOpening {
    bool noSlide = false;
    bool fromMenu = false;
    bool forChallenge = false;
};

class Dialog;
class HighScoreMgr;
class ImageMgr;
class LevelInfo;
class MainMenu;
class ProfileMgr;
class GameServices;

class MenuApp : public ScreenApp {
public:
    // What outlives one loading screen in a run. The tick counter starts
    // again from 0 whenever the application regains focus, so the elapsed
    // time adds up the counter's steps rather than subtracting a start that
    // may lie ahead of it.
    struct LoadingRun {
        bool mClockStarted = false;
        uint32_t mLastTick = 0;
        uint32_t mElapsed = 0;
        std::array<bool, 50> mPreflightDone{}; // pictures drawn once to have them on the GPU
    };

    // The records and services.
    virtual HighScoreMgr* HighScores() const = 0;
    virtual ProfileMgr* Profiles() const = 0;
    virtual ImageMgr* GetImageMgr() const = 0;
    virtual const GameServices& Services() const = 0;

    // The game position the pickers set: the mode, stage, level in the
    // stage, challenge, and the pickers' remembered scroll places.
    virtual Tando::GameMode GameMode() const = 0;
    virtual void SetGameMode(Tando::GameMode mode) = 0;
    virtual int CurStage() const = 0;
    virtual void SetCurStage(int stage) = 0;
    virtual int CurLevel() const = 0;
    virtual void SetCurLevel(int level) = 0;
    virtual int CurTrophyId() const = 0;
    virtual void SetCurTrophyId(int id) = 0;
    virtual void SetCurLevelInfo(LevelInfo* level) = 0;
    virtual LevelInfo* FindCurLevelInfo() = 0;
    virtual void SetLevelPack(int pack) = 0;
    virtual int LevelScrollOffsetX() const = 0;
    virtual int LevelScrollOffsetY() const = 0;
    virtual void SetLevelScrollOffset(int x, int y) = 0;
    virtual int ChallengeScrollOffset() const = 0;
    virtual void SetChallengeScrollOffset(int y) = 0;
    virtual bool AceTrophyPending() const = 0;
    virtual void SetAceTrophyPending(bool pending) = 0;

    // Start-up: what the loading screen reads and leads to.
    virtual bool LoadGroupsOnDemand() const = 0;
    virtual bool StartupGroupsPending() const = 0;
    virtual int RestoreLocation() const = 0;
    virtual const std::string& LaunchReplayFile() const = 0;
    virtual LoadingRun& GetLoadingRun() = 0;
    virtual bool RestoreGame() = 0;
    virtual void ShowReplay(bool force) = 0;

    // The resource groups and music of the screens.
    virtual void LoadQuickplayResources() = 0;
    // Only the named packs' thumbnails: the others' go unless a screen
    // that shows both is up.
    virtual void LoadQuickplayPacks(bool first, bool second) = 0;
    virtual void UnloadQuickplayResources() = 0;
    virtual void LoadMainMenuResources() = 0;
    virtual void UnloadMainMenuResources() = 0;
    virtual void UnloadGameResources() = 0;
    virtual void PlayOpeningMusic() = 0;
    virtual void PlayVictoryTrack() = 0;
    virtual void ResumeAudioSFX() = 0;

    // The screens that are up, and the board a replay plays on: made by
    // MakeBoard, then handed over by SetCurBoard.
    virtual MainMenu* CurMainMenu() const = 0;
    // The main menu has been taken off: the application no longer holds it.
    virtual void ForgetMainMenu() = 0;
    virtual Widget* CurHelpScreen() const = 0;
    virtual Board* MakeBoard() = 0;
    virtual void SetCurBoard(Board* board) = 0;

    // Screen changes.
    virtual void CheckScrollOff(Widget* widget, WidgetScroll side, bool remove) = 0;
    virtual void ScrollOn(Widget* widget) = 0;
    // Brings the application's notices that are up back above a screen that
    // has just come to the front, so they keep the touches until answered.
    virtual void RaiseNotices() = 0;
    virtual void CleanupScreens(bool board, bool menu) = 0;
    virtual void DoScrollOff(int dialogId) = 0;
    virtual void StartAdventureGame(Tando::GameMode mode) = 0;
    virtual bool CheckSaveGame(bool offer, bool loadAtOnce) = 0;
    virtual void ShowGameSelectDialog(int type) = 0;
    virtual void ShowLevelScreen(const LevelPickerOpening& opening) = 0;
    virtual void ShowTrophyScreen(bool fromTop) = 0;
    virtual void ShowTrophyRoom(int destination) = 0;
    virtual void ShowProgressScreen(int closeTo) = 0;
    virtual void ShowHelpScreen(bool goToBoard, bool inGame) = 0;
    virtual void ShowCreditsScreen() = 0;
    virtual void ShowMoreGamesScreen() = 0;
    virtual void ShowUpdateAvailibleScreen() = 0;
    virtual void ShowRateView() = 0;
    virtual void ViewReplaysWithTip() = 0;
    virtual void SyncGameCenterAchievements() = 0;

    // The application's dialogs and notices.
    virtual void DoUserDialog() = 0;
    virtual void DoCreateUserDialog() = 0;
    virtual void DoOptionsDialog() = 0;
    virtual void FinishOptionsDialog(bool accept, bool slideOff) = 0;
    virtual void DoConfirmQuitDialog() = 0;
    virtual void DoConfirmMainMenuDialog() = 0;
    virtual void DoConfirmRestartLevelDialog(int y) = 0;
    // Moves on from a finished level as the game's flow decides: the
    // screen that follows a won stage, or the board's next level.
    virtual void MoveOnFromLevel() = 0;
    virtual void DoConfirmRestartAdventureDialog() = 0;
    virtual void DoConfirmNewChallengeDialog() = 0;
    virtual void FinishConfirmNewChallengeDialog(bool yes) = 0;
    virtual void ShowSaveError() = 0;
    virtual Dialog* ShowReplayFileError() = 0;
    virtual bool ChangeReplayCaption(std::string path, std::wstring caption) = 0;
};

} // namespace Tando
