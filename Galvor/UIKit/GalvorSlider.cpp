/*
 * Paints a slider in layers from back to front: the track picture, the label centred on it, a
 * highlight bar cut to the current value, then the framework slider's own drawing on top. The
 * track and the bar are placed by layout constants, not by the widget's size. While disabled,
 * colourizing stays on from the first layer to the last.
 */
#include "Galvor/UIKit/GalvorSlider.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/ButtonFontColor.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

#include <algorithm>

namespace Tando {

namespace {

const Color& DisabledGrey()
{
    static const Color grey(100, 100, 100);
    return grey;
}

} // namespace

// The base gets a null track image because Draw paints the track itself.
GalvorSlider::GalvorSlider(const std::wstring& label, int id, SliderListener* listener)
    : Slider(nullptr, Res().IMAGE_DLG_SLIDERORB, id, listener),
      mLabel(label)
{
    // The track picture lies to the left of the widget.
    mClip = false;
}

GalvorSlider::~GalvorSlider() = default;

void GalvorSlider::Draw(Graphics* g)
{
    const int sx = Tando::Layout().GALVOR_BUTTON_SLIDER_X;
    const int sy = Tando::Layout().GALVOR_BUTTON_SLIDER_Y;
    if (mDisabled) {
        g->SetColorizeImages(true);
        g->SetColor(DisabledGrey());
    }
    if (Res().IMAGE_DLG_SLIDER != nullptr)
        g->DrawImage(Res().IMAGE_DLG_SLIDER, sx, sy);

    Font* font = Res().FONT_BUTTON;
    if (font != nullptr) {
        g->SetFont(font);
        g->SetColor(Color(255, 255, 255));
        SetButtonFontColor(BUTTON_FONT_COLOR_LABEL, 1.0f);
        const int trackHeight = Res().IMAGE_DLG_SLIDER != nullptr ? Res().IMAGE_DLG_SLIDER->GetHeight() : 0;
        g->DrawString(mLabel, sx + Tando::Layout().GALVOR_BUTTON_TEXT_OFFSET_X - font->StringWidth(mLabel) / 2,
                      sy + (trackHeight - font->GetHeight()) / 2 + font->GetAscent());
    }

    // The label set the colour to white, so the grey has to be set again.
    if (mDisabled)
        g->SetColor(DisabledGrey());
    Image* bar = Res().IMAGE_DLG_SLIDERHILIGHT;
    if (bar != nullptr) {
        const int half = (mThumbImage != nullptr ? mThumbImage->GetWidth() : 0) / 2;
        const int barWidth = bar->GetWidth();
        // The bar's end keeps half a thumb from both ends of its picture: with a bar 200 wide and
        // a thumb 40 wide, values 0, 0.5 and 1 give 20, 100 and 180.
        int fill = static_cast<int>((barWidth - 2 * half) * mValue + half);
        fill = std::clamp(fill, 0, std::max(0, barWidth));
        if (fill > 0)
            g->DrawImage(bar, Tando::Layout().GALVOR_BUTTON_SLIDER_OFFSET_X,
                         Tando::Layout().GALVOR_BUTTON_SLIDER_OFFSET_Y, TRect<int>(0, 0, fill, bar->GetHeight()));
    }

    Slider::Draw(g);
    if (mDisabled)
        g->SetColorizeImages(false);
}

} // namespace Tando
