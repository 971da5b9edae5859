#pragma once

// The four pages of the statistics screen, side by side in one wide widget
// that a paged scroll view shows one page at a time: the adventure high
// scores, the profile's own best adventure scores, the running adventure of
// the active pack and the profile's all-time figures. A page the clip
// rectangle misses is not drawn. Main thread only.

#include "Galvor/Records/HighScoreMgr.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <string>

namespace Tando {

class MenuApp;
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
    AdventureStatsWidget(MenuApp* app, bool flag);
    ~AdventureStatsWidget() override;

    void Draw(Graphics* g) override;
    void DrawHighScores(Graphics* g, int x, int y);
    void DrawPersonalHighScores(Graphics* g, int x, int y);
    void DrawStats(Graphics* g, int x, int y, bool current);
    void DrawStatsPageTitle(Graphics* g, int x, int y, int width, int height, const std::wstring& title);

    MenuApp* mApp;
    PlayerInfo* mProfile; // may be null
    HighScoreMgr::ScoreList* mScores;
    bool mFlag;
    int mTitleHeight;

private:
    // Where a score page's rows go: the rank and name columns, the score
    // column's right edge, and the next row's baseline.
    struct ScorePage {
        int mRankX = 0;
        int mNameX = 0;
        int mScoreRight = 0;
        int mSpacing = 0;
        int mRowY = 0;
    };

    // Draws a score page's title and sets its row font; false when the page
    // is out of view or has no row font, and nothing more is drawn.
    bool BeginScorePage(Graphics* g, int x, int y, const std::wstring& title, ScorePage& page);
    // One row in its rank's colour: the rank, then the name and the score
    // right-aligned when the row holds a score (name not null).
    void DrawScoreRow(Graphics* g, ScorePage& page, int rank, const std::wstring& rankText, const std::wstring* name,
                      int score);
    // Whether the page at x, y lies in the clip rectangle.
    bool PageInView(Graphics* g, int x, int y) const;
    // The first row's baseline for n rows under a page title.
    int FirstRowY(Graphics* g, int y, int rows) const;
};

} // namespace Tando
