#include "tools/bundle/BoardArt.h"

#include <cmath>

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/ScreenLayoutValues.h"

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const uint32_t STEEL = 0x8A93A8;
const uint32_t BRASS = 0xC8A040;

// The board draws a launcher cel centred 101 pixels from the pivot along the
// aim, and the loaded ball 125 pixels out. A cel twice that tall hangs from
// the pivot at the middle of its top edge, so the arm can reach back into the
// socket of the plate behind it; the breech starts 65 out, and the barrel
// runs from there to the ball, which rests in its mouth.
constexpr int PIVOT_TO_CENTRE = ScreenLayout::CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1;
constexpr int CEL_H = 2 * PIVOT_TO_CENTRE;
const double BREECH_Y = 65.0;
const double MUZZLE_Y = BREECH_Y + 56.0;
const double BALL_Y = BREECH_Y + 60.0;
// The arm starts inside the socket's ring (radius 44 round the pivot).
const double ARM_TOP = 24.0;

const ArtworkSize SIZES[] = {
    {"IP_SHOOTER", 64, 3 * CEL_H, 3, 1}, // resting, cocked, firing; barrel down
    {"GUIDERECT", 16, 8, 1, 1},          // one dash of the dotted arc, along x
    {"GUIDERECT2", 8, 32, 1, 1},         // the ribbon's cross-section, top to bottom
    {"LEVEL_CATCHERA", 128, 40, 1, 1},   // the bucket, 100 units wide
    {"LEVEL_CATCHERB", 156, 40, 1, 1},   // a fever bucket, 120 units wide
    {"LEVEL_CATCHERCOVER", 128, 12, 1, 1},
    {"LEVEL_LEFTBUMPER", 72, 36, 1, 1}, // a pyramid bumper, 56 by 28 units
    {"LEVEL_RIGHTBUMPER", 72, 36, 1, 1},
};

// The barrel, drawn `back` pixels nearer the pivot than at rest.
void Barrel(cairo_t* cr, double w, double back)
{
    const double cx = w / 2;
    const double top = BREECH_Y + 1.0 - back;
    const double muzzle = MUZZLE_Y - back;
    // The arm from the socket to the breech: it slides with the recoil.
    cairo_pattern_t* arm = cairo_pattern_create_linear(cx - 7, 0, cx + 7, 0);
    AddStop(arm, 0.0, Darken(STEEL, 0.7));
    AddStop(arm, 0.45, Darken(STEEL, 0.2));
    AddStop(arm, 1.0, Darken(STEEL, 0.75));
    cairo_set_source(cr, arm);
    RoundedRectPath(cr, cx - 7, ARM_TOP - back, 14, top + 8 - (ARM_TOP - back), 6);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(arm);
    SetColor(cr, Darken(STEEL, 0.8), 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Breech: a block that joins the arm.
    cairo_pattern_t* dark = cairo_pattern_create_linear(cx - 16, 0, cx + 16, 0);
    AddStop(dark, 0.0, Darken(STEEL, 0.65));
    AddStop(dark, 0.4, Darken(STEEL, 0.15));
    AddStop(dark, 1.0, Darken(STEEL, 0.7));
    cairo_set_source(cr, dark);
    RoundedRectPath(cr, cx - 16, top, 32, 16, 5);
    cairo_fill(cr);
    cairo_pattern_destroy(dark);
    // Tapered barrel.
    cairo_move_to(cr, cx - 12.5, top + 8);
    cairo_line_to(cr, cx + 12.5, top + 8);
    cairo_line_to(cr, cx + 10, muzzle - 4);
    cairo_line_to(cr, cx - 10, muzzle - 4);
    cairo_close_path(cr);
    cairo_pattern_t* metal = cairo_pattern_create_linear(cx - 13, 0, cx + 13, 0);
    AddStop(metal, 0.0, Darken(STEEL, 0.55));
    AddStop(metal, 0.35, Lighten(STEEL, 0.55));
    AddStop(metal, 0.55, STEEL);
    AddStop(metal, 1.0, Darken(STEEL, 0.6));
    cairo_set_source(cr, metal);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(metal);
    SetColor(cr, Darken(STEEL, 0.75), 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Bands, and the muzzle ring the ball sits in.
    for (double band : {0.3, 0.62}) {
        const double by = top + 8 + (muzzle - 12 - top) * band;
        DrawBrick(cr, cx - 13.5, by - 2.5, 27, 5, Darken(BRASS, 0.1), false);
    }
    DrawBrick(cr, cx - 14, muzzle - 7, 28, 7, BRASS, false);
}

void LauncherCel(cairo_t* cr, double w, double h, int cel)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    if (cel == 0) {
        Barrel(cr, w, 0.0);
    } else if (cel == 1) {
        // Cocked: drawn back, the ball held in the glowing mouth (the board
        // does not draw the loaded ball over this cel).
        Barrel(cr, w, 3.0);
        DrawGlow(cr, w / 2, BALL_Y - 3, 15, 0xFFE070, 0.7);
        DrawBall(cr, w / 2, BALL_Y - 3, 9.5);
    } else {
        // Firing: recoiled, with the flash at the mouth.
        Barrel(cr, w, 2.0);
        DrawGlow(cr, w / 2, BALL_Y + 2, 20, 0xFFD040, 0.9);
        DrawGlow(cr, w / 2, BALL_Y + 2, 10, 0xFFFFFF, 0.9);
        SetColor(cr, 0xFFF0B0, 0.85);
        for (int i = -2; i <= 2; ++i) {
            const double a = PI_D / 2 + i * 0.38;
            cairo_move_to(cr, w / 2 + std::cos(a) * 6, BALL_Y + std::sin(a) * 6);
            cairo_line_to(cr, w / 2 + std::cos(a - 0.08) * 16, BALL_Y + std::sin(a - 0.08) * 16);
            cairo_line_to(cr, w / 2 + std::cos(a + 0.08) * 16, BALL_Y + std::sin(a + 0.08) * 16);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// White, so the guide's colour tints it; soft at the ends and edges.
void GuideDash(cairo_t* cr, double w, double h)
{
    RoundedRectPath(cr, 1, 0.5, w - 2, h - 1, (h - 1) / 2);
    SetColor(cr, 0xFFFFFF, 0.45);
    cairo_fill(cr);
    RoundedRectPath(cr, 3, 2, w - 6, h - 4, (h - 4) / 2);
    SetColor(cr, 0xFFFFFF, 1.0);
    cairo_fill(cr);
}

// The ribbon stretches the middle column across its width: bright in the
// middle, fading to nothing at both edges.
void RibbonStrip(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(across, 0.0, 0xFFFFFF, 0.0);
    AddStop(across, 0.3, 0xFFFFFF, 0.55);
    AddStop(across, 0.5, 0xFFFFFF, 1.0);
    AddStop(across, 0.7, 0xFFFFFF, 0.55);
    AddStop(across, 1.0, 0xFFFFFF, 0.0);
    cairo_set_source(cr, across);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
}

// The dark opening just under a bucket's lip, deepest at its back and
// taking the body's colour towards the front.
void BucketMouth(cairo_t* cr, double cx, double lipY, double rx, double ry, uint32_t deep, uint32_t body)
{
    EllipsePath(cr, cx, lipY + 0.5, rx, ry);
    cairo_pattern_t* inside = cairo_pattern_create_linear(0, lipY - 4, 0, lipY + 4);
    AddStop(inside, 0.0, deep);
    AddStop(inside, 1.0, Darken(body, 0.75));
    cairo_set_source(cr, inside);
    cairo_fill(cr);
    cairo_pattern_destroy(inside);
}

// An open brass bucket seen from the front and a little above: the dark
// opening under the lip, the body narrowing to its foot.
void Bucket(cairo_t* cr, double w, double h)
{
    const double lipY = 7.0;
    cairo_move_to(cr, 3, lipY);
    cairo_line_to(cr, w - 3, lipY);
    cairo_line_to(cr, w - 13, h - 4);
    cairo_curve_to(cr, w - 14, h - 1, w - 16, h - 0.5, w - 19, h - 0.5);
    cairo_line_to(cr, 19, h - 0.5);
    cairo_curve_to(cr, 16, h - 0.5, 14, h - 1, 13, h - 4);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(body, 0.0, Darken(BRASS, 0.5));
    AddStop(body, 0.3, Lighten(BRASS, 0.35));
    AddStop(body, 0.45, BRASS);
    AddStop(body, 1.0, Darken(BRASS, 0.55));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColor(cr, Darken(BRASS, 0.7), 1.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Hoops round the body.
    for (double t : {0.45, 0.8}) {
        const double y = lipY + (h - 4 - lipY) * t;
        const double inset = 3 + 10 * t;
        cairo_move_to(cr, inset + 1, y);
        cairo_line_to(cr, w - inset - 1, y);
    }
    SetColor(cr, Darken(BRASS, 0.45), 1.0);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The lip and the dark opening inside it.
    EllipsePath(cr, w / 2, lipY, w / 2 - 1, 6);
    SetColor(cr, Lighten(BRASS, 0.25), 1.0);
    cairo_fill_preserve(cr);
    SetColor(cr, Darken(BRASS, 0.6), 1.0);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    BucketMouth(cr, w / 2, lipY, w / 2 - 7, 3.8, 0x0C0804, BRASS);
}

// The lid that closes the bucket: a brass slab with a knob.
void BucketCover(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* slab = cairo_pattern_create_linear(0, 2, 0, h);
    AddStop(slab, 0.0, Lighten(BRASS, 0.4));
    AddStop(slab, 1.0, Darken(BRASS, 0.45));
    cairo_set_source(cr, slab);
    RoundedRectPath(cr, 1, 3, w - 2, h - 4, (h - 4) / 2);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(slab);
    SetColor(cr, Darken(BRASS, 0.7), 1.0);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    DrawPeg(cr, w / 2, 4, 3.5, BRASS, false);
}

// A fever bucket: a wide enamel basin under a gilded lip, open at the top
// where the ball drops in, with a row of gold studs. Its value plate stands
// just above it, so the lip is the picture's top.
void FeverBucket(cairo_t* cr, double w, double h)
{
    const uint32_t ENAMEL = 0x8A3CD0;
    const uint32_t GOLD = 0xF2C230;
    const double lipY = 8.0;
    cairo_move_to(cr, 2, lipY);
    cairo_line_to(cr, w - 2, lipY);
    cairo_curve_to(cr, w - 6, h - 10, w - 16, h - 1, w - 30, h - 1);
    cairo_line_to(cr, 30, h - 1);
    cairo_curve_to(cr, 16, h - 1, 6, h - 10, 2, lipY);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(body, 0.0, Darken(ENAMEL, 0.45));
    AddStop(body, 0.25, Lighten(ENAMEL, 0.3));
    AddStop(body, 0.5, ENAMEL);
    AddStop(body, 1.0, Darken(ENAMEL, 0.5));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColor(cr, Darken(ENAMEL, 0.7), 1.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A gloss along the upper body.
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, lipY, 0, h);
    AddStop(gloss, 0.0, 0xFFFFFF, 0.35);
    AddStop(gloss, 0.5, 0xFFFFFF, 0.0);
    cairo_set_source(cr, gloss);
    RoundedRectPath(cr, 12, lipY + 3, w - 24, (h - lipY) / 2, 4);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    // The studs across the belly.
    for (int i = 0; i < 7; ++i)
        DrawPeg(cr, 22 + (w - 44) * i / 6.0, lipY + (h - lipY) * 0.55, 2.6, GOLD, false);
    // The gilded lip and the dark opening inside it.
    EllipsePath(cr, w / 2, lipY, w / 2 - 1, 6.5);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(rim, 0.0, Darken(GOLD, 0.35));
    AddStop(rim, 0.3, Lighten(GOLD, 0.45));
    AddStop(rim, 1.0, Darken(GOLD, 0.4));
    cairo_set_source(cr, rim);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rim);
    SetColor(cr, Darken(GOLD, 0.6), 1.0);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    BucketMouth(cr, w / 2, lipY, w / 2 - 8, 4.0, 0x0A040E, ENAMEL);
}

// A stepped sandstone pyramid filling the picture, its face towards the
// bucket (`litRight` for the left bumper) catching the light.
void PyramidBumper(cairo_t* cr, double w, double h, bool litRight)
{
    const uint32_t SAND = 0xE0B860;
    const double apexX = w / 2;
    cairo_move_to(cr, 1, h - 1);
    cairo_line_to(cr, apexX, 1);
    cairo_line_to(cr, w - 1, h - 1);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(body, 0.0, litRight ? Darken(SAND, 0.45) : Lighten(SAND, 0.4));
    AddStop(body, 0.5, SAND);
    AddStop(body, 1.0, litRight ? Lighten(SAND, 0.4) : Darken(SAND, 0.45));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColor(cr, Darken(SAND, 0.7), 1.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The steps: courses of stone across the faces.
    for (int k = 1; k < 4; ++k) {
        const double y = 1 + (h - 2) * k / 4.0;
        const double half = (w - 2) / 2 * (y - 1) / (h - 2);
        cairo_move_to(cr, apexX - half + 1.5, y);
        cairo_line_to(cr, apexX + half - 1.5, y);
    }
    SetColor(cr, Darken(SAND, 0.55), 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The ridge from the apex down the middle, and a bright cap.
    cairo_move_to(cr, apexX, 2);
    cairo_line_to(cr, apexX, h - 2);
    SetColor(cr, Lighten(SAND, 0.5), 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_move_to(cr, apexX - 5, 10);
    cairo_line_to(cr, apexX, 1.5);
    cairo_line_to(cr, apexX + 5, 10);
    cairo_close_path(cr);
    SetColor(cr, 0xFFF2B0, 1.0);
    cairo_fill(cr);
}

} // namespace

bool BoardPicture(const std::string& shortName, PictureSpec& design)
{
    return PlanArtwork(SIZES, shortName, design);
}

bool PaintBoardArt(const std::string& shortName, cairo_t* cr, double w, double h)
{
    if (shortName == "IP_SHOOTER") {
        const double celH = h / 3;
        for (int cel = 0; cel < 3; ++cel) {
            cairo_save(cr);
            cairo_translate(cr, 0, cel * celH);
            LauncherCel(cr, w, celH, cel);
            cairo_restore(cr);
        }
    } else if (shortName == "GUIDERECT") {
        GuideDash(cr, w, h);
    } else if (shortName == "GUIDERECT2") {
        RibbonStrip(cr, w, h);
    } else if (shortName == "LEVEL_CATCHERA") {
        Bucket(cr, w, h);
    } else if (shortName == "LEVEL_CATCHERB") {
        FeverBucket(cr, w, h);
    } else if (shortName == "LEVEL_CATCHERCOVER") {
        BucketCover(cr, w, h);
    } else if (shortName == "LEVEL_LEFTBUMPER" || shortName == "LEVEL_RIGHTBUMPER") {
        PyramidBumper(cr, w, h, shortName == "LEVEL_LEFTBUMPER");
    } else {
        return false;
    }
    return true;
}

} // namespace ZindleBundle
