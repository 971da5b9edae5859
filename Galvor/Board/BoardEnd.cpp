// The end of a level: what it meant (the results dialog's mode), and what it
// leaves behind: duel tallies, high scores, challenge best scores and wins,
// cleared and aced levels, statistics and the adventure's next level.

#include <string>

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

bool IsLastChallengeLevel(const TrophyInfo* trophy, int level)
{
    return level >= static_cast<int>(trophy->mLevels.size()) - 1;
}

} // namespace

int Board::GetEndLevelMode() const
{
    return static_cast<int>(mEndLevelDialog->mMode);
}

bool Board::IsEndLevelDialogShown() const
{
    return mEndLevelDialog->mVisible && !mEndLevelDialog->mLeaving;
}

void Board::DoLevelDone()
{
    LogicMgr* l = mLogicMgr;
    if (l->mDuel)
        UpdateTwoPlayerStats();
    CalcEndLevelDialog();
    SubmitHighScore();
    CheckClearAccomplishment();
    if (mGameMode == 4)
        CheckTrophyAccomplishments();
    CheckAcedAccomplishment();
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    if (profile) {
        SubmitTotalStats();
        if (IsAdventureMode(mGameMode) && l->BeatLevel()) {
            profile->SetmAdventureScore(profile->GetmAdventureScore() + l->mScore[0]);
            profile->SetmAdventureScore(profile->GetmAdventureScore() + l->GetAdventureLevelReplayBonus());
            mHost->AdvanceLevel(1);
            mLevelCounted = true;
            if (profile->JustBeatAdventure()) {
                profile->SetmAdventureScore(profile->GetmAdventureScore() + profile->GetAdventureEfficiencyBonus());
                mHost->HighScores()->Submit("_adventure", profile->mName, profile->GetmAdventureScore(), true, true,
                                            -1);
                profile->SubmitAdventureHighScore(profile->GetmAdventureScore());
            }
        }
        if (!profile->SaveIfDirty())
            mHost->ReportSaveError();
    }
    InitEndLevelDialog(GetEndLevelMode(), true);
    mTipPending = !mEndLevelDialog->mTipText.empty();
}

void Board::CalcEndLevelDialog()
{
    LogicMgr* l = mLogicMgr;
    bool beaten = l->BeatLevel();
    if (mTrophy && (beaten || mTrophy->mNoForceWin))
        beaten = IsCurTrophyBeaten(true);
    int mode = 1;
    if (IsAdventureMode(mGameMode)) {
        mode = beaten ? 0 : 2;
    } else if (mGameMode == 4 && mTrophy) {
        if (!mTrophy->mScoreReset && !IsLastChallengeLevel(mTrophy, mChallengeLevel)) {
            mode = 4;
        } else if (beaten) {
            mode = IsLastChallengeLevel(mTrophy, mChallengeLevel) ? 6 : 5;
        } else {
            --mChallengeLives;
            mode = mChallengeLives > 0 ? 3 : 2;
        }
        if (mode == 2)
            RecordTrophyResult(false);
        else if (mode == 6)
            RecordTrophyResult(true);
    }
    mEndLevelDialog->mMode = static_cast<EndLevelMode>(mode);
}

bool Board::IsCurTrophyBeaten(bool levelDone)
{
    if (!mTrophy)
        return false;
    LogicMgr* l = mLogicMgr;
    bool won = l->BeatLevel() || (mTrophy->mNoForceWin && (levelDone || !mTrophy->mNoEndOnWin));
    const bool last = IsLastChallengeLevel(mTrophy, mChallengeLevel);
    if (mTrophy->mScoreCeil > 0 && last)
        won = won && l->mScore[0] < mTrophy->mScoreCeil;
    if (mTrophy->mScoreReq > 0 && last)
        won = won && l->mScore[0] > mTrophy->mScoreReq;
    return won && VerifyStyleShotsCompleted();
}

bool Board::VerifyStyleShotsCompleted()
{
    if (!mTrophy)
        return true;
    LogicMgr* l = mLogicMgr;
    bool required = false;
    bool allDone = true;
    for (int i = 0; i < NUM_STYLESHOTS; ++i) {
        required = required || mTrophy->mStyleShots[i] > 0;
        allDone = allDone && l->mStyleGoals[i] <= 0;
    }
    if (required && !allDone)
        return false;
    return l->GetUniqueStyleShots() >= mTrophy->mUniqueStyleShotsReq && l->mStyleScoreTotal >= mTrophy->mStyleScoreReq;
}

void Board::RecordTrophyResult(bool won)
{
    if (mGameMode != 4 || !mTrophy || !mHost)
        return;
    TrophyStats& stats = mHost->Stats()->GetStatsForTrophy(mTrophy->mId);
    if (won)
        ++stats.mWins;
    else
        ++stats.mLosses;
    if (!mHost->Stats()->Save(nullptr))
        mHost->ReportSaveError();
}

void Board::CheckTrophyAccomplishments()
{
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    if (!profile || !mTrophy || mGameMode == 6)
        return;
    if (VerifyStyleShotsCompleted() && GetEndLevelMode() == 6) {
        profile->AwardTrophy(mTrophy->mId);
        mTrophy->mNewlyWon = true;
    }
}

void Board::CheckClearAccomplishment()
{
    LogicMgr* l = mLogicMgr;
    if (l->mDuel || mGameMode == 4 || mGameMode == 6 || !l->mClearedAllPegs)
        return;
    const std::string name = GetFileName(mLevelName, true);
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    if (name.empty() || !profile)
        return;
    if (profile->GetmClearedLevelSet().insert(name).second)
        profile->mChanged = true;
}

void Board::CheckAcedAccomplishment()
{
    LogicMgr* l = mLogicMgr;
    if (mGameMode == 4 || mGameMode == 6 || l->mDuel || l->mClearAll)
        return;
    if ((l->mGoalZidCount != 25 && l->mGoalZidCount != 0) || l->mGrantedPower[0] != 0 || !l->BeatLevel() || mTrophy)
        return;
    const std::string name = GetFileName(mLevelName, true);
    if (name.empty() || !mHost)
        return;
    LevelInfo* info = mHost->Stages()->GetLevelInfoByName(name);
    PlayerInfo* profile = mHost->Profile();
    if (!info || l->mScore[0] < info->mAceScore || !profile)
        return;
    if (profile->GetmAcedLevelSet().insert(name).second)
        profile->mChanged = true;
}

void Board::SubmitHighScore()
{
    LogicMgr* l = mLogicMgr;
    if (!mHost || l->mDuel || l->mClearAll || (l->mGoalZidCount != 25 && l->mGoalZidCount != 0) ||
        l->mGrantedPower[0] != 0 || mGameMode == 6)
        return;
    if (mTrophy && mTrophy->mLevels.size() > 1 && !mTrophy->mScoreReset)
        return;
    const std::string name = GetFileName(mLevelName, true);
    if (name.empty())
        return;

    if (mGameMode == 4) {
        PlayerInfo* profile = mHost->Profile();
        if (!mTrophy || !profile || !(mTrophy->mNoForceWin || l->ClearedLevel(false)))
            return;
        const bool scoreGoal = mTrophy->mScoreReq != 0 || mTrophy->mScoreCeil != 0;
        const bool styleScore = mTrophy->mStyleScoreReq > 0;
        const bool uniqueShots = mTrophy->mUniqueStyleShotsReq >= 0;
        int required = 0;
        int made = 0;
        for (int i = 0; i < NUM_STYLESHOTS; ++i) {
            required += mTrophy->mStyleShots[i];
            made += mTrophy->mStyleShots[i] - l->mStyleGoals[i];
        }
        const bool styleShots = required > 0;
        if (int(scoreGoal) + int(styleScore) + int(uniqueShots) + int(styleShots) > 1)
            return;
        int value = l->mScore[0];
        bool lowerIsBetter = false;
        if (scoreGoal) {
            lowerIsBetter = mTrophy->mScoreCeil > 0;
        } else if (styleScore) {
            value = l->mStyleScoreTotal;
        } else if (uniqueShots) {
            value = l->GetUniqueStyleShots();
        } else if (styleShots) {
            value = made;
        }
        profile->CheckTrophyTopScore(mTrophy->mId, value, lowerIsBetter);
        return;
    }

    LevelInfo* info = mHost->Stages()->GetLevelInfoByName(name);
    const int ace = info ? info->mAceScore : 0;
    bool reload = true;
    for (int p = 0; p < 2; ++p) {
        if (l->mComputer[p])
            continue;
        // The second player scores only in a duel, which records nothing here.
        if (p == 1)
            break;
        if (mHost->HighScores()->Submit(name, l->mPlayerName[p], l->mScore[p], true, reload, ace))
            reload = false;
    }
}

void Board::SubmitTotalStats()
{
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    LogicMgr* l = mLogicMgr;
    if (mStatsSubmitted || !profile || l->mDuel || !HasShot())
        return;
    if (mGameMode != 1 && mGameMode != 2 && mGameMode != 4 && mGameMode != 8)
        return;
    profile->AddTotalStats(l->mGameStats[0], mGameMode);
    mStatsSubmitted = true;
}

void Board::UpdateTwoPlayerStats()
{
    if (!mHost)
        return;
    LogicMgr* l = mLogicMgr;
    mHost->AddDuelResult(l->mScore[0], l->mScore[1], l->mGameStats[0], l->mGameStats[1]);
}

void Board::InitEndLevelDialog(int mode, bool slideIn)
{
    std::list<HighScoreEntry>* scores = nullptr;
    if (mHost && (mGameMode == 0 || mGameMode == 2)) {
        const std::string name = GetFileName(mLevelName, true);
        if (!name.empty())
            scores = mHost->HighScores()->GetScores(name, true, -1);
    }
    mEndLevelDialog->Init(static_cast<EndLevelMode>(mode), scores);
    ResizeEndLevelDialog();
    if (slideIn)
        mEndLevelDialog->DoScroll(1);
}

void Board::ShowEndLevelDialog()
{
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    if (mLogicMgr->mDuel && profile && profile->mShowDuelRules) {
        profile->mShowDuelRules = false;
        profile->mChanged = true;
    }
    if (mHost)
        mHost->PlayMenuTrack();
    mEndLevelDialog->SetVisible(true);
    if (mManager && !mEndLevelDialog->mManager)
        mManager->AddWidget(mEndLevelDialog);
    mEndLevelDialog->Move(mX + BOARD_END_LEVEL_DIALOG_X, mEndLevelDialog->mY);
}

void Board::ResizeEndLevelDialog()
{
    mEndLevelDialog->Resize(mX + BOARD_END_LEVEL_DIALOG_X, BOARD_END_LEVEL_DIALOG_Y, BOARD_END_LEVEL_DIALOG_W,
                            SCREEN_HEIGHT);
}

void Board::FinishHighScoreEntryDialog(const std::string& name)
{
    mEndLevelDialog->FinishHighScoreEntryDialog(name);
}

void Board::CheckIncTip()
{
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    if (mTipPending && profile)
        profile->IncTip(mEndLevelDialog->mTipCharacter);
    mTipPending = false;
}

} // namespace Tando
