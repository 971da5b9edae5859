#pragma once

// The colour sets of the shared button font. FONT_BUTTON's layers read their
// colours afresh at every draw and all copies of the font share them, so
// every drawer of the font recolours it first.

namespace Tando {

// An index into the table of colour sets. A control uses three consecutive
// sets: idle, touched over or held, pressed (held with the touch over it).
using ButtonFontColor = int;

constexpr ButtonFontColor BUTTON_FONT_COLOR_COUNT = 17;
// The standard button's base set, and the first set of the check box and
// slider labels.
constexpr ButtonFontColor BUTTON_FONT_COLOR_STANDARD = 3;
constexpr ButtonFontColor BUTTON_FONT_COLOR_LABEL = 13;
// Tells a button to leave the font's colours alone.
constexpr ButtonFontColor BUTTON_FONT_COLOR_NONE = 17;

// Recolours the layers of FONT_BUTTON from the set, every alpha scaled by
// `alpha` (0 to 1). A set outside the table is refused (the font keeps its
// colours); only the layers the font has are set, at most three.
void SetButtonFontColor(ButtonFontColor set, float alpha);

} // namespace Tando
