// Uncompressed 32-bit TGA, rows stored from the top. Pixels are copied as the
// file holds them (blue, green, red, alpha in memory).

#include <cstddef>
#include <cstdio>

#include "ImageLib/ImageLib.h"
#include "ImageLib/ImageLibInternal.h"

namespace {

const size_t kHeaderSize = 18;
const unsigned kRequiredDepth = 32;
// 8 alpha bits, rows from the top.
const unsigned kRequiredDescriptor = 0x28;

unsigned Read16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

ImageLib::Image* ReadTGA(FILE* file)
{
    unsigned char header[kHeaderSize];
    if (fread(header, 1, kHeaderSize, file) != kHeaderSize)
        return nullptr;

    unsigned idLength = header[0];
    unsigned colourMapType = header[1];
    unsigned colourMapLength = Read16(header + 5);
    unsigned colourMapEntryBits = header[7];
    unsigned width = Read16(header + 12);
    unsigned height = Read16(header + 14);
    if (header[16] != kRequiredDepth || header[17] != kRequiredDescriptor)
        return nullptr;

    // The image id and any colour map lie between the header and the pixels.
    long skip = static_cast<long>(idLength);
    if (colourMapType != 0)
        skip += static_cast<long>(colourMapLength) * ((colourMapEntryBits + 7) / 8);
    if (skip > 0 && fseek(file, skip, SEEK_CUR) != 0)
        return nullptr;

    ImageLib::Image* image = ImageLib::NewBlankImage(width, height);
    if (image == nullptr)
        return nullptr;
    // A file that ends early leaves the pixels it did not reach, including a
    // partly read one, transparent black.
    size_t bytes = static_cast<size_t>(width) * height * 4;
    size_t got = bytes > 0 ? fread(image->mBits, 1, bytes, file) : 0;
    if (got % 4 != 0)
        image->mBits[got / 4] = 0;
    return image;
}

} // namespace

ImageLib::Image* GetTGAImage(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    ImageLib::Image* image = ReadTGA(file);
    fclose(file);
    return image;
}
