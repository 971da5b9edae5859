/*
 * Pins down how a colour is built from packed integers, separate channels or an array, and how it
 * is packed again. Channels are plain ints that keep out-of-range values. A packed value holds
 * alpha, red, green and blue from the top byte down, and its zero alpha is read as opaque, whereas
 * an alpha passed separately is kept as given.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "TandoAppFramework/Base/Color.h"

using Tando::Color;

namespace {

void ExpectColor(const Color& c, int r, int g, int b, int a)
{
    EXPECT_EQ(c.mRed, r);
    EXPECT_EQ(c.mGreen, g);
    EXPECT_EQ(c.mBlue, b);
    EXPECT_EQ(c.mAlpha, a);
}

// Lets the tables use unsigned literals such as 0x80102030, which exceed the largest int, while
// keeping the same bits.
int Packed(uint32_t bits)
{
    return static_cast<int>(bits);
}

} // namespace

TEST(Color, DefaultAndStaticColoursAreOpaque)
{
    ExpectColor(Color(), 0, 0, 0, 255);
    ExpectColor(Color::Black, 0, 0, 0, 255);
    ExpectColor(Color::White, 255, 255, 255, 255);
}

TEST(Color, PackedValueReadsZeroAlphaAsOpaque)
{
    struct Case {
        uint32_t packed;
        int r, g, b, a;
    } cases[] = {
        {0x00102030u, 0x10, 0x20, 0x30, 255},
        {0x80102030u, 0x10, 0x20, 0x30, 128},
        {0xFF102030u, 0x10, 0x20, 0x30, 255}, // a negative int
        {0x01000000u, 0, 0, 0, 1},
        {0x00000000u, 0, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        ExpectColor(Color(Packed(c.packed)), c.r, c.g, c.b, c.a);
    }
}

TEST(Color, OtherConstructors)
{
    ExpectColor(Color(0x102030, 0), 0x10, 0x20, 0x30, 0); // alpha kept, even 0
    // The separate alpha 7 wins over the 0xAB in the packed value's top byte.
    ExpectColor(Color(Packed(0xAB102030u), 7), 0x10, 0x20, 0x30, 7);
    ExpectColor(Color(1, 2, 3), 1, 2, 3, 255);
    ExpectColor(Color(1, 2, 3, 4), 1, 2, 3, 4);
    ExpectColor(Color(300, -1, 2, 999), 300, -1, 2, 999); // never clamped
    const int rgb[3] = {9, 8, 7};
    ExpectColor(Color(rgb), 9, 8, 7, 255);
}

TEST(Color, ToIntPacksWithoutMasking)
{
    EXPECT_EQ(static_cast<uint32_t>(Color(255, 0, 0, 255).ToInt()), 0xFFFF0000u);
    EXPECT_EQ(static_cast<uint32_t>(Color(0x10, 0x20, 0x30, 0x80).ToInt()), 0x80102030u);
    // Red 256 spills into the alpha byte and leaves the red byte 0.
    EXPECT_EQ(static_cast<uint32_t>(Color(256, 0, 0, 0).ToInt()), 0x01000000u);
    // A round trip keeps an opaque colour.
    Color c(12, 34, 56, 78);
    // Alpha 78 survives because it is not zero; a colour with alpha 0 would come back with 255.
    ExpectColor(Color(c.ToInt()), 12, 34, 56, 78);
}

// One channel differs at a time, so a comparison that skipped a channel would fail on exactly one
// line.
TEST(Color, InequalityLooksAtEveryChannel)
{
    const Color base(1, 2, 3, 4);
    EXPECT_FALSE(base != Color(1, 2, 3, 4));
    EXPECT_TRUE(base != Color(9, 2, 3, 4));
    EXPECT_TRUE(base != Color(1, 9, 3, 4));
    EXPECT_TRUE(base != Color(1, 2, 9, 4));
    EXPECT_TRUE(base != Color(1, 2, 3, 9));
    EXPECT_TRUE(base == Color(1, 2, 3, 4));
}
