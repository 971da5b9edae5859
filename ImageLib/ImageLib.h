#pragma once

// Picture decoders: our own TGA and GIF readers, PNG and JPEG through libpng and
// libjpeg, and the merge of a separate alpha picture. Every file is treated as
// untrusted input: a reader either returns a whole picture or null.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ImageLib/Image.h"

struct jpeg_common_struct;

namespace ImageLib {

// Largest width or height any reader accepts; larger headers are refused before
// anything is allocated (16384 x 16384 x 4 bytes is 1 GiB).
constexpr int MAX_IMAGE_SIDE = 16384;
// Most pixels of any picture accepted: what the game's largest picture needs
// (4096 x 4096, 64 MiB), so a header of a few bytes cannot ask for more.
constexpr int64_t MAX_IMAGE_PIXELS = 4096 * 4096;

// Colour of pictures made from an alpha picture alone, in the PNG pixel layout
// (red in bits 0-7). The resource manager sets it around each load.
extern uint32_t gAlphaComposeColor;

// Decodes the picture at path, choosing the reader by extension (all readers in
// turn when there is none). With withAlpha, also looks for "_name" and then
// "name_" as an alpha picture and merges it. With premultiplied, every colour
// field of the result is multiplied by its pixel's alpha (see
// PremultiplyPixels); the PNG reader does it row by row as it decodes. The
// caller owns the result; null when nothing loaded.
[[nodiscard]] Image* GetImage(const std::string& path, bool withAlpha, bool premultiplied = false);

// Each colour field (bits 0-7, 8-15, 16-23) becomes field * alpha / 255,
// rounded down; alpha stays.
void PremultiplyPixels(uint32_t* pixels, size_t count);

} // namespace ImageLib

// The readers. Each decodes one file of its kind, closes it, and returns a new
// picture or null. PNG, JPEG and GIF pixels hold red in bits 0-7; TGA pixels are
// the file's bytes unchanged (blue in bits 0-7). Pixels a short file does not
// reach are transparent black.
[[nodiscard]] ImageLib::Image* GetTGAImage(const std::string& path);
[[nodiscard]] ImageLib::Image* GetJPEGImage(const std::string& path);
[[nodiscard]] ImageLib::Image* GetPNGImage(const std::string& path);
[[nodiscard]] ImageLib::Image* GetGIFImage(const std::string& path);
[[nodiscard]] ImageLib::Image* GetJPEG2000Image(const std::string& path);

// Reads one GIF data sub-block into buf (room for 255 bytes) and returns the
// number of bytes read: 0 at the terminator or at the end of the file.
int ReadBlobBlock(FILE* file, char* buf);

// libjpeg's fatal-error hook: prints the library's message, then jumps back into
// GetJPEGImage instead of ending the process.
void my_error_exit(jpeg_common_struct* cinfo);
