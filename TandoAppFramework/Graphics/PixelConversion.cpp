/*
 * Narrows 32-bit pixels to a 16-bit format through one in-place loop, which takes the packing
 * function for the format as a template argument.
 */
#include "TandoAppFramework/Graphics/PixelConversion.h"

#include "ImageLib/ImageLib.h"

namespace Tando {

void PremultiplyPixels(uint32_t* pixels, size_t count)
{
    ImageLib::PremultiplyPixels(pixels, count);
}

namespace {

// Each field keeps its top four bits: 0x80FF4020 becomes 0x24F8, with the lowest byte's nibble
// first and alpha last.
uint16_t Pack4444(uint32_t p)
{
    return static_cast<uint16_t>(((p & 0xFF) >> 4) << 12 | (((p >> 8) & 0xFF) >> 4) << 8 |
                                 (((p >> 16) & 0xFF) >> 4) << 4 | (p >> 28));
}

// Alpha shrinks to its top bit, so 128 and above become 1 and anything lower becomes 0.
uint16_t Pack5551(uint32_t p)
{
    return static_cast<uint16_t>(((p & 0xFF) >> 3) << 11 | (((p >> 8) & 0xFF) >> 3) << 6 |
                                 (((p >> 16) & 0xFF) >> 3) << 1 | (p >> 31));
}

// The middle field keeps six bits and alpha is dropped.
uint16_t Pack565(uint32_t p)
{
    return static_cast<uint16_t>(((p & 0xFF) >> 3) << 11 | (((p >> 8) & 0xFF) >> 2) << 5 | (((p >> 16) & 0xFF) >> 3));
}

// Writes 16-bit values over the 32-bit words they come from. Value i lands in
// bytes 2i and 2i + 1, never past word i, which is read before the write.
template <uint16_t (*Pack)(uint32_t)>
void PackInPlace(uint32_t* pixels, size_t count)
{
    // Writing through unsigned char may legally alias the 32-bit words, and it fixes the low byte
    // first on any machine.
    unsigned char* out = reinterpret_cast<unsigned char*>(pixels);
    for (size_t i = 0; i < count; ++i) {
        uint16_t v = Pack(pixels[i]);
        out[2 * i] = static_cast<unsigned char>(v & 0xFF);
        out[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
}

} // namespace

bool ConvertPixels(uint32_t* pixels, size_t count, PixelFormat format)
{
    switch (format) {
    case PIXEL_FORMAT_RGBA8888: return true;
    case PIXEL_FORMAT_RGBA4444: PackInPlace<Pack4444>(pixels, count); return true;
    case PIXEL_FORMAT_RGBA5551: PackInPlace<Pack5551>(pixels, count); return true;
    case PIXEL_FORMAT_RGB565: PackInPlace<Pack565>(pixels, count); return true;
    default: return false;
    }
}

} // namespace Tando
