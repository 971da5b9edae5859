#pragma once

// The four pages of the statistics screen, side by side in one wide widget
// that a paged scroll view shows one page at a time: the adventure high
// scores, the profile's own best adventure scores, the running adventure of
// the active pack and the profile's all-time figures. A page the clip
// rectangle misses is not drawn. Main thread only.

#include "Galvor/App/HighScoreMgr.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <string>

namespace Tando {

class GalvorApp;
class Graphics;
class PlayerInfo;

// A statistic's value text: thousands separators, and " / max" (text 5)
// when max is above 0.
std::wstring StatValueText(int value, int max);
// One statistic row: the label at left in yellow, the value with thousands
// separators (and " / max" when max is above 0) right-aligned at right.
void DoDrawStat(Graphics* g, const wchar_t* label, int value, int left, int right, int y, int max);
void DoDrawStat(Graphics* g, const std::wstring& label, const std::wstring& value, int left, int right, int y);

class AdventureStatsWidget : public Widget {
public:
    AdventureStatsWidget(GalvorApp* app, bool flag);
    ~AdventureStatsWidget() override;

    void Draw(Graphics* g) override;
    void DrawHighScores(Graphics* g, int x, int y);
    void DrawPersonalHighScores(Graphics* g, int x, int y);
    void DrawStats(Graphics* g, int x, int y, bool current);
    void DrawStatsPageTitle(Graphics* g, int x, int y, int width, int height, const std::wstring& title);

    GalvorApp* mApp;
    PlayerInfo* mProfile; // may be null
    HighScoreMgr::ScoreList* mScores;
    bool mFlag;
    int mTitleHeight;

private:
    // Whether the page at x, y lies in the clip rectangle.
    bool PageInView(Graphics* g, int x, int y) const;
    // The first row's baseline for n rows under a page title.
    int FirstRowY(Graphics* g, int y, int rows) const;
};

} // namespace Tando
