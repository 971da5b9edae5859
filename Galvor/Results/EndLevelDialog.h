#pragma once

// The play field's results dialog, in its least form: it keeps the result
// mode and the level's score list and offers the way on (main menu, or the
// next or same level). The tally, sections and styled layout come later.

#include <list>
#include <string>

#include "Galvor/App/HighScoreEntry.h"
#include "Galvor/UIKit/GalvorDialog.h"

namespace Tando {

class Board;
class GalvorApp;

// 0 adventure level beaten, 1 plain result, 2 failed, 3 challenge level lost
// with lives left, 4 challenge level done, 5 challenge level passed, 6
// challenge beaten.
enum EndLevelMode : int {};

class EndLevelDialog : public GalvorDialog {
public:
    static constexpr int DIALOG_ID = 12;

    explicit EndLevelDialog(Board* board);

    void Init(EndLevelMode mode, std::list<HighScoreEntry>* scores);
    // Names the table's new entries and saves the tables.
    void FinishHighScoreEntryDialog(const std::string& name);
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;

    GalvorApp* mApp; // borrowed
    Board* mBoard;   // the owner
    EndLevelMode mMode = EndLevelMode(-1);
    std::list<HighScoreEntry>* mHighScores = nullptr; // borrowed
    int mTipCharacter = -1;
    std::wstring mTipText;
};

} // namespace Tando
