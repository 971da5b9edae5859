/*
 * Holds the rules' life cycle: building them, putting values back to rest, starting a level and
 * shutting down. Both the constructor and InitLevel pass through Clear, the first with a full
 * reset and the second with a partial one that leaves game mode, scores, balls and characters
 * standing. InitLevel then deals balls, assigns peg roles, settles the starter, applies the
 * trophy's modifiers and hands over to BeginInitLevel. Mode, characters and goals therefore have
 * to be set before InitLevel runs. Clear tolerates a null board, but InitLevel does not.
 */
#include "Galvor/Rules/LogicMgr.h"

#include <algorithm>
#include <vector>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Field/FieldDriver.h"
#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesEffectHost.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

LogicMgr::LogicMgr(PlayField* board)
    : mStyleShotCounts(NUM_STYLESHOTS, 0),
      mBoard(board)
{
    mGrantedPower[0] = mGrantedPower[1] = 0;
    mWearHat = false;
    mDuelRulesShown = false;
    mSlowMoSound = nullptr;
    mSighSound = nullptr;
    mLightningOrb = new LightningOrb(this);
    mEffectHost = new RulesEffectHost(this);
    mLightningOrb->SetHost(mEffectHost);
    if (mBoard && mBoard->GetEffectMgr())
        mBoard->GetEffectMgr()->SetHost(mEffectHost);
    // Has to stay last: Clear calls Reset on the lightning orb without a null check, so the orb
    // must already exist.
    Clear(true, false);
}

// The board must still be alive here, because its effect manager and sound manager are both
// reached through it.
LogicMgr::~LogicMgr()
{
    delete mLightningOrb;
    mLightningOrb = nullptr;
    // Detaches the host only if it is still this object's own; a host installed by someone else
    // since then stays in place.
    if (mBoard && mBoard->GetEffectMgr() && mBoard->GetEffectMgr()->GetHost() == mEffectHost)
        mBoard->GetEffectMgr()->SetHost(nullptr);
    delete mEffectHost;
    mEffectHost = nullptr;
    KillSlowMoSound();
    KillSighSound();
}

// keepPegs spares the peg list, the two sets of pegs left and the score zid, while the hit pegs
// and the shot logs are emptied either way. The current player also drops to 0 in both modes, so a
// caller that needs it must save it first.
void LogicMgr::Clear(bool fullReset, bool keepPegs)
{
    SetState(LOGICSTATE_NONE);
    mLightningOrb->Reset();
    mGuideTarget = nullptr;
    // Refilled rather than cleared, so the vector keeps its NUM_STYLESHOTS entries.
    std::fill(mStyleShotCounts.begin(), mStyleShotCounts.end(), 0);
    // Rules made without a field (as the constructor allows) have no gravity
    // to restore.
    if (mBoard)
        mBoard->SetGravity(PhysObj::mDefaultGravity);

    // Every value of the turn, the shot and the level goes back to rest; the
    // per-player values of a game change only with a full reset below.
    mRemovePegsCountdown = 0;
    mPendingRemoveSteps = 0;
    mRemovedZidCount = 0;
    mShotFrames = 0;
    mShotRand1 = 0;
    mShotRand2 = 0;
    mHitGoalZid = false;
    mGotFreeBall = false;
    mShotScoreFreeBall = false;
    mTotalMissShown = false;
    mPowerupZidHit = false;
    mKillTapUsed = false;
    mShotTouchHeld = false;
    mAimPointChanged = false;
    mShowFlipHint = false;
    mDuelRulesShown = false;
    mRicocheted = false;
    mShowClickMarker = false;
    mMissedTapTarget = false;
    mTripleScore = false;
    mMagicHat = false;
    mFirePending = false;
    mFireRequested = false;
    mFireWhenLoaded = false;
    mFireFlag = false;
    mReplaying = false;
    mFever = false;
    mKillBallRequest = false;
    mShotExtenderPending = false;
    mNoTapThisTurn = false;
    mFeverSlow = false;
    mClearedAllPegs = false;
    mEndRewardWait = false;
    mDunroShown = false;
    mFlipperSpaceCleared = false;
    mIntroSkipped = false;
    mZidHitFlag = false;
    mTipPending = false;
    mExtraPowerupPegs = 0;
    mIntroCountdown = 0;
    mTurnTextId = 0;
    mScoreTextId = 0;
    mStyleTextId = 0;
    mFreeBallTextId = 0;
    mFlipperZidHits = 0;
    mMultStepCount = 0;
    mSlotMachineContext = 0;
    mWheelStep = GetBaseMouseWheelMove();
    mCornerText.clear();
    mAimX = 400;
    mAimY = 300;
    mOtherAimAngle = THREE_HALF_PI_F; // 270 degrees
    mFireTouchX = 0;
    mFireTouchY = 0;
    mAimAngle = 0.0f;
    mAimDelta = 0.0f;
    mTapDelay = 0;
    mFireCountdown = 0;
    mShotScore = 0;
    mShotZidPoints = 0;
    mStyleScore = 0;
    mStyleScoreTotal = 0;
    mScoreMult = 0;
    mMusicIntensity = 0;
    mTallyTextId = 0;
    mPegsDownCount = 0;
    mCurPlayer = 0;
    mPegsHitCount = 0;
    mBucketRadiusTarget = 0;
    mGunLoadState = 0;
    mFlipperStamp = 0;
    mFlipperHold = 0;
    mComputerTapFrame = 0;
    mNudgeFrames = 0;
    mSlotResult[0] = mSlotResult[1] = -1;
    mSpareCountdown = 0;
    mTripleCounter = 0;
    mMaxStage = 0;
    mLevelReplay = 0;
    mFeverTallyShown = 0;
    mFeverTallyDelay = 0;
    mFeverStartFrame = 0;
    mFreeBallStreak = 0;
    mDuelStyleRepeat = 0;
    mLastZidPos = TandoVector2(0.0f, 0.0f);
    mLastBallPos = TandoVector2(0.0f, 0.0f);

    KillSlowMoSound();
    KillSighSound();

    if (!keepPegs) {
        mScoreZid = nullptr;
        mPegs.clear();
        mGoalPegsLeft.clear();
        mOtherPegsLeft.clear();
    }
    mHitPegs.clear();
    mLevelStats.Clear();
    mClickLog.clear();
    mZidHitLog.clear();
    mBallPosLog.clear();
    // Clearing a vector keeps its capacity, so the room is allocated on the first reset and later
    // calls find it there. Logging up to that many positions then never reallocates in mid-shot.
    mBallPosLog.reserve(MAX_BALL_POS_LOG);

    for (int p = 0; p < NUM_POWERUPS; ++p)
        mPowerTurns[p][0] = mPowerTurns[p][1] = 0;
    mTriplerTurns[0] = mTriplerTurns[1] = 0;
    mHatTurns[0] = mHatTurns[1] = 0;
    mGameStats[0].Reset();
    mGameStats[1].Reset();

    if (fullReset) {
        std::fill(std::begin(mStyleGoals), std::end(mStyleGoals), 0);
        mClearAll = false;
        mDuel = false;
        for (int p = 0; p < 2; ++p) {
            mScore[p] = 0;
            mLevelStartScore[p] = 0;
            mBalls[p] = 0;
            mCharacter[p] = 0;
            mCharacterPower[p] = 1;
            mComputer[p] = false;
            mComputerSkill[p] = 0;
        }
        mPlayerName[0] = RulesTextNarrow(497, L"Player1");
        mPlayerName[1] = RulesTextNarrow(498, L"Player2");
        mGoalZidCount = 0;
    } else {
        // The score carried into the level becomes its baseline: a player arriving with 25000 gets
        // a level start score of 25000. InitLevel zeroes both again for a new game.
        mLevelStartScore[0] = mScore[0];
        mLevelStartScore[1] = mScore[1];
    }

    mTipPending = false;
    mZenValue = -1;
    mZenFlag = false;
}

void LogicMgr::InitLevel(const LevelStart& start)
{
    const bool newGame = start.newGame;
    const bool pickStarter = start.pickStarter;
    const bool keepPegs = start.keepPegs;
    // Read before Clear sets the player to 0. Anything but 0 or 1 falls back to 0, since the value
    // indexes two-element arrays.
    const int remembered = (mCurPlayer == 0 || mCurPlayer == 1) ? mCurPlayer : 0;
    if (mBoard->GetSearch())
        mBoard->GetSearch()->Clear();
    Clear(false, keepPegs);

    PlayHost* host = mBoard->GetHost();
    if (host && host->Profile()) {
        mMaxStage = host->Profile()->GetmMaxStage();
        mLevelReplay = host->Profile()->GetmAdventureLevelReplay();
    }

    // Without a new game, balls and scores carry over, because the partial Clear leaves them
    // alone.
    if (newGame) {
        for (int p = 0; p < 2; ++p) {
            mBalls[p] = mDuel ? 6 : 10;
            mScore[p] = 0;
            mLevelStartScore[p] = 0;
        }
    }
    mBucketRadiusTarget = 0;

    if (keepPegs) {
        // Kept pegs still carry the state of earlier play in their zid info; objects without one
        // are skipped.
        for (SmartPtr<PhysObj>& peg : mPegs) {
            if (peg->mZidInfo)
                peg->mZidInfo->Reset();
        }
    } else {
        // The flippers go last in board order, keeping their own order.
        mBoard->MoveObjectsLast("flipper");
    }

    CalcGunAngle(true);

    if (FieldDriver* driver = GetGameServices().mDriver.get())
        driver->BeforeDraws(*mBoard, FieldDriver::DRAW_LEVEL);
    if (!keepPegs && !mBoard->EditingLevel()) {
        MakeGoalPegs();
        MakeScoreZid();
        MakePowerupZid();
    }

    // Counted only once the goal pegs are settled, as the multiplier and the music both follow
    // from this number.
    const int goals = static_cast<int>(mGoalPegsLeft.size());
    mScoreMult = CalcScoreMult(goals);
    mMusicIntensity = CalcMusicIntensity(goals);
    mExtraPowerupPegs = mDuel ? 1 : 0;
    mFever = false;
    mKillBallRequest = false;

    if (!mDuel) {
        mCurPlayer = 0;
    } else if (!pickStarter) {
        mCurPlayer = remembered;
    } else {
        // The first duel's starter is random; from then on they alternate.
        int starter = Rand() % 2;
        PlayMemory& memory = mBoard->Memory();
        // Suppose player 0 started last and the count is 1. A draw of 0 raises the count to 2 and
        // is flipped to 1; a draw of 1 stands. Player 1 starts either way.
        if (starter == memory.mLastStarter) {
            ++memory.mLastStarterCount;
            if (memory.mLastStarterCount > 1)
                starter = 1 - starter;
        }
        // Tested separately, not as an else, so that a flipped starter is recorded too and the
        // count returns from 2 to 1.
        if (starter != memory.mLastStarter) {
            memory.mLastStarterCount = 1;
            memory.mLastStarter = starter;
        }
        mCurPlayer = starter;
    }

    TrophyInfo* trophy = mBoard->GetTrophy();
    ActivateFreeBallCover(trophy && trophy->mFreeballCovered);
    mBoard->GetOverlay()->SettleDown();
    if (mBoard->GetCharacters())
        mBoard->GetCharacters()->SetCurCharacter(mCharacter[mCurPlayer]);

    if (!mPegs.empty()) {
        // Here the display starts empty and the balls are added to it, six for a new duel;
        // otherwise the count is simply set.
        if (newGame || mBoard->IsBallDrop()) {
            mBoard->GetOverlay()->SetNumBalls(0);
            mBoard->GetOverlay()->AddTopBalls(mBalls[mCurPlayer]);
        } else {
            mBoard->GetOverlay()->SetNumBalls(mBalls[mCurPlayer]);
        }
    }

    // Halves the holes' scores in place, so a second pass over the same objects would halve them
    // again: 1000, 500, 250. ReInitLevel avoids that by passing pickStarter as false.
    if (mDuel && pickStarter) {
        for (const SmartPtr<PhysObj>& obj : mBoard->Objects()) {
            if (obj->mType == PHYSOBJ_TYPE_HOLE && obj->mId == "fever")
                static_cast<Hole*>(obj.get())->mScore /= 2;
        }
    }

    if (trophy && !mReplaying) {
        for (int p = 0; p < NUM_POWERUPS; ++p) {
            // Power turns go to both players, whereas the hat and tripler turns below go only to
            // the starter, which is why this block follows the choice of player.
            mPowerTurns[p][0] += trophy->mPowerTurns[p];
            mPowerTurns[p][1] += trophy->mPowerTurns[p];
        }
        // Clear has restored the default gravity, so the factor does not build up from level to
        // level.
        if (trophy->mGravityFactor != 1.0f)
            mBoard->SetGravity(mBoard->GetGravity() * trophy->mGravityFactor);
        if (trophy->mSpeedFactor != 1.0f && mBoard->GetGun())
            mBoard->GetGun()->mSpeed *= trophy->mSpeedFactor;
        mHatTurns[mCurPlayer] += trophy->mHatTurns;
        mTriplerTurns[mCurPlayer] += trophy->mTriplerTurns;
        // Runs after the power pegs were assigned, turning them back into normal ones.
        if (trophy->mNoPowerupPegs) {
            for (SmartPtr<PhysObj>& peg : mPegs) {
                if (peg->mZidInfo && peg->mZidInfo->mZidType == ZIDTYPE_POWERUP)
                    peg->SetZidType(ZIDTYPE_NORMAL);
            }
        }
    }

    // Comes last so that the intro begins with balls, starter and powers already in place.
    BeginInitLevel();
}

// Restarts on the same pegs with fresh balls and zero scores. No peg roles are drawn again, and a
// duel keeps its current player.
void LogicMgr::ReInitLevel()
{
    InitLevel({.newGame = true, .pickStarter = false, .keepPegs = true});
}

void LogicMgr::SetCharacters(int first, int second)
{
    mCharacter[0] = first;
    mCharacter[1] = second;
    if (mBoard->GetCharacters())
        mBoard->GetCharacters()->SetCurCharacter(mCharacter[mCurPlayer]);
}

// The goals survive InitLevel's partial Clear but are zeroed by a full one.
void LogicMgr::SetStyleGoals(const int (&goals)[NUM_STYLESHOTS])
{
    std::copy(std::begin(goals), std::end(goals), std::begin(mStyleGoals));
}

// A negative count takes balls away without telling the overlay. The delay matters only for a ball
// added from the bottom.
void LogicMgr::IncNumBalls(int count, int delay, bool fromBottom)
{
    mBalls[mCurPlayer] += count;
    if (count > 0) {
        if (fromBottom)
            mBoard->GetOverlay()->AddBottomBall(delay);
        else
            mBoard->GetOverlay()->AddTopBalls(count);
    }
    // Taking 3 from a player with 1 ball gives -2, which is stored as 0.
    if (mBalls[mCurPlayer] < 0)
        mBalls[mCurPlayer] = 0;
}

// Nulling the pointer makes repeated calls harmless, which matters as both Clear and the
// destructor call this.
void LogicMgr::KillSlowMoSound()
{
    if (mSlowMoSound) {
        mSlowMoSound->Release();
        mSlowMoSound = nullptr;
    }
}

// With a sound manager the instance is handed over to fade and is not released here; without one
// it is stopped and released on the spot.
void LogicMgr::KillSighSound()
{
    if (mSighSound) {
        if (mBoard && mBoard->GetSoundMgr()) {
            mBoard->GetSoundMgr()->AddFadeSound(mSighSound);
        } else {
            mSighSound->Stop();
            mSighSound->Release();
        }
        mSighSound = nullptr;
    }
}

} // namespace Tando
