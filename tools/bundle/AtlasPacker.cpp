#include "tools/bundle/AtlasPacker.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace ZindleBundle {

namespace {

struct Rect {
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};

bool Contains(const Rect& outer, const Rect& inner)
{
    return inner.mX >= outer.mX && inner.mY >= outer.mY && inner.mX + inner.mWidth <= outer.mX + outer.mWidth &&
           inner.mY + inner.mHeight <= outer.mY + outer.mHeight;
}

// The free areas left after a rectangle is placed: every free area it
// overlaps is cut into the up to four parts beside it, and areas inside
// others are dropped.
void Cut(std::vector<Rect>& free, const Rect& used)
{
    std::vector<Rect> next;
    for (const Rect& f : free) {
        if (used.mX >= f.mX + f.mWidth || used.mX + used.mWidth <= f.mX || used.mY >= f.mY + f.mHeight ||
            used.mY + used.mHeight <= f.mY) {
            next.push_back(f);
            continue;
        }
        if (used.mX > f.mX)
            next.push_back({f.mX, f.mY, used.mX - f.mX, f.mHeight});
        if (used.mX + used.mWidth < f.mX + f.mWidth)
            next.push_back({used.mX + used.mWidth, f.mY, f.mX + f.mWidth - used.mX - used.mWidth, f.mHeight});
        if (used.mY > f.mY)
            next.push_back({f.mX, f.mY, f.mWidth, used.mY - f.mY});
        if (used.mY + used.mHeight < f.mY + f.mHeight)
            next.push_back({f.mX, used.mY + used.mHeight, f.mWidth, f.mY + f.mHeight - used.mY - used.mHeight});
    }
    free.clear();
    for (size_t i = 0; i < next.size(); ++i) {
        bool inside = false;
        for (size_t j = 0; j < next.size() && !inside; ++j) {
            if (i == j || !Contains(next[j], next[i]))
                continue;
            // Of two equal areas the first is kept.
            inside = !Contains(next[i], next[j]) || j < i;
        }
        if (!inside)
            free.push_back(next[i]);
    }
}

// Places the rectangles, in the given order, into a strip `width` wide: each
// goes where its bottom is highest, then leftmost. Each is grown by the gap
// on its right and bottom, so neighbours keep the gap between them.
std::vector<AtlasSlot> PackInto(const std::vector<AtlasSlot>& sizes, const std::vector<size_t>& order, int width,
                                int gap, int* atlasWidth, int* atlasHeight)
{
    int64_t tall = 0;
    for (const AtlasSlot& s : sizes)
        tall += s.mHeight + gap;
    std::vector<Rect> free = {{0, 0, width + gap, static_cast<int>(std::min<int64_t>(tall, INT32_MAX / 2))}};
    std::vector<AtlasSlot> slots(sizes.size());
    int right = 1, bottom = 1;
    for (size_t index : order) {
        const int w = sizes[index].mWidth + gap;
        const int h = sizes[index].mHeight + gap;
        const Rect* best = nullptr;
        for (const Rect& f : free) {
            if (f.mWidth < w || f.mHeight < h)
                continue;
            if (!best || f.mY < best->mY || (f.mY == best->mY && f.mX < best->mX))
                best = &f;
        }
        // The strip is as tall as every rectangle stacked, so there is always
        // room; below everything placed is free in any case.
        const Rect used = best != nullptr ? Rect{best->mX, best->mY, w, h} : Rect{0, bottom + gap, w, h};
        AtlasSlot& slot = slots[index];
        slot = sizes[index];
        slot.mX = used.mX;
        slot.mY = used.mY;
        right = std::max(right, slot.mX + slot.mWidth);
        bottom = std::max(bottom, slot.mY + slot.mHeight);
        Cut(free, used);
    }
    *atlasWidth = right;
    *atlasHeight = bottom;
    return slots;
}

} // namespace

std::vector<AtlasSlot> PackAtlas(const std::vector<AtlasSlot>& sizes, int maxWidth, int gap, int* atlasWidth,
                                 int* atlasHeight)
{
    // Tallest first, then widest; ties keep their input order.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].mHeight != sizes[b].mHeight)
            return sizes[a].mHeight > sizes[b].mHeight;
        return sizes[a].mWidth > sizes[b].mWidth;
    });
    int widest = 1;
    for (const AtlasSlot& s : sizes)
        widest = std::max(widest, s.mWidth);
    const int limit = std::max(widest, maxWidth);
    // Several strip widths, from the widest rectangle to the limit; the
    // smallest picture wins (the narrower on a tie).
    std::vector<AtlasSlot> best;
    int64_t bestArea = -1;
    const int steps = 16;
    for (int step = 0; step <= steps; ++step) {
        const int width = widest + static_cast<int>(static_cast<int64_t>(limit - widest) * step / steps);
        int w = 0, h = 0;
        std::vector<AtlasSlot> slots = PackInto(sizes, order, width, gap, &w, &h);
        const int64_t used = static_cast<int64_t>(w) * h;
        if (bestArea < 0 || used < bestArea) {
            bestArea = used;
            best = std::move(slots);
            *atlasWidth = w;
            *atlasHeight = h;
        }
    }
    return best;
}

} // namespace ZindleBundle
