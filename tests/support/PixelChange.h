#pragma once

// Where a mark lands in a picture of the screen: the pixels it adds, read
// against the same frame drawn without it, or a shape of one colour.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/GLTestContext.h"

namespace TandoTest {

struct PixelChange {
    int count = 0;
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive
    double weightX = 0.0, weightY = 0.0, weight = 0.0;

    void Add(int x, int y, double amount)
    {
        if (count++ == 0) {
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        weightX += amount * x;
        weightY += amount * y;
        weight += amount;
    }

    // The middle of the pixels' box.
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
    // The pixels' centre, each weighed by how much it changed.
    double MassX() const { return weight > 0.0 ? weightX / weight : 0.0; }
    double MassY() const { return weight > 0.0 ? weightY / weight : 0.0; }
    bool Inside(int x0, int y0, int x1, int y1) const
    {
        return count > 0 && left >= x0 && top >= y0 && right <= x1 && bottom <= y1;
    }
};

inline int ChannelDifference(Pixel a, Pixel b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The pixels whose red, green or blue differ by more than the tolerance.
inline PixelChange ChangedPixels(const PixelImage& with, const PixelImage& without, int tolerance = 24)
{
    PixelChange c;
    const int w = std::min(with.width, without.width);
    const int h = std::min(with.height, without.height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int d = ChannelDifference(with.At(x, y), without.At(x, y));
            if (d > tolerance)
                c.Add(x, y, d);
        }
    }
    return c;
}

// Whether the mark lies inside the feature's box grown by `margin` and its
// box centres on the feature's within `tolerance`; says where both are when
// not.
inline ::testing::AssertionResult CentredOn(const PixelChange& mark, const PixelChange& feature, int margin,
                                            double tolerance)
{
    auto where = [](const PixelChange& c) {
        std::ostringstream s;
        s << c.left << "," << c.top << " to " << c.right << "," << c.bottom << " (centre " << c.CentreX() << ","
          << c.CentreY() << ")";
        return s.str();
    };
    if (mark.Inside(feature.left - margin, feature.top - margin, feature.right + margin, feature.bottom + margin) &&
        std::fabs(mark.CentreX() - feature.CentreX()) <= tolerance &&
        std::fabs(mark.CentreY() - feature.CentreY()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mark at " << (mark.count > 0 ? where(mark) : std::string("nowhere"))
                                         << "; its place at " << where(feature);
}

// The largest blob of touching pixels (side by side or one above the other)
// of the block (x0, y0) to (x1, y1), exclusive, within the tolerance of the
// colour: one shape of that colour, apart from specks of it elsewhere.
inline PixelChange BlobOfColour(const PixelImage& image, int x0, int y0, int x1, int y1, Pixel colour, int tolerance)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width);
    y1 = std::min(y1, image.height);
    const int w = std::max(x1 - x0, 0);
    const int h = std::max(y1 - y0, 0);
    std::vector<char> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto matches = [&](int x, int y) { return ChannelDifference(image.At(x, y), colour) <= tolerance; };
    PixelChange best;
    std::vector<std::pair<int, int>> stack;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t at = static_cast<size_t>(y - y0) * static_cast<size_t>(w) + static_cast<size_t>(x - x0);
            if (seen[at] || !matches(x, y))
                continue;
            PixelChange blob;
            seen[at] = 1;
            stack.assign(1, {x, y});
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                blob.Add(px, py, 1.0);
                const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& n : next) {
                    if (n[0] < x0 || n[0] >= x1 || n[1] < y0 || n[1] >= y1)
                        continue;
                    const size_t i =
                        static_cast<size_t>(n[1] - y0) * static_cast<size_t>(w) + static_cast<size_t>(n[0] - x0);
                    if (!seen[i] && matches(n[0], n[1])) {
                        seen[i] = 1;
                        stack.emplace_back(n[0], n[1]);
                    }
                }
            }
            if (blob.count > best.count)
                best = blob;
        }
    }
    return best;
}

} // namespace TandoTest
