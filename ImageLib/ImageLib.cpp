#include "ImageLib/ImageLib.h"
#include "ImageLib/ImageLibInternal.h"

#include <cstddef>
#include <strings.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ImageLib {

uint32_t gAlphaComposeColor = 0xFFFFFF;

namespace {

typedef Image* (*Reader)(const std::string&);
typedef Image* (*PremultiplyingReader)(const std::string&, bool);

struct ReaderEntry {
    const char* extension;
    Reader reader;
    // Null when the reader cannot premultiply as it decodes.
    PremultiplyingReader premultiplying;
};

// Tried in this order when the path has no extension.
const ReaderEntry kReaders[] = {
    {".tga", GetTGAImage, nullptr},     {".jpg", GetJPEGImage, nullptr}, {".png", GetPNGImage, ReadPNGFile},
    {".pnx", GetPNGImage, ReadPNGFile}, {".gif", GetGIFImage, nullptr},  {".jp2", GetJPEG2000Image, nullptr},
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

// With premultiply, *premultiplied tells whether the reader did it.
Image* DecodeColour(const std::string& path, bool premultiply, bool* premultiplied)
{
    *premultiplied = false;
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
        if (!extension.empty() && strcasecmp(extension.c_str(), entry.extension) != 0)
            continue;
        if (premultiply && entry.premultiplying != nullptr) {
            image = entry.premultiplying(base + entry.extension, true);
            *premultiplied = image != nullptr;
        } else {
            image = entry.reader(base + entry.extension);
        }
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

void PremultiplyPixels(uint32_t* pixels, size_t count)
{
    // (t + 1 + (t >> 8)) >> 8 is t / 255 for every product t of two bytes;
    // fields are multiplied side by side, four pixels at a time where SSE2 is
    // there, two fields per multiply otherwise.
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        __m128i lo = _mm_unpacklo_epi8(v, zero);
        __m128i hi = _mm_unpackhi_epi8(v, zero);
        lo = _mm_mullo_epi16(lo, _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF));
        hi = _mm_mullo_epi16(hi, _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF));
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, one), _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, one), _mm_srli_epi16(hi, 8)), 8);
        __m128i out = _mm_packus_epi16(lo, hi);
        out = _mm_or_si128(_mm_andnot_si128(alphaMask, out), _mm_and_si128(alphaMask, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), out);
    }
#endif
    for (; i < count; ++i) {
        uint32_t p = pixels[i];
        uint32_t a = p >> 24;
        uint32_t outer = (p & 0x00FF00FFu) * a; // fields 0 and 2
        uint32_t middle = ((p >> 8) & 0xFFu) * a;
        outer = ((outer + 0x00010001u + ((outer >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        middle = ((middle + 1 + (middle >> 8)) >> 8) & 0xFFu;
        pixels[i] = outer | middle << 8 | a << 24;
    }
}

Image* GetImage(const std::string& path, bool withAlpha, bool premultiplied)
{
    // The alpha picture is looked for first: a colour picture whose alpha is
    // replaced cannot be premultiplied while it decodes.
    Image* alpha = withAlpha ? FindAlphaPicture(path) : nullptr;
    bool done = false;
    Image* image = DecodeColour(path, premultiplied && alpha == nullptr, &done);

    if (alpha != nullptr && image == nullptr) {
        // Only the alpha picture exists: its low byte becomes the alpha of a
        // picture in the compose colour.
        size_t count = static_cast<size_t>(alpha->mWidth) * static_cast<size_t>(alpha->mHeight);
        uint32_t* bits = alpha->mBits;
        for (size_t i = 0; i < count; ++i)
            bits[i] = ((bits[i] & 0xFFu) << 24) | gAlphaComposeColor;
        image = alpha;
        alpha = nullptr;
    } else if (alpha != nullptr) {
        if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight) {
            size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
            uint32_t* bits = image->mBits;
            const uint32_t* alphaBits = alpha->mBits;
            for (size_t i = 0; i < count; ++i)
                bits[i] = (bits[i] & 0x00FFFFFFu) | ((alphaBits[i] & 0xFFu) << 24);
        }
        delete alpha;
    }

    if (premultiplied && image != nullptr && !done)
        PremultiplyPixels(image->mBits, static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight));
    return image;
}

} // namespace ImageLib

ImageLib::Image* GetJPEG2000Image(const std::string&)
{
    return nullptr;
}
