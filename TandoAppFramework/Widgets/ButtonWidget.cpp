/*
 * Turns the hover and press state kept by Widget into listener calls, a hover fade and the
 * button's look. Input handlers let the base class act first, then notify the listener with mId.
 * Update moves mOverAlpha tick by tick, MouseEnter and MouseLeave set where it starts, and Draw
 * uses it as the strength of the hovered image. Draw works out the pressed look and caption
 * position first, then takes either the bevelled box or the state images.
 */
#include "TandoAppFramework/Widgets/ButtonWidget.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

const int gButtonWidgetColors[6][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

ButtonWidget::ButtonWidget(int id, ButtonListener* listener)
    : mId(id),
      mLabelJustify(0),
      mFont(nullptr),
      mButtonImage(nullptr),
      mOverImage(nullptr),
      mDownImage(nullptr),
      mDisabledImage(nullptr),
      mNormalRect(0, 0, 0, 0),
      mOverRect(0, 0, 0, 0),
      mDownRect(0, 0, 0, 0),
      mDisabledRect(0, 0, 0, 0),
      mInverted(false),
      mNoDraw(false),
      mNoFrame(false),
      mButtonListener(listener),
      mOverAlpha(0.0),
      mOverAlphaFadeOutSpeed(0.0),
      mOverAlphaFadeInSpeed(0.0)
{
    // Fills colour indexes 0 to 5, which Draw reads through GetColor.
    SetColors(gButtonWidgetColors, 6);
}

ButtonWidget::~ButtonWidget()
{
    delete mFont;
}

// A state drawn from a cel needs no image pointer of its own, so a non-zero width is enough.
bool ButtonWidget::HaveButtonImage(Image* image, const TRect<int>& rect)
{
    return image != nullptr || rect.mWidth != 0;
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const TRect<int>& rect, int x, int y)
{
    if (rect.mWidth != 0)
        g->DrawImage(mButtonImage, x, y, rect);
    else
        g->DrawImage(image, x, y);
}

void ButtonWidget::SetFont(Font* font)
{
    delete mFont;
    mFont = font->Duplicate();
    MarkDirty();
}

bool ButtonWidget::IsButtonDown()
{
    return mIsDown && mIsOver && !mDisabled;
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    MarkDirty();
}

void ButtonWidget::Update()
{
    Widget::Update();
    // The listener must not delete the button during this call, as the fade below still uses its
    // members.
    if (mIsDown && mIsOver)
        mButtonListener->ButtonDownTick(mId);

    // Fading out waits until the button is neither held nor hovered. With a speed of 0.25, a
    // strength of 1.0 reaches 0 in four ticks.
    if (!mIsDown && !mIsOver && mOverAlpha > 0.0) {
        if (mOverAlphaFadeOutSpeed > 0.0) {
            mOverAlpha -= mOverAlphaFadeOutSpeed;
            if (mOverAlpha < 0.0)
                mOverAlpha = 0.0;
        } else {
            mOverAlpha = 0.0;
        }
        MarkDirty();
    } else if (mIsOver && mOverAlphaFadeInSpeed > 0.0 && mOverAlpha < 1.0) {
        mOverAlpha += mOverAlphaFadeInSpeed;
        if (mOverAlpha > 1.0)
            mOverAlpha = 1.0;
        MarkDirty();
    }
}

void ButtonWidget::MouseEnter()
{
    Widget::MouseEnter();
    // Without a fade-in, a leftover strength from a fade-out would keep the hovered image
    // translucent; at 0, Draw shows it at full strength instead.
    if (mOverAlphaFadeInSpeed == 0.0 && mOverAlpha > 0.0)
        mOverAlpha = 0.0;
    MarkDirty();
    mButtonListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    Widget::MouseLeave();
    if (mOverAlphaFadeOutSpeed == 0.0 && mOverAlpha > 0.0)
        mOverAlpha = 0.0;
    else if (mOverAlphaFadeOutSpeed > 0.0 && mOverAlpha == 0.0)
        mOverAlpha = 1.0; // a fade-out starts from full strength
    MarkDirty();
    mButtonListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y)
{
    Widget::MouseMove(x, y);
    mButtonListener->ButtonMouseMove(mId, x, y);
}

// Reports nothing to the listener; the overload with a button argument does that, and the same
// split holds for MouseUp.
void ButtonWidget::MouseDown(int x, int y, int clickCount)
{
    Widget::MouseDown(x, y, clickCount);
}

void ButtonWidget::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    // A listener that overrides only the one-argument ButtonPress is still reached, through the
    // default body of this one.
    mButtonListener->ButtonPress(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUp(int x, int y, int clickCount)
{
    Widget::MouseUp(x, y, clickCount);
}

void ButtonWidget::MouseUp(int x, int y, int button, int clickCount)
{
    Widget::MouseUp(x, y, button, clickCount);
    // The manager drops the hover only after the release, so a finger lifted
    // over the button still counts; a forced release has dropped it first.
    if (mIsOver && mManager && mManager->mHasFocus)
        mButtonListener->ButtonDepress(mId);
    // Runs after ButtonDepress, so the listener must not delete the button inside that call.
    MarkDirty();
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mNoDraw)
        return;

    // Repeats the test of IsButtonDown without calling it, so overriding that method does not
    // alter the look. With mInverted, a disabled button looks pressed.
    bool pressed = mIsDown && mIsOver && !mDisabled;
    if (mInverted)
        pressed = !pressed;

    int fontX = 0;
    int fontY = 0;
    if (mFont) {
        int width = mFont->StringWidth(mLabel);
        // For a width of 100 and a caption of 40, centred gives 30 and right gives 60. A caption
        // wider than the button gets a negative x.
        if (mLabelJustify == 0)
            fontX = (mWidth - width) / 2;
        else if (mLabelJustify == 1)
            fontX = mWidth - width;
        int ascent = mFont->GetAscent();
        // With a height of 40 and an ascent of 18 this is (40 + 18 - 3 - 1) / 2 = 27.
        fontY = (mHeight + ascent - ascent / 6 - 1) / 2;
    }
    g->SetFont(mFont);

    const int w = mWidth;
    const int h = mHeight;
    // Only these two pointers select the image look; a button with just a hovered or disabled
    // image still gets the box.
    if (!mButtonImage && !mDownImage) {
        if (!mNoFrame) {
            g->SetColor(GetColor(5));
            g->FillRect(0, 0, w, h);
        }
        if (!pressed) {
            if (!mNoFrame) {
                g->SetColor(GetColor(3));
                // The light lines stop one pixel short, leaving the top right and bottom left
                // corners to the dark lines.
                g->FillRect(0, 0, w - 1, 1);
                g->FillRect(0, 0, 1, h - 1);
                g->SetColor(GetColor(2));
                g->FillRect(0, h - 1, w, 1);
                g->FillRect(w - 1, 0, 1, h);
                g->SetColor(GetColor(4));
                g->FillRect(1, h - 2, w - 2, 1);
                g->FillRect(w - 2, 1, 1, h - 2);
            }
            // Both default caption colours are black, so hovering shows here only after the
            // colours are changed.
            g->SetColor(GetColor(mIsOver ? 1 : 0));
            if (mFont)
                g->DrawString(mLabel, fontX, fontY);
        } else {
            if (!mNoFrame) {
                // Light and dark swap sides and the inner line moves to the top left, so the box
                // looks sunken; the caption shifts by one pixel to match.
                g->SetColor(GetColor(2));
                g->FillRect(0, 0, w - 1, 1);
                g->FillRect(0, 0, 1, h - 1);
                g->SetColor(GetColor(3));
                g->FillRect(0, h - 1, w, 1);
                g->FillRect(w - 1, 0, 1, h);
                g->SetColor(GetColor(4));
                g->FillRect(1, 1, w - 3, 1);
                g->FillRect(1, 1, 1, h - 3);
            }
            g->SetColor(GetColor(mIsOver ? 1 : 0));
            if (mFont)
                g->DrawString(mLabel, fontX + 1, fontY + 1);
        }
        return;
    }

    // Substitutes for a missing down image are shifted by one pixel to suggest the press. The last
    // one always has mButtonImage, since a button with neither image has already returned.
    if (pressed) {
        if (HaveButtonImage(mDownImage, mDownRect))
            DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
        else if (HaveButtonImage(mOverImage, mOverRect))
            DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
        else
            DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
        g->SetColor(GetColor(1));
        if (mFont)
            g->DrawString(mLabel, fontX + 1, fontY + 1);
        return;
    }

    // A disabled button without a disabled image falls through to the ordinary looks.
    if (mDisabled && HaveButtonImage(mDisabledImage, mDisabledRect)) {
        DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
    } else if (mOverAlpha > 0.0 && HaveButtonImage(mOverImage, mOverRect)) {
        // The normal image is needed underneath only while the hovered one is translucent.
        if (HaveButtonImage(mButtonImage, mNormalRect) && mOverAlpha < 1.0)
            DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
        g->SetColorizeImages(true);
        // White leaves the picture's own colours alone, so only the alpha has an effect; a
        // strength of 0.5 gives 127.
        g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        // Switched off again so that images drawn later are not tinted.
        g->SetColorizeImages(false);
    } else if ((mIsOver || mIsDown) && HaveButtonImage(mOverImage, mOverRect)) {
        // Testing mIsDown too keeps the hovered image while the finger is held but has slid off
        // the button.
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    } else if (HaveButtonImage(mButtonImage, mNormalRect)) {
        DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
    }
    g->SetColor(GetColor(mIsOver ? 1 : 0));
    if (mFont)
        g->DrawString(mLabel, fontX, fontY);
}

} // namespace Tando
