#pragma once

// Texture files (".tex" raw, ".txz" deflated) made by the tests themselves,
// and what a texel of each pixel format looks like once drawn on transparent
// black and read back as 8-bit RGBA.

#include "GLTestContext.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"

#include <cstdint>
#include <vector>

namespace TextureFixtures {

typedef std::vector<uint8_t> Bytes;

// The 8-byte header: magic, width, height, format, each 16-bit little-endian.
Bytes Header(unsigned magic, unsigned width, unsigned height, unsigned format);
// zlib stream (header, deflate data, Adler-32) of the bytes, through deflate.
Bytes Deflate(const Bytes& data, int level = 9);
// Whole files: header + raw pixels, header + deflated pixels.
Bytes MakeTex(unsigned width, unsigned height, PixelFormat format, const Bytes& pixels);
Bytes MakeTxz(unsigned width, unsigned height, PixelFormat format, const Bytes& pixels);

// width x height pixels of the format whose bytes vary with the position and
// the seed, so any pixel out of place shows.
Bytes SamplePixels(int width, int height, PixelFormat format, unsigned seed = 1);

// The pixel drawn from the texel at bytes (in the format's memory layout).
TandoTest::Pixel DrawnTexel(PixelFormat format, const uint8_t* bytes);

} // namespace TextureFixtures
