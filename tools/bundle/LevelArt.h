#pragma once

// The pictures made from the levels: each level's background (827 x 696, the
// size the board centres on its play area), the miniatures that fill the
// level-select thumbnail sheets, and a review sheet of every level.

#include "tools/bundle/Canvas.h"
#include "tools/bundle/LevelKit.h"

#include <string>
#include <vector>

namespace ZindleBundle {

const int BACKGROUND_WIDTH = 827;
const int BACKGROUND_HEIGHT = 696;
// A level-select cel: the details cards show it at this size, less their
// frame's offsets, and room for three challenge thumbnails side by side.
const int THUMB_WIDTH = 328;
const int THUMB_HEIGHT = 246;

// The stage's colours: the sky's top and bottom and its accent.
struct StagePalette {
    uint32_t mTop, mBottom, mAccent;
};
StagePalette PaletteOf(int stage);

// A background for a level of the stage; the level index shifts the motif.
Canvas PaintBackground(int stage, int level);

// The level's miniature in the rectangle: its stage's ground, then every
// visible object as the board would show it at that scale.
void DrawMiniature(cairo_t* cr, double x, double y, double w, double h, int stage, ObjectList& level, ObjectList& base);

struct SheetLevel {
    std::string mLabel;
    int mStage;
    ObjectList* mObjects;
};
// A review sheet: every level's miniature with its label.
bool WriteLevelSheet(const std::vector<SheetLevel>& levels, ObjectList& base, const std::string& path,
                     std::string* error);

} // namespace ZindleBundle
