// PNG through libpng: every colour type and depth comes out as 8-bit red, green,
// blue, alpha (red in bits 0-7). libpng reports errors by longjmp, so the decoding
// function holds nothing that needs a destructor.

#include <csetjmp>
#include <cstdio>
#include <png.h>

#include "ImageLib/ImageLib.h"
#include "ImageLib/ImageLibInternal.h"
#include "Win32Fakery/Log.h"

namespace {

// libpng's default handlers print to stderr; these send its messages to the log.
// The error handler must not return: it jumps back to the reader's setjmp.
[[noreturn]] void PngError(png_structp png, png_const_charp message)
{
    Tando::Log(Tando::LogLevel::Error, "Image", "%s", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp message)
{
    Tando::Log(Tando::LogLevel::Warning, "Image", "%s", message);
}

ImageLib::Image* ReadPNG(FILE* file, bool premultiply)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }

    // Set after the jump point and read after a jump back, hence volatile.
    ImageLib::Image* volatile image = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete image;
        return nullptr;
    }

    // Oversized headers fail inside libpng before any row buffer exists.
    png_set_user_limits(png, ImageLib::MAX_IMAGE_SIDE, ImageLib::MAX_IMAGE_SIDE);
    png_init_io(png, file);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (!ImageLib::IsAcceptableSize(width, height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }

    png_set_expand(png);
    // 16-bit channels would not fit the 4-byte pixels.
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 || png_get_bit_depth(png, info) != 8 ||
        png_get_channels(png, info) != 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }

    // Every row is read, or the picture is dropped.
    image = ImageLib::NewImage(width, height);
    if (image == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    // An interlaced picture is whole only after its last pass.
    bool rowByRow = premultiply && passes == 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            uint32_t* row = image->mBits + static_cast<size_t>(y) * width;
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            if (rowByRow)
                ImageLib::PremultiplyPixels(row, width);
        }
    }
    if (premultiply && !rowByRow)
        ImageLib::PremultiplyPixels(image->mBits, static_cast<size_t>(width) * height);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

} // namespace

ImageLib::Image* ImageLib::ReadPNGFile(const std::string& path, bool premultiply)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    ImageLib::Image* image = ReadPNG(file, premultiply);
    fclose(file);
    return image;
}

ImageLib::Image* GetPNGImage(const std::string& path)
{
    return ImageLib::ReadPNGFile(path, false);
}
