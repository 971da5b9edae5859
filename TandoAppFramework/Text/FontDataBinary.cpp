// The reader of binary ".dat" fonts. The file is read whole and every count
// and length in it is checked against the bytes that are left before anything
// is allocated or copied, since fonts can arrive by download. Tables are put
// in order after reading, because lookups search them by halving.

#include "TandoAppFramework/Text/FontData.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Tando {

namespace {

// The one layer image that keeps full colour depth.
const char* const FULL_COLOUR_IMAGE = "fonts/1024x768/Overload24-Gradient";

// Little-endian fields from a byte buffer; every read fails cleanly at the end.
class ByteReader {
public:
    // Only a reference to the buffer is kept, so the bytes must outlive the reader. LoadBinary
    // declares the vector first and the reader after it for that reason.
    explicit ByteReader(const std::vector<unsigned char>& bytes)
        : mBytes(bytes),
          mPos(0)
    {
    }

    // This cannot wrap below zero, because mPos moves only after a read has found enough bytes
    // left.
    size_t Remaining() const { return mBytes.size() - mPos; }

    bool U8(uint8_t* out)
    {
        if (Remaining() < 1)
            return false;
        *out = mBytes[mPos++];
        return true;
    }
    // The low byte comes first: bytes 0x34 0x12 give 0x1234. A failed read leaves both the
    // position and *out as they were.
    bool U16(uint16_t* out)
    {
        if (Remaining() < 2)
            return false;
        *out = static_cast<uint16_t>(mBytes[mPos] | (mBytes[mPos + 1] << 8));
        mPos += 2;
        return true;
    }
    // The same two bytes taken as signed: 0xFF 0xFF reads as 65535 and becomes -1.
    bool I16(int16_t* out)
    {
        uint16_t value = 0;
        if (!U16(&value))
            return false;
        *out = static_cast<int16_t>(value);
        return true;
    }
    // Each byte is widened to 32 unsigned bits before its shift. An unsigned char alone would be
    // promoted to signed int, where a top byte of 0x80 or more does not fit after a shift by 24.
    bool U32(uint32_t* out)
    {
        if (Remaining() < 4)
            return false;
        *out = static_cast<uint32_t>(mBytes[mPos]) | (static_cast<uint32_t>(mBytes[mPos + 1]) << 8) |
               (static_cast<uint32_t>(mBytes[mPos + 2]) << 16) | (static_cast<uint32_t>(mBytes[mPos + 3]) << 24);
        mPos += 4;
        return true;
    }
    bool I32(int* out)
    {
        uint32_t value = 0;
        if (!U32(&value))
            return false;
        *out = static_cast<int>(value);
        return true;
    }
    // A u16 length and that many bytes; the text ends at a zero byte inside.
    bool String(std::string* out, const char** problem)
    {
        uint16_t length = 0;
        if (!U16(&length))
            return false;
        // Tested before the bytes left, so an over-long length gets its own message, while a file
        // that stops short leaves *problem untouched.
        if (length > FontData::MAX_BINARY_STRING) {
            *problem = "string longer than 255 bytes";
            return false;
        }
        if (Remaining() < length)
            return false;
        out->clear();
        // Returns before the address below is taken, since mPos may already equal the buffer's
        // size when an empty string comes last.
        if (length == 0)
            return true;
        const char* start = reinterpret_cast<const char*>(&mBytes[mPos]);
        // Length 5 with the bytes a, b, 0, c, d gives "ab". The position still moves by all 5, so
        // the next field is read from its proper start.
        out->assign(start, strnlen(start, length));
        mPos += length;
        return true;
    }
    // When one string fails, the ones read before it stay in *out. A count of 3 needs at least 6
    // bytes left to be accepted.
    bool StringList(std::vector<std::string>* out, const char** problem)
    {
        uint16_t count = 0;
        if (!U16(&count))
            return false;
        // Each string takes at least its two length bytes.
        if (Remaining() / 2 < count)
            return false;
        out->clear();
        for (uint16_t i = 0; i < count; ++i) {
            std::string text;
            if (!String(&text, problem))
                return false;
            out->push_back(text);
        }
        return true;
    }
    bool Color(Tando::Color* out)
    {
        return I32(&out->mRed) && I32(&out->mGreen) && I32(&out->mBlue) && I32(&out->mAlpha);
    }
    // Reads 36 bytes: two 16-bit fields, then eight 32-bit ones. The && chain fixes the order of
    // the fields on disk, so swapping two of them here changes the format.
    bool Glyph(CharData* out)
    {
        return U16(&out->mChar) && U16(&out->mPadding) && I32(&out->mImageRect.mX) && I32(&out->mImageRect.mY) &&
               I32(&out->mImageRect.mWidth) && I32(&out->mImageRect.mHeight) && I32(&out->mOffset.mX) &&
               I32(&out->mOffset.mY) && I32(&out->mWidth) && I32(&out->mOrder);
    }
    // Takes 8 bytes. The padding has to be read as well, or the next pair would start two bytes
    // early.
    bool Kern(KernPair* out) { return U32(&out->mKey) && I16(&out->mOffset) && U16(&out->mPadding); }

private:
    const std::vector<unsigned char>& mBytes;
    size_t mPos;
};

// Reads one layer record into the layer; false with *problem set (or left
// null for a file that ends early).
bool ReadLayer(ByteReader& in, FontLayer& layer, std::string* imageName, const char** problem)
{
    if (!in.StringList(&layer.mRequiredTags, problem) || !in.StringList(&layer.mExcludedTags, problem))
        return false;

    uint16_t glyphCount = 0;
    // The bound uses the size of the struct in memory, while Glyph consumes 36 bytes for each
    // record. CharData must therefore not be smaller than 36 bytes, as the results of the Glyph
    // calls below are not looked at.
    if (!in.U16(&glyphCount) || in.Remaining() / sizeof(CharData) < glyphCount)
        return false;
    if (glyphCount > 0) {
        layer.mCharData = new CharData[glyphCount];
        layer.mCharDataCount = glyphCount;
        for (uint16_t i = 0; i < glyphCount; ++i)
            in.Glyph(&layer.mCharData[i]);
        // Records that compare equal keep their order from the file.
        std::stable_sort(layer.mCharData, layer.mCharData + glyphCount, CompareCharData);
    }

    uint16_t kernCount = 0;
    // The same kind of bound as for glyphs: KernPair must not be smaller than the 8 bytes that
    // Kern reads.
    if (!in.U16(&kernCount) || in.Remaining() / sizeof(KernPair) < kernCount)
        return false;
    if (kernCount > 0) {
        layer.mKerningPairs = new KernPair[kernCount];
        layer.mKerningPairCount = kernCount;
        for (uint16_t i = 0; i < kernCount; ++i)
            in.Kern(&layer.mKerningPairs[i]);
        std::stable_sort(layer.mKerningPairs, layer.mKerningPairs + kernCount, CompareKerningPairs);
    }

    uint8_t alphaCorrection = 0;
    // The chain stops at the first field that fails, and the layer's later fields keep the values
    // they had. The image name goes back to the caller instead of into the layer, because
    // LoadBinary has to check it before a path is built from it.
    bool ok = in.Color(&layer.mColorMult) && in.Color(&layer.mColorAdd) && in.String(imageName, problem) &&
              in.I32(&layer.mDrawMode) && in.I32(&layer.mOffset.mX) && in.I32(&layer.mOffset.mY) &&
              in.I32(&layer.mSpacing) && in.I32(&layer.mMinPointSize) && in.I32(&layer.mMaxPointSize) &&
              in.I32(&layer.mPointSize) && in.I32(&layer.mAscent) && in.I32(&layer.mAscentPadding) &&
              in.I32(&layer.mHeight) && in.I32(&layer.mDefaultHeight) && in.I32(&layer.mLineSpacingOffset) &&
              in.I32(&layer.mBaseOrder) && in.U8(&alphaCorrection) && in.I32(&layer.mMaxCharHeight) &&
              in.I32(&layer.mTallestCharOffsetY);
    layer.mUseAlphaCorrection = alphaCorrection != 0;
    return ok;
}

} // namespace

// Reads the start marker, point size, character map, layers and end marker, in that order. It
// returns true only when both markers match and everything between them was read.
bool FontData::LoadBinary(TandoAppBase* app, const std::string& path)
{
    // A second load would add its layers to the first one's.
    if (mInitialized)
        return false;

    std::vector<unsigned char> bytes;
    bool tooLarge = false;
    if (!ReadCappedFile(path, MAX_BINARY_SIZE, &bytes, &tooLarge)) {
        if (tooLarge)
            Tando::Log(Tando::LogLevel::Error, "Font", "FontData: Error: %s: file too large", path.c_str());
        return false;
    }

    ByteReader in(bytes);
    uint32_t marker = 0;
    // Leaving here changes nothing in the object and logs nothing.
    if (!in.U32(&marker) || marker != BINARY_MARKER)
        return false;

    const char* problem = nullptr;
    bool ok = false;
    // A loop that runs once, so that each break lands on the shared ending, which reports the
    // problem and records the outcome.
    do {
        int pointSize = 0;
        int mapCount = 0;
        if (!in.I32(&pointSize) || !in.I32(&mapCount))
            break;
        mDefaultPointSize = pointSize;
        // Has to come before the cast to size_t below, which would turn -1 into a huge count and
        // report the file as cut short.
        if (mapCount < 0) {
            problem = "negative character-map count";
            break;
        }
        if (in.Remaining() / sizeof(CharMapping) < static_cast<size_t>(mapCount))
            break;
        std::vector<CharMapping> map(static_cast<size_t>(mapCount));
        // The reads need no check as long as CharMapping takes at least the 4 bytes read for each
        // record.
        for (CharMapping& record : map) {
            in.U16(&record.mSrcChar);
            in.U16(&record.mDestChar);
        }
        SetCharMap(map);

        int16_t layerCount = 0;
        if (!in.I16(&layerCount))
            break;
        bool layersOk = true;
        // A break in here leaves only this loop, so layersOk carries the failure out to the outer
        // one. A count of zero or less reads no layers and goes straight to the end marker.
        for (int i = 0; i < layerCount && layersOk; ++i) {
            mFontLayerList.emplace_back(this);
            FontLayer& layer = mFontLayerList.back();
            if (!in.String(&layer.mLayerName, &problem)) {
                layersOk = false;
                break;
            }
            // The map keeps a pointer into mFontLayerList, so that container must not move its
            // elements when it grows. A repeated name makes the map point to the later layer.
            mFontLayerMap[layer.mLayerName] = &layer;

            std::string imageName;
            if (!ReadLayer(in, layer, &imageName, &problem)) {
                layersOk = false;
                break;
            }
            // Checked before the resource folder is put in front, so no image is requested for a
            // rejected path.
            if (!IsSafeRelativePath(imageName)) {
                Tando::Log(Tando::LogLevel::Error, "Font",
                           "FontData: Error: %s: layer image path leaves the resource folder: %s", path.c_str(),
                           imageName.c_str());
                problem = "";
                layersOk = false;
                break;
            }
            layer.mImageFileName = GetResourceDir() + imageName;
            // Without an app the layer still gets its file name, but no image is requested.
            if (app != nullptr) {
                PixelFormat format = CompareNoCase(imageName.c_str(), FULL_COLOUR_IMAGE) == 0 ? PIXEL_FORMAT_RGBA8888
                                                                                              : PIXEL_FORMAT_RGBA4444;
                layer.mImage = app->GetSharedImage(layer.mImageFileName, format, std::string());
            }
        }
        if (!layersOk)
            break;

        if (!in.U32(&marker))
            break;
        if (marker != BINARY_MARKER) {
            problem = "bad end marker";
            break;
        }
        ok = true;
    } while (false);

    // Reads that run out of bytes leave problem null, and this is where that becomes a message.
    if (!ok && problem == nullptr)
        problem = "file ends early";
    if (!ok && problem[0] != '\0')
        Tando::Log(Tando::LogLevel::Error, "Font", "FontData: Error: %s: %s", path.c_str(), problem);
    // Set on failure as well; mInitialized is what tells a complete font from a partly read one.
    mApp = app;
    mSourceFile = path;
    mInitialized = ok;
    return ok;
}

} // namespace Tando
