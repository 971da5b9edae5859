#pragma once

// Draws a picture by its style: the one entry point the resource catalogue
// calls for each picture id (or atlas entry) it lists.

#include "tools/bundle/Canvas.h"
#include "tools/bundle/PictureSpec.h"

namespace ZindleBundle {

// A new canvas of the design's size with the picture drawn on it.
Canvas PaintPicture(const PictureSpec& design);
// Draws the picture into a region of an existing canvas (atlas packing).
void PaintPictureAt(const PictureSpec& design, Canvas& canvas, int x, int y);

// The colour of each zid kind (1 normal, 2 goal, 3 score, 4 power-up) and its
// colour-blind variant, which also differs in brightness.
uint32_t KindColor(int kind, bool colorBlind);

// A character's figure facing out of a w x h picture, standing on its bottom
// edge, with its eyes filled in.
void DrawFigurePicture(cairo_t* cr, double w, double h, int character);

// The part of a w x h character-select portrait that the screens showing it
// leave in view (the rest is clipped off or off the screen); the figure is
// drawn inside it. The whole picture for a character out of 0-10.
struct PortraitArea {
    double mX, mY, mW, mH;
};
PortraitArea PortraitShownArea(int character, double w, double h);

// The part of a large portrait that a screen drawing it at a fixed place over
// a dialog's corner shows inside the dialog's frame; the whole picture for
// any other.
PortraitArea FramedPortraitArea(const std::string& id, double w, double h);

} // namespace ZindleBundle
