#pragma once

// The level picker's details card: the level's name, its thumbnail and
// ribbons, its ace score and, in quick play, its top five scores; in a duel or
// when a challenge's level is picked, a short explanation instead. The picker
// fills the fields before each Show. Main thread only.

#include "Galvor/Menus/ThumbnailDialog.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/HighScoreEntry.h"

#include <list>
#include <string>

namespace Tando {

class MenuApp;

class LevelDetailsDialog : public ThumbnailDialog {
public:
    static constexpr int DIALOG_ID = DIALOG_LEVEL_DETAILS;
    static constexpr int TOP_SCORES = 5;

    std::list<HighScoreEntry>* mHighScores = nullptr; // not owned; null shows no scores
    bool mCleared = false;
    bool mAced = false;
    std::wstring mAceScoreText;
    std::wstring mAceScoreLabel;
    MenuApp* mApp; // read for the game mode; may be null
    int mStage = 0;
    int mLevel = 0;

    LevelDetailsDialog(MenuApp* app, ThumbnailDialogListener* listener);
    ~LevelDetailsDialog() override;

    void DrawContent(Graphics* g) override;
};

} // namespace Tando
