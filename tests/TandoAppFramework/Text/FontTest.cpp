/*
 * Checks the metric arithmetic, the default measuring and drawing, and the copying and deletion of
 * the Font base class through small subclasses. PlainFont supplies the missing Duplicate and
 * writes the metric fields directly, so a test sets fields and then reads the getters that derive
 * values from them. The other subclasses build on it: two override one virtual method each to show
 * that base methods call it, and one counts its destructor runs.
 */
#include "TandoAppFramework/Text/Font.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace Tando;

namespace {

// Supplies only what the base cannot: Duplicate.
class PlainFont : public Font {
public:
    PlainFont() = default;
    PlainFont(const PlainFont& other) = default;
    Font* Duplicate() override { return new PlainFont(*this); }

    void SetMetrics(int ascent, int ascentPadding, int height, int lineSpacingOffset, int maxCharHeight,
                    int tallestOffsetY)
    {
        mAscent = ascent;
        mAscentPadding = ascentPadding;
        mHeight = height;
        mLineSpacingOffset = lineSpacingOffset;
        mMaxCharHeight = maxCharHeight;
        mTallestCharOffsetY = tallestOffsetY;
    }
};

// Measures every character as 10 pixels and records what it was asked.
class WidthFont : public PlainFont {
public:
    int StringWidth(const std::wstring& text) override
    {
        asked.push_back(text);
        return static_cast<int>(text.size()) * 10;
    }
    std::vector<std::wstring> asked;
};

// Overrides the centred height, which the decoration offset must call.
class CenteredFont : public PlainFont {
public:
    int GetCenteredHeight() override { return 100; }
};

class CountedFont : public PlainFont {
public:
    // The counter belongs to the caller and must outlive the font, since the destructor writes to
    // it.
    explicit CountedFont(int* deleted)
        : mDeleted(deleted)
    {
    }
    ~CountedFont() override { ++*mDeleted; }
    int* mDeleted;
};

TEST(Font, NewFontMetrics)
{
    PlainFont font;
    EXPECT_EQ(font.GetAscent(), 0);
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_EQ(font.GetDescent(), 0);
    EXPECT_EQ(font.GetLineSpacingOffset(), 0);
    EXPECT_EQ(font.GetLineSpacing(), 0);
    // The maximum character height starts at -1, not 0. The centred height is still 0 because -1 /
    // 2 truncates to 0.
    EXPECT_EQ(font.GetMaxCharHeight(), -1);
    EXPECT_EQ(font.GetCenteredHeight(), 0);
    EXPECT_EQ(font.GetDecorationOffset(), 0);
}

TEST(Font, MetricsFromFields)
{
    PlainFont font;
    font.SetMetrics(20, 3, 26, 4, 21, 4);
    EXPECT_EQ(font.GetAscent(), 20);
    EXPECT_EQ(font.GetAscentPadding(), 3);
    EXPECT_EQ(font.GetHeight(), 26);
    // Descent is height minus ascent, 26 - 20, and line spacing is height plus its offset, 26 + 4.
    EXPECT_EQ(font.GetDescent(), 6);
    EXPECT_EQ(font.GetLineSpacingOffset(), 4);
    EXPECT_EQ(font.GetLineSpacing(), 30);
    EXPECT_EQ(font.GetMaxCharHeight(), 21);

    // Nothing clamps a descent below zero.
    font.SetMetrics(30, 0, 26, -30, 21, 4);
    EXPECT_EQ(font.GetDescent(), -4);
    EXPECT_EQ(font.GetLineSpacing(), -4);
}

TEST(Font, CenteredHeightAndDecorationOffset)
{
    // When the ascent exceeds the offset, the centred height is half their difference; otherwise
    // it is half the maximum character height. The decoration offset is half that maximum, rounded
    // by adding 0.5 and truncating, minus the centred height.
    struct Case {
        int ascent;
        int maxCharHeight;
        int tallestOffsetY;
        int centered;
        int decoration;
    };
    const Case cases[] = {
        {20, 21, 4, 8, 3}, // (20 - 4) / 2; (int)(10.5 + 0.5) - 8
        {21, 20, 4, 8, 2}, // 17 / 2 rounds toward zero
        {4, 9, 4, 4, 1},   // no ascent above the offset: half the tallest glyph
        {4, -1, 4, 0, 0},  // -1 / 2 is 0
        {2, -5, 4, -2, 0}, // -5 / 2 is -2; (int)(-2.5 + 0.5) - (-2)
        {0, 7, 0, 3, 1},
    };
    for (const Case& c : cases) {
        PlainFont font;
        font.SetMetrics(c.ascent, 0, 0, 0, c.maxCharHeight, c.tallestOffsetY);
        EXPECT_EQ(font.GetCenteredHeight(), c.centered) << c.ascent << " " << c.maxCharHeight;
        EXPECT_EQ(font.GetDecorationOffset(), c.decoration) << c.ascent << " " << c.maxCharHeight;
    }

    CenteredFont centered;
    centered.SetMetrics(0, 0, 0, 0, 21, 0);
    // Half of 21 rounds to 11. Without the virtual call the base would subtract its own 21 / 2 =
    // 10 and give 1.
    EXPECT_EQ(centered.GetDecorationOffset(), 11 - 100);
}

// Metrics come from font files; extreme values wrap rather than overflow
// (the sanitizers would stop on an overflow).
TEST(Font, ExtremeMetricsDoNotOverflow)
{
    PlainFont font;
    font.SetMetrics(INT_MIN, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    // INT_MAX - INT_MIN is 4294967295, which wraps to -1 in 32 bits; INT_MAX + INT_MAX wraps to
    // -2.
    EXPECT_EQ(font.GetDescent(), -1);
    EXPECT_EQ(font.GetLineSpacing(), -2);
    EXPECT_EQ(font.GetCenteredHeight(), INT_MAX / 2);

    font.SetMetrics(INT_MAX, 0, 0, 0, INT_MIN, INT_MIN);
    // The difference is again 4294967295, but here it must be halved before it is narrowed.
    // Wrapped to a signed -1 first, it would give 0.
    EXPECT_EQ(font.GetCenteredHeight(), INT_MAX);
    // Only the absence of an overflow matters here, so the result is not compared.
    font.GetDecorationOffset();
}

TEST(Font, WidthsComeFromStringWidth)
{
    WidthFont font;
    EXPECT_EQ(font.StringWidth(L"abc"), 30);
    EXPECT_EQ(font.CharWidth(L'x'), 10);
    EXPECT_EQ(font.CharWidthKern(L'y', L'x'), 10);
    EXPECT_EQ(font.CharWidthKern(L'\U0001F600', 0), 10);
    // Each single character reaches StringWidth as a one-character string. The previous character
    // passed to CharWidthKern never appears, because the base applies no kerning.
    EXPECT_EQ(font.asked, (std::vector<std::wstring>{L"abc", L"x", L"y", L"\U0001F600"}));
}

TEST(Font, BaseMeasuresNothingAndDrawsNothing)
{
    PlainFont font;
    EXPECT_EQ(font.StringWidth(L"hello"), 0);
    EXPECT_EQ(font.CharWidth(L'h'), 0);
    EXPECT_EQ(font.CharWidthKern(L'e', L'h'), 0);
    // The base draws nothing, so a null graphics context is never used.
    font.DrawString(nullptr, 10, 20, L"hello", Color::White, TRect<int>(0, 0, 100, 100));
}

TEST(Font, DuplicateCopiesTheMetrics)
{
    PlainFont font;
    // Six different values, so a field copied into the wrong place would show.
    font.SetMetrics(1, 2, 3, 4, 5, 6);
    Font* copy = font.Duplicate();
    // Clearing the original after the copy proves that the copy holds its own values.
    font.SetMetrics(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(copy->mAscent, 1);
    EXPECT_EQ(copy->mAscentPadding, 2);
    EXPECT_EQ(copy->mHeight, 3);
    EXPECT_EQ(copy->mLineSpacingOffset, 4);
    EXPECT_EQ(copy->mMaxCharHeight, 5);
    EXPECT_EQ(copy->mTallestCharOffsetY, 6);
    // The caller owns what Duplicate returns.
    delete copy;
}

TEST(Font, DeletedThroughTheBase)
{
    int deleted = 0;
    Font* font = new CountedFont(&deleted);
    // The pointer has the base type, so the count reaches 1 only through a virtual destructor.
    delete font;
    EXPECT_EQ(deleted, 1);
}

} // namespace
