// JPEG through libjpeg, decoded to RGB and stored with red in bits 0-7 and full
// alpha. libjpeg's own fatal-error handler ends the process, so ours jumps back
// here and the reader fails instead.

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include "ImageLib/ImageLib.h"
#include "ImageLib/ImageLibInternal.h"
#include "Win32Fakery/Log.h"

namespace {

struct ErrorManager {
    jpeg_error_mgr pub; // first, so the library's pointer to it is a pointer to us
    jmp_buf jump;
};

// libjpeg's own message writer prints to stderr; its warnings go to the log instead.
void OutputMessage(jpeg_common_struct* cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    Tando::Log(Tando::LogLevel::Warning, "Image", "%s", text);
}

ImageLib::Image* ReadJPEG(FILE* file)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager error;
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = my_error_exit;
    error.pub.output_message = OutputMessage;

    // Set after the jump point and read after a jump back, hence volatile.
    ImageLib::Image* volatile image = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete image;
        return nullptr;
    }

    // Every 8 x 8 block costs at least one bit of the file, so its size
    // bounds the picture; a larger header is damaged and must not cost the
    // memory and time of decoding a picture the data cannot fill.
    long fileBytes = 0;
    if (fseek(file, 0, SEEK_END) != 0 || (fileBytes = ftell(file)) < 0 || fseek(file, 0, SEEK_SET) != 0)
        return nullptr;

    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    if (!ImageLib::IsAcceptableSize(cinfo.image_width, cinfo.image_height) ||
        static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height > static_cast<uint64_t>(fileBytes) * 8 * 64) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);

    if (cinfo.output_components != 3 || !ImageLib::IsAcceptableSize(cinfo.output_width, cinfo.output_height)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    const JDIMENSION width = cinfo.output_width;
    // Freed by the library with the decompressor.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                width * cinfo.output_components, 1);
    image = ImageLib::NewImage(width, cinfo.output_height);
    if (image == nullptr) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }

    while (cinfo.output_scanline < cinfo.output_height) {
        uint32_t* out = image->mBits + static_cast<size_t>(cinfo.output_scanline) * width;
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) {
            // Rows the decoder could not give are transparent black.
            size_t done = static_cast<size_t>(cinfo.output_scanline) * width;
            memset(image->mBits + done, 0, (static_cast<size_t>(cinfo.output_height) * width - done) * 4);
            break;
        }
        const JSAMPLE* in = row[0];
        for (JDIMENSION x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

} // namespace

void my_error_exit(jpeg_common_struct* cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    Tando::Log(Tando::LogLevel::Error, "Image", "%s", text);
    ErrorManager* error = reinterpret_cast<ErrorManager*>(cinfo->err);
    longjmp(error->jump, 1);
}

ImageLib::Image* GetJPEGImage(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    ImageLib::Image* image = ReadJPEG(file);
    fclose(file);
    return image;
}
