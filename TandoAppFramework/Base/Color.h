#pragma once

#include <cstdint>

namespace Tando {

// RGBA colour with one int per channel, each meant to lie in 0..255 but never
// clamped. Packed form is 0xAARRGGBB; a packed alpha byte of 0 reads as opaque,
// so a packed value cannot express a fully transparent colour.
class Color {
public:
    int mRed;
    int mGreen;
    int mBlue;
    int mAlpha;

    static const Color Black;
    static const Color White;

    constexpr Color()
        : mRed(0),
          mGreen(0),
          mBlue(0),
          mAlpha(255)
    {
    }
    constexpr Color(int packed)
        : mRed((packed >> 16) & 0xFF),
          mGreen((packed >> 8) & 0xFF),
          mBlue(packed & 0xFF),
          mAlpha(((packed >> 24) & 0xFF) == 0 ? 255 : ((packed >> 24) & 0xFF))
    {
    }
    // Alpha is taken as given, 0 included.
    constexpr Color(int rgb, int alpha)
        : mRed((rgb >> 16) & 0xFF),
          mGreen((rgb >> 8) & 0xFF),
          mBlue(rgb & 0xFF),
          mAlpha(alpha)
    {
    }
    constexpr Color(int red, int green, int blue)
        : mRed(red),
          mGreen(green),
          mBlue(blue),
          mAlpha(255)
    {
    }
    constexpr Color(int red, int green, int blue, int alpha)
        : mRed(red),
          mGreen(green),
          mBlue(blue),
          mAlpha(alpha)
    {
    }
    // Red, green and blue from the first three ints; opaque.
    constexpr Color(const int* rgb)
        : mRed(rgb[0]),
          mGreen(rgb[1]),
          mBlue(rgb[2]),
          mAlpha(255)
    {
    }

    // No masking: a channel outside 0..255 spills into its neighbours.
    constexpr int ToInt() const
    {
        return static_cast<int>((static_cast<uint32_t>(mAlpha) << 24) | (static_cast<uint32_t>(mRed) << 16) |
                                (static_cast<uint32_t>(mGreen) << 8) | static_cast<uint32_t>(mBlue));
    }
};

inline constexpr Color Color::Black{0, 0, 0, 255};
inline constexpr Color Color::White{255, 255, 255, 255};

inline bool operator!=(const Color& a, const Color& b)
{
    return a.mRed != b.mRed || a.mGreen != b.mGreen || a.mBlue != b.mBlue || a.mAlpha != b.mAlpha;
}

inline bool operator==(const Color& a, const Color& b)
{
    return !(a != b);
}

// Hue, saturation and lightness, each 0..255, as an opaque 0xFFRRGGBB.
uint32_t HSLToRGB(int hue, int saturation, int lightness);

} // namespace Tando
