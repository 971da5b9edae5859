/*
 * Paints the shapes and lettering that pictures are built from, straight onto a cairo context.
 * Colours are 0xRRGGBB numbers, shaded by mixing towards white or black and split into cairo's
 * channels when they are set as a source or a gradient stop. Larger shapes reuse smaller ones, so
 * a change to the peg or the brick also shows in the launcher, and in the orb or the bucket. Text
 * runs from UTF-8 to code points to glyph masks from the shared rasterizer. The painting functions
 * put the context's state back, while the two path helpers leave their path behind for the caller
 * to fill or stroke.
 */
#include "tools/bundle/DrawKit.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/GlyphRasterizer.h"
#include "tools/bundle/SeededRandom.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZindleBundle {

using Tando::PI_D;

namespace {

// Shift 16 picks red, 8 green and 0 blue; 0xFF becomes 1.0.
double Channel(uint32_t rgb, int shift)
{
    return static_cast<double>((rgb >> shift) & 0xFF) / 255.0;
}

// Blends channel by channel, t being the share of b: black and white at 0.5 give 127.5, rounded to
// 128, so 0x808080.
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double v = Channel(a, shift) * (1.0 - t) + Channel(b, shift) * t;
        // The clamp keeps a t outside 0 to 1 from spilling one channel's bits into the next.
        out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)) << shift;
    }
    return out;
}

} // namespace

// An amount of 0 keeps the colour and 1 gives white.
uint32_t Lighten(uint32_t rgb, double amount)
{
    return Mix(rgb, 0xFFFFFF, amount);
}

// An amount of 0 keeps the colour and 1 gives black; 0x804020 at 0.5 becomes 0x402010.
uint32_t Darken(uint32_t rgb, double amount)
{
    return Mix(rgb, 0x000000, amount);
}

void SetColor(cairo_t* cr, uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(cr, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, uint32_t rgb, double alpha)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), alpha);
}

// Appends a unit circle drawn under a stretched matrix. Cairo stores the points already
// transformed, so restoring the matrix keeps the ellipse, and a later stroke has an even width.
// Both radii must be non-zero, because cairo refuses a scale of 0.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    // Without a new sub-path, the arc would be joined by a line to whatever point the path ended
    // at.
    cairo_new_sub_path(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
    cairo_restore(cr);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Limits the radius to half the shorter side so that opposite corners cannot overlap: a 40 x
    // 20 box asked for 18 gets 10. A negative radius gives square corners.
    double r = std::max(0.0, std::min(radius, std::min(w, h) / 2.0));
    cairo_new_sub_path(cr);
    // The corners run clockwise from the top right, and cairo joins one arc to the next with the
    // straight sides.
    cairo_arc(cr, x + w - r, y + r, r, -PI_D / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI_D / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI_D / 2, PI_D);
    cairo_arc(cr, x + r, y + r, r, PI_D, 3 * PI_D / 2);
    cairo_close_path(cr);
}

// Fades from a lightened centre to full transparency at the radius, so the disc has no visible
// edge. The colour itself arrives at 35% of the way out, at 0.6 of the alpha.
void DrawGlow(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, double alpha)
{
    cairo_save(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    AddStop(glow, 0.0, Lighten(rgb, 0.5), alpha);
    AddStop(glow, 0.35, rgb, alpha * 0.6);
    AddStop(glow, 1.0, rgb, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy, radius, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

void DrawPeg(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb, bool lit)
{
    cairo_save(cr);
    // A lit peg has a smaller body so that its halo, which reaches the full radius, shows around
    // it. The unlit body stops short of the radius to leave room for the outline: at radius 20 it
    // is 18.8, and its 1.88 wide stroke ends at about 19.7.
    double r = lit ? radius * 0.86 : radius * 0.94;
    if (lit)
        DrawGlow(cr, cx, cy, radius, Lighten(rgb, 0.3), 0.8);
    uint32_t body = lit ? Lighten(rgb, 0.35) : rgb;
    // The gradient's inner circle sits up and to the left while the outer one matches the body,
    // which makes the flat disc look round and lit from that side.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    AddStop(shade, 0.0, Lighten(body, 0.55));
    AddStop(shade, 0.55, body);
    AddStop(shade, 1.0, Darken(body, 0.45));
    cairo_set_source(cr, shade);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColor(cr, Darken(rgb, lit ? 0.2 : 0.55), 0.9);
    cairo_set_line_width(cr, std::max(1.0, r * 0.1));
    cairo_stroke(cr);
    // The highlight: a small bright oval up and to the left.
    cairo_save(cr);
    // The spot is a unit circle stretched by the matrix, so its gradient is squeezed along with
    // it: with r at 50 it is 34 wide and 22 tall.
    cairo_translate(cr, cx - r * 0.32, cy - r * 0.38);
    cairo_scale(cr, r * 0.34, r * 0.22);
    cairo_pattern_t* spot = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(spot, 0.0, 0xFFFFFF, 0.95);
    AddStop(spot, 1.0, 0xFFFFFF, 0.0);
    cairo_set_source(cr, spot);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(spot);
    cairo_restore(cr);
    cairo_restore(cr);
}

void DrawBall(cairo_t* cr, double cx, double cy, double radius)
{
    cairo_save(cr);
    cairo_pattern_t* steel =
        cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.35, radius * 0.05, cx, cy, radius);
    AddStop(steel, 0.0, 0xFFFFFF);
    AddStop(steel, 0.3, 0xD8DCE4);
    AddStop(steel, 0.75, 0x8A909C);
    AddStop(steel, 1.0, 0x3A3E48);
    cairo_set_source(cr, steel);
    cairo_arc(cr, cx, cy, radius, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(steel);
    // A reflected rim of light at the bottom.
    cairo_set_line_width(cr, std::max(1.0, radius * 0.12));
    SetColor(cr, 0xFFFFFF, 0.35);
    // Angles grow clockwise on the screen, so 0.2 to 0.8 of pi (36 to 144 degrees) sweeps through
    // the bottom.
    cairo_arc(cr, cx, cy, radius * 0.82, PI_D * 0.2, PI_D * 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawSoftShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The floor of 0.5 keeps the scale from reaching 0, which cairo would treat as an error.
    cairo_scale(cr, std::max(rx, 0.5), std::max(ry, 0.5));
    cairo_pattern_t* shadow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(shadow, 0.0, 0x000000, alpha);
    AddStop(shadow, 0.6, 0x000000, alpha * 0.6);
    AddStop(shadow, 1.0, 0x000000, 0.0);
    cairo_set_source(cr, shadow);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    cairo_restore(cr);
}

void DrawBrick(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, bool lit)
{
    cairo_save(cr);
    uint32_t body = lit ? Lighten(rgb, 0.35) : rgb;
    double r = std::min(w, h) * 0.3;
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(shade, 0.0, Lighten(body, 0.5));
    AddStop(shade, 0.45, body);
    AddStop(shade, 1.0, Darken(body, 0.45));
    cairo_set_source(cr, shade);
    // The half-unit inset puts the 1 wide outline inside the given box, covering x to x + 1 on the
    // left, instead of straddling its border.
    RoundedRectPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColor(cr, Darken(rgb, 0.55), 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    SetColor(cr, 0xFFFFFF, lit ? 0.7 : 0.45);
    // The gloss strip lies between 14% and 34% of the height, with its radius at half its own
    // height for round ends.
    RoundedRectPath(cr, x + w * 0.12, y + h * 0.14, w * 0.76, h * 0.2, h * 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Paints from back to front: barrel, bands, then the hub, which hides the barrel's square top. For
// 100 x 200 the pivot lies at y = 32, the hub's radius is 28.8, and the barrel runs from 32 to 196
// while its half-width narrows from 20 to 15.
void DrawLauncher(cairo_t* cr, double w, double h, uint32_t rgb)
{
    cairo_save(cr);
    double cx = w / 2;
    double pivot = std::min(w, h) * 0.32;
    // Barrel: tapered, pointing down.
    double top = pivot;
    double bottom = h * 0.98;
    double half0 = w * 0.2;
    double half1 = w * 0.15;
    cairo_move_to(cr, cx - half0, top);
    cairo_line_to(cr, cx + half0, top);
    cairo_line_to(cr, cx + half1, bottom);
    cairo_line_to(cr, cx - half1, bottom);
    cairo_close_path(cr);
    cairo_pattern_t* metal = cairo_pattern_create_linear(cx - half0, 0, cx + half0, 0);
    AddStop(metal, 0.0, Darken(rgb, 0.5));
    AddStop(metal, 0.35, Lighten(rgb, 0.5));
    AddStop(metal, 1.0, Darken(rgb, 0.6));
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    // Muzzle ring and the bands.
    for (double band : {0.55, 0.93}) {
        double by = top + (bottom - top) * band;
        // Follows the barrel's taper at the band's height and adds a small overhang: for a width
        // of 100, the band at 0.55 gets 20 - 2.75 + 2 = 19.25.
        double half = half0 + (half1 - half0) * band + w * 0.02;
        DrawBrick(cr, cx - half, by - h * 0.03, half * 2, h * 0.06, Darken(rgb, 0.15), false);
    }
    // Pivot hub.
    DrawPeg(cr, cx, pivot, pivot * 0.9, rgb, false);
    cairo_restore(cr);
}

void DrawBucket(cairo_t* cr, double w, double h, uint32_t rgb)
{
    cairo_save(cr);
    double rim = h * 0.22;
    // The body starts halfway up the rim, so the rim painted last covers its top edge without a
    // gap.
    cairo_move_to(cr, w * 0.02, rim * 0.5);
    cairo_line_to(cr, w * 0.98, rim * 0.5);
    cairo_line_to(cr, w * 0.86, h * 0.98);
    cairo_line_to(cr, w * 0.14, h * 0.98);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(body, 0.0, Darken(rgb, 0.4));
    AddStop(body, 0.4, Lighten(rgb, 0.3));
    AddStop(body, 1.0, Darken(rgb, 0.5));
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Stripes down the front.
    SetColor(cr, 0xFFFFFF, 0.35);
    for (int i = 1; i < 4; ++i) {
        // The stripes use the walls' own end points, blended by t, so they lean with the taper. At
        // t = 0.25 a stripe goes from 0.26 of the width down to 0.32; t of 0 and 1 would be the
        // walls themselves.
        double t = i / 4.0;
        cairo_move_to(cr, w * (0.02 + 0.96 * t), rim);
        cairo_line_to(cr, w * (0.14 + 0.72 * t), h * 0.95);
    }
    cairo_set_line_width(cr, std::max(1.0, w * 0.02));
    cairo_stroke(cr);
    DrawBrick(cr, 0, 0, w, rim, Lighten(rgb, 0.1), false);
    cairo_restore(cr);
}

void DrawBoardBackground(cairo_t* cr, double w, double h, uint32_t rgb, uint32_t seed)
{
    cairo_save(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(sky, 0.0, Darken(rgb, 0.55));
    AddStop(sky, 0.6, rgb);
    AddStop(sky, 1.0, Darken(rgb, 0.35));
    cairo_set_source(cr, sky);
    // Painting fills the whole clip, not a w x h rectangle, so the surface or the caller's clip
    // decides how far the sky reaches.
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    SeededRandom random(seed);
    double unit = std::min(w, h);
    for (int i = 0; i < 24; ++i) {
        double x = random.Unit() * w;
        double y = random.Unit() * h;
        double r = unit * random.Range(0.04, 0.18);
        DrawGlow(cr, x, y, r, Lighten(rgb, random.Range(0.2, 0.6)), random.Range(0.08, 0.22));
    }
    // A faint lattice that reads as depth behind the pegs.
    SetColor(cr, 0xFFFFFF, 0.05);
    cairo_set_line_width(cr, 1.0);
    // The step comes from the shorter side and serves both directions, which keeps the cells
    // square: 800 x 600 gives steps of 50, starting at 25, for 16 upright and 12 level lines.
    double step = unit / 12.0;
    for (double x = step / 2; x < w; x += step) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    for (double y = step / 2; y < h; y += step) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    // One stroke for the whole lattice keeps the crossings as faint as the lines; separate strokes
    // would add up where they meet.
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace {

// The rim's thickness, shared by the drawing and by the inside measurement so that the two agree:
// 240 x 120 gives 10, and 20 x 20 gets the minimum of 2.
double FrameEdge(double w, double h)
{
    return std::max(2.0, std::min(w, h) / 12.0);
}

// A negative radius asks for the default, a quarter of the shorter side; 0 is a real value and
// means square corners.
double FrameRadius(double w, double h, double radius)
{
    return radius < 0 ? std::min(w, h) / 4.0 : radius;
}

// Where the inside of a frame starts at y, its rim left out.
double FrameInsideLeft(double w, double h, double radius, double y)
{
    // The rim's stroke runs along a rounded box inset by half the edge and
    // is an edge wide: its inner side is a box inset by the edge, its
    // corners' radius shrunk by half the edge.
    const double edge = FrameEdge(w, h);
    const double inner = std::max(0.0, FrameRadius(w, h, radius) - edge / 2);
    // Within the top or bottom rim there is no inside, so the left edge is put at the middle and
    // the width comes out as 0.
    if (y <= edge || y >= h - edge)
        return w / 2;
    const double top = edge + inner, bottom = h - edge - inner;
    // The distance into a corner's curve, 0 along the straight part of the side.
    const double dy = y < top ? top - y : y > bottom ? y - bottom : 0.0;
    // Circle geometry gives the corner's indent. For 120 x 120 with the default radius, the edge
    // is 10 and inner is 25: at y = 20, dy is 15, the root is 20 and the left edge is 15; at y =
    // 60 it is 10.
    return edge + inner - std::sqrt(std::max(0.0, inner * inner - dy * dy));
}

} // namespace

// Takes y from the frame's own top and treats both sides as mirror images. The 120 x 120 default
// frame has 90 clear at y = 20 and 100 at its middle.
double FrameInsideWidth(double w, double h, double radius, double y)
{
    return std::max(0.0, w - 2 * FrameInsideLeft(w, h, radius, y));
}

void DrawFrame(cairo_t* cr, double x, double y, double w, double h, uint32_t border, uint32_t fill, double fillAlpha,
               double radius)
{
    // Every shade runs across the edges, never along them: a nine-part box
    // stretches its edge cells along the edge, which must not show.
    cairo_save(cr);
    double edge = FrameEdge(w, h);
    double r = FrameRadius(w, h, radius);
    SetColor(cr, fill, fillAlpha);
    // The fill ends under the middle of the rim, so the opaque strokes painted afterwards cover
    // its border even when the fill is see-through.
    RoundedRectPath(cr, x + edge / 2, y + edge / 2, w - edge, h - edge, r);
    cairo_fill(cr);
    SetColor(cr, Darken(border, 0.45));
    cairo_set_line_width(cr, edge);
    RoundedRectPath(cr, x + edge / 2, y + edge / 2, w - edge, h - edge, r);
    cairo_stroke(cr);
    SetColor(cr, border);
    // A narrower stroke over the same path leaves the dark colour showing on both sides: with an
    // edge of 10, a band of 6 between two lines of 2.
    cairo_set_line_width(cr, edge * 0.6);
    RoundedRectPath(cr, x + edge / 2, y + edge / 2, w - edge, h - edge, r);
    cairo_stroke(cr);
    SetColor(cr, Lighten(border, 0.6), 0.8);
    cairo_set_line_width(cr, std::max(1.0, edge / 5));
    // Sits slightly outside the rim's middle: with an edge of 10, the light line covers 3 to 5
    // from the outside, within the border-coloured band.
    RoundedRectPath(cr, x + edge * 0.4, y + edge * 0.4, w - edge * 0.8, h - edge * 0.8, r);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// State 1 is a lighter face with a stronger gloss, and state 2 is a darker one with its shading
// turned upside down and no gloss, so it looks pushed in. Other values give the plain face.
void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, int state)
{
    cairo_save(cr);
    uint32_t body = state == 1 ? Lighten(rgb, 0.25) : state == 2 ? Darken(rgb, 0.2) : rgb;
    // An inset of 1 lets the 2 wide outline just reach the given box; the pressed face shrinks by
    // one more unit on each side.
    double inset = state == 2 ? 2.0 : 1.0;
    double r = h * 0.42;
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    if (state == 2) {
        AddStop(shade, 0.0, Darken(body, 0.35));
        AddStop(shade, 1.0, Lighten(body, 0.2));
    } else {
        AddStop(shade, 0.0, Lighten(body, 0.45));
        AddStop(shade, 0.5, body);
        AddStop(shade, 1.0, Darken(body, 0.4));
    }
    cairo_set_source(cr, shade);
    RoundedRectPath(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, r);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColor(cr, Darken(rgb, 0.6), 1.0);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    if (state != 2) {
        SetColor(cr, 0xFFFFFF, state == 1 ? 0.45 : 0.3);
        RoundedRectPath(cr, x + h * 0.25, y + h * 0.12, w - h * 0.5, h * 0.3, h * 0.15);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Draws the frame, the box and the tick, but no caption. The box is half the height and a quarter
// of it from the left, so at h = 40 it is 20 square, 10 from the left, top and bottom.
void DrawCheckFace(cairo_t* cr, double x, double y, double w, double h, bool checked, bool hilite)
{
    cairo_save(cr);
    uint32_t border = hilite ? 0x7FE8FF : 0x3C6FD8;
    DrawFrame(cr, x, y, w, h, border, hilite ? 0x1D2C8A : 0x141E66, 0.85);
    double box = h * 0.5;
    double bx = x + h * 0.25;
    double by = y + (h - box) / 2;
    SetColor(cr, 0x0A0F33, 1.0);
    RoundedRectPath(cr, bx, by, box, box, box * 0.2);
    cairo_fill_preserve(cr);
    SetColor(cr, border, 1.0);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    if (checked) {
        SetColor(cr, 0x7CFF5A, 1.0);
        cairo_set_line_width(cr, std::max(2.0, box * 0.18));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The tick's points are fractions of the box: in from the left, down to its low point,
        // then up to the right, so it scales with the height.
        cairo_move_to(cr, bx + box * 0.2, by + box * 0.55);
        cairo_line_to(cr, bx + box * 0.42, by + box * 0.8);
        cairo_line_to(cr, bx + box * 0.85, by + box * 0.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Dark above and lighter below makes the track look sunken. The outline is centred on the box's
// border and so reaches 0.75 beyond it.
void DrawGroove(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(shade, 0.0, 0x05081E);
    AddStop(shade, 1.0, 0x222C6A);
    cairo_set_source(cr, shade);
    RoundedRectPath(cr, x, y, w, h, h / 2);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColor(cr, 0x6E8CFF, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Shaded the other way round from the groove, so it looks raised. The radius limit in
// RoundedRectPath matters for short fills: 6 wide and 20 high gives a radius of 3, an upright
// pill.
void DrawGrooveFill(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb)
{
    cairo_save(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(shade, 0.0, Lighten(rgb, 0.6));
    AddStop(shade, 0.5, rgb);
    AddStop(shade, 1.0, Darken(rgb, 0.3));
    cairo_set_source(cr, shade);
    RoundedRectPath(cr, x, y, w, h, h / 2);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
}

// The shadow goes first and is shifted down and to the right, so it shows past the peg. It fades
// out at 1.1 radii below the centre, so a picture needs that much room.
void DrawOrb(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb)
{
    DrawSoftShadow(cr, cx + radius * 0.1, cy + radius * 0.15, radius * 0.95, radius * 0.95, 0.5);
    DrawPeg(cr, cx, cy, radius * 0.92, rgb, false);
}

// Walks round the centre from the top, taking the outer and inner radius in turn. Five points make
// ten corners, 36 degrees apart.
void DrawStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, uint32_t rgb, double alpha)
{
    cairo_save(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -PI_D / 2 + i * PI_D / points;
        double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx, cy, 0, cx, cy, outer);
    AddStop(shade, 0.0, Lighten(rgb, 0.7), alpha);
    AddStop(shade, 1.0, rgb, alpha);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColor(cr, Darken(rgb, 0.5), alpha);
    cairo_set_line_width(cr, std::max(1.0, outer * 0.06));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Turns malformed input into U+FFFD instead of failing, and picks up again at the following byte,
// so one bad byte does not swallow the text after it.
std::u32string DecodeUtf8(const std::string& utf8)
{
    std::u32string out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits tell how many bytes follow; -1 marks one that cannot start a
        // character, such as a stray continuation byte.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The negative case must be tested first, as adding -1 to the unsigned index would wrap.
        // The second test catches a sequence cut off by the end of the string.
        if (extra < 0 || i + extra >= utf8.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Strips the length bits from the lead byte. For 0xC3 0xA9 it keeps 3, and the loop then
        // makes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence advances by one byte, so the byte that broke it is read afresh: 0xC3
        // 0x41 gives U+FFFD and then the letter A.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

namespace {

// Paints one glyph's coverage as a mask in the current source.
void MaskGlyph(cairo_t* cr, const RasterGlyph& glyph, double x, double y)
{
    // A glyph without pixels, such as a space, paints nothing; PaintRun still moves the pen by its
    // advance.
    if (glyph.mWidth <= 0 || glyph.mHeight <= 0)
        return;
    // Cairo wants padded rows while the coverage is tightly packed, so the rows are copied one by
    // one: a width of 5 has a stride of 8.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, glyph.mWidth);
    std::vector<unsigned char> bytes(static_cast<size_t>(stride) * glyph.mHeight, 0);
    for (int row = 0; row < glyph.mHeight; ++row)
        std::copy_n(&glyph.mCoverage[static_cast<size_t>(row) * glyph.mWidth], glyph.mWidth, &bytes[row * stride]);
    // The surface uses the vector's memory without copying it, so the bytes must outlive it.
    cairo_surface_t* mask =
        cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_A8, glyph.mWidth, glyph.mHeight, stride);
    // Whole positions keep the coverage lined up with the pixels when the context is unscaled; in
    // between, it would be blurred.
    cairo_mask_surface(cr, mask, std::round(x + glyph.mLeft), std::round(y - glyph.mTop));
    cairo_surface_destroy(mask);
}

// Paints along the baseline y and returns the distance the pen moved. The pen keeps its fractions
// and MaskGlyph rounds a copy, so rounding errors do not build up along the line.
double PaintRun(cairo_t* cr, const std::string& face, int pixelSize, const std::u32string& text, double x, double y,
                int outline)
{
    GlyphRasterizer& raster = SharedRasterizer();
    double pen = x;
    char32_t previous = 0;
    for (char32_t ch : text) {
        // Zero means there is no glyph before this one, so the first gets no kerning.
        if (previous != 0)
            pen += raster.Kerning(face, pixelSize, previous, ch);
        RasterGlyph glyph = raster.Render(face, pixelSize, ch, outline);
        MaskGlyph(cr, glyph, pen, y);
        pen += glyph.mAdvance;
        previous = ch;
    }
    return pen - x;
}

} // namespace

// Here x is the pen's start and y the baseline, not the top. The outline run goes underneath the
// plain one, and the returned width leaves the outline out.
double DrawText(cairo_t* cr, const std::string& face, int pixelSize, const std::string& utf8, double x, double y,
                uint32_t rgb, double alpha, int outline, uint32_t outlineRgb)
{
    std::u32string text = DecodeUtf8(utf8);
    cairo_save(cr);
    if (outline > 0) {
        SetColor(cr, outlineRgb, alpha);
        PaintRun(cr, face, pixelSize, text, x, y, outline);
    }
    SetColor(cr, rgb, alpha);
    double width = PaintRun(cr, face, pixelSize, text, x, y, 0);
    cairo_restore(cr);
    return width;
}

// Adds up kerning and advances just as PaintRun does; the two must stay in step or centred text
// drifts off its middle.
double MeasureText(const std::string& face, int pixelSize, const std::string& utf8)
{
    GlyphRasterizer& raster = SharedRasterizer();
    double pen = 0;
    char32_t previous = 0;
    for (char32_t ch : DecodeUtf8(utf8)) {
        if (previous != 0)
            pen += raster.Kerning(face, pixelSize, previous, ch);
        pen += raster.Render(face, pixelSize, ch).mAdvance;
        previous = ch;
    }
    return pen;
}

void DrawTextCentered(cairo_t* cr, const std::string& face, int pixelSize, const std::string& utf8, double cx,
                      double cy, double maxWidth, uint32_t rgb, int outline, uint32_t outlineRgb)
{
    int size = pixelSize;
    // Shrinks a step at a time until the text and the outline on both sides fit. It stops at 6,
    // where a long text may still be wider than maxWidth.
    while (size > 6 && MeasureText(face, size, utf8) + 2 * outline > maxWidth)
        --size;
    double width = MeasureText(face, size, utf8);
    FaceMetrics metrics = SharedRasterizer().Metrics(face, size);
    // Centres the face's full height rather than the letters present, so different words share a
    // baseline: an ascent of 12 and a descent of 4 put it at cy + 4, spanning cy - 8 to cy + 8.
    double baseline = cy + (metrics.mAscent - metrics.mDescent) / 2.0;
    DrawText(cr, face, size, utf8, cx - width / 2, baseline, rgb, 1.0, outline, outlineRgb);
}

} // namespace ZindleBundle
