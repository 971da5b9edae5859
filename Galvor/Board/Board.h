#pragma once

// The play-field widget: one instance serves one game. It grows with the
// play session; for now it holds what the game's lower parts read of it, and
// the least of the session that the rules need: the objects and balls, the
// managers of one session, the launcher and one update of the field.

#include <list>
#include <memory>
#include <string>

#include "DataLib/DataWriter.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class AIMgr;
class ButtonWidget;
class CharacterMgr;
class CollisionMgr;
class EffectMgr;
class FloatingTextMgr;
class GalvorApp;
class Hole;
class GalvorButton;
class InterfaceMgr;
class MarqueeWidget;
class LogicMgr;
class SlotMachineDialog;
class SoundMgr;
class TrophyInfo;

class Board : public Widget {
public:
    explicit Board(GalvorApp* app);
    ~Board() override;

    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    GalvorApp* mApp; // borrowed

    // The play field in game units: (75, 40, 650, 560) on the standard board.
    TRect<int> mBoardRect;

    // Child button with id 2; its pressed state lights the fire corner of
    // the screen frame. Null until the board builds its buttons.
    ButtonWidget* mFireButton = nullptr;

    // A touch that began in the fast-forward area is held.
    bool mSpeedUpHeld = false;

    // ---- the play session ----

    // Appends to the object list and the collision manager; a game ball also
    // joins the ball list and gets the lower free ball key of 0 and 1.
    void AddObj(PhysObj* obj);
    void RemoveObj(PhysObj* obj);
    // Removes every ball that is not stationary.
    void KillAllBalls();
    // The shared base level's hole with the id "freeball", or null.
    Hole* GetBucket();
    // A new game ball into the launcher.
    void Reload();
    void BeginShot() { ++mShotsBegun; }
    void EndShot() { mShotEnded = true; }
    void GetReplayPoint() { ++mReplayPointCount; }
    void SetSlowMo(bool on, int rate);
    bool IsCurTrophyBeaten(bool) { return mTrophyBeaten; }
    bool EditingLevel() const { return false; }
    bool IsLightningBallActive();
    // The level-end work; chooses the results dialog's mode.
    void DoLevelDone() { ++mLevelDoneCount; }

    // ---- the level's dialogs ----
    // Both set the dialog-up flag; the dialogs' buttons clear it.
    void DoStageDialog(bool slide);
    void DoCharacterDialog(bool slide);
    // In a duel it also clears the profile's first-duel flag.
    void ShowEndLevelDialog();
    bool IsEndLevelDialogShown() const { return mEndLevelDialogShown; }
    // Starts the level again (board launched directly).
    void Reset() { ++mResetCount; }
    void RefreshEmitters() { ++mEmitterRefreshes; }
    // The replay dialog's done button blinks.
    void BlinkDoneButton() { ++mDoneButtonBlinks; }

    // One board update: 1 pass, 4 while a replay fast-forwards, 8 while the
    // speed-up is held outside a shot.
    void RunUpdate();
    // One pass: slow motion, the managers, then the physics.
    void UpdatePass(bool inner);
    // One physics pass over the objects, the launcher and the contacts.
    void UpdateObjects(bool inner);

    std::list<SmartPtr<PhysObj>> mObjects;
    std::list<SmartPtr<Ball>> mBalls;
    SmartPtr<Gun> mGun;

    CollisionMgr* mCollisionMgr = nullptr;       // owned
    LogicMgr* mLogicMgr = nullptr;               // owned
    EffectMgr* mEffectMgr = nullptr;             // owned
    FloatingTextMgr* mFloatingTextMgr = nullptr; // owned
    InterfaceMgr* mInterfaceMgr = nullptr;       // owned
    SoundMgr* mSoundMgr = nullptr;               // owned
    AIMgr* mAIMgr = nullptr;                     // owned
    CharacterMgr* mCharacterMgr = nullptr;       // borrowed from the application

    int mGameMode = 0;
    TrophyInfo* mTrophy = nullptr; // the challenge, borrowed; null when none
    bool mFixedCharacter = false;
    std::string mLevelPath;
    // Player 0's running score total.
    int mRunningScore = 0;
    int mUpdateCnt = 0;

    bool mSlowMoSkip = false;
    bool mReplayViewing = false;
    bool mReplayShown = false;
    bool mReplayFastForward = false;
    bool mShowBackground = false;
    bool mDialogUp = false;
    bool mBallDrop = false;
    bool mTrophyBeaten = false;

    bool mSlowMo = false;
    int mSlowMoRate = 1000;
    int mSlowMoAccum = 0;
    int mSlowMoHold = 0;
    int mSlowMoTargetRate = 0;
    int mSlowMoTargetStep = 0;
    int mSlowMoTimer = 0;

    float mZoomAmount = 0.0f;
    // The zoom toward the ball that slow motion asks for, and the fever's.
    bool mZoomRequest = false;
    bool mFeverZoom = false;
    bool mZoomOn = true;
    int mShakeCount = 0;
    // 1 when the fire button should hint, 0 none.
    int mFireHint = 0;
    // The fire button's current image shows the flip caption / is held down.
    bool mFireButtonFlip = false;
    bool mFireButtonDown = false;

    int mShotsBegun = 0;
    bool mShotEnded = false;
    int mReplayPointCount = 0;
    int mLevelDoneCount = 0;
    // Stored state snapshots, newest last; an entry may be empty.
    std::list<std::unique_ptr<DataWriter>> mReplayPoints;
    // The results dialog's mode after the level-end work, negative none.
    int mEndLevelMode = -1;

    int mStageDialogs = 0;
    int mCharacterDialogs = 0;
    // The last stage or character dialog slid in.
    bool mDialogSlid = false;
    bool mEndLevelDialogShown = false;
    int mResetCount = 0;
    int mEmitterRefreshes = 0;
    int mDoneButtonBlinks = 0;
    // Replay points the board holds.
    int mReplayPointsHeld = 0;
    // The results dialog's story flag: the story screen follows the level.
    bool mEndLevelStory = false;

    // ---- the overlay's and the in-game dialogs' view of the board ----

    // The aiming dial's touch state.
    struct DialObj {
        int mLastY = 0;  // last touch y on the dial; -1 none
        int mDelta = 0;  // spin speed
        int mScroll = 0; // the dial picture's scroll offset
        bool mHeld = false;
    };
    DialObj* mDial = nullptr; // owned
    // Panel of the overlay's ball tube: 0 balls, 1 aiming dial, 2 replay controls.
    int mBallotronPanel = 0;
    bool mZindleZoom = false;
    bool mSlowZoom = false;
    bool mReplayRectHeld = false;
    TRect<int> mSpeedUpRect;
    GalvorButton* mMenuButton = nullptr;
    MarqueeWidget* mLeftPod = nullptr;
    MarqueeWidget* mRightPod = nullptr;
    int mChallengeLevel = 0;
    int mChallengeLives = 1;
    bool mShooterFollowsCharacter = false;
    int mPauseCount = 0;
    int mPauseFade = 0;
    int mUnpauseTick = 0;
    int mIntroCloseTimer = 0;
    // The speed-up code word: right button held runs the Lucky Spin fast.
    bool mShotSpeedUp = false;
    void Pause(bool pause);
    void RemoveSlotMachineDialog();

    // ---- Lucky Spin wheel and zoom ----

    // Opens the Lucky Spin wheel for the ball and the zid; a wheel asked for
    // while one is shown waits its turn. The play field stands still while
    // a wheel is shown.
    void DoSlotMachineDialog(Ball* ball, PhysObj* zid);
    // Runs the shown wheel one update; false when none is shown.
    bool UpdateSlotMachineDialog();
    // Ends the zoom at once.
    void ClearZoom() { mZoomAmount = 0.0f; }
    // Owned; the front one is shown.
    std::list<SlotMachineDialog*> mSlotMachineDialogs;
};

} // namespace Tando
