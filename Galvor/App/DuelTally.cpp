/*
 * Folds each finished duel game into running totals for two players, judging the winner from the
 * two scores alone.
 */
#include "Galvor/App/DuelTally.h"

namespace Tando {

namespace {
const int DUEL_TALLY_POINTS_LIMIT = 1000000000;
} // namespace

void DuelTally::AddGame(int score0, int score1, const GameStats& stats0, const GameStats& stats1)
{
    int winner = -1;
    if (score0 > score1)
        winner = 0;
    else if (score1 > score0)
        winner = 1;
    if (winner >= 0)
        ++mWins[winner];
    // Draws count as a streak too: after Reset, two draws give 2, then a win gives 1.
    if (winner == mWinner) {
        ++mWinStreak;
    } else {
        mWinner = winner;
        mWinStreak = 1;
    }
    mStats[0].Add(stats0);
    mStats[1].Add(stats1);
    // Checked before adding, so 999999999 plus 50000 stands until the next game clears both totals
    // together.
    if (mPoints[0] >= DUEL_TALLY_POINTS_LIMIT || mPoints[1] >= DUEL_TALLY_POINTS_LIMIT) {
        mPoints[0] = 0;
        mPoints[1] = 0;
    }
    mPoints[0] += score0;
    mPoints[1] += score1;
}

void DuelTally::Reset()
{
    for (int p = 0; p < 2; ++p) {
        mWins[p] = 0;
        mFevers[p] = 0;
        mPoints[p] = 0;
        mStats[p].Reset();
    }
    // Matches a draw's value, so a drawn first game takes the streak from 0 to 1.
    mWinner = -1;
    mWinStreak = 0;
}

} // namespace Tando
