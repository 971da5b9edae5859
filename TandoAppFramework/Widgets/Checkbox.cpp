/*
 * Keeps one checked flag and draws it in one of three ways, chosen from the images and the cel
 * rectangle the owner has set. A touch-down and SetChecked follow the same path: store the state,
 * tell the listener if there is one to tell, then mark the widget dirty so that Draw shows the new
 * state.
 */
#include "TandoAppFramework/Widgets/Checkbox.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/CheckboxListener.h"

namespace Tando {

Checkbox::Checkbox(Image* unchecked, Image* checked, int id, CheckboxListener* listener)
    : mCheckboxListener(listener),
      mId(id),
      mChecked(false),
      mUncheckedImage(unchecked),
      mCheckedImage(checked),
      mCheckedRect(0, 0, 0, 0),
      mUncheckedRect(0, 0, 0, 0),
      mOutlineColor(255, 255, 255, 255),
      mFillColor(80, 80, 80),
      mCheckColor(255, 255, 0)
{
    mShowFinger = true;
}

void Checkbox::SetChecked(bool checked, bool tellListener)
{
    mChecked = checked;
    if (tellListener && mCheckboxListener)
        mCheckboxListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

bool Checkbox::IsChecked()
{
    return mChecked;
}

void Checkbox::MouseDown(int x, int y, int clickCount)
{
    Widget::MouseDown(x, y, clickCount);
}

void Checkbox::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    mChecked = !mChecked;
    // Called after the flip, so a listener that asks IsChecked from inside the callback already
    // gets the new state.
    if (mCheckboxListener)
        mCheckboxListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g)
{
    if (mCheckedRect.mWidth == 0 && mUncheckedImage && mCheckedImage) {
        g->DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0, 0);
        return;
    }
    if (mCheckedRect.mWidth == 0 || !mUncheckedImage) {
        // With only one of the two images set nothing is drawn.
        if (mUncheckedImage || mCheckedImage)
            return;
        const int w = mWidth;
        const int h = mHeight;
        g->SetColor(mOutlineColor);
        g->FillRect(0, 0, w, h);
        g->SetColor(mFillColor);
        // The one-pixel inset leaves the first fill visible as the outline: in a 20 by 20 box this
        // covers pixels 1 to 18.
        g->FillRect(1, 1, w - 2, h - 2);
        if (mChecked) {
            g->SetColor(mCheckColor);
            g->DrawLine(1, 1, w - 2, h - 2);
            g->DrawLine(w - 1, 1, 1, h - 2);
        }
        return;
    }
    // Cel mode takes both states from the unchecked image, so mCheckedImage is ignored here even
    // when it is set.
    g->DrawImage(mUncheckedImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
}

} // namespace Tando
