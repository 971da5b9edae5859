#pragma once

// The pictures of the story screen's ending: the page picture of each pack,
// the trophies of the credit lists, and the fireworks' rocket, smoke,
// sparkle and streaks.

#include <cairo.h>

#include <string>

namespace ZindleBundle {

// The size of one cel of the story picture of the short name (the id
// without "IMAGE_"); the cel grid comes from the image facts.
void StoryPictureSize(const std::string& shortName, int* width, int* height);
// Paints cel `cel` of the story picture of the short name into w x h.
void PaintStoryCel(const std::string& shortName, cairo_t* cr, double w, double h, int cel);

} // namespace ZindleBundle
