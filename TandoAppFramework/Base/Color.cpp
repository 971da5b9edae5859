/*
 * Converts integer hue, saturation and lightness to a packed opaque colour by finding the highest
 * and lowest channel levels, then interpolating the third within one of six hue sectors.
 */
#include "TandoAppFramework/Base/Color.h"

namespace Tando {

uint32_t HSLToRGB(int h, int s, int l)
{
    // The integer divisions before the conversion to double are part of the
    // result: the game's colours depend on this exact rounding.
    double v = l <= 127 ? static_cast<double>(l * (s + 255) / 255) : static_cast<double>((l + s) - (l * s) / 255);
    int m = static_cast<int>(2 * l - v);
    // Hue 100, saturation 255, lightness 127 gives v 254, m 0, sextant 2 and fraction 90, so
    // rising is 89 and the result is red 0, green 254, blue 89.
    int sextant = (h * 6) / 256;
    int fraction = (h - (sextant * 256) / 6) * 6;
    double spread = (v - m) * fraction;
    int rising = static_cast<int>(m + spread / 255.0);
    // Integer sector starts let fraction pass 255: hue 85 gives 258, which can push rising above
    // 255 and falling below 0.
    if (rising > 255)
        rising = 255;
    int falling = static_cast<int>(spread / -255.0 + v);
    if (falling < 0)
        falling = 0;
    int top = static_cast<int>(v);

    int red, green, blue;
    switch (sextant) {
    case 1:
        red = falling;
        green = top;
        blue = m;
        break;
    case 2:
        red = m;
        green = top;
        blue = rising;
        break;
    case 3:
        red = m;
        green = falling;
        blue = top;
        break;
    case 4:
        red = rising;
        green = m;
        blue = top;
        break;
    case 5:
        red = top;
        green = m;
        blue = falling;
        break;
    default:
        red = top;
        green = rising;
        blue = m;
        break;
    }
    return 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}

} // namespace Tando
