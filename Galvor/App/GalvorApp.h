#pragma once

// The game's application object: made by AppMain on the shell's start-up
// road, it owns every long-lived game manager, one pointer per kind of screen,
// the current profile and game position and the settings the game keeps in
// the preferences store. Its work is split by topic: construction, start-up
// and shutdown here and in GalvorApp.cpp; resource groups and the loading
// procedure in GalvorAppLoading.cpp; settings, resume state and focus in
// GalvorAppSettings.cpp; music in GalvorAppMusic.cpp; achievements in
// GalvorAppAchievements.cpp; screen switching in GalvorAppScreens.cpp;
// the profile dialogs in GalvorAppProfileDialogs.cpp; the routing of dialog
// answers, the confirmations, the options and the pack chooser in
// GalvorAppDialogs.cpp.
//
// Threads: the constructor, Init and Start run on the shell's start-up road
// before frames start; LoadingThreadProc (the managers' data first, then the
// resource groups) runs on the loading thread; all the rest on the main
// thread.

#include "Galvor/App/DuelTally.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Menus/GameSelectDialogHost.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/UserDialogHost.h"
#include "Galvor/Records/GameStats.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayMemory.h"
#include "Galvor/UIKit/MovingWidget.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Base/Buffer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace Tando {

class Board;
class CharacterMgr;
class DDImage;
class Dialog;
class GalvorDialog;
class GameFlow;
class HighScoreMgr;
class Image;
class ImageMgr;
class LevelEndHost;
class LevelInfo;
class LoadingScreen;
class MainMenu;
class PlayerInfo;
class ProfileMgr;
class StageMgr;
class StatsMgr;
class TrophyMgr;
class Widget;
class WidgetMover;

class GalvorApp : public MenuApp, public UserDialogHost, public GameSelectDialogHost, public PlayHost {
public:
    // Music slots (LoadMusic): the fever finale, the loading screen, two banks
    // of five level tracks, the menus and the victory.
    static constexpr int MUSIC_FEVER = 0;
    static constexpr int MUSIC_OPENING = 2;
    static constexpr int MUSIC_BANK_A = 3;
    static constexpr int MUSIC_BANK_B = 8;
    static constexpr int MUSIC_MENU = 13;
    static constexpr int MUSIC_VICTORY = 14;
    static constexpr int ACHIEVEMENT_COUNT = 29;

    // The services the program was started with: the entry function reads
    // them from the environment; by default the system clock, no fixed seed,
    // no driver. The picture cache is the application's own.
    explicit GalvorApp(const GameServices& services = GameServices());
    ~GalvorApp() override;

    GalvorApp(const GalvorApp&) = delete;
    GalvorApp& operator=(const GalvorApp&) = delete;

    // --- Start-up, the update step and shutdown (GalvorApp.cpp) ---
    void Init() override;
    void InitPropertiesHook() override;
    void InitHook() override;
    // The framework's step, one step of the sliding screens, the music.
    void UpdateFrames() override;
    void Shutdown() override;
    void ShutdownHook() override;
    bool ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation) override;
    void DoMemoryWarning() override {}
    // Forwards to the application base unchanged.
    [[nodiscard]] DDImage* GetImage(const std::string& name, bool unused) override;
    using TandoAppBase::GetImage;

    ImageMgr* GetImageMgr() const override { return mImageMgr; }
    // Also sets the current profile's stage range of the pack.
    void SetLevelPack(int pack) override;
    void MakeFeverStars();
    void GetResourceData() {}
    void SwitchScreenMode(bool, bool, bool) {}

    // --- Loading procedure and resource groups (GalvorAppLoading.cpp) ---
    void LoadingThreadProc() override;
    void LoadingThreadCompleted() override;
    // The managers' data, the current profile and the device's furthest
    // position: the loading thread's first work (GalvorApp.cpp).
    void LoadManagers();
    // True while the loading thread may still be filling the managers and
    // the current profile: the main thread leaves them alone until then.
    bool ManagersLoading() const;
    // The group list of the loading procedure for the theme, index 0-9.
    static const char* LoadingGroup(int index, bool evening);
    // Loads and binds one group now on this thread; each failure reported.
    void LoadAndBindGroup(const std::string& group, bool unpack) override;
    void LoadGameResources();
    void UnloadGameResources() override;
    void LoadQuickplayResources() override;
    void LoadQuickplayPacks(bool first, bool second) override;
    void UnloadQuickplayResources() override;
    void LoadMainMenuResources() override;
    void UnloadMainMenuResources() override;

    // --- Settings, resume state and life cycle (GalvorAppSettings.cpp) ---
    void ReadFromRegistry() override;
    [[nodiscard]] bool WriteToRegistry() override;
    void ReadRestoreInfo();
    void WriteRestoreInfo();
    // Removes what saves cut short by a kill or a power cut left behind: the
    // temporary files of the player files, replays and documents, by the
    // names their writers give them. Run at start, before anything is read.
    static void RemoveInterruptedSaves();
    void AppEnteredBackground() override;
    void Suspend();
    void LostFocus() override;
    void GotFocus() override;
    void ResumeAudioSFX() override;
    void CheckConditionsToRate() override;
    void CheckMaxStage();
    // True when the value changed.
    bool SetColorblind(bool on);

    // --- Music (GalvorAppMusic.cpp) ---
    void LoadMusic(int slot, const std::string& path);
    void LoadAllMusic();
    // LoadAllMusic in two halves: the songs opened (any thread), then added
    // to the player (the game thread).
    void OpenAllMusic();
    void AddOpenedMusic();
    void PlayMusic(int slot, bool loop);
    void PlayMenuMusic() override;
    void StopMusic() override;
    void PlayVictoryTrack() override;
    void PlayChallengeTrack();
    void PlayLevelMusicTrack();
    void UpdateMusic() {}

    // --- Achievements (GalvorAppAchievements.cpp) ---
    static std::string GetAchievementGameCenterID(int index);
    void SyncGameCenterAchievements() override;
    // Whether the sign-in offer has been made on this device; the first call
    // records it and answers false.
    bool IsGameCenterUserNotifed();
    // This platform has no game service: reports go to a file in the
    // player's data folder, each identifier once.
    static std::string AchievementsPath();
    bool ReportAchievement(const std::string& identifier);

    // --- Screen switching (GalvorAppScreens.cpp) ---
    void CheckScrollOff(Widget* widget, WidgetScroll side, bool remove) override;
    void ScrollOn(Widget* widget) override;
    void RaiseNotices() override;
    void CleanupScreen(Widget* widget);
    void CleanupScreens(bool board, bool menu) override;
    void DoScrollOff(int dialogId) override;
    void ShowLoadingScreen();
    void ShowMainMenu() override;
    void ShowGameCenterLogin(bool force);
    // Makes the main menu show its rate cameo, when it is up.
    void SetMainMenuRateBubble();
    void PauseBoard(bool pause);
    void BringDialogsToFront();
    // The profile-creation dialog (id 10) and its answer. The application's
    // dialogs are built elsewhere; these cover the first launch.
    void DoCreateUserDialog() override;
    void FinishCreateUserDialog(bool yes);
    void FinishNameErrorDialog(int id);
    void DialogButtonDepress(int dialogId, int buttonId) override;

    // What the play session reads of the level being played.
    LevelInfo* GetCurLevelInfo() const { return mCurLevelInfo; }
    // The profile's furthest level as stage * 5 + level; 0 without a profile.
    int GetMaxLevel() const;
    // The level being played, counted as GetMaxLevel counts.
    int GetCurLevel() const { return 5 * mCurStage + mCurLevel; }
    // A profile exists and the level being played is its furthest.
    bool OnMaxLevel() const { return mCurProfile != nullptr && GetMaxLevel() == GetCurLevel(); }

    // The rate prompt over the menu (GalvorAppRate.cpp); each showing is
    // counted in the "ShowedAppRaterCount" setting.
    void ShowRateView() override;

    // Shows the story's ending page when the first pack's profile has earned
    // a graduation tier beyond the rank the menu last gave it, or aced every
    // level with the ace award not yet shown; true when it shows it.
    bool TryShowNewTrophy();
    // The game's flow at a level's end (GameFlow.h): the board reports its
    // finished level there, and the results dialog's buttons lead on from it.
    LevelEndHost* GetLevelEndHost() override;

    // ==== Starting, continuing and advancing games (GalvorAppGames.cpp) ====
    // Starts the adventure of the base pack (1) or the second pack (8) from
    // the main menu, offering a saved game first; other modes do nothing.
    void StartGame(Tando::GameMode mode) override;
    // Starts or resumes the adventure of mode 1 or 8 at the profile's place.
    void StartAdventureGame(Tando::GameMode mode) override;
    // Replaces the screens by a new board; reset sets its level up, loaded
    // shows the aiming dial for a saved game about to be loaded.
    void ShowBoard(const BoardOpening& opening) override;
    // True when a saved game of the current mode and pack was offered or
    // loaded. A save that is damaged or a newer build's is not offered: it
    // is kept aside and said. One that names a level or challenge that is
    // gone is not offered and stays on disk.
    bool CheckSaveGame(bool, bool loadAtOnce) override;
    // The continue prompt's answer.
    void FinishContinueDialog(bool yes);
    // Saves the running board: one worth keeping (NeedSaveGame), or any with
    // always. False when the write failed (the old save whole); the caller
    // then tells the player with ShowSaveError.
    bool SaveBoard(bool always);
    // The save-game error notice for a save that could not be written.
    void ShowSaveError() override;
    // The current profile's details when they changed; a failure is shown.
    void SaveCurrentProfileIfDirty();
    // Tells the player of the player files kept aside since the
    // last notice (PlayerFile::TakeKeptAside), in one notice; nothing while
    // that notice is still up.
    void SayKeptAside();
    // The level load error's OK: the player goes back to where the level
    // was chosen.
    void FinishLevelLoadError();
    // Resumes the game that ran at the last backgrounding.
    bool RestoreGame() override;
    // Moves the adventure position by n levels after a won level.
    void IncLevel(int n);
    // The level record at (mCurStage, mCurLevel), null when there is none.
    LevelInfo* FindCurLevelInfo() override;
    void ResetTwoPlayerStats();
    void DoToMenu() override;
    // Takes the board off the screen and deletes it at the end of the step.
    void DropBoard();
    // ==== end of the games block ====

    // ---- screens the results dialog leads to (GalvorAppTrophies.cpp) and
    // the help screen (GalvorAppHelp.cpp), whose OK either closes it or,
    // when it was opened to go to the board, shows a new board.
    void ShowTrophyRoom(int destination) override;
    void ShowProgressScreen(int closeTo) override;
    void ShowHelpScreen(bool goToBoard, bool inGame) override;
    void EndHelpScreen() override;
    // ---- end of the results and help block ----

    // Trophy rooms (GalvorAppTrophies.cpp): ShowTrophyRoom opens the base
    // pack's room for a TrophyRoom::DESTINATION, ShowProgressScreen the
    // Quorls pack's for a ProgressScreen::ECloseTo (reusing an open one);
    // EndProgressScreen stops all sounds and goes on to the story screen.
    void EndProgressScreen() override;
    // Saves the current profile, if any, for a room; a failure is logged
    // under the room's name and the profile stays changed for the next save.
    void SaveCurrentProfile(const char* room) override;

    // Pickers (GalvorAppPickers.cpp): the level picker, fresh from the menu
    // or back at the remembered place, or locked to the active pack for a
    // challenge's level; the challenge picker from the top or back at the
    // remembered place.
    void ShowLevelScreen(const LevelPickerOpening& opening) override;
    void ShowTrophyScreen(bool fromTop) override;

    // ==== Story, credits, extra games and update notice (GalvorAppStory.cpp) ====
    // The story page of the stage about to be played, or the ending page
    // (showEnding); the second flag changes nothing.
    void ShowStoryScreen(bool showEnding, bool unused) override;
    // The credits page over the main menu; the options dialog's Credits
    // button calls it.
    void ShowCreditsScreen() override;
    void ShowMoreGamesScreen() override;
    void ShowUpdateAvailibleScreen() override;
    // ShowBoard's part: the story page leaves for the new board, or with
    // the dream flag starts its dissolve and stays above the board.
    void StoryScreenLeavesForBoard(bool dream);
    void KeepDissolveAboveBoard();
    // ==== end of the story block ====

    // ==== Application dialogs (GalvorAppDialogs.cpp) and profile dialogs
    // (GalvorAppProfileDialogs.cpp). Every dialog the application opens has
    // an id and answers through DialogButtonDepress; 1000 is yes. ====
    // The game's own dialog, centred at least DIALOG_DEFAULT_WIDTH wide.
    Dialog* NewDialog(int id, bool modal, const TandoString& header, const TandoString& lines,
                      const TandoString& footer, int buttonMode) override;
    // DoDialog, then a slide in from above.
    GalvorDialog* DoDialogScroll(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                                 const std::wstring& footer, int buttonMode);
    void ButtonDepress(int buttonId) override;
    void DoConfirmQuitDialog() override;
    void FinishConfirmQuitDialog(bool yes);
    // Asked on the first three exits from a started game of a profile.
    void DoConfirmMainMenuDialog() override;
    void FinishConfirmMainMenuDialog(bool yes);
    // y above 0: the dialog slides to that top (the results dialog's).
    void DoConfirmRestartLevelDialog(int y) override;
    void MoveOnFromLevel() override;
    void FinishConfirmRestartLevelDialog(bool yes);
    void DoConfirmRestartAdventureDialog() override;
    void FinishConfirmRestartAdventureDialog(bool yes);
    void DoConfirmNewChallengeDialog() override;
    void FinishConfirmNewChallengeDialog(bool yes) override;
    // Pauses a running board until FinishOptionsDialog.
    void DoOptionsDialog() override;
    void FinishOptionsDialog(bool accept, bool slideOff) override;
    void ShowGameSelectDialog(int type) override;
    void FinishGameSelectDialog() override;
    void ShowAdventureScreen(bool flag) override;
    void StartMainMenuGame() override;
    void DoUserDialog() override;
    void FinishUserDialog(bool yes) override;
    void DoRenameUserDialog(const std::string& name) override;
    void FinishRenameUserDialog(bool yes);
    void DoConfirmDeleteUserDialog(const std::string& name) override;
    void FinishConfirmDeleteUserDialog(bool yes);
    // ==== end of the dialogs block ====

    // ---- Replays (GalvorAppReplays.cpp) ----
    // The replay browser (dialog 28), over no other screen.
    void DoReplayFileDialog(bool unused);
    void ViewReplays();
    // The main menu's Replays button.
    void ViewReplaysWithTip() override;
    // Some file of the replay folder matches the replay pattern.
    bool DoReplaysExist();
    // Rewrites a replay file's caption; false, with the file unchanged, when
    // it cannot be read whole or written.
    bool ChangeReplayCaption(std::string path, std::wstring caption) override;
    // Plays the replay file named at launch (mLaunchReplayFile).
    void ShowReplay(bool force) override;
    // The notices of a replay that cannot be played: 34 for a sync point,
    // 32 for a file, and their answers.
    void ShowReplayLoadError();
    Dialog* ShowReplayFileError() override;
    void FinishReplayNotice(int dialogId);
    // ---- end of the replays block ----

    // ---- Tips (GalvorAppTips.cpp) ----
    // The notice of a tip (dialog 14), when the profile has not had the tip
    // yet; the replays tip (9) also while no replay exists. True when shown.
    bool DoTipDialog(int tip);
    // Either button: the notice slides off; the replays tip then opens the
    // browser when a replay exists.
    void FinishTipDialog(bool yes);
    // ---- end of the tips block ----

    // ---- Launch (GalvorApp.cpp) ----
    // Init loads only what the loading screen's first frame draws; the rest of
    // the start-up groups, then the music, load after that frame has been
    // drawn, with the focus on. When the loading thread was asked for, it
    // starts then and loads the groups first, and a frame binds them once
    // they are in; otherwise the frames load them a share at a time and the
    // loading thread starts after them. Either way the resource manager has
    // one user at a time until they are in.
    //
    // Loads and binds the start-up groups' pictures the loading screen's
    // first frame draws; the rest of the groups is then pending.
    void LoadFirstFramePictures();
    void Start() override;
    // A frame's share of the rest of the start-up groups, or the loading
    // thread's start and, once it has loaded them, their binding; once they
    // are all bound, the music. Does nothing unless they are still to load.
    void ContinueStartupGroups();
    // On the loading thread, first of its work: the rest of the start-up
    // groups read, decoded and made into textures, finished for the main
    // thread, whose next frame binds them.
    void LoadStartupGroupsForMain();
    // ---- end of the launch block ----

    // ==== What the menus and the rooms read and set of the application
    // (MenuApp, ScreenApp); the operations they call are declared above. ====
    PlayerInfo* CurProfile() const override { return mCurProfile; }
    StageMgr* Stages() const override { return mStageMgr; }
    TrophyMgr* Trophies() const override { return mTrophyMgr; }
    CharacterMgr* Characters() const override { return mCharacterMgr; }
    HighScoreMgr* HighScores() const override { return mHighScoreMgr; }
    ProfileMgr* Profiles() const override { return mProfileMgr; }
    const GameServices& Services() const override { return mServices; }
    // Takes the display class of a screen of this size, with its layout, into
    // these services (start-up does it for the window).
    void ChooseDisplay(int shortSide, int longSide);
    bool EveningTheme() const override { return mEveningTheme; }
    Board* CurBoard() const override { return mBoard; }
    Widget* CurStoryScreen() const override { return mStoryScreen; }
    Widget* CurAdventureScreen() const override { return mAdventureScreen; }
    Widget* CurHelpScreen() const override { return mHelpScreen; }
    MainMenu* CurMainMenu() const override { return mMainMenu; }
    void ForgetMainMenu() override { mMainMenu = nullptr; }
    // A play field of this application, not yet shown (GalvorAppReplays.cpp).
    Board* MakeBoard() override;
    void SetCurBoard(Board* board) override { mBoard = board; }
    Tando::GameMode GameMode() const override { return mGameMode; }
    void SetGameMode(Tando::GameMode mode) override { mGameMode = mode; }
    int CurStage() const override { return mCurStage; }
    void SetCurStage(int stage) override { mCurStage = stage; }
    int CurLevel() const override { return mCurLevel; }
    void SetCurLevel(int level) override { mCurLevel = level; }
    int CurTrophyId() const override { return mCurTrophyId; }
    void SetCurTrophyId(int id) override { mCurTrophyId = id; }
    void SetCurLevelInfo(LevelInfo* level) override { mCurLevelInfo = level; }
    int LevelScrollOffsetX() const override { return mLevelScrollOffsetX; }
    int LevelScrollOffsetY() const override { return mLevelScrollOffsetY; }
    void SetLevelScrollOffset(int x, int y) override
    {
        mLevelScrollOffsetX = x;
        mLevelScrollOffsetY = y;
    }
    int ChallengeScrollOffset() const override { return mChallengeScrollOffset; }
    void SetChallengeScrollOffset(int y) override { mChallengeScrollOffset = y; }
    bool AceTrophyPending() const override { return mAceTrophyPending; }
    void SetAceTrophyPending(bool pending) override { mAceTrophyPending = pending; }
    bool LoadGroupsOnDemand() const override { return mLoadGroupsOnDemand; }
    bool StartupGroupsPending() const override { return mStartupGroupsPending; }
    int RestoreLocation() const override { return mRestoreLocation; }
    const std::string& LaunchReplayFile() const override { return mLaunchReplayFile; }
    LoadingRun& GetLoadingRun() override { return mLoadingRun; }
    void PlayOpeningMusic() override { PlayMusic(MUSIC_OPENING, false); }
    // ==== end of the menus block ====

    // ==== What the game's flow, the program and its tests read and set of
    // the running game beyond the menus' view ====
    // The profile the game plays as; the profile manager owns it.
    void SetCurProfile(PlayerInfo* profile) { mCurProfile = profile; }
    // The current duel series.
    DuelTally& Duel() { return mDuel; }
    const DuelTally& Duel() const { return mDuel; }
    // The records' statistics and the screens' mover.
    StatsMgr* Stats() const override;
    WidgetMover* Mover() const override;
    int DeviceMaxStage() const;
    int DeviceMaxLevel() const;
    int MusicSlot() const override;
    // Moves the position to a level the flow picked at random.
    void SetPosition(int stage, int level, LevelInfo* record);
    // ==== end of the flow's block ====

private:
    friend struct GalvorAppStaging;

    // What its boards ask of it (GalvorAppPlayHost.cpp).
    PlayerInfo* Profile() const override;
    PlayMemory& Memory() override;
    int LevelPack() const override;
    int Stage() const override;
    int Level() const override;
    LevelInfo* LevelRecord() const override;
    int FurthestLevel() const override;
    bool OnFurthestLevel() const override;
    void AdvanceLevel(int n) override;
    const Board* CurrentBoard() const override;
    void AddDuelFever(int player) override;
    DuelStanding DuelStandingOf(int player) const override;
    void PlayMusicSlot(int slot, bool loop) override;
    void PlayMenuTrack() override;
    void PlayLevelMusic(Tando::GameMode mode) override;
    void LoadPlayResources() override;
    void ReleasePlayResources() override;
    void OpenReplayBrowser() override;
    void OpenOptions() override;
    void ShowReplayError() override;
    void ReportSaveError() override;
    void ReportResourceError() override;
    void AnswerContinue(bool yes) override;
    int FreeReplayId() override;
    void ReplayIdTaken(int id) override;
    WidgetManager* WidgetMgr() const override;
    ResourceManager* ResourceMgr() const override;
    int ScreenWidth() const override;
    bool Accelerated() override;
    std::wstring LocText(int id, const wchar_t* fallback) const override;
    void ReleaseSharedImages() override;
    Dialog* ShowDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                       const std::wstring& footer, int buttonMode) override;
    void ShowDialogScroll(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                          const std::wstring& footer, int buttonMode) override;
    void RegisterDialog(int id, Dialog* dialog) override;
    Dialog* FindDialog(int id) override;
    bool IsDialogUp(int id) const override;
    bool AnyDialogUp() const override;
    void CloseDialog(int id) override;
    void DropDialog(int id) override;
    void CloseDialog(Dialog* dialog) override;
    void SlideDialogOff(int id) override;

    bool mLoadGroupsOnDemand = true;
    std::tm mLaunchTime{};
    bool mEveningTheme = false;
    bool mAceTrophyPending = false;
    int mLevelScrollOffsetX = 0;
    int mLevelScrollOffsetY = 0;
    int mChallengeScrollOffset = 0;
    Buffer mSaveGameBuffer;
    // A saved game this session could not keep aside is still where it was,
    // damaged or unplayable: no save error may call it kept.
    bool mSaveLeftUnkept = false;
    WidgetScroll mLastScroll = WIDGET_SCROLL_NONE;
    Widget* mRateView = nullptr;
    bool mGameCenterLoginShown = false;
    Tando::GameMode mGameMode = Tando::GameMode::None;
    int mCurStage = 0; // 0-10 in the base pack, 11-22 in the second
    int mCurLevel = 0; // the level's index in its stage, 0-4
    int mCurTrophyId = 0;
    int mMaxStage = 1; // furthest base-pack position known on this device
    int mMaxLevel = 5;
    // False while the position is the constructor's stand-in, whose level no
    // player has reached.
    bool mDeviceMaxKnown = false;
    int mCurMusic = -1; // music slot last asked for
    double mFeverVolume = 0.85;
    int mNextReplayId = 1000;
    int mRestoreLocation = 0;
    Tando::GameMode mRestoreGameMode = Tando::GameMode::None;
    int mRestoreGameLevelPack = 0;
    std::string mLaunchReplayFile; // a replay to open at launch (ZINDLE_REPLAY)

    // The screens that are up; each owned while set. Those the application
    // only shows and takes down are held as plain widgets.
    Board* mBoard = nullptr;
    Widget* mHelpScreen = nullptr;
    Widget* mLevelScreen = nullptr;
    LoadingScreen* mLoadingScreen = nullptr;
    // What outlives one loading screen in a run (MenuApp::LoadingRun).
    LoadingRun mLoadingRun;
    PlayMemory mPlayMemory;
    MainMenu* mMainMenu = nullptr;
    Widget* mTrophyScreen = nullptr;
    Widget* mStoryScreen = nullptr;
    Widget* mProgressScreen = nullptr;
    Widget* mAdventureScreen = nullptr;
    Widget* mTrophyRoom = nullptr;
    Widget* mMoreGamesScreen = nullptr;
    Widget* mUpdateAvailibleScreen = nullptr;
    Widget* mCreditsScreen = nullptr;

    Image* mFeverStarImages[12] = {};

    GameServices mServices;
    // Owned; never null after construction.
    CharacterMgr* mCharacterMgr;
    HighScoreMgr* mHighScoreMgr;
    ImageMgr* mImageMgr;
    ProfileMgr* mProfileMgr;
    StageMgr* mStageMgr;
    StatsMgr* mStatsMgr;
    StatsMgr* mEditorStatsMgr;
    TrophyMgr* mTrophyMgr;
    WidgetMover* mWidgetMover;

    // The current profile, null when none exists; the profile manager owns it.
    PlayerInfo* mCurProfile = nullptr;

    // The duel series of players 0 and 1.
    DuelTally mDuel;

    int mFirstLaunchHour = 0;
    int mFirstLaunchDay = 0;
    int mFirstLaunchMonth = 0;
    int mFirstLaunchYear = 0;
    bool mRateTimeReached = false;
    bool mMenuMusicPlaying = false;
    // The achievements-loaded notice has been raised in this run.
    bool mAchievementsNoticeRaised = false;

    LevelInfo* mCurLevelInfo = nullptr; // the level's catalogue record, borrowed
    std::unique_ptr<GameFlow> mGameFlow;
    std::wstring mContinueText;
    bool mHelpGoesToBoard = false;
    bool mStartupGroupsPending = false;
    size_t mStartupGroup = 0;          // the start-up group loading now
    bool mStartupGroupStarted = false; // its one-at-a-time walk is started
    int mStartupGroupDraws = -1;       // the loading screen's frames at the last share
    bool mStartDeferred = false;
    // The loading thread loads the rest of the start-up groups (set before it
    // starts), and how that went: 0 while it loads, 1 loaded, -1 failed.
    bool mStartupOnThread = false;
    std::atomic<int> mStartupLoaded{0};
    // The songs the loading thread opened with the start-up groups, which
    // the frame that binds them adds.
    std::vector<std::unique_ptr<MusicInterface::OpenedSong>> mOpenedSongs;
    // A frame bound what the loading thread loaded and added its songs; the
    // next one ends the start-up.
    bool mStartupMusicAdded = false;
    // Between LostFocus and GotFocus: the pending groups wait.
    bool mFocusLost = false;
};

// The game's application, answered from the framework's application global
// (Galvor/App/GameLocators.cpp); null while the application is not the game's.
GalvorApp* GetGalvorApp();
// Its running play field; null while no play session exists.
Board* GetBoard();

} // namespace Tando
