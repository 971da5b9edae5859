/*
 * Builds a layout table by copying the 1024x768 constants and multiplying in place the ones marked
 * SCALE, expanding the constant list with one macro for each shape of constant.
 */
#include "Galvor/Foundation/LayoutTable.h"

namespace Tando {

LayoutTable LayoutTableForFactor(int factor)
{
    // The list names each constant's scaling by these.
    enum Scaling { SCALE, KEEP, READER };
    LayoutTable table = kLayout1024;
    if (factor == 1)
        return table;
        // clang-format off
#define ZINDLE_LAYOUT_INT_SCALE(name, value, scaling) \
    if ((scaling) == SCALE) \
        table.name *= factor;
// The listed values are ignored here, since the copy already holds them: a marked {10, 20} becomes
// {20, 40} with factor 2.
#define ZINDLE_LAYOUT_INTS_SCALE(name, scaling, ...) \
    if ((scaling) == SCALE) \
        for (int32_t& element : table.name) \
            element *= factor;
#define ZINDLE_LAYOUT_FLOAT_SCALE(name, value, scaling) \
    if ((scaling) == SCALE) \
        table.name = static_cast<float>(factor) * table.name;
#define ZINDLE_LAYOUT_FLOATS_SCALE(name, scaling, ...) \
    if ((scaling) == SCALE) \
        for (float& element : table.name) \
            element = static_cast<float>(factor) * element;
    // The list's markings resolve to the local enum above, so a new marking must be added there to
    // compile.
    ZINDLE_LAYOUT_CONSTANTS(ZINDLE_LAYOUT_INT_SCALE, ZINDLE_LAYOUT_INTS_SCALE, ZINDLE_LAYOUT_FLOAT_SCALE,
                            ZINDLE_LAYOUT_FLOATS_SCALE)
#undef ZINDLE_LAYOUT_INT_SCALE
#undef ZINDLE_LAYOUT_INTS_SCALE
#undef ZINDLE_LAYOUT_FLOAT_SCALE
#undef ZINDLE_LAYOUT_FLOATS_SCALE
    // clang-format on
    return table;
}

} // namespace Tando
