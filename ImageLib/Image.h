#pragma once

// A decoded picture in plain memory, with no GL involved. The application base
// turns it into a texture; the character code reads its pixels directly.

#include <cstdint>

namespace ImageLib {

class Image {
public:
    Image();
    virtual ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    uint32_t* GetBits() { return mBits; }

    int mWidth;
    int mHeight;
    // mWidth * mHeight pixels, rows from the top with no gap; alpha in bits 24-31.
    // Owned: allocated with new[] and freed with delete[] by the destructor.
    uint32_t* mBits;
};

} // namespace ImageLib
