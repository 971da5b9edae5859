#include "tools/bundle/HelpArt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/CataloguePlan.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/PicturePainter.h"
#include "tools/bundle/ScreenLayoutValues.h"

namespace ZindleBundle {

using Tando::PI_D;

namespace {

// The sheet's own drawing, named apart from the other pictures' helpers that
// share the tool's unity sources.
namespace HelpScenes {

const char* const HELP_FACE = "DejaVuSans-Bold.ttf";
const int HELP_COLUMNS = 12;
const int HELP_ROWS = 4;

namespace HelpLayout = ScreenLayout;

using namespace HelpLayout;

// The board's skin columns stand at the screen's edges, this wide; the
// first character's skin is the one the first levels wear.
const int SKIN_W = 96;
const char* const SKIN_LEFT = "IP_BALLOFRAME";
const char* const SKIN_RIGHT = "IP_FEVERMETER_FRAME";
// The field's colour behind the pictures.
const uint32_t FIELD = 0x2A3C9A;
// A board's design unit in pixels (the field is 600 units high).
const double UNIT = ScreenLayout::SCREEN_K;
// Sizes of the small scenes, so that a whole shot fits a picture: the pegs,
// the ball and the bucket smaller than the board draws them.
const double PEG = 0.6;
const double BALL = 0.75;
const double BUCKET = 0.6;
// The rows of the screen the pictures of the board's edges show: the dial's
// ribs clear of its shaded ends; the fever meter from its x2 mark down, with
// enough lights lit to reach it; the ball count's window the free-ball flash
// lights up.
const int DIAL_TOP_SHOWN = BOARD_DIAL_RECT_Y + 90;
const int FEVER_TOP_SHOWN = INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y - 32;
const int FEVER_LIGHTS_SHOWN = 13;
const int FLASH_TOP_SHOWN = INTERFACE_MGR_FREEBALL_CENTER_Y - 64;
// How far below the dial's top the board stacks its first rib picture.
const int DIAL_FIRST_RIBS = 330;
// The free-ball levels' colours, as the meter and the flash show them.
const uint32_t LEVEL_COLORS[3] = {0x88FF88, 0xFF44FF, 0xFFFF44};
// The game's own colours for what the pictures copy: a standard button's
// lettering (the main menu's), a check box's label (the options dialog's),
// and the level picker's cell outline in the first pack.
const uint32_t BUTTON_LETTERS = 0xFFF3A3;
const uint32_t BUTTON_LETTERS_RIM = 0x821C01;
const uint32_t LABEL_LETTERS = 0x65F3F8;
const uint32_t LABEL_LETTERS_RIM = 0x1333D8;
const uint32_t LEVEL_CELL_OUTLINE = 0xEAC76A;
// A held mouse button, lit.
const uint32_t HELD = 0xFFD84A;

enum PegKind { BLUE = 0, ORANGE = 1, PURPLE = 2, GREEN = 3 };

struct PaintedPicture {
    PictureSpec mDesign;
    Canvas mCanvas;
};

// The game's pictures a sheet draws, each painted once, by short name.
using GamePictures = std::map<std::string, PaintedPicture>;

// One picture of the sheet being drawn, in its own coordinates.
struct HelpCel {
    cairo_t* cr;
    GamePictures& pictures;
    double w, h;
};

const PaintedPicture& Painted(GamePictures& pictures, const std::string& name)
{
    auto it = pictures.find(name);
    if (it == pictures.end()) {
        PictureSpec design = PlannedPicture("IMAGE_" + name);
        Canvas canvas = PaintPicture(design);
        it = pictures.emplace(name, PaintedPicture{std::move(design), std::move(canvas)}).first;
    }
    return it->second;
}

// The part (sx, sy, sw, sh) of the game's picture with its top left at
// (x, y), scaled by s, turned by angle about that corner and faded to alpha.
// Unscaled and unturned it lands on whole pixels: the game's own pixels.
void Part(const HelpCel& c, const std::string& name, double sx, double sy, double sw, double sh, double x, double y,
          double s = 1.0, double angle = 0.0, double alpha = 1.0)
{
    const PaintedPicture& picture = Painted(c.pictures, name);
    if (s == 1.0 && angle == 0.0) {
        x = std::round(x);
        y = std::round(y);
    }
    cairo_save(c.cr);
    cairo_translate(c.cr, x, y);
    cairo_rotate(c.cr, angle);
    cairo_scale(c.cr, s, s);
    cairo_rectangle(c.cr, 0, 0, sw, sh);
    cairo_clip(c.cr);
    cairo_set_source_surface(c.cr, picture.mCanvas.Surface(), -sx, -sy);
    cairo_paint_with_alpha(c.cr, alpha);
    cairo_restore(c.cr);
}

// The part (sx, sy, sw, sh) of the picture stretched over (x, y, dw, dh), as
// a widget sized apart from its picture draws it.
void Stretched(const HelpCel& c, const std::string& name, double sx, double sy, double sw, double sh, double x,
               double y, double dw, double dh)
{
    const PaintedPicture& picture = Painted(c.pictures, name);
    cairo_save(c.cr);
    cairo_translate(c.cr, x, y);
    cairo_scale(c.cr, dw / sw, dh / sh);
    cairo_rectangle(c.cr, 0, 0, sw, sh);
    cairo_clip(c.cr);
    cairo_set_source_surface(c.cr, picture.mCanvas.Surface(), -sx, -sy);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
}

double CelWidth(const HelpCel& c, const std::string& name)
{
    const PictureSpec& d = Painted(c.pictures, name).mDesign;
    return static_cast<double>(d.mWidth / std::max(1, d.mCols));
}

double CelHeight(const HelpCel& c, const std::string& name)
{
    const PictureSpec& d = Painted(c.pictures, name).mDesign;
    return static_cast<double>(d.mHeight / std::max(1, d.mRows));
}

// Cel n of the picture (row by row) with its top left at (x, y).
void Cel(const HelpCel& c, const std::string& name, int n, double x, double y, double s = 1.0)
{
    const int cols = std::max(1, Painted(c.pictures, name).mDesign.mCols);
    const double cw = CelWidth(c, name), ch = CelHeight(c, name);
    Part(c, name, (n % cols) * cw, (n / cols) * ch, cw, ch, x, y, s);
}

// Cel n centred on (cx, cy), turned by angle about its centre, faded to alpha.
void CelCentred(const HelpCel& c, const std::string& name, int n, double cx, double cy, double s = 1.0,
                double angle = 0.0, double alpha = 1.0)
{
    const int cols = std::max(1, Painted(c.pictures, name).mDesign.mCols);
    const double cw = CelWidth(c, name), ch = CelHeight(c, name);
    const double dx = -cw * s / 2, dy = -ch * s / 2;
    Part(c, name, (n % cols) * cw, (n / cols) * ch, cw, ch, cx + dx * std::cos(angle) - dy * std::sin(angle),
         cy + dx * std::sin(angle) + dy * std::cos(angle), s, angle, alpha);
}

void Field(const HelpCel& c, uint32_t seed)
{
    DrawBoardBackground(c.cr, c.w, c.h, FIELD, seed);
}

void Peg(const HelpCel& c, int kind, bool lit, double cx, double cy, double s = PEG)
{
    if (lit)
        DrawGlow(c.cr, cx, cy, 22 * s * 1.6, 0xFFF0A0, 0.45);
    CelCentred(c, "BALLPEG" + std::to_string(kind + (lit ? 4 : 0)), 0, cx, cy, s);
}

void Ball(const HelpCel& c, double cx, double cy, double s = BALL)
{
    CelCentred(c, "BALL", 0, cx, cy, s);
}

// The free-ball bucket as the level draws it, centred on (cx, cy).
void Bucket(const HelpCel& c, double cx, double cy, double s = BUCKET)
{
    CelCentred(c, "LEVEL_CATCHERA", 0, cx, cy, s);
}

// The ball's flight through the points: a dashed trail, bouncing at each.
void Flight(const HelpCel& c, std::initializer_list<std::pair<double, double>> points, uint32_t rgb = 0xFFFFFF)
{
    const double dash[2] = {5.0, 4.0};
    cairo_save(c.cr);
    cairo_set_dash(c.cr, dash, 2, 0);
    cairo_set_line_width(c.cr, 2.0);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(c.cr, x, y);
        else
            cairo_line_to(c.cr, x, y);
        first = false;
    }
    SetColor(c.cr, rgb, 0.85);
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
}

// An arrow head at (x, y) pointing along angle.
void ArrowHead(const HelpCel& c, double x, double y, double angle, double size, uint32_t rgb)
{
    cairo_save(c.cr);
    cairo_translate(c.cr, x, y);
    cairo_rotate(c.cr, angle);
    cairo_move_to(c.cr, 0, 0);
    cairo_line_to(c.cr, -size, -size * 0.6);
    cairo_line_to(c.cr, -size, size * 0.6);
    cairo_close_path(c.cr);
    SetColor(c.cr, rgb);
    cairo_fill(c.cr);
    cairo_restore(c.cr);
}

// How far a shot travels: a bracket from x1 to x2 at y with its share of the
// screen's width under it.
void Span(const HelpCel& c, double x1, double x2, double y, const char* label)
{
    cairo_save(c.cr);
    cairo_set_line_width(c.cr, 2.0);
    SetColor(c.cr, 0xFFD84A);
    cairo_move_to(c.cr, x1, y - 5);
    cairo_line_to(c.cr, x1, y + 5);
    cairo_move_to(c.cr, x1, y);
    cairo_line_to(c.cr, x2, y);
    cairo_move_to(c.cr, x2, y - 5);
    cairo_line_to(c.cr, x2, y + 5);
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    DrawTextCentered(c.cr, HELP_FACE, 15, label, (x1 + x2) / 2, y + 12, c.w, 0xFFD84A, 2);
}

void Words(const HelpCel& c, const std::string& text, double cx, double cy, int size, uint32_t rgb,
           uint32_t rim = 0x000000)
{
    DrawTextCentered(c.cr, HELP_FACE, size, text, cx, cy, c.w * 0.95, rgb, 2, rim);
}

// A finger's press: a soft light with a ring for each of the taps.
void Touch(const HelpCel& c, double cx, double cy, int taps = 1)
{
    DrawGlow(c.cr, cx, cy, 16, 0xFFFFFF, 0.6);
    cairo_save(c.cr);
    cairo_set_line_width(c.cr, 2.5);
    for (int k = 1; k <= taps; ++k) {
        cairo_arc(c.cr, cx, cy, 8.0 + 8.0 * k, 0, 2 * PI_D);
        SetColor(c.cr, 0xFFFFFF, 1.0 - 0.3 * k);
        cairo_stroke(c.cr);
    }
    cairo_restore(c.cr);
}

// A skin column at the cel's left or right edge, from the screen's row top
// down, as the board draws it at the screen's edge.
void SkinColumn(const HelpCel& c, bool right, int top)
{
    Part(c, right ? SKIN_RIGHT : SKIN_LEFT, 0, top, SKIN_W, c.h, right ? c.w - SKIN_W : 0, 0);
}

// A screen x of the right column in the cel that shows it at its right edge.
double RightX(const HelpCel& c, double screenX)
{
    return screenX - HelpLayout::SCREEN_WIDTH + c.w;
}

// The launcher at its pivot (cx, cy), aiming at (x, y).
void Launcher(const HelpCel& c, double cx, double cy, double x, double y, double s)
{
    const double angle = std::atan2(y - cy, x - cx) - PI_D / 2;
    const double cw = CelWidth(c, "IP_SHOOTER"), ch = CelHeight(c, "IP_SHOOTER");
    // The picture hangs from the middle of its top edge.
    const double dx = -cw * s / 2;
    Part(c, "IP_SHOOTER", 0, 0, cw, ch - 1, cx + dx * std::cos(angle), cy + dx * std::sin(angle), s, angle);
}

// The zoom's frame round the screen's top-left corner, at half its size.
void ZoomFrame(const HelpCel& c)
{
    const double s = 0.5;
    const double leftW = CelWidth(c, "SCREENFRAMELEFT");
    Part(c, "SCREENFRAMELEFT", 0, 0, leftW, CelHeight(c, "SCREENFRAMELEFT"), -10 * s, -10 * s, s);
    Part(c, "SCREENFRAMETOP", 0, 0, CelWidth(c, "SCREENFRAMETOP"), CelHeight(c, "SCREENFRAMETOP"), leftW * s, -10 * s,
         s);
    Cel(c, "SCREENFRAMEFF", 0, 0, 0, s);
}

// ---- page 1: controls ------------------------------------------------------

void ControlsPicture(const HelpCel& c, int row)
{
    Field(c, 1 + static_cast<uint32_t>(row));
    switch (row) {
    case 0: { // press to aim, then FIRE
        const double px = c.w * 0.2, py = c.h * 0.72;
        Peg(c, ORANGE, false, c.w * 0.72, c.h * 0.3);
        Peg(c, BLUE, false, c.w * 0.9, c.h * 0.22);
        Flight(c, {{c.w * 0.42, c.h * 0.2}, {px, py}}, 0x38D8FF);
        Launcher(c, c.w * 0.45, 4, px, py, 0.8);
        Touch(c, px, py);
        const double fireW = CelWidth(c, "INT_FIRE"), fireH = CelHeight(c, "INT_FIRE");
        Cel(c, "INT_FIRE", 0, c.w - fireW, c.h - fireH);
        break;
    }
    case 1: { // the speed-up key at the top left; a peg on its way round
        SkinColumn(c, false, 0);
        const double cx = SKIN_W + (c.w - SKIN_W) / 2, cy = c.h * 0.55, r = std::min(c.w - SKIN_W, c.h) * 0.32;
        cairo_save(c.cr);
        const double dash[2] = {3.0, 4.0};
        cairo_set_dash(c.cr, dash, 2, 0);
        cairo_set_line_width(c.cr, 2.0);
        cairo_arc(c.cr, cx, cy, r, 0, 2 * PI_D);
        SetColor(c.cr, 0xFFFFFF, 0.6);
        cairo_stroke(c.cr);
        cairo_restore(c.cr);
        ArrowHead(c, cx + r, cy, PI_D / 2, 8, 0xFFFFFF);
        Peg(c, ORANGE, false, cx, cy - r);
        Peg(c, BLUE, false, cx - r, cy);
        break;
    }
    case 2: { // the dial in the tube's place beside the board
        const int top = DIAL_TOP_SHOWN;
        SkinColumn(c, true, top);
        const double x = RightX(c, BOARD_DIAL_RECT_X), y = BOARD_DIAL_RECT_Y - top;
        const double wheelH = CelHeight(c, "INT_WHEEL");
        cairo_save(c.cr);
        cairo_rectangle(c.cr, x, y, CelWidth(c, "INT_WHEELSHADOW"), CelHeight(c, "INT_WHEELSHADOW"));
        cairo_clip(c.cr);
        for (int k = 0; k < 4; ++k)
            Cel(c, "INT_WHEEL", 0, x, y + DIAL_FIRST_RIBS - k * wheelH);
        Cel(c, "INT_WHEELSHADOW", 0, x, y);
        cairo_restore(c.cr);
        // Up and down along the dial.
        const double ax = x - 18;
        cairo_save(c.cr);
        cairo_set_line_width(c.cr, 3.0);
        cairo_move_to(c.cr, ax, c.h * 0.2);
        cairo_line_to(c.cr, ax, c.h * 0.8);
        SetColor(c.cr, 0xFFFFFF);
        cairo_stroke(c.cr);
        cairo_restore(c.cr);
        ArrowHead(c, ax, c.h * 0.12, -PI_D / 2, 10, 0xFFFFFF);
        ArrowHead(c, ax, c.h * 0.88, PI_D / 2, 10, 0xFFFFFF);
        Launcher(c, x / 2 - 6, 4, x / 2 - 6, c.h, 0.45);
        break;
    }
    default: { // a double tap zooms in: the pegs close, the zoom's frame round them
        Peg(c, BLUE, false, c.w * 0.42, c.h * 0.62, 1.0);
        Peg(c, ORANGE, false, c.w * 0.78, c.h * 0.45, 1.0);
        Flight(c, {{c.w * 0.2, c.h * 0.3}, {c.w * 0.66, c.h * 0.95}}, 0x38D8FF);
        ZoomFrame(c);
        Touch(c, c.w * 0.62, c.h * 0.3, 2);
        break;
    }
    }
}

// ---- page 2: pegs ------------------------------------------------------------

void PegsPicture(const HelpCel& c, int row)
{
    Field(c, 11 + static_cast<uint32_t>(row));
    const int kind = row == 0 ? BLUE : row == 1 ? ORANGE : row == 2 ? PURPLE : GREEN;
    if (row == 3) {
        // Two green pegs on every level.
        Peg(c, GREEN, false, c.w * 0.3, c.h * 0.4, 1.0);
        Peg(c, GREEN, false, c.w * 0.7, c.h * 0.62, 1.0);
        return;
    }
    Peg(c, kind, false, c.w * 0.3, c.h / 2, 1.0);
    const std::string brick = "BRICK" + std::to_string(kind);
    CelCentred(c, brick, 0, c.w * 0.7, c.h / 2);
    if (row == 2) { // it moves to another place each shot
        CelCentred(c, "BALLPEG2", 0, c.w * 0.55, c.h * 0.2, 0.7, 0.0, 0.35);
        Flight(c, {{c.w * 0.48, c.h * 0.24}, {c.w * 0.36, c.h * 0.34}}, 0xD8A8FF);
        ArrowHead(c, c.w * 0.36, c.h * 0.34, std::atan2(0.1 * c.h, -0.12 * c.w), 7, 0xD8A8FF);
    }
}

// ---- page 3: scoring -----------------------------------------------------------

// The fever meter's lights and marks as the board draws them with that many
// lights lit, in the left column from the screen's row top.
void FeverMeter(const HelpCel& c, int top, int lights)
{
    SkinColumn(c, false, top);
    int y = INTERFACE_MGR_FEVER_LIGHTS_Y - top;
    for (int i = 0; i < lights; ++i) {
        const std::string light = i == 0 ? "INT_FEVERMETERBOTTOM" : "INT_FEVERMETER";
        y -= static_cast<int>(CelHeight(c, light));
        Cel(c, light, 0, INTERFACE_MGR_FEVER_LIGHTS_X, y);
        y += i == 0 ? INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_BTM_Y : INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_MID_Y;
    }
    const int marks[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y,
                          INTERFACE_MGR_FEVER_LIGHTS_MULT3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y};
    const int reached[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG2_Y,
                            INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG4_Y};
    for (int k = 0; k < 4; ++k) {
        Cel(c, "INT_FEVERBARS", k, INTERFACE_MGR_FEVER_LIGHTS_MULT_X, marks[k] - top);
        if (lights >= reached[k])
            Cel(c, "INT_FEVERBARLITES", k, INTERFACE_MGR_FEVER_LIGHTS_BAR_X + INTERFACE_MGR_FEVER_LIGHTS_MULT_X,
                marks[k] - top + INTERFACE_MGR_FEVER_LIGHTS_BAR_Y);
    }
}

void ScoringPicture(const HelpCel& c, int row)
{
    Field(c, 21 + static_cast<uint32_t>(row));
    switch (row) {
    case 0: // three pegs hit: the subtotal times three
        Flight(c, {{c.w * 0.1, 0},
                   {c.w * 0.25, c.h * 0.55},
                   {c.w * 0.5, c.h * 0.7},
                   {c.w * 0.75, c.h * 0.55},
                   {c.w * 0.9, c.h}});
        Peg(c, BLUE, true, c.w * 0.25, c.h * 0.55);
        Peg(c, ORANGE, true, c.w * 0.5, c.h * 0.7);
        Peg(c, BLUE, true, c.w * 0.75, c.h * 0.55);
        Words(c, "x3", c.w / 2, c.h * 0.25, 30, 0xFFD84A);
        break;
    case 1: { // the fever meter fills as orange pegs go
        FeverMeter(c, FEVER_TOP_SHOWN, FEVER_LIGHTS_SHOWN);
        const double mid = SKIN_W + (c.w - SKIN_W) / 2;
        Peg(c, ORANGE, true, mid, c.h * 0.3);
        Peg(c, ORANGE, false, mid, c.h * 0.7);
        break;
    }
    case 2: // a style shot's bonus, added to the score as it is
        Flight(c, {{c.w * 0.05, c.h * 0.5}, {c.w * 0.3, c.h * 0.75}, {c.w * 0.85, c.h * 0.6}});
        Peg(c, ORANGE, true, c.w * 0.3, c.h * 0.75);
        Peg(c, ORANGE, true, c.w * 0.85, c.h * 0.6);
        Words(c, "LONG SHOT", c.w / 2, c.h * 0.18, 18, 0xFFFFFF);
        Words(c, "+25,000", c.w / 2, c.h * 0.38, 18, 0x88FF88);
        break;
    default: { // the bonus buckets at the level's end, and the balls left
        const double bw = CelWidth(c, "LEVEL_CATCHERB"), bh = CelHeight(c, "LEVEL_CATCHERB");
        const double by = c.h - bh - 2;
        Cel(c, "LEVEL_CATCHERB", 0, (c.w - bw) / 2, by);
        const double pw = CelWidth(c, "BONUS_08_10000"), ph = CelHeight(c, "BONUS_08_10000");
        Cel(c, "BONUS_08_10000", 0, (c.w - pw) / 2, by - ph - 4);
        Ball(c, c.w / 2, by + bh * 0.3);
        for (int k = 0; k < 3; ++k)
            Ball(c, 14 + k * 20, 14, 0.6);
        break;
    }
    }
}

// ---- page 4: free balls ----------------------------------------------------------

// The flash's words have a row per level, dim then lit; the pages show the
// lit word, as the board holds it once a free ball is won.
int LitWordCel(int level)
{
    return level * 2 + 1;
}

// The free-ball flash (burst and word) as the board shows it on the ball
// count's window, in the right column.
void FreeBallFlash(const HelpCel& c, int top, const std::string& word, int level)
{
    const double cx = RightX(c, INTERFACE_MGR_FREEBALL_CENTER_X), cy = INTERFACE_MGR_FREEBALL_CENTER_Y - top;
    CelCentred(c, "INT_FBLIGHTUP", level, cx, cy);
    CelCentred(c, word, LitWordCel(level), cx, cy);
}

// A ball dropping into the bucket at the foot of the picture, both at
// their size on the board.
void IntoTheBucket(const HelpCel& c, double cx)
{
    const double by = c.h - CelHeight(c, "LEVEL_CATCHERA") / 2 - 2;
    Flight(c, {{cx - c.w * 0.25, c.h * 0.3}, {cx, by - 16}});
    Bucket(c, cx, by, 1.0);
    Ball(c, cx, by - 14, 1.0);
}

// The duel's players, badges 1 and 2, in the top corners.
void DuelBadges(const HelpCel& c, double y)
{
    const double s = CelWidth(c, "CHARSEL_14_ONE");
    Cel(c, "CHARSEL_14_ONE", 0, 4, y);
    Cel(c, "CHARSEL_15_TWO", 0, c.w - s - 4, y);
}

// In a duel a ball in the bucket scores points, never a free ball.
void DuelBucketPicture(const HelpCel& c)
{
    DuelBadges(c, 4);
    IntoTheBucket(c, c.w / 2);
    CelCentred(c, "INT_FBPOINTS", LitWordCel(0), c.w / 2, c.h * 0.55);
}

void FreeBallsPicture(const HelpCel& c, int row)
{
    Field(c, 31 + static_cast<uint32_t>(row));
    switch (row) {
    case 0:
        IntoTheBucket(c, c.w / 2);
        CelCentred(c, "INT_FBFREEBALL", LitWordCel(0), c.w / 2, c.h * 0.28);
        break;
    case 1: { // the score's free balls: the flash on the ball count
        SkinColumn(c, true, FLASH_TOP_SHOWN);
        FreeBallFlash(c, FLASH_TOP_SHOWN, "INT_FBFREEBALL", 0);
        const char* const scores[3] = {"25K", "75K", "125K"};
        for (int k = 0; k < 3; ++k)
            Words(c, scores[k], (c.w - SKIN_W) / 2, c.h * (0.22 + 0.28 * k), 17, LEVEL_COLORS[k]);
        break;
    }
    case 2: { // no peg hit: the coin is tossed
        Flight(c, {{c.w * 0.12, 0}, {c.w * 0.2, c.h}});
        Peg(c, BLUE, false, c.w * 0.38, c.h * 0.4);
        Peg(c, ORANGE, false, c.w * 0.38, c.h * 0.8);
        const double cx = c.w * 0.7, cy = c.h * 0.45;
        cairo_save(c.cr);
        cairo_set_line_width(c.cr, 2.5);
        SetColor(c.cr, 0xFFE070, 0.8);
        cairo_arc(c.cr, cx, cy, 42, PI_D * 1.1, PI_D * 1.6);
        cairo_stroke(c.cr);
        cairo_arc(c.cr, cx, cy, 42, PI_D * 0.1, PI_D * 0.6);
        cairo_stroke(c.cr);
        cairo_restore(c.cr);
        CelCentred(c, "COINHEADS", 0, cx, cy);
        break;
    }
    default: DuelBucketPicture(c); break;
    }
}

// ---- page 6: duel ------------------------------------------------------------------

void DuelPicture(const HelpCel& c, int row)
{
    Field(c, 41 + static_cast<uint32_t>(row));
    switch (row) {
    case 0: { // two players take turns
        const double s = CelWidth(c, "CHARSEL_14_ONE");
        DuelBadges(c, c.h - s - 8);
        Launcher(c, c.w / 2, 4, c.w / 2, c.h, 0.6);
        cairo_save(c.cr);
        cairo_set_line_width(c.cr, 3.0);
        SetColor(c.cr, 0xFFFFFF, 0.9);
        cairo_arc(c.cr, c.w / 2, c.h - s / 2 - 8, c.w * 0.28, PI_D * 1.15, PI_D * 1.85);
        cairo_stroke(c.cr);
        cairo_restore(c.cr);
        ArrowHead(c, c.w / 2 + c.w * 0.28 * std::cos(PI_D * 1.85), c.h - s / 2 - 8 + c.w * 0.28 * std::sin(PI_D * 1.85),
                  PI_D * 0.35, 9, 0xFFFFFF);
        break;
    }
    case 1: // a shot without an orange peg costs a quarter of the score
        Flight(c, {{c.w * 0.1, 0}, {c.w * 0.25, c.h * 0.5}, {c.w * 0.45, c.h}});
        Peg(c, BLUE, true, c.w * 0.25, c.h * 0.5);
        Peg(c, ORANGE, false, c.w * 0.72, c.h * 0.7, 1.0);
        Words(c, "-25%", c.w * 0.68, c.h * 0.25, 28, 0xFF4444);
        break;
    case 2: DuelBucketPicture(c); break;
    default: { // the last orange peg ends the game
        DuelBadges(c, 4);
        const double cx = c.w / 2, cy = c.h * 0.62;
        DrawGlow(c.cr, cx, cy, 44, 0xFF9A30, 0.7);
        Flight(c, {{c.w * 0.2, c.h * 0.2}, {cx - 14, cy - 14}});
        Peg(c, ORANGE, true, cx, cy, 1.0);
        Ball(c, cx - 20, cy - 20);
        break;
    }
    }
}

// ---- page 7: instant replays ---------------------------------------------------

// The ball at (x, y), come from (fromX, fromY) in a hurry: fading copies of
// it close behind and streaks along its way.
void HurryingBall(const HelpCel& c, double x, double y, double fromX, double fromY)
{
    const double dx = x - fromX, dy = y - fromY, length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    cairo_save(c.cr);
    cairo_set_line_width(c.cr, 2.0);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    for (int k = -1; k <= 1; k += 2) {
        const double ox = -uy * 7.0 * k, oy = ux * 7.0 * k;
        cairo_move_to(c.cr, x - ux * 10 + ox, y - uy * 10 + oy);
        cairo_line_to(c.cr, x - ux * 38 + ox, y - uy * 38 + oy);
    }
    SetColor(c.cr, 0xFFFFFF, 0.85);
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    for (int k = 3; k >= 1; --k)
        CelCentred(c, "BALL", 0, x - ux * 11.0 * k, y - uy * 11.0 * k, BALL, 0.0, 0.75 - 0.2 * k);
    Ball(c, x, y);
}

// A mouse w wide with its top left at (x, y), its right button held down:
// pressed in and lit, with the marks of a press that goes on.
void HeldMouse(const HelpCel& c, double x, double y, double w)
{
    const double h = w * 1.5, buttons = h * 0.42, r = w * 0.48;
    cairo_t* cr = c.cr;
    // Its cord runs off the top of the picture.
    cairo_save(cr);
    cairo_move_to(cr, x + w / 2, y);
    cairo_curve_to(cr, x + w / 2, y - 14, x + w * 0.1, y - 10, x + w * 0.2, 0);
    cairo_set_line_width(cr, 3.0);
    SetColor(cr, 0x1A2450);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, 0x9AA4C8);
    cairo_stroke(cr);
    cairo_restore(cr);
    DrawGlow(cr, x + w * 0.75, y + buttons * 0.5, w * 0.8, HELD, 0.75);

    cairo_save(cr);
    RoundedRectPath(cr, x, y, w, h, r);
    cairo_pattern_t* shade = cairo_pattern_create_linear(x, y, x + w, y + h);
    AddStop(shade, 0.0, 0xF2F5FF);
    AddStop(shade, 0.6, 0xC3CCE6);
    AddStop(shade, 1.0, 0x7E89B0);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    cairo_clip_preserve(cr);
    // The held button, sunk below the other and lit.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + w / 2, y, w / 2, buttons);
    cairo_pattern_t* lit = cairo_pattern_create_linear(0, y, 0, y + buttons);
    AddStop(lit, 0.0, Darken(HELD, 0.35));
    AddStop(lit, 1.0, Lighten(HELD, 0.3));
    cairo_set_source(cr, lit);
    cairo_fill(cr);
    cairo_pattern_destroy(lit);
    cairo_restore(cr);
    // The seams between the buttons and the body.
    cairo_new_path(cr);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + buttons);
    cairo_move_to(cr, x, y + buttons);
    cairo_line_to(cr, x + w, y + buttons);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, 0x1A2450, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    RoundedRectPath(cr, x, y, w, h, r);
    cairo_set_line_width(cr, 2.0);
    SetColor(cr, 0x1A2450);
    cairo_stroke(cr);

    // Marks of the held press beside the button.
    cairo_save(cr);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 3; ++k) {
        const double a = -PI_D * (0.1 + 0.22 * k);
        const double bx = x + w * 0.75, by = y + buttons * 0.3;
        cairo_move_to(cr, bx + std::cos(a) * w * 0.55, by + std::sin(a) * w * 0.55);
        cairo_line_to(cr, bx + std::cos(a) * w * 0.8, by + std::sin(a) * w * 0.8);
    }
    SetColor(cr, HELD);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ReplaysPicture(const HelpCel& c, int row)
{
    Field(c, 51 + static_cast<uint32_t>(row));
    switch (row) {
    case 0: { // the camera key at the top right; the last shot beside it
        SkinColumn(c, true, 0);
        const double right = c.w - SKIN_W;
        Flight(c, {{right * 0.2, c.h * 0.15}, {right * 0.45, c.h * 0.6}, {right * 0.85, c.h}});
        Peg(c, ORANGE, true, right * 0.45, c.h * 0.6);
        break;
    }
    case 1: { // the right mouse button held over the board: the replayed ball hurries
        Peg(c, BLUE, false, c.w * 0.1, c.h * 0.6);
        Peg(c, BLUE, true, c.w * 0.26, c.h * 0.3);
        Peg(c, ORANGE, true, c.w * 0.42, c.h * 0.4);
        Peg(c, BLUE, false, c.w * 0.22, c.h * 0.84);
        Flight(c, {{c.w * 0.06, 0}, {c.w * 0.26, c.h * 0.3}, {c.w * 0.42, c.h * 0.4}, {c.w * 0.5, c.h * 0.84}});
        HurryingBall(c, c.w * 0.5, c.h * 0.84, c.w * 0.42, c.h * 0.4);
        const double mw = c.w * 0.26;
        HeldMouse(c, c.w - mw - 22, c.h * 0.36, mw);
        break;
    }
    default: { // save with the replay bar's key; watch from the main menu
        const double kw = CelWidth(c, "IP_SAVEBUTTON"), kh = CelHeight(c, "IP_SAVEBUTTON");
        Cel(c, "IP_SAVEBUTTON", 0, 4, (c.h - kh) / 2);
        const double bx = kw + 10, bw = c.w - bx - 2, bh = 44;
        const double look = CelHeight(c, "DLG_BUTTON3") / 3;
        Stretched(c, "DLG_BUTTON3", 0, 0, CelWidth(c, "DLG_BUTTON3"), look, bx, (c.h - bh) / 2, bw, bh);
        Words(c, "Replays", bx + bw / 2, c.h / 2, 13, BUTTON_LETTERS, BUTTON_LETTERS_RIM);
        ArrowHead(c, bx - 1, c.h / 2, 0, 7, 0xFFD84A);
        break;
    }
    }
}

// ---- page 8: tidbits ---------------------------------------------------------------

// A level in the level picker: its cell, with the ribbon the picker puts at
// the cell's lower right.
void LevelWithRibbon(const HelpCel& c, const char* rosette, const char* ribbon, uint32_t seed)
{
    const double cw = LEVEL_SCREEN_STAGE_THUMB_W, ch = LEVEL_SCREEN_STAGE_THUMB_H;
    const double x = std::round(c.w - cw - 4), y = std::round((c.h - ch) / 2);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, x, y, cw, ch);
    cairo_clip(c.cr);
    cairo_translate(c.cr, x, y);
    DrawBoardBackground(c.cr, cw, ch, FIELD, seed);
    cairo_restore(c.cr);
    for (int k = 0; k < 5; ++k)
        Peg(c, k == 2 ? ORANGE : BLUE, false, x + cw * (0.15 + 0.17 * k), y + ch * (0.45 + 0.12 * (k % 2)), 0.35);
    cairo_save(c.cr);
    cairo_rectangle(c.cr, x + 0.5, y + 0.5, cw - 1, ch - 1);
    cairo_set_line_width(c.cr, 1.0);
    SetColor(c.cr, LEVEL_CELL_OUTLINE);
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    Cel(c, ribbon, 0, x + cw - CelWidth(c, ribbon), y + ch - CelHeight(c, ribbon));
    // The rosette the level's end awards, in front of the cell's left side.
    Cel(c, rosette, 0, 2, (c.h - CelHeight(c, rosette) * 0.8) / 2, 0.8);
}

void TidbitsPicture(const HelpCel& c, int row)
{
    Field(c, 61 + static_cast<uint32_t>(row));
    switch (row) {
    case 0: { // any master: the character dialog's cards
        const double s = 0.5;
        const double cw = CelWidth(c, "CHR_CHARACTERS") * s, ch = CelHeight(c, "CHR_CHARACTERS") * s;
        const double x = (c.w - 2 * cw) / 2, y = (c.h - 2 * ch) / 2;
        for (int k = 0; k < 4; ++k)
            Cel(c, "CHR_CHARACTERS", k + 1, x + (k % 2) * cw, y + (k / 2) * ch, s);
        break;
    }
    case 1: LevelWithRibbon(c, "BLUERIBBON", "TINYBLUERIBBON", 71); break;
    case 2: LevelWithRibbon(c, "DLG_ACEDRIBBON", "TINYACEDRIBBON", 72); break;
    default: { // the options' colour-blind box, ticked, and the pegs it marks
        const double boxW = CelWidth(c, "DLG_BUTTON1"), look = CelHeight(c, "DLG_BUTTON1") / 4;
        const double s = (c.w - 8) / boxW;
        Part(c, "DLG_BUTTON1", 0, 2 * look, boxW, look, 4, 10, s);
        Words(c, "Colorblind Mode", 4 + (boxW * s + look * s) / 2, 10 + look * s / 2, 13, LABEL_LETTERS,
              LABEL_LETTERS_RIM);
        for (int k = 0; k < 3; ++k)
            CelCentred(c, "BALLPEGCB" + std::to_string(ORANGE + k), 0, c.w * (0.2 + 0.3 * k), c.h * 0.7);
        break;
    }
    }
}

// ---- pages 9 to 13: style shots ---------------------------------------------------

// The bucket at the foot of a style-shot picture, and its centre.
std::pair<double, double> StyleBucket(const HelpCel& c, double cx)
{
    const double cy = c.h - CelHeight(c, "LEVEL_CATCHERA") * BUCKET / 2 - 2;
    Bucket(c, cx, cy);
    return {cx, cy};
}

// A lightning bolt from one point to another.
void Bolt(const HelpCel& c, double x1, double y1, double x2, double y2)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double s = length / CelHeight(c, "LIGHTNING_FRONT");
    CelCentred(c, "LIGHTNING_FRONT", 0, (x1 + x2) / 2, (y1 + y2) / 2, s, std::atan2(y2 - y1, x2 - x1) - PI_D / 2);
}

void StyleShotPicture(const HelpCel& c, int shot)
{
    Field(c, 81 + static_cast<uint32_t>(shot));
    const double w = c.w, h = c.h;
    switch (shot) {
    case 0: { // FREE BALL SKILLS: off one peg into the bucket
        const auto [bx, by] = StyleBucket(c, w * 0.62);
        Flight(c, {{w * 0.1, 0}, {w * 0.3, h * 0.35}, {bx, by - 12}});
        Peg(c, ORANGE, true, w * 0.3, h * 0.35);
        Ball(c, bx, by - 12);
        break;
    }
    case 1:   // LONG SHOT: a third of the width between two pegs
    case 3: { // SUPER LONG SHOT: two thirds
        const double x2 = shot == 1 ? w * 0.6 : w * 0.9;
        Flight(c, {{w * 0.05, 0}, {w * 0.1, h * 0.35}, {x2, h * 0.5}});
        Peg(c, ORANGE, true, w * 0.1, h * 0.35);
        Peg(c, PURPLE, true, x2, h * 0.5);
        Span(c, w * 0.1, x2, h * 0.78, shot == 1 ? "1/3" : "2/3");
        break;
    }
    case 2: // DOUBLE LONG SHOT: two long shots in one
        Flight(c, {{w * 0.05, 0}, {w * 0.1, h * 0.3}, {w * 0.5, h * 0.5}, {w * 0.9, h * 0.3}});
        Peg(c, ORANGE, true, w * 0.1, h * 0.3);
        Peg(c, ORANGE, true, w * 0.5, h * 0.5);
        Peg(c, GREEN, true, w * 0.9, h * 0.3);
        Span(c, w * 0.1, w * 0.48, h * 0.78, "1/3");
        Span(c, w * 0.52, w * 0.9, h * 0.78, "1/3");
        break;
    case 4: { // EXTREME SLIDE: along a row of twelve pegs, fast
        for (int k = 0; k < 12; ++k) {
            const double t = k / 11.0;
            Peg(c, BLUE, true, w * (0.08 + 0.84 * t), h * (0.3 + 0.4 * t * t), 0.4);
        }
        for (int k = 0; k < 3; ++k)
            Flight(c, {{w * (0.1 + 0.1 * k), h * (0.12 + 0.04 * k)}, {w * (0.3 + 0.1 * k), h * (0.2 + 0.06 * k)}});
        Ball(c, w * 0.62, h * 0.38);
        Words(c, "12", w * 0.25, h * 0.78, 20, 0xFFD84A);
        break;
    }
    case 5: { // OFF THE WALL: off the wall, a fifth of the width, a peg
        cairo_rectangle(c.cr, 0, 0, 6, h);
        SetColor(c.cr, 0xA8B0C8);
        cairo_fill(c.cr);
        Flight(c, {{w * 0.45, 0}, {6, h * 0.35}, {w * 0.3, h * 0.55}});
        Peg(c, ORANGE, true, w * 0.3, h * 0.55);
        Span(c, 6, w * 0.3, h * 0.82, "1/5");
        break;
    }
    case 6: { // KICK THE BUCKET: off the bucket onto the last orange peg
        const auto [bx, by] = StyleBucket(c, w * 0.35);
        Flight(c, {{w * 0.05, h * 0.1}, {bx - 28, by - 10}, {w * 0.78, h * 0.3}});
        DrawGlow(c.cr, w * 0.78, h * 0.3, 30, 0xFF9A30, 0.7);
        Peg(c, ORANGE, true, w * 0.78, h * 0.3);
        Words(c, "FEVER", w * 0.75, h * 0.62, 15, 0xFFD84A);
        break;
    }
    case 7: { // LUCKY BOUNCE: off the bucket, then into it
        const auto [bx, by] = StyleBucket(c, w * 0.5);
        Flight(c, {{w * 0.15, h * 0.05}, {bx - 30, by - 10}, {bx - 10, h * 0.12}, {bx + 10, by - 14}});
        Ball(c, bx + 10, by - 14);
        break;
    }
    case 8:   // MAD SKILLZ: five balls in a row
    case 9: { // CRAZY MAD SKILLZ: ten
        const int balls = shot == 8 ? 5 : 10;
        const auto [bx, by] = StyleBucket(c, w * 0.5);
        for (int k = 0; k < balls; ++k) {
            const int col = shot == 8 ? 0 : k % 2;
            const int row = shot == 8 ? k : k / 2;
            Ball(c, bx + (shot == 8 ? 0 : (col == 0 ? -10 : 10)), by - 18 - row * 14, 0.55);
        }
        Words(c, shot == 8 ? "x5" : "x10", w * 0.18, h * 0.45, 24, 0xFFD84A);
        break;
    }
    case 10: { // ORANGE ATTACK: most of the orange pegs in one shot
        Flight(c, {{w * 0.05, 0},
                   {w * 0.25, h * 0.4},
                   {w * 0.45, h * 0.25},
                   {w * 0.65, h * 0.55},
                   {w * 0.85, h * 0.4},
                   {w * 0.95, h}});
        const double spots[6][2] = {{0.25, 0.4}, {0.45, 0.25}, {0.65, 0.55}, {0.85, 0.4}, {0.35, 0.75}, {0.75, 0.8}};
        for (int k = 0; k < 6; ++k)
            Peg(c, ORANGE, k < 4, w * spots[k][0], h * spots[k][1]);
        break;
    }
    case 11: // COOL CLEAR: the last pegs in one shot
        Flight(c, {{w * 0.1, 0}, {w * 0.4, h * 0.45}, {w * 0.6, h * 0.55}, {w * 0.8, h}});
        Peg(c, BLUE, true, w * 0.4, h * 0.45);
        Peg(c, ORANGE, true, w * 0.6, h * 0.55);
        Words(c, "100%", w * 0.5, h * 0.18, 24, 0x88FF88);
        break;
    case 12: { // MULTIBALL MADNESS: the last orange peg, then the Multiball
        const double cx = w * 0.35, cy = h * 0.4;
        DrawGlow(c.cr, cx, cy, 30, 0xFF9A30, 0.7);
        Flight(c, {{w * 0.1, 0}, {cx, cy}});
        Peg(c, ORANGE, true, cx, cy);
        for (int k = 0; k < 3; ++k) {
            const double a = PI_D * (0.15 + 0.25 * k);
            Flight(c, {{cx, cy}, {cx + std::cos(a) * w * 0.45, cy + std::sin(a) * h * 0.5}});
            Ball(c, cx + std::cos(a) * w * 0.45, cy + std::sin(a) * h * 0.5);
        }
        break;
    }
    case 13: { // FREE BALL FRENZY: two balls in the bucket from one shot
        const auto [bx, by] = StyleBucket(c, w * 0.5);
        Flight(c, {{w * 0.1, h * 0.1}, {bx - 10, by - 14}});
        Flight(c, {{w * 0.9, h * 0.1}, {bx + 10, by - 14}});
        Ball(c, bx - 10, by - 14);
        Ball(c, bx + 10, by - 14);
        break;
    }
    case 14: { // FLIPPER MANIAC: off a flipper onto a peg, four times
        const double fy = h * 0.82;
        DrawBrick(c.cr, w * 0.02, fy - 5, w * 0.38, 10, 0xA8B0C8, true);
        DrawBrick(c.cr, w * 0.6, fy - 5, w * 0.38, 10, 0xA8B0C8, false);
        Flight(c, {{w * 0.15, h * 0.1}, {w * 0.25, fy - 8}, {w * 0.55, h * 0.3}});
        Peg(c, BLUE, true, w * 0.55, h * 0.3);
        Words(c, "x4", w * 0.82, h * 0.3, 24, 0xFFD84A);
        break;
    }
    case 15: { // SHOCK IT TO ME: the Electrobolt zaps a dozen pegs
        double px = 0, py = 0;
        for (int k = 0; k < 12; ++k) {
            const double x = w * (0.07 + 0.078 * k), y = h * (0.5 + 0.25 * std::sin(k * 1.3));
            if (k > 0)
                Bolt(c, px, py, x, y);
            px = x;
            py = y;
        }
        for (int k = 0; k < 12; ++k)
            Peg(c, k % 3 == 1 ? ORANGE : BLUE, true, w * (0.07 + 0.078 * k), h * (0.5 + 0.25 * std::sin(k * 1.3)),
                0.45);
        break;
    }
    case 16:   // EYE OF THE PYRAMID: into the bucket between the bumpers
    case 17: { // PYRAMID PICKUP: off a bumper, into the bucket
        const auto [bx, by] = StyleBucket(c, w * 0.5);
        const double dx = 73 * UNIT * BUCKET, dy = (30 - 4) * UNIT * BUCKET;
        CelCentred(c, "LEVEL_LEFTBUMPER", 0, bx - dx, by - dy, BUCKET);
        CelCentred(c, "LEVEL_RIGHTBUMPER", 0, bx + dx, by - dy, BUCKET);
        if (shot == 16)
            Flight(c, {{bx, 0}, {bx, by - 14}});
        else
            Flight(c, {{w * 0.05, h * 0.1}, {bx - dx + 4, by - dy - 8}, {bx, by - 14}});
        Ball(c, bx, by - 14);
        break;
    }
    case 18: { // HAT TRICK: a ball in the Magic Hat into the bucket
        const auto [bx, by] = StyleBucket(c, w * 0.55);
        Flight(c, {{w * 0.1, h * 0.05}, {bx, by - 16}});
        Ball(c, bx, by - 16);
        CelCentred(c, "MAGICHAT", 0, bx, by - 34, 0.7);
        break;
    }
    default: { // HOT STUFF: the Fireball off the bucket's cap, then in
        const auto [bx, by] = StyleBucket(c, w * 0.5);
        const double lid = 18 * UNIT * BUCKET;
        CelCentred(c, "LEVEL_CATCHERCOVER", 0, bx, by - lid, BUCKET);
        Flight(c, {{w * 0.1, h * 0.05}, {bx - 12, by - lid - 6}, {w * 0.85, h * 0.3}, {bx + 14, by - 12}}, 0xFFB040);
        // The Fireball and the fire it leaves behind it.
        const double puffs[3][2] = {{0.3, 0.3}, {0.55, 0.45}, {0.7, 0.38}};
        for (int k = 0; k < 3; ++k)
            CelCentred(c, "FIREBALLFIRE", 2 + 4 * k, w * puffs[k][0], h * puffs[k][1], 0.6);
        CelCentred(c, "FIREBALLFIRE", 1, w * 0.85, h * 0.3, 0.9);
        CelCentred(c, "FIREBALL", 0, w * 0.85, h * 0.3, 0.8);
        break;
    }
    }
}

void HelpPicture(const HelpCel& c, int column, int row)
{
    switch (column) {
    case 0: ControlsPicture(c, row); break;
    case 1: PegsPicture(c, row); break;
    case 2: ScoringPicture(c, row); break;
    case 3: FreeBallsPicture(c, row); break;
    case 4: DuelPicture(c, row); break;
    case 5: ReplaysPicture(c, row); break;
    case 6: TidbitsPicture(c, row); break;
    default: StyleShotPicture(c, (column - 7) * HELP_ROWS + row); break;
    }
}

} // namespace HelpScenes

} // namespace

void PaintHelpSheet(cairo_t* cr, double w, double h)
{
    using namespace HelpScenes;
    GamePictures pictures;
    const double cw = w / HELP_COLUMNS;
    const double ch = h / HELP_ROWS;
    for (int column = 0; column < HELP_COLUMNS; ++column)
        for (int row = 0; row < HELP_ROWS; ++row) {
            cairo_save(cr);
            cairo_rectangle(cr, column * cw, row * ch, cw, ch);
            cairo_clip(cr);
            cairo_translate(cr, column * cw, row * ch);
            HelpPicture(HelpCel{cr, pictures, cw, ch}, column, row);
            cairo_restore(cr);
        }
}

} // namespace ZindleBundle
