#pragma once

// The picture loader's last steps before upload: decoded 32-bit pixels (alpha
// in bits 24-31) are premultiplied by their alpha, then packed in place into
// a texture pixel format.

#include "TandoAppFramework/Graphics/PixelFormat.h"

#include <cstddef>
#include <cstdint>

namespace Tando {

// Each colour field (bits 0-7, 8-15, 16-23) becomes field * alpha / 255,
// rounded down; alpha stays.
void PremultiplyPixels(uint32_t* pixels, size_t count);

// Packs the pixels into the format from the start of the same buffer: format
// 1 leaves the words as they are (bytes b0, b1, b2, alpha); 2, 3 and 4 write
// count 16-bit little-endian values (RGBA 4444, 5551, RGB 565, with the field
// in bits 0-7 as the top one). False, and nothing changed, for any other
// format.
bool ConvertPixels(uint32_t* pixels, size_t count, PixelFormat format);

} // namespace Tando
