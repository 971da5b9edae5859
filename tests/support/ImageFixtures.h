#pragma once

// Picture files made by the image tests themselves: PNG and JPEG through the
// libraries' write side, GIF and TGA from hand-assembled bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "ImageLib/Image.h"

namespace ImageFixtures {

typedef std::vector<uint8_t> Bytes;

// A fresh folder under ZINDLE_TEST_TMP for the running test, created on demand.
std::string ScratchDir();

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

// The picture's pixels as a vector, for comparing whole pictures.
std::vector<uint32_t> PixelsOf(ImageLib::Image& image);

void Put16(Bytes& out, unsigned value); // little-endian
void Put32BE(Bytes& out, uint32_t value);

// 18-byte TGA header, then the given pixel bytes.
Bytes MakeTGA(unsigned width, unsigned height, unsigned depth, unsigned descriptor, const Bytes& pixels,
              const Bytes& id = Bytes());

// LZW code stream of a GIF image (without the minimum code size byte), in
// sub-blocks with the terminating empty block. The compressing form builds the
// string table like any encoder; the literal form sends every index as its own
// code with a clear code often enough that the code size never grows.
Bytes LzwCompress(const std::vector<uint8_t>& indices, unsigned minimumCodeSize);
Bytes LzwLiterals(const std::vector<uint8_t>& indices, unsigned minimumCodeSize);
// Packs codes of the given widths into sub-blocks, least significant bit first.
Bytes PackCodes(const std::vector<std::pair<unsigned, unsigned>>& codesAndWidths);

struct GifLayout {
    unsigned width = 0, height = 0;
    std::vector<uint32_t> globalTable; // 0xRRGGBB entries; count must be a power of two >= 2
    std::vector<uint32_t> localTable;
    int transparentIndex = -1; // written as a graphic control extension
    bool interlaced = false;
    bool comment = false; // a comment extension before the image
    unsigned minimumCodeSize = 2;
    Bytes data; // code stream, e.g. from LzwCompress
};
Bytes MakeGIF(const GifLayout& layout);

// Rows of indices in the order an interlaced GIF stores them.
std::vector<uint8_t> InterlaceRows(const std::vector<uint8_t>& indices, unsigned width, unsigned height);

struct PngLayout {
    unsigned width = 0, height = 0;
    int colourType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    Bytes rows;                    // packed rows as libpng takes them (16-bit samples big-endian)
    std::vector<uint32_t> palette; // 0xRRGGBB
    Bytes paletteAlpha;            // tRNS for palette pictures
};
Bytes MakePNG(const PngLayout& layout);
// A PNG made only of a signature and an IHDR chunk with a valid CRC.
Bytes MakePNGHeaderOnly(uint32_t width, uint32_t height, int bitDepth, int colourType);

// Baseline JPEG at quality 100 from packed samples (components 1 or 3).
Bytes MakeJPEG(unsigned width, unsigned height, int components, const Bytes& samples);

} // namespace ImageFixtures
