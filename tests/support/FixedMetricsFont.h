#pragma once

// A font with set metrics and every character the same width, for measuring
// layout without font files or GL. It draws nothing.

#include "TandoAppFramework/Text/Font.h"

#include <string>

namespace TandoTest {

class FixedMetricsFont : public Tando::Font {
public:
    explicit FixedMetricsFont(int charWidth = 10, int ascent = 16, int height = 20, int ascentPadding = 2,
                              int lineSpacingOffset = 4)
        : mCharWidth(charWidth)
    {
        mAscent = ascent;
        mHeight = height;
        mAscentPadding = ascentPadding;
        mLineSpacingOffset = lineSpacingOffset;
    }

    int StringWidth(const std::wstring& text) override { return mCharWidth * static_cast<int>(text.size()); }
    int CharWidth(wchar_t) override { return mCharWidth; }
    int CharWidthKern(wchar_t, wchar_t) override { return mCharWidth; }
    Tando::Font* Duplicate() override { return new FixedMetricsFont(*this); }

    int mCharWidth;
};

} // namespace TandoTest
