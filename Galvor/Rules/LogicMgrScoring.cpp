// Points: the level score, the shot score with its free-ball marks, the
// multiplier and music intensity by goal pegs left, and the zid counts.

#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/GameStats.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

namespace {

// The marks run upwards, and a mark's index also picks its sound and its slot in mFreeBalls.
const int SHOT_SCORE_MARKS[3] = {25000, 75000, 125000};

} // namespace

void LogicMgr::IncScore(int amount, bool settle)
{
    int& score = mScore[mCurPlayer];
    // The loss is cut so the score stops at zero: at 300 points an amount of -500 becomes -300.
    // The cut amount is also what goes to AddPlayerOneScore, so both totals move alike.
    if (amount < 0 && score + amount < 0)
        amount = -score;
    score += amount;
    if (mCurPlayer == 0)
        mBoard->AddPlayerOneScore(amount);
    if (settle)
        mBoard->GetOverlay()->SettleDown();
}

void LogicMgr::IncShotScore(int amount)
{
    // A mark pays only in the call that crosses it. A step from 70000 to 130000 passes 75000 and
    // 125000, so it pays twice.
    const int old = mShotScore;
    mShotScore += amount;
    if (ClearedLevel(false))
        return;
    for (int i = 0; i < 3; ++i) {
        const int mark = SHOT_SCORE_MARKS[i];
        if (mShotScore < mark || old >= mark)
            continue;
        mBoard->GetOverlay()->SetFreeBallPeak(mShotScore);
        mBoard->GetOverlay()->DoShotMeterBlink();
        const bool give = !(mBoard->mTrophy && mBoard->mTrophy->mNoFreeballs);
        // A duel turns the mark into a style shot. Its points go to mStyleScore, so they cannot
        // set off another mark here.
        if (mDuel)
            DoStyleShot(100.0f, 88.0f, MegaShot, nullptr);
        else if (give)
            IncNumBalls(1, 0, false);
        if (give) {
            // The three mark sounds have consecutive ids.
            mBoard->GetSoundMgr()->AddSound(Res().SOUND_EXTRABALL + i, 1);
            mGameStats[mCurPlayer].mFreeBalls[i + 1] += 1;
            mShotScoreFreeBall = true;
        }
    }
}

// The bands are tested from the top, so the first match wins: with 10 pegs left the tests for 16
// and 11 fail and the result is 3.
int LogicMgr::CalcScoreMult(int goalPegsLeft)
{
    if (goalPegsLeft >= 16)
        return 1;
    if (goalPegsLeft >= 11)
        return 2;
    if (goalPegsLeft >= 7)
        return 3;
    if (goalPegsLeft >= 4)
        return 5;
    if (goalPegsLeft >= 1)
        return 10;
    return mClearAll ? 10 : 100;
}

// Below 21 pegs the steps share their limits with CalcScoreMult, so music and multiplier change on
// the same peg. Zero pegs also gives 6.
int LogicMgr::CalcMusicIntensity(int goalPegsLeft)
{
    if (goalPegsLeft >= 21)
        return 1;
    if (goalPegsLeft >= 16)
        return 2;
    if (goalPegsLeft >= 11)
        return 3;
    if (goalPegsLeft >= 7)
        return 4;
    if (goalPegsLeft >= 4)
        return 5;
    return 6;
}

// FinishShot and UpdatePostShot both ask this, so the tally text and the booked score agree as
// long as mHitGoalZid does not change between them.
bool LogicMgr::IsShotScorePenalty()
{
    if (mHitGoalZid)
        return false;
    return mDuel || (mBoard->mTrophy && mBoard->mTrophy->mScorePenaltyForNoOrange != 0);
}

int LogicMgr::GetAdventureLevelReplayBonus()
{
    switch (mLevelReplay) {
    case 1: return 100000;
    case 2: return 50000;
    case 3: return 25000;
    default: return 0;
    }
}

// When everything must be cleared the other pegs count too, so 3 goal pegs and 12 others give 15.
int LogicMgr::GetGoalPegsLeft()
{
    int n = static_cast<int>(mGoalPegsLeft.size());
    if (mClearAll)
        n += static_cast<int>(mOtherPegsLeft.size());
    return n;
}

// Goal pegs come before the others; the result is null once both sets are empty.
PhysObj* LogicMgr::GetRemainingGoalZid()
{
    // The sets run in sort-id order, so the choice is the same on every run.
    if (!mGoalPegsLeft.empty())
        return mGoalPegsLeft.begin()->get();
    if (!mOtherPegsLeft.empty())
        return mOtherPegsLeft.begin()->get();
    return nullptr;
}

} // namespace Tando
