// A colour picture with a separate alpha picture, found and merged by name.
// The input: a kind byte (the colour picture's and the alpha picture's
// extensions, and where the alpha picture's underscore goes), a 16-bit length
// of the colour picture, its bytes, then the alpha picture's bytes.

#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <memory>
#include <string>

#include "ImageLib/ImageLib.h"

ZINDLE_FUZZ_TARGET(AlphaPicture)
{
    if (size < 3)
        return 0;
    static const char* const kExtensions[] = {".tga", ".png", ".jpg", ".gif"};
    uint8_t kind = data[0];
    size_t colourSize = static_cast<size_t>(data[1] | data[2] << 8);
    data += 3;
    size -= 3;
    if (colourSize > size)
        colourSize = size;
    const char* colourExt = kExtensions[kind & 3];
    const char* alphaExt = kExtensions[(kind >> 2) & 3];
    bool noColour = (kind & 0x10) != 0;
    bool trailing = (kind & 0x20) != 0;

    std::string folder = "alpha" + std::to_string(kind & 0x3F) + "/";
    std::string colour = ZindleFuzz::ScratchFile(folder + "pic" + colourExt, data, colourSize);
    if (noColour)
        std::remove(colour.c_str());
    std::string alpha = trailing ? folder + "pic_" + alphaExt : folder + "_pic" + alphaExt;
    std::string alphaPath = ZindleFuzz::ScratchFile(alpha, data + colourSize, size - colourSize);

    ImageLib::gAlphaComposeColor = 0x123456;
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(ZindleFuzz::ScratchFolder() + folder + "pic", true));
    if (image) {
        volatile uint32_t sum = 0;
        size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
        for (size_t i = 0; i < count; ++i)
            sum = sum + image->mBits[i];
    }
    std::remove(alphaPath.c_str());
    std::remove(colour.c_str());
    return 0;
}
