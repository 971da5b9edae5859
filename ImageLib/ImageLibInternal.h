#pragma once

// Shared by the readers only.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "ImageLib/ImageLib.h"

namespace ImageLib {

// Whether a picture of this size may be allocated: each side within
// MAX_IMAGE_SIDE and the pixel count within MAX_IMAGE_PIXELS.
inline bool IsAcceptableSize(int64_t width, int64_t height)
{
    if (width < 0 || height < 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)
        return false;
    return width * height <= MAX_IMAGE_PIXELS;
}

// A new picture of the given size, or null when the size is refused or memory
// runs out. Its pixels are not set: the reader writes every one of them, so
// clearing them first would only touch the memory twice.
inline Image* NewImage(int64_t width, int64_t height)
{
    if (!IsAcceptableSize(width, height))
        return nullptr;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t* bits = new (std::nothrow) uint32_t[count];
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

// The PNG reader; with premultiply, each row is premultiplied as soon as it
// is decoded, while it is still in the cache.
[[nodiscard]] Image* ReadPNGFile(const std::string& path, bool premultiply);

} // namespace ImageLib
