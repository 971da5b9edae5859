#pragma once

// Places rectangles into one atlas picture, tallest first, each into the
// free area where it sits highest (then leftmost), with a gap between
// neighbours so filtering never bleeds one into another. Several widths up
// to the limit are tried and the smallest picture kept: atlas textures stay
// resident while their screens are up. Ties keep their input order, so the
// same input always packs the same way.

#include <vector>

namespace ZindleBundle {

struct AtlasSlot {
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};

// One slot per size, in input order; *atlasWidth and *atlasHeight receive the
// picture's size (the width at most maxWidth unless a rectangle is wider).
std::vector<AtlasSlot> PackAtlas(const std::vector<AtlasSlot>& sizes, int maxWidth, int gap, int* atlasWidth,
                                 int* atlasHeight);

} // namespace ZindleBundle
