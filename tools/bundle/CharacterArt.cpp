#include "tools/bundle/CharacterArt.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/CatalogueFiles.h"
#include "tools/bundle/CharacterCast.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/InterfaceArt.h"
#include "tools/bundle/ScreenLayoutValues.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const int PUPIL_MAX = 14;
const int PUPIL_MIN = 5;
// The game draws pupils unclipped and covers them only within the bounds of
// the eye mask's non-opaque pixels: a near-opaque ring round each hole widens
// those bounds past any place a pupil reaches, while the face stays solid.
const double EYE_RING = 8.0;
const double EYE_RING_ALPHA = 254.0 / 255.0;
const char* const FOLDER = "characters/1024x768/";

// Where the game draws a frame: its top at screen y -24
// (trunc(70 * 1.28 - 110 - 4)), its middle column on x 512 (400 * 1.28).
const double FRAME_SCREEN_X = 512.0 - FIGURE_WIDTH / 2.0;
const double FRAME_SCREEN_Y = -24.0;
// The rows of a frame the game's portrait window shows, and where a figure
// as drawn begins and its bust ends. The skin's top strip, drawn over the
// figure, covers the screen down to y 51: the figure starts below it.
const double WINDOW_TOP = 51.0 - FRAME_SCREEN_Y;
const double WINDOW_BOTTOM = 182.0;
const double FIGURE_TOP = 2.0; // a crown's points and antennae reach this high
const double BUST_BOTTOM = FIGURE_HEIGHT - 6.0;
const double BUST_DEPTH = 72.0;

// The centre of the power banner's count window, drawn over the figure, in
// frame pixels. A figure keeps this much further off its ring, past both
// edges' smoothing.
const double BANNER_WINDOW_X = ScreenLayout::CHAR_MGR_BANNER_X + ScreenLayout::CHAR_MGR_BANNER_COUNT_X - FRAME_SCREEN_X;
const double BANNER_WINDOW_Y = ScreenLayout::CHAR_MGR_BANNER_Y + ScreenLayout::CHAR_MGR_BANNER_COUNT_Y - FRAME_SCREEN_Y;
const double BANNER_WINDOW_MARGIN = 1.5;
// A drawn pixel this faint or fainter does not show.
const int FAINT_ALPHA = 8;

// A figure fills the window's rows below the strip, unless its head reaches
// behind the banner's window: then it stands smaller, its bust's bottom
// where it was.
const double FULL_SCALE = (WINDOW_BOTTOM - WINDOW_TOP) / (BUST_BOTTOM - FIGURE_TOP);

FigurePlace PlaceAt(double scale)
{
    return {WINDOW_TOP + (FULL_SCALE - scale) * (BUST_BOTTOM - FIGURE_TOP), scale};
}

} // namespace

void FromWindow(cairo_t* cr, const Figure& figure)
{
    cairo_translate(cr, FIGURE_WIDTH / 2.0, FIGURE_TOP);
    cairo_scale(cr, 1.0 / figure.mPlace.mScale, 1.0 / figure.mPlace.mScale);
    cairo_translate(cr, -FIGURE_WIDTH / 2.0, -figure.mPlace.mTop);
}

namespace {

// From the figure as drawn to the frame, at its place.
void ToWindow(cairo_t* cr, const FigurePlace& place)
{
    cairo_translate(cr, FIGURE_WIDTH / 2.0, place.mTop);
    cairo_scale(cr, place.mScale, place.mScale);
    cairo_translate(cr, -FIGURE_WIDTH / 2.0, -FIGURE_TOP);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI_D);
    cairo_restore(cr);
}

void FillOutline(cairo_t* cr, uint32_t fill, double line = 3.0)
{
    cairo_pattern_t* shade = nullptr;
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    shade = cairo_pattern_create_linear(x1, y1, x2, y2);
    AddStop(shade, 0.0, Lighten(fill, 0.35));
    AddStop(shade, 1.0, Darken(fill, 0.25));
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColor(cr, Darken(fill, 0.65));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void Stroke(cairo_t* cr, uint32_t rgb, double width)
{
    SetColor(cr, rgb);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Where a character's face and eyes sit, and how its mouth looks; the
// turning shifts the face toward the side the figure faces.
struct Face {
    double mX, mY;  // centre of the face
    double mEyeGap; // distance between two eyes; 0 for one eye
    double mEyeRx, mEyeRy;
    double mEyeY; // eyes' height above (negative) the face centre
};

Face FaceOf(int c)
{
    switch (c) {
    case 0: return {80, 88, 44, 15, 17, -6};   // owl: big round eyes
    case 1: return {80, 110, 52, 12, 11, -22}; // frog: eyes on top
    case 2: return {80, 112, 0, 20, 14, -4};   // pyramid: one great eye
    case 3: return {80, 100, 36, 11, 14, -6};  // alien
    case 4: return {80, 120, 40, 9, 11, -28};  // crab: eyes on stalks
    case 5: return {80, 92, 36, 12, 16, -6};   // ghost
    case 6: return {80, 86, 30, 10, 12, -4};   // flower
    case 7: return {80, 104, 34, 9, 9, -6};    // gambler
    case 8: return {80, 96, 38, 10, 12, -8};   // dragon
    case 9: return {80, 100, 32, 11, 7, -8};   // monk: calm half-closed eyes
    default: return {80, 96, 30, 9, 12, -6};   // storm
    }
}

std::vector<FigureEye> EyesOf(int c, double turn)
{
    Face f = FaceOf(c);
    double shift = turn * 14.0;
    std::vector<FigureEye> eyes;
    if (f.mEyeGap == 0.0) {
        eyes.push_back({f.mX + shift, f.mY + f.mEyeY, f.mEyeRx, f.mEyeRy});
        return eyes;
    }
    // The far eye narrows as the figure turns away from it.
    double near = 1.0, far = 0.82;
    double leftScale = turn > 0 ? 1.0 - (1.0 - far) * turn : near;
    double rightScale = turn < 0 ? 1.0 + (1.0 - far) * turn : near;
    eyes.push_back({f.mX + shift - f.mEyeGap / 2, f.mY + f.mEyeY, f.mEyeRx * leftScale, f.mEyeRy});
    eyes.push_back({f.mX + shift + f.mEyeGap / 2, f.mY + f.mEyeY, f.mEyeRx * rightScale, f.mEyeRy});
    return eyes;
}

// Everything but the pupils: body, face, accessories, the eye whites.
void DrawBody(cairo_t* cr, int c, double turn, uint32_t col)
{
    const double s = turn * 14.0; // feature shift
    const Face f = FaceOf(c);
    // A shadow to stand on.
    SetColor(cr, 0x000000, 0.25);
    Ellipse(cr, 80, 208, 52, 8);
    cairo_fill(cr);
    switch (c) {
    case 0: { // Torvek: a wise owl holding a glowing guide wand
        cairo_move_to(cr, 80 + s * 0.3, 30);
        Ellipse(cr, 80 + s * 0.3, 120, 56, 82);
        FillOutline(cr, col);
        // Ear tufts.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 80 + s + side * 30, 50);
            cairo_line_to(cr, 80 + s + side * 48, 22);
            cairo_line_to(cr, 80 + s + side * 46, 58);
            cairo_close_path(cr);
            FillOutline(cr, Darken(col, 0.2));
        }
        // Belly feathers.
        SetColor(cr, Lighten(col, 0.6));
        Ellipse(cr, 80 + s * 0.5, 150, 34, 42);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 80 + s * 0.5 + (i - 1) * 16, 140 + (i % 2) * 14, 8, 0.2, PI_D - 0.2);
            Stroke(cr, Darken(col, 0.3), 2);
        }
        // Face disc and beak.
        SetColor(cr, Lighten(col, 0.45));
        Ellipse(cr, f.mX + s, f.mY - 6, 44, 30);
        cairo_fill(cr);
        cairo_move_to(cr, 80 + s * 1.3 - 7, 96);
        cairo_line_to(cr, 80 + s * 1.3 + 7, 96);
        cairo_line_to(cr, 80 + s * 1.3, 112);
        cairo_close_path(cr);
        FillOutline(cr, 0xF0A020, 2);
        // The wand with its star.
        cairo_move_to(cr, 128 - s * 0.2, 180);
        cairo_line_to(cr, 148 - s * 0.2, 120);
        Stroke(cr, 0x6B4A2B, 5);
        DrawStar(cr, 148 - s * 0.2, 112, 14, 6, 5, 0xFFF27A, 1.0);
        break;
    }
    case 1: { // Dunro: a wide, grinning frog juggling three balls
        Ellipse(cr, 80 + s * 0.3, 145, 70, 58);
        FillOutline(cr, col);
        for (int side = -1; side <= 1; side += 2) { // eye bumps
            Ellipse(cr, f.mX + s + side * f.mEyeGap / 2, f.mY + f.mEyeY, 20, 18);
            FillOutline(cr, col);
        }
        SetColor(cr, Lighten(col, 0.55));
        Ellipse(cr, 80 + s * 0.5, 168, 42, 30);
        cairo_fill(cr);
        // A huge grin.
        cairo_arc(cr, 80 + s, 118, 40, 0.25, PI_D - 0.25);
        Stroke(cr, Darken(col, 0.7), 4);
        SetColor(cr, 0xE05A6A);
        Ellipse(cr, 80 + s, 150, 10, 4);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i)
            DrawBall(cr, 45 + 35 * i + s * 0.4, 30 + (i == 1 ? -8 : 10), 10);
        break;
    }
    case 2: { // Zefira: a golden pyramid with one great eye and a crown
        cairo_move_to(cr, 80 + s * 0.5, 26);
        cairo_line_to(cr, 150, 196);
        cairo_line_to(cr, 10, 196);
        cairo_close_path(cr);
        FillOutline(cr, col);
        // Stone courses.
        for (int i = 0; i < 5; ++i) {
            double y = 70 + 26 * i;
            double half = (y - 26) * 70.0 / 170.0;
            cairo_move_to(cr, 80 - half + 4, y);
            cairo_line_to(cr, 80 + half - 4, y);
            Stroke(cr, Darken(col, 0.35), 1.5);
        }
        // Crown.
        cairo_move_to(cr, 64 + s * 0.5, 30);
        for (int i = 0; i < 5; ++i)
            cairo_line_to(cr, 64 + s * 0.5 + 8 * i, i % 2 ? 18 : 6);
        cairo_line_to(cr, 96 + s * 0.5, 30);
        cairo_close_path(cr);
        FillOutline(cr, 0xFFD700, 2);
        // A proud smile and a brow.
        cairo_arc(cr, f.mX + s, f.mY + 30, 14, 0.4, PI_D - 0.4);
        Stroke(cr, Darken(col, 0.7), 3);
        cairo_move_to(cr, f.mX + s - 24, f.mY - 26);
        cairo_curve_to(cr, f.mX + s - 8, f.mY - 36, f.mX + s + 8, f.mY - 36, f.mX + s + 24, f.mY - 28);
        Stroke(cr, Darken(col, 0.7), 4);
        break;
    }
    case 3: { // Gloobix: a wobbly alien with antennae
        cairo_move_to(cr, 30, 190);
        cairo_curve_to(cr, 10, 120, 40 + s, 50, 80 + s, 50);
        cairo_curve_to(cr, 120 + s, 50, 150, 120, 130, 190);
        cairo_curve_to(cr, 110, 200, 50, 200, 30, 190);
        cairo_close_path(cr);
        FillOutline(cr, col);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 80 + s + side * 14, 56);
            cairo_curve_to(cr, 80 + s + side * 20, 30, 80 + s + side * 34, 24, 80 + s + side * 38, 14);
            Stroke(cr, Darken(col, 0.5), 3);
            DrawGlow(cr, 80 + s + side * 38, 14, 12, 0xB6FF6B, 1.0);
        }
        // Spots and an "o" of wonder.
        SetColor(cr, Lighten(col, 0.4), 0.8);
        for (int i = 0; i < 4; ++i) {
            Ellipse(cr, 50 + 20 * i + s * 0.3, 160 + 8 * (i % 2), 6, 4);
            cairo_fill(cr);
        }
        Ellipse(cr, f.mX + s, f.mY + 30, 8, 10);
        FillOutline(cr, 0x301040, 2);
        break;
    }
    case 4: { // Crustov: a crab whose claws are the flippers
        Ellipse(cr, 80 + s * 0.3, 140, 62, 44);
        FillOutline(cr, col);
        for (int side = -1; side <= 1; side += 2) {
            // Eye stalks.
            cairo_move_to(cr, f.mX + s + side * f.mEyeGap / 2, 110);
            cairo_line_to(cr, f.mX + s + side * f.mEyeGap / 2, f.mY + f.mEyeY + 8);
            Stroke(cr, Darken(col, 0.5), 4);
            Ellipse(cr, f.mX + s + side * f.mEyeGap / 2, f.mY + f.mEyeY, 14, 15);
            FillOutline(cr, col, 2);
            // Claws like flipper paddles.
            cairo_move_to(cr, 80 + side * 58, 140);
            cairo_line_to(cr, 80 + side * 70, 112);
            Stroke(cr, Darken(col, 0.4), 6);
            cairo_move_to(cr, 80 + side * 70, 112);
            cairo_line_to(cr, 80 + side * 78, 72);
            cairo_line_to(cr, 80 + side * 60, 84);
            cairo_close_path(cr);
            FillOutline(cr, Lighten(col, 0.1), 2);
            // Legs.
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, 80 + side * (30 + 10 * i), 176);
                cairo_line_to(cr, 80 + side * (40 + 14 * i), 200);
                Stroke(cr, Darken(col, 0.4), 4);
            }
        }
        cairo_move_to(cr, f.mX + s - 16, 150);
        cairo_curve_to(cr, f.mX + s - 6, 160, f.mX + s + 6, 140, f.mX + s + 16, 150);
        Stroke(cr, Darken(col, 0.7), 3);
        break;
    }
    case 5: { // Hollisk: a shy ghost with a wavy hem
        cairo_move_to(cr, 24, 196);
        cairo_line_to(cr, 24, 90);
        cairo_curve_to(cr, 24, 20, 136, 20, 136, 90);
        cairo_line_to(cr, 136, 196);
        for (int i = 0; i < 4; ++i)
            cairo_curve_to(cr, 136 - 28 * i - 7, 180, 136 - 28 * i - 21, 212, 136 - 28 * (i + 1), 196);
        cairo_close_path(cr);
        cairo_path_t* ghost = cairo_copy_path(cr);
        cairo_set_source_rgba(cr, 0.95, 0.92, 0.95, 0.95);
        cairo_fill(cr);
        cairo_append_path(cr, ghost);
        cairo_path_destroy(ghost);
        Stroke(cr, col, 4);
        // Blushing cheeks and a wobbly mouth.
        SetColor(cr, col, 0.5);
        Ellipse(cr, f.mX + s - 30, f.mY + 20, 9, 5);
        cairo_fill(cr);
        Ellipse(cr, f.mX + s + 30, f.mY + 20, 9, 5);
        cairo_fill(cr);
        cairo_move_to(cr, f.mX + s - 14, f.mY + 38);
        for (int i = 1; i <= 4; ++i)
            cairo_line_to(cr, f.mX + s - 14 + 7 * i, f.mY + 38 + (i % 2 ? -5 : 0));
        Stroke(cr, Darken(col, 0.3), 3);
        break;
    }
    case 6: { // Vennia: a sunny face in a ring of petals
        cairo_move_to(cr, 80, 200);
        cairo_line_to(cr, 80, 140);
        Stroke(cr, 0x3C8D2F, 7);
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, 80 + side * 22, 176, 18, 8);
            FillOutline(cr, 0x4CAF50, 2);
        }
        for (int i = 0; i < 10; ++i) {
            double a = i * 2 * PI_D / 10;
            Ellipse(cr, f.mX + s * 0.5 + 52 * std::cos(a), f.mY + 52 * std::sin(a), 18, 18);
            FillOutline(cr, col, 2);
        }
        Ellipse(cr, f.mX + s * 0.5, f.mY, 46, 46);
        FillOutline(cr, 0xFFE48A);
        cairo_arc(cr, f.mX + s, f.mY + 12, 16, 0.3, PI_D - 0.3);
        Stroke(cr, 0xB04060, 3);
        SetColor(cr, col, 0.7);
        Ellipse(cr, f.mX + s - 26, f.mY + 14, 7, 4);
        cairo_fill(cr);
        Ellipse(cr, f.mX + s + 26, f.mY + 14, 7, 4);
        cairo_fill(cr);
        break;
    }
    case 7: { // Brusko: a burly gambler with a top hat and moustache
        RoundedRectPath(cr, 24 + s * 0.2, 70, 112, 128, 30);
        FillOutline(cr, col);
        SetColor(cr, 0xFFFFFF, 0.9);
        cairo_move_to(cr, 80 + s * 0.5, 150);
        cairo_line_to(cr, 66 + s * 0.5, 198);
        cairo_line_to(cr, 94 + s * 0.5, 198);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Top hat.
        RoundedRectPath(cr, 50 + s * 0.8, 20, 60, 46, 4);
        FillOutline(cr, 0x222222, 2);
        cairo_rectangle(cr, 36 + s * 0.8, 62, 88, 10);
        FillOutline(cr, 0x222222, 2);
        cairo_rectangle(cr, 50 + s * 0.8, 50, 60, 8);
        SetColor(cr, 0xFFD700);
        cairo_fill(cr);
        // A sweeping moustache and a grin.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, f.mX + s, f.mY + 18);
            cairo_curve_to(cr, f.mX + s + side * 14, f.mY + 10, f.mX + s + side * 30, f.mY + 26, f.mX + s + side * 36,
                           f.mY + 12);
            Stroke(cr, 0x3A2410, 6);
        }
        cairo_arc(cr, f.mX + s, f.mY + 28, 10, 0.3, PI_D - 0.3);
        Stroke(cr, Darken(col, 0.7), 3);
        // A lucky die in hand.
        RoundedRectPath(cr, 118 - s * 0.3, 150, 26, 26, 5);
        FillOutline(cr, 0xFFFFFF, 2);
        SetColor(cr, 0x000000);
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 124 - s * 0.3 + 7 * i, 156 + 7 * i, 2.5, 0, 2 * PI_D);
            cairo_fill(cr);
        }
        break;
    }
    case 8: { // Smoldreth: a little dragon with horns and a flame crest
        Ellipse(cr, 80 + s * 0.3, 130, 58, 66);
        FillOutline(cr, col);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 80 + s + side * 26, 70);
            cairo_curve_to(cr, 80 + s + side * 40, 50, 80 + s + side * 44, 40, 80 + s + side * 52, 28);
            cairo_line_to(cr, 80 + s + side * 40, 72);
            cairo_close_path(cr);
            FillOutline(cr, 0xFFF6D0, 2);
        }
        // Flame crest.
        cairo_move_to(cr, 62 + s, 66);
        cairo_curve_to(cr, 56 + s, 40, 76 + s, 40, 70 + s, 14);
        cairo_curve_to(cr, 92 + s, 34, 96 + s, 46, 98 + s, 66);
        cairo_close_path(cr);
        FillOutline(cr, 0xFF6A00, 2);
        SetColor(cr, Lighten(col, 0.55));
        Ellipse(cr, 80 + s * 0.5, 160, 30, 30);
        cairo_fill(cr);
        // Snout with smoke puffs.
        Ellipse(cr, f.mX + s * 1.4, f.mY + 28, 22, 14);
        FillOutline(cr, Lighten(col, 0.2), 2);
        SetColor(cr, 0x000000);
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, f.mX + s * 1.4 + side * 7, f.mY + 26, 2.5, 3);
            cairo_fill(cr);
        }
        SetColor(cr, 0x9E9E9E, 0.6);
        Ellipse(cr, f.mX + s * 2.5 + 22, f.mY + 6, 7, 6);
        cairo_fill(cr);
        break;
    }
    case 9: { // Wexu: a serene monk in a robe
        cairo_move_to(cr, 20, 200);
        cairo_curve_to(cr, 30, 130, 50, 120, 80, 120);
        cairo_curve_to(cr, 110, 120, 130, 130, 140, 200);
        cairo_close_path(cr);
        FillOutline(cr, 0xD2691E);
        Ellipse(cr, f.mX + s * 0.5, f.mY, 44, 46);
        FillOutline(cr, Lighten(col, 0.55));
        SetColor(cr, 0x3A3A3A);
        cairo_arc(cr, f.mX + s, f.mY - 30, 3, 0, 2 * PI_D);
        cairo_fill(cr);
        // Lids resting on calm eyes, and a small smile.
        for (int side = -1; side <= 1; side += 2) {
            cairo_arc(cr, f.mX + s + side * f.mEyeGap / 2, f.mY + f.mEyeY, f.mEyeRx + 2, PI_D, 2 * PI_D);
            Stroke(cr, 0x5A4A3A, 3);
        }
        cairo_arc(cr, f.mX + s, f.mY + 16, 9, 0.5, PI_D - 0.5);
        Stroke(cr, 0x6A4A3A, 2.5);
        // Prayer beads.
        for (int i = 0; i < 9; ++i) {
            double a = PI_D * (0.15 + 0.7 * i / 8.0);
            SetColor(cr, 0x5D4037);
            cairo_arc(cr, 80 + 40 * std::cos(a), 120 + 30 * std::sin(a), 4, 0, 2 * PI_D);
            cairo_fill(cr);
        }
        break;
    }
    default: { // Selkari: a wiry figure with lightning hair
        cairo_move_to(cr, 52, 200);
        cairo_line_to(cr, 62, 130);
        cairo_line_to(cr, 98, 130);
        cairo_line_to(cr, 108, 200);
        cairo_close_path(cr);
        FillOutline(cr, Darken(col, 0.2));
        Ellipse(cr, f.mX + s * 0.5, f.mY, 40, 44);
        FillOutline(cr, Lighten(col, 0.6));
        // Spiky hair and bolts.
        cairo_move_to(cr, 40 + s * 0.5, 80);
        for (int i = 0; i <= 8; ++i)
            cairo_line_to(cr, 40 + s * 0.5 + 10 * i, i % 2 ? 30 + (i % 4) * 4 : 64);
        cairo_close_path(cr);
        FillOutline(cr, col, 2);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 80 + side * 52, 40);
            cairo_line_to(cr, 80 + side * 40, 70);
            cairo_line_to(cr, 80 + side * 52, 72);
            cairo_line_to(cr, 80 + side * 40, 104);
            Stroke(cr, 0xFFF176, 4);
        }
        // A sly smirk and sharp brows.
        cairo_move_to(cr, f.mX + s - 12, f.mY + 22);
        cairo_curve_to(cr, f.mX + s, f.mY + 28, f.mX + s + 8, f.mY + 26, f.mX + s + 16, f.mY + 16);
        Stroke(cr, 0x4A148C, 3);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, f.mX + s + side * 6, f.mY - 20);
            cairo_line_to(cr, f.mX + s + side * 26, f.mY - 26);
            Stroke(cr, 0x4A148C, 3);
        }
        break;
    }
    }
    // Eye whites with their rims.
    for (const FigureEye& eye : EyesOf(c, turn)) {
        Ellipse(cr, eye.mX, eye.mY, eye.mRx, eye.mRy);
        SetColor(cr, 0xFFFFFF);
        cairo_fill_preserve(cr);
        SetColor(cr, 0x202020);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void PaintMask(Canvas& mask, const std::vector<FigureFrame>& frames, double shrink, double ring = 0.0)
{
    cairo_t* cr = mask.Cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetColor(cr, 0x000000);
    cairo_paint(cr);
    if (ring > 0.0) {
        SetColor(cr, 0x000000, EYE_RING_ALPHA);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (size_t i = 0; i < frames.size(); ++i)
            for (const FigureEye& eye : frames[i].mEyes) {
                Ellipse(cr, eye.mX, eye.mY + static_cast<double>(i) * FIGURE_HEIGHT, eye.mRx + ring, eye.mRy + ring);
                cairo_fill(cr);
            }
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (size_t i = 0; i < frames.size(); ++i)
        for (const FigureEye& eye : frames[i].mEyes) {
            Ellipse(cr, eye.mX, eye.mY + static_cast<double>(i) * FIGURE_HEIGHT, std::max(2.0, eye.mRx - shrink),
                    std::max(1.5, eye.mRy - shrink));
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

std::string CfgText(const std::string& text)
{
    return "\"" + text + "\"";
}

struct CharacterWords {
    const char* mDesc;
    const char* mWin;
    const char* mIdle;
    const char* mTip;
};

const CharacterWords WORDS[CHARACTER_COUNT] = {
    {"Guide: shows a long aiming line for the next shots.", "Just as I foresaw.", "Hoo. Aim well.",
     "The guide shows where the ball goes after its first bounce."},
    {"Multiball: a second ball joins the one in play.", "Two balls, twice the fun!", "Shall we play catch?",
     "Hit the green peg early: the extra ball has more pegs to find."},
    {"Pyramid: a pyramid over the bucket bounces balls back up.", "The stones stand firm.", "I am older than the sand.",
     "With the pyramid up, balls that fall near the bucket come back."},
    {"Space Blast: the peg hit explodes and lights its neighbours.", "Kablooey!", "Blorp?",
     "Save the blast for a crowd of pegs."},
    {"Flippers: flippers guard the bottom; tap to flip.", "Snip snap!", "Sideways is the best way.",
     "Tap anywhere to flip while the flippers are up."},
    {"Spooky Ball: a falling ball comes back from the top once.", "Boo... hooray.", "Is anyone there?",
     "A spooky ball falls back in from the top of the board."},
    {"Flower Power: the peg hit blooms and scores extra.", "What a lovely bunch!", "Every peg wants to bloom.",
     "Flowers score more the longer the shot goes on."},
    {"Lucky Spin: spin the wheel for a random prize.", "Lady Luck smiles.", "Care for a little wager?",
     "The wheel may give a power, points or an extra ball."},
    {"Fireball: the ball burns straight through pegs.", "Too hot to handle!", "Got a light?",
     "A fireball does not bounce off pegs: aim for long rows."},
    {"Zen Ball: when a shot would miss, time bends it toward the best shot.", "All is as it should be.",
     "Breathe in. Aim out.", "Zen ball searches for the shot that lights the most pegs."},
    {"Electrobolt: lightning jumps from the peg hit to its neighbours.", "Shocking, isn't it?", "The air tingles.",
     "Lightning jumps farthest across open space."},
};

// A pupil a little over half the eye's smaller radius across, so it shows
// whole in the hole as it wanders.
int PupilSize(int character, const FigurePlace& place)
{
    const Face f = FaceOf(character);
    const double r = std::min(f.mEyeRx, f.mEyeRy) * place.mScale;
    return std::clamp(static_cast<int>(std::lround(1.2 * r)), PUPIL_MIN, PUPIL_MAX);
}

// How far a frame turns: -1 facing left, 1 facing right.
double TurnOf(int frame)
{
    return (frame - (FIGURE_FRAMES - 1) / 2.0) / ((FIGURE_FRAMES - 1) / 2.0);
}

// The figure's body ends in a round bust: nothing of it is cut flat.
void ClipToBust(cairo_t* cr)
{
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, FIGURE_WIDTH, 0);
    cairo_line_to(cr, FIGURE_WIDTH, BUST_BOTTOM - BUST_DEPTH);
    cairo_save(cr);
    cairo_translate(cr, FIGURE_WIDTH / 2.0, BUST_BOTTOM - BUST_DEPTH);
    cairo_scale(cr, FIGURE_WIDTH / 2.0, BUST_DEPTH);
    cairo_arc(cr, 0, 0, 1, 0, PI_D);
    cairo_restore(cr);
    cairo_close_path(cr);
    cairo_clip(cr);
}

// The full scale, or else the largest in thousandths, at which no pixel of
// the figure's frames falls behind the banner's window.
FigurePlace PlaceOf(int character)
{
    const double reach = BannerWindowRadius() + BANNER_WINDOW_MARGIN;
    // A pixel is as far from the window as its corner nearest to it.
    auto behind = [&](double x, double y, const FigurePlace& place) {
        const double fx = FIGURE_WIDTH / 2.0 + (x - FIGURE_WIDTH / 2.0) * place.mScale;
        const double fy = place.mTop + (y - FIGURE_TOP) * place.mScale;
        return std::hypot(fx - BANNER_WINDOW_X, fy - BANNER_WINDOW_Y) < reach + place.mScale * 0.71;
    };
    const FigurePlace full = PlaceAt(FULL_SCALE);
    std::vector<std::pair<double, double>> ink; // drawn pixels' centres
    Canvas drawn(FIGURE_WIDTH, FIGURE_HEIGHT);
    for (int i = 0; i < FIGURE_FRAMES; ++i) {
        cairo_t* cr = drawn.Cr();
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_save(cr);
        ClipToBust(cr);
        DrawBody(cr, character, TurnOf(i), CastOf(character).mColor);
        cairo_restore(cr);
        cairo_surface_flush(drawn.Surface());
        // Smaller, a figure sinks toward its bust's bottom: only the rows
        // that stand above the window's bottom at full size can reach it.
        for (int y = 0; y < FIGURE_HEIGHT && full.mTop + (y - FIGURE_TOP) * FULL_SCALE < BANNER_WINDOW_Y + reach + 1.0;
             ++y)
            for (int x = 0; x < FIGURE_WIDTH; ++x)
                if (static_cast<int>(drawn.PixelAt(x, y) >> 24) > FAINT_ALPHA)
                    ink.emplace_back(x + 0.5, y + 0.5);
    }
    auto clearAt = [&](const FigurePlace& place) {
        return std::none_of(ink.begin(), ink.end(),
                            [&](const std::pair<double, double>& p) { return behind(p.first, p.second, place); });
    };
    FigurePlace place = full;
    // Small enough, every figure clears it.
    for (int thousandths = static_cast<int>(FULL_SCALE * 1000.0); !clearAt(place) && thousandths > 0; --thousandths)
        place = PlaceAt(thousandths / 1000.0);
    return place;
}

} // namespace

std::string FigureName(int character)
{
    std::string name = CastOf(character).mName;
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

Figure DrawFigure(int character)
{
    const uint32_t col = CastOf(character).mColor;
    const FigurePlace place = PlaceOf(character);
    Figure figure{Canvas(FIGURE_WIDTH, FIGURE_HEIGHT * FIGURE_FRAMES),
                  Canvas(FIGURE_WIDTH, FIGURE_HEIGHT * FIGURE_FRAMES),
                  Canvas(FIGURE_WIDTH, FIGURE_HEIGHT * FIGURE_FRAMES),
                  Canvas(PupilSize(character, place), PupilSize(character, place)),
                  {},
                  place};
    for (int i = 0; i < FIGURE_FRAMES; ++i) {
        const double turn = TurnOf(i);
        cairo_t* cr = figure.mStrip.Cr();
        cairo_save(cr);
        cairo_translate(cr, 0, i * FIGURE_HEIGHT);
        cairo_rectangle(cr, 0, 0, FIGURE_WIDTH, FIGURE_HEIGHT);
        cairo_clip(cr);
        // The figure stands in its portrait window (the rows and columns of
        // the frame the game's window shows), its bust above the window's
        // bottom.
        ToWindow(cr, place);
        ClipToBust(cr);
        DrawBody(cr, character, turn, col);
        cairo_restore(cr);
        std::vector<FigureEye> eyes = EyesOf(character, turn);
        for (FigureEye& eye : eyes) {
            eye.mX = FIGURE_WIDTH / 2.0 + (eye.mX - FIGURE_WIDTH / 2.0) * place.mScale;
            eye.mY = place.mTop + (eye.mY - FIGURE_TOP) * place.mScale;
            eye.mRx *= place.mScale;
            eye.mRy *= place.mScale;
        }
        figure.mFrames.push_back({eyes});
    }
    PaintMask(figure.mEyeMask, figure.mFrames, 0.0, EYE_RING);
    // A pupil may wander until its edge meets the rim.
    const int pupil = PupilSize(character, place);
    PaintMask(figure.mWalkMask, figure.mFrames, pupil / 4.0);
    cairo_t* cr = figure.mPupil.Cr();
    const double r = pupil / 2.0;
    SetColor(cr, character == 5 ? Darken(col, 0.3) : 0x111111);
    cairo_arc(cr, r, r, r - 0.5, 0, 2 * PI_D);
    cairo_fill(cr);
    SetColor(cr, 0xFFFFFF, 0.9);
    cairo_arc(cr, r - r * 0.3, r - r * 0.3, std::max(1.0, r * 0.26), 0, 2 * PI_D);
    cairo_fill(cr);
    return figure;
}

std::wstring CharactersConfig(const std::vector<Figure>& figures)
{
    std::ostringstream out;
    out << "// The characters in the game's order; a figure's frames turn from facing\n"
           "// left to facing right. Eye centres are in units of 1/0.63 pixel, given in\n"
           "// the coordinates of the whole strip.\n";
    out << "tweenspeed: 6\nturnline: 50\n\n";
    for (int c = 0; c < CHARACTER_COUNT && c < static_cast<int>(figures.size()); ++c) {
        const CastMember& cast = CastOf(c);
        const CharacterWords& words = WORDS[c];
        const std::string name = FigureName(c);
        out << "Character " << cast.mName << "\n{\n";
        out << "  Powerup: " << cast.mPower << "\n";
        out << "  desc: " << CfgText(words.mDesc) << "\n";
        out << "  image: " << name << ", " << FIGURE_FRAMES << "\n";
        for (size_t i = 0; i < figures[c].mFrames.size(); ++i) {
            const std::vector<FigureEye>& eyes = figures[c].mFrames[i].mEyes;
            const double lift = static_cast<double>(i) * FIGURE_HEIGHT;
            auto unit = [](double v) { return static_cast<int>(std::lround(v / EYE_UNIT)); };
            int x2 = -1, y2 = 0;
            if (eyes.size() > 1) {
                x2 = unit(eyes[1].mX);
                y2 = unit(eyes[1].mY + lift);
            }
            out << "  eyes: " << unit(eyes[0].mX) << ", " << unit(eyes[0].mY + lift) << ", " << x2 << ", " << y2
                << "\n";
            out << "  charoff: 0, 0\n";
        }
        out << "  eyeimage: " << name << "_pupil\n";
        // No "pos": the figure keeps the default place behind the launcher,
        // the only place the panel shows it (its pupils are drawn unclipped).
        out << "  TrophyWin: " << CfgText(words.mWin) << "\n";
        out << "  TrophyWinAdventure: " << CfgText(std::string("The whole adventure! ") + words.mWin) << "\n";
        out << "  TrophyWinAce: " << CfgText("An ace! Even I am impressed.") << "\n";
        out << "  TrophyWinAllClear: " << CfgText("Not a single peg left!") << "\n";
        out << "  TrophyWinChallenge: " << CfgText("Challenge met.") << "\n";
        out << "  TrophyIdle: " << CfgText(words.mIdle) << "\n";
        out << "  TrophyIdle: " << CfgText(std::string("I am ") + cast.mName + ".") << "\n";
        out << "  tip: " << CfgText(words.mTip) << "\n";
        out << "  tip: " << CfgText("Orange pegs left on the board are what count.") << "\n";
        out << "}\n\n";
    }
    return Widen(out.str());
}

bool BuildCharacterContent(const std::string& dir, std::string* error)
{
    std::vector<Figure> figures;
    for (int c = 0; c < CHARACTER_COUNT; ++c) {
        figures.push_back(DrawFigure(c));
        const Figure& f = figures.back();
        const std::string base = (std::filesystem::path(dir) / FOLDER / FigureName(c)).string();
        if (!f.mStrip.WritePng(base + ".png", error) || !f.mEyeMask.WritePng(base + "mask.png", error) ||
            !f.mWalkMask.WritePng(base + "mask2.png", error) || !f.mPupil.WritePng(base + "_pupil.png", error))
            return false;
    }
    return WriteUtf16File((std::filesystem::path(dir) / FOLDER / "characters.cfg").string(), CharactersConfig(figures),
                          error);
}

bool WriteCharacterSheet(const std::string& path, std::string* error)
{
    const int gap = 8;
    const int cellW = FIGURE_WIDTH * 3 + gap * 4;
    Canvas sheet(cellW * FIGURE_FRAMES, (FIGURE_HEIGHT + 24) * CHARACTER_COUNT);
    cairo_t* cr = sheet.Cr();
    SetColor(cr, 0x505060);
    cairo_paint(cr);
    for (int c = 0; c < CHARACTER_COUNT; ++c) {
        Figure figure = DrawFigure(c);
        const double top = c * (FIGURE_HEIGHT + 24);
        for (int i = 0; i < FIGURE_FRAMES; ++i) {
            const double left = i * cellW + gap;
            const Canvas* pictures[3] = {&figure.mStrip, &figure.mEyeMask, &figure.mWalkMask};
            for (int p = 0; p < 3; ++p) {
                cairo_save(cr);
                double x = left + p * (FIGURE_WIDTH + gap);
                cairo_rectangle(cr, x, top, FIGURE_WIDTH, FIGURE_HEIGHT);
                cairo_clip(cr);
                if (p > 0) {
                    // Masks over a bright ground: their holes show it.
                    SetColor(cr, 0xFFE066);
                    cairo_paint(cr);
                }
                cairo_set_source_surface(cr, pictures[p]->Surface(), x, top - static_cast<double>(i) * FIGURE_HEIGHT);
                cairo_paint(cr);
                if (p == 0) {
                    // The pupils where they rest, looking down at the board.
                    for (const FigureEye& eye : figure.mFrames[static_cast<size_t>(i)].mEyes) {
                        const double half = figure.mPupil.Width() / 2.0;
                        cairo_set_source_surface(cr, figure.mPupil.Surface(), x + eye.mX - half,
                                                 top + eye.mY - half + 2);
                        cairo_paint(cr);
                    }
                }
                cairo_restore(cr);
            }
        }
        DrawText(cr, "DejaVuSans-Bold.ttf", 14,
                 std::to_string(c) + " " + CastOf(c).mName + " (" + CastOf(c).mPower + ")", gap,
                 top + FIGURE_HEIGHT + 17, 0xFFFFFF);
    }
    return sheet.WritePng(path, error);
}

} // namespace ZindleBundle
