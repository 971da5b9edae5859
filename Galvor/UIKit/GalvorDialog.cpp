/*
 * Dresses the framework dialog with the game's fonts, colours and buttons, and slides it on and
 * off the screen. DoScroll and DoScrollOff only set up a slide by writing mScrollTarget,
 * mScrollDir and the leaving flags; Update then moves the dialog step by step through Resize and,
 * after a slide-off, takes it out of the widget tree. NO_SCROLL in mScrollTarget marks the idle
 * state. Draw layers the screen cover, the fill, the base dialog and the button plate, in that
 * order.
 */
#include "Galvor/UIKit/GalvorDialog.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/FlagsMod.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Tando {

namespace {

constexpr int HEADER_FONT_ID = 11; // FONT_OVERLOAD24GRAD1
constexpr int LINES_FONT_ID = 21;  // FONT_PLAINOUTLINE
constexpr int COVER_ALPHA = 0xAA;
constexpr int FILL_STRIPE_COLOR = 0x120952;
constexpr int FILL_BACKGROUND_COLOR = 0x170B64;
constexpr int MIN_SLIDE_STEP = 10;
constexpr int MAX_SLIDE_STEP = 40;
// The button plate reaches this far above the highest button.
constexpr int BUTTON_PLATE_GAP = 8;

} // namespace

// Replaces a framework button with a GalvorButton that has the same id, listener, label and
// rectangle. The old button is deleted, so the caller must store the returned pointer over the one
// it passed in; null passes through for modes without that button.
DialogButton* GalvorDialog::MakeButtonCopy(DialogButton* button)
{
    if (button == nullptr)
        return nullptr;
    GalvorButton* copy = MakeButton(button->mId, button->mButtonListener, button->mLabel, Res().IMAGE_DLG_BUTTON3);
    copy->Resize(button->GetRect());
    delete button;
    return copy;
}

GalvorDialog::GalvorDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                           const std::wstring& footer, int buttonMode)
    : Dialog(Res().IMAGE_DLG_DIALOGBOX, Res().IMAGE_DLG_BUTTON3, id, modal, header, lines, footer, buttonMode),
      mScrollTarget(NO_SCROLL),
      mScrollDir(-1),
      mLeaving(false),
      mDeleteAfterScroll(false),
      mFastLeave(true),
      mLinesOnly(false),
      mFitFooterButton(false)
{
    mContentInsets = Insets(Tando::Layout().GALVOR_DIALOG_INSET_X, Tando::Layout().GALVOR_DIALOG_INSET_Y,
                            Tando::Layout().GALVOR_DIALOG_INSET_W, Tando::Layout().GALVOR_DIALOG_INSET_H);
    // The cover reaches past the dialog over the whole screen.
    mClip = false;
    if (Font* font = GetFontById(HEADER_FONT_ID))
        SetHeaderFont(font);
    if (Font* font = GetFontById(LINES_FONT_ID))
        SetLinesFont(font);
    // Three button states stacked in the picture.
    if (Res().IMAGE_DLG_BUTTON3 != nullptr)
        mButtonHeight = Res().IMAGE_DLG_BUTTON3->GetHeight() / 3;

    // The base constructor has already made its own buttons, so they are swapped here before any
    // setup is done on them. Both pointers may still be null afterwards.
    mYesButton = MakeButtonCopy(mYesButton);
    mNoButton = MakeButtonCopy(mNoButton);
    SetupButton(mYesButton, false);
    SetupButton(mNoButton, false);

    SetColor(3, Color(255, 255, 255));
    SetColor(4, Color(255, 255, 255));
    SetColor(1, Color(255, 255, 255));
    SetColor(0, Color(0x63F7FF));
    mSpaceAfterHeader = Tando::Layout().DIALOG_SAPCE_AFTER_HEADER;
}

GalvorDialog::~GalvorDialog() = default;

bool GalvorDialog::IsScrolling() const
{
    return mScrollTarget != NO_SCROLL;
}

void GalvorDialog::SetButtonsTakeTouches(bool take)
{
    // Flags and mMouseVisible are changed together, so that a button is both out of reach of
    // touches and focus and hidden from mouse lookup, or neither.
    for (DialogButton* button : {mYesButton, mNoButton}) {
        if (button == nullptr)
            continue;
        if (take)
            button->mSubtreeFlagsMod.mRemoveFlags &= ~(kFlagMouse | kFlagFocus);
        else
            button->mSubtreeFlagsMod.mRemoveFlags |= kFlagMouse | kFlagFocus;
        button->mMouseVisible = take;
    }
}

void GalvorDialog::DoScroll(int side)
{
    GetGameServices().PlaySound(Res().SOUND_DIALOG_MOVE);
    mScrollDir = side;
    // Above the screen (as after a slide-off) it comes to a sixth of the way
    // down; a dialog placed beforehand returns to its place.
    mScrollTarget = mY < 0 ? static_cast<int>(static_cast<double>(Tando::PhysicalDisplayHeight()) * 100 / 600) : mY;
    // Side 1 starts just above the top edge, so a dialog 300 high begins at -300; otherwise it
    // starts at the bottom edge of the display.
    const int startY = side > 0 ? -mHeight : Tando::PhysicalDisplayHeight();
    // Clears what an earlier slide-off left behind; otherwise Update would remove the dialog from
    // the tree once it had arrived.
    mLeaving = false;
    mDeleteAfterScroll = false;
    Resize(mX, startY, mWidth, mHeight);
    mSubtreeFlagsMod.mRemoveFlags = 0;
    mMouseVisible = true;
    SetButtonsTakeTouches(true);
}

void GalvorDialog::DoScrollOff(bool deleteAfter)
{
    GetGameServices().PlaySound(Res().SOUND_DIALOG_MOVE);
    mScrollDir = -1;
    // At -mHeight the bottom edge touches the top of the screen. The negative y also tells a later
    // DoScroll to pick a fresh resting place.
    mScrollTarget = -mHeight;
    mLeaving = true;
    mDeleteAfterScroll = deleteAfter;
    // The screen below takes input while the dialog is still leaving.
    if (mManager != nullptr && mManager->mApp != nullptr)
        mManager->mApp->KillDialog(mId, false, false);
    mSubtreeFlagsMod.mRemoveFlags |= kFlagMouse | kFlagFocus;
    mMouseVisible = false;
    // A dialog the application has forgotten must not answer again.
    SetButtonsTakeTouches(false);
}

void GalvorDialog::FinishScroll()
{
    // Leaves mScrollTarget set on purpose: the next Update overshoots by at least one step, snaps
    // back to the target and runs the usual ending, including removal after a slide-off.
    if (IsScrolling())
        mY = mScrollTarget;
}

void GalvorDialog::CancelScroll()
{
    // The flags and touch settings go back to what DoScroll gives a dialog that is sliding on.
    mScrollTarget = NO_SCROLL;
    mScrollDir = -1;
    mSubtreeFlagsMod.mRemoveFlags = 0;
    mMouseVisible = true;
    SetButtonsTakeTouches(true);
}

int GalvorDialog::GetLeft()
{
    // Includes mX, so the result is in the parent's coordinates, the same as those of the dialog's
    // own buttons.
    return mX + mContentInsets.mLeft + mBackgroundInsets.mLeft;
}

int GalvorDialog::GetTop()
{
    // A missing header font counts as height 0. With y 100, insets of 20 in all, a header 24 high
    // and a space of 10, the top is 100 + 20 + 24 + 10 - 12 = 142.
    const int headerHeight = mHeaderFont != nullptr ? mHeaderFont->GetHeight() : 0;
    return mY + mContentInsets.mTop + mBackgroundInsets.mTop + headerHeight + mSpaceAfterHeader - 12;
}

int GalvorDialog::GetWidth()
{
    return mWidth - mContentInsets.mLeft - mContentInsets.mRight - mBackgroundInsets.mLeft - mBackgroundInsets.mRight;
}

void GalvorDialog::Update()
{
    Dialog::Update();
    if (!IsScrolling())
        return;

    // A fifth of the remaining way, so the slide slows as it nears its target: 300 away moves 40,
    // 100 away moves 20, and 40 away moves 10 instead of 8. The lower limit keeps the last stretch
    // from stalling.
    int step = std::clamp(std::abs(mY - mScrollTarget) / 5, MIN_SLIDE_STEP, MAX_SLIDE_STEP);
    if (mLeaving && mFastLeave)
        step = MAX_SLIDE_STEP;

    bool ended = false;
    int y = 0;
    // The comparison must match the direction. Passing the target counts as arriving, and y is set
    // to it exactly, so the distance need not be a multiple of the step.
    if (mScrollDir < 0) {
        y = mY - step;
        if (y <= mScrollTarget) {
            y = mScrollTarget;
            ended = true;
        }
    } else {
        y = mY + step;
        if (y >= mScrollTarget) {
            y = mScrollTarget;
            ended = true;
        }
    }
    // Cleared before the Resize, so an override that asks IsScrolling sees the slide as finished
    // on its last step.
    if (ended)
        mScrollTarget = NO_SCROLL;
    Resize(mX, y, mWidth, mHeight);

    if (ended && mLeaving) {
        // Safe during the update pass that is updating this dialog; the
        // manager is read first, as leaving the tree clears it.
        WidgetManager* manager = mManager;
        if (mParent != nullptr)
            mParent->RemoveWidget(this);
        // Deletion is handed to the application because this method is still running on the
        // object.
        if (mDeleteAfterScroll && manager != nullptr && manager->mApp != nullptr)
            manager->mApp->SafeDeleteWidget(this);
    }
}

void GalvorDialog::Draw(Graphics* g)
{
    const Insets& bi = mBackgroundInsets;
    const Insets& ci = mContentInsets;
    // Text-only mode skips the cover, the fill, the frame and the plate. The text is inset by 2 on
    // each side, hence 4 less width.
    if (mLinesOnly) {
        if (mLinesFont == nullptr)
            return;
        g->SetFont(mLinesFont);
        g->SetColor(GetColor(1));
        WriteWordWrapped(g,
                         TRect<int>(bi.mLeft + ci.mLeft + 2, bi.mTop + ci.mTop,
                                    mWidth - ci.mLeft - ci.mRight - bi.mLeft - bi.mRight - 4, 0),
                         mLines, mLinesFont->GetLineSpacing() + mLineSpacingOffset, mTextAlign);
        return;
    }

    // The cover is drawn from the screen's origin, so the dialog's translation is lifted for it.
    // It comes back cut to whole pixels, 10.7 becoming 10, and everything after it is drawn on
    // that grid.
    const float transX = g->mTransX;
    const float transY = g->mTransY;
    g->mTransX = 0.0f;
    g->mTransY = 0.0f;
    if (mDimScreen) {
        g->SetColor(Color(0, 0, 0, COVER_ALPHA));
        g->FillRect(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    }
    g->mTransX = static_cast<float>(static_cast<int>(transX));
    g->mTransY = static_cast<float>(static_cast<int>(transY));

    // The fill lies inside the frame's rims, and the frame is drawn at the
    // content insets: both take the same rectangle.
    DrawDialogFill(g, TRect<int>(ci.mLeft, ci.mTop, mWidth - ci.mLeft - ci.mRight, mHeight - ci.mTop - ci.mBottom),
                   FILL_STRIPE_COLOR, FILL_BACKGROUND_COLOR);
    // The base drawing is left out unless both fonts are there; the fill and the plate do not
    // depend on them.
    if (mHeaderFont != nullptr && mLinesFont != nullptr)
        Dialog::Draw(g);

    // The buttons stand on a plate cut from the header's, so the panel
    // that holds the text ends above them instead of running under them.
    const TRect<int> plate = GetButtonPlateRect();
    Image* box = Res().IMAGE_DLG_DIALOGBOX;
    if (box != nullptr && plate.mWidth > 0 && plate.mHeight > 0) {
        // The source is the strip across the top of the box picture, between its side margins,
        // stretched to the size of the plate.
        const TRect<int> header(Tando::Layout().DIALOG_FILL_MARGIN_LEFT, 0,
                                box->GetWidth() - Tando::Layout().DIALOG_FILL_MARGIN_LEFT -
                                    Tando::Layout().DIALOG_FILL_MARGIN_RIGHT,
                                Tando::Layout().DIALOG_FILL_MARGIN_TOP);
        g->DrawImage(box, plate, header);
    }
}

void GalvorDialog::DrawBackdropInFrame(Graphics* g, TRect<int> area, int margin)
{
    // The area is a copy, so growing it leaves the caller's rectangle alone.
    area.Inflate(margin, margin);
    // Cut at the panel, not at the frame: a view spanning the panel would
    // put the box's edges on the rims, a dark line down each side and across
    // the header.
    const TRect<int> panel(mContentInsets.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT,
                           mContentInsets.mTop + Tando::Layout().DIALOG_FILL_MARGIN_TOP,
                           mWidth - mContentInsets.mLeft - mContentInsets.mRight -
                               Tando::Layout().DIALOG_FILL_MARGIN_LEFT - Tando::Layout().DIALOG_FILL_MARGIN_RIGHT,
                           mHeight - mContentInsets.mTop - mContentInsets.mBottom -
                               Tando::Layout().DIALOG_FILL_MARGIN_TOP - Tando::Layout().DIALOG_FILL_MARGIN_BOTTOM);
    DrawTextBackdrop(g, area.Intersection(panel), 0);
}

TRect<int> GalvorDialog::GetButtonPlateRect()
{
    // Starts at the dialog's full height, so without a shown button the top stays below the
    // panel's bottom and the result is empty.
    int top = mHeight;
    for (DialogButton* button : {mYesButton, mNoButton}) {
        if (button != nullptr && button->mVisible)
            top = std::min(top, button->mY - mY - BUTTON_PLATE_GAP);
    }
    const Insets& ci = mContentInsets;
    const int left = ci.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT;
    const int right = mWidth - ci.mRight - Tando::Layout().DIALOG_FILL_MARGIN_RIGHT;
    const int bottom = mHeight - ci.mBottom - Tando::Layout().DIALOG_FILL_MARGIN_BOTTOM;
    if (top >= bottom || right <= left)
        return TRect<int>();
    return TRect<int>(left, top, right - left, bottom - top);
}

void GalvorDialog::Resize(int x, int y, int width, int height)
{
    // The base layout must come first, since the fitting below keeps the y and height it gave the
    // button. Changes to mFitFooterButton or the label show at the next Resize.
    Dialog::Resize(x, y, width, height);
    if (!mFitFooterButton || mButtonMode != ButtonsFooter || mYesButton == nullptr || mYesButton->mFont == nullptr)
        return;
    const int buttonWidth =
        std::max(mYesButton->mFont->StringWidth(mYesButton->mLabel) + Tando::Layout().GALVOR_DIALOG_YES_BUTTON_W,
                 Tando::Layout().GALVOR_DIALOG_YES_BUTTON_MIN_W);
    // Centres the button in the dialog: x 100, width 400 and a button 120 wide give 100 + 200 - 60
    // = 240.
    mYesButton->Resize(x + width / 2 - buttonWidth / 2, mYesButton->mY, buttonWidth, mYesButton->mHeight);
}

void GalvorDialog::KeyDown(KeyCode key)
{
    // Goes straight to Widget, so whatever Dialog itself does with keys is passed over.
    Widget::KeyDown(key);
}

void GalvorDialog::MouseDown(int, int, int) {}

void GalvorDialog::ButtonPress(int) {}

} // namespace Tando
