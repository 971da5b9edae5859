#pragma once

// The pictures of the replays: the replay bar's Play, Save and Stop buttons
// (a resting look above a pressed one), the bar's backdrop in the ball tube,
// and the two pack logos of the replay browser's rows.

#include <cairo.h>

#include <string>

#include "tools/bundle/PictureSpec.h"

namespace ZindleBundle {

// Sets the size and cel grid of a replay picture; false for other names.
bool ReplayPicture(const std::string& shortName, PictureSpec& design);
// Paints the replay picture of the short name (the id without "IMAGE_")
// into w x h; false when the name is not one of these.
bool PaintReplayArt(const std::string& shortName, cairo_t* cr, double w, double h);

} // namespace ZindleBundle
