#pragma once

namespace Tando {

// A level's statistics record.
class LevelStats {
public:
    int mWins = 0;
    int mLosses = 0;
    int mWinScore = 0;
    int mLossScore = 0;
    // First player's balls when 3, 2, 1 and 0 goal pegs were left.
    int mBallsLeft[4] = {0, 0, 0, 0};
    int mGoalPegsLeft = 0;
    int mBestScore = 0;
    int mBestScoreCharacter = 0;

    void Clear() { *this = LevelStats(); }
    // Sums every field but the best score, which keeps the larger (compared
    // unsigned) with its character.
    void Add(const LevelStats& other);
};

} // namespace Tando
