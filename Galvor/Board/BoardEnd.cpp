// The end of a level: what it meant (the results dialog's mode and the
// challenge's own verdicts), handed to the game's flow as one event; the
// statistics the board adds once; and the results dialog, reached through the
// flow.

#include <string>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/LevelEndHost.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

namespace {

// Works out how a level ended and passes the outcome to the LevelEndHost reached through mHost.
// DoLevelDone takes the mode from CalcEndLevelDialog, which weighs a challenge's conditions
// through IsCurTrophyBeaten and VerifyStyleShotsCompleted, and sends one LevelResult on. Calls to
// the host are skipped when mHost is null, so a board without one still settles its mode.
// mEndLevelMode keeps the latest mode, and mStatsSubmitted stops one level's statistics from being
// added twice.
bool IsLastChallengeLevel(const TrophyInfo* trophy, int level)
{
    // Levels count from 0, so with 5 levels index 4 is the last. The cast keeps the subtraction
    // signed: an empty list gives -1 instead of wrapping to a huge value.
    return level >= static_cast<int>(trophy->mLevels.size()) - 1;
}

} // namespace

// Has the host attach the results when the board has no widget yet, so callers can use them at
// once. IsEndLevelDialogShown and MoveEndLevelDialog go round this, so asking about or moving the
// dialog does not attach one.
LevelEndHost* Board::ResultsHost()
{
    if (mHost == nullptr)
        return nullptr;
    LevelEndHost* host = mHost->GetLevelEndHost();
    if (mEndLevelWidget == nullptr)
        host->AttachResults(*this);
    return host;
}

EndLevelMode Board::GetEndLevelMode() const
{
    return mEndLevelMode;
}

bool Board::IsEndLevelDialogShown() const
{
    return mHost != nullptr && mEndLevelWidget != nullptr && mHost->GetLevelEndHost()->IsResultsShown(*this);
}

void Board::MoveEndLevelDialog(LevelEndHost::ResultsMove move)
{
    if (mEndLevelWidget != nullptr && mHost != nullptr)
        mHost->GetLevelEndHost()->MoveResults(*this, move);
}

void Board::DoLevelDone()
{
    LogicMgr* l = mLogicMgr;
    LevelResult result;
    // Not a plain query: a lost challenge level costs a life in there, so it is called once and
    // the answer kept.
    result.mMode = CalcEndLevelDialog();
    // This is the rules' own verdict and can differ from the mode: a level won without the
    // challenge's required score is beaten here but not in mMode.
    result.mBeaten = l->BeatLevel();
    result.mDuel = l->IsDuel();
    result.mScore[0] = l->Score(0);
    result.mScore[1] = l->Score(1);
    mEndLevelMode = result.mMode;
    mTipPending = false;
    if (LevelEndHost* host = ResultsHost())
        host->LevelFinished(*this, result);
}

void Board::LevelPauseOver()
{
    if (mHost != nullptr)
        mHost->GetLevelEndHost()->LevelPauseOver(*this);
}

bool Board::EndRewardsTapped(bool ribbons, bool badge)
{
    return mHost != nullptr && mHost->GetLevelEndHost()->EndRewardsTapped(*this, ribbons, badge);
}

EndLevelMode Board::CalcEndLevelDialog()
{
    LogicMgr* l = mLogicMgr;
    bool beaten = l->BeatLevel();
    if (mTrophy && (beaten || mTrophy->mNoForceWin))
        beaten = IsCurTrophyBeaten(true);
    if (IsAdventureMode(mGameMode))
        return beaten ? EndLevelMode::Beaten : EndLevelMode::Failed;
    if (mGameMode != GameMode::Challenge || !mTrophy)
        return EndLevelMode::Plain;
    // Without mScoreReset the score runs on through the challenge, so a level before the last ends
    // as ChallengeDone, won or lost, and costs no life.
    if (!mTrophy->mScoreReset && !IsLastChallengeLevel(mTrophy, mChallengeLevel))
        return EndLevelMode::ChallengeDone;
    if (beaten)
        return IsLastChallengeLevel(mTrophy, mChallengeLevel) ? EndLevelMode::ChallengeBeaten
                                                              : EndLevelMode::ChallengePassed;
    // With 2 lives the first loss leaves 1 and gives ChallengeLost; the next leaves 0 and gives
    // Failed.
    --mChallengeLives;
    return mChallengeLives > 0 ? EndLevelMode::ChallengeLost : EndLevelMode::Failed;
}

bool Board::IsCurTrophyBeaten(bool levelDone)
{
    if (!mTrophy)
        return false;
    LogicMgr* l = mLogicMgr;
    // mNoForceWin lets a level count without the rules' win. If mNoEndOnWin is set too, that waits
    // until levelDone is true.
    bool won = l->BeatLevel() || (mTrophy->mNoForceWin && (levelDone || !mTrophy->mNoEndOnWin));
    const bool last = IsLastChallengeLevel(mTrophy, mChallengeLevel);
    // Score limits apply on the last level alone, and 0 means no limit. Both are strict: a ceiling
    // of 50000 passes 49999 but not 50000.
    if (mTrophy->mScoreCeil > 0 && last)
        won = won && l->Score(0) < mTrophy->mScoreCeil;
    if (mTrophy->mScoreReq > 0 && last)
        won = won && l->Score(0) > mTrophy->mScoreReq;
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
        allDone = allDone && l->StyleGoal(i) <= 0;
    }
    if (required && !allDone)
        return false;
    return l->GetUniqueStyleShots() >= mTrophy->mUniqueStyleShotsReq && l->StyleScoreTotal() >= mTrophy->mStyleScoreReq;
}

void Board::SubmitTotalStats()
{
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    LogicMgr* l = mLogicMgr;
    // An early return leaves mStatsSubmitted false, so a later call can still add the statistics,
    // for example once a shot has been made.
    if (mStatsSubmitted || !profile || l->IsDuel() || !HasShot())
        return;
    if (!IsAdventureMode(mGameMode) && mGameMode != GameMode::QuickPlay && mGameMode != GameMode::Challenge)
        return;
    profile->AddTotalStats(l->PlayerStats(0), mGameMode);
    mStatsSubmitted = true;
}

void Board::InitEndLevelDialog(EndLevelMode mode, bool slideIn)
{
    mEndLevelMode = mode;
    if (LevelEndHost* host = ResultsHost())
        host->PresentResults(*this, mEndLevelMode, slideIn);
}

void Board::ShowEndLevelDialog()
{
    if (LevelEndHost* host = ResultsHost())
        host->ShowResults(*this);
}

void Board::FinishHighScoreEntryDialog(const std::string& name)
{
    if (LevelEndHost* host = ResultsHost())
        host->FinishHighScoreEntry(*this, name);
}

void Board::CheckIncTip()
{
    PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    // The tip moves on for the character the results show; the flag is dropped below even when
    // there is no profile or host.
    if (mTipPending && profile) {
        if (LevelEndHost* host = ResultsHost())
            profile->IncTip(host->ResultsTipCharacter(*this));
    }
    mTipPending = false;
}

} // namespace Tando
