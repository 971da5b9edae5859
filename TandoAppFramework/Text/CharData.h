#pragma once

// One glyph of a font layer. The layout (36 bytes, little-endian) is also the
// record layout of binary font files.

#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TRect.h"

#include <cstdint>

namespace Tando {

struct CharData {
    uint16_t mChar;
    uint16_t mPadding;
    TRect<int> mImageRect; // the glyph's rectangle in the layer image
    TPoint<int> mOffset;   // drawn at this offset from the pen
    int32_t mWidth;        // advance in pixels
    int32_t mOrder;        // drawing order, added to the layer's base order

    CharData()
        : mChar(0),
          mPadding(0),
          mWidth(0),
          mOrder(0)
    {
    }
};

static_assert(sizeof(CharData) == 36, "CharData is a file record");

// Orders glyphs by character, for the searches by halving.
inline bool CompareCharData(const CharData& a, const CharData& b)
{
    return a.mChar < b.mChar;
}

} // namespace Tando
