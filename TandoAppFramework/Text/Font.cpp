#include "TandoAppFramework/Text/Font.h"

#include <cstdint>

namespace Tando {

namespace {

// Two's-complement wrap-around: metrics are read from font files and may be
// anything, and signed overflow must not be undefined behaviour.
int WrapAdd(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int WrapSub(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace

Font::Font()
    : mAscent(0),
      mAscentPadding(0),
      mHeight(0),
      mLineSpacingOffset(0),
      mMaxCharHeight(-1),
      mTallestCharOffsetY(0)
{
}

Font::Font(const Font& other) = default;

Font::~Font() {}

int Font::GetAscent()
{
    return mAscent;
}

int Font::GetAscentPadding()
{
    return mAscentPadding;
}

int Font::GetDescent()
{
    return WrapSub(mHeight, mAscent);
}

int Font::GetHeight()
{
    return mHeight;
}

int Font::GetLineSpacingOffset()
{
    return mLineSpacingOffset;
}

int Font::GetLineSpacing()
{
    return WrapAdd(mHeight, mLineSpacingOffset);
}

int Font::GetCenteredHeight()
{
    // The difference of two ints always fits in 64 bits, and its half in an int.
    const int64_t d = static_cast<int64_t>(mAscent) - static_cast<int64_t>(mTallestCharOffsetY);
    if (d > 0)
        return static_cast<int>(d / 2);
    return mMaxCharHeight / 2;
}

int Font::GetMaxCharHeight()
{
    return mMaxCharHeight;
}

int Font::GetDecorationOffset()
{
    const float m = static_cast<float>(mMaxCharHeight);
    const int a = static_cast<int>(m / 2.0f + 0.5f);
    return WrapSub(a, GetCenteredHeight());
}

int Font::StringWidth(const std::wstring&)
{
    return 0;
}

int Font::CharWidth(wchar_t ch)
{
    return StringWidth(std::wstring(1, ch));
}

int Font::CharWidthKern(wchar_t ch, wchar_t)
{
    return CharWidth(ch);
}

void Font::DrawString(Graphics*, int, int, const std::wstring&, const Color&, const TRect<int>&) {}

} // namespace Tando
