#pragma once

// The current profile's statistics screen: a title with the profile's name
// and the four statistics pages in a paged horizontal scroll view, with a
// bullet per page under it and a Back button that slides the screen away
// and reopens the pack chooser. Main thread only.

#include "Galvor/Records/HighScoreMgr.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class AdventureStatsWidget;
class MenuApp;
class GalvorButton;
class Graphics;
class PlayerInfo;
class ScrollWidget;

class AdventureScreen : public Widget, public ButtonListener {
public:
    static constexpr int BACK_BUTTON = 1;
    static constexpr int PAGE_COUNT = 4;

    AdventureScreen(MenuApp* app, bool flag);
    ~AdventureScreen() override;

    AdventureScreen(const AdventureScreen&) = delete;
    AdventureScreen& operator=(const AdventureScreen&) = delete;

    void Draw(Graphics* g) override;
    void KeyChar(wchar_t) override {}
    void ButtonDepress(int id) override;
    // The page in view, 0 to 3, from the client's place in the view.
    int GetPageInView() const;

    MenuApp* mApp;
    PlayerInfo* mProfile; // may be null
    HighScoreMgr::ScoreList* mScores;
    AdventureStatsWidget* mStatsWidget;
    ScrollWidget* mScrollWidget;
    GalvorButton* mBackButton;
    bool mFlag;
};

} // namespace Tando
