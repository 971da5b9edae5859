#pragma once

// The help's picture sheet: a column per help page that has pictures, a row
// per panel. Each picture shows what its panel's text names, drawn with the
// game's own pictures of those things as the bundle paints them (the board's
// keys and skin, the ribbons beside a level, the free-ball bucket, the
// pegs), so the help looks like what the player meets in the game.

#include <cairo.h>

namespace ZindleBundle {

// The sheet of 12 columns and 4 rows into w x h.
void PaintHelpSheet(cairo_t* cr, double w, double h);

} // namespace ZindleBundle
