/*
 * Runs a touchable check box: touch events set state, Update moves the highlight level once per
 * step, and Draw turns checked state, touch state and highlight level into a box and a label.
 * Entering and leaving only choose where a fade starts; Update does the fading. mFadeAlpha scales
 * both the images and the label, so a change to it marks the widget dirty.
 */
#include "Galvor/UIKit/GalvorCheckbox.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/ButtonFontColor.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

// The highlight rectangles start empty, so no highlight is drawn until the owner sets them.
GalvorCheckbox::GalvorCheckbox(Image* unchecked, Image* checked, int id, CheckboxListener* listener)
    : Checkbox(unchecked, checked, id, listener),
      mFont(Res().FONT_BUTTON),
      mClickSound(-1),
      mRadio(false),
      mLabelOffsetX(0),
      mLabelOffsetY(0),
      mStyle(0),
      mUncheckedHiliteRect(0, 0, 0, 0),
      mCheckedHiliteRect(0, 0, 0, 0),
      mHilite(0.0),
      mHiliteFadeOut(0.08),
      mHiliteFadeIn(0.2),
      mFadeAlpha(1.0f)
{
}

GalvorCheckbox::~GalvorCheckbox() = default;

void GalvorCheckbox::SetFadeAlpha(float alpha)
{
    mFadeAlpha = alpha;
    MarkDirty();
}

void GalvorCheckbox::SetClickSound(int sound)
{
    mClickSound = sound;
}

void GalvorCheckbox::Update()
{
    Widget::Update();
    // The fade-out waits until the touch is both released and outside. At 0.08 per update a full
    // highlight is gone after 13 updates; at 0.2 the fade-in takes about five.
    if (!mIsDown && !mIsOver && mHilite > 0.0) {
        if (mHiliteFadeOut > 0.0) {
            mHilite -= mHiliteFadeOut;
            if (mHilite < 0.0)
                mHilite = 0.0;
        } else {
            mHilite = 0.0;
        }
        MarkDirty();
    } else if (mIsOver && mHiliteFadeIn > 0.0 && mHilite < 1.0) {
        mHilite += mHiliteFadeIn;
        if (mHilite > 1.0)
            mHilite = 1.0;
        MarkDirty();
    }
}

void GalvorCheckbox::MouseEnter()
{
    Widget::MouseEnter();
    // With no fade-in the level stays at 0, and Draw shows the full highlight from mIsOver alone.
    if (mHiliteFadeIn == 0.0 && mHilite > 0.0)
        mHilite = 0.0;
    MarkDirty();
}

void GalvorCheckbox::MouseLeave()
{
    Widget::MouseLeave();
    if (mHiliteFadeOut == 0.0 && mHilite > 0.0)
        mHilite = 0.0;
    else if (mHiliteFadeOut > 0.0 && mHilite == 0.0)
        mHilite = 1.0; // the fade-out starts from full
    MarkDirty();
}

void GalvorCheckbox::MouseDown(int x, int y, int clickCount)
{
    // A checked radio box skips the base handling but still plays its click sound below.
    if (!(mRadio && mChecked))
        Checkbox::MouseDown(x, y, clickCount);
    if (mClickSound >= 0)
        GetGameServices().PlaySound(mClickSound);
}

void GalvorCheckbox::MouseUp(int x, int y, int clickCount)
{
    Widget::MouseUp(x, y, clickCount);
    MarkDirty();
}

void GalvorCheckbox::Draw(Graphics* g)
{
    ButtonFontColor set = BUTTON_FONT_COLOR_LABEL;
    // Style 1 gives a checked or held box its own label colour; other styles only react to the
    // touch being over them.
    if (mStyle == 1) {
        if (mChecked || (mIsDown && mIsOver))
            set = BUTTON_FONT_COLOR_LABEL + 3;
        else if (mIsOver || mIsDown)
            set = BUTTON_FONT_COLOR_LABEL + 2;
    } else if (mIsOver) {
        set = BUTTON_FONT_COLOR_LABEL + 1;
    }
    SetButtonFontColor(set, mFadeAlpha);

    const TRect<int>& normal = mChecked ? mCheckedRect : mUncheckedRect;
    const TRect<int>& hilite = mChecked ? mCheckedHiliteRect : mUncheckedHiliteRect;
    const TRect<int> box(0, 0, mWidth, mHeight);

    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, static_cast<int>(mFadeAlpha * 255)));
    if (mUncheckedImage != nullptr) {
        if (mHilite > 0.0 && hilite.mWidth > 0) {
            // During a fade the highlight is laid over the normal look. Level 0.6 with fade alpha
            // 0.5 gives alpha 76; at level 1 the normal look is left out.
            if (mHilite < 1.0)
                g->DrawImageBox(normal, box, mUncheckedImage);
            g->SetColor(Color(255, 255, 255, static_cast<int>(mHilite * 255 * mFadeAlpha)));
            g->DrawImageBox(hilite, box, mUncheckedImage);
        } else if (mIsOver && hilite.mWidth > 0) {
            g->DrawImageBox(hilite, box, mUncheckedImage);
        } else {
            g->DrawImageBox(normal, box, mUncheckedImage);
        }
    }
    g->SetColorizeImages(false);

    if (mFont == nullptr)
        return;
    g->SetFont(mFont);
    const int labelWidth = mFont->StringWidth(mLabel);
    // Only style 1 uses mLabelOffsetX, while mLabelOffsetY applies to every style.
    const int x = (mWidth - labelWidth) / 2 + (mStyle == 1 ? mLabelOffsetX : Tando::Layout().GALVOR_BUTTON_POS_X);
    const int y = (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent() + mLabelOffsetY;
    g->SetColor(Color(255, 255, 255));
    g->DrawString(mLabel, x, y);
}

} // namespace Tando
