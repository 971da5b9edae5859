/*
 * Merges one level record into another by addition, apart from the best score.
 */
#include "Galvor/App/LevelStats.h"

namespace Tando {

void LevelStats::Add(const LevelStats& other)
{
    mWins += other.mWins;
    mLosses += other.mLosses;
    mWinScore += other.mWinScore;
    mLossScore += other.mLossScore;
    for (int i = 0; i < 4; ++i)
        mBallsLeft[i] += other.mBallsLeft[i];
    mGoalPegsLeft += other.mGoalPegsLeft;
    // Unsigned, so -1 ranks highest; a tie keeps the present character.
    if (static_cast<unsigned>(other.mBestScore) > static_cast<unsigned>(mBestScore)) {
        mBestScore = other.mBestScore;
        mBestScoreCharacter = other.mBestScoreCharacter;
    }
}

} // namespace Tando
