/*
 * Draws one centred image in a tint picked from the base button's down and over flags. The mouse
 * handlers run the base handler first and then mark the widget dirty, so that a changed state gets
 * drawn.
 */
#include "Galvor/UIKit/SimpleButton.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

SimpleButton::SimpleButton(Image* image, int id, ButtonListener* listener)
    : ButtonWidget(id, listener),
      mImage(image),
      mNormalColor(0xFFFF00),
      mOverColor(0x88FF88),
      mDownColor(0x88FF88)
{
}

SimpleButton::~SimpleButton() = default;

void SimpleButton::Draw(Graphics* g)
{
    if (mImage == nullptr)
        return;
    int x = (mWidth - mImage->GetWidth()) / 2;
    int y = (mHeight - mImage->GetHeight()) / 2;
    int tint = mNormalColor;
    // The pressed look needs both flags: when the pointer is dragged off, a held button goes back
    // to its normal tint and place.
    if (mIsDown && mIsOver) {
        tint = mDownColor;
        ++x;
        ++y;
    } else if (mIsOver) {
        tint = mOverColor;
    }
    g->SetColorizeImages(true);
    g->SetColor(Color(tint, 255));
    g->DrawImage(mImage, x, y);
    g->SetColorizeImages(false);
}

void SimpleButton::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirty();
}

void SimpleButton::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirty();
}

void SimpleButton::MouseDown(int x, int y, int clickCount)
{
    ButtonWidget::MouseDown(x, y, clickCount);
    // The click sounds on the press, not on the release.
    GetGameServices().PlaySound(Res().SOUND_BUTTON1);
    MarkDirty();
}

void SimpleButton::MouseUp(int x, int y, int button, int clickCount)
{
    ButtonWidget::MouseUp(x, y, button, clickCount);
    MarkDirty();
}

} // namespace Tando
