#pragma once

// The layout constants as one value: a member per constant of the list, by
// the same name, arrays as arrays. kLayout1024 holds the listed 1024x768
// values; LayoutTableForFactor gives the table of a display class's factor.

#include "Galvor/Foundation/LayoutConstantList.h"

#include <cstdint>
#include <initializer_list>

namespace Tando {

// clang-format off
#define ZINDLE_LAYOUT_INT_MEMBER(name, value, scaling) int32_t name;
#define ZINDLE_LAYOUT_INTS_MEMBER(name, scaling, ...) \
    int32_t name[std::initializer_list<int32_t>{__VA_ARGS__}.size()];
#define ZINDLE_LAYOUT_FLOAT_MEMBER(name, value, scaling) float name;
#define ZINDLE_LAYOUT_FLOATS_MEMBER(name, scaling, ...) \
    float name[std::initializer_list<float>{__VA_ARGS__}.size()];
struct LayoutTable {
    ZINDLE_LAYOUT_CONSTANTS(ZINDLE_LAYOUT_INT_MEMBER, ZINDLE_LAYOUT_INTS_MEMBER, ZINDLE_LAYOUT_FLOAT_MEMBER,
                            ZINDLE_LAYOUT_FLOATS_MEMBER)
};
#undef ZINDLE_LAYOUT_INT_MEMBER
#undef ZINDLE_LAYOUT_INTS_MEMBER
#undef ZINDLE_LAYOUT_FLOAT_MEMBER
#undef ZINDLE_LAYOUT_FLOATS_MEMBER

#define ZINDLE_LAYOUT_INT_VALUE(name, value, scaling) .name = value,
#define ZINDLE_LAYOUT_INTS_VALUE(name, scaling, ...) .name = {__VA_ARGS__},
#define ZINDLE_LAYOUT_FLOAT_VALUE(name, value, scaling) .name = value,
#define ZINDLE_LAYOUT_FLOATS_VALUE(name, scaling, ...) .name = {__VA_ARGS__},
inline constexpr LayoutTable kLayout1024 = {
    ZINDLE_LAYOUT_CONSTANTS(ZINDLE_LAYOUT_INT_VALUE, ZINDLE_LAYOUT_INTS_VALUE, ZINDLE_LAYOUT_FLOAT_VALUE,
                            ZINDLE_LAYOUT_FLOATS_VALUE)
};
#undef ZINDLE_LAYOUT_INT_VALUE
#undef ZINDLE_LAYOUT_INTS_VALUE
#undef ZINDLE_LAYOUT_FLOAT_VALUE
#undef ZINDLE_LAYOUT_FLOATS_VALUE
// clang-format on

// The 1024x768 table with every constant marked SCALE multiplied by the
// factor (integers exactly, floats as (float)factor * value); the KEEP and
// READER ones as listed.
LayoutTable LayoutTableForFactor(int factor);

} // namespace Tando
