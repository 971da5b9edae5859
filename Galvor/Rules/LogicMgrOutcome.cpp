// How a level ends for the rules: cleared, beaten, the reward banner after a
// good result, and the finished level's entry in the statistics.

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StatsMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

// Updates before an end reward shows.
const int END_REWARD_DELAY = 130;

// "Tap to Continue" waits this long before it shows (updates).
constexpr int OUTCOME_TAP_TEXT_DELAY = 300;
// The cleared level's ting and applause come after these delays (updates).
constexpr int OUTCOME_TING_DELAY = 130;
constexpr int OUTCOME_APPLAUSE_DELAY = 160;

} // namespace

// A Challenge level outside a duel also counts as cleared once its trophy is beaten, whatever pegs
// remain. With strict set, a trophy that has mNoForceWin loses that shortcut and the pegs alone
// decide; without strict, as in RecordStats, the flag is ignored.
bool LogicMgr::ClearedLevel(bool strict)
{
    TrophyInfo* trophy = mBoard->mTrophy;
    if (mBoard->mGameMode == GameMode::Challenge && (!strict || !trophy || !trophy->mNoForceWin) && !mDuel &&
        mBoard->IsCurTrophyBeaten(false))
        return true;
    if (mClearAll)
        return mGoalPegsLeft.empty() && mOtherPegsLeft.empty();
    return mGoalPegsLeft.empty();
}

// In a duel the first player must be strictly ahead, so 50000 against 50000 is not a win, and the
// pegs do not matter. Outside a duel this is the peg test of ClearedLevel without its trophy
// shortcut.
bool LogicMgr::BeatLevel()
{
    if (mDuel)
        return mScore[0] > mScore[1];
    if (mClearAll)
        return mGoalPegsLeft.empty() && mOtherPegsLeft.empty();
    return mGoalPegsLeft.empty();
}

// Starts the reward effect and, outside a replay, the prompt and sounds that go with it. atOnce
// moves and undelays only the ENDREWARD_CLEARED ribbon; the other types keep their place and
// delay. A type without a case returns null before the wait flag is set.
Effect* LogicMgr::AddEndReward(EEndRewardType type, bool atOnce)
{
    EffectMgr* effects = mBoard->GetEffectMgr();
    Effect* effect = nullptr;
    switch (type) {
    case ENDREWARD_MASTER_BADGE: effect = effects->AddMasterBadge(325.0f, 275.0f, END_REWARD_DELAY); break;
    case ENDREWARD_ACED: effect = effects->AddRibbon(325.0f, 320.0f, 1, END_REWARD_DELAY); break;
    case ENDREWARD_CLEARED:
        effect =
            atOnce ? effects->AddRibbon(465.0f, 280.0f, 0, 0) : effects->AddRibbon(325.0f, 320.0f, 0, END_REWARD_DELAY);
        break;
    case ENDREWARD_ACED_CLEARED: effect = effects->AddRibbon(325.0f, 320.0f, 2, END_REWARD_DELAY); break;
    default: return nullptr;
    }
    mEndRewardWait = true;

    if (!mReplaying) {
        // A chained ribbon comes while the first prompt still waits; one
        // prompt stays, or the older one would never be taken down.
        if (atOnce && mTurnTextId != 0) {
            mBoard->GetFloatingTextMgr()->EraseText(mTurnTextId);
            mTurnTextId = 0;
        }
        // A display height of zero or less falls back to 600. The prompt's y is 440 + 14400 /
        // height, so a height of 600 gives 464 and 1200 gives 452.
        const double height =
            Tando::PhysicalDisplayHeight() > 0 ? static_cast<double>(Tando::PhysicalDisplayHeight()) : 600.0;
        FloatingText* t = AddStandardText(RulesTextNarrow(512, L"Tap to Continue"), 325.0f,
                                          static_cast<float>(440.0 + 14400.0 / height), 8);
        t->mLayer = 2;
        t->mFadeInTicks = TEXT_FADE_SLOW;
        t->mAge = -OUTCOME_TAP_TEXT_DELAY;
        t->mDuration = 0;
        t->mVelX = 0.0f;
        t->mVelY = 0.0f;
        mTurnTextId = t->mId;
        // The end-to-end run taps through on this line.
        Log(LogLevel::Debug, "Rules", "Tap to Continue shown");

        SoundMgr* sounds = mBoard->GetSoundMgr();
        if (atOnce) {
            sounds->AddSound(Res().SOUND_TING, -20);
            sounds->AddSound(Res().SOUND_APPLAUSE, 1);
        } else {
            sounds->AddSoundDelay(Res().SOUND_TING, OUTCOME_TING_DELAY, 1);
            sounds->AddSoundDelay(Res().SOUND_APPLAUSE, OUTCOME_APPLAUSE_DELAY, 1);
        }
    }
    return effect;
}

// Must run once per finished level: mLevelStats is itself raised before it is added to the record,
// so a second call would count another win or loss. Replays, modes other than adventure and
// QuickPlay, and levels without a name leave the statistics untouched.
void LogicMgr::RecordStats()
{
    if (mReplaying)
        return;
    PlayHost* host = mBoard->mHost;
    if (!host)
        return;
    StatsMgr* stats = host->Stats();
    const GameMode mode = mBoard->mGameMode;
    if (!IsAdventureMode(mode) && mode != GameMode::QuickPlay)
        return;
    const std::string name = GetFileName(mBoard->mLevelName, true);
    if (name.empty())
        return;

    PlayerInfo* profile = host->Profile();
    const bool adventure = IsAdventureMode(mode);
    // An adventure level goes to the separate stage statistics until the profile has an adventure
    // win, and also when there is no profile. QuickPlay uses the general ones.
    const bool stagePlay = adventure && (!profile || profile->GetmAdventureWinCount() == 0);
    LevelStats& record = stagePlay ? stats->GetStageStatsForLevel(name) : stats->GetStatsForLevel(name);

    // The selected character is counted only once the profile is past its first stage, and in
    // adventure only when it has also reached its last stage.
    if (profile && profile->GetmMaxStage() > profile->mFirstStage) {
        if (mode == GameMode::QuickPlay || profile->GetmMaxStage() >= profile->mLastStage)
            stats->IncCharacterCount(profile->mSelCharacter);
    }

    const int character = mCharacterPower[0];
    if (ClearedLevel(false)) {
        mLevelStats.mWins += 1;
        // Score sums are kept in thousands, so 250000 adds 250, while the best score keeps its
        // full value.
        mLevelStats.mWinScore += mScore[0] / 1000;
        mLevelStats.mBestScore = mScore[0];
        mLevelStats.mBestScoreCharacter = character;
        if (stagePlay)
            stats->IncStageCharacterWinCount(character);
        else
            stats->IncCharacterWinCount(character);
    } else {
        if (stagePlay)
            stats->IncStageCharacterLossCount(character);
        else
            stats->IncCharacterLossCount(character);
        mLevelStats.mLosses += 1;
        mLevelStats.mLossScore += mScore[0] / 1000;
        for (int& balls : mLevelStats.mBallsLeft)
            balls = 0;
        mLevelStats.mGoalPegsLeft = GetGoalPegsLeft();
    }

    record.Add(mLevelStats);
    stats->IncLevelsRecorded();
    // A failed save is only reported; the totals already changed in memory are not rolled back
    // here.
    if (!stats->Save(nullptr))
        host->ReportSaveError();
}

} // namespace Tando
