#pragma once

// The dialog that introduces a level on the play field: the level's intro
// text beside the stage character's portrait (or, for the pack's first
// levels, a picture of the instructions), under the level's intro title. The
// first two levels of the pack's first stage first show a page of control
// hints with a "Next" button; the intro page then scrolls into view.

#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Base/TRect.h"

namespace Tando {

class Board;
class PlayHost;
class Graphics;
class Image;

class StageDialog : public GalvorDialog {
public:
    static constexpr int DIALOG_ID = DIALOG_LEVEL_INTRO;
    // Steps the button stays hidden while the next page scrolls in.
    static constexpr int PAGE_SCROLL_STEPS = 25;

    explicit StageDialog(Board* board);
    ~StageDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    // Keys and touches on the body do nothing; only the button acts.
    void KeyChar(wchar_t) override {}
    using GalvorDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    int GetPreferredHeight(int width) override;
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;

    // The picture of the intro page: an instruction picture for the pack's
    // first levels, else the stage character's portrait.
    Image* GetIntroPicture() const;
    // The picture of the hint page (levels 0 and 1 of the first stage), else null.
    Image* GetHintPicture() const;
    // The content's shift upward: the hint page first, then the intro page
    // scrolling into view.
    int GetScrollOffset() const;
    // Stage index of the current level counted from the pack's first stage.
    int GetStageInPack() const;

    PlayHost* mHost; // borrowed
    Board* mBoard;   // borrowed
    int mPagesLeft = 0;
    int mButtonDelay = 0;
    int mButtonTick = 0;

    // Where the pages show, in the dialog's coordinates, and how far down
    // they are drawn to stand under the header.
    TRect<int> GetPageRect();
    int GetPageShift() const;

private:
    // The panel's rim the pages keep clear of, and the gap under the
    // header's plate.
    static constexpr int PAGE_RIM = 8;
    static constexpr int PAGE_GAP = 8;

    void DrawFramedPicture(Graphics* g, Image* image, int y, bool stretch, int marginH);
};

} // namespace Tando
