#pragma once

// The play field under the rules: the level's objects and balls, the
// managers the rules and the characters drive, the field's drawing and
// input state, and the few facts of the level session they read. The board
// (the session) is a play field and fills these in.

#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "DataLib/DataWriter.h"
#include "Galvor/Field/FieldCharacters.h"
#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/FieldSearch.h"
#include "Galvor/Foundation/GameMode.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/FieldHost.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Records/PlayMemory.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class AIMgr;
class CharacterMgr;
class CollisionMgr;
class DataSync;
class EffectMgr;
class FloatingTextMgr;
class PlayHost;
class Hole;
class Image;
class LogicMgr;
class SoundMgr;
class TrophyInfo;

class PlayField : public Widget, public FieldHost {
public:
    // The layers of the field's objects, back to front.
    enum Layer { LAYER_BACKGROUND = 0, LAYER_MIDDLE, LAYER_FOREGROUND, LAYER_FRONT, LAYER_LIGHT, NUM_LAYERS };

    explicit PlayField(PlayHost* host);
    ~PlayField() override;

    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    // ---- objects and balls ----
    void AddObj(PhysObj* obj);
    void AddObj(PhysObj* obj, std::list<SmartPtr<PhysObj>>::iterator where);
    // Nothing happens for an object that is not on the board.
    void RemoveObj(PhysObj* obj);
    // Removes every game ball but round zids.
    void KillAllBalls();
    void RefreshEmitters();
    // The base level's hole with the logic name "freeball", or null.
    Hole* GetBucket();
    bool IsLightningBallActive();
    // The pull on the field's balls; setting it reaches the balls already in.
    float GetGravity() const { return mGravity; }
    void SetGravity(float gravity);

    // What the field's balls are drawn with: sparks and the tick on the
    // board the screen shows, none on one made apart from it.
    BallDrawContext BallDrawing() const;

    // ---- zoom and shake ----
    void ClearZoom();
    bool DrawsZoomedIn() const override { return mZoomDrawn; }
    // Asks the slow motion to zoom in on the last ball; slowly for the finale.
    void RequestZoom(bool slow)
    {
        mZoomRequest = true;
        mSlowZoom = slow;
    }
    bool IsZoomRequested() const { return mZoomRequest; }
    bool IsSlowZoom() const { return mSlowZoom; }
    // The player's choice: off keeps the view at full size.
    bool IsZoomEnabled() const { return mZoomEnabled; }
    // Shakes the screen for the given steps from now.
    void ShakeFor(int steps) { mShakeTime = steps; }
    int ShakeTime() const { return mShakeTime; }

    // ---- what the rules and the characters ask of the level session ----
    // The application's shown board, not one made apart from it.
    virtual bool IsAppBoard() const = 0;
    // The last touch of the host's screen on the play rectangle, in the
    // field's design units; (-1, -1) converted when none is held.
    virtual TPoint<int> TouchOnBoard() const = 0;
    // Loads the launcher with a new ball.
    virtual void Reload() = 0;
    virtual void SetSlowMo(bool on, int rate) = 0;
    // What this game remembers of the run's games before it.
    virtual PlayMemory& Memory() = 0;
    virtual void SyncCharacterOptions(bool newRandom) = 0;
    virtual void EndShot() = 0;
    virtual bool EditingLevel() const = 0;
    virtual void DoStageDialog(bool slide) = 0;
    virtual void DoCharacterDialog(bool slide) = 0;
    virtual void BlinkDoneButton() = 0;
    virtual void DoSlotMachineDialog(Ball* ball, PhysObj* zid) = 0;
    virtual void DoLevelDone() = 0;
    // The level's end told on to the game's flow, which leads on: the pause
    // after it is over; the tap on its rewards (true when a screen the flow
    // put up keeps them).
    virtual void LevelPauseOver() = 0;
    virtual bool EndRewardsTapped(bool ribbons, bool badge) = 0;
    virtual bool IsCurTrophyBeaten(bool levelDone) = 0;
    virtual bool IsEndLevelDialogShown() const = 0;
    // The results dialog's mode; None before any level end.
    virtual EndLevelMode GetEndLevelMode() const = 0;
    // The shot search and the characters; null when the game has none.
    virtual FieldSearch* GetSearch() = 0;
    virtual FieldCharacters* GetCharacters() = 0;

    // ---- slow motion ----
    bool IsSlowMo() const { return mSlowMo; }
    // This step is one slow motion leaves out.
    bool IsSlowMoSkipStep() const { return mSlowMoSkip; }
    int SlowMoHold() const { return mSlowMoHold; }
    int SlowMoTarget() const { return mSlowMoTarget; }
    // Keeps slow motion at its rate for the given steps before it ramps up.
    void HoldSlowMo(int steps) { mSlowMoHold = steps; }
    // Moves the rate towards the target by the step each frame.
    void RampSlowMo(int target, int step)
    {
        mSlowMoTarget = target;
        mSlowMoStep = step;
    }

    // ---- pause, hold and the session's flags ----
    int PauseCount() const { return mPauseCount; }
    // Holds the field still for the given steps: no updates, no input.
    void HoldStill(int steps) { mSkipUpdates = steps; }
    // Closes the level's intro after the given steps.
    void CloseIntroIn(int steps) { mIntroCloseTimer = steps; }
    bool IsReplayShown() const { return mReplayShown; }
    void AddPlayerOneScore(int amount) { mPlayerOneTotal += amount; }
    bool IsCharacterChosen() const { return mCharacterChosen; }
    bool IsBallDrop() const { return mBallDrop; }
    void ShowFireHint(bool on) { mFireHint = on ? 1 : 0; }
    bool IsFireButtonFlipped() const { return mFireButtonFlip; }
    void PressFireButton() { mFireButtonDown = true; }
    bool IsFireButtonDown() const { return mFireButtonDown; }
    // The level's end goes on into the story.
    bool IsEndLevelStory() const { return mEndLevelStory; }

    // ---- the managers the session owns or borrows ----
    AIMgr* GetAIMgr() const { return mAIMgr; }
    CollisionMgr* GetCollisionMgr() const { return mCollisionMgr; }
    EffectMgr* GetEffectMgr() const { return mEffectMgr; }
    FloatingTextMgr* GetFloatingTextMgr() const { return mFloatingTextMgr; }
    FieldOverlay* GetOverlay() const { return mOverlay; }
    LogicMgr* GetLogicMgr() const { return mLogicMgr; }
    SoundMgr* GetSoundMgr() const { return mSoundMgr; }
    Image* GetBackgroundImage() const { return mBackgroundImage; }
    const std::vector<SmartPtr<PhysObj>>& GetEmitters() const { return mEmitters; }

    // ---- input ----
    // Off, the field takes no touches: while a dialog or a replay runs.
    void EnableInput(bool on) { mInputEnabled = on; }
    void HoldSpeedUp(bool held) { mSpeedUpHeld = held; }
    void HoldReplayRect(bool held) { mReplayRectHeld = held; }
    const TRect<int>& SpeedUpRect() const { return mSpeedUpRect; }
    const TRect<int>& ReplayRect() const { return mReplayRect; }
    // Shots run at the speed-up rate without the button held.
    bool IsShotSpeedUp() const { return mShotSpeedUp; }
    // The replay panel shown under the field: 0 none.
    void ShowBallotronPanel(int panel) { mBallotronPanel = panel; }
    int BallotronPanel() const { return mBallotronPanel; }

    // ---- the play rectangle, the drawing layers and the session's counts ----
    const TRect<int>& BoardRect() const { return mBoardRect; }
    const std::vector<PhysObj*>& GetLayer(int layer) const { return mLayers[layer]; }
    // A dialog covers the field: the rules wait under it.
    void SetDialogUp(bool up) { mDialogUp = up; }
    bool IsDialogUp() const { return mDialogUp; }
    // The challenge's level, from 0, and the retries used in it.
    void SetChallengeLevel(int level) { mChallengeLevel = level; }
    void NextChallengeLevel() { ++mChallengeLevel; }
    int ChallengeLevel() const { return mChallengeLevel; }
    int Retries() const { return mRetries; }
    void RestartChallenge()
    {
        mChallengeLevel = 0;
        mRetries = 0;
    }

    // ---- the launcher, the host and what the level was started with ----
    Gun* GetGun() const { return mGun.get(); }
    PlayHost* GetHost() const { return mHost; }
    void SetHost(PlayHost* host) { mHost = host; }
    CharacterMgr* GetCharacterMgr() const { return mCharacterMgr; }
    // The challenge played; null outside a challenge.
    TrophyInfo* GetTrophy() const { return mTrophy; }
    GameMode GetGameMode() const { return mGameMode; }
    void SetGameMode(GameMode mode) { mGameMode = mode; }
    const std::string& LevelName() const { return mLevelName; }
    void SetLevelName(const std::string& name) { mLevelName = name; }
    // A replay file plays on the field.
    bool IsReplayMode() const { return mReplayMode; }
    bool ShowsBackground() const { return mShowBackground; }

    // ---- the level's objects and balls, in board order ----
    const std::list<SmartPtr<PhysObj>>& Objects() const { return mObjects; }
    const std::list<SmartPtr<Ball>>& Balls() const { return mBalls; }
    // Moves the objects of the given id behind the rest, keeping their order.
    void MoveObjectsLast(const std::string& id);
    // Writes the objects through a writing serialiser, as a save does.
    void WriteObjects(DataSync& sync);

    // ---- the held sync points, oldest first ----
    const std::deque<std::unique_ptr<DataWriter>>& SyncPoints() const { return mSyncPoints; }

    // ---- the zoom's state and the counters ----
    float ZoomAmount() const { return mZoomAmount; }
    float ZoomCenterX() const { return mZoomCenterX; }
    float ZoomCenterY() const { return mZoomCenterY; }
    int ZoomSteps() const { return mZoomSteps; }
    // The player's pinch zoom is in.
    bool IsZindleZoom() const { return mZindleZoom; }
    int PauseFade() const { return mPauseFade; }
    // The field's steps since the level began.
    int Tick() const { return mTick; }

protected:
    friend struct PlayFieldStaging;

    bool IsGameBall(PhysObj* obj) const;

    // ---- owned and borrowed ----
    // What the field's balls hear their loops through: it lapses with the
    // field, so a ball that outlives it stops its loops itself.
    std::shared_ptr<FieldHost> mLoopField{static_cast<FieldHost*>(this), [](FieldHost*) {}};
    SmartPtr<Gun> mGun;
    PlayHost* mHost;
    CharacterMgr* mCharacterMgr = nullptr;
    TrophyInfo* mTrophy = nullptr;

    // ---- level objects ----
    std::list<SmartPtr<PhysObj>> mObjects;
    std::list<SmartPtr<Ball>> mBalls;
    std::string mLevelName;

    // ---- zoom and shake ----
    float mZoomAmount = 0.0f;
    float mZoomCenterX = 0.0f;
    float mZoomCenterY = 0.0f;
    int mZoomHold = 0;
    int mZoomSteps = 0;
    bool mZindleZoom = false;
    int mZoomTapX = 0;
    int mZoomTapY = 0;
    bool mZoomHintShown = false;

    // ---- pause and input ----
    int mPauseFade = 0;

    // ---- counters ----
    int mTick = 0;
    int mReplayHold = 0;

    // ---- what the rules read of the session ----
    std::deque<std::unique_ptr<DataWriter>> mSyncPoints;
    GameMode mGameMode = GameMode::None;
    bool mReplayMode = false;
    bool mShowBackground = true;

    // The session steps slow motion and saves it.
    bool mSlowMo = false;
    int mSlowMoRate = 250;
    int mSlowMoAccum = 0;
    bool mSlowMoSkip = false;
    int mSlowMoHold = 0;
    bool mSlowMoRampUp = false;
    int mSlowMoTarget = 0;
    int mSlowMoStep = 20;

    // The session steps the zoom and the shake and draws them.
    bool mZoomRequest = false;
    bool mZoomEnabled = true;
    bool mSlowZoom = false;
    // Set by each drawing: whether it is scaled about the zoom centre.
    bool mZoomDrawn = false;
    int mShakeTime = 0;
    bool mShakeSmall = false;
    int mShakeX = 0;
    int mShakeY = 0;
    // The guide's end lay outside the zoomed screen at the last overlay.
    bool mGuideEndOffScreen = false;
    int mGuideEndX = 0;

    // The session pauses, holds and counts its steps.
    int mPauseCount = 0;
    int mUnpauseTick = 0;
    bool mUnpausePending = false;
    int mSkipUpdates = 0; // while above 0 the board stands still: no updates, no input
    int mIntroCloseTimer = 0;
    bool mReplayShown = false;
    int mPlayerOneTotal = 0;
    bool mCharacterChosen = false;
    bool mFireButtonFlip = false;

    // The session makes the managers, fills the emitters and steps the input.
    AIMgr* mAIMgr = nullptr;
    CollisionMgr* mCollisionMgr = nullptr;
    EffectMgr* mEffectMgr = nullptr;
    FloatingTextMgr* mFloatingTextMgr = nullptr;
    FieldOverlay* mOverlay = nullptr; // the session's overlay
    LogicMgr* mLogicMgr = nullptr;
    SoundMgr* mSoundMgr = nullptr;
    Image* mBackgroundImage = nullptr;
    std::vector<SmartPtr<PhysObj>> mEmitters;
    bool mInputEnabled = false;
    bool mSpeedUpHeld = false;
    bool mReplayRectHeld = false;
    TRect<int> mSpeedUpRect;
    TRect<int> mReplayRect;
    bool mShotSpeedUp = false;
    int mBallotronPanel = 0;
    int mExtraSteps = 0;

    // The session lays out, fills the layers and keeps the counts.
    std::vector<PhysObj*> mLayers[NUM_LAYERS];
    TRect<int> mBoardRect{(800 - 650) / 2, 600 - 560, 650, 560};
    bool mDialogUp = false;
    int mChallengeLevel = 0;
    int mRetries = 0;

private:
    float mGravity = PhysObj::mDefaultGravity;
    bool mBallDrop = false;
    int mFireHint = 0;
    bool mFireButtonDown = false;
    bool mEndLevelStory = false;
};

} // namespace Tando
