#pragma once

// The game's 1024x768 layout as plain constants, for the pictures the content
// tool places as the game's screens and board place them.

#include "Galvor/Foundation/LayoutConstantList.h"

namespace ZindleBundle::ScreenLayout {
#define ZB_INT(name, value, scaling) [[maybe_unused]] constexpr int name = value;
#define ZB_INTS(name, scaling, ...) [[maybe_unused]] constexpr int name[] = {__VA_ARGS__};
#define ZB_FLOAT(name, value, scaling) [[maybe_unused]] constexpr float name = value;
#define ZB_FLOATS(name, scaling, ...) [[maybe_unused]] constexpr float name[] = {__VA_ARGS__};
ZINDLE_LAYOUT_CONSTANTS(ZB_INT, ZB_INTS, ZB_FLOAT, ZB_FLOATS)
#undef ZB_INT
#undef ZB_INTS
#undef ZB_FLOAT
#undef ZB_FLOATS

// The game's k on this screen: 768 pixels to its 600 design units, and a
// design length as the game truncates it to whole pixels.
inline constexpr double SCREEN_K = 768.0 / 600.0;
constexpr int ToScreen(int units)
{
    return units * 768 / 600;
}
} // namespace ZindleBundle::ScreenLayout
