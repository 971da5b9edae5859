#pragma once

// Texture pixel formats. The codes travel as plain ints through texture files,
// image descriptions and calls, and 0 (or -1) means "the default" to the
// callers that accept it, so the type stays an int.

typedef int PixelFormat;

// RGBA 8888: bytes red, green, blue, alpha.
constexpr PixelFormat PIXEL_FORMAT_RGBA8888 = 1;
// 16-bit little-endian words: red in the top nibble, alpha in the bottom one.
constexpr PixelFormat PIXEL_FORMAT_RGBA4444 = 2;
// 16-bit: red 11-15, green 6-10, blue 1-5, alpha bit 0.
constexpr PixelFormat PIXEL_FORMAT_RGBA5551 = 3;
// 16-bit: red 11-15, green 5-10, blue 0-4; no alpha.
constexpr PixelFormat PIXEL_FORMAT_RGB565 = 4;

// 4 for RGBA 8888, 2 for the 16-bit formats; -1 (after a console line) for
// anything else.
int GetBytesPerPixel(PixelFormat format);

namespace Tando {

// The GL format and type that upload pixels of the format; false (and nothing
// written) for a format outside 1 to 4.
bool GetGLFormatAndType(PixelFormat format, unsigned int* glFormat, unsigned int* glType);

} // namespace Tando
