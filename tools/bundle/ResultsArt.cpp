/*
 * Paints the pictures of the results screens with cairo, choosing a painter by exact name. Each
 * painter works from the origin of the given context and lays its shapes from back to front, so
 * the order of the calls decides what covers what. The master stage plate and its progress bar are
 * separate pictures that share the slot constants, which is what makes the bar's segments fit the
 * plate's empty slots. The help sheet is handed on to PaintHelpSheet.
 */
#include "tools/bundle/ResultsArt.h"

#include <cmath>

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/HelpArt.h"

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const char* const RESULTS_FACE = "DejaVuSans-Bold.ttf";
const char* const PLAIN_FACE = "DejaVuSans.ttf";

// Five slots of the final stage's levels, where the progress bar fills in.
constexpr double SLOT_X = 20;
// Fixed pixels, not shares of the picture size. The slots run from x 20 to 20 + 5 * 105 = 545, and
// the plate must be wide enough for that.
constexpr double SLOT_Y = 424;
constexpr double SLOT_W = 105;
constexpr double SLOT_H = 30;

void MasterStage(cairo_t* cr, double w, double h)
{
    DrawFrame(cr, 0, 0, w, h, 0xFFD84A, 0x1A1060, 0.95);
    DrawTextCentered(cr, RESULTS_FACE, 34, "Master Stage", w / 2, 48, w * 0.9, 0xFFD84A, 3);
    DrawTextCentered(cr, PLAIN_FACE, 18, "Beat all five levels to become a Master", w / 2, 92, w * 0.9, 0xE0E8FF, 1);
    // A laurel of pegs round a star: the title to be won.
    const double cx = w / 2;
    const double cy = 250;
    DrawGlow(cr, cx, cy, 130, 0xFFE070, 0.5);
    for (int i = 0; i < 14; ++i) {
        // The angle runs from 0.15 pi to 0.85 pi, left to right. As y grows downwards, the pegs
        // hang in a bowl under the star and leave the top open.
        const double a = PI_D * (0.15 + 0.7 * i / 13.0);
        DrawPeg(cr, cx - std::cos(a) * 120, cy + std::sin(a) * 95 - 30, 14, i % 3 == 0 ? 0xFF7A1A : 0x2F7BFF, false);
    }
    DrawStar(cr, cx, cy - 10, 78, 34, 5, 0xFFD84A, 1.0);
    DrawText(cr, RESULTS_FACE, 16, "LEVELS", SLOT_X, SLOT_Y - 10, 0xE0E8FF, 1.0, 1);
    for (int i = 0; i < 5; ++i) {
        RoundedRectPath(cr, SLOT_X + i * SLOT_W + 2, SLOT_Y, SLOT_W - 4, SLOT_H, 6);
        SetColor(cr, 0x05030F, 0.85);
        // Keeps the path, so the rim below is stroked round the same slot.
        cairo_fill_preserve(cr);
        SetColor(cr, 0x8090C0);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Draws all five segments filled. The width is ignored because the segments follow SLOT_W. Laid
// over the plate at SLOT_X, the first segment covers x 24 to 121 inside a slot from 22 to 123,
// which leaves 2 pixels on each side.
void MasterStageBar(cairo_t* cr, double, double h)
{
    for (int i = 0; i < 5; ++i) {
        const double x = i * SLOT_W + 4;
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
        AddStop(fill, 0.0, 0xC8FF70);
        AddStop(fill, 0.5, 0x36D03A);
        AddStop(fill, 1.0, 0x14702A);
        RoundedRectPath(cr, x, 3, SLOT_W - 8, h - 6, 5);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so ours is released here, once per
        // segment.
        cairo_pattern_destroy(fill);
        DrawTextCentered(cr, RESULTS_FACE, static_cast<int>(h * 0.55), std::to_string(i + 1), x + (SLOT_W - 8) / 2,
                         h / 2, SLOT_W, 0xFFFFFF, 1);
    }
}

void TipLamp(cairo_t* cr, double w, double h)
{
    const double cx = w / 2;
    // Taking the shorter side keeps the bulb round in a picture that isn't square.
    const double r = std::min(w, h) * 0.3;
    DrawGlow(cr, cx, h * 0.4, r * 1.6, 0xFFF0A0, 0.7);
    cairo_arc(cr, cx, h * 0.4, r, 0, 2 * PI_D);
    SetColor(cr, 0xFFE860);
    cairo_fill(cr);
    // The screw base.
    for (int i = 0; i < 3; ++i) {
        // The strips start 0.8 r below the bulb's centre and so overlap its lower edge. Each is
        // 0.24 r high at steps of 0.3 r, which leaves a thin gap between them.
        RoundedRectPath(cr, cx - r * 0.55, h * 0.4 + r * 0.8 + i * r * 0.3, r * 1.1, r * 0.24, 3);
        SetColor(cr, i % 2 == 0 ? 0xB0B8C8 : 0x808898);
        cairo_fill(cr);
    }
    DrawText(cr, RESULTS_FACE, static_cast<int>(r * 0.9), "!", cx - r * 0.15, h * 0.4 + r * 0.35, 0xC06000);
}

void PointingCharacter(cairo_t* cr, double w, double h)
{
    const uint32_t skin = 0x3C8C3C;
    const double cx = w * 0.45;
    // Robe, arm pointing to the right, head, hat, eyes.
    cairo_move_to(cr, cx - w * 0.35, h);
    cairo_line_to(cr, cx - w * 0.18, h * 0.42);
    cairo_line_to(cr, cx + w * 0.18, h * 0.42);
    cairo_line_to(cr, cx + w * 0.35, h);
    cairo_close_path(cr);
    SetColor(cr, 0x5A2A8A);
    cairo_fill(cr);
    cairo_set_line_width(cr, w * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, 0x5A2A8A);
    // The arm starts inside the robe and has its colour, so no seam shows at the shoulder.
    cairo_move_to(cr, cx + w * 0.1, h * 0.5);
    cairo_line_to(cr, w * 0.92, h * 0.36);
    cairo_stroke(cr);
    // The hand's radius of 0.05 w is larger than half the arm's line width, 0.04 w, so it covers
    // the rounded end of the arm.
    cairo_arc(cr, w * 0.92, h * 0.36, w * 0.05, 0, 2 * PI_D);
    SetColor(cr, skin);
    cairo_fill(cr);
    cairo_arc(cr, cx, h * 0.3, w * 0.2, 0, 2 * PI_D);
    SetColor(cr, skin);
    cairo_fill(cr);
    cairo_move_to(cr, cx - w * 0.24, h * 0.2);
    cairo_line_to(cr, cx + w * 0.05, h * 0.02);
    cairo_line_to(cr, cx + w * 0.24, h * 0.2);
    cairo_close_path(cr);
    SetColor(cr, 0xFFD84A);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * w * 0.07, h * 0.29, w * 0.035, 0, 2 * PI_D);
        SetColor(cr, 0xFFFFFF);
        cairo_fill(cr);
        // The pupils sit slightly right of the eye centres, towards the pointing arm.
        cairo_arc(cr, cx + side * w * 0.07 + w * 0.01, h * 0.29, w * 0.016, 0, 2 * PI_D);
        SetColor(cr, 0x101010);
        cairo_fill(cr);
    }
    // With y growing downwards, angles between 0 and pi are the lower half of the circle, so this
    // arc is a smile.
    cairo_arc(cr, cx, h * 0.36, w * 0.06, 0.1 * PI_D, 0.9 * PI_D);
    SetColor(cr, 0x102010);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void ResultsSpeechBubble(cairo_t* cr, double w, double h)
{
    const double tail = w * 0.06;
    RoundedRectPath(cr, tail, 0, w - tail, h, h * 0.18);
    SetColor(cr, 0xF4F4FF);
    cairo_fill(cr);
    // The tail's base lies 2 pixels inside the body, so no gap opens between the two fills.
    cairo_move_to(cr, tail + 2, h * 0.25);
    cairo_line_to(cr, 0, h * 0.32);
    cairo_line_to(cr, tail + 2, h * 0.42);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The outline is a second, smaller path round the body alone, drawn last over the tail's base.
    RoundedRectPath(cr, tail + 3, 3, w - tail - 6, h - 6, h * 0.17);
    SetColor(cr, 0x8090C0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

} // namespace

bool PaintResultsArt(const std::string& shortName, cairo_t* cr, double w, double h)
{
    if (shortName == "DLG_MASTERSTAGE")
        MasterStage(cr, w, h);
    else if (shortName == "DLG_MASTERSTAGEPROGBAR")
        MasterStageBar(cr, w, h);
    else if (shortName == "DLG_TIP")
        TipLamp(cr, w, h);
    else if (shortName == "HELP_ICONS")
        PaintHelpSheet(cr, w, h);
    else if (shortName == "DUNRO_WANTS_YOU")
        PointingCharacter(cr, w, h);
    else if (shortName == "RATE_SPEECH_BUBBLE")
        ResultsSpeechBubble(cr, w, h);
    else
        return false;
    // Reached only after a painter has run. An unknown name returns false with nothing drawn, so
    // the caller can try elsewhere.
    return true;
}

} // namespace ZindleBundle
