// Uncompressed 32-bit TGA, rows stored from the top. Pixels are copied as the
// file holds them (blue, green, red, alpha in memory).

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "ImageLib/ImageLib.h"
#include "ImageLib/ImageLibInternal.h"

namespace {

const size_t kHeaderSize = 18;
const unsigned kRequiredDepth = 32;
// 8 alpha bits, rows from the top.
const unsigned kRequiredDescriptor = 0x28;
// Pixel bytes a file may lack and still load as cut short (a 16384-pixel row).
const size_t kMaxMissingBytes = 64 * 1024;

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

    // The pixels are stored uncompressed, so the file's size bounds the
    // picture: a cut-short file still loads, but a header asking for far more
    // than the file holds is damaged, and must not cost that much memory.
    size_t bytes = static_cast<size_t>(width) * height * 4;
    long start = ftell(file);
    if (start < 0 || fseek(file, 0, SEEK_END) != 0)
        return nullptr;
    long end = ftell(file);
    if (end < start || fseek(file, start, SEEK_SET) != 0)
        return nullptr;
    size_t held = static_cast<size_t>(end - start);
    if (bytes > held && bytes - held > kMaxMissingBytes)
        return nullptr;

    ImageLib::Image* image = ImageLib::NewImage(width, height);
    if (image == nullptr)
        return nullptr;
    // A file that ends early leaves the pixels it did not reach, including a
    // partly read one, transparent black.
    size_t got = bytes > 0 ? fread(image->mBits, 1, bytes, file) : 0;
    size_t whole = got / 4 * 4;
    memset(reinterpret_cast<unsigned char*>(image->mBits) + whole, 0, bytes - whole);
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
