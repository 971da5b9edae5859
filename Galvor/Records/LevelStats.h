#pragma once

namespace Tando {

class DataSync;

// The statistics of one level: as the rules fill it for one play, and summed
// over plays in the statistics file.
class LevelStats {
public:
    int mWins = 0;
    int mLosses = 0;
    // The final score divided by 1000, on a win and on a loss.
    int mWinScore = 0;
    int mLossScore = 0;
    // First player's balls when a goal-zid hit left 0, 1, 2 and 3 goal pegs.
    int mBallsLeft[4] = {0, 0, 0, 0};
    int mGoalPegsLeft = 0;
    int mBestScore = 0;
    int mBestScoreCharacter = 0;

    void Clear() { *this = LevelStats(); }
    // Sums every count; a higher best score of the other record replaces
    // this one's together with its character (an equal one does not).
    void Add(const LevelStats& other);
    // Eleven longs: wins, losses, win points, loss points, goal pegs left,
    // best score, its character, then the four ball counts.
    void SyncState(DataSync& sync);
};

} // namespace Tando
