#pragma once

// The game's slider: a fixed track picture to the left of the slider widget
// carrying a label, a highlight bar that fills up to the thumb, and the
// framework slider's thumb over it. Greyed while disabled.

#include "TandoAppFramework/Widgets/Slider.h"

#include <string>

namespace Tando {

class Graphics;
class SliderListener;

class GalvorSlider : public Slider {
public:
    std::wstring mLabel;

    GalvorSlider(const std::wstring& label, int id, SliderListener* listener);
    ~GalvorSlider() override;

    void Draw(Graphics* g) override;
};

} // namespace Tando
