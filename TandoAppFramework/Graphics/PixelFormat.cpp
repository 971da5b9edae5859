/*
 * Maps the pixel format codes to their size in memory and to the pair of GL constants that
 * describes them for an upload.
 */
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Base/Log.h"

#include <GLES/gl.h>

#include <cstdio>

int GetBytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PIXEL_FORMAT_RGBA8888: return 4;
    case PIXEL_FORMAT_RGBA4444:
    case PIXEL_FORMAT_RGBA5551:
    case PIXEL_FORMAT_RGB565: return 2;
    // A caller that computes a buffer size has to check for -1 before multiplying.
    default: Tando::Log(Tando::LogLevel::Error, "Image", "Unsupported pixel format!"); return -1;
    }
}

namespace Tando {

bool GetGLFormatAndType(PixelFormat format, unsigned int* glFormat, unsigned int* glType)
{
    switch (format) {
    case PIXEL_FORMAT_RGBA8888:
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_BYTE;
        return true;
    // GL's packed short types put the first component in the highest bits, which matches red at
    // the top of the word.
    case PIXEL_FORMAT_RGBA4444:
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_SHORT_4_4_4_4;
        return true;
    case PIXEL_FORMAT_RGBA5551:
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_SHORT_5_5_5_1;
        return true;
    // GL_RGB has no alpha channel, so these textures sample as opaque.
    case PIXEL_FORMAT_RGB565:
        *glFormat = GL_RGB;
        *glType = GL_UNSIGNED_SHORT_5_6_5;
        return true;
    default: return false;
    }
}

} // namespace Tando
