#pragma once

// How to play: a full-screen dialog showing one of thirteen pages in a
// scroll view, with the page's title above it, Previous and Next to turn
// pages and OK to close. The pages themselves are HelpWidget's.

#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"

namespace Tando {

class ScreenApp;
class GalvorButton;
class HelpWidget;
class GalvorScrollWidget;

class HelpScreen : public GalvorDialog {
public:
    static constexpr int DIALOG_ID = DIALOG_HELP;
    enum { PREVIOUS_ID = 1, NEXT_ID = 2 };

    HelpScreen(ScreenApp* app, bool inGame);
    ~HelpScreen() override;

    HelpScreen(const HelpScreen&) = delete;
    HelpScreen& operator=(const HelpScreen&) = delete;

    // Next shows unless on the last page, Previous unless on the first.
    void UpdateButtons();
    // The content height of the page: its summary and its panels.
    int GetScrollHeight(int page);
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int w, int h) override;
    void Draw(Graphics* g) override;

    ScreenApp* mApp;
    bool mInGame;                      // stored only
    HelpWidget* mContent;              // the scroll view's client
    GalvorScrollWidget* mScrollWidget; // child
    GalvorButton* mNextButton;         // child
    GalvorButton* mPrevButton;         // child
};

} // namespace Tando
