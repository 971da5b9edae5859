#include "tools/bundle/InterfaceArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/CharacterCast.h"
#include "tools/bundle/CharacterSheetArt.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/ScreenLayoutValues.h"

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const char* const FACE = "DejaVuSans-Bold.ttf";

// How far the zoom's frame reaches into the screen on each side.
constexpr int SCREEN_FRAME_BAND = 32;

// The power banners' picture, a row of two cels per character. A cel's count
// window is a dark disc inside a ring, both sized by the cel's height.
constexpr int BANNERS_HEIGHT = 704;
constexpr int BANNERS_ROWS = 11;
constexpr double BANNER_RING = 0.2;
constexpr double BANNER_DISC = 0.16;

// Where the game reads a cel grid, it is the one the game's tables give.
const ArtworkSize INTERFACE_SIZES[] = {
    {"SCREENFRAMEFF", 192, 96, 1, 2},   // idle, then lit
    {"SCREENFRAMEFIRE", 96, 192, 2, 1}, // idle above lit: the frame shows one whole cel
    // The zoom's frame: each piece is placed by the sizes of those before it,
    // 10 px past the screen's edges. These sizes close it into a band 32 px
    // wide on every side: left and right 42 x 788, top and bottom 960 x 42.
    {"SCREENFRAMELEFT", SCREEN_FRAME_BAND + 10, 788, 1, 1},
    {"SCREENFRAMERIGHT", SCREEN_FRAME_BAND + 10, 788, 1, 1},
    {"SCREENFRAMETOP", 1044 - 2 * (SCREEN_FRAME_BAND + 10), SCREEN_FRAME_BAND + 10, 1, 1},
    {"SCREENFRAMEBOTTOM", 1044 - 2 * (SCREEN_FRAME_BAND + 10), SCREEN_FRAME_BAND + 10, 1, 1},
    {"LS_THUMBNAILS_ZINDLE", 1968, 1230, 5, 6},
    {"LS_THUMBNAILS_ZINDLE2", 1968, 1230, 5, 6},
    {"LS_THUMBNAILS_QUORLS", 1968, 1230, 5, 6},
    {"LS_THUMBNAILS_QUORLS2", 1968, 1230, 5, 6},
    // A row per character: resting, then power on. Drawn at the banner's x,
    // a cel centres on the panel's middle line.
    {"IP_BANNERS", 2 * 2 * (ScreenLayout::BOARD_W / 2 - ScreenLayout::CHAR_MGR_BANNER_X), BANNERS_HEIGHT, BANNERS_ROWS,
     2},
    {"TIPARROW", 64, 32, 1, 2}, // down, then up
    {"GUIDEARROW", 32, 32, 1, 1},
    {"GUIDEHIT", 32, 32, 1, 1},
    {"BLUERIBBON", 64, 88, 1, 1}, // shown at twice its size
    {"DLG_ACEDRIBBON", 64, 88, 1, 1},
    {"DLG_STAGEBULLET", 32, 32, 1, 1},
    {"FFWD_BACKING", 128, 64, 1, 1},
    {"INT_FBCENTERDISC", 64, 64, 1, 1},
    {"INT_FEVERRAILING", 128, 64, 1, 1},
    {"INT_WHEEL_OVERLAY", 78, 128, 1, 1}, // over the wheel, at its size
    {"IP_BALL_METER_TOP", 48, 24, 1, 1},
    {"IP_BALL_METER_BOTTOM", 48, 24, 1, 1},
    {"IP_INSTANTREPLAY", 64, 64, 1, 1}, // under its glow
    // One look, the speed-up key's size with its rim: the board lays it on
    // the key while the key is held.
    {"IP_FFWD_GLOW_BUTTON", 66, 61, 1, 1},
    {"ZOOMCAM", 128, 64, 1, 1},
    {"ZOOMCAM_RIGHT", 128, 64, 1, 1},
};

void InterfaceFillDisc(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha = 1.0)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    SetColor(cr, rgb, alpha);
    cairo_fill(cr);
}

// Calls paint for each cel in the cel's own coordinates.
void EachCel(cairo_t* cr, double w, double h, int rows, int cols, const std::function<void(double, double, int)>& paint)
{
    const double cw = w / cols;
    const double ch = h / rows;
    for (int cel = 0; cel < rows * cols; ++cel) {
        cairo_save(cr);
        cairo_rectangle(cr, (cel % cols) * cw, (cel / cols) * ch, cw, ch);
        cairo_clip(cr);
        cairo_translate(cr, (cel % cols) * cw, (cel / cols) * ch);
        paint(cw, ch, cel);
        cairo_restore(cr);
    }
}

// A metal plate with a vertical sheen.
void Plate(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t rgb, uint32_t rim)
{
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(fill, 0.0, Lighten(rgb, 0.35));
    AddStop(fill, 0.5, rgb);
    AddStop(fill, 1.0, Darken(rgb, 0.45));
    RoundedRectPath(cr, x, y, w, h, r);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, rim);
    cairo_stroke(cr);
}

// Two triangles pointing right: the fast-forward sign.
void FastForwardGlyph(cairo_t* cr, double cx, double cy, double s, uint32_t rgb)
{
    for (int i = 0; i < 2; ++i) {
        const double x = cx - s + i * s;
        cairo_move_to(cr, x, cy - s * 0.7);
        cairo_line_to(cr, x + s, cy);
        cairo_line_to(cr, x, cy + s * 0.7);
        cairo_close_path(cr);
    }
    SetColor(cr, rgb);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, 0x000000, 0.5);
    cairo_stroke(cr);
}

void FlamePath(cairo_t* cr, double cx, double cy, double s)
{
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.4, cx + s * 0.8, cy - s * 0.1, cx + s * 0.6, cy + s * 0.5);
    cairo_curve_to(cr, cx + s * 0.45, cy + s * 0.95, cx - s * 0.45, cy + s * 0.95, cx - s * 0.6, cy + s * 0.5);
    cairo_curve_to(cr, cx - s * 0.75, cy + s * 0.05, cx - s * 0.3, cy - s * 0.2, cx, cy - s);
    cairo_close_path(cr);
}

// Fills the path of a corner cap, lit from the screen's corner at (cx, cy)
// and darkening over the radius, and rims it.
void FillCornerCap(cairo_t* cr, double cx, double cy, double radius, uint32_t body, uint32_t rim)
{
    cairo_pattern_t* fill = cairo_pattern_create_radial(cx, cy, 4, cx, cy, radius);
    AddStop(fill, 0.0, Lighten(body, 0.3));
    AddStop(fill, 1.0, Darken(body, 0.35));
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 3);
    SetColor(cr, rim);
    cairo_stroke(cr);
}

// The screen's top-left corner, where a held touch speeds the play up: a
// rounded cap over the frame's corner; lit, it glows and its sign turns gold.
void FastForwardCorner(cairo_t* cr, double w, double h, bool lit)
{
    const uint32_t body = lit ? 0x5A8CFF : 0x2C4BA8;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w - 8, 0);
    cairo_curve_to(cr, w - 4, h * 0.45, w * 0.45, h - 4, 0, h - 8);
    cairo_close_path(cr);
    FillCornerCap(cr, 0, 0, w, body, lit ? 0xFFE070 : 0x8FB0FF);
    if (lit)
        DrawGlow(cr, w * 0.36, h * 0.34, w * 0.3, 0xFFE070, 0.7);
    FastForwardGlyph(cr, w * 0.36, h * 0.34, w * 0.14, lit ? 0xFFE070 : 0xD8E4FF);
}

// One side of the zoom's frame: a solid band, darker toward the screen's
// edge, with a light rim along the field. The left and right pieces run the
// whole height, so their rims stop where the top and bottom bands begin
// (the corner caps cover the rest).
void ScreenFrameSide(cairo_t* cr, double w, double h, int side)
{
    const bool upright = side == 0 || side == 3;
    const double band = upright ? w : h;
    // From the piece's outer edge to its inner one.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (side == 0)
        x1 = w;
    else if (side == 3)
        x0 = w;
    else if (side == 1)
        y1 = h;
    else
        y0 = h;
    cairo_pattern_t* fill = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(fill, 0.0, 0x101C48);
    AddStop(fill, 0.7, 0x2C4BA8);
    AddStop(fill, 1.0, 0x3A5CC0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    const double rim = 3;
    if (upright) {
        const double from = band, to = h - band;
        const double x = side == 0 ? w - rim : 0;
        SetColor(cr, 0x8FB0FF);
        cairo_rectangle(cr, x, from, rim, to - from);
        cairo_fill(cr);
    } else {
        SetColor(cr, 0x8FB0FF);
        cairo_rectangle(cr, 0, side == 1 ? h - rim : 0, w, rim);
        cairo_fill(cr);
    }
}

// The screen's bottom-right corner over the fire button, the fast-forward
// corner turned half round: a rounded cap with a flame; lit while fire is
// held.
void FireCorner(cairo_t* cr, double w, double h, bool lit)
{
    const uint32_t body = lit ? 0xFF7A1A : 0xA8401A;
    cairo_move_to(cr, w, h);
    cairo_line_to(cr, 8, h);
    cairo_curve_to(cr, 4, h * 0.55, w * 0.55, 4, w, 8);
    cairo_close_path(cr);
    FillCornerCap(cr, w, h, w, body, lit ? 0xFFE070 : 0xFFB070);
    const double cx = w * 0.64;
    const double cy = h * 0.64;
    if (lit)
        DrawGlow(cr, cx, cy, w * 0.3, 0xFFE070, 0.8);
    FlamePath(cr, cx, cy, h * 0.2);
    SetColor(cr, lit ? 0xFFE070 : 0xFF9A30);
    cairo_fill(cr);
    FlamePath(cr, cx, cy + h * 0.07, h * 0.1);
    SetColor(cr, lit ? 0xFFFFFF : 0xFFE070);
    cairo_fill(cr);
}

// A stand-in cel of a level-select sheet: the build paints the levels'
// miniatures over these once the levels are made.
void ThumbnailCel(cairo_t* cr, double w, double h, int cel, bool quorls, int first)
{
    const uint32_t back = quorls ? 0x4A2A8A : 0x2A3C9A;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(fill, 0.0, Lighten(back, 0.15));
    AddStop(fill, 1.0, Darken(back, 0.5));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    for (int i = 0; i < 5; ++i)
        InterfaceFillDisc(cr, w * (0.2 + 0.15 * i), h * (0.6 + 0.1 * ((i + cel) % 2)), h * 0.05,
                          i == 2 ? 0xFF7A1A : 0x2F7BFF);
    DrawTextCentered(cr, FACE, static_cast<int>(h * 0.3), std::to_string(first + cel + 1), w / 2, h * 0.3, w * 0.8,
                     0xFFFFFF, 2);
}

// A character's power banner: the power's name on a plate in the
// character's colour over the round window the power count shows in; with
// the power on, the plate lights up.
void Banner(cairo_t* cr, double w, double h, int character, bool on)
{
    const uint32_t tint = CharacterTint(character);
    const uint32_t body = on ? Lighten(tint, 0.15) : Darken(tint, 0.45);
    Plate(cr, 3, 2, w - 6, h * 0.58, 8, body, on ? 0xFFFFFF : Lighten(tint, 0.3));
    if (on)
        DrawGlow(cr, w / 2, h * 0.3, w * 0.45, Lighten(tint, 0.5), 0.35);
    DrawTextCentered(cr, FACE, static_cast<int>(h * 0.26), CastOf(character).mTitle, w / 2, h * 0.3, w - 14, 0xFFFFFF,
                     2);
    // The count's window, centred where the game writes the number.
    const double cx = ScreenLayout::CHAR_MGR_BANNER_COUNT_X;
    const double cy = ScreenLayout::CHAR_MGR_BANNER_COUNT_Y;
    InterfaceFillDisc(cr, cx, cy, h * BANNER_RING, on ? 0xFFFFFF : Lighten(tint, 0.3));
    InterfaceFillDisc(cr, cx, cy, h * BANNER_DISC, 0x10142A, 0.9);
}

// An arrow pointing to the right, the way the guide runs; white, the game
// tints it with the guide's colour.
void GuideArrow(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, w - 3, h / 2);
    cairo_line_to(cr, 5, 4);
    cairo_line_to(cr, w * 0.32, h / 2);
    cairo_line_to(cr, 5, h - 4);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    SetColor(cr, 0x000000, 0.35);
    cairo_stroke_preserve(cr);
    SetColor(cr, 0xFFFFFF, 0.95);
    cairo_fill(cr);
}

// Where the short guide meets a peg: a ring round the point with sparks
// flying off it.
void GuideHit(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2;
    DrawGlow(cr, cx, cy, w / 2, 0xFFFFFF, 0.5);
    cairo_arc(cr, cx, cy, w * 0.24, 0, 2 * PI_D);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, 0xFFFFFF);
    cairo_stroke(cr);
    InterfaceFillDisc(cr, cx, cy, w * 0.08, 0xFFFFFF);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 4; ++i) {
        const double a = PI_D / 4 + i * PI_D / 2;
        cairo_move_to(cr, cx + std::cos(a) * w * 0.33, cy + std::sin(a) * h * 0.33);
        cairo_line_to(cr, cx + std::cos(a) * w * 0.45, cy + std::sin(a) * h * 0.45);
    }
    cairo_stroke(cr);
}

// A tip's pointer: down for the first cel, up for the second.
void TipArrow(cairo_t* cr, double w, double h, bool up)
{
    const double tip = up ? 3 : h - 3;
    const double base = up ? h * 0.55 : h * 0.45;
    const double back = up ? h - 3 : 3;
    cairo_move_to(cr, w / 2, tip);
    cairo_line_to(cr, w - 4, base);
    cairo_line_to(cr, w * 0.68, base);
    cairo_line_to(cr, w * 0.68, back);
    cairo_line_to(cr, w * 0.32, back);
    cairo_line_to(cr, w * 0.32, base);
    cairo_line_to(cr, 4, base);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    SetColor(cr, 0x4A2A00);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(fill, 0.0, 0xFFF0A0);
    AddStop(fill, 1.0, 0xFFB020);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

// A prize rosette: two tails under a scalloped disc; the blue one for a
// cleared level wears a star, the gold one for an aced level says so.
void Rosette(cairo_t* cr, double w, double h, uint32_t rgb, bool aced)
{
    const double cx = w / 2, cy = w / 2;
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * w * 0.08, cy);
        cairo_line_to(cr, cx + side * w * 0.42, h - 2);
        cairo_line_to(cr, cx + side * w * 0.24, h - 12);
        cairo_line_to(cr, cx + side * w * 0.08, h - 4);
        cairo_line_to(cr, cx - side * w * 0.1, cy);
        cairo_close_path(cr);
        SetColor(cr, Darken(rgb, 0.2));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        SetColor(cr, Darken(rgb, 0.6));
        cairo_stroke(cr);
    }
    DrawStar(cr, cx, cy, w * 0.48, w * 0.4, 18, Darken(rgb, 0.15), 1.0);
    DrawStar(cr, cx, cy, w * 0.44, w * 0.37, 18, Lighten(rgb, 0.25), 1.0);
    cairo_pattern_t* fill = cairo_pattern_create_radial(cx - w * 0.08, cy - w * 0.08, 1, cx, cy, w * 0.32);
    AddStop(fill, 0.0, Lighten(rgb, 0.5));
    AddStop(fill, 1.0, Darken(rgb, 0.25));
    cairo_arc(cr, cx, cy, w * 0.31, 0, 2 * PI_D);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0xFFFFFF, 0.9);
    cairo_stroke(cr);
    if (aced)
        DrawTextCentered(cr, FACE, static_cast<int>(w * 0.26), "ACE", cx, cy, w * 0.5, 0xFFFFFF, 2);
    else
        DrawStar(cr, cx, cy, w * 0.2, w * 0.09, 5, 0xFFFFFF, 1.0);
}

// The stage list's bullet: a small goal peg with a star.
void StageBullet(cairo_t* cr, double w, double h)
{
    DrawPeg(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, 0xFF7A1A, false);
    DrawStar(cr, w / 2, h / 2, w * 0.22, w * 0.1, 5, 0xFFFFFF, 0.95);
}

// The groove the fast-forward key rests in, with faint arrows along it.
void FastForwardBacking(cairo_t* cr, double w, double h)
{
    Plate(cr, 2, 2, w - 4, h - 4, h / 2 - 2, 0x2A3550, 0x8A93A8);
    RoundedRectPath(cr, 10, 10, w - 20, h - 20, h / 2 - 10);
    SetColor(cr, 0x000000, 0.45);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i)
        FastForwardGlyph(cr, w * (0.3 + 0.2 * i), h / 2, h * 0.12, 0x4A5A80);
}

// The hub at the free-ball wheel's centre: a bolted brass disc.
void CenterDisc(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    InterfaceFillDisc(cr, cx, cy + 1.5, r, 0x000000, 0.4);
    cairo_pattern_t* fill = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 1, cx, cy, r);
    AddStop(fill, 0.0, 0xFFF0B0);
    AddStop(fill, 0.6, 0xC8A040);
    AddStop(fill, 1.0, 0x6A4A10);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * PI_D);
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0x4A3008, 0.7);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = i * PI_D / 3;
        InterfaceFillDisc(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8, r * 0.07, 0x4A3008);
    }
    DrawStar(cr, cx, cy, r * 0.45, r * 0.2, 5, 0xFFFFFF, 0.9);
}

// The brass railing along the fever meter: two rails on posts.
void Railing(cairo_t* cr, double w, double h)
{
    const uint32_t brass = 0xC8A040;
    for (double x = 8; x < w - 4; x += 16)
        Plate(cr, x - 2.5, h * 0.2, 5, h * 0.65, 2, Darken(brass, 0.1), Darken(brass, 0.6));
    Plate(cr, 1, 3, w - 2, h * 0.2, h * 0.1, brass, Darken(brass, 0.6));
    Plate(cr, 1, h * 0.78, w - 2, h * 0.16, h * 0.08, brass, Darken(brass, 0.6));
}

// Glass over the free-ball wheel: the drum's shade at both ends and a
// highlight down its side, clear in the middle so the wheel shows through.
void WheelGlass(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(shade, 0.0, 0x000000, 0.65);
    AddStop(shade, 0.25, 0x000000, 0.0);
    AddStop(shade, 0.75, 0x000000, 0.0);
    AddStop(shade, 1.0, 0x000000, 0.65);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(shine, 0.0, 0xFFFFFF, 0.0);
    AddStop(shine, 0.18, 0xFFFFFF, 0.55);
    AddStop(shine, 0.32, 0xFFFFFF, 0.0);
    AddStop(shine, 0.8, 0xFFFFFF, 0.0);
    AddStop(shine, 0.9, 0xFFFFFF, 0.2);
    AddStop(shine, 1.0, 0xFFFFFF, 0.0);
    RoundedRectPath(cr, 2, h * 0.08, w - 4, h * 0.84, 10);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
}

// A cap of the ball meter's tube; the top one rounds upwards.
void MeterCap(cairo_t* cr, double w, double h, bool top)
{
    const uint32_t steel = 0x8A93A8;
    Plate(cr, 2, top ? 2 : 0, w - 4, h - 2, h * 0.45, steel, Darken(steel, 0.6));
    cairo_rectangle(cr, w * 0.25, top ? h - 6 : 0, w * 0.5, 6);
    SetColor(cr, 0x000000, 0.55);
    cairo_fill(cr);
    for (double x : {w * 0.15, w * 0.85})
        InterfaceFillDisc(cr, x, h / 2, 2.2, Darken(steel, 0.6));
}

// The held speed-up key's light: a gold wash over the key, brightest at its
// middle, and a lit rim.
void SpeedUpGlow(cairo_t* cr, double w, double h)
{
    const double r = 13;
    cairo_pattern_t* wash = cairo_pattern_create_radial(w / 2, h / 2, 2, w / 2, h / 2, std::max(w, h) / 2);
    AddStop(wash, 0.0, 0xFFF4C0, 0.75);
    AddStop(wash, 1.0, 0xFFC040, 0.35);
    RoundedRectPath(cr, 1, 1, w - 2, h - 2, r);
    cairo_set_source(cr, wash);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wash);
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0xFFE070, 0.9);
    cairo_stroke(cr);
}

// The instant replay key: a round button with a turning-back arrow.
void ReplayKey(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
    InterfaceFillDisc(cr, cx, cy + 2, r, 0x000000, 0.4);
    cairo_pattern_t* fill = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 1, cx, cy, r);
    AddStop(fill, 0.0, 0x7FB8FF);
    AddStop(fill, 1.0, 0x1A3A90);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, 0xD8E4FF);
    cairo_stroke(cr);
    const double a = r * 0.5;
    cairo_arc_negative(cr, cx, cy, a, -PI_D * 0.35, -PI_D * 1.6);
    cairo_set_line_width(cr, r * 0.16);
    SetColor(cr, 0xFFFFFF);
    cairo_stroke(cr);
    // The arrowhead at the arc's start, pointing back round.
    const double hx = cx + std::cos(-PI_D * 0.35) * a;
    const double hy = cy + std::sin(-PI_D * 0.35) * a;
    cairo_move_to(cr, hx + r * 0.28, hy - r * 0.05);
    cairo_line_to(cr, hx - r * 0.12, hy - r * 0.3);
    cairo_line_to(cr, hx - r * 0.05, hy + r * 0.18);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A film camera on its side, lens to the left; the right-hand picture faces
// the other way.
void ZoomCamera(cairo_t* cr, double w, double h, bool right)
{
    cairo_save(cr);
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    const uint32_t body = 0x3A4258;
    for (double x : {w * 0.45, w * 0.7})
        InterfaceFillDisc(cr, x, h * 0.3, h * 0.2, Darken(body, 0.2));
    for (double x : {w * 0.45, w * 0.7})
        InterfaceFillDisc(cr, x, h * 0.3, h * 0.07, 0x8A93A8);
    Plate(cr, w * 0.3, h * 0.42, w * 0.6, h * 0.48, 6, body, 0x8A93A8);
    cairo_move_to(cr, w * 0.3, h * 0.56);
    cairo_line_to(cr, w * 0.08, h * 0.44);
    cairo_line_to(cr, w * 0.08, h * 0.88);
    cairo_line_to(cr, w * 0.3, h * 0.76);
    cairo_close_path(cr);
    SetColor(cr, Darken(body, 0.3));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0x8A93A8);
    cairo_stroke(cr);
    InterfaceFillDisc(cr, w * 0.8, h * 0.54, h * 0.05, 0xFF3030);
    cairo_restore(cr);
}

} // namespace

bool InterfacePicture(const std::string& shortName, PictureSpec& design)
{
    if (CharacterSheetPicture(shortName, design))
        return true;
    return PlanArtwork(INTERFACE_SIZES, shortName, design);
}

double BannerWindowRadius()
{
    return static_cast<double>(BANNERS_HEIGHT) / BANNERS_ROWS * BANNER_RING;
}

bool PaintInterfaceArt(const std::string& shortName, cairo_t* cr, double w, double h)
{
    if (PaintCharacterSheetArt(shortName, cr, w, h))
        return true;
    if (shortName == "SCREENFRAMEFF") {
        EachCel(cr, w, h, 1, 2, [&](double cw, double ch, int cel) { FastForwardCorner(cr, cw, ch, cel == 1); });
    } else if (shortName == "SCREENFRAMEFIRE") {
        EachCel(cr, w, h, 2, 1, [&](double cw, double ch, int cel) { FireCorner(cr, cw, ch, cel == 1); });
    } else if (shortName == "SCREENFRAMELEFT" || shortName == "SCREENFRAMETOP" || shortName == "SCREENFRAMEBOTTOM" ||
               shortName == "SCREENFRAMERIGHT") {
        const int side = shortName == "SCREENFRAMELEFT"     ? 0
                         : shortName == "SCREENFRAMETOP"    ? 1
                         : shortName == "SCREENFRAMEBOTTOM" ? 2
                                                            : 3;
        ScreenFrameSide(cr, w, h, side);
    } else if (shortName.compare(0, 13, "LS_THUMBNAILS") == 0) {
        const bool quorls = shortName.find("QUORLS") != std::string::npos;
        const int first = shortName.back() == '2' ? 30 : 0;
        EachCel(cr, w, h, 5, 6, [&](double cw, double ch, int cel) { ThumbnailCel(cr, cw, ch, cel, quorls, first); });
    } else if (shortName == "IP_BANNERS") {
        EachCel(cr, w, h, CHARACTER_COUNT, 2,
                [&](double cw, double ch, int cel) { Banner(cr, cw, ch, cel / 2, cel % 2 == 1); });
    } else if (shortName == "TIPARROW") {
        EachCel(cr, w, h, 1, 2, [&](double cw, double ch, int cel) { TipArrow(cr, cw, ch, cel == 1); });
    } else if (shortName == "GUIDEARROW") {
        GuideArrow(cr, w, h);
    } else if (shortName == "GUIDEHIT") {
        GuideHit(cr, w, h);
    } else if (shortName == "BLUERIBBON") {
        Rosette(cr, w, h, 0x2F6BE8, false);
    } else if (shortName == "DLG_ACEDRIBBON") {
        Rosette(cr, w, h, 0xE8B020, true);
    } else if (shortName == "DLG_STAGEBULLET") {
        StageBullet(cr, w, h);
    } else if (shortName == "FFWD_BACKING") {
        FastForwardBacking(cr, w, h);
    } else if (shortName == "INT_FBCENTERDISC") {
        CenterDisc(cr, w, h);
    } else if (shortName == "INT_FEVERRAILING") {
        Railing(cr, w, h);
    } else if (shortName == "INT_WHEEL_OVERLAY") {
        WheelGlass(cr, w, h);
    } else if (shortName == "IP_BALL_METER_TOP" || shortName == "IP_BALL_METER_BOTTOM") {
        MeterCap(cr, w, h, shortName == "IP_BALL_METER_TOP");
    } else if (shortName == "IP_INSTANTREPLAY") {
        ReplayKey(cr, w, h);
    } else if (shortName == "IP_FFWD_GLOW_BUTTON") {
        SpeedUpGlow(cr, w, h);
    } else if (shortName == "ZOOMCAM" || shortName == "ZOOMCAM_RIGHT") {
        ZoomCamera(cr, w, h, shortName == "ZOOMCAM_RIGHT");
    } else {
        return false;
    }
    return true;
}

} // namespace ZindleBundle
