#pragma once

// The trophy rooms' pictures: both rooms, the base pack's badges, trophies,
// cover and aced trophy, the Quorls pack's portraits, trophies, hole, table,
// spotlight and speech-bubble pieces, and the reveal's halo and ray. Each is
// drawn at the size its place in the room needs.

#include "tools/bundle/PictureSpec.h"

#include <cairo.h>
#include <string>

namespace ZindleBundle {

// Fills the design (style ARTWORK and its size) when the short name (the id
// without "IMAGE_") is one of these pictures; false otherwise.
bool TrophyPicture(const std::string& shortName, PictureSpec& design);

// Paints such a picture into w x h; false when the name is not one of them.
bool PaintTrophyArt(const std::string& shortName, cairo_t* cr, double w, double h);

} // namespace ZindleBundle
