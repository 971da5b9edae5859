#pragma once

// A small plan that exercises every kind of record and every drawing style
// until the plan is driven by the resource catalogue.

#include "tools/bundle/BundlePlan.h"

namespace ZindleBundle {

BundlePlan ProvisionalPlan();

// Fonts whose shape their users fix: FONT_BUTTON has exactly three layers
// (outline, fill, gloss) that buttons recolour; the gradient headline font
// keeps full colour depth through its picture name.
FontSpec ButtonFont();
FontSpec GradientHeadlineFont(const std::string& name, uint32_t top, uint32_t bottom, bool fullColour);
FontSpec OutlinedFont(const std::string& name, const std::string& face, int size, uint32_t fill, int outline);
FontSpec PlainFont(const std::string& name, const std::string& face, int size, uint32_t fill);

} // namespace ZindleBundle
