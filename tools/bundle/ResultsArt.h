#pragma once

// The pictures of the results dialog, the rate prompt and the help: the
// master-stage plate and its progress bar, the tip lamp, the help's picture
// sheet (HelpArt draws it), the pointing character and the rate prompt's
// speech bubble.

#include <cairo.h>

#include <string>

namespace ZindleBundle {

// Paints the picture of the short name (the id without "IMAGE_") into w x h;
// false when the name is not one of these.
bool PaintResultsArt(const std::string& shortName, cairo_t* cr, double w, double h);

} // namespace ZindleBundle
