/*
 * Keeps one layer's glyph and kerning arrays and answers lookups in them by binary search. Both
 * searches need ascending, unsigned order: SetLayerCharacterMap sorts the glyphs it creates, while
 * code that fills the public kerning array must sort it itself. The returned pointers lead into
 * the layer's own arrays, so they end with the layer. Each copy has separate arrays, which lets
 * the destructor free them without a count.
 */
#include "TandoAppFramework/Text/FontLayer.h"

#include <algorithm>
#include <limits>

namespace Tando {

// The defaults restrict nothing: without tags, and with -1 as both point size limits, a layer is
// active at every size from -1 up. A multiplier of 255 and an addend of 0 leave the text colour
// unchanged, as in 200 * 255 / 255 + 0 = 200.
FontLayer::FontLayer(FontData* owner)
    : mFontData(owner),
      mCharData(nullptr),
      mCharDataCount(0),
      mKerningPairs(nullptr),
      mKerningPairCount(0),
      mColorMult(255, 255, 255, 255),
      mColorAdd(0, 0, 0, 0),
      mDrawMode(-1),
      mSpacing(0),
      mMinPointSize(-1),
      mMaxPointSize(-1),
      mPointSize(0),
      mAscent(0),
      mAscentPadding(0),
      mHeight(0),
      mDefaultHeight(0),
      mLineSpacingOffset(0),
      mBaseOrder(0),
      mUseAlphaCorrection(true),
      mMaxCharHeight(-1),
      mTallestCharOffsetY(0),
      mTallestCharIndex(-1)
{
}

FontLayer::FontLayer(const FontLayer& other)
    : mFontData(other.mFontData),
      mExInfo(other.mExInfo),
      mLayerName(other.mLayerName),
      mRequiredTags(other.mRequiredTags),
      mExcludedTags(other.mExcludedTags),
      mCharData(nullptr),
      mCharDataCount(other.mCharDataCount),
      mKerningPairs(nullptr),
      mKerningPairCount(other.mKerningPairCount),
      mColorMult(other.mColorMult),
      mColorAdd(other.mColorAdd),
      mImage(other.mImage),
      mImageFileName(other.mImageFileName),
      mDrawMode(other.mDrawMode),
      mOffset(other.mOffset),
      mSpacing(other.mSpacing),
      mMinPointSize(other.mMinPointSize),
      mMaxPointSize(other.mMaxPointSize),
      mPointSize(other.mPointSize),
      mAscent(other.mAscent),
      mAscentPadding(other.mAscentPadding),
      mHeight(other.mHeight),
      mDefaultHeight(other.mDefaultHeight),
      mLineSpacingOffset(other.mLineSpacingOffset),
      mBaseOrder(other.mBaseOrder),
      mUseAlphaCorrection(other.mUseAlphaCorrection),
      mMaxCharHeight(other.mMaxCharHeight),
      mTallestCharOffsetY(other.mTallestCharOffsetY),
      mTallestCharIndex(other.mTallestCharIndex),
      mTallestCharLayerName(other.mTallestCharLayerName)
{
    // A count without an array is reset to 0, since the lookups trust the count and would
    // otherwise read through null.
    if (other.mCharData != nullptr && mCharDataCount > 0) {
        mCharData = new CharData[mCharDataCount];
        std::copy(other.mCharData, other.mCharData + mCharDataCount, mCharData);
    } else {
        mCharDataCount = 0;
    }
    if (other.mKerningPairs != nullptr && mKerningPairCount > 0) {
        mKerningPairs = new KernPair[mKerningPairCount];
        std::copy(other.mKerningPairs, other.mKerningPairs + mKerningPairCount, mKerningPairs);
    } else {
        mKerningPairCount = 0;
    }
}

FontLayer::~FontLayer()
{
    delete[] mCharData;
    delete[] mKerningPairs;
}

CharData* FontLayer::GetCharData(wchar_t ch)
{
    const uint32_t key = static_cast<uint32_t>(ch) & 0xFFFF;
    int lo = 0;
    // An empty table gives hi = -1, so the loop is skipped and a null array is never read.
    int hi = static_cast<int>(mCharDataCount) - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        uint32_t stored = mCharData[mid].mChar;
        if (stored == key)
            return &mCharData[mid];
        if (stored > key)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

KernPair* FontLayer::LookupKerningInfo(wchar_t right, wchar_t left)
{
    // The left character fills the high half: 0x41 before 0x56 gives 0x00410056. Sorting by key
    // therefore groups the pairs that share a left character.
    const uint32_t key = KernPair::MakeKey(left, right);
    int lo = 0;
    int hi = static_cast<int>(mKerningPairCount) - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        uint32_t stored = mKerningPairs[mid].mKey;
        if (stored == key)
            return &mKerningPairs[mid];
        if (stored > key)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

void FontLayer::SetLayerCharacterMap(const std::vector<std::wstring>& chars)
{
    if (mCharData != nullptr && mCharDataCount > 0)
        return;

    bool hasSpace = false;
    for (const std::wstring& text : chars) {
        if (!text.empty() && text[0] == L' ')
            hasSpace = true;
    }
    // An added space counts towards the limit: 65535 strings fit when one starts with a space, but
    // without one the count is 65536 and nothing is built.
    const size_t count = chars.size() + (hasSpace ? 0 : 1);
    // The count is 16-bit in memory and in binary files.
    if (count > std::numeric_limits<uint16_t>::max())
        return;

    delete[] mCharData;
    mCharData = new CharData[count];
    for (size_t i = 0; i < chars.size(); ++i)
        mCharData[i].mChar = chars[i].empty() ? 0 : static_cast<uint16_t>(chars[i][0] & 0xFFFF);
    if (!hasSpace)
        mCharData[chars.size()].mChar = L' ';
    mCharDataCount = static_cast<uint16_t>(count);
    // Entries for the same character all stay in the table, and a lookup returns whichever one it
    // probes first.
    std::stable_sort(mCharData, mCharData + count, CompareCharData);
}

} // namespace Tando
