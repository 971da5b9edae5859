/*
 * Draws the pictures of the coin, plates, banner, hats, flower, rod, rings, hole, treats and claws
 * as vector shapes with cairo. Each function takes the picture's width and height and derives its
 * measures mostly from them, painting from back to front, so the order of the calls decides what
 * covers what. The helpers share cairo's current path: a fill may leave it for an outline, and a
 * stroke uses it up. Shapes that must not join are separated by a new path or sub-path.
 */
#include "tools/bundle/PowersArt.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const char* const BOLD = "DejaVuSans-Bold.ttf";

const uint32_t GOLD = 0xF2C230;

// Fills the current path with a gradient from y0 to y1 and keeps the path, so that PowersStroke
// can outline it. A caller that does not stroke must clear the path before building the next
// shape. Beyond y0 and y1 the end colours carry on, as cairo's gradients do by default.
void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom, double alpha = 1.0)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0.0, top, alpha);
    AddStop(p, 1.0, bottom, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// Uses up the current path, which leaves the context ready for the next shape; to stroke the same
// outline twice, the path has to be rebuilt or copied.
void PowersStroke(cairo_t* cr, uint32_t rgb, double width, double alpha = 1.0)
{
    SetColor(cr, rgb, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A shaded sphere lit from the upper left.
void Sphere(cairo_t* cr, double cx, double cy, double r, uint32_t rgb)
{
    // The gradient starts in a small circle moved towards the light and ends at the sphere's edge:
    // for r = 20 the highlight has radius 2 and lies 7 left of the centre and 8 above it. The arc
    // below would join onto a path still in progress, so callers come here with none.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    AddStop(p, 0.0, Lighten(rgb, 0.7));
    AddStop(p, 0.6, rgb);
    AddStop(p, 1.0, Darken(rgb, 0.5));
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Text filled top to bottom with a gradient, over a dark rim.
void GradientText(cairo_t* cr, int size, const std::string& text, double cx, double cy, double maxWidth, uint32_t top,
                  uint32_t bottom, int outline)
{
    // The dark text goes down first, so that its rim shows round the coloured letters painted over
    // it.
    DrawTextCentered(cr, BOLD, size, text, cx, cy, maxWidth, 0x000000, outline);
    // The white letters are drawn into a group of their own, to serve as a mask. On the picture
    // itself the gradient would also colour what already lies behind the text.
    cairo_push_group(cr);
    DrawTextCentered(cr, BOLD, size, text, cx, cy, maxWidth, 0xFFFFFF, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - size * 0.45, 0, cy + size * 0.45);
    AddStop(p, 0.0, top);
    AddStop(p, 1.0, bottom);
    // ATOP paints only where the group already has coverage, so the gradient takes the shape of
    // the letters, soft edges included. Popping the group restores the operator that was set
    // before the push.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

} // namespace

void DrawCoinFace(cairo_t* cr, double w, double h, bool tails)
{
    // The 1.5 pixel margin leaves room for the rim, whose 2 pixel line reaches 1 pixel beyond r.
    // DrawCoinShine uses the same radius so that its light falls on this rim.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
    Sphere(cr, cx, cy, r, Darken(GOLD, 0.1));
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    PowersStroke(cr, Darken(GOLD, 0.55), 2.0);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * PI_D);
    PowersStroke(cr, Lighten(GOLD, 0.5), 1.5, 0.9);
    // A ring of beads round the edge.
    for (int i = 0; i < 16; ++i) {
        // Sixteen beads stand 22.5 degrees apart at 0.9 r, between the rim and the inner ring at
        // 0.8 r. Each is a sub-path of its own, or lines would join them; one fill then paints
        // them together.
        const double a = i * 2 * PI_D / 16;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9, r * 0.04, 0, 2 * PI_D);
    }
    SetColor(cr, Darken(GOLD, 0.4), 0.8);
    cairo_fill(cr);
    if (tails) {
        // A star in a wreath of leaves.
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < 5; ++i) {
                // Angles start at PI_D / 2, which points down because y grows downwards, and run
                // up both sides. The five leaves lie 0.5 to 2.18 radians from the bottom, which
                // leaves the wreath open below and above.
                const double a = PI_D / 2 + side * (0.5 + i * 0.42);
                const double lx = cx + std::cos(a) * r * 0.6, ly = cy + std::sin(a) * r * 0.6;
                cairo_save(cr);
                cairo_new_sub_path(cr);
                cairo_translate(cr, lx, ly);
                // Turns the leaf's long axis along the circle. The scale makes the unit circle an
                // ellipse of 0.13 r by 0.06 r, and the restore afterwards keeps the path points
                // but drops the transform.
                cairo_rotate(cr, a + side * PI_D / 2);
                cairo_scale(cr, r * 0.13, r * 0.06);
                cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
                cairo_restore(cr);
            }
        }
        SetColor(cr, Darken(GOLD, 0.45));
        cairo_fill(cr);
        // A dark star one pixel down and right, then the light one over it, makes the star look
        // raised. The letter on the other face is done in the same way.
        DrawStar(cr, cx + 1, cy + 1, r * 0.42, r * 0.18, 5, Darken(GOLD, 0.6), 0.8);
        DrawStar(cr, cx, cy, r * 0.42, r * 0.18, 5, Lighten(GOLD, 0.45), 1.0);
    } else {
        // A crown over the game's letter.
        const double s = r * 0.3;
        cairo_move_to(cr, cx - s, cy - r * 0.22);
        cairo_line_to(cr, cx - s, cy - r * 0.52);
        cairo_line_to(cr, cx - s * 0.5, cy - r * 0.36);
        cairo_line_to(cr, cx, cy - r * 0.6);
        cairo_line_to(cr, cx + s * 0.5, cy - r * 0.36);
        cairo_line_to(cr, cx + s, cy - r * 0.52);
        cairo_line_to(cr, cx + s, cy - r * 0.22);
        cairo_close_path(cr);
        SetColor(cr, Lighten(GOLD, 0.4));
        cairo_fill_preserve(cr);
        PowersStroke(cr, Darken(GOLD, 0.55), 1.0);
        DrawTextCentered(cr, BOLD, static_cast<int>(r * 0.8), "Z", cx + 1, cy + r * 0.2 + 1, r, Darken(GOLD, 0.6), 0);
        DrawTextCentered(cr, BOLD, static_cast<int>(r * 0.8), "Z", cx, cy + r * 0.2, r, Lighten(GOLD, 0.55), 0);
    }
    // The shine across the top.
    EllipsePath(cr, cx - r * 0.25, cy - r * 0.45, r * 0.45, r * 0.2);
    // Painted last on both faces and mostly transparent, so it lightens the relief beneath without
    // hiding it.
    SetColor(cr, 0xFFFFFF, 0.35);
    cairo_fill(cr);
}

void DrawCoinShine(cairo_t* cr, double w, double h, bool tails)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    PowersStroke(cr, 0xFFFFFF, 3.0, 0.9);
    DrawGlow(cr, cx, cy, r, 0xFFF4C0, 0.45);
    // Glints on the rim: upper left on heads, lower right on tails.
    const double gx = cx + (tails ? 0.55 : -0.55) * r, gy = cy + (tails ? 0.5 : -0.5) * r;
    DrawStar(cr, gx, gy, r * 0.45, r * 0.07, 4, 0xFFFFFF, 1.0);
    DrawStar(cr, cx + (tails ? -0.5 : 0.6) * r, cy + (tails ? -0.6 : 0.45) * r, r * 0.22, r * 0.05, 4, 0xFFFFFF, 0.9);
}

void DrawBonusPlate(cairo_t* cr, double w, double h, const std::string& value, uint32_t rgb, bool lit)
{
    // The lit picture may be taller than the plate to give the light room, so its text size comes
    // from the width: 104 * 40 / 104 * 0.55 is 22, the same as a plain plate of height 40 gets
    // from its own height.
    if (lit) {
        // Light spills round a bright plate; the value stands out in white.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // Scaling to half the width and height turns the round gradient into an ellipse that fills
        // the picture and fades to nothing at its edges.
        cairo_scale(cr, w / 2, h / 2);
        cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1.0);
        AddStop(glow, 0.0, 0xFFFFFF, 0.9);
        AddStop(glow, 0.6, Lighten(rgb, 0.4), 0.6);
        AddStop(glow, 1.0, rgb, 0.0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        cairo_restore(cr);
        // The value at the 104 by 40 plate's size, whatever the light's
        // height.
        GradientText(cr, static_cast<int>(w * 40.0 / 104.0 * 0.55), value, w / 2, h / 2, w - 10, 0xFFFFFF,
                     Lighten(rgb, 0.85), 2);
        return;
    }
    RoundedRectPath(cr, 2, 2, w - 4, h - 4, h * 0.3);
    FillVertical(cr, 2, h - 2, Lighten(rgb, 0.25), Darken(rgb, 0.35));
    // Outlines the plate whose path the gradient fill left in place; the stroke clears it for the
    // highlight across the upper part.
    PowersStroke(cr, Darken(rgb, 0.6), 2.0);
    RoundedRectPath(cr, 5, 5, w - 10, h * 0.35, h * 0.2);
    SetColor(cr, 0xFFFFFF, 0.25);
    cairo_fill(cr);
    GradientText(cr, static_cast<int>(h * 0.55), value, w / 2, h / 2, w - 12, 0xFFFFFF, Lighten(rgb, 0.7), 2);
}

void DrawFeverBanner(cairo_t* cr, double w, double h, bool ribbon)
{
    const double cx = w / 2;
    if (!ribbon) {
        // Rays and a warm glow behind the ribbon.
        for (int i = 0; i < 14; ++i) {
            // Fourteen rays spread over the half circle from right to left, with sin subtracted
            // because y grows downwards. Each is 0.12 radians wide at a spacing of about 0.24, so
            // the gaps are about as wide as the rays.
            const double a = i * PI_D / 13;
            cairo_move_to(cr, cx, h * 0.7);
            cairo_line_to(cr, cx + std::cos(a - 0.06) * w, h * 0.7 - std::sin(a - 0.06) * w);
            cairo_line_to(cr, cx + std::cos(a + 0.06) * w, h * 0.7 - std::sin(a + 0.06) * w);
            cairo_close_path(cr);
        }
        // The wedges run out to a length of w, but the gradient is transparent from w * 0.5 on, so
        // the rays fade instead of ending in a hard edge.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, h * 0.7, 0, cx, h * 0.7, w * 0.5);
        AddStop(p, 0.0, 0xFFE070, 0.7);
        AddStop(p, 1.0, 0xFF8020, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_save(cr);
        cairo_translate(cr, cx, h * 0.55);
        // An ellipse wider than the rays' origin, laid over them, hides the point where they meet.
        cairo_scale(cr, w * 0.48, h * 0.42);
        cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1.0);
        AddStop(glow, 0.0, 0xFFD060, 0.9);
        AddStop(glow, 0.6, 0xFF9030, 0.5);
        AddStop(glow, 1.0, 0xFF5010, 0.0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        cairo_restore(cr);
        // The light and the ribbon are separate pictures: this call ends without drawing any
        // ribbon.
        return;
    }
    // A red ribbon with folded tails, its words in gold.
    const double top = h * 0.3, bottom = h * 0.78, fold = w * 0.08;
    for (int side = -1; side <= 1; side += 2) {
        const double x0 = side < 0 ? 2 : w - 2;
        // The tails reach in to 1.8 folds while the ribbon starts at one fold, so their inner ends
        // are hidden once it is painted. At w = 500 the left tail runs from 2 to 72, the ribbon
        // begins at 40, and the notch cut into the tail's outer end lies at 26.
        const double x1 = side < 0 ? fold * 1.8 : w - fold * 1.8;
        cairo_move_to(cr, x0, top + h * 0.12);
        cairo_line_to(cr, x1, top + h * 0.12);
        cairo_line_to(cr, x1, bottom + h * 0.12);
        cairo_line_to(cr, x0, bottom + h * 0.12);
        cairo_line_to(cr, x0 - side * fold * 0.6, (top + bottom) / 2 + h * 0.12);
        cairo_close_path(cr);
        SetColor(cr, 0x9A1818);
        cairo_fill(cr);
    }
    cairo_move_to(cr, fold, top);
    // Both long edges bow upwards by the same amount, so the ribbon keeps its height. A curve with
    // both control points raised by 0.12 h rises 0.09 h in the middle, which is why the words sit
    // 0.07 h above the plain centre.
    cairo_curve_to(cr, w * 0.35, top - h * 0.12, w * 0.65, top - h * 0.12, w - fold, top);
    cairo_line_to(cr, w - fold, bottom);
    cairo_curve_to(cr, w * 0.65, bottom - h * 0.12, w * 0.35, bottom - h * 0.12, fold, bottom);
    cairo_close_path(cr);
    FillVertical(cr, top - h * 0.1, bottom, 0xF04040, 0xA01818);
    PowersStroke(cr, 0xFFD060, 2.5);
    GradientText(cr, static_cast<int>((bottom - top) * 0.62), "FEVER SCORE", cx, (top + bottom) / 2 - h * 0.07,
                 w - fold * 3, 0xFFF8C0, 0xFFA820, 3);
}

void DrawBannerLetter(cairo_t* cr, double w, double h, const std::string& letter)
{
    GradientText(cr, static_cast<int>(h * 0.8), letter, w / 2, h / 2, w - 2, 0xFFF4A0, 0xE83010, 3);
}

void DrawHat(cairo_t* cr, double w, double h, bool magic)
{
    const uint32_t felt = magic ? 0x5A2A9A : 0x26262E;
    const double brimY = h * 0.82, crownW = w * 0.52, cx = w / 2;
    // The magic hat's crown starts higher and is therefore taller; brim, band and crown width are
    // the same for both hats.
    const double crownTop = magic ? h * 0.06 : h * 0.2;
    EllipsePath(cr, cx, brimY, w * 0.46, h * 0.11);
    FillVertical(cr, brimY - h * 0.11, brimY + h * 0.11, Lighten(felt, 0.25), Darken(felt, 0.3));
    // The brim's fill left its path in place, and without this the crown's fill would paint the
    // brim again in the crown's colours.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - crownW / 2, brimY);
    // The crown narrows a little upwards: with w = 100 it is 52 wide at the brim and 46.8 at the
    // top. The ellipse that closes the top has the same half width of crownW * 0.45, so its ends
    // meet the sides.
    cairo_line_to(cr, cx - crownW * 0.45, crownTop);
    cairo_line_to(cr, cx + crownW * 0.45, crownTop);
    cairo_line_to(cr, cx + crownW / 2, brimY);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - crownW / 2, 0, cx + crownW / 2, 0);
    AddStop(p, 0.0, Lighten(felt, 0.3));
    AddStop(p, 0.4, felt);
    AddStop(p, 1.0, Darken(felt, 0.45));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    EllipsePath(cr, cx, crownTop, crownW * 0.45, h * 0.05);
    SetColor(cr, Lighten(felt, 0.2));
    cairo_fill(cr);
    // The band.
    const double bandY = brimY - h * 0.22;
    cairo_rectangle(cr, cx - crownW * 0.49, bandY, crownW * 0.98, h * 0.13);
    SetColor(cr, magic ? 0xF2C230 : 0xC82828);
    cairo_fill(cr);
    if (magic) {
        DrawStar(cr, cx, bandY + h * 0.065, h * 0.09, h * 0.04, 5, 0xFFFFFF, 1.0);
        DrawStar(cr, cx - crownW * 0.22, crownTop + h * 0.18, h * 0.07, h * 0.03, 5, 0xFFE070, 1.0);
        DrawStar(cr, cx + crownW * 0.2, crownTop + h * 0.32, h * 0.06, h * 0.025, 5, 0xFFE070, 1.0);
        // These last two stars stand in the air beside the crown, which spans 0.24 to 0.76 of the
        // width.
        DrawStar(cr, w * 0.12, h * 0.3, h * 0.07, h * 0.015, 4, 0xFFFFFF, 0.9);
        DrawStar(cr, w * 0.88, h * 0.18, h * 0.08, h * 0.015, 4, 0xFFFFFF, 0.9);
    }
}

void DrawFlower(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    for (int i = 0; i < 6; ++i) {
        // Six petals 60 degrees apart, the first pointing up. Each is centred at 0.5 r and reaches
        // 0.48 r either way, so it runs from near the centre almost to the edge of the flower.
        const double a = i * PI_D / 3 - PI_D / 2;
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5);
        cairo_rotate(cr, a);
        cairo_scale(cr, r * 0.48, r * 0.3);
        cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
        cairo_restore(cr);
        // Made after the restore, so it is centred on the flower and not on the petal: each petal
        // turns from white inside to pink outside, whichever way it points.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.2, cx, cy, r);
        AddStop(p, 0.0, 0xFFFFFF);
        AddStop(p, 1.0, 0xFF70B8);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        PowersStroke(cr, 0xC83C88, 1.0, 0.8);
    }
    // Drawn after the petals, to cover the place where their inner ends meet.
    Sphere(cr, cx, cy, r * 0.26, 0xFFC820);
}

void DrawRod(cairo_t* cr, double w, double h, int state)
{
    // The orb at the picture's centre: the game puts the rod's bolts, sparks,
    // crackles and rings on the rod's position, which is where it centres this.
    const double cx = w / 2, ballR = w * 0.26, ballY = h / 2;
    // The base, the pole and its coils.
    RoundedRectPath(cr, w * 0.2, h * 0.88, w * 0.6, h * 0.1, 3);
    FillVertical(cr, h * 0.88, h * 0.98, 0x8A8A98, 0x3A3A48);
    cairo_new_path(cr);
    // The pole starts at the orb's centre and ends inside the base, so neither joint shows a gap;
    // the orb is painted over its upper end later.
    cairo_rectangle(cr, cx - w * 0.07, ballY, w * 0.14, h * 0.9 - ballY);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w * 0.07, 0, cx + w * 0.07, 0);
    AddStop(p, 0.0, 0x70707C);
    AddStop(p, 0.4, 0xE0E0EC);
    AddStop(p, 1.0, 0x50505C);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The coils divide the stretch from the orb's centre to the top of the base. With h = 200 that
    // is 100 to 176, and they lie at 119, 134.2, 149.4 and 164.6.
    for (int i = 0; i < 4; ++i) {
        EllipsePath(cr, cx, ballY + (h * 0.88 - ballY) * (0.25 + i * 0.2), w * 0.18, w * 0.05);
        PowersStroke(cr, 0xC08030, 2.0);
    }
    // State 0 is a dull orb without light, 1 a blue one with a glow, and 2 an almost white one
    // with a wider, stronger glow and sparks.
    const uint32_t orb = state == 0 ? 0x6878A0 : (state == 1 ? 0x58D8FF : 0xE8FCFF);
    if (state > 0)
        DrawGlow(cr, cx, ballY, state == 2 ? w * 0.5 : w * 0.42, 0x9CF0FF, state == 2 ? 1.0 : 0.7);
    Sphere(cr, cx, ballY, ballR, orb);
    if (state == 2) {
        // Sparks leap off the orb.
        const double angles[] = {-2.6, -1.9, -1.2, -0.5, 0.3};
        for (double a : angles) {
            double x = cx + std::cos(a) * ballR, y = ballY + std::sin(a) * ballR;
            cairo_move_to(cr, x, y);
            // Each spark is a zigzag of three pieces that swings 0.105 radians to either side of
            // its angle while moving out by 0.35 of the orb's radius a step, so its tip ends 2.05
            // radii from the orb's centre.
            for (int k = 1; k <= 3; ++k) {
                const double d = ballR * 0.35 * k;
                const double bend = (k % 2 ? 0.35 : -0.35);
                cairo_line_to(cr, cx + std::cos(a + bend * 0.3) * (ballR + d),
                              ballY + std::sin(a + bend * 0.3) * (ballR + d));
            }
        }
        PowersStroke(cr, 0xFFFFFF, 1.5);
    }
}

void DrawRodRing(cairo_t* cr, double w, double h, bool front)
{
    // Half an ellipse: the far side arcs over the top, the near side under.
    const double cx = w / 2, cy = h / 2, rx = w / 2 - 4, ry = h / 2 - 4;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (front)
        cairo_arc(cr, 0, 0, 1.0, 0, PI_D);
    else
        cairo_arc(cr, 0, 0, 1.0, PI_D, 2 * PI_D);
    // Restored before stroking, so the path is an ellipse but the pen stays round; with the scale
    // still on, the line would be stretched along with it.
    cairo_restore(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each stroke uses up the path, so a copy is added back for the next. The lines go from wide
    // and faint to thin and white, which makes a bright core in a soft halo, and the copy is freed
    // at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    PowersStroke(cr, 0x58C8FF, 7.0, front ? 0.45 : 0.3);
    cairo_append_path(cr, path);
    PowersStroke(cr, 0xBCF4FF, 3.0, front ? 0.9 : 0.6);
    cairo_append_path(cr, path);
    PowersStroke(cr, 0xFFFFFF, 1.0, front ? 1.0 : 0.7);
    cairo_path_destroy(path);
}

void DrawBonusHole(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    DrawGlow(cr, cx, cy, r, 0xFFD84A, 0.8);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * PI_D);
    FillVertical(cr, cy - r, cy + r, Lighten(GOLD, 0.3), Darken(GOLD, 0.45));
    // Drops the gold disc's path, kept by the fill, so that the hole's arc does not join onto it.
    cairo_new_path(cr);
    // The dark centre is moved down by 0.1 r, so the lighter wall of the hole looks narrower below
    // than above.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy + r * 0.1, 0, cx, cy, r * 0.55);
    AddStop(p, 0.0, 0x000000);
    AddStop(p, 0.8, 0x181020);
    AddStop(p, 1.0, 0x40304A);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 8; ++i) {
        const double a = i * PI_D / 4;
        cairo_new_sub_path(cr);
        // The beads sit at 0.64 r, about the middle of the gold ring that is left between the hole
        // at 0.55 r and the disc's edge at 0.72 r.
        cairo_arc(cr, cx + std::cos(a) * r * 0.64, cy + std::sin(a) * r * 0.64, r * 0.045, 0, 2 * PI_D);
    }
    SetColor(cr, 0xFFFFFF, 0.9);
    cairo_fill(cr);
}

void DrawTreats(cairo_t* cr, double w, double h)
{
    // A woven bowl heaped with round treats.
    const double cx = w / 2, rimY = h * 0.5;
    const uint32_t treats[] = {0xE85A3C, 0xF2A830, 0x9C5A2C, 0xE85A8C, 0xF2C230, 0xB06A3C, 0xE87A3C};
    // Offsets from the middle of the rim as shares of the width and height, one for each colour
    // above. An entry added here needs a colour as well, since the loop counts these. Later treats
    // are painted over earlier ones.
    const double spots[][2] = {{-0.3, 0.0},   {0.0, -0.08}, {0.3, 0.0},   {-0.15, -0.3},
                               {0.15, -0.28}, {0.0, -0.36}, {-0.38, -0.2}};
    for (size_t i = 0; i < std::size(spots); ++i)
        Sphere(cr, cx + spots[i][0] * w, rimY + spots[i][1] * h, h * 0.14, treats[i]);
    // The bowl is painted over the treats and hides those parts that hang below the rim.
    cairo_move_to(cr, w * 0.06, rimY);
    cairo_curve_to(cr, w * 0.1, h * 0.98, w * 0.9, h * 0.98, w * 0.94, rimY);
    cairo_close_path(cr);
    FillVertical(cr, rimY, h, 0xC89048, 0x6A4420);
    cairo_new_path(cr);
    for (int i = 1; i < 4; ++i) {
        const double y = rimY + i * (h * 0.42) / 4;
        // The weave lines get shorter towards the bottom, to follow the bowl's curve: at w = 100
        // they start 7.3, 11.3 and 18 pixels in from each side.
        const double inset = w * (0.06 + 0.04 * i * i / 3.0);
        cairo_move_to(cr, inset, y);
        cairo_line_to(cr, w - inset, y);
    }
    PowersStroke(cr, 0x4A2C10, 1.0, 0.6);
    EllipsePath(cr, cx, rimY, w * 0.44, h * 0.05);
    SetColor(cr, 0xE0B070);
    cairo_fill(cr);
}

void DrawClaw(cairo_t* cr, double w, double h, bool right)
{
    cairo_save(cr);
    if (right) {
        // The right claw is the left one turned to face the other way.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    const uint32_t shell = 0xD83A2A;
    // The arm from the left edge into the palm.
    cairo_move_to(cr, 0, h * 0.5);
    cairo_curve_to(cr, w * 0.15, h * 0.38, w * 0.3, h * 0.42, w * 0.42, h * 0.45);
    cairo_line_to(cr, w * 0.42, h * 0.7);
    cairo_curve_to(cr, w * 0.3, h * 0.72, w * 0.15, h * 0.7, 0, h * 0.66);
    cairo_close_path(cr);
    // Arm, palm, upper and lower pincer follow one pattern: fill, then an outline that clears the
    // path for the next part. Each part overlaps the one before, so the order hides the joints.
    FillVertical(cr, h * 0.38, h * 0.72, Lighten(shell, 0.2), Darken(shell, 0.35));
    PowersStroke(cr, Darken(shell, 0.6), 1.5);
    // The palm and the two pincers, open.
    EllipsePath(cr, w * 0.52, h * 0.56, w * 0.16, h * 0.22);
    FillVertical(cr, h * 0.34, h * 0.78, Lighten(shell, 0.25), Darken(shell, 0.3));
    PowersStroke(cr, Darken(shell, 0.6), 1.5);
    cairo_move_to(cr, w * 0.6, h * 0.42);
    cairo_curve_to(cr, w * 0.75, h * 0.1, w * 0.92, h * 0.08, w * 0.98, h * 0.2);
    cairo_curve_to(cr, w * 0.86, h * 0.22, w * 0.76, h * 0.32, w * 0.66, h * 0.5);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.08, h * 0.5, Lighten(shell, 0.3), shell);
    PowersStroke(cr, Darken(shell, 0.6), 1.5);
    cairo_move_to(cr, w * 0.62, h * 0.66);
    cairo_curve_to(cr, w * 0.76, h * 0.86, w * 0.9, h * 0.88, w * 0.96, h * 0.76);
    cairo_curve_to(cr, w * 0.84, h * 0.74, w * 0.74, h * 0.66, w * 0.66, h * 0.58);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.58, h * 0.9, shell, Darken(shell, 0.3));
    PowersStroke(cr, Darken(shell, 0.6), 1.5);
    // Teeth along the upper pincer's inner edge, and a shine on the palm.
    for (int i = 0; i < 3; ++i) {
        // The teeth move right and up in equal steps along the rising pincer: in a picture of 100
        // by 100 they start at 74,36, at 81,31 and at 88,26. The open triangles are closed by the
        // fill.
        const double x = w * (0.74 + i * 0.07), y = h * (0.36 - i * 0.05);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w * 0.02, y + h * 0.07);
        cairo_line_to(cr, x + w * 0.04, y - h * 0.01);
    }
    SetColor(cr, 0xFFF0E0);
    cairo_fill(cr);
    EllipsePath(cr, w * 0.48, h * 0.46, w * 0.05, h * 0.06);
    SetColor(cr, 0xFFFFFF, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace ZindleBundle
