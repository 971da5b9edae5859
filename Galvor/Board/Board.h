#pragma once

// The play-field widget: one instance serves one game. It owns that game's
// managers and objects, loads the level, runs the physics sub-steps and the
// rules in every update, draws the field and turns touches into the rules'
// aiming and firing.

#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "DataLib/DataWriter.h"
#include "Galvor/Board/LevelEndHost.h"
#include "Galvor/Board/LevelLoad.h"
#include "Galvor/Board/LevelResult.h"
#include "Galvor/Board/LevelStart.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Board/TypingCheck.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Records/PlayMemory.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class AIMgr;
class Buffer;
class ButtonWidget;
class DataSync;
class EndLevelDialog;
class CharacterMgr;
class CollisionMgr;
class EffectMgr;
class FloatingTextMgr;
class PlayHost;
class PlayerInfo;
class Hole;
class Image;
class InterfaceMgr;
class LevelFile;
class MarqueeWidget;
class ReplayDialog;
class LogicMgr;
class SlotMachineDialog;
class SoundMgr;
class TrophyInfo;

class Board : public PlayField, public ButtonListener {
public:
    // The aiming dial's touch state at the screen's right edge.
    class DialObj {
    public:
        DialObj();
        TRect<int> mRect;
        int mLastY = 0; // -1: none
        int mDelta = 0; // the last spin, read by the overlay
        int mScroll = 0;
        bool mHeld = false;
    };

    explicit Board(PlayHost* host);
    ~Board() override;

    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // ---- widget ----
    using ButtonListener::ButtonPress;
    using Widget::DrawOverlay;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void KeyChar(wchar_t ch) override;
    void KeyDown(KeyCode key) override;
    void MouseWheel(int delta) override;
    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    // ---- frame loop ----
    void UpdateMgrs();
    // ---- the shot (BoardShot.cpp) ----
    // The rules' step with the launch it asks for: the ball leaves the
    // launcher and goes on the field, then the pods, the rules, the overlay
    // and the replay point begin the shot, in that order.
    void UpdateRules();
    void LaunchBall();
    void LaunchZenBall();
    void UpdateObjects(bool moreStepsFollow);
    void SetSlowMo(bool on, int rate) override;
    void UpdateSlowMo();
    // Counted: the board runs again when every pause is taken back.
    void Pause(bool pause);
    bool IsPaused() const { return mPauseCount > 0; }
    // Held by the story's dissolve over a new board (mSkipUpdates).
    bool IsHeldStill() const { return mSkipUpdates > 0; }

    // ---- objects and balls ----
    void Reload() override;
    // A hat follower is added and removed as any object; a polygon's sound
    // does not repeat within 30 steps, and 2 to 4 bubbles scatter about its
    // point, each starting a little late.
    void AddHatFollower(Ball* follower) override;
    void RemoveHatFollower(Ball* follower) override;
    void AddPolyBubbles(int soundId, int x, int y) override;
    // A ball's loops play while this is the shown board in live play, and
    // fade on its sound queue.
    bool LoopsAudible() const override;
    bool FadeOutLoop(SoundInstance* sound) override;
    // Hands the launcher what it reads of the session (its GunPlay): on
    // construction, at each sub-step, before the launcher's update and at the
    // end of the board's update. Whatever draws the guide hands it first too.
    void HandGunPlay();
    // Whether the ball hits a winning zid within the next 4 physics steps.
    bool CheckForFever(Ball* ball);
    // Whether a space blast at the zid would reach every remaining target.
    bool CheckExploderForFever(PhysObj* zid);

    // ---- drawing and zoom ----
    void CreateLayers();
    bool DoZoom(Graphics* g);
    void UpdateZoom();
    void BeginZindleZoom();
    void EndZindleZoom();
    void SetShowBackground(bool show);
    void CheckForBackground();
    void DrawShadow(Graphics*) {}

    // ---- input and layout ----
    void SetPadLayout(bool rightHanded);

    // ---- level loading and set-up ----
    // The play asks for its level again: the game's flow starts the one it
    // decides (`LevelEndHost::StartLevel`); a board without one restarts in
    // its own mode.
    void Reset();
    // Starts the level the flow hands down; what the board learned on the
    // way (a challenge it cannot run, a damaged file) comes back.
    LevelLoad Reset(const LevelStart& start);
    bool IsAppBoard() const override;
    FieldSearch* GetSearch() override;
    FieldCharacters* GetCharacters() override;
    // The level's path, the duel and both players' characters for the mode.
    LevelLoad SyncModeOptions(const LevelStart& start);
    // The characters again during play, from the application's position now.
    void SyncCharacterOptions(bool newRandom) override;
    // The level file with the shared base level and the level's background,
    // installed on a cleared board; false, with the board cleared, when the
    // level cannot be read (a damaged file's message is kept and counted).
    bool LoadLevel(const std::string& path);
    void SetupLevel();
    void Clear(bool full);
    void PlayMusic();
    void LoadEasterEggLevel(const std::string& name, int);
    // Level and background names come from saved and shared files: a name
    // is used only when it has no folder part ("/", "\\") and no "..".
    static bool IsSafeLevelName(const std::string& name);
    // The resource folder's level file of a safe name; "" for any other.
    static std::string MakeLevelPath(const std::string& name);
    // Whether a saved game or replay may name this level: a safe name that
    // the application's stage catalogue lists or that is a hidden level's.
    // Without an application there is no catalogue to ask: any safe name.
    bool IsKnownLevelName(const std::string& name) const;

    // ---- saved games (BoardSave.cpp) ----
    static constexpr int SAVE_VERSION = 86;
    // Writes or reads the whole game in progress, by the serialiser's
    // direction. A read that throws leaves the board to be cleared.
    void SyncState(DataSync& sync);
    // What SaveGame did: nothing to write (no profile, a mode without saves),
    // written, or the write failed with the old file whole.
    enum class SaveResult { Nothing, Written, Failed };
    // Writes the current mode's saved game of the profile.
    SaveResult SaveGame();
    // Restores a saved game; false, with an empty board, when the stream is
    // damaged (one of this build's version among them whose read ends
    // before its last byte).
    bool LoadGame(Buffer& buffer);
    bool NeedSaveGame();
    bool HasShot() const;

    // ---- end of level (BoardEnd.cpp) ----
    // Decides what the level meant and hands it to the game's flow.
    void DoLevelDone() override;
    // The rules' reports after it, handed to the flow; a board without an
    // application leads nowhere and its rewards end.
    void LevelPauseOver() override;
    bool EndRewardsTapped(bool ribbons, bool badge) override;
    // The result mode of the level just ended; takes a life from a lost
    // challenge level.
    EndLevelMode CalcEndLevelDialog();
    bool IsCurTrophyBeaten(bool levelDone) override;
    bool VerifyStyleShotsCompleted();
    void SubmitTotalStats();
    // The results dialog, through the game's flow: none without an
    // application.
    void InitEndLevelDialog(EndLevelMode mode, bool slideIn);
    void ShowEndLevelDialog();
    void MoveEndLevelDialog(LevelEndHost::ResultsMove move);
    void FinishHighScoreEntryDialog(const std::string& name);
    void CheckIncTip();
    // The results dialog's mode; -1 before any level end.
    EndLevelMode GetEndLevelMode() const override;
    // The results dialog is visible (on the widget manager when the board is).
    bool IsEndLevelDialogShown() const override;
    // The game's flow, once the board knows its application; it makes the
    // board's results dialog the first time. Null without an application.
    LevelEndHost* ResultsHost();

    // ---- typed code words (BoardCodeWords.cpp) ----
    static constexpr int NUM_CODE_WORDS = 9;
    // The words from this one on open the hidden levels.
    static constexpr int FIRST_HIDDEN_LEVEL_WORD = 5;
    // A hidden level's file name: no catalogue lists these levels, yet a
    // game on one is saved and replayed like any other.
    static bool IsHiddenLevelName(const std::string& name);
    void ActivateTypingCheck(int index);

    // ---- small hooks of the rules (BoardHooks.cpp) ----
    // The score pods stop repeating while a shot flies and start again at
    // the next aiming step.
    void BeginShot();
    void EndShot() override;
    // Takes every in-game dialog down before the board leaves the screen.
    void NotifyRemoving();
    void SyncColorblind() {}
    void CheckShowReplayTip() {}
    bool EditingLevel() const override { return false; }
    void DoStageDialog(bool slide) override;
    void DoCharacterDialog(bool slide) override;
    void BlinkDoneButton() override;
    // Opens the Lucky Spin wheel for the ball and the zid; a wheel asked for
    // while one is shown waits its turn.
    void DoSlotMachineDialog(Ball* ball, PhysObj* zid) override;
    // Runs the shown wheel one update; false when none is shown.
    bool UpdateSlotMachineDialog();
    bool IsSlotMachineShown() const { return !mSlotMachineDialogs.empty(); }
    // The wheel that spins now, or null.
    SlotMachineDialog* ShownSlotMachineDialog() const
    {
        return mSlotMachineDialogs.empty() ? nullptr : mSlotMachineDialogs.front();
    }
    // Takes the shown wheel off the screen; the board lets it go at the end
    // of its update.
    void RemoveSlotMachineDialog();
    // A replay plays on the board.
    bool IsReplayPlaying() const;

    // ---- replays (BoardReplay.cpp) ----
    // A new sync point of the live board: its saved stream. The caller owns it.
    std::unique_ptr<DataWriter> GetSyncPoint();
    // At each shot's start: the held sync point becomes this one.
    void GetReplayPoint();
    // Loads a sync point, with its input log when withInput; false when it
    // is missing or damaged (with withInput, one of this build's version
    // whose bytes after the board stream do not read as whole input logs).
    bool SetSyncPoint(DataWriter* point, bool withInput);
    // Plays the held sync point index (negative: the newest), or with retake
    // lets the player shoot again from it.
    void ShowReplay(int index, bool retake);
    void EndReplay();
    void DeleteReplays(bool keepLive);
    // Writes the replay file of the held sync point under the id; false,
    // with no file made, when no sync point is held or the write failed.
    bool SaveReplayFile(int id, const std::wstring& description);
    // Replaces the held sync points by those of a replay file; false when it
    // cannot be read whole, is damaged or holds no shot (whole blocks before
    // a short one stay), with the reason in fault when one is asked for.
    bool LoadReplayFile(const std::string& path, ReplayFile::Fault* fault = nullptr);
    // What keeps a replay file from playing: the file's own fault, else
    // Damaged when a sync point of this build's version holds bytes that
    // its board stream and input logs do not read. Each point is read on a
    // board of its own, so no game in progress is touched; one that board
    // cannot read for want of the application's catalogues is left to the
    // load that plays it.
    static ReplayFile::Fault JudgeReplay(const ReplayFile& file);
    static ReplayFile::Fault JudgeReplayFile(const std::string& path);
    // After a replay file is loaded: the bar shows its buttons, the players'
    // pods run and the first shot plays from its start.
    void PlayLoadedReplay();
    void ShowReplayDialog();
    void PositionReplayDialog();
    // The replay bar is on the widget manager.
    bool IsReplayDialogShown() const;

    // ---- the board's children, dialogs and overlay ----
    ButtonWidget* MenuButton() const { return mMenuButton; }
    DialObj* Dial() const { return mDial.get(); }
    EndLevelDialog* GetEndLevelDialog() const { return mEndLevelDialog; }
    // The game's flow hands over the results dialog it made for the board,
    // and the same dialog as a widget; the board owns it from then on.
    void AdoptEndLevelDialog(EndLevelDialog* dialog, Widget* widget)
    {
        mEndLevelDialog = dialog;
        mEndLevelWidget = widget;
    }
    ReplayDialog* GetReplayDialog() const { return mReplayDialog; }
    InterfaceMgr* GetInterfaceMgr() const { return mInterfaceMgr; }
    MarqueeWidget* LeftPod() const { return mLeftPod; }
    MarqueeWidget* RightPod() const { return mRightPod; }

    // ---- game and mode ----
    // The replays shown come from the replay browser.
    bool IsReplayViewer() const { return mReplayViewer; }
    void SetReplayViewer(bool on) { mReplayViewer = on; }
    // The level's end was counted in the player's progress.
    bool IsLevelCounted() const { return mLevelCounted; }
    void SetLevelCounted(bool counted) { mLevelCounted = counted; }
    int ChallengeLives() const { return mChallengeLives; }
    void SetLevelAttempts(int attempts) { mLevelAttempts = attempts; }
    // The results dialog's tip is to be counted as seen.
    void SetTipPending(bool pending) { mTipPending = pending; }

    // A game that must not be written (a damaged one dropped): no save
    // replaces the file until the next level starts.
    void StopSaving() { mCanSave = false; }
    // The launcher turns with the chosen character (a continued game's),
    // from now until the next level is set up.
    void FollowCharacterWithShooter() { mShooterFollowsCharacter = true; }

    // What this game remembers of the run's games before it: the
    // application's memory, or the board's own without an application.
    PlayMemory& Memory() override;
    // The last touch of the host's screen in the field's 600-unit design
    // space, less the play rectangle's corner. No touch held (or no host)
    // reads as (-1, -1), which converts to 0.
    TPoint<int> TouchOnBoard() const override;

private:
    friend struct BoardStaging;
    // The zoom draws, or its frame shows: the screen is the camera's.
    bool CameraShown() const;

    // A point meaning that no touch position is known.
    static constexpr TPoint<int> NO_TOUCH_MOUSE_POS{-1, -1};

    void UpdatePauseFade();
    int ChooseSubSteps();
    void RunSubStep(int i, int n);
    bool HasAppDialog(int id) const;
    bool HasAnyAppDialog() const;
    void DrawPlayScreen(Graphics* g, Graphics& gFx, const TRect<int>& clip);
    void DrawLayer(Graphics& g, int layer);
    // The board's effects and floating texts of one priority layer.
    void DrawEffects(Graphics& g, int priority);
    void DrawFloatingTexts(Graphics& g, int layer);
    TPoint<int> BoardOrigin() const;
    int ToDrawing(float units) const;
    void NoteLoadError(const std::wstring& message);
    void ChooseCharacters(PlayerInfo* profile, int stage, int pack, bool newRandom);
    // Whether a read file may be installed; notes a damaged one's error.
    bool AcceptLevelFile(const LevelFile& file, const std::string& path, bool isBase);
    // How a sync point read: Damaged when the input logs after a board
    // stream of this build's version do not read to the point's last byte,
    // Refused for every other fault.
    enum class PointRead { Read, Refused, Damaged };
    PointRead ReadSyncPoint(DataWriter* point, bool withInput, std::string* why);
    // The wheel at the queue's front: prepared, centred over the board and
    // slid in; put on the board's widget manager (when the board is on one,
    // else when it is added); taken off it; and every wheel let go.
    void StartSlotMachineDialog();
    void ShowSlotMachineDialog();
    void HideSlotMachineDialog();
    void DropSlotMachineDialogs();
    void MakeTypingChecks();

    // ---- owned and borrowed ----
    ButtonWidget* mMenuButton = nullptr; // child, id 0
    std::unique_ptr<DialObj> mDial;
    std::list<SlotMachineDialog*> mSlotMachineDialogs; // owned; the front one is shown
    EndLevelDialog* mEndLevelDialog = nullptr;         // made by the game's flow
    Widget* mEndLevelWidget = nullptr;                 // owned: the same dialog, as a widget
    ReplayDialog* mReplayDialog = nullptr;             // owned
    InterfaceMgr* mInterfaceMgr = nullptr;             // owned; the field's overlay

    // ---- replays ----
    // The live game, kept while a replay is shown over it.
    std::unique_ptr<DataWriter> mLiveSnapshot;

    // ---- game and mode ----
    bool mReplayViewer = false;
    bool mWasAced = false;
    bool mLevelCounted = false;
    int mChallengeLives = 1;
    int mLevelAttempts = 0;
    bool mTipPending = false;
    bool mBackgroundShown = false;
    bool mEasterEggLevel = false;
    bool mRestartPods = true;
    // The overlay's score pods: children of the board, made with it.
    MarqueeWidget* mLeftPod = nullptr;
    MarqueeWidget* mRightPod = nullptr;

    ButtonWidget* mFireButton = nullptr; // child, id 2
    std::vector<TypingCheck> mTypingChecks;
    EndLevelMode mEndLevelMode = EndLevelMode::None;
    bool mReplayAvailable = false;
    bool mNoBaseLevel = false;
    bool mWasCleared = false;
    bool mStatsSubmitted = false;
    bool mCanSave = true;
    bool mShooterFollowsCharacter = false;
    int mStageDialogs = 0;
    int mCharacterDialogs = 0;
    bool mDialogSlid = false;
    std::wstring mLoadErrorText;
    int mLoadErrors = 0;
    // The board's own memory of the run, used without an application.
    PlayMemory mOwnMemory;
};

} // namespace Tando
