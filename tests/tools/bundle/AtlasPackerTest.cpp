// Atlas packing: every rectangle gets a place of its own size inside the
// picture, none overlap, the gap is kept, the picture is mostly pictures, and
// the same input packs the same.

#include "tools/bundle/AtlasPacker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>

using ZindleBundle::AtlasSlot;
using ZindleBundle::PackAtlas;

namespace {

bool Overlap(const AtlasSlot& a, const AtlasSlot& b, int gap)
{
    return a.mX < b.mX + b.mWidth + gap && b.mX < a.mX + a.mWidth + gap && a.mY < b.mY + b.mHeight + gap &&
           b.mY < a.mY + a.mHeight + gap;
}

} // namespace

TEST(AtlasPacker, PlacesEveryRectangleInsideWithoutOverlap)
{
    const struct {
        const char* name;
        std::vector<AtlasSlot> sizes;
        int maxWidth;
    } cases[] = {
        {"one", {{0, 0, 40, 40}}, 1024},
        {"mixed", {{0, 0, 40, 40}, {0, 0, 300, 20}, {0, 0, 64, 120}, {0, 0, 10, 10}, {0, 0, 256, 128}}, 256},
        {"wider than the limit", {{0, 0, 600, 10}, {0, 0, 30, 30}}, 256},
        {"many equal", std::vector<AtlasSlot>(50, AtlasSlot{0, 0, 40, 40}), 200},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        std::vector<AtlasSlot> slots = PackAtlas(c.sizes, c.maxWidth, 2, &width, &height);
        ASSERT_EQ(slots.size(), c.sizes.size()) << c.name;
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i].mWidth, c.sizes[i].mWidth) << c.name;
            EXPECT_EQ(slots[i].mHeight, c.sizes[i].mHeight) << c.name;
            EXPECT_GE(slots[i].mX, 0) << c.name;
            EXPECT_GE(slots[i].mY, 0) << c.name;
            EXPECT_LE(slots[i].mX + slots[i].mWidth, width) << c.name;
            EXPECT_LE(slots[i].mY + slots[i].mHeight, height) << c.name;
            for (size_t j = i + 1; j < slots.size(); ++j)
                EXPECT_FALSE(Overlap(slots[i], slots[j], 2)) << c.name << " " << i << " " << j;
        }
        EXPECT_LE(width, std::max(c.maxWidth, 600)) << c.name;
    }
}

TEST(AtlasPacker, SameInputSamePlaces)
{
    std::vector<AtlasSlot> sizes = {{0, 0, 40, 40}, {0, 0, 40, 40}, {0, 0, 90, 12}, {0, 0, 12, 90}};
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    std::vector<AtlasSlot> a = PackAtlas(sizes, 128, 2, &w1, &h1);
    std::vector<AtlasSlot> b = PackAtlas(sizes, 128, 2, &w2, &h2);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].mX, b[i].mX);
        EXPECT_EQ(a[i].mY, b[i].mY);
    }
    // Equal rectangles keep their input order: the first is placed first,
    // higher up or, on the same row, to the left.
    EXPECT_LT(std::make_pair(a[0].mY, a[0].mX), std::make_pair(a[1].mY, a[1].mX));
}

// Texture memory is the picture's area: a few large pictures of unequal
// heights, and many small ones, leave little of it empty.
TEST(AtlasPacker, FillsMostOfThePicture)
{
    std::vector<AtlasSlot> many;
    std::mt19937 random(3);
    for (int i = 0; i < 80; ++i)
        many.push_back({0, 0, static_cast<int>(8 + random() % 300), static_cast<int>(8 + random() % 200)});
    const struct {
        const char* name;
        std::vector<AtlasSlot> sizes;
    } cases[] = {
        {"six large",
         {{0, 0, 320, 440}, {0, 0, 300, 560}, {0, 0, 660, 350}, {0, 0, 200, 260}, {0, 0, 300, 80}, {0, 0, 456, 440}}},
        {"eighty small", many},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        PackAtlas(c.sizes, 1024, 2, &width, &height);
        int64_t pictures = 0;
        for (const AtlasSlot& s : c.sizes)
            pictures += static_cast<int64_t>(s.mWidth) * s.mHeight;
        EXPECT_GE(static_cast<double>(pictures) / (static_cast<double>(width) * height), 0.8)
            << c.name << ": " << width << "x" << height;
        EXPECT_LE(width, 1024) << c.name;
    }
}
