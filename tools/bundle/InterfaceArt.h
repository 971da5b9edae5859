#pragma once

// The play screen's and the dialogs' remaining small pictures: the screen
// frame's two lit corners, the level-select sheets' stand-in cels, the aiming
// guide's arrow and hit mark, the tip arrows, the characters' power banners,
// the cleared and aced ribbons, and the overlay's fittings (meter caps,
// railing, wheel glass, free-ball hub, replay key, the held speed-up key's
// glow, zoom cameras). The character dialog's own pictures are in
// CharacterSheetArt, reached through these two calls.

#include <cairo.h>

#include <string>

#include "tools/bundle/PictureSpec.h"

namespace ZindleBundle {

// Sets the size and cel grid of one of these pictures; false for other names.
bool InterfacePicture(const std::string& shortName, PictureSpec& design);
// Paints the picture of the short name (the id without "IMAGE_") into w x h;
// false when the name is not one of these.
bool PaintInterfaceArt(const std::string& shortName, cairo_t* cr, double w, double h);

// The outer radius of the ring round the power banner's count window, in
// screen pixels: what stands behind the banner keeps out of it.
double BannerWindowRadius();

} // namespace ZindleBundle
