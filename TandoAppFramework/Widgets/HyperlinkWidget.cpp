/*
 * Draws a button as centred text over an underline built from one-pixel rows, and asks for a full
 * redraw when the touch enters or leaves, because the text colour follows mIsOver.
 */
#include "TandoAppFramework/Widgets/HyperlinkWidget.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener)
    : ButtonWidget(id, listener),
      mTextColor(255, 255, 255),
      mOverColor(255, 255, 255),
      mUnderlineSize(1),
      mUnderlineOffset(3)
{
    mShowFinger = true;
}

void HyperlinkWidget::Draw(Graphics* g)
{
    int width = mFont->StringWidth(mLabel);
    int x = (mWidth - width) / 2;
    int y = (mHeight + mFont->GetAscent()) / 2 - 1;
    g->SetColor(mIsOver ? mOverColor : mTextColor);
    g->SetFont(mFont);
    g->DrawString(mLabel, x, y);
    // By default this fills one row, 3 pixels below the baseline; a size of 0 draws no underline.
    for (int i = 0; i < mUnderlineSize; ++i)
        g->FillRect(x, y + mUnderlineOffset + i, width, 1);
}

void HyperlinkWidget::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirtyFull();
}

void HyperlinkWidget::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirtyFull();
}

} // namespace Tando
