#pragma once

// The game's flow, one owner for it. It decides each level a board starts
// and acts on what the load answers (the load error, the music). The play
// reports a finished level once, and here the level's records are kept (duel tallies,
// challenge results, high scores, cleared and aced levels, statistics, the
// adventure's next position), the profile is saved, the board's results
// dialog is filled and shown, and the player's choice on it is acted on:
// next level, retry, main menu, trophy room, pickers or story. The first
// thing after a level's end is decided here: the rules report the pause's
// end and the tap on the rewards, the options' level button asks to move on
// once the options judge the level finished. The screens opened from here
// choose their own way on when they are left.

#include <string>

#include "Galvor/Board/LevelEndHost.h"
#include "Galvor/Board/LevelLoad.h"
#include "Galvor/Board/LevelStart.h"
#include "Galvor/Results/ResultsListener.h"

namespace Tando {

class Board;
class EndLevelDialog;
class GalvorApp;
class LevelInfo;

class GameFlow : public LevelEndHost, public ResultsListener {
public:
    explicit GameFlow(GalvorApp& app);

    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // ---- a level's start ----
    // Starts the application's current level on the board: a random level
    // picked first for the run of random levels, then the board reset with
    // the start, then the load's answer acted on and the level's music.
    void StartLevel(Board& board) override;
    // The level the application's mode and position name now.
    LevelStart CurrentLevelStart() const;
    // Shows a level file's load error over the board.
    void ShowLoadError(const std::wstring& message);

    // ---- the play's side ----
    void LevelPauseOver(Board& board) override;
    bool EndRewardsTapped(Board& board, bool ribbons, bool badge) override;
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

    // ---- moving on from the options ----
    // The options' level button on a finished level: a challenge starts
    // again from its first level; in an adventure the screen that follows a
    // won stage opens when one is due; else the board goes on to its level.
    void MoveOnFromOptions();
    // Opens the screen the options' level button leads to after a won stage
    // (story, trophy room, progress screen) when one is due; true when the
    // board may go on to the application's level.
    bool GoOnAfterWonStage(const Board* board);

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
    // Moves the application to a random level other than its current one,
    // or leaves it where it is when the pick finds none.
    LevelInfo* PickRandomLevel();
    // A beaten level of the base pack's adventure moved the position to
    // level 0 of a stage reached for the first time.
    bool NewStageReached(bool beaten) const;
    void ChooseGoOn(EndLevelDialog& dialog);
    void ChooseGoOnInAdventure(EndLevelDialog& dialog);

    // What follows an adventure level, the same whichever road the player
    // goes on by (the results' go-on or the options' level button): the
    // screen due, if any, and whether the board starts the application's
    // level behind it.
    struct AfterLevel {
        enum class Screen { None, TrophyRoom, Story, Ending, ProgressToStory, ProgressToMenu };
        Screen mScreen = Screen::None;
        bool mStartLevel = true;
    };
    // Decided from the application's mode and position, the profile's story
    // flag and wins, and the level's results (beaten, the stage played, the
    // trophies); null results count as a level not beaten.
    AfterLevel WhatFollowsLevel(const EndLevelDialog* results) const;
    // Opens the screen; false when none is due.
    bool OpenWhatFollows(AfterLevel::Screen screen);
    void DeleteQuickPlaySave();

    GalvorApp& mApp;
};

} // namespace Tando
