/*
 * Builds the play field, steps it and takes it apart. Each Update chooses a number of sub-steps; a
 * sub-step reads the arrow keys, advances slow motion, runs the managers and then moves the
 * objects. Slow motion works by skipping: UpdateSlowMo sets mSlowMoSkip, which the tick and the
 * managers read later in the same sub-step. The field stands still while the pause count is above
 * zero or the queue of wheel dialogs is not empty. Construction and destruction follow a fixed
 * order, because the managers refer to the board, its objects and each other.
 */
#include "Galvor/Board/Board.h"

#include <algorithm>

#include "Galvor/Board/BoardTiming.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/SlotMachineDialog.h"
#include "Galvor/Board/StageDialog.h"
#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Characters/CharacterDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/FieldDriver.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Widgets/FlagsMod.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// The arrow keys that turn the launcher.
const int KEY_UP_ARROW = 38;
const int KEY_DOWN_ARROW = 40;

} // namespace

void Board::AddHatFollower(Ball* follower)
{
    AddObj(follower);
}

void Board::RemoveHatFollower(Ball* follower)
{
    RemoveObj(follower);
}

bool Board::LoopsAudible() const
{
    // Sounds loop only on the board the host shows, and neither a viewed replay nor one played
    // over a live game counts as live play.
    return IsAppBoard() && mHost->GameMode() != GameMode::ReplayViewing && !(mLogicMgr && mLogicMgr->IsReplaying());
}

bool Board::FadeOutLoop(SoundInstance* sound)
{
    // False tells the caller that no queue took the sound, so it is still the caller's to stop.
    if (mSoundMgr == nullptr)
        return false;
    mSoundMgr->AddFadeSound(sound);
    return true;
}

void Board::AddPolyBubbles(int soundId, int x, int y)
{
    // A negative id means bubbles without a sound.
    if (soundId >= 0)
        mSoundMgr->AddSound(soundId, 30);
    const int n = Rand() % 3 + 2;
    for (int i = 0; i < n; ++i) {
        // The remainder runs from 0 to 20, so a bubble lands at most 10 units from the point on
        // each axis.
        const int bx = x + Rand() % 21 - 10;
        const int by = y + Rand() % 21 - 10;
        Effect* bubble = mEffectMgr->AddBubble(static_cast<float>(bx), static_cast<float>(by));
        // The remainder keeps the sign of the negated number: a Rand() of 47 gives -7. Ticks
        // therefore begin between -19 and 0, which staggers the bubbles.
        bubble->mTick = (-Rand()) % 20;
    }
}

PlayMemory& Board::Memory()
{
    return mHost ? mHost->Memory() : mOwnMemory;
}

bool Board::IsAppBoard() const
{
    // A board can have a host without being the one on show, so the pointers are compared.
    return mHost && mHost->CurrentBoard() == this;
}

FieldSearch* Board::GetSearch()
{
    return mAIMgr;
}

FieldCharacters* Board::GetCharacters()
{
    return mCharacterMgr;
}

Board::DialObj::DialObj()
    : mRect(Tando::Layout().BOARD_DIAL_RECT_X, Tando::Layout().BOARD_DIAL_RECT_Y, Tando::Layout().BOARD_DIAL_RECT_W,
            Tando::Layout().BOARD_DIAL_RECT_H)
{
}

Board::Board(PlayHost* host)
    : PlayField(host)
{
    mReplayAvailable = false;
    // The play field's own pictures (the ball, the guide, the bucket) are in
    // the game's group; the menus' pictures make room for them.
    if (mHost)
        mHost->LoadPlayResources();
    mChallengeLives = 1;
    mPlayerOneTotal = 0;
    mTrophy = nullptr;
    mInputEnabled = false;

    // A member that fails to build unwinds what was built before it.
    try {
        mAIMgr = new AIMgr(this);
        mCharacterMgr = host ? host->Characters() : nullptr;
        mCollisionMgr = new CollisionMgr();
        mEffectMgr = new EffectMgr();
        mFloatingTextMgr = new FloatingTextMgr();
        mInterfaceMgr = new InterfaceMgr(this);
        // The overlay is a second pointer to the interface manager, not a second object; the
        // destructor deletes it once and clears both.
        mOverlay = mInterfaceMgr;
        mLogicMgr = new LogicMgr(this);
        mSoundMgr = new SoundMgr();

        // Called once the rules exist, since switching slow motion off also tells them to end
        // their fever slowdown.
        SetSlowMo(false, 250);
        mSlowMoStep = 20;

        mGun = new Gun();
        // The launcher's place, 400 across and 70 down, is given in the space that holds
        // mBoardRect; taking off the rectangle's corner makes it relative to the field.
        mGun->SetPos(static_cast<float>(400 - mBoardRect.mX), static_cast<float>(70 - mBoardRect.mY));
        mGun->CalcPoints();

        GalvorButton* menu = MakeEmbeddedButton(0, this, Res().IMAGE_IP_MENU, false);
        menu->Move(Tando::Layout().BOARD_MENU_BUTTON_X, Tando::Layout().BOARD_MENU_BUTTON_Y);
        mMenuButton = menu;
        AddWidget(menu);
        GalvorButton* fire = MakeEmbeddedButton(2, this, Res().IMAGE_INT_FIRE, false);
        fire->Move(Tando::Layout().BOARD_FIRE_BUTTON_X, Tando::Layout().BOARD_FIRE_BUTTON_Y);
        mFireButton = fire;
        AddWidget(fire);

        mDial = std::make_unique<DialObj>();
        mReplayDialog = new ReplayDialog(this);
        // Called for its side effect: the first call makes the results dialog. The returned host
        // is not needed here.
        ResultsHost();
        MakeTypingChecks();

        // The score pods scroll the overlay's texts; they wait, paused, for
        // the first aiming step.
        mLeftPod = new MarqueeWidget(Res().FONT_SMALL_DISP, 240, 3, 30, 240, -1);
        mLeftPod->Resize(Tando::Layout().BOARD_LEFT_SCORE_POD_X, Tando::Layout().BOARD_SCORE_POD_Y,
                         Tando::Layout().BOARD_SCORE_POD_WIDTH, Tando::Layout().BOARD_SCORE_POD_HEIGHT);
        mLeftPod->Pause();
        AddWidget(mLeftPod);
        mRightPod = new MarqueeWidget(Res().FONT_SMALL_DISP, 240, 3, 30, 240, -1);
        mRightPod->Resize(Tando::Layout().BOARD_RIGHT_SCORE_POD_X, Tando::Layout().BOARD_SCORE_POD_Y,
                          Tando::Layout().BOARD_SCORE_POD_WIDTH, Tando::Layout().BOARD_SCORE_POD_HEIGHT);
        mRightPod->Pause();
        AddWidget(mRightPod);
    } catch (...) {
        // C++ runs no destructor for an object whose constructor throws, so what was built so far
        // is freed by hand before the exception goes on. The order is close to the destructor's:
        // dialogs and child widgets first, the managers after them.
        delete mEndLevelWidget;
        delete mReplayDialog;
        RemoveAllWidgets(true, false);
        mGun = nullptr;
        delete mSoundMgr;
        delete mLogicMgr;
        delete mInterfaceMgr;
        delete mFloatingTextMgr;
        delete mEffectMgr;
        delete mCollisionMgr;
        delete mAIMgr;
        throw;
    }
    Resize(0, 0, Tando::Layout().BOARD_W, Tando::Layout().SCREEN_HEIGHT);
    Clear(true);
    HandGunPlay();
}

Board::~Board()
{
    // The balls that die from here on, or outlive the board, stop their
    // loops themselves.
    mLoopField.reset();
    CheckIncTip();
    // A board that left the screen goes after the one that replaced it was
    // made, and that one draws with the same game pictures.
    const bool lastBoard = mHost && (mHost->CurrentBoard() == nullptr || mHost->CurrentBoard() == this);
    // The same test guards the image cache at the end of the destructor; a board that has already
    // been replaced must leave both alone.
    if (lastBoard)
        mHost->ReleasePlayResources();
    DropSlotMachineDialogs();
    if (mEndLevelWidget) {
        // The dialog leaves its widget manager before it is deleted, or the manager would keep a
        // dangling pointer. mEndLevelDialog points to the same object, so both are cleared.
        if (mEndLevelWidget->mManager)
            mEndLevelWidget->mManager->RemoveWidget(mEndLevelWidget);
        delete mEndLevelWidget;
        mEndLevelWidget = nullptr;
        mEndLevelDialog = nullptr;
    }
    if (mReplayDialog && mReplayDialog->mManager)
        mReplayDialog->mManager->RemoveWidget(mReplayDialog);
    if (mHost && mHost->FindDialog(ReplayDialog::SAVE_DIALOG_ID))
        mHost->DropDialog(ReplayDialog::SAVE_DIALOG_ID);
    delete mReplayDialog;
    mReplayDialog = nullptr;
    // The rules hold references to the objects; the collision manager holds
    // plain pointers, so it lets go before the objects die.
    delete mAIMgr;
    mAIMgr = nullptr;
    // Only emptied here. The manager itself is deleted last, after the objects are gone.
    mCollisionMgr->Clear();
    delete mEffectMgr;
    mEffectMgr = nullptr;
    delete mFloatingTextMgr;
    mFloatingTextMgr = nullptr;
    delete mInterfaceMgr;
    mInterfaceMgr = nullptr;
    mOverlay = nullptr;
    delete mLogicMgr;
    mLogicMgr = nullptr;
    delete mSoundMgr;
    mSoundMgr = nullptr;
    DeleteReplays(false);
    RemoveAllWidgets(true, false);
    mMenuButton = nullptr;
    mFireButton = nullptr;
    mDial.reset();
    mEmitters.clear();
    for (std::vector<PhysObj*>& layer : mLayers)
        layer.clear();
    // Needs the full object list, so it comes before the lists are cleared; links between objects
    // could otherwise keep them referring to each other.
    ObjectLinks::CutAll(mObjects);
    mBalls.clear();
    mObjects.clear();
    mGun = nullptr;
    delete mCollisionMgr;
    mCollisionMgr = nullptr;
    // The level's own pictures (its background above all) would stay cached
    // under the menu until the next level clears them.
    if (lastBoard) {
        if (ImageMgr* cache = GetImageMgr())
            cache->Clear();
    }
}

void Board::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    // A wheel restored with a saved game comes back with its board.
    ShowSlotMachineDialog();
    const PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    // Without a profile the layout is the right-handed one.
    SetPadLayout(!(profile && profile->mLeftHanded));
}

void Board::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mReplayDialog && mReplayDialog->mManager)
        mReplayDialog->mManager->RemoveWidget(mReplayDialog);
    // The music the board paused is its own to give back, with its dialogs.
    NotifyRemoving();
}

bool Board::HasAppDialog(int id) const
{
    return mHost && mHost->IsDialogUp(id);
}

bool Board::HasAnyAppDialog() const
{
    return mHost && mHost->AnyDialogUp();
}

bool Board::IsReplayPlaying() const
{
    return mLogicMgr && mLogicMgr->IsReplaying();
}

void Board::UpdatePauseFade()
{
    // Runs once per update, whatever the number of sub-steps. The fade climbs by one while paused,
    // up to PAUSE_FADE_MAX, and falls by one after the pause. An application dialog sets it to 0
    // at once, and the board is redrawn only when the value changes.
    if (mPauseCount == 0 && mPauseFade == 0)
        return;
    if (HasAnyAppDialog()) {
        if (mPauseFade != 0) {
            mPauseFade = 0;
            MarkDirty();
        }
    } else if (mPauseCount > 0) {
        if (mPauseFade < PAUSE_FADE_MAX) {
            ++mPauseFade;
            MarkDirty();
        }
    } else if (mPauseFade > 0) {
        --mPauseFade;
        MarkDirty();
    }
}

int Board::ChooseSubSteps()
{
    // The number of sub-steps is the game's speed: 4 for a fast replay, 8 for a held speed-up
    // between shots, 4 during a shot if mShotSpeedUp allows it, otherwise 1. Each faster case ends
    // slow motion first, so that the two do not work against each other.
    if (IsReplayPlaying() && mReplayDialog && mReplayDialog->IsFast()) {
        SetSlowMo(false, 250);
        mReplayHold = 0;
        return 4;
    }
    if (mSpeedUpHeld) {
        if (mLogicMgr->State() != LOGICSTATE_SHOT) {
            SetSlowMo(false, 250);
            return 8;
        }
        if (mShotSpeedUp) {
            SetSlowMo(false, 250);
            return 4;
        }
    }
    return 1;
}

void Board::Update()
{
    Widget::Update();
    // While updates are being skipped nothing below runs, not even the pause fade or the wheel;
    // only the widget's own update has been done.
    if (mSkipUpdates > 0) {
        --mSkipUpdates;
        MarkDirty();
        return;
    }
    UpdatePauseFade();
    if (mIntroCloseTimer > 0)
        --mIntroCloseTimer;
    // The wheel runs its own update; while it is shown the field stands still,
    // the update in which it closes included.
    const bool wheelShown = UpdateSlotMachineDialog();
    mInputEnabled = !IsPaused() && !wheelShown;

    int n = ChooseSubSteps();
    // Comes before the zoom test below, so a zoom left over from aiming cannot start slow motion
    // again in another state.
    if (mLogicMgr->State() != LOGICSTATE_PRESHOT)
        EndZindleZoom();
    if (mZindleZoom) {
        // SetSlowMo clears the hold, so the hold must be written after it. The hold is renewed in
        // every update of the zoom and starts to run out only when the zoom ends. Rate 1000 by
        // itself skips no sub-step.
        SetSlowMo(true, 1000);
        mSlowMoHold = 100;
        mSlowMo = true;
        mZoomRequest = true;
    }
    // Extra steps are used once, on top of the chosen speed, and are not carried over.
    if (mExtraSteps > 0) {
        n += mExtraSteps;
        mExtraSteps = 0;
    }
    FieldDriver* driver = GetGameServices().mDriver.get();
    // The hold conditions are tested before every sub-step, because a sub-step can itself pause
    // the game or open a wheel. The loop then breaks, so the paused updates run at most once per
    // update.
    for (int i = 0; i < n; ++i) {
        // A driver from outside may hold the field as a pause does.
        if (IsPaused() || wheelShown || IsSlotMachineShown() || (driver && driver->Holds(*this))) {
            if (mCharacterMgr)
                mCharacterMgr->UpdatePaused();
            mInterfaceMgr->UpdatePaused();
            break;
        }
        RunSubStep(i, n);
    }
    // Pause only sets the flag; the menu button and the replay bar take the mouse again here,
    // after this update's sub-steps.
    if (mUnpausePending) {
        mUnpausePending = false;
        if (mMenuButton)
            mMenuButton->mMouseVisible = true;
        mReplayDialog->SetMouseVisibility(true);
    }
    mReplayAvailable = (mLogicMgr->State() == LOGICSTATE_PRESHOT || mLogicMgr->State() == LOGICSTATE_LEVELDONE) &&
                       !mSyncPoints.empty();
    if (!mReplayAvailable)
        mInterfaceMgr->SetReplayCover(10);
    // The guide is drawn after this update: it sees the rules as they are now.
    HandGunPlay();
}

void Board::RunSubStep(int i, int n)
{
    HandGunPlay();
    const bool* keys = mManager ? static_cast<WidgetManager*>(mManager)->mKeyDown : nullptr;
    // Applied per sub-step, so the launcher turns faster when the game is sped up: 8 sub-steps
    // give 8 times 5 in one update. A board without a widget manager has no keys to read.
    if (keys && keys[KEY_UP_ARROW])
        mLogicMgr->MouseWheel(-5.0f);
    if (keys && keys[KEY_DOWN_ARROW])
        mLogicMgr->MouseWheel(5.0f);
    // A replay hold is counted in sub-steps and freezes everything but the characters' paused
    // update. It is dropped as soon as no replay is playing, so it cannot freeze live play.
    if (mReplayHold > 0) {
        if (!IsReplayPlaying()) {
            mReplayHold = 0;
        } else {
            if (mCharacterMgr)
                mCharacterMgr->UpdatePaused();
            --mReplayHold;
            return;
        }
    }
    UpdateSlowMo();
    // Skipped sub-steps do not advance the tick, so whatever is timed by it slows down with the
    // field.
    if (!mSlowMoSkip)
        ++mTick;
    if (mShakeTime > 0 && !IsSlotMachineShown())
        --mShakeTime;
    UpdateMgrs();
    // Waits until the overlay has finished its score delay, then starts both pods from the
    // beginning. The left one runs once, except in a duel, where it repeats like the right one.
    if (mLogicMgr->State() == LOGICSTATE_PRESHOT && mRestartPods && mInterfaceMgr->ScoreUpdateDelay() == 0) {
        if (mLeftPod && mRightPod) {
            mLeftPod->Resume();
            mRightPod->Resume();
            mLeftPod->SetRepeats(mLogicMgr->IsDuel() ? -1 : 1);
            mRightPod->SetRepeats(-1);
            mLeftPod->Reset();
            mRightPod->Reset();
        }
        mRestartPods = false;
    }
    // The flag tells UpdateObjects whether more steps are planned in this update: with n at 4,
    // steps 0 to 2 pass true and step 3 passes false.
    if (mLogicMgr->State() != LOGICSTATE_ZENSHOT)
        UpdateObjects(i != n - 1);
    UpdateZoom();
    MarkDirty();
}

void Board::UpdateMgrs()
{
    // The search rests during a replay and while the rules' zen flag is set.
    if (!IsReplayPlaying() && !mLogicMgr->ZenFlag())
        mAIMgr->Update();
    // The rules run on skipped sub-steps too, as do the floating texts and the overlay below. Code
    // in them that must slow down with the field has to check mSlowMoSkip itself.
    UpdateRules();
    if (!mSlowMoSkip) {
        if (mCharacterMgr) {
            mCharacterMgr->CalcLookPos(this, false);
            mCharacterMgr->Update();
        }
        mEffectMgr->Update();
        mSoundMgr->Update();
    } else {
        // On a skipped sub-step the effects stand still and the characters get their slow-motion
        // update, while sounds are still serviced.
        if (mCharacterMgr)
            mCharacterMgr->UpdateSlowMo();
        mSoundMgr->UpdateSounds();
    }
    mFloatingTextMgr->Update();
    mInterfaceMgr->Update();
}

// Restarts slow motion from a clean state: any hold, ramp or target set earlier is lost, so
// callers set those after this call. Switching off also ends the rules' fever slowdown and
// withdraws the zoom request.
void Board::SetSlowMo(bool on, int rate)
{
    mSlowMo = on;
    mSlowMoRampUp = false;
    mSlowMoHold = 0;
    mSlowMoSkip = false;
    mSlowMoAccum = 0;
    mSlowMoRate = rate;
    mSlowMoTarget = 0;
    if (!on) {
        if (mLogicMgr)
            mLogicMgr->EndFeverSlow();
        mZoomRequest = false;
    }
}

void Board::UpdateSlowMo()
{
    if (!mSlowMo) {
        mSlowMoSkip = false;
        return;
    }
    // The rate is the share of sub-steps that run, in thousandths. At 250 the sum reaches 250, 500
    // and 750, which are skipped, then 1000, which runs: one in four. The remainder is carried
    // over, so at 400 the third sub-step runs and leaves 200.
    mSlowMoAccum += mSlowMoRate;
    if (mSlowMoAccum >= 1000) {
        mSlowMoAccum %= 1000;
        mSlowMoSkip = false;
    } else {
        mSlowMoSkip = true;
    }
    if (mSlowMoRampUp) {
        // The ramp back to full speed adds 20 per sub-step. From 250 it reaches 910 after 33
        // sub-steps and 1010 after 38, where slow motion ends.
        mSlowMoRate += 20;
        // The window is exactly one ramp step wide, so a ramp from below 900 hits it once and the
        // missed fever is reported once. Changing the step of 20 means changing the window with
        // it.
        if (mSlowMoRate >= 900 && mSlowMoRate <= 919 && mLogicMgr->NoTapThisTurn() && !mLogicMgr->InFever())
            mLogicMgr->DoFeverMissed();
        if (mSlowMoRate > 999) {
            SetSlowMo(false, 250);
            return;
        }
    } else if (mSlowMoHold > 0) {
        // The ramp starts on the sub-step after the hold runs out.
        if (--mSlowMoHold == 0)
            mSlowMoRampUp = true;
    }
    // Moves the rate towards the target without passing it. With a step of 20, going from 250 to
    // 215 takes 230 and then 215, and a target of 0 then means there is none. Rising above 999
    // ends slow motion altogether.
    if (mSlowMoTarget != 0) {
        if (mSlowMoRate > mSlowMoTarget) {
            mSlowMoRate = std::max(mSlowMoRate - mSlowMoStep, mSlowMoTarget);
            if (mSlowMoRate == mSlowMoTarget)
                mSlowMoTarget = 0;
        } else if (mSlowMoRate < mSlowMoTarget) {
            mSlowMoRate = std::min(mSlowMoRate + mSlowMoStep, mSlowMoTarget);
            if (mSlowMoRate == mSlowMoTarget)
                mSlowMoTarget = 0;
            if (mSlowMoRate > 999)
                SetSlowMo(false, 250);
        } else {
            mSlowMoTarget = 0;
        }
    }
}

void Board::Pause(bool pause)
{
    if (pause) {
        // The buttons lose the mouse on every pause, nested ones included; the count decides when
        // they get it back.
        if (mMenuButton)
            mMenuButton->mMouseVisible = false;
        mReplayDialog->SetMouseVisibility(false);
        ++mPauseCount;
        // These dialogs leave the music playing: the pause is counted, but the method returns
        // before the music is touched.
        if (HasAppDialog(DIALOG_HIGH_SCORE_ENTRY) || HasAppDialog(DIALOG_END_LEVEL) ||
            HasAppDialog(DIALOG_LEVEL_PICKER))
            return;
        if (mHost && mHost->MusicSlot() == 0)
            mSoundMgr->PauseMusic(true);
        MarkDirty();
        return;
    }
    // An unpause without a matching pause is ignored, so the count never falls below zero here.
    // With two pauses, the first unpause changes only the count, and the second brings back the
    // music and the buttons.
    if (mPauseCount > 0) {
        --mPauseCount;
        if (mPauseCount == 0) {
            mUnpausePending = true;
            mSoundMgr->PauseMusic(false);
            mUnpauseTick = mUpdateCount;
        }
    }
    MarkDirty();
}

void Board::DoStageDialog(bool slide)
{
    // Counts requests, including those that show no dialog.
    ++mStageDialogs;
    // Only a level with an intro has one, and only on its first try.
    const LevelInfo* level = mHost ? mHost->LevelRecord() : nullptr;
    // Returning here leaves mDialogUp as it was, so the intro has no dialog to wait for.
    if (!level || level->mIntroText.empty() || mLevelAttempts >= 2)
        return;
    mDialogSlid = slide;
    mDialogUp = true;
    // The intro waits for this dialog's Ok: it must be on screen to be
    // pressed.
    if (!mHost->WidgetMgr())
        return;
    StageDialog* dialog = new StageDialog(this);
    dialog->mContentInsets.mBottom /= 2;
    dialog->Resize(mX + Tando::Layout().BOARD_STAGE_DIALOG_X, Tando::Layout().BOARD_STAGE_DIALOG_Y,
                   Tando::Layout().BOARD_STAGE_DIALOG_W, Tando::Layout().BOARD_STAGE_DIALOG_H);
    mHost->RegisterDialog(StageDialog::DIALOG_ID, dialog);
    if (slide)
        dialog->DoScroll(1);
    mHost->WidgetMgr()->SetFocus(dialog);
}

void Board::DoCharacterDialog(bool slide)
{
    // Unlike the stage dialog, this one is not limited to the first attempt.
    ++mCharacterDialogs;
    mDialogSlid = slide;
    mDialogUp = true;
    // As the stage dialog: the intro waits for its Done.
    if (!mHost || !mHost->WidgetMgr())
        return;
    CharacterDialog* dialog = new CharacterDialog(this);
    dialog->Resize(0, 0, mHost->ScreenWidth(), dialog->GetPreferredHeight(mHost->ScreenWidth()));
    mHost->RegisterDialog(CharacterDialog::DIALOG_ID, dialog);
    if (slide)
        dialog->DoScroll(1);
}

void Board::DoSlotMachineDialog(Ball* ball, PhysObj* zid)
{
    SlotMachineDialog* dialog = new SlotMachineDialog(this);
    // The context is taken when the wheel is asked for, not when its turn comes, so a waiting
    // wheel keeps the state of its own hit.
    dialog->mContext = mLogicMgr->SlotMachineContext();
    dialog->mBall = ball;
    dialog->mZid = zid;
    mSlotMachineDialogs.push_back(dialog);
    // Only the first wheel in the queue starts now; later ones are started by
    // UpdateSlotMachineDialog when the one before them closes.
    if (mSlotMachineDialogs.size() == 1)
        StartSlotMachineDialog();
}

void Board::StartSlotMachineDialog()
{
    SlotMachineDialog* dialog = mSlotMachineDialogs.front();
    mSoundMgr->PauseMusic(true);
    dialog->Init(dialog->mBall.get(), dialog->mZid.get());
    // Centred over the board: with a board 800 wide and a wheel 500 wide, the wheel starts 150
    // from the board's left edge.
    dialog->Resize(mX + (mWidth - dialog->mWidth) / 2, (mHeight - dialog->mHeight) / 2, dialog->mWidth,
                   dialog->mHeight);
    dialog->DoScroll(1);
    ShowSlotMachineDialog();
}

void Board::ShowSlotMachineDialog()
{
    // A board that is not on a manager yet keeps its wheel waiting; AddedToManager calls this
    // again.
    if (mSlotMachineDialogs.empty() || !mManager)
        return;
    SlotMachineDialog* dialog = mSlotMachineDialogs.front();
    // Prevents adding a wheel twice, or putting back one that has already been closed.
    if (dialog->mManager || !dialog->IsShown())
        return;
    // The board steps the wheel from its own update, before the field it
    // holds: the manager only draws it and gives it taps.
    dialog->mSubtreeFlagsMod.mRemoveFlags |= kFlagUpdate;
    mManager->AddWidget(dialog);
}

void Board::RemoveSlotMachineDialog()
{
    if (mSlotMachineDialogs.empty())
        return;
    SlotMachineDialog* dialog = mSlotMachineDialogs.front();
    // Only marks the wheel as closed and takes it off the screen. It stays in the queue until
    // UpdateSlotMachineDialog deletes it, so a wheel may call this from its own Update without
    // being destroyed under itself.
    dialog->mShown = false;
    if (WidgetManager* manager = dialog->mManager) {
        manager->RemoveWidget(dialog);
        mUnpauseTick = 0;
        // With the wheel gone the mouse may be over the board again, so the flag is worked out
        // afresh; a negative mouse position counts as outside.
        mIsOver = manager->mMouseX >= 0 && Contains(manager->mMouseX, manager->mMouseY);
    }
}

void Board::HideSlotMachineDialog()
{
    if (mSlotMachineDialogs.empty())
        return;
    SlotMachineDialog* dialog = mSlotMachineDialogs.front();
    // Does not change the wheel's shown mark or its place in the queue.
    if (dialog->mManager)
        dialog->mManager->RemoveWidget(dialog);
}

void Board::DropSlotMachineDialogs()
{
    // Only the front wheel can be on a manager, so taking that one off is enough before all of
    // them are deleted.
    HideSlotMachineDialog();
    for (SlotMachineDialog* dialog : mSlotMachineDialogs)
        delete dialog;
    mSlotMachineDialogs.clear();
}

bool Board::UpdateSlotMachineDialog()
{
    if (mSlotMachineDialogs.empty())
        return false;
    SlotMachineDialog* dialog = mSlotMachineDialogs.front();
    dialog->Update();
    // Read after the wheel's own update, which may have closed it. The front wheel is deleted only
    // once it is off both the manager and the queue.
    if (!dialog->IsShown()) {
        HideSlotMachineDialog();
        mSlotMachineDialogs.pop_front();
        delete dialog;
        // The next wheel starts in the same update and keeps the music paused; the music returns
        // when the queue is empty.
        if (!mSlotMachineDialogs.empty())
            StartSlotMachineDialog();
        else
            mSoundMgr->PauseMusic(false);
    }
    // True even when the last wheel has just closed, which keeps the field still for the rest of
    // this update.
    return true;
}

} // namespace Tando
