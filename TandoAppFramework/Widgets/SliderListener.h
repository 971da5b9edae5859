#pragma once

// Told by sliders. Owners are never deleted through it: its destructor is protected.

namespace Tando {

class SliderListener {
public:
    // The value (0.0 to 1.0) changed while the thumb is dragged, and once more
    // on release.
    virtual void SliderVal(int /*id*/, double /*value*/) {}

protected:
    ~SliderListener() = default;
};

} // namespace Tando
