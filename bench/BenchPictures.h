#pragma once

// The picture the loading benchmarks decode: smooth areas, edges and varying
// alpha, as game art has, so that PNG and deflate compress it as they would
// real art.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BenchPictures {

inline std::vector<uint32_t> MakeArtLikePicture(int side)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int dx = (x % 256) - 128;
            int dy = (y % 256) - 128;
            uint32_t alpha = dx * dx + dy * dy < 100 * 100 ? 255u : static_cast<uint32_t>((x + y) / 16 % 256);
            uint32_t r = static_cast<uint32_t>(x / 8);
            uint32_t g = static_cast<uint32_t>(y / 8);
            uint32_t b = static_cast<uint32_t>((x ^ y) & 0xFF);
            pixels[static_cast<size_t>(y) * side + x] = r | g << 8 | b << 16 | alpha << 24;
        }
    }
    return pixels;
}

} // namespace BenchPictures
