/*
 * Lays pictures out in a grid of eight columns, shrinks the large ones to fit a checkered square,
 * writes the id beneath and saves the sheet as a PNG. The items are drawn in list order, so those
 * sharing a file should stand next to each other to be decoded together. A picture that fails to
 * load leaves its bare square and its label.
 */
#include "tools/bundle/ContactSheet.h"

#include "tools/bundle/Canvas.h"
#include "tools/bundle/DrawKit.h"

#include <algorithm>

namespace ZindleBundle {

namespace {

const int COLUMNS = 8;
const int CELL = 180;
const int THUMB = 150;
const int LABEL = 24;

} // namespace

bool WriteContactSheet(const std::vector<SheetItem>& items, const std::string& path, std::string* error)
{
    // Rounds up, so 17 items give (17 + 7) / 8 = 3 rows; an empty list still gets one row, which
    // keeps the canvas from having no height.
    int rows = std::max<int>(1, (static_cast<int>(items.size()) + COLUMNS - 1) / COLUMNS);
    Canvas sheet(COLUMNS * CELL, rows * (CELL + LABEL));
    cairo_t* cr = sheet.Cr();
    SetColor(cr, 0x202028);
    cairo_paint(cr);
    std::string pictureFile;
    cairo_surface_t* picture = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        int cx = static_cast<int>(i % COLUMNS) * CELL;
        int cy = static_cast<int>(i / COLUMNS) * (CELL + LABEL);
        int ox = cx + (CELL - THUMB) / 2;
        int oy = cy + (CELL - THUMB) / 2;
        for (int ty = 0; ty < THUMB; ty += 10)
            for (int tx = 0; tx < THUMB; tx += 10) {
                SetColor(cr, ((tx + ty) / 10) % 2 ? 0x55555F : 0x3A3A44);
                cairo_rectangle(cr, ox + tx, oy + ty, 10, 10);
                cairo_fill(cr);
            }
        const SheetItem& item = items[i];
        // An atlas's pictures come one after another: decode its file once.
        if (item.mFile != pictureFile) {
            // Destroying null does nothing in cairo, which covers the first item.
            cairo_surface_destroy(picture);
            picture = cairo_image_surface_create_from_png(item.mFile.c_str());
            pictureFile = item.mFile;
        }
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            int w = item.mWidth > 0 ? item.mWidth : cairo_image_surface_get_width(picture);
            int h = item.mWidth > 0 ? item.mHeight : cairo_image_surface_get_height(picture);
            // The cap of 1.0 means small pictures keep their size; a 300 x 100 one gets 0.5 and is
            // drawn 150 x 50.
            double scale = std::min(1.0, std::min(static_cast<double>(THUMB) / w, static_cast<double>(THUMB) / h));
            cairo_save(cr);
            cairo_translate(cr, ox + (THUMB - w * scale) / 2, oy + (THUMB - h * scale) / 2);
            cairo_scale(cr, scale, scale);
            // The clip hides an atlas's neighbouring pictures, which the shifted source would
            // otherwise paint too.
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip(cr);
            cairo_set_source_surface(cr, picture, -item.mX, -item.mY);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        DrawTextCentered(cr, "DejaVuSansCondensed.ttf", 12, item.mId, cx + CELL / 2.0, cy + CELL + LABEL / 2.0 - 4,
                         CELL - 6, 0xFFFFFF, 0);
    }
    cairo_surface_destroy(picture);
    return sheet.WritePng(path, error);
}

} // namespace ZindleBundle
