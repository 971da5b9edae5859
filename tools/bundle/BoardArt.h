#pragma once

// The play field's own pictures: the launcher's three cels (resting, cocked,
// firing), the aiming guide's dash and the strip the long guide's ribbon is
// cut from, and the free-ball bucket with its cover. Each is drawn at the
// size the board shows it, in the 1024 x 768 layout.

#include <cairo.h>

#include <string>

#include "tools/bundle/PictureSpec.h"

namespace ZindleBundle {

// Sets the size and cel grid of one of these pictures; false for other names.
bool BoardPicture(const std::string& shortName, PictureSpec& design);
// Paints the picture of the short name (the id without "IMAGE_") into w x h;
// false when the name is not one of these.
bool PaintBoardArt(const std::string& shortName, cairo_t* cr, double w, double h);

} // namespace ZindleBundle
