#pragma once

// Decodes the input as a file of one picture kind and checks that what comes
// back is whole: its size within the readers' bounds and every pixel there.

#include <memory>
#include <string>

#include "ImageLib/ImageLib.h"
#include "fuzz/FuzzTarget.h"

namespace ZindleFuzz {

inline int DecodePicture(ImageLib::Image* (*reader)(const std::string&), const char* name, const uint8_t* data,
                         size_t size)
{
    std::unique_ptr<ImageLib::Image> image(reader(ScratchFile(name, data, size)));
    if (!image)
        return 0;
    if (image->mWidth < 0 || image->mHeight < 0 ||
        (image->mWidth * static_cast<int64_t>(image->mHeight) > 0 && !image->mBits))
        __builtin_trap();
    // Touches every pixel, so a short allocation shows.
    volatile uint32_t sum = 0;
    size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
    for (size_t i = 0; i < count; ++i)
        sum = sum + image->mBits[i];
    return 0;
}

} // namespace ZindleFuzz
