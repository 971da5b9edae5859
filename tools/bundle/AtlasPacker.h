#pragma once

// Places rectangles into one atlas picture: shelves filled tallest first,
// with a gap between neighbours so filtering never bleeds one into another.
// Ties keep their input order, so the same input always packs the same way.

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
