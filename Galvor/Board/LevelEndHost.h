#pragma once

// What the play asks of the game's flow: its level started again, and at a
// level's end the results. The flow makes each board's results dialog, hears
// the one "level finished" event, keeps the records, and shows, places and
// takes down the dialog; the board never reaches the dialog itself. What
// follows a level's end is the flow's alone: the rules report the pause's
// end and the tap on the rewards, and the flow leads on.

#include <string>

#include "Galvor/Board/LevelResult.h"

namespace Tando {

class Board;

class LevelEndHost {
public:
    // Where the board's results dialog goes as the play moves on.
    enum class ResultsMove {
        LevelStart,   // slides off when up, else goes at once and hides
        BoardLeaving, // slides off when up beside a board on the screen, else goes
        Drop,         // leaves the screen at once
        Hide,         // hidden while a replay plays
        Reveal,       // shown again after the replay, when still on the screen
    };

    virtual ~LevelEndHost() = default;

    // Starts the board's level as the flow decides it: a retry, the next
    // level, or the run of random levels' next one.
    virtual void StartLevel(Board& board) = 0;

    // The pause after a level's end is over: the results shown, the run of
    // random levels' next level started, or after a watched replay the
    // replay browser opened.
    virtual void LevelPauseOver(Board& board) = 0;
    // A tap on the level's end rewards (ribbons, the master badge): the
    // screen that follows them opened. True when the flow put up a screen
    // that keeps them on the board (a new trophy presented first).
    virtual bool EndRewardsTapped(Board& board, bool ribbons, bool badge) = 0;

    // Makes the board's results dialog (`Board::GetEndLevelDialog`), which the
    // board owns from then on.
    virtual void AttachResults(Board& board) = 0;
    // The one event of a finished level: its records, the saved profile and
    // the results dialog made ready to show.
    virtual void LevelFinished(Board& board, const LevelResult& result) = 0;
    // Fills the dialog for a result mode and places it; with slideIn it
    // slides in when shown.
    virtual void PresentResults(Board& board, EndLevelMode mode, bool slideIn) = 0;
    virtual void ShowResults(Board& board) = 0;
    virtual void PlaceResults(Board& board) = 0;
    virtual bool IsResultsShown(const Board& board) const = 0;
    virtual void MoveResults(Board& board, ResultsMove move) = 0;
    // The character whose tip the dialog shows (-1 a stage tip).
    virtual int ResultsTipCharacter(const Board& board) const = 0;
    // The name typed for a new high score.
    virtual void FinishHighScoreEntry(Board& board, const std::string& name) = 0;
};

} // namespace Tando
