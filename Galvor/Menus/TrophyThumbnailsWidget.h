#pragma once

// The challenge picker's grid, the client of its scroll view: one row per
// challenge page of the active pack, five challenge thumbnails a row, a
// question mark for challenges whose level is not fixed, a level count for
// those of several levels and a gold star on those won. Only the challenges
// the catalogue holds are shown. Main thread only.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <string>
#include <vector>

namespace Tando {

class MenuApp;
class Graphics;
class MemoryImage;
class TrophyInfo;
class TrophyPage;
class TrophyThumbnailsWidgetListener;

class TrophyThumbnailsWidget : public Widget {
public:
    static constexpr int PER_PAGE = 5;
    static constexpr int FIRST_QUORLS_PAGE = 8;

    struct TrophyDisplayInfo {
        bool mIsSolved = false;
        TrophyInfo* mTrophy = nullptr; // not owned; null where the page has no challenge
        TrophyPage* mPage = nullptr;   // not owned
        bool mIsRandom = false;
    };

    int mSelected = -1; // page * 5 + column
    MenuApp* mApp;
    TrophyThumbnailsWidgetListener* mListener;
    std::vector<TrophyDisplayInfo> mDisplayInfo; // five a page, every page of the catalogue
    MemoryImage* mThumbnail = nullptr;           // owned
    bool mThumbnailStale = true;

    TrophyThumbnailsWidget(MenuApp* app, TrophyThumbnailsWidgetListener* listener);
    ~TrophyThumbnailsWidget() override;

    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    int GetPreferredWidth();
    void GetSelectedRect(TRect<int>* rect) const;
    MemoryImage* GetSelectedThumbnail();
    void LoadDisplayInfo();
    // The selected record, or null.
    const TrophyDisplayInfo* GetSelectedInfo() const;

    // The active pack's first page and its number of rows that exist.
    static int FirstPage();
    int GetNumRows() const;
    static int RowHeight();
    static int RowWidth();
    static int RowPitch();
    // A level list that is not fixed: the first name starts with "rand"
    // or is "pick", in any letter case.
    static bool IsRandomLevelList(const std::vector<std::string>& levels);
    // The one level "pick", in any letter case: the player picks the level.
    static bool IsPickLevelList(const std::vector<std::string>& levels);

private:
    void DrawChallenge(Graphics* g, const TrophyDisplayInfo& info, const TRect<int>& cell, bool count);
};

} // namespace Tando
