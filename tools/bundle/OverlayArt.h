#pragma once

// The in-game overlay's own pictures, the Lucky Spin wheel's and the level
// intro's: each drawn from code at the size its place on the screen needs.

#include "tools/bundle/PictureSpec.h"

#include <cairo.h>
#include <string>

namespace ZindleBundle {

// Fills the design (style OVERLAY, one cel's size, its colours) when the
// short name (without "IMAGE_") is one of these pictures; false otherwise.
bool OverlayPicture(const std::string& shortName, PictureSpec& design);

// One cel of such a picture, in the cel's own coordinates.
void PaintOverlayCel(const PictureSpec& design, cairo_t* cr, double w, double h, int cel);

} // namespace ZindleBundle
