#pragma once

// The pictures of play's effects and powers: bubbles, trails, rays, bolts,
// bursts, the ghost, the coin, the fever finale's plates and letters, the
// hats and the lightning rod. Each is drawn at the size and cel grid the
// game's drawing code relies on; animations get one cel per frame.

#include "tools/bundle/PictureSpec.h"

#include <cairo.h>
#include <string>

namespace ZindleBundle {

// Fills the design (style EFFECT, its size, cel grid and colour) when the
// short name (without "IMAGE_") is one of these pictures; false otherwise.
bool PlayEffectPicture(const std::string& shortName, PictureSpec& design);

// One cel of such a picture, in the cel's own coordinates.
void PaintPlayEffectCel(const PictureSpec& design, cairo_t* cr, double w, double h, int cel);

} // namespace ZindleBundle
