#pragma once

// The drawing kit: the shapes every generated picture is made of, drawn with
// cairo. Colours are 0xRRGGBB; alpha is separate, 0 to 1. Functions draw at
// the given place and leave the context's path empty and its state as found.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace ZindleBundle {

uint32_t Lighten(uint32_t rgb, double amount); // towards white, 0..1
uint32_t Darken(uint32_t rgb, double amount);  // towards black, 0..1
void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double offset, uint32_t rgb, double alpha = 1.0);
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
// An ellipse of radii rx, ry about (cx, cy), as a new sub-path.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// Round peg: a shaded sphere in its kind's colour with a dark rim and a
// specular highlight; a lit peg is brighter and ringed with light.
void DrawPeg(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, bool lit);
// The steel ball and the soft shadow it casts.
void DrawBall(cairo_t* cr, double cx, double cy, double radius);
void DrawSoftShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
// A soft round glow fading out to the edge.
void DrawGlow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double alpha = 1.0);
// Brick: a bevelled rounded bar.
void DrawBrick(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, bool lit);
// Launcher: a cannon hanging from a pivot at the top centre, barrel down.
void DrawLauncher(cairo_t* cr, double w, double h, uint32_t rgb);
// Bucket: an open trough with a rim, seen from the front.
void DrawBucket(cairo_t* cr, double w, double h, uint32_t rgb);
// The board's background: a deep vertical gradient with seeded soft lights.
void DrawBoardBackground(cairo_t* cr, double w, double h, uint32_t rgb, uint32_t seed);
// A dialog frame: rounded border with a bevel over a translucent inside. It
// is drawn to be cut into nine parts, so its corners fit in a third. A
// radius below 0 takes the frames' own (a quarter of the shorter side).
void DrawFrame(cairo_t* cr, double x, double y, double w, double h, uint32_t border, uint32_t fill, double fillAlpha,
               double radius = -1.0);
// How wide the inside of such a frame is at y (from its top), its rim left
// out; 0 where y lies on a rim.
double FrameInsideWidth(double w, double h, double radius, double y);
// A push button face; state 0 normal, 1 hover, 2 pressed.
void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, int state);
// A check box look: a frame with a tick box at its left; hilite brightens.
void DrawCheckFace(cairo_t* cr, double x, double y, double w, double h, bool checked, bool hilite);
// Slider parts: a groove, the fill that shows the value, the round thumb.
void DrawGroove(cairo_t* cr, double x, double y, double w, double h);
void DrawGrooveFill(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb);
void DrawOrb(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb);
void DrawStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, uint32_t rgb, double alpha);

// Text in a DejaVu face (a file name such as "DejaVuSans-Bold.ttf"), UTF-8,
// pen at x, baseline at y, with kerning; an outline > 0 draws a dark rim
// under it. Returns the advance width.
double DrawText(cairo_t* cr, const std::string& face, int pixelSize, const std::string& utf8, double x, double y,
                uint32_t rgb, double alpha = 1.0, int outline = 0, uint32_t outlineRgb = 0x000000);
double MeasureText(const std::string& face, int pixelSize, const std::string& utf8);
// Centred on cx, with the text's middle on cy; shrinks to fit maxWidth.
void DrawTextCentered(cairo_t* cr, const std::string& face, int pixelSize, const std::string& utf8, double cx,
                      double cy, double maxWidth, uint32_t rgb, int outline = 0, uint32_t outlineRgb = 0x000000);

// UTF-8 to code points (malformed bytes become U+FFFD).
std::u32string DecodeUtf8(const std::string& utf8);

} // namespace ZindleBundle
