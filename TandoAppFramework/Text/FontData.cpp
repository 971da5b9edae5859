// The font data's life cycle, its error reports, the legacy reader and the
// parameter conversions of the descriptor commands.

#include "TandoAppFramework/Text/FontData.h"

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "Win32Fakery/Utf8Text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

namespace Tando {

namespace {

// The numbers and characters of a legacy width file, read like scanf's "%d"
// and "%1s" but without its undefined behaviour on numbers out of range.
class WidthFileReader {
public:
    // Holds the whole file in memory. The bytes stay unsigned because std::isdigit and
    // std::isspace are undefined for negative values other than EOF.
    explicit WidthFileReader(std::vector<unsigned char> bytes)
        : mBytes(std::move(bytes)),
          mPos(0)
    {
    }

    // On failure neither the number nor its sign is consumed; only the blanks before it are gone.
    bool ReadInt(int* out)
    {
        SkipBlanks();
        size_t pos = mPos;
        bool negative = false;
        if (pos < mBytes.size() && (mBytes[pos] == '-' || mBytes[pos] == '+')) {
            negative = mBytes[pos] == '-';
            ++pos;
        }
        int64_t value = 0;
        size_t digits = 0;
        while (pos < mBytes.size() && std::isdigit(mBytes[pos])) {
            // The limit is checked after every digit, so a long run of digits cannot overflow the
            // 64-bit value. One more than the largest int is let through here because its
            // negative, -2147483648, is a valid int.
            value = value * 10 + (mBytes[pos] - '0');
            if (value > static_cast<int64_t>(std::numeric_limits<int>::max()) + 1)
                return false;
            ++pos;
            ++digits;
        }
        if (digits == 0)
            return false;
        if (negative)
            value = -value;
        // Refuses 2147483648 written without a minus sign, which passed the check in the loop.
        if (value > std::numeric_limits<int>::max())
            return false;
        *out = static_cast<int>(value);
        mPos = pos;
        return true;
    }

    // One non-blank byte.
    bool ReadChar(unsigned char* out)
    {
        SkipBlanks();
        if (mPos >= mBytes.size())
            return false;
        *out = mBytes[mPos++];
        return true;
    }

private:
    void SkipBlanks()
    {
        while (mPos < mBytes.size() && std::isspace(mBytes[mPos]))
            ++mPos;
    }

    std::vector<unsigned char> mBytes;
    // Index of the next unread byte; never beyond mBytes.size().
    size_t mPos;
};

} // namespace

// The count starts at 0, so whoever creates the data must call Ref before any matching DeRef.
FontData::FontData()
    : mInitialized(false),
      mRefCount(0),
      mApp(nullptr),
      mDefaultPointSize(0),
      mCharMap(nullptr),
      mCharMapCount(0)
{
}

// The map goes before the list because its values point at the list's elements.
FontData::~FontData()
{
    ClearDefines();
    mFontLayerMap.clear();
    mFontLayerList.clear();
    delete[] mCharMap;
}

void FontData::Ref()
{
    ++mRefCount;
}

void FontData::DeRef()
{
    if (--mRefCount <= 0)
        delete this;
}

bool FontData::Error(const std::wstring& message)
{
    // Only the line number passes through StrFormat. The message and the statement are appended as
    // they are, so a percent sign in them is never read as a format.
    std::wstring text = mErrorHeader + message;
    if (!mCurrentStatement.empty())
        text += L" on Line " + StrFormat(L"%d:\r\n\r\n", mStatementLineNum) + mCurrentStatement;
    // UTF-8 whatever the C library's locale is, so any text prints whole.
    Tando::Log(Tando::LogLevel::Error, "Font", "FontData: Error: %s", Win32Emulation::WideToUtf8(text).c_str());
    return false;
}

bool FontData::Load(TandoAppBase* app, const std::string& path)
{
    if (mInitialized)
        return false;
    // The header and the emptied statement must be in place before LoadDescriptor runs, because
    // Error builds its report from them. A descriptor that fails leaves mInitialized false, so a
    // later load is still accepted.
    mApp = app;
    mCurrentStatement.clear();
    mErrorHeader = L"Font Descriptor Error in " + StringToWString(path) + L"\r\n";
    mSourceFile = path;
    mInitialized = LoadDescriptor(path);
    return true;
}

bool FontData::LoadLegacy(Image* image, const std::string& path)
{
    if (mInitialized)
        return false;

    // The list never moves its elements, so the address stored under "MAIN" stays valid when more
    // layers are added. An existing "MAIN" entry is kept.
    mFontLayerList.emplace_back(this);
    FontLayer& layer = mFontLayerList.back();
    if (mFontLayerMap.find("MAIN") == mFontLayerMap.end())
        mFontLayerMap["MAIN"] = &layer;

    int imageHeight = 0;
    if (image != nullptr) {
        imageHeight = image->GetHeight();
        MemoryImage* plain = dynamic_cast<MemoryImage*>(image);
        if (plain != nullptr) {
            layer.mImage = plain;
            layer.mImage.mOwnsPlainImage = true;
        } else {
            Tando::Log(Tando::LogLevel::Error, "Font", "FontData: Error: the glyph strip of %s is not a memory image",
                       path.c_str());
            delete image;
        }
    }
    // The image height is the ascent until the width file supplies one; it stays when the header
    // cannot be read.
    layer.mDefaultHeight = imageHeight;
    layer.mAscent = imageHeight;

    std::vector<unsigned char> bytes;
    bool tooLarge = false;
    if (!ReadCappedFile(path, MAX_BINARY_SIZE, &bytes, &tooLarge))
        return false;
    mSourceFile = path;

    WidthFileReader reader(std::move(bytes));
    // Glyphs by character; a character listed twice keeps its last entry.
    std::map<uint16_t, CharData> glyphs;
    // The space always gets an entry and takes its width from the first number of the file.
    // ReadChar skips blanks, so no later entry can replace it.
    CharData& space = glyphs[L' '];
    space.mChar = L' ';
    int spaceWidth = 0;
    int ascent = 0;
    bool headerRead = reader.ReadInt(&spaceWidth);
    if (headerRead)
        space.mWidth = spaceWidth;
    headerRead = headerRead && reader.ReadInt(&ascent);
    if (headerRead)
        layer.mAscent = ascent;

    // Left edge of the next glyph in the strip, kept in 64 bits so that the range check below
    // cannot overflow. After the two header numbers, "A7 B5" places A at column 0 with width 7 and
    // B at column 7 with width 5.
    int64_t x = 0;
    while (headerRead) {
        unsigned char ch = 0;
        int width = 0;
        // The end of the file and a malformed entry both end the loop; the glyphs read so far are
        // kept.
        if (!reader.ReadChar(&ch) || !reader.ReadInt(&width))
            break;
        // Columns past the int range can name no pixel of any image.
        if (x + width > std::numeric_limits<int>::max() || x + width < std::numeric_limits<int>::min())
            break;
        CharData& glyph = glyphs[ch];
        glyph.mChar = ch;
        glyph.mImageRect = TRect<int>(static_cast<int>(x), 0, width, imageHeight);
        glyph.mWidth = width;
        // The position advances for a repeated character too, since each entry stands for its own
        // piece of the strip.
        x += width;
    }

    delete[] layer.mCharData;
    layer.mCharData = new CharData[glyphs.size()];
    // The keys are the space and single bytes, so there are at most 256 glyphs and the count fits.
    // The map yields them in ascending order, which leaves the table sorted by character.
    layer.mCharDataCount = static_cast<uint16_t>(glyphs.size());
    size_t i = 0;
    for (const auto& entry : glyphs)
        layer.mCharData[i++] = entry.second;

    // A letter present in one case only also serves for the other: with "A" but no "a" in the
    // strip, 97 is mapped to 65. Both loops test the glyph table, not the mappings, so a mapping
    // always leads to an existing glyph.
    std::vector<CharMapping> fallbacks;
    for (wchar_t c = L'A'; c <= L'Z'; ++c) {
        if (layer.GetCharData(c) == nullptr && layer.GetCharData(c + 32) != nullptr)
            fallbacks.emplace_back(static_cast<uint16_t>(c), static_cast<uint16_t>(c + 32));
    }
    for (wchar_t c = L'a'; c <= L'z'; ++c) {
        if (layer.GetCharData(c) == nullptr && layer.GetCharData(c - 32) != nullptr)
            fallbacks.emplace_back(static_cast<uint16_t>(c), static_cast<uint16_t>(c - 32));
    }
    if (!fallbacks.empty())
        SetCharMap(fallbacks);

    mInitialized = true;
    return true;
}

void FontData::SetCharMap(const std::vector<CharMapping>& records)
{
    delete[] mCharMap;
    mCharMap = nullptr;
    mCharMapCount = 0;
    if (records.empty())
        return;
    mCharMap = new CharMapping[records.size()];
    std::copy(records.begin(), records.end(), mCharMap);
    mCharMapCount = static_cast<int32_t>(records.size());
    // The stable sort keeps records with the same source character in the order they were given.
    std::stable_sort(mCharMap, mCharMap + mCharMapCount, CompareCharMap);
}

bool FontData::IsSafeRelativePath(const std::string& name)
{
    if (name.empty())
        return true;
    if (name[0] == '/')
        return false;
    // The path helpers take "X:..." for a drive path and leave it unresolved.
    if (name.size() >= 2 && name[1] == ':')
        return false;
    // Whole components are compared, so "a/../b" is refused while "a/..b" passes.
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        std::string component = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (component == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

bool FontData::DataToLayer(const DataElement* element, FontLayer** out)
{
    if (out == nullptr)
        return false;
    *out = nullptr;
    // A missing element or a list fails without a report; an unknown name is reported through
    // Error. In each case *out is null.
    if (element == nullptr || element->mIsList)
        return false;
    std::string key;
    // Starting at end() sends a name without a usable key down the same path as an unknown layer.
    auto it = mFontLayerMap.end();
    if (LayerKey(static_cast<const SingleDataElement*>(element)->mString, &key))
        it = mFontLayerMap.find(key);
    if (it == mFontLayerMap.end())
        return Error(L"Undefined Layer");
    *out = it->second;
    return true;
}

bool FontData::LayerKey(const std::wstring& name, std::string* key)
{
    *key = WStringToString(StringToUpper(name));
    return !key->empty() || name.empty();
}

bool FontData::GetColorFromDataElement(const DataElement* element, Color* out)
{
    if (element == nullptr || out == nullptr)
        return false;
    if (element->mIsList) {
        std::vector<double> values;
        if (!DataToDoubleVector(element, &values) || values.size() != 4)
            return false;
        int channels[4];
        for (int i = 0; i < 4; ++i) {
            // The conversion drops the fraction, so 0.5 gives 127.5 and then 127. The range test
            // is written as a negation so that a NaN, which fails every comparison, is refused
            // too.
            double scaled = values[static_cast<size_t>(i)] * 255.0;
            // A channel no int can hold is no colour.
            if (!(scaled > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
                  scaled < static_cast<double>(std::numeric_limits<int>::max()) + 1.0))
                return false;
            channels[i] = static_cast<int>(scaled);
        }
        *out = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    int packed = 0;
    if (!StringToInt(static_cast<const SingleDataElement*>(element)->mString, &packed))
        return false;
    *out = Color(packed);
    return true;
}

bool FontData::ReadCappedFile(const std::string& path, size_t maxSize, std::vector<unsigned char>* out, bool* tooLarge)
{
    *tooLarge = false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    out->clear();
    unsigned char chunk[8192];
    bool ok = true;
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof(chunk), file);
        // The size is tested before the chunk is appended, so out never grows beyond maxSize; a
        // file of exactly maxSize bytes is accepted.
        if (out->size() + got > maxSize) {
            *tooLarge = true;
            ok = false;
            break;
        }
        out->insert(out->end(), chunk, chunk + got);
        // A short read means the end of the file or an error, and ferror tells which. A file whose
        // length is a multiple of the chunk size ends with one more read of 0 bytes.
        if (got < sizeof(chunk)) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok;
}

} // namespace Tando
