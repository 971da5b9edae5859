#include "tools/bundle/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace ZindleBundle {

std::vector<AtlasSlot> PackAtlas(const std::vector<AtlasSlot>& sizes, int maxWidth, int gap, int* atlasWidth,
                                 int* atlasHeight)
{
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].mHeight > sizes[b].mHeight; });
    std::vector<AtlasSlot> slots(sizes.size());
    int x = 0, y = 0, shelf = 0, width = 1;
    for (size_t index : order) {
        AtlasSlot slot = sizes[index];
        if (x > 0 && x + slot.mWidth > maxWidth) {
            y += shelf + gap;
            x = 0;
            shelf = 0;
        }
        slot.mX = x;
        slot.mY = y;
        slots[index] = slot;
        x += slot.mWidth + gap;
        shelf = std::max(shelf, slot.mHeight);
        width = std::max(width, slot.mX + slot.mWidth);
    }
    *atlasWidth = width;
    *atlasHeight = std::max(1, y + shelf);
    return slots;
}

} // namespace ZindleBundle
