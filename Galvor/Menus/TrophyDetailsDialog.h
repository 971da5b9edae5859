#pragma once

// The challenge picker's details card: the challenge's name, what it plays
// (one level, three levels, or a question mark with the number of levels when
// they are drawn at random or picked), its description, and, once won, a
// master badge that fades in over the thumbnail a little after the card has
// opened. The picker fills the fields before each Show. Main thread only.

#include "Galvor/Menus/ThumbnailDialog.h"
#include "Galvor/Records/DialogIds.h"

#include <string>

namespace Tando {

class MenuApp;
class LevelInfo;

class TrophyDetailsDialog : public ThumbnailDialog {
public:
    static constexpr int DIALOG_ID = DIALOG_TROPHY_DETAILS;
    static constexpr int LEVEL_SLOTS = 3;
    static constexpr int MAX_COUNT_TEXT = 10;
    static constexpr int BADGE_FADE_STEPS = 40;

    MenuApp* mApp;
    std::wstring mText;
    LevelInfo* mLevels[LEVEL_SLOTS] = {}; // not owned; set for fixed levels
    int mNumLevels = 0;
    bool mIsRandom = false;
    bool mIsSolved = false;
    int mBadgeFade = 0;
    int mBadgeDelay = 0;

    TrophyDetailsDialog(MenuApp* app, ThumbnailDialogListener* listener);
    ~TrophyDetailsDialog() override;

    void Update() override;
    void DrawContent(Graphics* g) override;
    // The level count as the card writes it; counts above ten are written as
    // they are.
    static std::wstring CountText(int count);
    // Where a three-level challenge draws its levels in the thumbnail area:
    // level 1 at the top centre, 2 bottom left, 3 bottom right, each as large
    // as the layout asks or as fits without covering another.
    static void ThreeLevelPlaces(const TRect<int>& area, TRect<int> places[LEVEL_SLOTS]);

private:
    void DrawLevel(Graphics* g, int slot, const TRect<int>& dest);
};

} // namespace Tando
