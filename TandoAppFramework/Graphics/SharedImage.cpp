/*
 * Starts cache entries without an image, at count 0 until a SharedImageRef takes one.
 */
#include "TandoAppFramework/Graphics/SharedImage.h"

namespace Tando {

SharedImage::SharedImage()
    : mImage(nullptr),
      mRefCount(0)
{
}

} // namespace Tando
