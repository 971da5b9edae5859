/*
 * Gives the fixed size of each trophy-room picture by name and paints it as cairo vector art.
 * TrophyPicture looks a name up in the size tables and fills in a single-cel PictureSpec;
 * PaintTrophyArt runs the same lookup first, then picks a painter from the name, so a new picture
 * needs both a size and a branch. The painters share small fill helpers, draw from the origin into
 * the caller's w x h and rely on cairo's current path being empty when they start. The two room
 * painters also use fixed pixel positions that belong to their 1024 x 768 size.
 */
#include "tools/bundle/TrophyArt.h"

#include "Galvor/Foundation/GameCommon.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/PicturePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const uint32_t TROPHY_GOLD = 0xF2C14E;
const uint32_t SILVER = 0xC8D2E0;

struct Size {
    int w, h;
};

// Sizes follow the rooms' layout: a stage badge's mirrored twin hangs at the
// other side, so its width is what makes the pair symmetric.
const std::map<std::string, Size>& Sizes()
{
    // Built on the first call and shared by later ones. The eight paired rows of BADGE_SPOTS
    // depend on these widths: left x + right x + width is 1024, as in 14 + 793 + 217 for badge 00.
    // Changing a width without moving its spots breaks the symmetry.
    static const std::map<std::string, Size> TROPHY_SIZES = {
        {"TROPHYROOM", {1024, 768}},
        {"TR_QUORLS_TROPHYROOM_SCREEN", {1024, 768}},
        {"TR_BADGE00", {217, 110}},
        {"TR_BADGE01", {139, 120}},
        {"TR_BADGE02", {206, 90}},
        {"TR_BADGE03", {108, 110}},
        {"TR_BADGE04", {267, 90}},
        {"TR_BADGE05", {112, 64}},
        {"TR_BADGE06", {244, 110}},
        {"TR_BADGE07", {207, 100}},
        {"TR_BADGE08", {221, 120}},
        {"TR_BADGE09", {152, 110}},
        {"TR_BADGE10_TROPHY_STAGES", {130, 200}},
        {"TR_BADGE11_TROPHY_CHALLENGES", {130, 200}},
        {"TR_BADGE12_TROPHY_GRANDMASTER", {170, 290}},
        {"DLG_TROPHY_COVER", {464, 300}},
        {"DLG_TROPHY_ACED", {170, 140}},
        {"STORY_TROPHYREVEAL", {256, 256}},
        {"FEVERRAY", {40, 240}},
        {"TR_QUORLS_ADV", {209, 233}},
        {"TR_QUORLS_MASTER1", {79, 154}},
        {"TR_QUORLS_MASTER2", {170, 182}},
        {"TR_QUORLS_MASTER3", {94, 187}},
        {"TR_QUORLS_HOLE", {220, 60}},
        {"TR_QUORLS_TABLE_BOTTOM", {240, 80}},
        {"TR_QUORLS_SPOTLIGHT", {320, 320}},
        {"TR_QUORLS_SPEECH_TL", {48, 48}},
        {"TR_QUORLS_SPEECH_T", {48, 48}},
        {"TR_QUORLS_SPEECH_TR", {48, 48}},
        {"TR_QUORLS_SPEECH_L", {48, 48}},
        {"TR_QUORLS_SPEECH_C", {48, 48}},
        {"TR_QUORLS_SPEECH_R", {48, 48}},
        {"TR_QUORLS_SPEECH_BL", {48, 48}},
        {"TR_QUORLS_SPEECH_B", {48, 48}},
        {"TR_QUORLS_SPEECH_BR", {48, 48}},
        {"TR_QUORLS_SPEECH_LP", {36, 30}},
        {"TR_QUORLS_SPEECH_RP", {36, 30}},
        {"TR_QUORLS_SPEECH_TP", {30, 48}},
        {"TR_QUORLS_SPEECH_BP", {30, 36}},
    };
    return TROPHY_SIZES;
}

// Portrait sizes by character, from where each hangs and where its centre is.
const Size PORTRAIT_SIZES[11] = {{86, 142}, {96, 108}, {68, 130}, {82, 146}, {90, 162}, {58, 118},
                                 {88, 106}, {70, 138}, {86, 110}, {82, 144}, {74, 148}};

// Portrait positions of the Quorls room by character, for the empty frames.
const int PORTRAIT_SPOTS[11][2] = {{47, 380},  {717, 536}, {64, 578},  {190, 130}, {759, 118}, {187, 359},
                                   {296, 383}, {717, 356}, {217, 564}, {869, 359}, {905, 573}};

// Stage-badge positions of the base room, for their empty hooks.
const int BADGE_SPOTS[10][3] = {{14, 292, 793}, {5, 626, 880},  {200, 40, 618},  {130, 538, 786}, {152, 130, 605},
                                {12, 225, 900}, {390, 568, -1}, {172, 654, 645}, {3, 2, 800},     {436, 10, -1}};

// The gradient is anchored to y and y + h, so the two colours land exactly on the rectangle's top
// and bottom edges wherever it sits. Any path still open on entry would be filled along with it.
void FillGradient(cairo_t* cr, double x, double y, double w, double h, uint32_t top, uint32_t bottom)
{
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(fill, 0.0, top);
    AddStop(fill, 1.0, bottom);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

// A shiny metal fill across the shape's width.
cairo_pattern_t* MetalPattern(double x, double w, uint32_t rgb)
{
    // The caller owns the returned pattern and must destroy it. The axis is horizontal and spans x
    // to x + w, so x and w have to match the shape being filled for the bright band to fall 30% in
    // from its left.
    cairo_pattern_t* metal = cairo_pattern_create_linear(x, 0, x + w, 0);
    AddStop(metal, 0.0, Darken(rgb, 0.45));
    AddStop(metal, 0.3, Lighten(rgb, 0.55));
    AddStop(metal, 0.55, rgb);
    AddStop(metal, 1.0, Darken(rgb, 0.5));
    return metal;
}

// Works on the path the caller has just built. x and w only place the sheen and do not limit the
// fill.
void FillMetal(cairo_t* cr, double x, double w, uint32_t rgb)
{
    cairo_pattern_t* metal = MetalPattern(x, w, rgb);
    cairo_set_source(cr, metal);
    // The path is kept so that the stroke below can outline the same shape; that stroke then
    // clears it, which lets the next shape start without a joining line.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(metal);
    SetColor(cr, Darken(rgb, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A trophy cup filling the box: bowl, handles, stem and a stepped base; an
// emblem star on the bowl when starPoints > 0.
void DrawCup(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, int starPoints, bool handles)
{
    const double cx = x + w / 2;
    // With handles the bowl shrinks to leave them room. For the 130 x 200 cup of badge 10 the bowl
    // is 80.6 wide and runs from y 8 to y 100, the stem from there to 156, and the two base steps
    // end at 196.
    const double bowlW = handles ? w * 0.62 : w * 0.86;
    const double bowlTop = y + h * 0.04;
    const double bowlH = h * 0.46;
    // Handles first, so the bowl covers their ends.
    if (handles) {
        for (int side = -1; side <= 1; side += 2) {
            // The unit circle is added to the path under the scale, and the stroke comes after the
            // restore. That gives an elliptical handle with a line of even thickness; stroking
            // inside the scale would squash the line too. The other ellipses here are built the
            // same way.
            cairo_save(cr);
            cairo_translate(cr, cx + side * bowlW * 0.5, bowlTop + bowlH * 0.35);
            cairo_scale(cr, w * 0.2, bowlH * 0.32);
            cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
            cairo_restore(cr);
            SetColor(cr, Darken(rgb, 0.25));
            cairo_set_line_width(cr, std::max(3.0, w * 0.05));
            cairo_stroke(cr);
        }
    }
    cairo_move_to(cr, cx - bowlW / 2, bowlTop);
    cairo_line_to(cr, cx + bowlW / 2, bowlTop);
    cairo_curve_to(cr, cx + bowlW / 2, bowlTop + bowlH * 0.8, cx + bowlW * 0.2, bowlTop + bowlH, cx + w * 0.06,
                   bowlTop + bowlH);
    cairo_line_to(cr, cx - w * 0.06, bowlTop + bowlH);
    cairo_curve_to(cr, cx - bowlW * 0.2, bowlTop + bowlH, cx - bowlW / 2, bowlTop + bowlH * 0.8, cx - bowlW / 2,
                   bowlTop);
    cairo_close_path(cr);
    FillMetal(cr, cx - bowlW / 2, bowlW, rgb);
    // The rim's opening.
    cairo_save(cr);
    // Drawn after the bowl because this dark ellipse is centred on the bowl's top edge and has to
    // cover the outline there.
    cairo_translate(cr, cx, bowlTop);
    cairo_scale(cr, bowlW / 2, std::max(2.0, h * 0.025));
    cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
    cairo_restore(cr);
    SetColor(cr, Darken(rgb, 0.55));
    cairo_fill(cr);
    // Stem and base.
    const double stemTop = bowlTop + bowlH;
    const double baseTop = y + h * 0.78;
    cairo_rectangle(cr, cx - w * 0.06, stemTop, w * 0.12, baseTop - stemTop);
    FillMetal(cr, cx - w * 0.06, w * 0.12, rgb);
    cairo_save(cr);
    cairo_translate(cr, cx, stemTop + (baseTop - stemTop) * 0.45);
    cairo_scale(cr, w * 0.14, h * 0.025);
    cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
    cairo_restore(cr);
    FillMetal(cr, cx - w * 0.14, w * 0.28, rgb);
    RoundedRectPath(cr, cx - w * 0.3, baseTop, w * 0.6, h * 0.08, 3);
    FillMetal(cr, cx - w * 0.3, w * 0.6, rgb);
    RoundedRectPath(cr, cx - w * 0.4, baseTop + h * 0.08, w * 0.8, h * 0.12, 4);
    // The gradient starts at baseTop, above the lower step it fills, so the step itself begins
    // 0.08 / 0.22, about a third, of the way into the darkening.
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, baseTop, 0, y + h);
    AddStop(wood, 0.0, 0x5A3418);
    AddStop(wood, 1.0, 0x2A1408);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    RoundedRectPath(cr, cx - w * 0.18, baseTop + h * 0.105, w * 0.36, h * 0.06, 2);
    SetColor(cr, Lighten(TROPHY_GOLD, 0.2));
    cairo_fill(cr);
    // Zero leaves the bowl plain. The star is sized from the smaller of bowl width and height, so
    // it fits narrow and squat cups alike: 80.6 x 92 gives 21.0 and 8.9 for its two radii.
    if (starPoints > 0)
        DrawStar(cr, cx, bowlTop + bowlH * 0.42, std::min(bowlW, bowlH) * 0.26, std::min(bowlW, bowlH) * 0.11,
                 starPoints, Lighten(rgb, 0.75), 0.95);
    // A highlight down the bowl's left.
    cairo_move_to(cr, cx - bowlW * 0.3, bowlTop + bowlH * 0.1);
    cairo_curve_to(cr, cx - bowlW * 0.3, bowlTop + bowlH * 0.6, cx - bowlW * 0.15, bowlTop + bowlH * 0.8,
                   cx - bowlW * 0.05, bowlTop + bowlH * 0.85);
    SetColor(cr, 0xFFFFFF, 0.45);
    cairo_set_line_width(cr, std::max(2.0, w * 0.03));
    cairo_stroke(cr);
}

// A stage medal hanging from a ribbon: symmetric, since the room hangs each
// one a second time mirrored. Its pips count the stage.
void DrawMedal(cairo_t* cr, double w, double h, int stage)
{
    const uint32_t colour = static_cast<uint32_t>(Tando::GetColorForStage(stage, 0, true));
    // BaseRoom repeats this radius and centre to put a shadow behind each medal, so both places
    // must change together. A 217 x 110 badge gives r = 39.6 and cy = 67.4, which leaves 3 pixels
    // under the disc.
    const double r = std::min(w, h) * 0.36;
    const double cx = w / 2;
    const double cy = h - r - 3;
    // The ribbon, a V from the top edge.
    cairo_move_to(cr, cx - r * 1.1, 0);
    cairo_line_to(cr, cx - r * 0.25, 0);
    cairo_line_to(cr, cx + r * 0.35, cy);
    cairo_line_to(cr, cx - r * 0.35, cy);
    cairo_close_path(cr);
    cairo_move_to(cr, cx + r * 1.1, 0);
    cairo_line_to(cr, cx + r * 0.25, 0);
    cairo_line_to(cr, cx - r * 0.35, cy);
    cairo_line_to(cr, cx + r * 0.35, cy);
    cairo_close_path(cr);
    SetColor(cr, Darken(colour, 0.15));
    cairo_fill_preserve(cr);
    SetColor(cr, Darken(colour, 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Laurel leaves on both sides when the box is wide.
    if (w > h * 1.4) {
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < 5; ++i) {
                // The angle runs from 0.55 to 0.95 of a half turn, where the cosine is negative;
                // the -r below turns that into an outward distance from 0.24 r to 1.53 r.
                // Multiplying both the offset and the rotation by side makes the two sprays mirror
                // images. The disc, painted later, covers the innermost leaves.
                const double a = PI_D * (0.55 + 0.1 * i);
                const double lx = cx + side * std::cos(a) * -r * 1.55;
                const double ly = cy - std::sin(a) * r * 0.9 + r * 0.6;
                cairo_save(cr);
                cairo_translate(cr, lx, ly);
                cairo_rotate(cr, side * (0.6 - 0.25 * i));
                cairo_scale(cr, r * 0.34, r * 0.14);
                cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
                cairo_restore(cr);
                SetColor(cr, 0x5FA84A);
                cairo_fill(cr);
            }
        }
    }
    // The medal: a gold disc with the stage's enamel inside.
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    // The inner circle is shifted up and left, which puts the shine there instead of in the
    // centre. It stays inside the outer circle, so the gradient covers the whole disc.
    cairo_pattern_t* gold = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    AddStop(gold, 0.0, Lighten(TROPHY_GOLD, 0.6));
    AddStop(gold, 0.7, TROPHY_GOLD);
    AddStop(gold, 1.0, Darken(TROPHY_GOLD, 0.45));
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    // At 0.74 r the enamel leaves the outer quarter of the gold showing as a rim.
    cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * PI_D);
    cairo_pattern_t* enamel = cairo_pattern_create_radial(cx, cy - r * 0.3, r * 0.1, cx, cy, r * 0.74);
    AddStop(enamel, 0.0, Lighten(colour, 0.4));
    AddStop(enamel, 1.0, Darken(colour, 0.35));
    cairo_set_source(cr, enamel);
    cairo_fill(cr);
    cairo_pattern_destroy(enamel);
    // Stages count from zero, so stage 0 shows one pip.
    const int pips = stage + 1;
    for (int i = 0; i < pips; ++i) {
        // Starts at the top and goes clockwise, as y points down. Even spacing from the top keeps
        // the ring the same when mirrored.
        const double a = -PI_D / 2 + 2 * PI_D * i / pips;
        // A single pip goes in the centre, since a ring of one would sit off to the top.
        const double pr = pips == 1 ? 0.0 : r * 0.42;
        // More than six pips are drawn smaller to keep them apart. Stage 9 has ten on a disc of
        // radius 39.6, with centres about 10.3 apart, so the size drops from 5.9 to 4.4.
        DrawPeg(cr, cx + std::cos(a) * pr, cy + std::sin(a) * pr, std::max(2.5, r * (pips > 6 ? 0.11 : 0.15)), 0xFFFFFF,
                false);
    }
}

// The stage badge that hangs alone under the aced trophy's place: a ribbon
// banner with the stage's pips, which the aced trophy later stands on.
void DrawBanner(cairo_t* cr, double w, double h, int stage)
{
    const uint32_t colour = static_cast<uint32_t>(Tando::GetColorForStage(stage, 0, true));
    // The band takes only the lower part of the box and leaves the upper 55% transparent. At 244 x
    // 110 it runs from y 60.5 to about 100, and the tails reach down to about 106.
    const double top = h * 0.55;
    const double bh = h * 0.36;
    // The ribbon's folded tails.
    for (int side = -1; side <= 1; side += 2) {
        const double x = side < 0 ? 0 : w;
        cairo_move_to(cr, x, top + bh * 0.2);
        // Subtracting side * width moves inward from either edge. The point at 0.05 w, halfway
        // down the tail, cuts the fork in its end; the inner end reaches 0.14 w so that the band,
        // which starts at 0.1 w and is drawn later, overlaps it.
        cairo_line_to(cr, x - side * w * 0.14, top + bh * 0.2);
        cairo_line_to(cr, x - side * w * 0.14, top + bh * 1.15);
        cairo_line_to(cr, x, top + bh * 1.15);
        cairo_line_to(cr, x - side * w * 0.05, top + bh * 0.67);
        cairo_close_path(cr);
        SetColor(cr, Darken(colour, 0.35));
        cairo_fill(cr);
    }
    RoundedRectPath(cr, w * 0.1, top, w * 0.8, bh, 4);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, top, 0, top + bh);
    AddStop(band, 0.0, Lighten(colour, 0.3));
    AddStop(band, 1.0, Darken(colour, 0.2));
    cairo_set_source(cr, band);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(band);
    SetColor(cr, TROPHY_GOLD);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const int pips = stage + 1;
    for (int i = 0; i < pips; ++i) {
        // Centres the row on the band. Seven pips get offsets of -3 to 3 steps of 23.8 pixels, so
        // at width 244 they span x 51 to 193. Dividing by 2.0 keeps the half step that an even
        // count needs.
        const double px = w / 2 + (i - (pips - 1) / 2.0) * bh * 0.6;
        DrawPeg(cr, px, top + bh / 2, bh * 0.2, 0xFFFFFF, false);
    }
}

// Shared by both rooms. It paints the whole box, so it has to come before everything else in a
// room.
void DrawWall(cairo_t* cr, double w, double h, uint32_t top, uint32_t bottom, uint32_t panel)
{
    FillGradient(cr, 0, 0, w, h, top, bottom);
    // Wainscot panels along the lower wall.
    for (int i = 0; i < 8; ++i) {
        // Eight equal cells lie between 12-pixel margins, and each panel gives up 6 pixels on both
        // sides. At width 1024 a cell is 125 wide, its panel 113, and the first panel starts at x
        // 18.
        RoundedRectPath(cr, 12 + i * (w - 24) / 8 + 6, h * 0.86, (w - 24) / 8 - 12, h * 0.1, 6);
        SetColor(cr, panel, 0.5);
        cairo_fill_preserve(cr);
        SetColor(cr, Darken(panel, 0.5), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, h * 0.84, w, 4);
    SetColor(cr, Darken(panel, 0.4));
    cairo_fill(cr);
}

// Paints from back to front: wall, glow, case, gleams, hooks, floor. The case and badge spots are
// fixed pixels while the wall, glow and floor scale with w and h, so another size would pull them
// apart.
void BaseRoom(cairo_t* cr, double w, double h)
{
    DrawWall(cr, w, h, 0x3A2414, 0x1C0E06, 0x6A4424);
    // A soft light over the middle of the room.
    DrawGlow(cr, w / 2, h * 0.45, h * 0.55, 0xFFD890, 0.25);
    // The trophy case in the middle.
    RoundedRectPath(cr, 270, 190, 484, 320, 10);
    SetColor(cr, 0x2A160A);
    cairo_fill_preserve(cr);
    SetColor(cr, 0xB08040);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    FillGradient(cr, 282, 202, 460, 296, 0x3C2A20, 0x24160C);
    for (double shelfY : {490.0, 496.0}) {
        cairo_rectangle(cr, 280, shelfY, 464, 6);
        // The two strips make one shelf: the lighter one at 490 is its top face, the darker one at
        // 496 its front edge.
        SetColor(cr, shelfY < 492 ? 0x8A5A2A : 0x4A2A10);
        cairo_fill(cr);
    }
    // Glass: a few diagonal gleams.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 300 + i * 150, 500);
        cairo_line_to(cr, 360 + i * 150, 205);
        SetColor(cr, 0xFFFFFF, 0.06);
        cairo_set_line_width(cr, 18);
        cairo_stroke(cr);
    }
    // A brass hook for every stage badge, on both sides where they pair.
    for (const auto& spot : BADGE_SPOTS) {
        // The spot's distance from the start of the array is its badge number, so the rows must
        // stay in badge order.
        if (&spot - BADGE_SPOTS == 6)
            continue; // the banner hangs on nothing
        for (int side = 0; side < 2; ++side) {
            const int x = side == 0 ? spot[0] : spot[2];
            // A right-hand x of -1 means the badge has no twin. Row 6 was skipped above, so row 9
            // is the one that ends here, with a single hook on the left.
            if (x < 0)
                continue;
            // at() throws if a row has no size entry. The fixed "0" in the name suits single
            // digits only; an eleventh row would ask for "TR_BADGE010".
            const Size size = Sizes().at("TR_BADGE0" + std::to_string(&spot - BADGE_SPOTS));
            const double cx = x + size.w / 2.0;
            const double r = std::min(size.w, size.h) * 0.36;
            // The same sums as in DrawMedal, moved to the badge's spot. Badge 00 gets its left
            // shadow at x 122.5 and y 359.4 and the right one at x 901.5, as far from the other
            // wall.
            const double cy = spot[1] + size.h - r - 3;
            cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
            SetColor(cr, 0x000000, 0.25);
            cairo_fill(cr);
            cairo_arc(cr, cx, spot[1] + 4, 4, 0, 2 * PI_D);
            SetColor(cr, 0xC8A040);
            cairo_fill(cr);
        }
    }
    // The floor.
    FillGradient(cr, 0, h * 0.96, w, h * 0.04, 0x4A2A14, 0x24140A);
}

// As in the base room, the shelf, frames and table are in fixed pixels for 1024 x 768.
void QuorlsRoom(cairo_t* cr, double w, double h)
{
    DrawWall(cr, w, h, 0x2E1A4A, 0x120820, 0x5A3A8A);
    DrawGlow(cr, w / 2, h * 0.35, h * 0.5, 0xD0A0FF, 0.18);
    // The high shelf of the three master trophies.
    RoundedRectPath(cr, 330, 206, 380, 16, 4);
    SetColor(cr, 0x7A4A2A);
    cairo_fill_preserve(cr);
    SetColor(cr, 0x3A200E);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int x : {350, 680}) {
        cairo_move_to(cr, x, 222);
        cairo_line_to(cr, x + 10, 250);
        cairo_line_to(cr, x + 20, 222);
        SetColor(cr, 0x3A200E);
        cairo_fill(cr);
    }
    // Empty frames where the portraits will hang.
    for (int k = 0; k < 11; ++k) {
        const Size size = PORTRAIT_SIZES[k];
        // The frame lies 3 pixels inside the portrait's box, and its 3-pixel line reaches out by
        // half of that, so a portrait placed at the same spot covers it completely.
        RoundedRectPath(cr, PORTRAIT_SPOTS[k][0] + 3, PORTRAIT_SPOTS[k][1] + 3, size.w - 6, size.h - 6, 6);
        SetColor(cr, 0x000000, 0.3);
        cairo_fill_preserve(cr);
        SetColor(cr, 0x8A6AB0, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The table the adventure trophy rises through.
    cairo_save(cr);
    cairo_translate(cr, 515, 528);
    cairo_scale(cr, 128, 16);
    cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
    cairo_restore(cr);
    SetColor(cr, 0x8A5A3A);
    cairo_fill(cr);
    // Painted after the table top so that it hides the ellipse's lower half between x 395 and 635.
    // TableBottom uses the same two wood gradient colours and the same top colour; change them in
    // both or the overlay will stand out from the table.
    FillGradient(cr, 395, 528, 240, 72, 0x6A3A1E, 0x2A140A);
    for (int x : {405, 605})
        FillGradient(cr, x, 600, 20, 90, 0x5A3018, 0x20100A);
}

void TrophyCover(cairo_t* cr, double w, double h)
{
    // A drawn curtain hides the case until the trophies are earned.
    for (int i = 0; i < 8; ++i) {
        const double x = i * w / 8;
        cairo_pattern_t* fold = cairo_pattern_create_linear(x, 0, x + w / 8, 0);
        AddStop(fold, 0.0, 0x5A0C14);
        AddStop(fold, 0.5, 0xB02A34);
        AddStop(fold, 1.0, 0x5A0C14);
        // The extra pixel overlaps the next fold so that no hairline shows between two antialiased
        // edges. A cairo gradient continues its end colour past its end, and that matches the next
        // fold's first colour.
        cairo_rectangle(cr, x, 0, w / 8 + 1, h);
        cairo_set_source(cr, fold);
        cairo_fill(cr);
        cairo_pattern_destroy(fold);
    }
    cairo_rectangle(cr, 0, 0, w, 18);
    SetColor(cr, TROPHY_GOLD);
    cairo_fill(cr);
    // A padlock in the middle.
    const double cx = w / 2, cy = h / 2 + 10;
    // With y pointing down, the arc from half a turn to a full turn is the upper half of the
    // circle. The lock's body is drawn afterwards from the same height and covers the lower ends
    // of this shackle.
    cairo_arc(cr, cx, cy - 22, 20, PI_D, 2 * PI_D);
    cairo_set_line_width(cr, 8);
    SetColor(cr, SILVER);
    cairo_stroke(cr);
    RoundedRectPath(cr, cx - 32, cy - 22, 64, 50, 8);
    FillMetal(cr, cx - 32, 64, TROPHY_GOLD);
    cairo_arc(cr, cx, cy, 6, 0, 2 * PI_D);
    SetColor(cr, 0x201008);
    cairo_fill(cr);
}

void AcedTrophy(cairo_t* cr, double w, double h)
{
    // The glow goes first, behind the cup. The cup takes the middle 60% of the width and leaves
    // the sides to the outer stars: at 170 x 140 these sit 61 pixels from the centre and 10 lower
    // than the middle one.
    DrawGlow(cr, w / 2, h * 0.4, h * 0.45, 0xFFE070, 0.5);
    DrawCup(cr, w * 0.2, 0, w * 0.6, h, TROPHY_GOLD, 5, true);
    // Three small stars over the cup: every level aced.
    for (int i = -1; i <= 1; ++i)
        DrawStar(cr, w / 2 + i * w * 0.36, h * 0.2 + std::abs(i) * 10, 11, 5, 5, 0xFFF4B0, 1.0);
}

void TrophyReveal(cairo_t* cr, double w, double h)
{
    // A bright ring: drawn flattened and spinning, it is the halo under a
    // rising trophy.
    const double cx = w / 2, cy = h / 2;
    // Everything inside the start circle takes the first stop, which is fully transparent, so the
    // centre stays open. The brightest stop falls at 0.25 w + 0.55 * 0.25 w, about 99 pixels out
    // at width 256, close to the sparks at 102.
    cairo_pattern_t* ring = cairo_pattern_create_radial(cx, cy, w * 0.25, cx, cy, w * 0.5);
    AddStop(ring, 0.0, 0xFFFFFF, 0.0);
    AddStop(ring, 0.55, 0xFFF0B0, 0.9);
    AddStop(ring, 0.75, 0xFFC040, 0.5);
    AddStop(ring, 1.0, 0xFF8000, 0.0);
    cairo_arc(cr, cx, cy, w / 2, 0, 2 * PI_D);
    cairo_set_source(cr, ring);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * PI_D * i / 12;
        DrawGlow(cr, cx + std::cos(a) * w * 0.4, cy + std::sin(a) * h * 0.4, w * 0.06, 0xFFFFFF, 0.9);
    }
}

void FeverRay(cairo_t* cr, double w, double h)
{
    // A beam of light, brightest in its middle and fading up and to its sides.
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(across, 0.0, 0xFFFFFF, 0.0);
    AddStop(across, 0.5, 0xFFFFFF, 1.0);
    AddStop(across, 1.0, 0xFFFFFF, 0.0);
    cairo_pattern_t* up = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(up, 0.0, 0xFFFFFF, 0.0);
    AddStop(up, 0.6, 0xFFFFFF, 0.8);
    AddStop(up, 1.0, 0xFFFFFF, 1.0);
    // Cairo has no gradient that varies in two directions this way, so the sideways one is drawn
    // into a group and the upward one is used as its mask, which multiplies the alphas. In a 40 x
    // 240 ray, the point at x 10, y 72 gets 0.5 * 0.4 = 0.2.
    cairo_push_group(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, across);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    // The mask reaches past the box, but the group is transparent out there, so nothing is painted
    // outside it.
    cairo_mask(cr, up);
    cairo_pattern_destroy(across);
    cairo_pattern_destroy(up);
}

// The character counts from zero here, while the numbers in the picture names count from one.
void Portrait(cairo_t* cr, double w, double h, int character)
{
    const uint32_t colour = static_cast<uint32_t>(Tando::GetColorForCharacter(character, 0, false));
    RoundedRectPath(cr, 0, 0, w, h, 8);
    cairo_pattern_t* frame = MetalPattern(0, w, TROPHY_GOLD);
    cairo_set_source(cr, frame);
    cairo_fill(cr);
    cairo_pattern_destroy(frame);
    // Nine percent of the width, but at least 6 pixels. Of the listed sizes, the 58-wide portrait
    // is the one that meets the minimum, since 9% would be 5.2.
    const double inset = std::max(6.0, w * 0.09);
    RoundedRectPath(cr, inset, inset, w - 2 * inset, h - 2 * inset, 4);
    cairo_pattern_t* back = cairo_pattern_create_radial(w / 2, h * 0.35, 4, w / 2, h / 2, h * 0.7);
    AddStop(back, 0.0, Lighten(colour, 0.5));
    AddStop(back, 1.0, Darken(colour, 0.55));
    cairo_set_source(cr, back);
    cairo_fill(cr);
    cairo_pattern_destroy(back);
    cairo_save(cr);
    RoundedRectPath(cr, inset, inset, w - 2 * inset, h - 2 * inset, 4);
    cairo_clip(cr);
    // The figure's box is as tall as the opening but starts 0.06 h lower, so whatever falls in its
    // lowest strip is cut off by the clip. The restore below lifts the clip and the shift
    // together.
    cairo_translate(cr, inset, inset + h * 0.06);
    DrawFigurePicture(cr, w - 2 * inset, h - 2 * inset, character);
    cairo_restore(cr);
}

void Hole(cairo_t* cr, double w, double h)
{
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
    cairo_restore(cr);
    // Made after the restore, so the gradient stays round while the hole is flat. At 220 x 60 the
    // top and bottom edges are just 30 pixels from the centre and remain near black; the violet
    // rim shows towards the left and right ends.
    cairo_pattern_t* depth = cairo_pattern_create_radial(w / 2, h * 0.6, 2, w / 2, h / 2, w / 2);
    AddStop(depth, 0.0, 0x000000);
    AddStop(depth, 0.8, 0x100818);
    AddStop(depth, 1.0, 0x4A2A6A);
    cairo_set_source(cr, depth);
    cairo_fill(cr);
    cairo_pattern_destroy(depth);
}

void TableBottom(cairo_t* cr, double w, double h)
{
    // The table's front, drawn over the trophy while it rises.
    FillGradient(cr, 0, 7, w, h - 7, 0x6A3A1E, 0x2A140A);
    cairo_save(cr);
    cairo_translate(cr, w / 2, 7);
    cairo_scale(cr, w / 2, 7);
    // Half a turn from zero is the lower half of the ellipse, which gives the table top's front
    // lip, hanging from y 7 to 14 over the wood. The 7 rows above it stay transparent.
    cairo_arc(cr, 0, 0, 1.0, 0, PI_D);
    cairo_restore(cr);
    SetColor(cr, 0x8A5A3A);
    cairo_fill(cr);
    for (int i = 1; i < 4; ++i) {
        cairo_rectangle(cr, 0, 7 + i * (h - 7) / 4, w, 2);
        SetColor(cr, 0x1A0A04, 0.4);
        cairo_fill(cr);
    }
}

void Spotlight(cairo_t* cr, double w, double h)
{
    // White where it darkens: the room tints it; the middle stays clear.
    cairo_pattern_t* hole = cairo_pattern_create_radial(w / 2, h / 2, w * 0.3, w / 2, h / 2, w * 0.5);
    AddStop(hole, 0.0, 0xFFFFFF, 0.0);
    AddStop(hole, 1.0, 0xFFFFFF, 1.0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, hole);
    cairo_fill(cr);
    cairo_pattern_destroy(hole);
}

const uint32_t BUBBLE_FILL = 0xFBF8FF;
const uint32_t BUBBLE_EDGE = 0x494A8F;

// One piece of the speech bubble's nine-part frame: the whole bubble is a
// rounded rectangle of 3 x 3 cells; a piece is its cell. Edges and the centre
// stretch. The outline sits well inside the outer cells, with a soft shadow
// round it, so text may reach into them.
void SpeechPiece(cairo_t* cr, double w, double h, int col, int row)
{
    const double inset = std::min(w, h) / 4;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // Draws the whole bubble shifted so that the wanted cell lands on the box, and the clip drops
    // the rest. Lines meet across pieces because all nine share one size. With 48-pixel cells the
    // inset is 12 and the corner radius 24, so the curve ends at 36, inside the corner cell, and
    // edge pieces hold straight lines that can stretch.
    cairo_translate(cr, -col * w, -row * h);
    // Three faint layers, largest first, overlap to a shadow that darkens towards the bubble. It
    // leans right and down: with 48-pixel cells the largest spans 8 to 136 across and 10 to 138
    // down, still inside the 144-pixel whole.
    for (int i = 3; i >= 1; --i) {
        RoundedRectPath(cr, inset - i * 2 + 2, inset - i * 2 + 4, w * 3 - 2 * inset + i * 4 - 4,
                        h * 3 - 2 * inset + i * 4 - 4, std::min(w, h) * 0.5 + i * 2);
        SetColor(cr, 0x000000, 0.08);
        cairo_fill(cr);
    }
    RoundedRectPath(cr, inset, inset, w * 3 - 2 * inset, h * 3 - 2 * inset, std::min(w, h) * 0.5);
    SetColor(cr, BUBBLE_FILL);
    cairo_fill_preserve(cr);
    SetColor(cr, BUBBLE_EDGE);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The pointer: a triangle whose tip is at the side named, its base open
// where it joins the bubble.
void SpeechPointer(cairo_t* cr, double w, double h, char side)
{
    double tip[2], a[2], b[2];
    switch (side) {
    case 'L': tip[0] = 1, tip[1] = h - 2, a[0] = w, a[1] = 2, b[0] = w, b[1] = h * 0.75; break;
    case 'R': tip[0] = w - 1, tip[1] = h - 2, a[0] = 0, a[1] = 2, b[0] = 0, b[1] = h * 0.75; break;
    case 'T': tip[0] = 2, tip[1] = 1, a[0] = w * 0.25, a[1] = h, b[0] = w - 2, b[1] = h; break;
    // Serves 'B' and any other letter. The tip leans to the left, as it does for 'T': in a 30 x 36
    // box it is at (2, 35), under a base from x 7.5 to 28.
    default: tip[0] = 2, tip[1] = h - 1, a[0] = w * 0.25, a[1] = 0, b[0] = w - 2, b[1] = 0; break;
    }
    cairo_move_to(cr, a[0], a[1]);
    cairo_line_to(cr, tip[0], tip[1]);
    cairo_line_to(cr, b[0], b[1]);
    SetColor(cr, BUBBLE_FILL);
    // The path is left unclosed: the fill closes it by itself, but the stroke draws just the two
    // sides and leaves the base without a line.
    cairo_fill_preserve(cr);
    SetColor(cr, BUBBLE_EDGE);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

} // namespace

// Returns false and leaves design untouched for a name it does not know, so a caller can try other
// sources.
bool TrophyPicture(const std::string& shortName, PictureSpec& design)
{
    Size size{0, 0};
    auto it = Sizes().find(shortName);
    if (it != Sizes().end()) {
        size = it->second;
    } else if (shortName.compare(0, 18, "TR_QUORLS_PORTRAIT") == 0) {
        // The number starts one character after the 18-character prefix and counts from one: 3
        // picks PORTRAIT_SIZES[2], 68 x 130. Text that is not a number reads as 0 and is refused
        // below.
        const int number = std::atoi(shortName.c_str() + 19);
        if (number < 1 || number > 11)
            return false;
        size = PORTRAIT_SIZES[number - 1];
    } else {
        return false;
    }
    design.mStyle = PictureStyle::ARTWORK;
    design.mWidth = size.w;
    design.mHeight = size.h;
    // One row and one column: these pictures have a single cel and no animation.
    design.mRows = 1;
    design.mCols = 1;
    return true;
}

// Returns true once something has been painted. The spec is fetched just to check the name; the
// drawing follows the w and h passed in.
bool PaintTrophyArt(const std::string& name, cairo_t* cr, double w, double h)
{
    PictureSpec known;
    if (!TrophyPicture(name, known))
        return false;
    if (name == "TROPHYROOM") {
        BaseRoom(cr, w, h);
    } else if (name == "TR_QUORLS_TROPHYROOM_SCREEN") {
        QuorlsRoom(cr, w, h);
    } else if (name.compare(0, 8, "TR_BADGE") == 0) {
        // atoi stops at the first character that is not a digit, so "10_TROPHY_STAGES" gives 10,
        // and it reads "08" as decimal 8. Badge 6 has to be tested before the range below 10, or
        // it would become a medal.
        const int index = std::atoi(name.c_str() + 8);
        if (index == 6)
            DrawBanner(cr, w, h, index);
        else if (index < 10)
            DrawMedal(cr, w, h, index);
        else if (index == 10)
            DrawCup(cr, 0, 0, w, h, SILVER, 0, true);
        else if (index == 11)
            DrawCup(cr, 0, 0, w, h, TROPHY_GOLD, 4, true);
        else
            DrawCup(cr, 0, 0, w, h, TROPHY_GOLD, 5, true);
    } else if (name == "DLG_TROPHY_COVER") {
        TrophyCover(cr, w, h);
    } else if (name == "DLG_TROPHY_ACED") {
        AcedTrophy(cr, w, h);
    } else if (name == "STORY_TROPHYREVEAL") {
        TrophyReveal(cr, w, h);
    } else if (name == "FEVERRAY") {
        FeverRay(cr, w, h);
    } else if (name == "TR_QUORLS_ADV") {
        // Its base stands on the table top; the rest of the box is shadow.
        DrawSoftShadow(cr, w / 2, h * 0.9, w * 0.4, h * 0.05, 0.5);
        // The cup is shortened to 0.86 h, which puts its foot at about 0.84 h, just above the
        // shadow's centre at 0.9 h.
        DrawCup(cr, 0, 0, w, h * 0.86, TROPHY_GOLD, 5, true);
    } else if (name == "TR_QUORLS_MASTER1") {
        DrawCup(cr, 0, 0, w, h, 0xF8E070, 5, false);
    } else if (name == "TR_QUORLS_MASTER2") {
        DrawCup(cr, 0, 0, w, h, 0xE0904A, 4, true);
    } else if (name == "TR_QUORLS_MASTER3") {
        DrawCup(cr, 0, 0, w, h, SILVER, 0, false);
    } else if (name.compare(0, 18, "TR_QUORLS_PORTRAIT") == 0) {
        // Turns the name's number into a character from 0 to 10. TrophyPicture has already refused
        // numbers outside 1 to 11, so the clamp changes nothing for names that get here.
        Portrait(cr, w, h, std::clamp(std::atoi(name.c_str() + 19) - 1, 0, 10));
    } else if (name == "TR_QUORLS_HOLE") {
        Hole(cr, w, h);
    } else if (name == "TR_QUORLS_TABLE_BOTTOM") {
        TableBottom(cr, w, h);
    } else if (name == "TR_QUORLS_SPOTLIGHT") {
        Spotlight(cr, w, h);
    } else if (name.compare(0, 16, "TR_QUORLS_SPEECH") == 0) {
        // Column first, then row, in the order SpeechPiece takes them.
        static const std::map<std::string, std::pair<int, int>> CELLS = {
            {"TL", {0, 0}}, {"T", {1, 0}},  {"TR", {2, 0}}, {"L", {0, 1}},  {"C", {1, 1}},
            {"R", {2, 1}},  {"BL", {0, 2}}, {"B", {1, 2}},  {"BR", {2, 2}},
        };
        // Skips the 16-character prefix and its underscore. The nine cell names are tried first;
        // what remains are two-letter names ending in P, whose first letter is the pointer's side,
        // so "LP" draws the left one.
        const std::string piece = name.substr(17);
        auto cell = CELLS.find(piece);
        if (cell != CELLS.end())
            SpeechPiece(cr, w, h, cell->second.first, cell->second.second);
        else if (piece.size() == 2 && piece[1] == 'P')
            SpeechPointer(cr, w, h, piece[0]);
        else
            return false;
    } else {
        return false;
    }
    return true;
}

} // namespace ZindleBundle
