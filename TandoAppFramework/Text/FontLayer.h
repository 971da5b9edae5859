#pragma once

// One layer of a bitmap font: a set of glyphs cut from one image, with its own
// colours, offsets, metrics and kerning. A shadow, an outline and a fill are
// typically three layers drawn over each other. Fields are public: loaders and
// descriptor commands fill them, and game code recolours a font by writing
// mColorMult and mColorAdd (read afresh at every draw).

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Graphics/SharedImageRef.h"
#include "TandoAppFramework/Text/CharData.h"
#include "TandoAppFramework/Text/KernPair.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tando {

class FontData;

class FontLayer {
public:
    explicit FontLayer(FontData* owner);
    // Copies every field; the glyph and kerning arrays are copied anew. The
    // copy shares the image but never owns a plain image.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;
    ~FontLayer();

    // The glyph of the low 16 bits of ch, or null.
    CharData* GetCharData(wchar_t ch);
    // The pair whose left character is `left` and right one `right` (note the
    // order of the arguments: the later character first), or null.
    KernPair* LookupKerningInfo(wchar_t right, wchar_t left);
    // Builds the glyph table from one-character strings, plus a space when the
    // list has none, sorted by character. Only the first call on a layer does
    // anything: it fixes the layer's character set. A list too long for the
    // 16-bit count leaves the table empty.
    void SetLayerCharacterMap(const std::vector<std::wstring>& chars);

    FontData* mFontData;                          // the owner; not counted
    std::map<std::wstring, std::wstring> mExInfo; // stored and copied only
    std::string mLayerName;
    std::vector<std::string> mRequiredTags; // upper-case
    std::vector<std::string> mExcludedTags; // upper-case
    CharData* mCharData;                    // owned array, sorted by character
    uint16_t mCharDataCount;
    KernPair* mKerningPairs; // owned array, sorted by key
    uint16_t mKerningPairCount;
    Color mColorMult; // white when new
    Color mColorAdd;  // (0, 0, 0, 0) when new
    SharedImageRef mImage;
    std::string mImageFileName;
    int mDrawMode; // Graphics draw mode; -1 keeps the caller's
    TPoint<int> mOffset;
    int mSpacing; // pixels added between two characters
    // Point sizes at which the layer is active; a maximum of -1 has no bound.
    int mMinPointSize;
    int mMaxPointSize;
    int mPointSize; // design point size; 0 = any
    int mAscent;
    int mAscentPadding;
    int mHeight; // 0 = use mDefaultHeight
    int mDefaultHeight;
    int mLineSpacingOffset;
    int mBaseOrder;
    bool mUseAlphaCorrection; // stored and copied only
    int mMaxCharHeight;       // height of the tallest glyph rectangle; -1 none
    int mTallestCharOffsetY;  // vertical glyph offset of that glyph
    int mTallestCharIndex;    // its position in the image-map list; -1 none
    std::string mTallestCharLayerName;
};

} // namespace Tando
