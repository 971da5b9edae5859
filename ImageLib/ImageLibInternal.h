#pragma once

// Shared by the readers only.

#include <cstddef>
#include <cstdint>
#include <new>

#include "ImageLib/ImageLib.h"

namespace ImageLib {

// Whether a picture of this size may be allocated: each side within
// MAX_IMAGE_SIDE and the byte count representable (computed in 64 bits).
inline bool IsAcceptableSize(int64_t width, int64_t height)
{
    if (width < 0 || height < 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)
        return false;
    uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    return bytes <= SIZE_MAX;
}

// A new picture of the given size with every pixel transparent black, or null when
// the size is refused or memory runs out. A reader that writes every pixel
// itself passes clear = false and saves a pass over the picture.
inline Image* NewBlankImage(int64_t width, int64_t height, bool clear = true)
{
    if (!IsAcceptableSize(width, height))
        return nullptr;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t* bits = clear ? new (std::nothrow) uint32_t[count]() : new (std::nothrow) uint32_t[count];
    if (bits == nullptr)
        return nullptr;
    Image* image = new (std::nothrow) Image();
    if (image == nullptr) {
        delete[] bits;
        return nullptr;
    }
    image->mWidth = static_cast<int>(width);
    image->mHeight = static_cast<int>(height);
    image->mBits = bits;
    return image;
}

} // namespace ImageLib
