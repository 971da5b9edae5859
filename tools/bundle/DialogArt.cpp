#include "tools/bundle/DialogArt.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"

#include <algorithm>
#include <cmath>

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const uint32_t RIM = 0x2E48B8;
const uint32_t PLATE_TOP = 0x5C7CF0;
const uint32_t PLATE_BOTTOM = 0x1E2F86;
const uint32_t EDGE_LIGHT = 0x9CC8FF;

// The picture is cut in thirds and its middle thirds are tiled along the
// edges, so every shade runs across an edge and never along it.
void DialogBox(cairo_t* cr, double w, double h)
{
    const double side = DIALOG_BOX_SIDE;
    const double top = DIALOG_BOX_TOP;
    const double bottom = DIALOG_BOX_BOTTOM;
    const double radius = 18;
    cairo_save(cr);
    RoundedRectPath(cr, 1, 1, w - 2, h - 2, radius);
    cairo_clip(cr);

    // Side and bottom rims: darker towards the open middle.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, side, top, w - 2 * side, h - top - bottom);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, RIM);
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
        const double x = i == 0 ? 0 : w - side;
        cairo_pattern_t* bevel = cairo_pattern_create_linear(x, 0, x + side, 0);
        AddStop(bevel, 0.0, i == 0 ? EDGE_LIGHT : Darken(RIM, 0.5), 0.7);
        AddStop(bevel, 0.5, RIM, 0.0);
        AddStop(bevel, 1.0, i == 0 ? Darken(RIM, 0.5) : EDGE_LIGHT, 0.7);
        cairo_rectangle(cr, x, top, side, h - top);
        cairo_set_source(cr, bevel);
        cairo_fill(cr);
        cairo_pattern_destroy(bevel);
    }
    cairo_pattern_t* foot = cairo_pattern_create_linear(0, h - bottom, 0, h);
    AddStop(foot, 0.0, Darken(RIM, 0.5), 0.7);
    AddStop(foot, 1.0, EDGE_LIGHT, 0.35);
    cairo_rectangle(cr, side, h - bottom, w - 2 * side, bottom);
    cairo_set_source(cr, foot);
    cairo_fill(cr);

    // The header plate: lit from above, with a gloss band along its top.
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, 0, 0, top);
    AddStop(plate, 0.0, PLATE_TOP);
    AddStop(plate, 1.0, PLATE_BOTTOM);
    cairo_rectangle(cr, 0, 0, w, top);
    cairo_set_source(cr, plate);
    cairo_fill(cr);
    cairo_pattern_destroy(plate);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, 3, 0, top * 0.45);
    AddStop(gloss, 0.0, 0xFFFFFF, 0.45);
    AddStop(gloss, 1.0, 0xFFFFFF, 0.0);
    cairo_rectangle(cr, 0, 3, w, top * 0.45);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_pattern_destroy(foot);
    cairo_restore(cr);

    // A light line round the open middle, and a dark outline round it all.
    cairo_save(cr);
    SetColor(cr, EDGE_LIGHT, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, side - 1, top - 1, w - 2 * side + 2, h - top - bottom + 2);
    cairo_stroke(cr);
    SetColor(cr, 0x0A1030);
    cairo_set_line_width(cr, 2);
    RoundedRectPath(cr, 1, 1, w - 2, h - 2, radius);
    cairo_stroke(cr);
    SetColor(cr, EDGE_LIGHT, 0.6);
    cairo_set_line_width(cr, 1);
    RoundedRectPath(cr, 3, 3, w - 6, h - 6, radius - 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Drawn light, so that the screen's colouring gives it its colour.
void Bullet(cairo_t* cr, double w, double h)
{
    const double cx = w / 2;
    const double cy = h / 2;
    const double r = std::min(w, h) / 2 - 1.5;
    cairo_save(cr);
    cairo_pattern_t* ball = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
    AddStop(ball, 0.0, 0xFFFFFF);
    AddStop(ball, 1.0, 0xB8B8B8);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    cairo_set_source(cr, ball);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ball);
    SetColor(cr, 0x404040, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

bool PaintDialogArt(const std::string& shortName, cairo_t* cr, double w, double h)
{
    if (shortName == "DLG_DIALOGBOX")
        DialogBox(cr, w, h);
    else if (shortName == "DLG_BULLET")
        Bullet(cr, w, h);
    else
        return false;
    return true;
}

} // namespace ZindleBundle
