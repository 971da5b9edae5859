/*
 * Draws a dialog's button from its component image, picking the source rectangle by disabled,
 * pressed and hover state, and then centres the caption on top. Without an image the base class
 * does the whole drawing. The pressed shift is applied to the Graphics at one of two points,
 * depending on whether cels are in use, and taken back at the end.
 */
#include "TandoAppFramework/Widgets/DialogButton.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

const int gDialogButtonColors[6][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener),
      mComponentImage(componentImage),
      mPressTranslateX(1),
      mPressTranslateY(1),
      mTextOffsetX(0),
      mTextOffsetY(0)
{
    mShowFinger = true;
    SetColors(gDialogButtonColors, 6);
}

void DialogButton::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    if (!mComponentImage) {
        ButtonWidget::Draw(g);
        return;
    }
    if (!mFont && !mLabel.empty())
        return;

    bool down = IsButtonDown();
    const TRect<int> box(0, 0, mWidth, mHeight);
    // With no normal cel the whole image is the box, and the shift comes before drawing it, so box
    // and caption move together.
    if (mNormalRect.mWidth == 0) {
        if (down)
            g->Translate(mPressTranslateX, mPressTranslateY);
        g->DrawImageBox(box, mComponentImage);
    } else {
        if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0) {
            g->DrawImageBox(mDisabledRect, box, mComponentImage);
        } else if (!down) {
            if (mOverAlpha > 0.0) {
                // The normal box is needed underneath only while the hover box is see-through: an
                // mOverAlpha of 0.5 draws the hover box with alpha 127 over it.
                if (mOverAlpha < 1.0)
                    g->DrawImageBox(mNormalRect, box, mComponentImage);
                bool colorize = g->GetColorizeImages();
                g->SetColorizeImages(true);
                g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
                g->DrawImageBox(mOverRect, box, mComponentImage);
                g->SetColorizeImages(colorize);
            } else {
                g->DrawImageBox(mIsOver ? mOverRect : mNormalRect, box, mComponentImage);
            }
        } else {
            g->DrawImageBox(mDownRect, box, mComponentImage);
        }
        // Only the caption moves while pressed; the box stays put.
        if (down)
            g->Translate(mPressTranslateX, mPressTranslateY);
    }

    if (mFont) {
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        g->SetFont(mFont);
        int x = (mWidth - mFont->StringWidth(mLabel)) / 2;
        int a = mFont->GetAscent();
        int p = mFont->GetAscentPadding();
        // Centres the visible part of the capitals rather than the full line. With height 24,
        // ascent 14 and padding 2 the baseline is (24 + 14 - 2 - 2 - 1) / 2 = 16.
        int y = (mHeight + a - p - a / 6 - 1) / 2;
        g->DrawString(mLabel, mTextOffsetX + x, mTextOffsetY + y);
    }

    if (down)
        g->Translate(-mPressTranslateX, -mPressTranslateY);
}

} // namespace Tando
