/*
 * Builds a panel with text and up to two buttons, lays the buttons out, and turns their presses
 * and releases into calls on the dialog listener. The buttons live beside the dialog in the widget
 * manager, so adding, removing, reordering, resizing and deleting the dialog must be carried over
 * to them by hand. GetPreferredHeight and Draw both walk header, body and footer in that order, so
 * a change to the spacing in one needs the matching change in the other. Dragging keeps a grab
 * point between mouse calls.
 */
#include "TandoAppFramework/Widgets/Dialog.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/DialogColors.h"
#include "TandoAppFramework/Widgets/DialogListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

const DialogColors kPlainColors;

// Keeps a removed button from pointing at a container after it is gone.
void DetachAndDelete(DialogButton* button)
{
    if (!button)
        return;
    if (button->mParent)
        button->mParent->RemoveWidget(button);
    delete button;
}

} // namespace

Dialog::Dialog(Image* componentImage, Image* buttonImage, int id, bool isModal, const std::wstring& header,
               const std::wstring& lines, const std::wstring& footer, int buttonMode)
    : mDialogListener(gTandoAppBase),
      mComponentImage(componentImage),
      mYesButton(nullptr),
      mNoButton(nullptr),
      mHeader(header),
      mFooter(footer),
      mLines(lines),
      mButtonMode(buttonMode),
      mHeaderFont(nullptr),
      mLinesFont(nullptr),
      mTextAlign(0),
      mLineSpacingOffset(0),
      mButtonHeight(buttonImage ? buttonImage->GetHeight() : 24),
      mContentInsets(0, 0, 0, 0),
      mBackgroundInsets(24, 24, 24, 24),
      mSpaceAfterHeader(10),
      mDragging(false),
      mDragGrabX(0),
      mDragGrabY(0),
      mId(id),
      mIsModal(isModal),
      mResult(kNoResult),
      mButtonHorzSpacing(8),
      mButtonSidePadding(0)
{
    mPriority = 1;

    // The application's captions; the plain ones without an application.
    const TandoAppBase::DialogCaptions captions =
        gTandoAppBase ? gTandoAppBase->mDialogCaptions : TandoAppBase::DialogCaptions();
    // These point into the local captions or at mFooter and stay null for a button that is not
    // wanted, which is how the code after the switch decides what to create.
    const std::wstring* yesCaption = nullptr;
    const std::wstring* noCaption = nullptr;
    switch (buttonMode) {
    case ButtonsYesNo:
        yesCaption = &captions.mYes;
        noCaption = &captions.mNo;
        break;
    case ButtonsOkCancel:
        yesCaption = &captions.mOk;
        noCaption = &captions.mCancel;
        break;
    case ButtonsFooter: yesCaption = &mFooter; break;
    default: break;
    }
    // The ids depend on the position, not the caption: Ok and the footer button also answer with
    // 1000, and Cancel with 1001.
    if (yesCaption) {
        mYesButton = new DialogButton(buttonImage, ButtonIdYes, this);
        mYesButton->mLabel = *yesCaption;
    }
    if (noCaption) {
        mNoButton = new DialogButton(buttonImage, ButtonIdNo, this);
        mNoButton->mLabel = *noCaption;
    }

    // The application's colours; the plain ones without an application.
    DialogColors plain;
    DialogColors& colors = gTandoAppBase ? gTandoAppBase->mDialogColors : plain;
    if (!buttonImage) {
        // Plain buttons are light grey: dark captions on them.
        for (int row = 3; row <= 4; ++row)
            colors.mRows[row][0] = colors.mRows[row][1] = colors.mRows[row][2] = 0;
    }
    SetColors(colors.mRows, 7);
}

Dialog::~Dialog()
{
    // The manager is the buttons' parent, not the dialog, so they have to be taken out and freed
    // here.
    DetachAndDelete(mYesButton);
    DetachAndDelete(mNoButton);
    delete mHeaderFont;
    delete mLinesFont;
}

void Dialog::EnsureFonts() {}

void Dialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    if (mYesButton)
        manager->AddWidget(mYesButton);
    if (mNoButton)
        manager->AddWidget(mNoButton);
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    // Removing a widget that is no longer a child does nothing, so a second
    // call during the same removal is harmless.
    if (mYesButton)
        manager->RemoveWidget(mYesButton);
    if (mNoButton)
        manager->RemoveWidget(mNoButton);
}

void Dialog::OrderInManagerChanged()
{
    Widget::OrderInManagerChanged();
    if (!mManager)
        return;
    // Each goes directly above the dialog: the no button first, so the yes
    // button ends up below it as when they were added.
    if (mNoButton)
        mManager->PutInfront(mNoButton, this);
    if (mYesButton)
        mManager->PutInfront(mYesButton, this);
}

void Dialog::Update()
{
    Widget::Update();
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    // Dialog colours 3 and 4 are the caption colours of the buttons, normal and hovered.
    // Subtracting 3 gives the button's own indexes 0 and 1.
    if (index == 3 || index == 4) {
        if (mYesButton)
            mYesButton->SetColor(index - 3, color);
        if (mNoButton)
            mNoButton->SetColor(index - 3, color);
    }
}

void Dialog::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);

    const Insets& bi = mBackgroundInsets;
    const Insets& ci = mContentInsets;
    const int bh = mButtonHeight;
    // Starts from y because the buttons use the manager's coordinates. With y 100, height 200, a
    // bottom inset of 24, no content inset and 24-pixel buttons this gives 252, so the buttons end
    // at 276, 24 above the dialog's lower edge.
    const int buttonY = y + height - bi.mBottom - ci.mBottom - bh;
    if (mYesButton && mNoButton) {
        // The two buttons share what the insets, side padding and gap leave over. With width 300,
        // the default insets of 24, no padding and a gap of 8, each is (300 - 48 - 8) / 2 = 122
        // wide; yes starts at x + 24 and no at x + 154. An odd remainder loses one pixel to the
        // division.
        int bw =
            (width - bi.mLeft - bi.mRight - ci.mLeft - ci.mRight - 2 * mButtonSidePadding - mButtonHorzSpacing) / 2;
        int yesX = x + ci.mLeft + bi.mLeft + mButtonSidePadding;
        mYesButton->Resize(yesX, buttonY, bw, bh);
        mNoButton->Resize(yesX + bw + mButtonHorzSpacing, buttonY, bw, bh);
    } else if (mYesButton) {
        // A single button spans the whole content width; mButtonSidePadding applies to the
        // two-button row alone.
        mYesButton->Resize(x + bi.mLeft + ci.mLeft, buttonY, width - bi.mLeft - bi.mRight - ci.mLeft - ci.mRight, bh);
    }
}

void Dialog::Resize(const TRect<int>& rect)
{
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Dialog::SetButtonFont(Font* font)
{
    if (mYesButton)
        mYesButton->SetFont(font);
    if (mNoButton)
        mNoButton->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font)
{
    delete mHeaderFont;
    mHeaderFont = font->Duplicate();
}

void Dialog::SetLinesFont(Font* font)
{
    delete mLinesFont;
    mLinesFont = font->Duplicate();
}

int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    const Insets& bi = mBackgroundInsets;
    const Insets& ci = mContentInsets;
    int height = bi.mTop + bi.mBottom + ci.mTop + ci.mBottom;
    // Records whether a part has been counted already, so that a gap is added between parts but
    // not above the first one.
    bool any = false;

    if (!mHeader.empty()) {
        // Draw moves the header's baseline up by the same ascent padding, so it is left out of the
        // height too.
        height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        any = true;
    }
    if (!mLines.empty()) {
        if (any)
            height += mSpaceAfterHeader;
        Graphics g;
        g.SetFont(mLinesFont);
        // The 4 pixels match the 2-pixel indent Draw gives the body on either side. A different
        // width here could wrap the text into another number of lines than the drawn one.
        height += GetWordWrappedHeight(&g, width - bi.mLeft - bi.mRight - ci.mLeft - ci.mRight - 4, mLines,
                                       mLinesFont->GetLineSpacing() + mLineSpacingOffset);
        any = true;
    }
    if (!mFooter.empty() && mButtonMode != ButtonsFooter) {
        if (any)
            height += 8;
        height += mHeaderFont->GetLineSpacing();
        any = true;
    }
    if (mYesButton) {
        if (any)
            height += 8;
        // The extra 8 is space below the button row. A dialog with default insets, no text and a
        // 24-pixel button comes to 48 + 24 + 8 = 80.
        height += mButtonHeight + 8;
    }
    return height;
}

bool Dialog::IsModal()
{
    return mIsModal;
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    const Insets& bi = mBackgroundInsets;
    const Insets& ci = mContentInsets;

    if (mComponentImage) {
        g->DrawImageBox(TRect<int>(ci.mLeft, ci.mTop, mWidth - ci.mLeft - ci.mRight, mHeight - ci.mTop - ci.mBottom),
                        mComponentImage);
    } else {
        g->SetColor(GetColor(6, Color(kPlainColors.mRows[6])));
        // The drawn frame stays 12 pixels inside the bounds, which leaves room for the shadow at
        // the right and bottom. It uses these fixed numbers rather than the insets.
        g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
        g->SetColor(GetColor(5, Color(kPlainColors.mRows[5])));
        g->FillRect(13, 13, mWidth - 26, mHeight - 26);
        // The shadow is half transparent, so its two strips must not overlap or the corner would
        // come out darker. At a height of 100 the right strip covers rows 24 to 87 and the bottom
        // strip starts at row 88.
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
        g->FillRect(24, mHeight - 12, mWidth - 24, 12);
    }

    // For the header and footer y is moved to the text's baseline before writing; for the body it
    // is the top of the text box.
    int y = bi.mTop + ci.mTop;
    if (!mHeader.empty()) {
        y += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(0));
        WriteCenteredLine(g, y, mHeader);
        y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mSpaceAfterHeader;
    }

    g->SetFont(mLinesFont);
    g->SetColor(GetColor(1));
    y += WriteWordWrapped(
        g, TRect<int>(bi.mLeft + ci.mLeft + 2, y, mWidth - bi.mLeft - bi.mRight - ci.mLeft - ci.mRight - 4, 0), mLines,
        mLinesFont->GetLineSpacing() + mLineSpacingOffset, mTextAlign);

    if (!mFooter.empty() && mButtonMode != ButtonsFooter) {
        y += 8 + mHeaderFont->GetLineSpacing();
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(2));
        WriteCenteredLine(g, y, mFooter);
    }
}

void Dialog::MouseDown(int x, int y, int clickCount)
{
    Widget::MouseDown(x, y, clickCount);
}

void Dialog::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    if (clickCount == 1) {
        mDragging = true;
        mDragGrabX = x;
        mDragGrabY = y;
    }
}

void Dialog::MouseUp(int x, int y, int clickCount)
{
    Widget::MouseUp(x, y, clickCount);
}

void Dialog::MouseUp(int x, int y, int button, int clickCount)
{
    Widget::MouseUp(x, y, button, clickCount);
    mDragging = false;
}

void Dialog::MouseDrag(int x, int y)
{
    Widget::MouseDrag(x, y);
    if (!mDragging)
        return;

    // x and y are relative to the dialog, so adding mX gives the pointer in the manager's
    // coordinates. With mX 100, a grab at 20 and x at 35 the dialog goes to 115, which puts the
    // grab point under the pointer again.
    int nx = mX + x - mDragGrabX;
    int ny = mY + y - mDragGrabY;
    // At most 8 pixels off the screen on any side.
    if (nx < -8)
        nx = -8;
    if (ny < -8)
        ny = -8;
    if (mManager) {
        if (nx + mWidth > mManager->mWidth + 8)
            nx = mManager->mWidth - mWidth + 8;
        if (ny + mHeight > mManager->mHeight + 8)
            ny = mManager->mHeight - mHeight + 8;
    }

    // Takes the grab point anew from the limited position, so that the dialog follows at once when
    // the pointer turns back from an edge. With mX 0, grab 20 and x 5, nx is held at -8 instead of
    // -15 and the grab becomes 0 + 5 + 8 = 13. The limits below keep it at least 8 pixels inside
    // the dialog.
    mDragGrabX = mX + x - nx;
    mDragGrabY = mY + y - ny;
    if (mDragGrabX > mWidth - 9)
        mDragGrabX = mWidth - 9;
    if (mDragGrabX < 8)
        mDragGrabX = 8;
    if (mDragGrabY > mHeight - 9)
        mDragGrabY = mHeight - 9;
    if (mDragGrabY < 8)
        mDragGrabY = 8;

    Move(nx, ny);
}

void Dialog::ButtonPress(int id)
{
    // A dialog built with no application object has no listener.
    if ((id == ButtonIdYes || id == ButtonIdNo) && mDialogListener)
        mDialogListener->DialogButtonPress(mId, id);
}

void Dialog::ButtonDepress(int id)
{
    if (id == ButtonIdYes || id == ButtonIdNo) {
        // Stored before the listener is told, so the listener can already read the answer from the
        // dialog. Other button ids leave the result alone.
        mResult = id;
        if (mDialogListener)
            mDialogListener->DialogButtonDepress(mId, id);
    }
}

void Dialog::ButtonDownTick(int) {}

} // namespace Tando
