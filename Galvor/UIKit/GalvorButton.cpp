/*
 * Draws a dialog button with a fade, a blink, a pressed glow, state colours for the shared font
 * and a caption for the coloured button images. Update runs the blink counter down, and Draw turns
 * it into a look by lending the base class changed highlight values for one call and then putting
 * them back. Draw first recolours the font, then paints the blink or the normal button, then the
 * caption. The mouse handlers add a click sound and note the kind of release.
 */
#include "Galvor/UIKit/GalvorButton.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

#include <algorithm>
#include <utility>

namespace Tando {

namespace {

// A smooth blink stays fully lit this many updates each cycle.
constexpr int BLINK_HOLD = 30;
// Captions longer than this wrap.
constexpr size_t CAPTION_SINGLE_LINE_MAX = 12;

} // namespace

GalvorButton::GalvorButton(Image* image, int id, ButtonListener* listener)
    : DialogButton(image, id, listener),
      mClickSound(-1),
      mDrawButton(true),
      mBlinkCounter(0),
      mAltRelease(false),
      mSmoothBlink(true),
      mBlinkPeriod(120),
      mColorVariant(0),
      mGlow(false),
      mFontColor(BUTTON_FONT_COLOR_NONE),
      mHasColorVariant(false),
      mFadeAlpha(1.0f)
{
    // An unbound image handle is null: a null image is no coloured button.
    if (image != nullptr) {
        // The image decides the variant. An image that matches none leaves the index at 0 with
        // mHasColorVariant false, and it is that flag which keeps Draw from adding a caption.
        if (image == Res().IMAGE_BUTTON_ORANGE) {
            mColorVariant = Tando::Layout().BUTTON_ORANGE_INDEX;
            mHasColorVariant = true;
        } else if (image == Res().IMAGE_MM_QUORLS_BUTTON_PURPLE) {
            mColorVariant = Tando::Layout().BUTTON_PURPLE_INDEX;
            mHasColorVariant = true;
        } else if (image == Res().IMAGE_MM_BUTTON_BLUE) {
            mColorVariant = Tando::Layout().BUTTON_BLUE_INDEX;
            mHasColorVariant = true;
        }
    }
    mOverAlphaFadeOutSpeed = 0.08;
    mOverAlphaFadeInSpeed = 0.2;
    mPressTranslateX = 0;
    mPressTranslateY = 0;
}

GalvorButton::~GalvorButton() = default;

// Sets the counter that Update runs down. Three periods of 120 give 359, and 359 / 60 = 5 is odd,
// which the hard blink shows as lit. Starting unlit adds half a period: 419 / 60 = 6 is even. The
// smooth blink reads the same counter against its own longer cycle.
void GalvorButton::Blink(int periods, bool startLit)
{
    // No periods would leave a negative counter that never runs out.
    if (periods <= 0 || mBlinkPeriod <= 0) {
        mBlinkCounter = 0;
        return;
    }
    mBlinkCounter = periods * mBlinkPeriod - 1;
    if (!startLit)
        mBlinkCounter += mBlinkPeriod / 2;
}

void GalvorButton::StopBlink()
{
    mBlinkCounter = 0;
}

void GalvorButton::SetDraw(bool draw)
{
    mDrawButton = draw;
}

void GalvorButton::SetFadeAlpha(float alpha)
{
    mFadeAlpha = alpha;
}

void GalvorButton::SetClickSound(int sound)
{
    mClickSound = sound;
}

void GalvorButton::Update()
{
    DialogButton::Update();
    if (mBlinkCounter != 0) {
        --mBlinkCounter;
        // Also reached on the step to zero, so the last redraw shows the button without its blink.
        MarkDirty();
    }
}

// Left empty so that entering the button does nothing of its own.
void GalvorButton::MouseEnter() {}

void GalvorButton::MouseDown(int x, int y, int clickCount)
{
    // The sound comes with the press, not the release; a negative id means none.
    if (mClickSound >= 0)
        GetGameServices().PlaySound(mClickSound);
    DialogButton::MouseDown(x, y, clickCount);
}

void GalvorButton::MouseUp(int x, int y, int clickCount)
{
    // A negative click count marks the alternative release. It is stored before the call below so
    // that whatever that call sets off can already read it.
    mAltRelease = clickCount < 0;
    // Calls Widget directly, so DialogButton's own release handling, if it has any, is passed
    // over.
    Widget::MouseUp(x, y, clickCount);
}

// Every point asked about counts as visible, whatever the image shows there.
bool GalvorButton::IsPointVisible(int, int)
{
    return true;
}

// Draws the whole button and returns true when the blink takes this frame; false leaves the
// drawing to Draw. A touch ends the effect at once, since the held and touched looks go first.
bool GalvorButton::DrawBlink(Graphics* g)
{
    if (mBlinkCounter == 0 || mIsDown || mIsOver)
        return false;
    // A period below 2 has no half period; it blinks at the fastest rate.
    const int half = std::max(1, mBlinkPeriod / 2);
    if (!mSmoothBlink && (mBlinkCounter / half) % 2 == 0)
        return false;

    const bool savedOver = mIsOver;
    const double savedOverAlpha = mOverAlpha;
    if (mSmoothBlink) {
        // With a period of 120 the cycle is 150 and half is 60. As the counter falls, phases 149
        // to 90 brighten, 89 to 60 stay full and 59 to 0 dim.
        const int cycle = std::max(1, mBlinkPeriod + BLINK_HOLD);
        const int phase = mBlinkCounter % cycle;
        float level = 1.0f;
        if (phase < half)
            level = static_cast<float>(phase) / static_cast<float>(half);
        else if (phase >= half + BLINK_HOLD)
            level = static_cast<float>(cycle - phase) / static_cast<float>(half);
        // Squaring softens the dim end: half level gives 0.25 * 0.7 = 0.175 before the fade.
        mOverAlpha = level * level * 0.7f * mFadeAlpha;
        mIsOver = false;
        // The highlight pass then shows the pressed look at the blink level.
        std::swap(mOverRect, mDownRect);
        DialogButton::Draw(g);
        // The rectangles are members, so they must be swapped back or the next normal draw would
        // show the wrong looks.
        std::swap(mOverRect, mDownRect);
    } else {
        mIsOver = true;
        mOverAlpha = 0.0;
        DialogButton::Draw(g);
    }
    // Put back so that the borrowed highlight isn't taken for a real touch later.
    mIsOver = savedOver;
    mOverAlpha = savedOverAlpha;
    return true;
}

// Writes the caption in the font and colour of the button's variant, and nothing when no variant
// matches or its font is not bound.
void GalvorButton::DrawCaption(Graphics* g)
{
    Font* font = nullptr;
    Color color;
    if (mColorVariant == Tando::Layout().BUTTON_ORANGE_INDEX) {
        font = Res().FONT_OVERLOAD24GRAD_ORANGE;
        color = Color(0xFEF5B8);
    } else if (mColorVariant == Tando::Layout().BUTTON_PURPLE_INDEX) {
        font = Res().FONT_OVERLOAD24GRAD_PURPLE;
        color = Color(0xFFDDF6);
    } else if (mColorVariant == Tando::Layout().BUTTON_BLUE_INDEX) {
        font = Res().FONT_OVERLOAD24GRAD_BLUE;
        color = Color(0x01E8FF);
    }
    if (font == nullptr)
        return;

    // Squeezes the text to 80 percent of its width about the button's centre, so it stays centred.
    g->SetScale(0.8f, 1.0f, static_cast<float>(mWidth / 2), static_cast<float>(mHeight / 2));
    g->SetColorizeImages(true);
    g->SetFont(font);
    g->SetColor(color);
    // Twelve characters still go on one line; the thirteenth makes the caption wrap.
    if (mCaption.size() > CAPTION_SINGLE_LINE_MAX) {
        WriteWordWrapped(g, TRect<int>(0, Tando::Layout().GALVOR_BUTTON_MULTI_LINE_TEXT_OFFSET_Y, mWidth, mHeight),
                         mCaption, font->GetLineSpacing(), 0);
    } else {
        g->DrawString(mCaption, (mWidth - font->StringWidth(mCaption)) / 2,
                      (mHeight + font->GetCenteredHeight()) / 2 +
                          Tando::Layout().GALVOR_BUTTON_SINGLE_LINE_TEXT_OFFSET_Y);
    }
    // The context is the caller's: nothing after the button is squeezed.
    g->SetScale(1.0f, 1.0f, 0.0f, 0.0f);
}

void GalvorButton::Draw(Graphics* g)
{
    if (!mDrawButton)
        return;

    const int alpha = static_cast<int>(mFadeAlpha * 255);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));

    if (mFontColor != BUTTON_FONT_COLOR_NONE) {
        // With a base set of 3, idle uses 3, touched over or held uses 4, and pressed uses 5. The
        // base must therefore leave two more sets after it in the table.
        if (mIsDown && mIsOver)
            SetButtonFontColor(mFontColor + 2, mFadeAlpha);
        else if (mIsOver || mIsDown)
            SetButtonFontColor(mFontColor + 1, mFadeAlpha);
        else
            SetButtonFontColor(mFontColor, mFadeAlpha);
    }

    if (!DrawBlink(g)) {
        // The base draws the highlight at its own alpha; the fade covers it too.
        const double savedOverAlpha = mOverAlpha;
        // Scaled for this draw only. Without the restore below, a fade of 0.5 would halve the
        // highlight again on every draw.
        mOverAlpha *= mFadeAlpha;
        DialogButton::Draw(g);
        mOverAlpha = savedOverAlpha;
        // The glow is a second pass over the button just drawn, in dim grey; the draw mode is put
        // back afterwards for the caption and the caller.
        if (mGlow && mIsDown && mIsOver) {
            g->SetDrawMode(1);
            g->SetColorizeImages(true);
            g->SetColor(Color(64, 64, 64, alpha));
            DialogButton::Draw(g);
            g->SetDrawMode(0);
            g->SetColorizeImages(false);
        }
    }

    // The caption takes no part in the fade, so it is left out as soon as the button is not at
    // full strength.
    if (mHasColorVariant && mFadeAlpha == 1.0f)
        DrawCaption(g);
    g->SetColorizeImages(false);
}

} // namespace Tando
