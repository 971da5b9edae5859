#pragma once

// The framework dialog in the game's dress, and the base of the game's
// dialogs and screens: a translucent black cover over the screen, the striped
// fill and the dialog-box frame, the game's fonts, colours and buttons; a
// vertical slide onto the screen and off it, after which a dialog that slid
// off leaves the widget tree (and, if asked, is deleted); a text-only mode;
// and the content area below the header for subclasses that lay out their
// own widgets. Slides are counted in update steps.

#include "TandoAppFramework/Widgets/Dialog.h"

#include <string>

namespace Tando {

class DialogButton;
class Graphics;

class GalvorDialog : public Dialog {
public:
    static constexpr int NO_SCROLL = -100000;

    // The y (top edge, in the parent's coordinates) the dialog slides to;
    // NO_SCROLL while no slide runs. Subclasses may start their own slide by
    // writing it and mScrollDir.
    int mScrollTarget;
    int mScrollDir;          // below 0 the dialog moves up, else down
    bool mLeaving;           // the running slide is a slide-off
    bool mDeleteAfterScroll; // after a slide-off, deleted at the end of the step
    bool mFastLeave;         // a slide-off moves at the largest step throughout
    bool mLinesOnly;         // draws only the body text
    bool mFitFooterButton;   // a single footer button is sized to its label and centred
    bool mDimScreen = true;  // the translucent cover over the screen behind
    int mValue = 0;          // free for the owner (a tip notice keeps its tip number)

    // Button modes as the framework dialog's: 1 YES and NO, 2 OK and CANCEL,
    // 3 one footer button, others none.
    GalvorDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
                 int buttonMode);
    ~GalvorDialog() override;

    bool IsScrolling() const;
    // Slides on from above (side 1, moving down) or below (side -1, moving
    // up), to its current y, or a sixth of the way down the display when it
    // stands above the screen. It takes input while it slides on.
    void DoScroll(int side);
    // Slides off the top; the application forgets the dialog at once, and
    // neither the dialog nor its buttons take input meanwhile.
    void DoScrollOff(bool deleteAfter);
    // Jumps to the slide's target; the next update ends the slide there.
    void FinishScroll();
    // Stops any slide where the dialog stands, taking input again.
    void CancelScroll();

    // The content area below the header.
    int GetLeft();
    int GetTop();
    int GetWidth();

    // The slide step.
    void Update() override;
    void Draw(Graphics* g) override;
    using Dialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void KeyDown(KeyCode key) override;
    // A touch on the body neither drags the dialog nor does anything else.
    using Dialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    // A press sends no notice; the release still answers the dialog.
    using Dialog::ButtonPress;
    void ButtonPress(int id) override;
    // Where the plate behind the dialog's own buttons lies, in the dialog's
    // coordinates; empty without a shown button.
    TRect<int> GetButtonPlateRect();

protected:
    // The text backdrop around `area` grown by `margin` on every side, cut at
    // the panel inside the frame's rims: a view may reach closer than that.
    void DrawBackdropInFrame(Graphics* g, TRect<int> area, int margin);

private:
    // The dialog's buttons follow the dialog in taking touches.
    void SetButtonsTakeTouches(bool take);
    static DialogButton* MakeButtonCopy(DialogButton* button);
};

} // namespace Tando
