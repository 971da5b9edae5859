/*
 * Adds one level record to another and carries a record through a DataSync, with the same order of
 * fields for reading and writing.
 */
#include "Galvor/Records/LevelStats.h"

#include "DataLib/DataSync.h"

namespace Tando {

namespace {

// Records come from the statistics file too: sums stop at the ends of int
// rather than wrap.
void AddTo(int& total, int more)
{
    // Any two ints fit in a long long sum, so the limits can be tested after adding: 2147483647
    // plus 1 stays 2147483647.
    const long long sum = static_cast<long long>(total) + more;
    total = sum > 0x7FFFFFFF ? 0x7FFFFFFF : (sum < -0x7FFFFFFFLL - 1 ? -0x7FFFFFFF - 1 : static_cast<int>(sum));
}

} // namespace

void LevelStats::Add(const LevelStats& other)
{
    AddTo(mWins, other.mWins);
    AddTo(mLosses, other.mLosses);
    AddTo(mWinScore, other.mWinScore);
    AddTo(mLossScore, other.mLossScore);
    for (int i = 0; i < 4; ++i)
        AddTo(mBallsLeft[i], other.mBallsLeft[i]);
    AddTo(mGoalPegsLeft, other.mGoalPegsLeft);
    // Score and character change together, so the character kept is the one that made the score.
    if (other.mBestScore > mBestScore) {
        mBestScore = other.mBestScore;
        mBestScoreCharacter = other.mBestScoreCharacter;
    }
}

void LevelStats::SyncState(DataSync& sync)
{
    sync.SyncLong(mWins);
    sync.SyncLong(mLosses);
    sync.SyncLong(mWinScore);
    sync.SyncLong(mLossScore);
    sync.SyncLong(mGoalPegsLeft);
    sync.SyncLong(mBestScore);
    sync.SyncLong(mBestScoreCharacter);
    for (int& balls : mBallsLeft)
        sync.SyncLong(balls);
}

} // namespace Tando
