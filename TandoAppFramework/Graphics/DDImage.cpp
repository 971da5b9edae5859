/*
 * Both constructors pass straight through to MemoryImage, leaving it to set up the image.
 */
#include "TandoAppFramework/Graphics/DDImage.h"

namespace Tando {

DDImage::DDImage()
    : MemoryImage()
{
}

DDImage::DDImage(PixelFormat format, int width, int height, void* pixels)
    : MemoryImage(format, width, height, pixels)
{
}

} // namespace Tando
