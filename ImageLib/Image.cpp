/*
 * Starts a picture empty and frees its pixels on destruction.
 */
#include "ImageLib/Image.h"

namespace ImageLib {

Image::Image()
    : mWidth(0),
      mHeight(0),
      mBits(nullptr)
{
}

Image::~Image()
{
    delete[] mBits;
}

} // namespace ImageLib
