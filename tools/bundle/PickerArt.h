#pragma once

// The pickers' and details cards' own pictures: the lock on a locked level,
// the question mark of a challenge whose level is not fixed, the master badge
// of a won challenge, the thumbnail frame and the corner masks that round the
// thumbnail on a card, and the level picker's two pack buttons.

#include "tools/bundle/PictureSpec.h"

#include <cairo.h>
#include <string>

namespace ZindleBundle {

// Fills the design (style ARTWORK, its size and cel grid) when the short name
// (without "IMAGE_") is one of these pictures; false otherwise.
bool PickerPicture(const std::string& shortName, PictureSpec& design);

// Paints such a picture into w x h; false when the name is not one of them.
bool PaintPickerArt(const std::string& shortName, cairo_t* cr, double w, double h);

} // namespace ZindleBundle
