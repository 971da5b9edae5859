#pragma once

// Texture files: pixels stored ready for upload in one of the texture pixel
// formats, either raw (".tex") or as a zlib stream (".txz"). Both start with
// an 8-byte header of little-endian 16-bit values: magic 0x0A75, width,
// height, pixel format. These files may come from the content server, so
// every reader checks sizes against the file and the inflated stream against
// the header, and answers null (or false) for anything that does not add up.

#include "TandoAppFramework/Graphics/PixelFormat.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace Tando {

class DDImage;

constexpr uint16_t TEXTURE_FILE_MAGIC = 0x0A75;
constexpr int TEXTURE_FILE_HEADER_SIZE = 8;
// Widest and tallest texture file accepted (the picture decoders' limit too):
// at 4 bytes a pixel the largest body is 1 GiB.
constexpr int MAX_TEXTURE_FILE_SIDE = 16384;

// A texture file's pixels, as read: width x height pixels of the format, rows
// from the top, no gap between rows.
struct TextureFileData {
    int mWidth = 0;
    int mHeight = 0;
    PixelFormat mFormat = 0;
    size_t mByteCount = 0;
    std::unique_ptr<uint8_t[]> mPixels;
};

// Read the file without touching GL; on false *out is unchanged. The path
// rules of the loaders below apply.
[[nodiscard]] bool ReadTexFile(const char* path, TextureFileData* out);
[[nodiscard]] bool ReadCompressedTexFile(const char* path, TextureFileData* out);

} // namespace Tando

// The loaders: a new image holding the file's pixels (uploaded as they are,
// no premultiplication), owned by the caller; null when the file is missing,
// of another extension, or invalid. A path without an extension gets ".tex"
// (".txz"); an extension other than ".tex" in any case (".txz" exactly) is
// refused without opening a file.
[[nodiscard]] Tando::DDImage* LoadTexImage(const char* path);
[[nodiscard]] Tando::DDImage* LoadCompressedTexImage(const char* path);

// Inflates the zlib stream from the file's current position into size bytes
// at dest. 0 when the stream ended properly, -1 on a read error, -3
// (Z_DATA_ERROR) when the input ran out, the stream is damaged or it holds
// more than size bytes, Z_MEM_ERROR when zlib ran out of memory. When given,
// *produced receives the number of bytes written to dest.
int UncompressFileToBuffer(FILE* file, char* dest, int size, int* produced = nullptr);
