#pragma once

// The level picker: a game-styled screen with a scrolling grid of the
// levels of both packs, one pack shown at a time and two buttons to move
// between them; a tap on an unlocked level flips its details card open, the
// random bar starts a random unlocked level. Used for quick play, duels and
// challenges whose level the player picks. Main thread only.

#include "Galvor/Menus/LevelThumbnailsWidgetListener.h"
#include "Galvor/Menus/ThumbnailDialogListener.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"

#include <string>

namespace Tando {

class MenuApp;
class GalvorScrollWidget;
class GameButton;
class LevelDetailsDialog;
class LevelThumbnailsWidget;

class LevelScreen : public GalvorDialog, public ThumbnailDialogListener, public LevelThumbnailsWidgetListener {
public:
    static constexpr int DIALOG_ID = DIALOG_LEVEL_PICKER;
    enum { BUTTON_FIRST_PACK = 0, BUTTON_SECOND_PACK = 1 };

    MenuApp* mApp;
    LevelDetailsDialog* mDetailsCard; // owned; in the widget manager only while open
    GameButton* mFirstPackButton;
    GameButton* mSecondPackButton;
    bool mPickForChallenge;
    LevelThumbnailsWidget* mGrid; // the scroll view's client
    GalvorScrollWidget* mScroll;
    // The card's caption, kept alive while the card shows it.
    std::wstring mCaption;

    LevelScreen(MenuApp* app, bool fromMenu, bool pickForChallenge);
    ~LevelScreen() override;

    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;

    void PlayPressed() override;
    void Closed() override;
    void SelectionChanged() override;
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override;

    // Starts the board on the application's current stage and level.
    void DoPlay();

private:
    void RemoveCard();
    void ShowPackButtons(bool first, bool second);
};

} // namespace Tando
