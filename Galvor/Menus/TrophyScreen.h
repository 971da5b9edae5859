#pragma once

// The challenge picker, "MASTER CHALLENGES": the active pack's challenges as
// rows of five thumbnails in a scroll view; a tap flips the challenge's
// details card open, PLAY starts the challenge (or the level picker for a
// challenge whose level the player picks), the footer button returns to the
// main menu. Main thread only.

#include "Galvor/Menus/ThumbnailDialogListener.h"
#include "Galvor/Menus/TrophyThumbnailsWidgetListener.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"

namespace Tando {

class MenuApp;
class GalvorScrollWidget;
class TrophyDetailsDialog;
class TrophyThumbnailsWidget;

class TrophyScreen : public GalvorDialog, public ThumbnailDialogListener, public TrophyThumbnailsWidgetListener {
public:
    static constexpr int DIALOG_ID = DIALOG_LEVEL_PICKER;
    static constexpr int BADGE_DELAY = 50;

    MenuApp* mApp;
    TrophyDetailsDialog* mDetailsCard; // owned; in the widget manager only while shown
    TrophyThumbnailsWidget* mThumbnails;
    GalvorScrollWidget* mScroll;

    TrophyScreen(MenuApp* app, bool fromTop);
    ~TrophyScreen() override;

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

    void DoPlay();

private:
    void RemoveCard();
};

} // namespace Tando
