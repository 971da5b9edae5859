#include "tools/bundle/OverlayArt.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/CharacterCast.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/ScreenLayoutValues.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const char* const OVERLAY_FACE = "DejaVuSans-Bold.ttf";

// The pieces, by what they look like.
enum class Piece {
    TUBE_GLASS,   // the ball tube's glass, clear with a shine
    PLUNGER,      // the spring under the ball stack
    LIGHT,        // one fever-meter light (bottom, middle or top)
    MARK,         // a fever multiplier mark, dark or lit, "x2" .. "x10"
    METER,        // a column of the free-ball meter, one colour per cel
    METER_CAP,    // the bright cap of a meter column
    COVER,        // half of the ball tube's sliding cover
    WHEEL,        // the ribbed aiming dial
    WHEEL_SHADE,  // the dial's shading at its ends
    HILITE,       // the frame that marks a score pod
    BURST,        // the free-ball flash's burst, one colour per cel
    WORD,         // a word on a glowing plate
    BADGE,        // a small label plate on the frame
    ARROW_UP,     // the hint that the aim leaves the top of the screen
    CAMERA,       // the near-win camera's frame over the whole screen
    SPINNER,      // the Lucky Spin wheel
    SPIN_QUARTER, // a lit quarter of the wheel
    SPIN_ARROW,   // the wheel's pointer
    RIBBON,       // a tiny ribbon on a level's intro
    YINYANG,      // the two-sided disc
    HOW_TO,       // a picture of the intro explaining a control
    PLATE,        // a skin's plate behind the launcher, in the skin's colour
    SKIN_LEFT,    // a skin's left column: speed-up key, fever lamp and meter housing
    SKIN_RIGHT,   // a skin's right column: replay camera, ball count, tube housing
    SKIN_TOP,     // half of a skin's top strip with its score pod's window
    BOARD_BUTTON, // MENU or FIRE on a plate kept clear of the screen edge it hangs over
};

// Where the overlay places things on the 1024x768 screen, which the skins'
// pictures hold fittings for. The columns beside the field are 96 wide and
// the strip above it 51 high (the field's rectangle at 768 / 600).
const int SKIN_COLUMN_W = 96;
const int SKIN_STRIP_H = 51;
const int SKIN_STRIP_W = 416; // each half of the strip between the columns
const int SCREEN_H = 768;
// The speed-up key under its cover at (7, 5) and its glow at (6, 5); the
// replay camera under its cover at (928, 6), in the right column at 0.
const int KEY_W = 64;
const int KEY_H = 60;
// The fever lamp's glows centre on (47, 160); the lights stack from y 645 up
// to about 236 at x 17, 40 wide.
const double LAMP_X = 47, LAMP_Y = 160, LAMP_R = 36;
const double METER_X = 10, METER_Y = 226, METER_W = 54, METER_H = 430;
// The ball count and free-ball flash centre on (973, 160); the tube's cover
// spans (934, 240, 79, 375), its meters are at x 936 and 1000, 12 wide.
const double COUNT_X = 45, COUNT_Y = 160, COUNT_R = 34;
const double TUBE_X = 3, TUBE_Y = 234, TUBE_W = 88, TUBE_H = 388;
const double RAIL_LEFT_X = 8, RAIL_RIGHT_X = 72, RAIL_Y = 243, RAIL_W = 12, RAIL_H = 364;
// The score pods' windows: (168, 13, 204, 34) and (648, 13, 204, 34); the
// left half starts at x 96, the right one at 512.
const double POD_LEFT_X = 68, POD_RIGHT_X = 132, POD_Y = 9, POD_W = 212, POD_H = 40;
// The highlight is laid at the duel's two turn places (and as a blink a pixel
// or two beside them): its ring sits at the mean of where the windows are
// seen from those places, so it frames both within 2-3 px.
const double HILITE_RING_X =
    ((SKIN_COLUMN_W + POD_LEFT_X - ScreenLayout::INTERFACE_LEFT_SCORE_POD_DRAW_X) +
     (SKIN_COLUMN_W + SKIN_STRIP_W + POD_RIGHT_X - ScreenLayout::INTERFACE_RIGHT_SCORE_POD_DRAW_X)) /
    2;
const double HILITE_RING_Y = ((POD_Y - ScreenLayout::INTERFACE_LEFT_SCORE_POD_DRAW_Y) +
                              (POD_Y - ScreenLayout::INTERFACE_RIGHT_SCORE_POD_DRAW_Y)) /
                             2;
const int HILITE_W = static_cast<int>(HILITE_RING_X + POD_W) + 3;
const int HILITE_H = static_cast<int>(HILITE_RING_Y + POD_H) + 3;
// A lit multiplier lamp is laid on its dark bar at the game's offset: the
// bar holds a socket of the lamp's size there, so lit or dark the label
// stays in one place.
const int MARK_LAMP_W = 30, MARK_LAMP_H = 12;
const int MARK_BAR_W = ScreenLayout::INTERFACE_MGR_FEVER_LIGHTS_BAR_X + MARK_LAMP_W;
const int MARK_BAR_H = ScreenLayout::INTERFACE_MGR_FEVER_LIGHTS_BAR_Y + MARK_LAMP_H + 1;
const int MARK_LABEL_SIZE = 10;
// The dial is drawn as four copies of its cel, the lowest 330 below the
// window's top, all moved down by twice the aim's degrees (-9 .. 370 over the
// aims the launcher allows): three cels must span 330 + 370 px above it.
const int WHEEL_H = 256;
const int WHEEL_RIB_PITCH = 16;
// The Lucky Spin wheel: its lit quarters are laid over it at the game's
// places and paint the wheel's own sector and label from there. A picture
// paints only right of and below its place, and the places stand 32 to 35 px
// off the hub: each quarter is a ring's sector between a hub cap wider than
// 35 * sqrt(2) (its corner nearest the hub) and a rim short of (168 - 75) *
// sqrt(2) (the bottom piece's left edge), so every lit piece holds its whole
// sector.
const int SPINNER_SIZE = 336;
const double SPINNER_R = SPINNER_SIZE / 2 - 4;
const double SPIN_SECTOR_R = SPINNER_R * 0.79;
const double SPIN_HUB_R = 52;
// Labels stand in the middle of the ring.
const double SPIN_LABEL_R = (SPIN_HUB_R + SPIN_SECTOR_R) / 2;
const int SPIN_LABEL_SIZE = static_cast<int>(SPINNER_R * 0.2);
// Top, left, bottom and right quarters: where each starts, its colour on the
// wheel, and where the game lays its lit piece.
const double SPIN_STARTS[4] = {-3 * PI_D / 4, 3 * PI_D / 4, PI_D / 4, -PI_D / 4};
const uint32_t SPIN_COLORS[4] = {0xB08A1A, 0x2A8A2A, 0x6A2A9A, 0xB0601A};
const int SPIN_PLACES[4][2] = {{ScreenLayout::SLOT_MACHINE_SPIN_POS1_X, ScreenLayout::SLOT_MACHINE_SPIN_POS1_Y},
                               {ScreenLayout::SLOT_MACHINE_SPIN_POS2_X, ScreenLayout::SLOT_MACHINE_SPIN_POS2_Y},
                               {ScreenLayout::SLOT_MACHINE_SPIN_POS3_X, ScreenLayout::SLOT_MACHINE_SPIN_POS3_Y},
                               {ScreenLayout::SLOT_MACHINE_SPIN_POS4_X, ScreenLayout::SLOT_MACHINE_SPIN_POS4_Y}};
// The random quarter carries its own label picture over it.
const char* const SPIN_WORDS[4] = {"x3", "HAT", nullptr, "+1"};
// A board button's plate stays this far inside its picture on the side that
// hangs over the screen's edge (MENU at x -8, FIRE to x 1028).
const int BUTTON_EDGE_INSET = 10;

struct PieceInfo {
    Piece piece;
    int width, height; // one cel
    uint32_t color;
    int param;
    const char* text;
};

const std::map<std::string, PieceInfo>& Pieces()
{
    static const std::map<std::string, PieceInfo> pieces = {
        {"INT_BALLGLASS", {Piece::TUBE_GLASS, 72, 500, 0xA8D8FF, 0, ""}},
        {"INT_PLUNGER", {Piece::PLUNGER, 30, 60, 0xB8B8C8, 0, ""}},
        {"INT_FEVERMETERBOTTOM", {Piece::LIGHT, 40, 22, 0xFF8A1A, 0, ""}},
        {"INT_FEVERMETER", {Piece::LIGHT, 40, 21, 0xFF8A1A, 1, ""}},
        {"INT_FEVERMETERTOP", {Piece::LIGHT, 40, 22, 0xFF8A1A, 2, ""}},
        {"INT_FEVERBARS", {Piece::MARK, MARK_BAR_W, MARK_BAR_H, 0x5A3A20, 0, ""}},
        {"INT_FEVERBARLITES", {Piece::MARK, MARK_LAMP_W, MARK_LAMP_H, 0xFFD84A, 1, ""}},
        {"INT_FREEBALLMETER", {Piece::METER, 12, 360, 0x36D03A, 0, ""}},
        {"INT_FREEBALLMETERTOP", {Piece::METER_CAP, 12, 8, 0xFFFFFF, 0, ""}},
        {"INT_BALLOTRON_COVER_LEFT", {Piece::COVER, 40, 375, 0x4F7BFF, 0, ""}},
        {"INT_BALLOTRON_COVER_RIGHT", {Piece::COVER, 40, 375, 0x4F7BFF, 1, ""}},
        {"INT_WHEEL", {Piece::WHEEL, 78, WHEEL_H, 0x8A93A8, 0, ""}},
        {"INT_WHEELSHADOW", {Piece::WHEEL_SHADE, 78, 370, 0x000000, 0, ""}},
        {"INT_SCOREHILIGHT", {Piece::HILITE, HILITE_W, HILITE_H, 0xFFE070, 0, ""}},
        {"INT_FBLIGHTUP", {Piece::BURST, 96, 96, 0x88FF88, 0, ""}},
        {"INT_FBPOINTS", {Piece::WORD, 96, 40, 0xFFFFFF, 0, "POINTS"}},
        {"INT_FBFREEBALL", {Piece::WORD, 96, 40, 0xFFFFFF, 0, "FREE BALL"}},
        {"IP_FEVERMETER_BADGE", {Piece::BADGE, 72, 24, 0xFF8A1A, 0, "FEVER"}},
        {"IP_BALLOTRON_BADGE", {Piece::BADGE, 72, 24, 0x38D8FF, 0, "BALLS"}},
        {"PAUSED", {Piece::WORD, 320, 90, 0xFFFFFF, 1, "PAUSED"}},
        // Param: 4 x the side kept clear (0 left, 1 right) + the plate's look.
        {"INT_FIRE", {Piece::BOARD_BUTTON, 110, 56, 0xFFD84A, 4 + 3, "FIRE"}},
        // FIRE's look while a flipper power is left: a tap flips instead.
        {"INT_FIRE_BUTTON_FLIP_TEXT", {Piece::BOARD_BUTTON, 110, 56, 0x36D03A, 4 + 3, "FLIP"}},
        // One plate, drawn whole or split from the middle over the speed-up
        // key and the replay camera.
        {"INT_BUTTONCOVER", {Piece::COVER, KEY_W, KEY_H, 0x4F7BFF, 2, ""}},
        {"IP_MENU", {Piece::BOARD_BUTTON, 100, 40, 0xFFFFFF, 1, "MENU"}},
        {"GUIDEHINT", {Piece::ARROW_UP, 40, 32, 0x38D8FF, 0, ""}},
        {"FEVERCAM", {Piece::CAMERA, 1024, 768, 0xFF3030, 0, ""}},
        {"SPIN_SPINNER", {Piece::SPINNER, SPINNER_SIZE, SPINNER_SIZE, 0x4F7BFF, 0, ""}},
        {"SPIN_TRIPLEON", {Piece::SPIN_QUARTER, 192, 118, 0xFFD84A, 0, "x3"}},
        {"SPIN_HATON", {Piece::SPIN_QUARTER, 118, 192, 0x36D03A, 1, "HAT"}},
        {"SPIN_RANDOMON", {Piece::SPIN_QUARTER, 186, 118, 0xB04BFF, 2, ""}},
        {"SPIN_EXTRAON", {Piece::SPIN_QUARTER, 118, 192, 0xFF8A1A, 3, "+1"}},
        {"SPIN_RANDOMTEXT", {Piece::WORD, 144, 36, 0xC8C8D8, 2, "RANDOM"}},
        {"SPIN_RANDOMTEXTON", {Piece::WORD, 144, 36, 0xFFFFFF, 3, "RANDOM"}},
        {"SPIN_ARROW", {Piece::SPIN_ARROW, 86, 100, 0xE83C3C, 0, ""}},
        {"TINYACEDRIBBON", {Piece::RIBBON, 24, 32, 0xFFD84A, 0, ""}},
        {"TINYBLUERIBBON", {Piece::RIBBON, 24, 32, 0x3C8CFF, 0, ""}},
        {"YINYANG", {Piece::YINYANG, 48, 48, 0xFFFFFF, 0, ""}},
        {"DLG_INSTRUCTIONS", {Piece::HOW_TO, 236, 200, 0x3C6FD8, 0, "Aim, then press FIRE"}},
        {"DLG_INSTRUCTIONS2", {Piece::HOW_TO, 236, 200, 0x3C6FD8, 1, "Hit every orange peg"}},
        // The third level's page tells of the first character's power.
        {"DLG_INSTRUCTIONS3", {Piece::HOW_TO, 236, 200, 0x3C6FD8, 2, "Green peg: longer guide"}},
        {"DLG_INSTRUCTIONS4", {Piece::HOW_TO, 236, 200, 0x3C6FD8, 3, "Green pegs give powers"}},
        // The first level's hint: the tube shows the dial only once a shot
        // has been replayed, so the caption says when it comes.
        {"DLG_INSTRUCTIONS_WHEEL", {Piece::HOW_TO, 236, 200, 0x3C6FD8, 4, "Dial after a replay"}},
        {"DLG_INSTRUCTIONS_ZOOM", {Piece::HOW_TO, 236, 200, 0x3C6FD8, 5, "Double-tap to zoom"}},
    };
    return pieces;
}

// The three free-ball levels' colours, as the flash uses them.
const uint32_t LEVEL_COLORS[3] = {0x88FF88, 0xFF44FF, 0xFFFF44};

// The powers the Lucky Spin's random quarter may give, a label cel each: the
// characters' order without the wheel's own power, as the dialog numbers them.
const int RANDOM_POWER_COUNT = CHARACTER_COUNT - 1;

std::string RandomPowerTitle(int cel)
{
    for (int c = 0, k = 0; c < CHARACTER_COUNT; ++c) {
        if (std::string(CastOf(c).mPower) == "LuckySpin")
            continue;
        if (k++ == cel)
            return CastOf(c).mTitle;
    }
    return "";
}

void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, uint32_t top, uint32_t bottom, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0.0, top, alpha);
    AddStop(p, 1.0, bottom, alpha);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void HorizontalShine(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, double edge, double middle)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    AddStop(p, 0.0, Darken(rgb, 0.5), edge);
    AddStop(p, 0.35, Lighten(rgb, 0.6), middle);
    AddStop(p, 0.6, rgb, middle * 0.8);
    AddStop(p, 1.0, Darken(rgb, 0.6), edge);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Light(cairo_t* cr, double w, double h, uint32_t rgb, int part)
{
    // Rounded at the meter's two ends, square between.
    const double r = part == 1 ? 2.0 : h / 2.5;
    RoundedRectPath(cr, 2, 1, w - 4, h - 2, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0.0, Lighten(rgb, 0.5));
    AddStop(p, 0.5, rgb);
    AddStop(p, 1.0, Darken(rgb, 0.45));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Darken(rgb, 0.65));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    SetColor(cr, 0xFFFFFF, 0.45);
    RoundedRectPath(cr, 6, 3, w - 12, h * 0.28, 2);
    cairo_fill(cr);
}

void Word(cairo_t* cr, double w, double h, const std::string& text, uint32_t rgb, int look)
{
    // Looks: 0 a plain word, 1 a dark plate, 2 a dim plate, 3 a lit plate.
    if (look >= 1) {
        RoundedRectPath(cr, 2, 2, w - 4, h - 4, h / 3);
        const uint32_t fill = look == 3 ? 0x7A2A9A : 0x170B64;
        SetColor(cr, fill, look == 1 ? 0.75 : 0.9);
        cairo_fill_preserve(cr);
        SetColor(cr, look == 3 ? 0xFFD84A : 0x4F7BFF);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    }
    DrawTextCentered(cr, OVERLAY_FACE, static_cast<int>(h * 0.55), text, w / 2, h / 2, w * 0.88, rgb, 2);
}

void SpinSectorPath(cairo_t* cr, int q)
{
    const double c = SPINNER_SIZE / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, SPIN_SECTOR_R, SPIN_STARTS[q], SPIN_STARTS[q] + PI_D / 2);
    cairo_arc_negative(cr, c, c, SPIN_HUB_R, SPIN_STARTS[q] + PI_D / 2, SPIN_STARTS[q]);
    cairo_close_path(cr);
}

void SpinLabel(cairo_t* cr, int q)
{
    if (!SPIN_WORDS[q])
        return;
    const double c = SPINNER_SIZE / 2.0, mid = SPIN_STARTS[q] + PI_D / 4;
    DrawTextCentered(cr, OVERLAY_FACE, SPIN_LABEL_SIZE, SPIN_WORDS[q], c + std::cos(mid) * SPIN_LABEL_R,
                     c + std::sin(mid) * SPIN_LABEL_R, SPINNER_R * 0.6, 0xFFFFFF, 2);
}

void Spinner(cairo_t* cr)
{
    const double c = SPINNER_SIZE / 2.0;
    // Rim, then four prize quarters round the hub: triple at the top, hat to
    // the left, random below, extra ball to the right.
    SetColor(cr, 0x20205A);
    cairo_arc(cr, c, c, SPINNER_R, 0, 2 * PI_D);
    cairo_fill(cr);
    for (int q = 0; q < 4; ++q) {
        SpinSectorPath(cr, q);
        SetColor(cr, SPIN_COLORS[q]);
        cairo_fill(cr);
    }
    SetColor(cr, 0xE8E8F8);
    cairo_set_line_width(cr, 3.0);
    for (int q = 0; q < 4; ++q) {
        const double dx = std::cos(SPIN_STARTS[q]), dy = std::sin(SPIN_STARTS[q]);
        cairo_move_to(cr, c + dx * SPIN_HUB_R, c + dy * SPIN_HUB_R);
        cairo_line_to(cr, c + dx * SPIN_SECTOR_R, c + dy * SPIN_SECTOR_R);
    }
    cairo_stroke(cr);
    cairo_arc(cr, c, c, SPIN_SECTOR_R, 0, 2 * PI_D);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, SPIN_HUB_R, 0, 2 * PI_D);
    cairo_stroke(cr);
    for (int q = 0; q < 4; ++q)
        SpinLabel(cr, q);
    DrawOrb(cr, c, c, SPINNER_R * 0.14, 0xC8C8D8);
}

// A lit quarter, painted where the game lays it over the wheel: the wheel's
// own sector washed in the light, its label redrawn on the wheel's label.
void SpinQuarter(cairo_t* cr, int q, uint32_t rgb)
{
    cairo_translate(cr, -SPIN_PLACES[q][0], -SPIN_PLACES[q][1]);
    const double c = SPINNER_SIZE / 2.0, mid = SPIN_STARTS[q] + PI_D / 4;
    SpinSectorPath(cr, q);
    cairo_clip_preserve(cr);
    SetColor(cr, rgb, 0.55);
    cairo_fill(cr);
    DrawGlow(cr, c + std::cos(mid) * SPIN_LABEL_R, c + std::sin(mid) * SPIN_LABEL_R, SPIN_SECTOR_R * 0.5, 0xFFFFFF,
             0.35);
    SpinSectorPath(cr, q);
    SetColor(cr, Lighten(rgb, 0.6));
    cairo_set_line_width(cr, 6.0);
    cairo_stroke(cr);
    SpinLabel(cr, q);
}

void HowTo(cairo_t* cr, double w, double h, int which, const std::string& caption, uint32_t rgb)
{
    DrawFrame(cr, 0, 0, w, h, rgb, 0x170B64, 0.95);
    const double fieldH = h * 0.70;
    // A small play field: a launcher at the top, a row of pegs.
    cairo_save(cr);
    cairo_translate(cr, w * 0.5 - 12, 8);
    DrawLauncher(cr, 24, fieldH * 0.3, 0x8A93A8);
    cairo_restore(cr);
    for (int i = 0; i < 6; ++i) {
        uint32_t color = 0x2F7BFF;
        if ((which == 1 && i % 2 == 0) || (which != 1 && i == 2))
            color = 0xFF7A1A;
        if ((which == 2 || which == 3) && i == 4)
            color = 0x36D03A;
        const double px = w * (0.18 + 0.13 * i), py = fieldH * (0.62 + 0.08 * (i % 2));
        // The power's peg, hit: lit in a wide glow.
        const bool power = which == 2 && i == 4;
        if (power)
            DrawGlow(cr, px, py, 22, 0x36D03A, 0.9);
        DrawPeg(cr, px, py, 9, color, (which == 1 && i % 2 == 0) || power);
    }
    SetColor(cr, 0x38D8FF, 0.8);
    cairo_set_line_width(cr, 2.0);
    const double dash[2] = {4.0, 4.0};
    switch (which) {
    case 0: // aim: the guide from the launcher toward a finger
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, w * 0.5, fieldH * 0.3);
        cairo_line_to(cr, w * 0.72, fieldH * 0.8);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        DrawGlow(cr, w * 0.72, fieldH * 0.8, 16, 0xFFFFFF, 0.8);
        break;
    case 2: { // the power: the guide runs on past a bounce off a peg to the field's foot
        const double path[][2] = {{w * 0.5, fieldH * 0.3}, {w * 0.343, fieldH * 0.65}, {w * 0.636, fieldH * 0.986}};
        SetColor(cr, 0x7CFF6A, 0.95);
        cairo_set_line_width(cr, 2.5);
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, path[0][0], path[0][1]);
        for (size_t k = 1; k < std::size(path); ++k)
            cairo_line_to(cr, path[k][0], path[k][1]);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        DrawGlow(cr, path[2][0], path[2][1], 10, 0x7CFF6A, 0.8);
        break;
    }
    case 4: // the dial at the side, with its turning arrows
        for (int k = 0; k < 5; ++k) {
            SetColor(cr, k % 2 ? 0x5A6378 : 0x8A93A8);
            cairo_rectangle(cr, w * 0.86, 12 + k * (fieldH - 12) / 5, w * 0.1, (fieldH - 12) / 5);
            cairo_fill(cr);
        }
        DrawStar(cr, w * 0.91, fieldH * 0.5, 10, 4, 3, 0xFFFFFF, 0.9);
        break;
    case 5: // two taps, two rings around the finger
        for (int k = 1; k <= 2; ++k) {
            SetColor(cr, 0xFFFFFF, 0.9 - 0.3 * k);
            cairo_arc(cr, w * 0.3, fieldH * 0.55, 10.0 * k, 0, 2 * PI_D);
            cairo_stroke(cr);
        }
        break;
    default: break;
    }
    // The caption just under the field, where the bottom corners' curve
    // has barely begun, and no wider than the inside at its lowest line:
    // its letters never reach the rim.
    const int size = static_cast<int>(h * 0.1);
    const double cy = fieldH + size * 0.5 + 2;
    const double band = size * 0.6;
    const double room =
        std::min(FrameInsideWidth(w, h, -1.0, cy - band), FrameInsideWidth(w, h, -1.0, cy + band)) - 2 * (1 + 3);
    DrawTextCentered(cr, OVERLAY_FACE, size, caption, w / 2, cy, std::min(w * 0.9, room), 0xFFFFFF, 1);
}

// A skin's metal: dark in its colour, shaded across, with a bright rim on
// the edge that meets the field.
void SkinMetal(cairo_t* cr, double w, double h, uint32_t rgb, bool horizontal)
{
    cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0.0, Darken(rgb, 0.5));
    AddStop(p, 0.45, Darken(rgb, 0.62));
    AddStop(p, 1.0, Darken(rgb, 0.78));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Fine brushed lines along the metal.
    SetColor(cr, Lighten(rgb, 0.3), 0.06);
    cairo_set_line_width(cr, 1.0);
    if (horizontal) {
        for (double y = 3.5; y < h; y += 4) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
    } else {
        for (double x = 3.5; x < w; x += 4) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, h);
        }
    }
    cairo_stroke(cr);
}

// A rim line in the skin's colour along one edge: 0 left, 1 right, 2 bottom.
void SkinRim(cairo_t* cr, double w, double h, uint32_t rgb, int edge)
{
    SetColor(cr, Darken(rgb, 0.85));
    if (edge == 2)
        cairo_rectangle(cr, 0, h - 4, w, 4);
    else
        cairo_rectangle(cr, edge == 0 ? 0 : w - 4, 0, 4, h);
    cairo_fill(cr);
    SetColor(cr, Lighten(rgb, 0.15));
    if (edge == 2)
        cairo_rectangle(cr, 0, h - 3, w, 2);
    else
        cairo_rectangle(cr, edge == 0 ? 1 : w - 3, 0, 2, h);
    cairo_fill(cr);
}

// A dark well sunk into the metal, lit along its lower edge.
void Recess(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t rgb)
{
    RoundedRectPath(cr, x, y, w, h, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0.0, 0x020308);
    AddStop(p, 1.0, Darken(rgb, 0.82));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Lighten(rgb, 0.35), 0.9);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    RoundedRectPath(cr, x + 2, y + 2, w - 4, h - 4, std::max(1.0, r - 2));
    SetColor(cr, 0x000000, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The speed-up key: two arrow heads on a round plate.
void SpeedUpKey(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb)
{
    Recess(cr, x, y, w, h, 12, rgb);
    const double cx = x + w / 2, cy = y + h / 2, s = std::min(w, h) * 0.22;
    for (int k = 0; k < 2; ++k) {
        const double left = cx - s * 1.15 + k * s * 1.1;
        cairo_move_to(cr, left, cy - s);
        cairo_line_to(cr, left + s * 1.2, cy);
        cairo_line_to(cr, left, cy + s);
        cairo_close_path(cr);
    }
    SetColor(cr, Lighten(rgb, 0.75));
    cairo_fill_preserve(cr);
    SetColor(cr, Darken(rgb, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The instant-replay key: a camera with its lens to the front.
void CameraKey(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb)
{
    Recess(cr, x, y, w, h, 12, rgb);
    const double cx = x + w / 2, cy = y + h / 2 + 2;
    const double bw = w * 0.62, bh = h * 0.42;
    RoundedRectPath(cr, cx - bw / 2, cy - bh / 2, bw, bh, 5);
    SetColor(cr, 0xD8DCE8);
    cairo_fill_preserve(cr);
    SetColor(cr, 0x30343E);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The viewfinder's hump on top, the lens in the middle, a red light.
    RoundedRectPath(cr, cx - bw * 0.18, cy - bh / 2 - 6, bw * 0.36, 7, 2);
    SetColor(cr, 0xB8BCC8);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, bh * 0.36, 0, 2 * PI_D);
    SetColor(cr, 0x1A1E2A);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, bh * 0.22, 0, 2 * PI_D);
    SetColor(cr, Lighten(rgb, 0.3));
    cairo_fill(cr);
    cairo_arc(cr, cx - bh * 0.08, cy - bh * 0.08, bh * 0.07, 0, 2 * PI_D);
    SetColor(cr, 0xFFFFFF, 0.9);
    cairo_fill(cr);
    cairo_arc(cr, cx + bw * 0.36, cy - bh * 0.28, 2.5, 0, 2 * PI_D);
    SetColor(cr, 0xFF3030);
    cairo_fill(cr);
}

// Left column: the speed-up key at the top, the fever lamp, then the glass
// housing the fever lights stack in.
void SkinLeft(cairo_t* cr, double w, double h, uint32_t rgb)
{
    SkinMetal(cr, w, h, rgb, true);
    SkinRim(cr, w, h, rgb, 1);
    SpeedUpKey(cr, 7, 5, KEY_W, KEY_H, rgb);
    // The lamp the fever glows light up.
    cairo_arc(cr, LAMP_X, LAMP_Y, LAMP_R + 4, 0, 2 * PI_D);
    SetColor(cr, Lighten(rgb, 0.3));
    cairo_fill(cr);
    cairo_pattern_t* glass = cairo_pattern_create_radial(LAMP_X - 8, LAMP_Y - 10, 2, LAMP_X, LAMP_Y, LAMP_R);
    AddStop(glass, 0.0, 0x6A4A3A);
    AddStop(glass, 1.0, 0x1A0C08);
    cairo_set_source(cr, glass);
    cairo_arc(cr, LAMP_X, LAMP_Y, LAMP_R, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    SetColor(cr, 0xFFFFFF, 0.35);
    EllipsePath(cr, LAMP_X - 10, LAMP_Y - 14, 10, 6);
    cairo_fill(cr);
    // The meter's housing: a glass column with ticks beside it.
    Recess(cr, METER_X, METER_Y, METER_W, METER_H, 16, rgb);
    SetColor(cr, Lighten(rgb, 0.4), 0.7);
    cairo_set_line_width(cr, 1.0);
    for (double y = METER_Y + 20; y < METER_Y + METER_H - 10; y += 16) {
        cairo_move_to(cr, METER_X + METER_W + 3, y);
        cairo_line_to(cr, METER_X + METER_W + 9, y);
    }
    cairo_stroke(cr);
}

// Right column: the replay camera at the top, the ball count's round window,
// and the tube's housing with the free-ball meter's two rails.
void SkinRight(cairo_t* cr, double w, double h, uint32_t rgb)
{
    SkinMetal(cr, w, h, rgb, true);
    SkinRim(cr, w, h, rgb, 0);
    CameraKey(cr, 0, 6, KEY_W, KEY_H, rgb);
    cairo_arc(cr, COUNT_X, COUNT_Y, COUNT_R + 4, 0, 2 * PI_D);
    SetColor(cr, Lighten(rgb, 0.3));
    cairo_fill(cr);
    cairo_arc(cr, COUNT_X, COUNT_Y, COUNT_R, 0, 2 * PI_D);
    SetColor(cr, 0x06081A);
    cairo_fill(cr);
    Recess(cr, TUBE_X, TUBE_Y, TUBE_W, TUBE_H, 18, rgb);
    for (double x : {RAIL_LEFT_X, RAIL_RIGHT_X}) {
        RoundedRectPath(cr, x - 1, RAIL_Y - 1, RAIL_W + 2, RAIL_H + 2, 5);
        SetColor(cr, 0x000000, 0.8);
        cairo_fill(cr);
    }
}

// Half of the top strip, with the window its score pod scrolls in.
void SkinTop(cairo_t* cr, double w, double h, uint32_t rgb, int half)
{
    SkinMetal(cr, w, h, rgb, false);
    SkinRim(cr, w, h, rgb, 2);
    Recess(cr, half == 0 ? POD_LEFT_X : POD_RIGHT_X, POD_Y, POD_W, POD_H, 12, rgb);
}

bool IsButtonFaces(const std::string& shortName)
{
    return shortName == "INT_FIRE" || shortName == "INT_FIRE_BUTTON_FLIP_TEXT" || shortName == "IP_MENU";
}

} // namespace

// "IP" or "IP_<n>" followed by the suffix: one of the eleven skins' pictures.
bool IsSkinPicture(const std::string& shortName, const std::string& suffix)
{
    if (shortName.size() <= suffix.size() || shortName.compare(0, 2, "IP") != 0 ||
        shortName.compare(shortName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string middle = shortName.substr(2, shortName.size() - 2 - suffix.size());
    if (middle.empty())
        return true;
    if (middle[0] != '_' || middle.size() < 2)
        return false;
    return std::all_of(middle.begin() + 1, middle.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool OverlayPicture(const std::string& shortName, PictureSpec& design)
{
    PieceInfo info{};
    auto it = Pieces().find(shortName);
    if (it != Pieces().end()) {
        info = it->second;
    } else if (IsSkinPicture(shortName, "_B")) {
        // Turned upright at the foot of the left column (its left edge 42
        // from the column's right edge): 40 high keeps it off the field.
        info = PieceInfo{Piece::PLATE, 128, 40, 0, 0, ""};
    } else if (IsSkinPicture(shortName, "_SHOOTERBACK")) {
        // Drawn with its top 36 down; the launcher turns about (40 + 30) *
        // 1.28 = 89.6, so 108 high puts the socket's centre on the pivot.
        info = PieceInfo{Piece::PLATE, 96, 108, 0, 1, ""};
    } else if (IsSkinPicture(shortName, "_BALLOFRAME")) {
        info = PieceInfo{Piece::SKIN_LEFT, SKIN_COLUMN_W, SCREEN_H, 0, 0, ""};
    } else if (IsSkinPicture(shortName, "_FEVERMETER_FRAME")) {
        info = PieceInfo{Piece::SKIN_RIGHT, SKIN_COLUMN_W, SCREEN_H, 0, 0, ""};
    } else if (IsSkinPicture(shortName, "_LEFT_WINDOW_FRAME")) {
        info = PieceInfo{Piece::SKIN_TOP, SKIN_STRIP_W, SKIN_STRIP_H, 0, 0, ""};
    } else if (IsSkinPicture(shortName, "_RIGHT_WINDOW_FRAME")) {
        info = PieceInfo{Piece::SKIN_TOP, SKIN_STRIP_W, SKIN_STRIP_H, 0, 1, ""};
    } else {
        return false;
    }
    design.mStyle = PictureStyle::OVERLAY;
    design.mWidth = info.width;
    design.mHeight = info.height;
    design.mRows = 1;
    // The board's buttons are cut from one picture holding their normal face
    // above their pressed one.
    if (IsButtonFaces(shortName)) {
        design.mHeight = 2 * info.height;
        design.mRows = 2;
    }
    // The fever meter's four multiplier marks, one cel each.
    if (info.piece == Piece::MARK) {
        design.mHeight = 4 * info.height;
        design.mRows = 4;
    }
    design.mCols = 1;
    if (info.color != 0)
        design.mColor = info.color;
    design.mParam = static_cast<int>(info.piece) * 16 + info.param;
    design.mLabel = info.text;
    return true;
}

void PaintOverlayCel(const PictureSpec& design, cairo_t* cr, double w, double h, int cel)
{
    const Piece piece = static_cast<Piece>(design.mParam / 16);
    const int param = design.mParam % 16;
    const uint32_t rgb = design.mColor;
    const double cx = w / 2, cy = h / 2;
    switch (piece) {
    case Piece::TUBE_GLASS: {
        // Clear in the middle, where the balls show, with a rim and a shine.
        RoundedRectPath(cr, 28, 4, w - 32, h - 8, (w - 32) / 2);
        HorizontalShine(cr, 28, 4, w - 32, h - 8, rgb, 0.35, 0.18);
        RoundedRectPath(cr, 28, 4, w - 32, h - 8, (w - 32) / 2);
        SetColor(cr, Lighten(rgb, 0.4), 0.8);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        SetColor(cr, 0xFFFFFF, 0.5);
        RoundedRectPath(cr, 34, 16, 5, h - 60, 2.5);
        cairo_fill(cr);
        break;
    }
    case Piece::PLUNGER: {
        SetColor(cr, Darken(rgb, 0.3));
        cairo_set_line_width(cr, 3.0);
        for (int k = 0; k < 6; ++k) {
            const double y = 10 + k * (h - 16) / 6;
            cairo_move_to(cr, 4, y);
            cairo_line_to(cr, w - 4, y + (h - 16) / 12);
        }
        cairo_stroke(cr);
        VerticalGradient(cr, 2, 0, w - 4, 8, Lighten(rgb, 0.5), Darken(rgb, 0.3), 1.0);
        break;
    }
    case Piece::LIGHT: Light(cr, w, h, rgb, param); break;
    case Piece::MARK: {
        static const char* const LABELS[4] = {"x2", "x3", "x5", "x10"};
        const char* label = LABELS[cel % 4];
        if (param == 1) {
            // Lit: the lamp fills the bar's socket, its label in dark letters.
            RoundedRectPath(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
            SetColor(cr, rgb);
            cairo_fill(cr);
            DrawGlow(cr, cx, cy, w / 2, 0xFFFFFF, 0.5);
            DrawTextCentered(cr, OVERLAY_FACE, MARK_LABEL_SIZE, label, cx, cy, w - 4, 0x5A3A20, 0);
            break;
        }
        RoundedRectPath(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
        SetColor(cr, Darken(rgb, 0.2), 0.9);
        cairo_fill(cr);
        const double sx = ScreenLayout::INTERFACE_MGR_FEVER_LIGHTS_BAR_X;
        const double sy = ScreenLayout::INTERFACE_MGR_FEVER_LIGHTS_BAR_Y;
        RoundedRectPath(cr, sx, sy, MARK_LAMP_W, MARK_LAMP_H, MARK_LAMP_H / 2.0);
        SetColor(cr, Darken(rgb, 0.6));
        cairo_fill(cr);
        // A pip pointing from the bar's free end to the meter's lights.
        cairo_arc(cr, sx / 2 + 1, h / 2, 2.5, 0, 2 * PI_D);
        SetColor(cr, 0xE0C090, 0.8);
        cairo_fill(cr);
        DrawTextCentered(cr, OVERLAY_FACE, MARK_LABEL_SIZE, label, sx + MARK_LAMP_W / 2.0, sy + MARK_LAMP_H / 2.0,
                         MARK_LAMP_W - 4, 0xE0C090, 0);
        break;
    }
    case Piece::METER: {
        const uint32_t color = LEVEL_COLORS[cel % 3];
        RoundedRectPath(cr, 1, 0, w - 2, h, 4);
        HorizontalShine(cr, 1, 0, w - 2, h, color, 1.0, 1.0);
        break;
    }
    case Piece::METER_CAP: {
        const uint32_t color = LEVEL_COLORS[std::min(2, static_cast<int>(cel))];
        RoundedRectPath(cr, 0, 0, w, h, h / 2);
        SetColor(cr, Lighten(color, 0.7));
        cairo_fill(cr);
        break;
    }
    case Piece::COVER: {
        // Two doors meeting in the middle: each half's rim is on its outer side.
        VerticalGradient(cr, 0, 0, w, h, Darken(rgb, 0.2), Darken(rgb, 0.55), 1.0);
        HorizontalShine(cr, 0, 0, w, h, rgb, 0.3, 0.25);
        SetColor(cr, Lighten(rgb, 0.5));
        cairo_set_line_width(cr, 3.0);
        const double edge = param == 0 ? w - 1.5 : 1.5;
        cairo_move_to(cr, edge, 0);
        cairo_line_to(cr, edge, h);
        cairo_stroke(cr);
        for (int k = 1; k < 6; ++k) {
            SetColor(cr, Darken(rgb, 0.7), 0.6);
            cairo_rectangle(cr, 6, k * h / 6, w - 12, 2);
            cairo_fill(cr);
        }
        break;
    }
    case Piece::WHEEL: {
        VerticalGradient(cr, 0, 0, w, h, Darken(rgb, 0.2), Darken(rgb, 0.2), 1.0);
        HorizontalShine(cr, 0, 0, w, h, rgb, 0.9, 0.9);
        for (int k = 0; k < h / WHEEL_RIB_PITCH; ++k) {
            const double y = k * WHEEL_RIB_PITCH;
            SetColor(cr, Darken(rgb, 0.65));
            cairo_rectangle(cr, 4, y, w - 8, 4);
            cairo_fill(cr);
            SetColor(cr, Lighten(rgb, 0.5), 0.7);
            cairo_rectangle(cr, 4, y + 4, w - 8, 2);
            cairo_fill(cr);
        }
        break;
    }
    case Piece::WHEEL_SHADE: {
        // Dark at both ends, clear between, so the ribs seem to roll.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        AddStop(p, 0.0, 0x000000, 0.85);
        AddStop(p, 0.22, 0x000000, 0.0);
        AddStop(p, 0.78, 0x000000, 0.0);
        AddStop(p, 1.0, 0x000000, 0.85);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        break;
    }
    case Piece::HILITE: {
        // On the score pod window's outline.
        RoundedRectPath(cr, HILITE_RING_X, HILITE_RING_Y, POD_W, POD_H, 14);
        SetColor(cr, rgb, 0.9);
        cairo_set_line_width(cr, 4.0);
        cairo_stroke(cr);
        RoundedRectPath(cr, HILITE_RING_X + 4, HILITE_RING_Y + 4, POD_W - 8, POD_H - 8, 10);
        SetColor(cr, rgb, 0.18);
        cairo_fill(cr);
        break;
    }
    case Piece::BURST: {
        const uint32_t color = LEVEL_COLORS[cel % 3];
        DrawGlow(cr, cx, cy, w / 2, color, 0.9);
        DrawStar(cr, cx, cy, w * 0.46, w * 0.2, 12, Lighten(color, 0.4), 0.7);
        break;
    }
    case Piece::WORD:
        if (design.mCols == 2 && design.mRows == 3) {
            // The free-ball flash's word: a row per level in the level's
            // colour; the flash blinks between the dim and the lit column.
            const uint32_t color = LEVEL_COLORS[std::min(2, static_cast<int>(cel) / 2)];
            Word(cr, w, h, design.mLabel, cel % 2 == 1 ? Lighten(color, 0.3) : Darken(color, 0.45), param);
        } else if (design.mRows == RANDOM_POWER_COUNT) {
            Word(cr, w, h, RandomPowerTitle(cel), rgb, param);
        } else if (cel == 1) {
            // Pressed: a little lower and dimmer.
            cairo_translate(cr, 0, 2);
            Word(cr, w, h - 2, design.mLabel, Darken(rgb, 0.3), param);
        } else {
            Word(cr, w, h, design.mLabel, rgb, param);
        }
        break;
    case Piece::BADGE:
        RoundedRectPath(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
        SetColor(cr, Darken(rgb, 0.55));
        cairo_fill_preserve(cr);
        SetColor(cr, rgb);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
        DrawTextCentered(cr, OVERLAY_FACE, static_cast<int>(h * 0.6), design.mLabel, cx, cy, w * 0.85, 0xFFFFFF, 1);
        break;
    case Piece::ARROW_UP:
        cairo_move_to(cr, cx, 2);
        cairo_line_to(cr, w - 3, h - 3);
        cairo_line_to(cr, cx, h * 0.7);
        cairo_line_to(cr, 3, h - 3);
        cairo_close_path(cr);
        SetColor(cr, rgb, 0.9);
        cairo_fill_preserve(cr);
        SetColor(cr, 0xFFFFFF);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case Piece::CAMERA: {
        // Corner brackets and a recording dot, clear over the play.
        SetColor(cr, 0xFFFFFF, 0.85);
        cairo_set_line_width(cr, 6.0);
        const double m = 40, l = 90;
        for (int corner = 0; corner < 4; ++corner) {
            const double x = corner % 2 ? w - m : m;
            const double y = corner / 2 ? h - m : m;
            const double dx = corner % 2 ? -l : l;
            const double dy = corner / 2 ? -l : l;
            cairo_move_to(cr, x + dx, y);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x, y + dy);
        }
        cairo_stroke(cr);
        SetColor(cr, rgb, 0.95);
        cairo_arc(cr, m + 40, m + 40, 12, 0, 2 * PI_D);
        cairo_fill(cr);
        DrawText(cr, OVERLAY_FACE, 28, "REC", m + 62, m + 50, 0xFFFFFF, 0.9, 2);
        break;
    }
    case Piece::SPINNER: Spinner(cr); break;
    case Piece::SPIN_QUARTER: SpinQuarter(cr, param, rgb); break;
    case Piece::SPIN_ARROW: {
        // Points up from its pivot near the bottom.
        cairo_move_to(cr, cx, 2);
        cairo_line_to(cr, cx + w * 0.2, h * 0.7);
        cairo_line_to(cr, cx - w * 0.2, h * 0.7);
        cairo_close_path(cr);
        SetColor(cr, rgb);
        cairo_fill_preserve(cr);
        SetColor(cr, Darken(rgb, 0.5));
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
        DrawOrb(cr, cx, h * 0.81, w * 0.17, 0xC8C8D8);
        break;
    }
    case Piece::RIBBON:
        cairo_move_to(cr, w * 0.3, h * 0.45);
        cairo_line_to(cr, w * 0.15, h - 2);
        cairo_line_to(cr, w * 0.4, h * 0.85);
        cairo_line_to(cr, w * 0.5, h * 0.5);
        cairo_line_to(cr, w * 0.6, h * 0.85);
        cairo_line_to(cr, w * 0.85, h - 2);
        cairo_line_to(cr, w * 0.7, h * 0.45);
        cairo_close_path(cr);
        SetColor(cr, Darken(rgb, 0.25));
        cairo_fill(cr);
        DrawPeg(cr, cx, w * 0.42, w * 0.4, rgb, true);
        break;
    case Piece::YINYANG: {
        const double r = std::min(w, h) / 2 - 1;
        SetColor(cr, 0x101010);
        cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
        cairo_fill(cr);
        SetColor(cr, 0xF8F8F8);
        cairo_arc(cr, cx, cy, r, -PI_D / 2, PI_D / 2);
        cairo_arc_negative(cr, cx, cy + r / 2, r / 2, PI_D / 2, -PI_D / 2);
        cairo_arc(cr, cx, cy - r / 2, r / 2, PI_D / 2, 3 * PI_D / 2);
        cairo_fill(cr);
        SetColor(cr, 0x101010);
        cairo_arc(cr, cx, cy - r / 2, r / 7, 0, 2 * PI_D);
        cairo_fill(cr);
        SetColor(cr, 0xF8F8F8);
        cairo_arc(cr, cx, cy + r / 2, r / 7, 0, 2 * PI_D);
        cairo_fill(cr);
        break;
    }
    case Piece::HOW_TO: HowTo(cr, w, h, param, design.mLabel, rgb); break;
    case Piece::SKIN_LEFT: SkinLeft(cr, w, h, rgb); break;
    case Piece::SKIN_RIGHT: SkinRight(cr, w, h, rgb); break;
    case Piece::SKIN_TOP: SkinTop(cr, w, h, rgb, param); break;
    case Piece::BOARD_BUTTON: {
        // The plate keeps clear of the side that hangs over the screen's edge.
        const double left = param / 4 == 0 ? BUTTON_EDGE_INSET : 0;
        const double plateW = w - BUTTON_EDGE_INSET;
        cairo_translate(cr, left, cel == 1 ? 2 : 0);
        Word(cr, plateW, cel == 1 ? h - 2 : h, design.mLabel, cel == 1 ? Darken(rgb, 0.3) : rgb, param % 4);
        break;
    }
    case Piece::PLATE:
        if (param == 0) {
            RoundedRectPath(cr, 2, 2, w - 4, h - 4, h / 3);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
            AddStop(p, 0.0, Lighten(rgb, 0.35));
            AddStop(p, 0.5, rgb);
            AddStop(p, 1.0, Darken(rgb, 0.5));
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            SetColor(cr, Darken(rgb, 0.6));
            cairo_set_line_width(cr, 2.0);
            cairo_stroke(cr);
            for (int k = 0; k < 3; ++k)
                DrawPeg(cr, w * (0.3 + 0.2 * k), cy, h * 0.12, Lighten(rgb, 0.5), false);
        } else {
            // A round socket the launcher turns in.
            const double r = std::min(w, h) / 2 - 2;
            SetColor(cr, Darken(rgb, 0.55));
            cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
            cairo_fill(cr);
            SetColor(cr, Lighten(rgb, 0.3));
            cairo_set_line_width(cr, 3.0);
            cairo_arc(cr, cx, cy, r - 2, 0, 2 * PI_D);
            cairo_stroke(cr);
            DrawGlow(cr, cx, cy, r * 0.8, rgb, 0.5);
        }
        break;
    }
}

} // namespace ZindleBundle
