#pragma once

// The level picker's grid, the client of its scroll view: the random bar on
// top, then a bar per stage with its five thumbnails, the first pack's
// column on the left, a band of stage labels, the second pack's column on the
// right. Locked levels are dimmed and flash a lock when touched; cleared and
// aced levels carry ribbons. A cell exists only where the stage catalogue
// has a level. Main thread only.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <string>
#include <vector>

namespace Tando {

class MenuApp;
class Graphics;
class LevelInfo;
class LevelThumbnailsWidgetListener;
class MemoryImage;

class LevelThumbnailsWidget : public Widget {
public:
    static constexpr int NUM_STAGES_ZINDLE = 11;
    static constexpr int NUM_STAGES_QUORLS = 12;
    static constexpr int LEVELS_PER_STAGE = 5;
    // Level indices 0-54 are the first pack, 55-114 the second.
    static constexpr int NUM_LEVEL_INDICES = (NUM_STAGES_ZINDLE + NUM_STAGES_QUORLS) * LEVELS_PER_STAGE;
    static constexpr int FIRST_SECOND_PACK_INDEX = NUM_STAGES_ZINDLE * LEVELS_PER_STAGE;
    static constexpr int LOCK_FLASH = 255;
    static constexpr int LOCK_FLASH_STEP = 8;

    struct LevelDisplayInfo {
        bool mCleared = false;
        bool mAced = false;
        bool mLocked = false;
        int mLockFlash = 0;
        const std::wstring* mName = nullptr; // owned by the level record
        LevelInfo* mLevel = nullptr;         // not owned; null where the catalogue has no level
    };

    int mSelected = -1; // a level index, the random index, or -1
    MenuApp* mApp;      // may be null
    LevelThumbnailsWidgetListener* mListener;
    std::vector<LevelDisplayInfo> mDisplayInfo; // one per level index
    bool mPictureStale = true;
    MemoryImage* mPicture = nullptr; // the selected level's picture for the card; owned
    // Rows of the grid: the random bar and the stage rows; 12 when a
    // challenge's level is picked in the first pack.
    int mRows = NUM_STAGES_QUORLS + 1;

    LevelThumbnailsWidget(MenuApp* app, LevelThumbnailsWidgetListener* listener);
    ~LevelThumbnailsWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    void LoadDisplayInfo();
    // The random bar's index: one past the last level index.
    int GetRandomLevelIndex() const { return NUM_LEVEL_INDICES; }
    bool CanSelectLevel(int stage, int level) const;
    bool CanSelectItem(int index) const;
    // The random bar is covered and does nothing: no level past either
    // pack's first is unlocked.
    bool IsRandomDisabled() const;
    // The selected cell in the view while its pack is shown.
    void GetSelectedRect(TRect<int>* rect) const;
    MemoryImage* GetSelectedThumbnail();
    std::wstring GetSelectedLevelName() const;
    // The view's width: the grid less one pack column.
    int GetViewWidth() const;

    // Grid geometry from the layout constants.
    static int ThumbStageWidth();
    static int RowHeight();
    static int RowPitch();

private:
    void DrawRibbons(Graphics* g, const TRect<int>& cell, bool cleared, bool aced);
    void DrawCells(Graphics* g, int stage, int x, int rowTop, int outline);
    void DrawStageLabel(Graphics* g, int rowTop, int textId, int number, int measureWidth);
    TRect<int> ShownPart(const TRect<int>& bar) const;
};

} // namespace Tando
