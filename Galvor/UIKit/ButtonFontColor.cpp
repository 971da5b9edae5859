/*
 * Recolours the shared button font by copying one row of a fixed colour table into the font's
 * layers. The first two layers take their colour as a multiplier and the third as an added gloss.
 * Since the layers belong to the font and not to a button, the last call decides how the next text
 * drawn with it looks.
 */
#include "Galvor/UIKit/ButtonFontColor.h"

#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/FontLayer.h"
#include "TandoAppFramework/Text/ImageFont.h"

#include <array>

namespace Tando {

namespace {

using ColorSet = std::array<Color, 3>;

// One colour per layer of the font; the third colour's alpha is never read.
const std::array<ColorSet, BUTTON_FONT_COLOR_COUNT>& ColorSets()
{
    // Built on the first call and kept. The row number is the set number, so reordering rows
    // changes the idle, touched and pressed looks of the controls that count up from a base set.
    static const std::array<ColorSet, BUTTON_FONT_COLOR_COUNT> aColor = {{
        {Color(86, 7, 0, 204), Color(255, 186, 2, 255), Color(252, 94, 0)},
        {Color(76, 0, 12, 204), Color(250, 200, 65, 255), Color(255, 175, 0)},
        {Color(196, 20, 0, 204), Color(246, 253, 66, 255), Color(244, 178, 20)},
        {Color(130, 28, 1, 255), Color(255, 243, 163, 255), Color(255, 204, 0)},
        {Color(179, 39, 2, 255), Color(255, 250, 218, 255), Color(255, 228, 0)},
        {Color(229, 94, 4, 255), Color(255, 255, 255, 255), Color(255, 254, 172)},
        {Color(15, 94, 20, 204), Color(211, 246, 92, 255), Color(10, 221, 40)},
        {Color(15, 94, 20, 204), Color(211, 246, 92, 255), Color(10, 221, 40)},
        {Color(81, 12, 114, 204), Color(243, 177, 253, 255), Color(221, 84, 255)},
        {Color(84, 15, 81, 204), Color(245, 179, 255, 255), Color(209, 81, 234)},
        {Color(91, 30, 84, 255), Color(251, 84, 234, 255), Color(204, 43, 183)},
        {Color(96, 2, 86, 255), Color(254, 148, 231, 255), Color(224, 140, 239)},
        {Color(229, 51, 204, 255), Color(253, 182, 247, 255), Color(255, 153, 255)},
        {Color(19, 51, 216, 255), Color(101, 243, 248, 255), Color(76, 196, 247)},
        {Color(26, 59, 214, 255), Color(255, 255, 255, 255), Color(210, 247, 255)},
        {Color(10, 93, 204, 255), Color(194, 246, 255, 255), Color(127, 250, 255)},
        {Color(0, 106, 41, 255), Color(255, 253, 228, 255), Color(246, 255, 0)},
    }};
    return aColor;
}

// Stands in for the third colour's own alpha; at a fade of 0.5 the gloss gets 45.
constexpr int GLOSS_ADD_ALPHA = 90;

} // namespace

// Colours are taken afresh from the table each time, so repeated calls with the same alpha don't
// fade the font further.
void SetButtonFontColor(ButtonFontColor set, float alpha)
{
    // BUTTON_FONT_COLOR_NONE equals the count and is refused here too, so callers test for it
    // first to avoid the warning.
    if (set < 0 || set >= BUTTON_FONT_COLOR_COUNT) {
        Log(LogLevel::Warning, "UIKit", "Refused button font colour set %d", set);
        return;
    }
    const ColorSet& colors = ColorSets()[static_cast<size_t>(set)];
    ImageFont* font = dynamic_cast<ImageFont*>(Res().FONT_BUTTON);
    // Covers both an unbound font and one that is not an image font; the cast gives null for
    // either.
    if (font == nullptr || font->mFontData == nullptr)
        return;

    int i = 0;
    for (FontLayer& layer : font->mFontData->mFontLayerList) {
        if (i == 2) {
            // The gloss layer only adds its colour.
            layer.mColorMult.mAlpha = 0;
            layer.mColorAdd = colors[2];
            layer.mColorAdd.mAlpha = alpha != 1.0f ? static_cast<int>(GLOSS_ADD_ALPHA * alpha) : GLOSS_ADD_ALPHA;
            // Layers beyond the third keep their colours.
            break;
        }
        layer.mColorMult = colors[static_cast<size_t>(i)];
        // An alpha of 204 at a fade of 0.5 becomes 102.
        if (alpha != 1.0f)
            layer.mColorMult.mAlpha = static_cast<int>(static_cast<float>(layer.mColorMult.mAlpha) * alpha);
        ++i;
    }
}

} // namespace Tando
