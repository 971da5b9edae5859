/*
 * Supplies a fixed set of named pictures, each drawn with cairo calls. One table holds the names
 * and sizes and gates both entry points: PickerPicture copies a row into the design, and
 * PaintPickerArt later picks the painter for the same name. The painters share only the cairo
 * context handed to them and scale most shapes from the width and height they get. The picture
 * painter reaches them through the ARTWORK style, after it has clipped to the picture and moved
 * the origin to its top left corner.
 */
#include "tools/bundle/PickerArt.h"

#include <cmath>
#include <map>

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const char* const PICKER_FACE = "DejaVuSans-Bold.ttf";

// The thumbnail area of a details card: a level-select cel less the frame's
// offsets (328 x 246 less 2 and 3).
constexpr int THUMB_FRAME_W = 326;
constexpr int THUMB_FRAME_H = 243;
// Shared by the corner masks' size and the frame's rounding, so the two curves keep the same
// radius.
constexpr int CORNER = 12;

struct PickerPiece {
    // Width and height cover the whole picture, rows included: 120 high with 2 rows is 60 for each
    // look.
    int mWidth;
    int mHeight;
    int mRows; // looks stacked
};

const std::map<std::string, PickerPiece>& PickerPieces()
{
    // Built on the first call and only read afterwards, so painters on several threads can share
    // it.
    static const std::map<std::string, PickerPiece> pieces = {
        {"LS_LOCK_SMALL", {40, 48, 1}},
        {"DLG_QUESTIONMARK", {THUMB_FRAME_W, THUMB_FRAME_H, 1}},
        {"MASTERBADGE", {128, 128, 1}},
        {"DLG_THUMBFRAME", {THUMB_FRAME_W, THUMB_FRAME_H, 1}},
        {"DLG_THUMBCORNER_TL", {CORNER, CORNER, 1}},
        {"DLG_THUMBCORNER_TR", {CORNER, CORNER, 1}},
        {"DLG_THUMBCORNER_BL", {CORNER, CORNER, 1}},
        {"DLG_THUMBCORNER_BR", {CORNER, CORNER, 1}},
        {"DLG_BUTTON_ZINDLE", {200, 120, 2}},
        {"DLG_BUTTON_QUORLS", {200, 120, 2}},
    };
    return pieces;
}

void Lock(cairo_t* cr, double w, double h)
{
    // Shackle over a body with a keyhole, white so the picker can tint it.
    const double bodyTop = h * 0.42;
    cairo_set_line_width(cr, w * 0.14);
    SetColor(cr, 0xE8E8F0);
    // With y growing downwards, PI to 2 PI is the upper half of the circle. Both ends stop at
    // bodyTop, where the body painted next meets them.
    cairo_arc(cr, w / 2, bodyTop, w * 0.26, PI_D, 2 * PI_D);
    cairo_stroke(cr);
    RoundedRectPath(cr, w * 0.1, bodyTop, w * 0.8, h - bodyTop - 2, w * 0.12);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, bodyTop, 0, h);
    AddStop(fill, 0.0, 0xFFFFFF);
    AddStop(fill, 1.0, 0xB8BCC8);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(fill);
    SetColor(cr, 0x303040);
    cairo_arc(cr, w / 2, bodyTop + (h - bodyTop) * 0.4, w * 0.09, 0, 2 * PI_D);
    cairo_fill(cr);
    // The slot starts at the circle's centre, so the two fills join into one keyhole.
    cairo_rectangle(cr, w / 2 - w * 0.04, bodyTop + (h - bodyTop) * 0.4, w * 0.08, (h - bodyTop) * 0.35);
    cairo_fill(cr);
}

void QuestionMark(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(sky, 0.0, 0x3A2A8A);
    AddStop(sky, 1.0, 0x120A38);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Pegs scattered behind: any level may come up.
    const double spots[][2] = {{0.15, 0.2}, {0.85, 0.25}, {0.2, 0.8}, {0.8, 0.78},
                               {0.5, 0.12}, {0.1, 0.5},   {0.9, 0.52}};
    // The bound must match the rows of spots; even entries are orange, odd ones blue.
    for (int i = 0; i < 7; ++i)
        DrawPeg(cr, w * spots[i][0], h * spots[i][1], h * 0.06, i % 2 == 0 ? 0xFF7A1A : 0x2F7BFF, false);
    DrawGlow(cr, w / 2, h / 2, h * 0.45, 0xFFE070, 0.5);
    DrawTextCentered(cr, PICKER_FACE, static_cast<int>(h * 0.7), "?", w / 2, h / 2, w, 0xFFD84A, 3);
}

void MasterBadge(cairo_t* cr, double w, double h)
{
    const double cx = w / 2;
    const double cy = h / 2;
    const double r = std::min(w, h) * 0.46;
    // Two ribbon tails under a gold medal with a star.
    for (int side = -1; side <= 1; side += 2) {
        // The side factor mirrors the tail about cx. At 128 x 128, r is 58.88 and the lowest point
        // is 64 + 63.6 = 127.6, just inside the picture.
        cairo_move_to(cr, cx + side * r * 0.2, cy);
        cairo_line_to(cr, cx + side * r * 0.75, cy + r * 1.05);
        cairo_line_to(cr, cx + side * r * 0.45, cy + r * 0.92);
        cairo_line_to(cr, cx + side * r * 0.3, cy + r * 1.08);
        cairo_close_path(cr);
        SetColor(cr, side < 0 ? 0xC82828 : 0x2850C8);
        cairo_fill(cr);
    }
    cairo_pattern_t* gold = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    AddStop(gold, 0.0, 0xFFF4B0);
    AddStop(gold, 0.6, 0xF0B830);
    AddStop(gold, 1.0, 0x9A6A10);
    cairo_arc(cr, cx, cy - r * 0.1, r * 0.78, 0, 2 * PI_D);
    cairo_set_source(cr, gold);
    // Keeps the disc's path for the outline stroked below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gold);
    SetColor(cr, 0x6A4A08);
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    DrawStar(cr, cx, cy - r * 0.12, r * 0.5, r * 0.22, 5, 0xFFFFFF, 0.95);
    DrawTextCentered(cr, PICKER_FACE, static_cast<int>(r * 0.22), "MASTER", cx, cy + r * 0.45, r * 1.2, 0x5A3A00);
}

void ThumbFrame(cairo_t* cr, double w, double h)
{
    // A bevelled rim only: the thumbnail shows through the middle.
    const double rim = 4;
    cairo_set_line_width(cr, rim);
    // A stroke straddles its path, so an inset of half the rim keeps it inside the picture, and
    // radius 12 - 2 = 10 puts the outer edge at 12.
    RoundedRectPath(cr, rim / 2, rim / 2, w - rim, h - rim, CORNER - rim / 2);
    cairo_pattern_t* bevel = cairo_pattern_create_linear(0, 0, w, h);
    AddStop(bevel, 0.0, 0xFFF0B0);
    AddStop(bevel, 0.5, 0xD8A840);
    AddStop(bevel, 1.0, 0x8A6010);
    cairo_set_source(cr, bevel);
    cairo_stroke(cr);
    cairo_pattern_destroy(bevel);
    cairo_set_line_width(cr, 1);
    // One pixel wide and centred at 4.5, this line covers 4 to 5, directly inside the rim.
    RoundedRectPath(cr, rim + 0.5, rim + 0.5, w - 2 * rim - 1, h - 2 * rim - 1, CORNER - rim);
    SetColor(cr, 0x000000, 0.6);
    cairo_stroke(cr);
}

// Opaque outside a quarter circle centred on the inner corner: tinted in the
// panel's colour it rounds the thumbnail's corner.
void Corner(cairo_t* cr, double w, double h, bool right, bool bottom)
{
    // The centre is the picture's corner nearest the thumbnail's middle: (12, 12) for top left,
    // (0, 0) for bottom right.
    const double cx = right ? 0 : w;
    const double cy = bottom ? 0 : h;
    // Under the even-odd rule the quarter circle overlapping the rectangle counts twice and stays
    // clear. The other three quarters count once and would be filled, so the caller's clip to the
    // picture is needed.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_arc(cr, cx, cy, std::min(w, h), 0, 2 * PI_D);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void PackButton(cairo_t* cr, double w, double h, const char* name, uint32_t color)
{
    // Splits the height itself, because this style is painted in one call; the two looks must
    // agree with the table's row count.
    const double look = h / 2;
    for (int lit = 0; lit < 2; ++lit) {
        const double y = lit * look;
        const uint32_t face = lit ? Lighten(color, 0.35) : color;
        // The inset of 4 leaves room for the 3 wide outline, which reaches 1.5 outwards, so
        // neither look spills into the other.
        RoundedRectPath(cr, 4, y + 4, w - 8, look - 8, look * 0.3);
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + look);
        AddStop(fill, 0.0, Lighten(face, 0.3));
        AddStop(fill, 0.55, face);
        AddStop(fill, 1.0, Darken(face, 0.45));
        cairo_set_source(cr, fill);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(fill);
        SetColor(cr, lit ? 0xFFF0A0 : 0xFFFFFF, lit ? 1.0 : 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        DrawPeg(cr, look * 0.45, y + look / 2, look * 0.2, lit ? 0xFF7A1A : 0x2F7BFF, lit != 0);
        // Shifted right to clear the peg: at 200 x 120 the peg spans x 15 to 39, while a width of
        // 140 centred on 112 spans 42 to 182.
        DrawTextCentered(cr, PICKER_FACE, static_cast<int>(look * 0.4), name, w / 2 + look * 0.2, y + look / 2,
                         w - look, 0xFFFFFF, 2);
    }
}

} // namespace

// An unknown name leaves the design untouched; a known one sets only style, size and grid, so its
// other fields keep their values.
bool PickerPicture(const std::string& shortName, PictureSpec& design)
{
    auto it = PickerPieces().find(shortName);
    if (it == PickerPieces().end())
        return false;
    design.mStyle = PictureStyle::ARTWORK;
    design.mWidth = it->second.mWidth;
    design.mHeight = it->second.mHeight;
    design.mRows = it->second.mRows;
    design.mCols = 1;
    return true;
}

bool PaintPickerArt(const std::string& shortName, cairo_t* cr, double w, double h)
{
    // Lets the caller go on to the next painter, and keeps unknown names out of the final else.
    // That branch reads the last two letters as a corner, so TR gives right and not bottom; a new
    // table row without its own branch would be drawn as a corner too.
    if (PickerPieces().find(shortName) == PickerPieces().end())
        return false;
    if (shortName == "LS_LOCK_SMALL")
        Lock(cr, w, h);
    else if (shortName == "DLG_QUESTIONMARK")
        QuestionMark(cr, w, h);
    else if (shortName == "MASTERBADGE")
        MasterBadge(cr, w, h);
    else if (shortName == "DLG_THUMBFRAME")
        ThumbFrame(cr, w, h);
    else if (shortName == "DLG_BUTTON_ZINDLE")
        PackButton(cr, w, h, "Zindle", 0x2F6BE8);
    else if (shortName == "DLG_BUTTON_QUORLS")
        PackButton(cr, w, h, "Quorls", 0x8E3CD8);
    else
        Corner(cr, w, h, shortName.back() == 'R', shortName[shortName.size() - 2] == 'B');
    return true;
}

} // namespace ZindleBundle
