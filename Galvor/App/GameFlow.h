#pragma once

// The game's flow at a level's end, one owner for it: the play reports a
// finished level once, and here the level's records are kept (duel tallies,
// challenge results, high scores, cleared and aced levels, statistics, the
// adventure's next position), the profile is saved, the board's results
// dialog is filled and shown, and the player's choice on it is acted on:
// next level, retry, main menu, trophy room, pickers or story.

#include <string>

#include "Galvor/Board/LevelEndHost.h"
#include "Galvor/Results/ResultsListener.h"

namespace Tando {

class Board;
class EndLevelDialog;
class GalvorApp;

class GameFlow : public LevelEndHost, public ResultsListener {
public:
    explicit GameFlow(GalvorApp& app);

    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // ---- the play's side ----
    void AttachResults(Board& board) override;
    void LevelFinished(Board& board, const LevelResult& result) override;
    void PresentResults(Board& board, EndLevelMode mode, bool slideIn) override;
    void ShowResults(Board& board) override;
    void PlaceResults(Board& board) override;
    bool IsResultsShown(const Board& board) const override;
    void MoveResults(Board& board, ResultsMove move) override;
    int ResultsTipCharacter(const Board& board) const override;
    void FinishHighScoreEntry(Board& board, const std::string& name) override;

    // ---- the player's choice on the results ----
    void ResultsChosen(EndLevelDialog& dialog, ResultsChoice choice) override;

    // ---- the records of a finished level ----
    void UpdateTwoPlayerStats(Board& board);
    // A challenge's result mode counts a loss (2) or a win (6) in the play
    // statistics.
    void RecordTrophyResult(Board& board, EndLevelMode mode);
    void CheckTrophyAccomplishments(Board& board, EndLevelMode mode);
    void CheckClearAccomplishment(Board& board);
    void CheckAcedAccomplishment(Board& board);
    void SubmitHighScore(Board& board);

private:
    void ChooseGoOn(EndLevelDialog& dialog);
    void ChooseGoOnInAdventure(EndLevelDialog& dialog);
    void ChooseGoOnInSecondAdventure(EndLevelDialog& dialog);
    void DeleteQuickPlaySave();

    GalvorApp& mApp;
};

} // namespace Tando
