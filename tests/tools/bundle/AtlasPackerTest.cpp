// Atlas packing: every rectangle gets a place of its own size inside the
// picture, none overlap, the gap is kept, and the same input packs the same.

#include "tools/bundle/AtlasPacker.h"

#include <gtest/gtest.h>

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
    // Equal rectangles keep their input order along a shelf.
    EXPECT_LT(a[0].mX, a[1].mX);
}
