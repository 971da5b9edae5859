#pragma once

// Reading the content tool's canvases back in tests: a pixel's alpha and how
// many pixels of a block are covered.

#include "tools/bundle/Canvas.h"

#include <cstdint>

namespace TandoTest {

// The alpha of a straight 0xAARRGGBB pixel.
inline uint32_t Alpha(uint32_t argb)
{
    return argb >> 24;
}

// The pixels of the block whose alpha is above the threshold (by default,
// the opaque half).
inline int Opaque(const ZindleBundle::Canvas& canvas, int x0, int y0, int w, int h, uint32_t above = 128)
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            count += Alpha(canvas.PixelAt(x, y)) > above ? 1 : 0;
    return count;
}

} // namespace TandoTest
