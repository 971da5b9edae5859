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
#include "Galvor/Board/TypingCheck.h"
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
class Hole;
class Image;
class InterfaceMgr;
class MarqueeWidget;
class ReplayDialog;
class LogicMgr;
class SlotMachineDialog;
class SoundMgr;
class TrophyInfo;

class Board : public Widget, public ButtonListener {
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

    // The layers of the field's objects, back to front.
    enum Layer { LAYER_BACKGROUND = 0, LAYER_MIDDLE, LAYER_FOREGROUND, LAYER_FRONT, LAYER_LIGHT, NUM_LAYERS };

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
    void UpdateObjects(bool moreStepsFollow);
    void SetSlowMo(bool on, int rate);
    void UpdateSlowMo();
    // Counted: the board runs again when every pause is taken back.
    void Pause(bool pause);
    bool IsPaused() const { return mPauseCount > 0; }
    // Held by the story's dissolve over a new board (mSkipUpdates).
    bool IsHeldStill() const { return mSkipUpdates > 0; }

    // ---- objects and balls ----
    void AddObj(PhysObj* obj);
    void AddObj(PhysObj* obj, std::list<SmartPtr<PhysObj>>::iterator where);
    // Nothing happens for an object that is not on the board.
    void RemoveObj(PhysObj* obj);
    std::list<SmartPtr<PhysObj>>::iterator FindObj(PhysObj* obj, bool next);
    // Removes every game ball but round zids.
    void KillAllBalls();
    void Reload();
    void RefreshEmitters();
    // The base level's hole with the logic name "freeball", or null.
    Hole* GetBucket();
    bool IsLightningBallActive();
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
    void ClearZoom();
    void SetShowBackground(bool show);
    void CheckForBackground();
    void DrawShadow(Graphics*) {}
    // The zoom centre in drawing units and the scale, as DoZoom applies them.
    float GetZoomScale() const { return 1.0f + mZoomAmount; }

    // ---- input and layout ----
    void SetPadLayout(bool rightHanded);

    // ---- level loading and set-up ----
    void Reset();
    void SyncModeOptions();
    void SyncCharacterOptions(bool newRandom);
    bool LoadLevel(const std::string& path);
    bool LoadLevel2(const std::string& path);
    bool LoadLevelBase(const std::string& path, std::list<SmartPtr<PhysObj>>& objects, bool isBase);
    void SetupLevel();
    void Clear(bool full);
    void PlayMusic();
    void LoadEasterEggLevel(const std::string& name, int);
    // Level and background names come from saved and shared files: a name
    // is used only when it has no folder part ("/", "\\") and no "..".
    static bool IsSafeLevelName(const std::string& name);
    // The resource folder's level file of a safe name; "" for any other.
    static std::string MakeLevelPath(const std::string& name);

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
    // damaged.
    bool LoadGame(Buffer& buffer);
    bool NeedSaveGame();
    bool HasShot() const;

    // ---- end of level (BoardEnd.cpp) ----
    void DoLevelDone();
    void CalcEndLevelDialog();
    bool IsCurTrophyBeaten(bool levelDone);
    bool VerifyStyleShotsCompleted();
    void RecordTrophyResult(bool won);
    void CheckTrophyAccomplishments();
    void CheckClearAccomplishment();
    void CheckAcedAccomplishment();
    void SubmitHighScore();
    void SubmitTotalStats();
    void UpdateTwoPlayerStats();
    void InitEndLevelDialog(int mode, bool slideIn);
    void ShowEndLevelDialog();
    void ResizeEndLevelDialog();
    void FinishHighScoreEntryDialog(const std::string& name);
    void CheckIncTip();
    // The results dialog's mode; -1 before any level end.
    int GetEndLevelMode() const;
    // The results dialog is visible (on the widget manager when the board is).
    bool IsEndLevelDialogShown() const;

    // ---- typed code words (BoardCodeWords.cpp) ----
    static constexpr int NUM_CODE_WORDS = 9;
    void ActivateTypingCheck(int index);
    std::vector<TypingCheck> mTypingChecks;

    // ---- small hooks of the rules (BoardHooks.cpp) ----
    // The score pods stop repeating while a shot flies and start again at
    // the next aiming step.
    void BeginShot();
    void EndShot();
    // Takes every in-game dialog down before the board leaves the screen.
    void NotifyRemoving();
    void SyncColorblind() {}
    void CheckShowReplayTip() {}
    bool EditingLevel() const { return false; }
    void DoStageDialog(bool slide);
    void DoCharacterDialog(bool slide);
    void BlinkDoneButton();
    // Opens the Lucky Spin wheel for the ball and the zid; a wheel asked for
    // while one is shown waits its turn.
    void DoSlotMachineDialog(Ball* ball, PhysObj* zid);
    // Runs the shown wheel one update; false when none is shown.
    bool UpdateSlotMachineDialog();
    bool IsSlotMachineShown() const { return !mSlotMachineDialogs.empty(); }
    // Lets the shown wheel close in its next update.
    void RemoveSlotMachineDialog();
    // A replay plays on the board.
    bool IsReplayPlaying() const;

    // ---- replays (BoardReplay.cpp) ----
    // A new sync point of the live board: its saved stream. The caller owns it.
    std::unique_ptr<DataWriter> GetSyncPoint();
    // At each shot's start: the held sync point becomes this one.
    void GetReplayPoint();
    // Loads a sync point, with its input log when withInput; false when it
    // is missing or damaged.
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
    // cannot be read whole (whole blocks before a short one stay).
    bool LoadReplayFile(const std::string& path);
    // After a replay file is loaded: the bar shows its buttons, the players'
    // pods run and the first shot plays from its start.
    void PlayLoadedReplay();
    void ShowReplayDialog();
    void PositionReplayDialog();
    // The replay bar is on the widget manager.
    bool IsReplayDialogShown() const;

    // ---- owned and borrowed ----
    AIMgr* mAIMgr = nullptr;
    CollisionMgr* mCollisionMgr = nullptr;
    EffectMgr* mEffectMgr = nullptr;
    FloatingTextMgr* mFloatingTextMgr = nullptr;
    InterfaceMgr* mInterfaceMgr = nullptr;
    LogicMgr* mLogicMgr = nullptr;
    SoundMgr* mSoundMgr = nullptr;
    SmartPtr<Gun> mGun;
    ButtonWidget* mMenuButton = nullptr; // child, id 0
    ButtonWidget* mFireButton = nullptr; // child, id 2
    std::unique_ptr<DialObj> mDial;
    std::list<SlotMachineDialog*> mSlotMachineDialogs; // owned; the front one is shown
    EndLevelDialog* mEndLevelDialog = nullptr;         // owned
    ReplayDialog* mReplayDialog = nullptr;             // owned

    PlayHost* mHost;
    CharacterMgr* mCharacterMgr = nullptr;
    Image* mBackgroundImage = nullptr;
    TrophyInfo* mTrophy = nullptr;

    // ---- level objects ----
    std::list<SmartPtr<PhysObj>> mObjects;
    std::list<SmartPtr<Ball>> mBalls;
    std::vector<SmartPtr<PhysObj>> mEmitters;
    std::vector<PhysObj*> mLayers[NUM_LAYERS];
    TRect<int> mBoardRect;
    std::string mLevelName;

    // ---- slow motion ----
    bool mSlowMo = false;
    int mSlowMoRate = 250;
    int mSlowMoAccum = 0;
    bool mSlowMoSkip = false;
    int mSlowMoHold = 0;
    bool mSlowMoRampUp = false;
    int mSlowMoTarget = 0;
    int mSlowMoStep = 20;

    // ---- zoom and shake ----
    float mZoomAmount = 0.0f;
    float mZoomCenterX = 0.0f;
    float mZoomCenterY = 0.0f;
    int mZoomHold = 0;
    int mZoomSteps = 0;
    bool mZoomRequest = false;
    bool mZoomEnabled = true;
    bool mSlowZoom = false;
    bool mZindleZoom = false;
    int mZoomTapX = 0;
    int mZoomTapY = 0;
    bool mZoomHintShown = false;
    int mShakeTime = 0;
    bool mShakeSmall = false;
    int mShakeX = 0;
    int mShakeY = 0;
    // The guide's end lay outside the zoomed screen at the last overlay.
    bool mGuideEndOffScreen = false;
    int mGuideEndX = 0;

    // ---- pause and input ----
    int mPauseCount = 0;
    int mPauseFade = 0;
    int mUnpauseTick = 0;
    bool mUnpausePending = false;
    bool mInputEnabled = false;
    bool mDialogUp = false;
    bool mSpeedUpHeld = false;
    bool mReplayRectHeld = false;
    TRect<int> mSpeedUpRect;
    TRect<int> mReplayRect;
    bool mShotSpeedUp = false;
    int mBallotronPanel = 0;

    // ---- counters ----
    int mTick = 0;
    int mSkipUpdates = 0; // while above 0 the board stands still: no updates, no input
    int mIntroCloseTimer = 0;
    int mExtraSteps = 0;
    int mReplayHold = 0;

    // ---- replays ----
    std::deque<std::unique_ptr<DataWriter>> mSyncPoints;
    // The live game, kept while a replay is shown over it.
    std::unique_ptr<DataWriter> mLiveSnapshot;
    bool mReplayAvailable = false;

    // ---- game and mode ----
    int mGameMode = 0;
    bool mNoBaseLevel = false;
    bool mReplayMode = false;
    bool mReplayViewer = false;
    bool mReplayShown = false;
    bool mWasCleared = false;
    bool mWasAced = false;
    bool mLevelCounted = false;
    int mChallengeLives = 1;
    int mPlayerOneTotal = 0;
    int mChallengeLevel = 0;
    int mRetries = 0;
    int mLevelAttempts = 0;
    bool mStatsSubmitted = false;
    bool mCanSave = true;
    bool mTipPending = false;
    bool mShooterFollowsCharacter = false;
    bool mCharacterChosen = false;
    bool mShowBackground = true;
    bool mBackgroundShown = false;
    bool mEasterEggLevel = false;
    bool mRestartPods = true;
    // The overlay's score pods: children of the board, made with it.
    MarqueeWidget* mLeftPod = nullptr;
    MarqueeWidget* mRightPod = nullptr;
    bool mBallDrop = false;

    // ---- what the dialogs and replays report ----
    int mFireHint = 0;
    bool mFireButtonFlip = false;
    bool mFireButtonDown = false;
    int mStageDialogs = 0;
    int mCharacterDialogs = 0;
    bool mDialogSlid = false;
    bool mEndLevelStory = false;
    // Load errors shown to the player: the last message, and how many.
    std::wstring mLoadErrorText;
    int mLoadErrors = 0;

    // What this game remembers of the run's games before it: the
    // application's memory, or the board's own without an application.
    PlayMemory& Memory();
    PlayMemory mOwnMemory;
    // A point meaning that no touch position is known.
    static const TPoint<int> NO_TOUCH_MOUSE_POS;
    // The last touch of the host's screen in the field's 600-unit design
    // space, less the play rectangle's corner. No touch held (or no host)
    // reads as (-1, -1), which converts to 0.
    TPoint<int> TouchOnBoard() const;

private:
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
    bool IsGameBall(PhysObj* obj) const;
    void ShowLoadError(const std::wstring& message);
    void MakeTypingChecks();
};

} // namespace Tando
