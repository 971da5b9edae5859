#pragma once

#include "Galvor/Records/GameStats.h"

namespace Tando {

// The duel series of players 0 and 1 since it last started over: wins,
// fevers and points per player, the last game's winner with its streak, and
// each player's statistics summed over the games.
struct DuelTally {
    int mWins[2] = {0, 0};
    int mFevers[2] = {0, 0};
    int mPoints[2] = {0, 0};
    int mWinner = -1; // the last game's winner; -1 after a draw or none
    int mWinStreak = 0;
    GameStats mStats[2];

    // A finished game joins the series. Points start over before a game
    // once either player's total has reached a billion, so they never wrap.
    void AddGame(int score0, int score1, const GameStats& stats0, const GameStats& stats1);
    void Reset();
};

} // namespace Tando
