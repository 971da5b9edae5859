/*
 * Opens the inner state of a LogicMgr to code outside the game through static functions that hold
 * no state of their own. Most are one-line accessors that hand back a reference to a single field,
 * so the same call serves to read and to assign. A write lands directly in the object and runs
 * none of its methods, so the caller must bring related fields into agreement. The last three
 * functions change several fields together where staging needs them to move as one.
 */
#pragma once

// What tests, benchmarks and fuzz targets reach of the rules beyond the
// game's own operations: to stage a turn resumed part-way and to read what a
// step left. Each accessor takes a LogicMgr, const or not, and returns the
// field itself.

#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

// The auto& parameter makes each accessor a template. A const LogicMgr yields a const reference
// and a plain one yields a writable reference, with no second overload. A field renamed in
// LogicMgr therefore shows up as a compile error just where its accessor is called, so build all
// the users after such a change. The three functions at the end are ordinary ones and are checked
// wherever this header is included.
struct LogicMgrStaging {
    // Assigning to the call, as in StateFrame(l) = 5, changes the field. Writing auto n =
    // StateFrame(l) takes a copy that later steps don't alter, while auto& n keeps following the
    // field. The reference must not outlive the LogicMgr.
    static auto& StateFrame(auto& l) { return l.mStateFrame; }
    static auto& RemovePegsCountdown(auto& l) { return l.mRemovePegsCountdown; }
    static auto& PendingRemoveSteps(auto& l) { return l.mPendingRemoveSteps; }
    static auto& RemovedZidCount(auto& l) { return l.mRemovedZidCount; }
    static auto& ShotFrames(auto& l) { return l.mShotFrames; }
    // The two values are separate fields, so a test that wants a repeatable shot state has to set
    // both.
    static auto& ShotRand1(auto& l) { return l.mShotRand1; }
    static auto& ShotRand2(auto& l) { return l.mShotRand2; }
    static auto& LastStyleFrame(auto& l) { return l.mLastStyleFrame; }
    static auto& HitGoalZid(auto& l) { return l.mHitGoalZid; }
    static auto& GotFreeBall(auto& l) { return l.mGotFreeBall; }
    static auto& ShotScoreFreeBall(auto& l) { return l.mShotScoreFreeBall; }
    static auto& TotalMissShown(auto& l) { return l.mTotalMissShown; }
    static auto& PowerupZidHit(auto& l) { return l.mPowerupZidHit; }
    static auto& ShotTouchHeld(auto& l) { return l.mShotTouchHeld; }
    static auto& AimPointChanged(auto& l) { return l.mAimPointChanged; }
    static auto& ShowFlipHint(auto& l) { return l.mShowFlipHint; }
    static auto& MissedTapTarget(auto& l) { return l.mMissedTapTarget; }
    // TripleScore, TripleCounter and TriplerTurns reach three different fields despite their
    // similar names; setting one leaves the other two alone.
    static auto& TripleScore(auto& l) { return l.mTripleScore; }
    static auto& MagicHat(auto& l) { return l.mMagicHat; }
    // FirePending, FireWhenLoaded and FireCountdown are likewise independent here, and a staged
    // shot needs each of them set to match.
    static auto& FirePending(auto& l) { return l.mFirePending; }
    static auto& FireWhenLoaded(auto& l) { return l.mFireWhenLoaded; }
    static auto& Fever(auto& l) { return l.mFever; }
    static auto& KillBallRequest(auto& l) { return l.mKillBallRequest; }
    static auto& ShotExtenderPending(auto& l) { return l.mShotExtenderPending; }
    static auto& NoTapThisTurn(auto& l) { return l.mNoTapThisTurn; }
    static auto& ClearedAllPegs(auto& l) { return l.mClearedAllPegs; }
    static auto& EndRewardWait(auto& l) { return l.mEndRewardWait; }
    static auto& DunroShown(auto& l) { return l.mDunroShown; }
    static auto& ZidHitFlag(auto& l) { return l.mZidHitFlag; }
    static auto& TurnTextId(auto& l) { return l.mTurnTextId; }
    static auto& ScoreTextId(auto& l) { return l.mScoreTextId; }
    static auto& StyleTextId(auto& l) { return l.mStyleTextId; }
    static auto& TriplerTurns(auto& l) { return l.mTriplerTurns; }
    static auto& HatTurns(auto& l) { return l.mHatTurns; }
    static auto& ZenValue(auto& l) { return l.mZenValue; }
    static auto& ZenFlag(auto& l) { return l.mZenFlag; }
    static auto& WheelStep(auto& l) { return l.mWheelStep; }
    static auto& CornerText(auto& l) { return l.mCornerText; }
    static auto& AimDelta(auto& l) { return l.mAimDelta; }
    static auto& AimAngle(auto& l) { return l.mAimAngle; }
    static auto& TapDelay(auto& l) { return l.mTapDelay; }
    static auto& FireCountdown(auto& l) { return l.mFireCountdown; }
    static auto& StyleGoals(auto& l) { return l.mStyleGoals; }
    static auto& StyleShotCounts(auto& l) { return l.mStyleShotCounts; }
    // The score fields aren't summed by these accessors: putting 500 into ShotScore leaves Score,
    // StyleScore and StyleScoreTotal at their old values.
    static auto& ShotScore(auto& l) { return l.mShotScore; }
    static auto& StyleScore(auto& l) { return l.mStyleScore; }
    static auto& StyleScoreTotal(auto& l) { return l.mStyleScoreTotal; }
    static auto& TallyTextId(auto& l) { return l.mTallyTextId; }
    static auto& PegsDownCount(auto& l) { return l.mPegsDownCount; }
    static auto& CurPlayer(auto& l) { return l.mCurPlayer; }
    static auto& Duel(auto& l) { return l.mDuel; }
    // This is a stored count, apart from the HitPegs container. Adding a peg there doesn't raise
    // it.
    static auto& PegsHitCount(auto& l) { return l.mPegsHitCount; }
    static auto& BucketRadiusTarget(auto& l) { return l.mBucketRadiusTarget; }
    static auto& GunLoadState(auto& l) { return l.mGunLoadState; }
    static auto& FlipperStamp(auto& l) { return l.mFlipperStamp; }
    static auto& FlipperHold(auto& l) { return l.mFlipperHold; }
    static auto& NudgeFrames(auto& l) { return l.mNudgeFrames; }
    static auto& SlotResult(auto& l) { return l.mSlotResult; }
    static auto& MaxStage(auto& l) { return l.mMaxStage; }
    static auto& LevelReplay(auto& l) { return l.mLevelReplay; }
    static auto& FeverTallyShown(auto& l) { return l.mFeverTallyShown; }
    static auto& FeverTallyDelay(auto& l) { return l.mFeverTallyDelay; }
    static auto& FeverStartFrame(auto& l) { return l.mFeverStartFrame; }
    static auto& ScoreZid(auto& l) { return l.mScoreZid; }
    static auto& Score(auto& l) { return l.mScore; }
    static auto& Character(auto& l) { return l.mCharacter; }
    static auto& GrantedPower(auto& l) { return l.mGrantedPower; }
    static auto& PowerTurns(auto& l) { return l.mPowerTurns; }
    // The accessor's name differs from its field's, so a search for the field must use mGameStats.
    // LevelStatistics, LeftGoalPegs and LeftOtherPegs differ from theirs in the same way.
    static auto& PlayerStats(auto& l) { return l.mGameStats; }
    static auto& FreeBallStreak(auto& l) { return l.mFreeBallStreak; }
    static auto& DuelStyleRepeat(auto& l) { return l.mDuelStyleRepeat; }
    static auto& LevelStartScore(auto& l) { return l.mLevelStartScore; }
    static auto& LastZidPos(auto& l) { return l.mLastZidPos; }
    static auto& LastBallPos(auto& l) { return l.mLastBallPos; }
    // These peg accessors give the live containers, not snapshots. Copy one before a step if the
    // test compares before and after, and don't hold iterators across a step that may remove pegs.
    static auto& Pegs(auto& l) { return l.mPegs; }
    static auto& HitPegs(auto& l) { return l.mHitPegs; }
    static auto& LeftGoalPegs(auto& l) { return l.mGoalPegsLeft; }
    static auto& LeftOtherPegs(auto& l) { return l.mOtherPegsLeft; }
    static auto& LevelStatistics(auto& l) { return l.mLevelStats; }
    static auto& GuideTarget(auto& l) { return l.mGuideTarget; }
    // The logs are live as well: a reference taken before a step shows the entries added by it, so
    // a comparison needs a copy or a remembered size.
    static auto& ZidHitLog(auto& l) { return l.mZidHitLog; }
    static auto& ClickLog(auto& l) { return l.mClickLog; }
    static auto& BallPosLog(auto& l) { return l.mBallPosLog; }
    static auto& SlowMoSound(auto& l) { return l.mSlowMoSound; }
    static auto& SighSound(auto& l) { return l.mSighSound; }
    // The one accessor here whose field lacks the usual m prefix.
    static auto& ExploderDepth(auto& l) { return l.aDoExploderCount; }
    static auto& DuelRulesShown(auto& l) { return l.mDuelRulesShown; }
    static auto& Ricocheted(auto& l) { return l.mRicocheted; }
    static auto& FeverSlow(auto& l) { return l.mFeverSlow; }
    static auto& FlipperSpaceCleared(auto& l) { return l.mFlipperSpaceCleared; }
    static auto& IntroSkipped(auto& l) { return l.mIntroSkipped; }
    static auto& TipPending(auto& l) { return l.mTipPending; }
    static auto& ExtraPowerupPegs(auto& l) { return l.mExtraPowerupPegs; }
    static auto& IntroCountdown(auto& l) { return l.mIntroCountdown; }
    static auto& FreeBallTextId(auto& l) { return l.mFreeBallTextId; }
    static auto& FlipperZidHits(auto& l) { return l.mFlipperZidHits; }
    static auto& MultStepCount(auto& l) { return l.mMultStepCount; }
    // Setting AimX or AimY doesn't work out AimAngle again, nor the reverse; a staged aim must
    // supply values that agree.
    static auto& AimX(auto& l) { return l.mAimX; }
    static auto& AimY(auto& l) { return l.mAimY; }
    static auto& OtherAimAngle(auto& l) { return l.mOtherAimAngle; }
    static auto& ShotZidPoints(auto& l) { return l.mShotZidPoints; }
    static auto& ScoreMult(auto& l) { return l.mScoreMult; }
    static auto& TripleCounter(auto& l) { return l.mTripleCounter; }

    // Takes a peg out of those left, whatever its kind; by value, as it may
    // be one of theirs.
    static void RemoveLeftPeg(LogicMgr& l, SmartPtr<PhysObj> peg)
    {
        // Both containers are tried because the caller needn't know the peg's kind; erasing a peg
        // that isn't there changes nothing. If the caller passes an element of the first
        // container, the first erase destroys that element, and the copy is what still names the
        // peg for the second. The peg stays in mPegs.
        l.mGoalPegsLeft.erase(peg);
        l.mOtherPegsLeft.erase(peg);
    }
    // Forgets the level's pegs and those left.
    static void ClearPegs(LogicMgr& l)
    {
        // All three go together so that no peg counts as left without being among the level's
        // pegs. HitPegs and the stored counts such as PegsHitCount keep their contents, so a test
        // that wants them empty resets them itself.
        l.mPegs.clear();
        l.mGoalPegsLeft.clear();
        l.mOtherPegsLeft.clear();
    }
    // The shot was fired by a tap at this screen point, marked where it landed.
    static void MarkFireTouch(LogicMgr& l, int x, int y)
    {
        // The flag and the point are set together, so the marker isn't turned on with coordinates
        // from an earlier shot. The coordinates are stored as given, with no range check or
        // conversion, and these three fields have no accessor of their own above.
        l.mShowClickMarker = true;
        l.mFireTouchX = x;
        l.mFireTouchY = y;
    }
};

} // namespace Tando
