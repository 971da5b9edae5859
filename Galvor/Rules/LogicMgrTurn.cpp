// The turn: the rules' update, turn start, aiming and the launch of a shot.

#include <cmath>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Field/FieldDriver.h"
#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

// When the last few goal zids flash in an aiming turn (updates).
constexpr int TURN_GOAL_FLASH_AT = 75;
// How long the launcher loads before the fire hint shows (updates).
constexpr int TURN_GUN_LOAD = 30;
// The computer aims this long once it has thought (updates).
constexpr int TURN_COMPUTER_AIM_DELAY = 100;
// A turning fireball's embers: one every this many updates, fewer for a small
// turn, each living the last value.
constexpr int TURN_EMBER_INTERVAL = 5;
constexpr int TURN_EMBER_INTERVAL_SLOW = 10;
constexpr int TURN_EMBER_LIFE = 100;
// The ball leaves the launcher this many updates after the release.
constexpr int TURN_FIRE_COUNTDOWN = 8;

// The zids worth knowing blink this far into an aiming turn, sooner before
// the level's first shot (updates).
constexpr int TURN_ZID_HINT_FIRST_AT = 50;
constexpr int TURN_ZID_HINT_AT = 140;

} // namespace

// Restarts the frame count even when the state stays the same. UpdateTurn counts up before it runs
// the state's step, so that step first sees frame 1.
void LogicMgr::SetState(LogicState state)
{
    mState = state;
    mStateFrame = 0;
}

// Feeds the flippers and then steps the launcher, whose result tells the caller whether a ball or
// the zen aim is due. In a replayed shot the clicks come from mClickLog; otherwise a flipper whose
// button is no longer down is released here.
LogicMgr::Launch LogicMgr::UpdateAim(TPoint<int> screenTouch)
{
    if (mReplaying && mState == LOGICSTATE_SHOT) {
        // Entries are played in order once their frame is reached. The loop takes several in one
        // call, so clicks that share a frame, or whose frame was passed, are not lost.
        while (!mClickLog.empty() && mClickLog.front().mUpdateCount <= mStateFrame) {
            // A copy is needed because removing the front entry ends its life.
            const ClickInfo click = mClickLog.front();
            mClickLog.pop_front();
            const int c = click.mFlip ? -1 : 1;
            if (click.mUp)
                MouseUp(0, 0, c, false);
            else
                MouseDown(0, 0, c, true, false);
        }
    } else if (mBoard->IsFireButtonFlipped() && !mBoard->IsFireButtonDown()) {
        FlipperClick(false);
    }
    if (mTapDelay > 0)
        --mTapDelay;
    return UpdateGun(screenTouch);
}

// Advances the rules by one update and returns true only when UpdateZenShot does, in which case
// the tip check is left out. On a skipped slow motion step only the lightning orb moves: frame
// count, countdowns and state all stand still.
bool LogicMgr::UpdateTurn()
{
    mLightningOrb->Update();
    if (mBoard->IsSlowMoSkipStep())
        return false;
    ++mStateFrame;
    if (mBucketRadiusTarget != 0)
        UpdateFreeBallRadius();
    // Zero means idle. A countdown set to 1 removes the hit pegs in the very next update that is
    // not skipped.
    if (mRemovePegsCountdown > 0 && --mRemovePegsCountdown == 0)
        RemoveHitPegs();
    switch (mState) {
    case LOGICSTATE_PRESHOT: UpdatePreShot(); break;
    case LOGICSTATE_SHOT: UpdateShot(); break;
    case LOGICSTATE_POSTSHOT: UpdatePostShot(); break;
    case LOGICSTATE_TOTALMISS: UpdateTotalMiss(); break;
    case LOGICSTATE_LEVELDONE: UpdateLevelDone(); break;
    case LOGICSTATE_POSTPOSTSHOT: UpdatePostPostShot(); break;
    case LOGICSTATE_SHOTEXTENDER: UpdateShotExtender(); break;
    case LOGICSTATE_INITLEVEL: UpdateInitLevel(); break;
    case LOGICSTATE_CHARACTERDIALOG: UpdateCharacterDialog(); break;
    case LOGICSTATE_ZENSHOT:
        // The zen ball leaves after the state's step, before the tip check.
        if (UpdateZenShot())
            return true;
        break;
    case LOGICSTATE_NONE: break;
    }
    UpdateTips();
    return false;
}

// Shows the tip that BeginTurn asked for, but waits until no floating text is active. The request
// is cleared before the tip is chosen, so it is tried once per request even if no tip fits.
void LogicMgr::UpdateTips()
{
    if (mTipPending && !mBoard->GetFloatingTextMgr()->AnyActive()) {
        mTipPending = false;
        DoBeginTurnTip(-1);
    }
}

// Starts a turn: ends the level if the balls are gone, switches the player in a duel, clears what
// the last shot left behind, renews the special zids and goes on to BeginTurn2. A replay stops
// here and goes straight to the level's end state.
void LogicMgr::BeginTurn(bool switchPlayer)
{
    if (mBoard->GetCharacters())
        mBoard->GetCharacters()->SetYinYangEye(false);
    if (mReplaying) {
        SetState(LOGICSTATE_LEVELDONE);
        return;
    }
    if (FieldDriver* driver = GetGameServices().mDriver.get())
        driver->BeforeDraws(*mBoard, FieldDriver::DRAW_TURN);
    // A duel goes on while either player still has a ball.
    const bool ballsOut = mDuel ? (mBalls[0] <= 0 && mBalls[1] <= 0) : mBalls[0] <= 0;
    if (ballsOut) {
        DoLevelDone();
        return;
    }
    // A touch still held from the last shot would keep the flippers up into the new turn, so they
    // are released first.
    if (mShotTouchHeld) {
        if (HasPowerTurns(POWERUP_FLIPPERS))
            FlipperClick(false);
        mShotTouchHeld = false;
    }
    if (mDuel) {
        const float angle = mOtherAimAngle;
        if (switchPlayer) {
            // The waiting player's angle was copied just above, so this can store the leaving
            // player's aim in its place for the next switch.
            mOtherAimAngle = mBoard->GetGun() ? mBoard->GetGun()->mAngle : 0.0f;
            mCurPlayer = 1 - mCurPlayer;
            // A player without balls is passed over and the turn goes back. The check at the top
            // has made sure that one of the two has a ball left.
            if (mBalls[mCurPlayer] <= 0)
                mCurPlayer = 1 - mCurPlayer;
        }
        SetGunAngle(angle);
        if (mBoard->GetGun())
            mBoard->GetGun()->SetAngle(angle, false);
        mBoard->GetOverlay()->SetNumBalls(mBalls[mCurPlayer]);
    }
    // The character depends on mCurPlayer, so this has to follow the switch above.
    if (mBoard->GetCharacters())
        mBoard->GetCharacters()->SetCurCharacter(mCharacter[mCurPlayer]);
    if (mDuel && switchPlayer)
        mBoard->GetOverlay()->UpdateInterfaceColor();
    DoBeginTurnText();
    mTipPending = true;
    // The sign marks a streak that has yet to be renewed. A streak of 2 becomes -2 at the start of
    // this turn; if it is still negative when the next turn starts, it falls to 0.
    if (mDuel || mFreeBallStreak < 0)
        mFreeBallStreak = 0;
    else
        mFreeBallStreak = -mFreeBallStreak;

    mGunLoadState = 0;
    mShotScore = 0;
    mShotZidPoints = 0;
    mStyleScore = 0;
    mTallyTextId = 0;
    mRemovePegsCountdown = 0;
    mPendingRemoveSteps = 0;
    mRemovedZidCount = 0;
    mSlotMachineContext = 0;
    mHitGoalZid = false;
    mGotFreeBall = false;
    mShotScoreFreeBall = false;
    mShotExtenderPending = false;
    mShowFlipHint = false;
    mTripleScore = false;
    mMagicHat = false;
    mFeverSlow = false;
    mZenTrail = false;
    if (mBoard->GetGun())
        mBoard->GetGun()->mZenGuide = false;
    mLastZidPos = TandoVector2(320.0f, 240.0f);
    mLastBallPos = TandoVector2(320.0f, 240.0f);

    ActivatePowerups();
    // The score zid is renewed only if the last shot hit something, and the count is cleared so
    // that this happens once.
    if (mPegsHitCount > 0) {
        mPegsHitCount = 0;
        MakeScoreZid();
    }
    if (mPowerupZidHit) {
        mPowerupZidHit = false;
        // Each new power zid uses up one of the extras; once they are gone, a hit one is not
        // replaced.
        if (mExtraPowerupPegs > 0) {
            --mExtraPowerupPegs;
            MakePowerupZid();
        }
    }
    // This must come after the reset of mZenTrail above, which would otherwise undo it.
    if (HasPowerTurns(POWERUP_ZENBALL))
        mZenTrail = true;
    CalcCornerDisplay();
    BeginTurn2();
}

// Undoes the count BeginShot made for the current player, without going below zero.
void LogicMgr::TakeBackShot()
{
    if (mGameStats[mCurPlayer].mShots > 0)
        --mGameStats[mCurPlayer].mShots;
}

void LogicMgr::BallDelivered()
{
    // 1 while the overlay loads; from 2 the frames until the fire hint count.
    mGunLoadState = 2;
}

// Puts the turn into its aiming state with a fresh ball. The loading state is 1 from here until
// BallDelivered sets it to 2, and UpdatePreShot does not count while it is 1. A replay gets no
// aiming state at all.
void LogicMgr::BeginTurn2()
{
    if (mReplaying) {
        SetState(LOGICSTATE_NONE);
        return;
    }
    if (mBoard->GetSearch())
        mBoard->GetSearch()->Clear();
    SetState(LOGICSTATE_PRESHOT);
    ActivateFreeBall(true);
    mTripleCounter = 0;
    mSpareCountdown = 0;
    mScoreTextId = 0;
    mStyleTextId = 0;
    mShotFrames = 0;
    mFreeBallTextId = 0;
    mFlipperZidHits = 0;
    mMultStepCount = 0;
    mComputerTapFrame = -1;
    mKillBallRequest = false;
    mKillTapUsed = false;
    mShotTouchHeld = false;
    mNoTapThisTurn = true;
    mGunLoadState = 1;
    mFireWhenLoaded = false;
    mBoard->Reload();
    mBoard->GetOverlay()->LoadGun();
    // The power looks are set after the reload. The two checks are independent, so a shot can be
    // electrified and a fireball at once.
    if (mBoard->GetGun()) {
        if (HasPowerTurns(POWERUP_CHAINLIGHTNING))
            mBoard->GetGun()->SetElectrified(true);
        if (HasPowerTurns(POWERUP_FIREBALL))
            mBoard->GetGun()->SetFireball(true);
    }
    if (mWearHat)
        SetWearHat(true);
}

// Runs the aiming phase: hints on the board, the wait for the launcher to load, and the start of
// the computer's search. It only asks for a shot through mFireRequested; UpdateGun carries the
// shot out.
void LogicMgr::UpdatePreShot()
{
    PlayHost* host = mBoard->GetHost();
    const int maxLevel = host ? host->FurthestLevel() : 0;
    const int shots = mGameStats[0].mShots;
    const bool earlyLevel = maxLevel == 0 || maxLevel == 1;
    // The exact frame match makes the hint run once per turn, at frame 50 before the level's first
    // shot and at frame 140 after it.
    if ((mStateFrame == TURN_ZID_HINT_FIRST_AT && shots == 0) || (mStateFrame == TURN_ZID_HINT_AT && shots > 0)) {
        int count = 2;
        int kind = ZIDTYPE_GOAL;
        if (host && host->OnFurthestLevel() && shots == 0) {
            if (earlyLevel) {
                count = 5;
            } else if (maxLevel == 2 || (maxLevel % 5 == 0 && maxLevel >= 5 && maxLevel <= 25)) {
                // On the furthest level reached, the power zids blink instead of the goals when
                // that level is 2, 5, 10, 15, 20 or 25, and level 3 picks the score zids.
                kind = ZIDTYPE_POWERUP;
                count = 5;
            } else if (maxLevel == 3) {
                kind = ZIDTYPE_SCORE;
                count = 5;
            }
        } else if (earlyLevel) {
            count = 5;
        }
        // With more than ten goals left their blinking is left out, except before the first shot
        // of levels 0 and 1. Power and score zids are never held back.
        const bool quiet = kind == ZIDTYPE_GOAL && mGoalPegsLeft.size() > 10 && (!earlyLevel || shots > 0);
        if (!quiet) {
            for (SmartPtr<PhysObj>& peg : mPegs) {
                if (peg->mVisible && peg->mZidInfo && peg->mZidInfo->mZidType == kind)
                    peg->mZidInfo->DoFlashBlink(count);
            }
        }
    }
    if (mStateFrame == TURN_GOAL_FLASH_AT && mGoalPegsLeft.size() <= 6) {
        for (const SmartPtr<PhysObj>& peg : mGoalPegsLeft) {
            if (peg->mZidInfo && !peg->mZidInfo->mHit)
                peg->mZidInfo->DoFlash(1);
        }
    }
    if (mGunLoadState > 1) {
        ++mGunLoadState;
        // From 2 the count takes 28 updates to reach 30. It then drops to 0, which stops the
        // counting until the next ball.
        if (mGunLoadState >= TURN_GUN_LOAD) {
            mGunLoadState = 0;
            // A request to fire made while loading is carried out now instead of showing the hint.
            // In the computer's turn it is dropped, as its shots come from the search.
            if (mFireWhenLoaded && !IsComputerTurn()) {
                mFireRequested = true;
                mBoard->ShowFireHint(false);
            } else {
                mBoard->ShowFireHint(true);
            }
            mFireWhenLoaded = false;
        }
    }
    if (FieldDriver* driver = GetGameServices().mDriver.get())
        driver->WhileAiming(*mBoard);
    if (IsComputerTurn() && mBoard->GetSearch()) {
        const int thinkDelay = mBoard->SyncPoints().empty() ? COMPUTER_THINK_DELAY : COMPUTER_THINK_DELAY_SYNCED;
        // A handed-over shot waits for its countdown: no second search then.
        const bool firing = mFireRequested || mFirePending || mFireCountdown > 0;
        if (mStateFrame >= thinkDelay && !mBoard->GetSearch()->IsThinking() && !firing) {
            mBoard->GetSearch()->SetAimDelay(TURN_COMPUTER_AIM_DELAY);
            mBoard->GetSearch()->SetStepsPerFrame(1);
            mBoard->GetSearch()->SetSkillLevel(mComputerSkill[mCurPlayer]);
            mBoard->GetSearch()->BeginThinking(false, 0.0f, 0, -1);
        }
    }
}

// Turns the launcher towards the aim and takes a shot from request to release. A request sets
// mFirePending and a countdown of 8; on the eighth update after it, the ball is due. If the
// launcher can't fire then, or the step is skipped by slow motion, the shot stays pending and is
// tried again.
LogicMgr::Launch LogicMgr::UpdateGun(TPoint<int> screenTouch)
{
    Gun* gun = mBoard->GetGun();
    if (!gun)
        return Launch::None;
    // In a replay the touch position must not change the aim, so the angle is left alone. With a
    // dialog up, the change is used up without a new angle.
    if (mAimPointChanged && !mReplaying) {
        mAimPointChanged = false;
        if (!mBoard->IsDialogUp())
            CalcGunAngle(false);
    }
    // Measured before SetAngle is called, so that it holds the distance still to turn; its size
    // sets the ember rate below.
    const float turn = CalcAngleDiff(gun->mTargetAngle, mAimAngle);
    const bool turned = gun->SetAngle(mAimAngle, false);
    if (turned && gun->CanFire() && HasPowerTurns(POWERUP_FIREBALL) && mState == LOGICSTATE_PRESHOT) {
        // Embers trail a turning fireball, fewer for a small turn.
        const int interval = std::fabs(turn) < 0.05235988f ? TURN_EMBER_INTERVAL_SLOW : TURN_EMBER_INTERVAL;
        // 0.05235988 radians are 3 degrees: below that an ember comes every 10 updates, otherwise
        // every 5.
        if (mStateFrame % interval == 0) {
            Effect* ember = mBoard->GetEffectMgr()->AddEffect(FireballEmber, gun->mBall->mX, gun->mBall->mY, 0, true);
            ember->mEndTick = TURN_EMBER_LIFE;
            ember->mGravity = mBoard->GetGravity() * 0.5f;
        }
    }
    if (gun->mBall && gun->mBall->mElectrified)
        mGuideTarget = gun->TryFindCollisionZid();
    else
        mGuideTarget = nullptr;

    if (mFireCountdown > 0) {
        --mFireCountdown;
        // Further requests during the countdown are thrown away, so one shot can't queue a second.
        mFireRequested = false;
    } else if (mFireRequested) {
        mFireRequested = false;
        mFirePending = true;
        mFireTouchX = screenTouch.mX;
        mFireTouchY = screenTouch.mY;
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_CANNONCOCK, 1);
        // The zen ball skips the countdown and falls through to the check below, which can pass in
        // the same update.
        if (!HasPowerTurns(POWERUP_ZENBALL)) {
            mFireCountdown = TURN_FIRE_COUNTDOWN;
            mStealthHelperDone = CheckDoStealthHelperShot();
            return Launch::None;
        }
    }

    if (mFireCountdown == 0 && mFirePending && gun->CanFire() && !mBoard->IsSlowMoSkipStep() &&
        mState != LOGICSTATE_ZENSHOT) {
        mShowClickMarker = gun->NeedDrawMouseClick();
        // The zen shot returns with mFirePending still set. The test for LOGICSTATE_ZENSHOT above
        // is what keeps this branch from running again on the following updates.
        if (HasPowerTurns(POWERUP_ZENBALL)) {
            SetState(LOGICSTATE_ZENSHOT);
            gun->SetDoBouncyGuide(true);
            gun->mZenGuide = true;
            gun->SetAngle(mAimAngle, true);
            // The board hands the launcher the zen state and draws its guide.
            mFireFlag = false;
            return Launch::ZenAim;
        }
        mFirePending = false;
        mFireRequested = false;
        mFireCountdown = 0;
        return Launch::Ball;
    }
    return Launch::None;
}

void LogicMgr::BallLaunched(Ball* ball)
{
    Gun* gun = mBoard->GetGun();
    // When the helper took part in this shot, the launcher is brought to mAimAngle first, since
    // the blast below uses its angle.
    if (mStealthHelperDone)
        gun->SetAngle(mAimAngle, true);
    mAimDelta = 0.0f;
    const bool hot = ball->mFireball || ball->mElectrified;
    mBoard->GetSoundMgr()->AddSound(hot ? Res().SOUND_FIREBALLSHOT : Res().SOUND_CANNONSHOT, 1);
    mBoard->GetEffectMgr()->AddCannonBlast(ball->mX, ball->mY, gun->mAngle);
    mFireFlag = false;
}

// Turns the aiming turn into a running shot: it counts the shot, uses up a ball, and clears the
// hints, texts and logs that belong to the turn before it.
void LogicMgr::BeginShot()
{
    mRicocheted = false;
    mMissedTapTarget = false;
    mDunroShown = false;
    mKillBallRequest = false;
    // The -1000 lies far before frame 0, so the first style shot can't pass for a close follower
    // of an earlier one. The flipper stamp below starts the same way.
    mLastStyleFrame = -1000;
    mLastStyleX = 0.0f;
    mLastStyleY = 0.0f;
    mStyleRepeatCount = 0;
    SetState(LOGICSTATE_SHOT);
    mZidHitLog.clear();
    mGameStats[mCurPlayer].mShots += 1;
    for (const SmartPtr<PhysObj>& peg : mGoalPegsLeft) {
        // Only blinking hints are stopped; goals with another kind of flash finish it.
        if (peg->mZidInfo && peg->mZidInfo->mFlashKind == ZidInfo::FLASH_BLINK) {
            peg->mZidInfo->mFlashCounter = 0;
            peg->mZidInfo->mFlashKind = 0;
        }
    }
    // This also takes down a tip, because DoBeginTurnTip stores its id in the same member.
    if (mTurnTextId != 0) {
        mBoard->GetFloatingTextMgr()->EraseText(mTurnTextId);
        mTurnTextId = 0;
    }
    IncNumBalls(-1, 0, true);
    mFlipperStamp = -1000;
    mFlipperHold = -1;
    mSlotResult[0] = mSlotResult[1] = -1;
    if (FieldDriver* driver = GetGameServices().mDriver.get())
        driver->BeforeDraws(*mBoard, FieldDriver::DRAW_SHOT);
    // The driver is called just before these draws. Their order matters, as another draw in
    // between would change both values for the same random sequence.
    mShotRand1 = Rand();
    mShotRand2 = Rand();
    // UpdateAim plays a replay's clicks from this log, so they have to be filled in after this
    // call.
    mClickLog.clear();
    mBallPosLog.clear();
}

} // namespace Tando
