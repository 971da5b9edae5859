#pragma once

// Reading the content tool's canvases back in tests: a pixel's alpha, how
// many pixels of a block are covered, and a sheet of pictures for a person
// to look at.

#include "tools/bundle/Canvas.h"
#include "tools/bundle/PicturePainter.h"
#include "tools/bundle/PictureSpec.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace TandoTest {

// The alpha of a straight 0xAARRGGBB pixel.
inline uint32_t Alpha(uint32_t argb)
{
    return argb >> 24;
}

// The pixels of the block whose alpha is above the threshold (by default,
// the opaque half).
inline int Opaque(const ZindleBundle::Canvas& canvas, int x0, int y0, int w, int h, uint32_t above = 128)
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            count += Alpha(canvas.PixelAt(x, y)) > above ? 1 : 0;
    return count;
}

// Paints the pictures side by side in rows no wider than sheetWidth, on a dark
// ground, and writes the sheet into the test's folder. False with the error
// when the file cannot be written.
inline bool WriteDesignSheet(const std::vector<ZindleBundle::PictureSpec>& designs, int sheetWidth,
                             const std::string& fileName, std::string* error)
{
    int width = 1, height = 0, rowHeight = 0, x = 0;
    std::vector<std::pair<int, int>> places;
    for (const ZindleBundle::PictureSpec& d : designs) {
        if (x + d.mWidth > sheetWidth) {
            x = 0;
            height += rowHeight + 8;
            rowHeight = 0;
        }
        places.emplace_back(x, height);
        x += d.mWidth + 8;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, d.mHeight);
    }
    ZindleBundle::Canvas sheet(width, std::max(1, height + rowHeight));
    cairo_set_source_rgb(sheet.Cr(), 0.1, 0.1, 0.2);
    cairo_paint(sheet.Cr());
    for (size_t i = 0; i < designs.size(); ++i)
        ZindleBundle::PaintPictureAt(designs[i], sheet, places[i].first, places[i].second);
    return sheet.WritePng((std::filesystem::current_path() / fileName).string(), error);
}

} // namespace TandoTest
