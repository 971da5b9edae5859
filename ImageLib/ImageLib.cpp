#include "ImageLib/ImageLib.h"

#include <cstddef>
#include <strings.h>

namespace ImageLib {

uint32_t gAlphaComposeColor = 0xFFFFFF;

namespace {

typedef Image* (*Reader)(const std::string&);

struct ReaderEntry {
    const char* extension;
    Reader reader;
};

// Tried in this order when the path has no extension.
const ReaderEntry kReaders[] = {
    {".tga", GetTGAImage}, {".jpg", GetJPEGImage}, {".png", GetPNGImage},
    {".pnx", GetPNGImage}, {".gif", GetGIFImage},  {".jp2", GetJPEG2000Image},
};

// The separator is the earlier of the last '\\' and the last '/', of those present.
size_t FindSeparator(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t backslash = path.rfind('\\');
    if (slash == std::string::npos)
        return backslash;
    if (backslash == std::string::npos)
        return slash;
    return slash < backslash ? slash : backslash;
}

Image* DecodeColour(const std::string& path)
{
    size_t dot = path.rfind('.');
    size_t separator = FindSeparator(path);
    std::string base = path;
    std::string extension;
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        extension = path.substr(dot);
        base = path.substr(0, dot);
    }

    Image* image = nullptr;
    for (const ReaderEntry& entry : kReaders) {
        if (image != nullptr)
            break;
        if (extension.empty() || strcasecmp(extension.c_str(), entry.extension) == 0)
            image = entry.reader(base + entry.extension);
    }
    return image;
}

Image* FindAlphaPicture(const std::string& path)
{
    size_t separator = FindSeparator(path);
    std::string underscored =
        separator == std::string::npos ? "_" + path : path.substr(0, separator + 1) + "_" + path.substr(separator + 1);
    Image* alpha = GetImage(underscored, false);
    if (alpha != nullptr)
        return alpha;

    size_t dot = path.rfind('.');
    std::string base = path;
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        base = path.substr(0, dot);
    return GetImage(base + "_", false);
}

} // namespace

Image* GetImage(const std::string& path, bool withAlpha)
{
    Image* image = DecodeColour(path);
    if (!withAlpha)
        return image;

    Image* alpha = FindAlphaPicture(path);
    if (alpha == nullptr)
        return image;

    if (image == nullptr) {
        // Only the alpha picture exists: its low byte becomes the alpha of a
        // picture in the compose colour.
        size_t count = static_cast<size_t>(alpha->mWidth) * static_cast<size_t>(alpha->mHeight);
        uint32_t* bits = alpha->mBits;
        for (size_t i = 0; i < count; ++i)
            bits[i] = ((bits[i] & 0xFFu) << 24) | gAlphaComposeColor;
        return alpha;
    }

    if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight) {
        size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
        uint32_t* bits = image->mBits;
        const uint32_t* alphaBits = alpha->mBits;
        for (size_t i = 0; i < count; ++i)
            bits[i] = (bits[i] & 0x00FFFFFFu) | ((alphaBits[i] & 0xFFu) << 24);
    }
    delete alpha;
    return image;
}

} // namespace ImageLib

ImageLib::Image* GetJPEG2000Image(const std::string&)
{
    return nullptr;
}
