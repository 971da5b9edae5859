/*
 * Draws the loading screen, main menu, certificate and update prompt pictures from plain shapes. A
 * table gives the pixel size of each piece by name, and DrawScenePiece picks the drawing by the
 * same name, mixing a few shared helpers such as hills, suns, bubbles and stamps with different
 * colours and sizes. A caller gets the size from ScenePieceSize, makes a surface of it and passes
 * that size on to the drawing. Helpers paint straight onto the context, so later calls cover
 * earlier ones.
 */
#include "tools/bundle/SceneArt.h"

#include "Galvor/Foundation/LayoutConstantList.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ZindleBundle {

using Tando::PI_D;

namespace {

// The game's 1024x768 layout, for the name field the certificate holds.
namespace SceneLayout {
// Each macro turns one entry of the layout list into a constant and drops its scaling argument, so
// the values stay those of the unscaled layout. The attribute is needed because only a few of the
// constants are used here.
#define SCENE_INT(name, value, scaling) [[maybe_unused]] constexpr int name = value;
#define SCENE_INTS(name, scaling, ...) [[maybe_unused]] constexpr int name[] = {__VA_ARGS__};
#define SCENE_FLOAT(name, value, scaling) [[maybe_unused]] constexpr float name = value;
#define SCENE_FLOATS(name, scaling, ...) [[maybe_unused]] constexpr float name[] = {__VA_ARGS__};
ZINDLE_LAYOUT_CONSTANTS(SCENE_INT, SCENE_INTS, SCENE_FLOAT, SCENE_FLOATS)
#undef SCENE_INT
#undef SCENE_INTS
#undef SCENE_FLOAT
#undef SCENE_FLOATS
} // namespace SceneLayout

const char* const SCENE_BOLD = "DejaVuSans-Bold.ttf";
const char* const SCENE_SANS = "DejaVuSans.ttf";
const char* const SERIF = "DejaVuSerif-Bold.ttf";

// One picture's name and its size in pixels.
struct ScenePiece {
    const char* mName;
    int mWidth, mHeight;
};

// The names must match those tested in DrawScenePiece: a piece needs both an entry here and a
// branch there. The order doesn't matter, since the table is searched by name.
const ScenePiece PIECES[] = {
    {"LOAD_BACK", 1024, 768},
    {"LOAD_QUORLS_BACK", 1024, 768},
    {"LOAD_SUNGLOW_LOAD", 1008, 980},
    {"LOAD_SUNHEAD", 192, 194},
    {"LOAD_LOGO", 540, 190},
    {"LOAD_QUORLS_LOGO", 640, 260},
    {"LOAD_QUORLS_LOGO_OVERLAY", 640, 260},
    {"LOAD_HILL", 1024, 330},
    {"LOAD_QUORLS_HILL", 1024, 330},
    {"LOAD_SHADOW", 540, 70},
    {"LOAD_OVERLAY", 454, 90},
    {"LOAD_QUORLS_LOADINGBAR", 454, 90},
    {"LOAD_PLAYNOW", 390, 200},
    {"LOAD_BREVANE", 420, 200},
    {"LOAD_TM", 48, 28},
    {"LOAD_QUORLS_MOON", 240, 240},
    {"LOAD_QUORLS_FRONT", 1024, 253},
    {"LOAD_QUORLS_FRONT_TOP", 1024, 140},
    {"MM_BACKGROUND", 1024, 768},
    {"MM_QUORLS_BACKGROUND", 1024, 768},
    {"MM_BLANKSUN", 192, 194},
    {"MM_QUORLS_MOON", 200, 200},
    {"MM_TORVEK", 300, 400},
    {"MM_QUORLS_TORVEK", 300, 400},
    {"MM_SPEECHBUBBLE", 360, 230},
    {"MM_QUORLS_SPEECHBUBBLE", 360, 230},
    {"MM_APPROVEDSTAMP", 260, 260},
    {"MM_QUORLS_APPROVEDSTAMP", 260, 260},
    // Tall enough to cover the profile list it opens over, title and all:
    // centred, its paper's edge (2 px in) stands above the list's frame, not
    // below it with a strip of the frame's rim between them.
    {"CERTIFICATE", 960, 752},
    {"UPDATE_DUNRO", 200, 260},
    {"UPDATE_BUBBLE", 300, 180},
    {"UPDATE_TEXT", 200, 80},
    {"MM_MOREGAMES_BUTTON", 160, 320},
    {"MM_QUORLS_MOREGAMES_BUTTON", 160, 320},
};

bool Is(const std::string& name, const char* piece)
{
    return name == piece;
}

// Covers the full w x h, so it has to come before anything else in a picture.
void Sky(cairo_t* cr, double w, double h, uint32_t top, uint32_t bottom)
{
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(sky, 0, top);
    AddStop(sky, 1, bottom);
    cairo_set_source(cr, sky);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
}

void Cloud(cairo_t* cr, double x, double y, double s, double alpha)
{
    SetColor(cr, 0xFFFFFF, alpha);
    // Each puff is an x offset, a y offset and a radius, in units of s. With s 34 the second puff
    // lies 30.6 right and 11.9 up, with radius 27.2.
    const double puffs[][3] = {{0, 0, 1.0}, {0.9, -0.35, 0.8}, {1.7, 0.05, 0.9}, {-0.9, 0.15, 0.7}};
    for (const auto& p : puffs) {
        cairo_arc(cr, x + p[0] * s, y + p[1] * s, p[2] * s, 0, 2 * PI_D);
        // The puffs are filled one by one, so where they overlap a see-through cloud becomes
        // denser.
        cairo_fill(cr);
    }
}

// Scatters 120 stars with a small number generator instead of a random source, so the same seed
// and size give the same sky on each run. w and h must be at least 1, as both are used as divisors
// of a remainder.
void Stars(cairo_t* cr, double w, double h, uint32_t seed)
{
    for (int i = 0; i < 120; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The shift drops the lowest bits, which repeat after short cycles in a generator of this
        // kind.
        double x = (seed >> 8) % static_cast<uint32_t>(w);
        seed = seed * 1664525u + 1013904223u;
        double y = (seed >> 8) % static_cast<uint32_t>(h);
        // Radii come out as 0.6, 1.1, 1.6 or 2.1, and the opacity below lies between 0.5 and 0.94.
        double r = 0.6 + (seed & 3) * 0.5;
        SetColor(cr, 0xFFFFFF, 0.5 + (seed & 7) / 16.0);
        cairo_arc(cr, x, y, r, 0, 2 * PI_D);
        cairo_fill(cr);
    }
}

// A rolling hill whose crest runs from left to right at the given heights.
void Hill(cairo_t* cr, double w, double h, double crestLeft, double crestMid, double crestRight, uint32_t light,
          uint32_t dark)
{
    // Heights are measured from the top, so a smaller crest value makes a higher hill. The two
    // curves meet at crestMid, 62% across, and the shape is filled down to the bottom edge, which
    // hides whatever was drawn there before.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, crestLeft);
    cairo_curve_to(cr, w * 0.25, crestMid - 20, w * 0.5, crestMid - 20, w * 0.62, crestMid);
    cairo_curve_to(cr, w * 0.8, crestMid + 10, w * 0.9, crestRight, w, crestRight);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* grass = cairo_pattern_create_linear(0, std::min(crestLeft, crestMid), 0, h);
    // The light colour starts at the higher of the left and middle crests, so the shading begins
    // near the top of the hill and not at the top of the picture.
    AddStop(grass, 0, light);
    AddStop(grass, 1, dark);
    cairo_set_source(cr, grass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(grass);
    SetColor(cr, Darken(dark, 0.3), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void SunDisc(cairo_t* cr, double w, double h, bool face)
{
    // The 4 pixel margin leaves room for the outline, half of whose 3 pixels lies outside the
    // radius.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    // The inner circle is moved up and to the left, which makes the disc look lit from there.
    cairo_pattern_t* disc = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    AddStop(disc, 0, 0xFFF8C0);
    AddStop(disc, 0.7, 0xFFD23A);
    AddStop(disc, 1, 0xF59A12);
    cairo_set_source(cr, disc);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(disc);
    SetColor(cr, 0xD0700A);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The blank sun ends here, so the disc and its outline are the same with and without a face.
    if (!face)
        return;
    SetColor(cr, 0x5A3000);
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * r * 0.33, cy - r * 0.15);
        cairo_scale(cr, 1.0, 1.5);
        cairo_arc(cr, 0, 0, r * 0.09, 0, 2 * PI_D);
        // The path survives the restore, because cairo doesn't keep it in the saved state. The
        // circle was already stretched to 1.5 times its width when it was added, so the fill below
        // draws an upright oval.
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, r * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles between 0 and pi lie below the centre, as y grows downwards, so the mouth smiles.
    cairo_arc(cr, cx, cy + r * 0.05, r * 0.45, PI_D * 0.2, PI_D * 0.8);
    cairo_stroke(cr);
    SetColor(cr, 0xFF7A5A, 0.5);
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * r * 0.55, cy + r * 0.2, r * 0.12, 0, 2 * PI_D);
        cairo_fill(cr);
    }
}

void Rays(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2;
    // The gradient's first colour also fills the inside of the 60 pixel circle. Both sides must be
    // well over 120 pixels for the gradient to run outwards.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 60, cx, cy, std::min(w, h) / 2);
    AddStop(glow, 0, 0xFFF0A0, 0.75);
    AddStop(glow, 0.4, 0xFFE070, 0.35);
    AddStop(glow, 1, 0xFFE070, 0.0);
    const int count = 16;
    for (int i = 0; i < count; ++i) {
        double a = 2 * PI_D * i / count;
        cairo_move_to(cr, cx, cy);
        // Rays stand 22.5 degrees apart and each reaches about 5 degrees to either side, so the
        // gaps are a little wider than the rays.
        cairo_arc(cr, cx, cy, std::min(w, h) / 2, a - PI_D / count * 0.45, a + PI_D / count * 0.45);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, glow);
    // The wedges are gathered in one path and filled once, so their meeting point at the centre
    // isn't painted several times over. The gradient is fully clear at the rim, which leaves no
    // hard edge.
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

void Title(cairo_t* cr, double w, double h, const char* word, const char* sub, uint32_t fill, uint32_t edge,
           bool glowOnly)
{
    // A second line of text makes the main word smaller and moves it up. At height 260 with a sub
    // line, the word has size 130 at y 104 and the sub line size 57 at y 208.
    const int size = static_cast<int>(h * (sub ? 0.5 : 0.7));
    const double y = sub ? h * 0.4 : h * 0.5;
    if (glowOnly) {
        // Uses the same size and position as the normal lettering, so the overlay picture lines up
        // with the logo beneath it.
        DrawTextCentered(cr, SCENE_BOLD, size, word, w / 2, y, w * 0.95, 0xFFFFFF, 10);
        if (sub)
            DrawTextCentered(cr, SCENE_BOLD, static_cast<int>(h * 0.22), sub, w / 2, h * 0.8, w * 0.8, 0xFFFFFF, 8);
        return;
    }
    // The black copy, moved 5 right and 6 down, comes first so that the coloured word covers all
    // but its shadow.
    DrawTextCentered(cr, SCENE_BOLD, size, word, w / 2 + 5, y + 6, w * 0.95, 0x000000, 0);
    DrawTextCentered(cr, SCENE_BOLD, size, word, w / 2, y, w * 0.95, fill, 6);
    (void)edge;
    if (sub)
        DrawTextCentered(cr, SCENE_BOLD, static_cast<int>(h * 0.22), sub, w / 2, h * 0.8, w * 0.8, 0xE8C8FF, 4);
}

void Bar(cairo_t* cr, double w, double h, uint32_t rim)
{
    // The radius is half the height of the shape, which gives fully round ends. The rim is 5 wide
    // and centred 3 pixels in, so none of it is cut off at the edge.
    RoundedRectPath(cr, 3, 3, w - 6, h - 6, h / 2 - 3);
    SetColor(cr, 0x101830, 0.75);
    cairo_fill_preserve(cr);
    SetColor(cr, rim);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The groove for the progress takes the middle 40% of the height: in a 454 x 90 bar it covers
    // x 14 to 440 and y 27 to 63.
    RoundedRectPath(cr, 14, h * 0.3, w - 28, h * 0.4, h * 0.2);
    SetColor(cr, 0x000000, 0.5);
    cairo_fill(cr);
}

// The sizes hang on r, which comes from the width alone. The body reaches 1.2 r above and below
// its centre and the ears 1.45 r above it, so a low, wide picture would cut the figure off.
void SceneFigure(cairo_t* cr, double w, double h, uint32_t body, uint32_t belly)
{
    // A round creature with big eyes, looking up to the right.
    const double cx = w * 0.5, cy = h * 0.62, r = w * 0.42;
    cairo_pattern_t* fill = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.2, cx, cy, r * 1.1);
    AddStop(fill, 0, Lighten(body, 0.35));
    AddStop(fill, 1, Darken(body, 0.25));
    // The source is set before the scaling, so the gradient keeps its place in picture coordinates
    // and only the body's outline is stretched.
    cairo_set_source(cr, fill);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 1.2);
    cairo_arc(cr, 0, 0, r, 0, 2 * PI_D);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    SetColor(cr, belly, 0.9);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + r * 0.45);
    cairo_scale(cr, 1.0, 0.8);
    cairo_arc(cr, 0, 0, r * 0.55, 0, 2 * PI_D);
    cairo_restore(cr);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        const double ex = cx + side * r * 0.38, ey = cy - r * 0.45;
        SetColor(cr, 0xFFFFFF);
        cairo_arc(cr, ex, ey, r * 0.24, 0, 2 * PI_D);
        cairo_fill_preserve(cr);
        SetColor(cr, 0x202020);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The pupil is moved right and up from the eye's centre, which gives the look its
        // direction. It takes the dark colour left from the eye's outline.
        cairo_arc(cr, ex + r * 0.07, ey - r * 0.06, r * 0.1, 0, 2 * PI_D);
        cairo_fill(cr);
    }
    SetColor(cr, 0x402010);
    cairo_set_line_width(cr, r * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy - r * 0.05, r * 0.25, PI_D * 0.15, PI_D * 0.85);
    cairo_stroke(cr);
    // Ears.
    SetColor(cr, Darken(body, 0.15));
    // The side factor mirrors one ear to the other. The ears come last and so lie over the edge of
    // the body.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx + side * r * 0.5, cy - r * 0.95);
        cairo_line_to(cr, cx + side * r * 0.95, cy - r * 1.45);
        cairo_line_to(cr, cx + side * r * 0.9, cy - r * 0.7);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void Bubble(cairo_t* cr, double w, double h, uint32_t fill, uint32_t rim)
{
    // The body takes the upper 82% of the height and the tail reaches into the rest. At height 230
    // the body ends near y 185 and the tail's tip is at 226.
    const double bh = h * 0.82;
    RoundedRectPath(cr, 4, 4, w - 8, bh - 8, 40);
    // The tail joins the body's path as an open piece. Filling closes it by itself, while stroking
    // leaves its base without a line of its own.
    cairo_move_to(cr, w * 0.18, bh - 6);
    cairo_line_to(cr, w * 0.08, h - 4);
    cairo_line_to(cr, w * 0.32, bh - 6);
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, rim);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void Stamp(cairo_t* cr, double w, double h, uint32_t ink, const char* word)
{
    // The outer ring is 10 wide and so reaches 5 beyond r; the 8 pixel margin keeps it inside the
    // picture.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 8;
    cairo_save(cr);
    // With the origin moved to the centre, everything up to the restore is placed around 0, 0 and
    // tilts as one, about 14 degrees anticlockwise.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.25);
    SetColor(cr, ink, 0.9);
    cairo_set_line_width(cr, 10);
    cairo_arc(cr, 0, 0, r, 0, 2 * PI_D);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    cairo_arc(cr, 0, 0, r - 16, 0, 2 * PI_D);
    cairo_stroke(cr);
    RoundedRectPath(cr, -r * 0.95, -r * 0.22, r * 1.9, r * 0.44, 6);
    cairo_fill(cr);
    // White on the band just filled with ink. The limit of 1.7 r keeps the word inside the band's
    // 1.9 r.
    DrawTextCentered(cr, SCENE_BOLD, static_cast<int>(r * 0.3), word, 0, 0, r * 1.7, 0xFFFFFF, 0);
    // Subtracting 2 centres the row of five stars: they stand at -0.6 r to 0.6 r in steps of 0.3
    // r.
    for (int i = 0; i < 5; ++i)
        DrawStar(cr, (i - 2) * r * 0.3, -r * 0.55, r * 0.09, r * 0.04, 5, ink, 0.9);
    cairo_restore(cr);
}

void Certificate(cairo_t* cr, double w, double h)
{
    // The certificate mixes shares of w with fixed text heights, so it suits the size in the table
    // and doesn't scale freely.
    RoundedRectPath(cr, 6, 6, w - 12, h - 12, 18);
    cairo_pattern_t* paper = cairo_pattern_create_linear(0, 0, w, h);
    AddStop(paper, 0, 0xFFF8E0);
    AddStop(paper, 1, 0xF2E2B8);
    cairo_set_source(cr, paper);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(paper);
    SetColor(cr, 0x8A5A20);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    RoundedRectPath(cr, 28, 28, w - 56, h - 56, 10);
    SetColor(cr, 0xB88A40);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    DrawTextCentered(cr, SERIF, 54, "Certificate of Enrollment", w / 2, 110, w * 0.85, 0x5A3010, 0);
    DrawTextCentered(cr, SCENE_SANS, 26, "This certifies that", w / 2, 200, w * 0.8, 0x5A3010, 0);
    // The name is typed on this line: the game places its name field at a
    // fixed place on the screen over the certificate centred there, and the
    // line runs under the whole field.
    using namespace SceneLayout;
    // Turns the field's screen x into a picture x by taking off the margin beside the centred
    // certificate. At width 960 on the 1024 wide screen that margin is 32.
    const double left = NEWUSER_CERTIFICATE_NAME_EDIT_X - (SCREEN_WIDTH - w) / 2;
    const double under = NEWUSER_CERTIFICATE_NAME_EDIT_Y + NEWUSER_CERTIFICATE_NAME_EDIT_H + 2;
    SetColor(cr, 0x5A3010);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, left, under);
    cairo_line_to(cr, left + NEWUSER_CERTIFICATE_NAME_EDIT_W, under);
    cairo_stroke(cr);
    DrawTextCentered(cr, SCENE_SANS, 24, "is a student of the Peg Academy", w / 2, 420, w * 0.8, 0x5A3010, 0);
    // The date line runs from 0.4 w to 0.64 w, and its label is centred under it at the midpoint,
    // 0.52 w.
    cairo_move_to(cr, w * 0.4, 560);
    cairo_line_to(cr, w * 0.64, 560);
    cairo_stroke(cr);
    DrawTextCentered(cr, SCENE_SANS, 20, "Date", w * 0.52, 590, 200, 0x8A5A20, 0);
    // A ribbon seal at the lower left.
    DrawStar(cr, 150, h - 150, 70, 52, 16, 0xC83C3C, 1.0);
    SetColor(cr, 0xFFD84A);
    // The gold disc of radius 40 is smaller than the star's inner radius of 52, so at least 12
    // pixels of red stay visible round it.
    cairo_arc(cr, 150, h - 150, 40, 0, 2 * PI_D);
    cairo_fill(cr);
}

} // namespace

// Looks the name up by exact match. Both pointers must be valid when the name is known; for an
// unknown name they are left untouched and the result is false.
bool ScenePieceSize(const std::string& shortName, int* width, int* height)
{
    for (const ScenePiece& piece : PIECES) {
        if (shortName == piece.mName) {
            *width = piece.mWidth;
            *height = piece.mHeight;
            return true;
        }
    }
    return false;
}

// Has no result: a name without a branch draws nothing and isn't reported, so ScenePieceSize is
// the way to test a name. Pass the size from the table, since several pieces use fixed pixel
// distances along with shares of w and h.
void DrawScenePiece(cairo_t* cr, const std::string& n, double w, double h)
{
    if (Is(n, "LOAD_BACK") || Is(n, "MM_BACKGROUND")) {
        Sky(cr, w, h, 0x4AA8F0, 0xCFEFFF);
        Cloud(cr, w * 0.12, h * 0.18, 34, 0.85);
        Cloud(cr, w * 0.78, h * 0.12, 28, 0.8);
        Cloud(cr, w * 0.55, h * 0.32, 22, 0.6);
        // Far hills behind the near one.
        Hill(cr, w, h, h * 0.62, h * 0.58, h * 0.66, 0x8ACB7A, 0x5E9E58);
        // Only the menu background gets the near hill. On the loading screen the near hill is a
        // picture of its own, LOAD_HILL.
        if (Is(n, "MM_BACKGROUND"))
            Hill(cr, w, h, h * 0.78, h * 0.74, h * 0.8, 0x6CC24A, 0x2E7A2A);
    } else if (Is(n, "LOAD_QUORLS_BACK") || Is(n, "MM_QUORLS_BACKGROUND")) {
        Sky(cr, w, h, 0x140A38, 0x5A2A7A);
        // Stars fill only the upper 60%, and the hills drawn next cover those that fall below the
        // crest.
        Stars(cr, w, h * 0.6, 77);
        Hill(cr, w, h, h * 0.64, h * 0.6, h * 0.68, 0x3A2A5A, 0x1A1030);
        if (Is(n, "MM_QUORLS_BACKGROUND"))
            Hill(cr, w, h, h * 0.8, h * 0.76, h * 0.82, 0x2A4A3A, 0x10201A);
    } else if (Is(n, "LOAD_SUNGLOW_LOAD")) {
        Rays(cr, w, h);
    } else if (Is(n, "LOAD_SUNHEAD")) {
        SunDisc(cr, w, h, true);
    } else if (Is(n, "MM_BLANKSUN")) {
        SunDisc(cr, w, h, false);
    } else if (Is(n, "LOAD_LOGO")) {
        Title(cr, w, h, "Zindle", nullptr, 0xFFC83A, 0x7A2A00, false);
    } else if (Is(n, "LOAD_QUORLS_LOGO")) {
        Title(cr, w, h, "Zindle", "QUORLS", 0xC8A0FF, 0x2A0A50, false);
    } else if (Is(n, "LOAD_QUORLS_LOGO_OVERLAY")) {
        // The words must stay the same as in LOAD_QUORLS_LOGO, or the overlay no longer fits the
        // logo.
        Title(cr, w, h, "Zindle", "QUORLS", 0xFFFFFF, 0, true);
    } else if (Is(n, "LOAD_HILL")) {
        Hill(cr, w, h, h * 0.35, h * 0.2, h * 0.45, 0x7AD25A, 0x2E7A2A);
    } else if (Is(n, "LOAD_QUORLS_HILL")) {
        Hill(cr, w, h, h * 0.35, h * 0.2, h * 0.45, 0x4A3A7A, 0x180C30);
    } else if (Is(n, "LOAD_SHADOW")) {
        DrawSoftShadow(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 4, 1.0);
    } else if (Is(n, "LOAD_OVERLAY")) {
        Bar(cr, w, h, 0xFFD84A);
    } else if (Is(n, "LOAD_QUORLS_LOADINGBAR")) {
        Bar(cr, w, h, 0xB06BFF);
    } else if (Is(n, "LOAD_PLAYNOW")) {
        for (int look = 0; look < 2; ++look) {
            // Two looks share the picture, resting above and pressed below. At height 200 each has
            // 100 pixels, and the 8 pixel margin leaves a face 84 high.
            const double y = look * h / 2;
            DrawButtonFace(cr, 8, y + 8, w - 16, h / 2 - 16, 0x36B03A, look == 0 ? 0 : 1);
            DrawTextCentered(cr, SCENE_BOLD, static_cast<int>(h * 0.22), "PLAY NOW", w / 2, y + h / 4, w * 0.8,
                             look == 0 ? 0xFFFFFF : 0xFFF4A0, 3);
        }
    } else if (Is(n, "LOAD_BREVANE")) {
        DrawPeg(cr, 80, h / 2, 52, 0xFF8A1A, true);
        DrawPeg(cr, 80, h / 2, 22, 0x3C8CFF, false);
        DrawText(cr, SCENE_BOLD, 48, "Peg Yard", 150, h / 2 - 4, 0xFFFFFF);
        DrawText(cr, SCENE_SANS, 26, "games", 154, h / 2 + 38, 0xC8C8C8);
    } else if (Is(n, "LOAD_TM")) {
        DrawTextCentered(cr, SCENE_BOLD, 18, "TM", w / 2, h / 2, w, 0xFFFFFF, 1);
    } else if (Is(n, "LOAD_QUORLS_MOON") || Is(n, "MM_QUORLS_MOON")) {
        const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 6;
        // The glow reaches r + 4 while r stops 6 short of the edge, so it ends 2 pixels inside the
        // picture.
        DrawGlow(cr, cx, cy, r + 4, 0xE8E0FF, 0.35);
        cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * PI_D);
        cairo_arc_negative(cr, cx + r * 0.35, cy - r * 0.2, r * 0.7, 2 * PI_D, 0);
        SetColor(cr, 0xFFF6D0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    } else if (Is(n, "LOAD_QUORLS_FRONT")) {
        Hill(cr, w, h, h * 0.3, h * 0.55, h * 0.25, 0x24163E, 0x0C0618);
        // Nine spikes 120 apart run from x 40 to 1040, enough for the table's width of 1024 but
        // not for a wider picture.
        for (int i = 0; i < 9; ++i) {
            const double x = 40 + i * 120.0;
            SetColor(cr, 0x0C0618);
            cairo_move_to(cr, x, h);
            // The remainder gives three heights in turn, with tips at 5%, 15% and 25% of the
            // height.
            cairo_line_to(cr, x + 20, h * (0.05 + 0.1 * (i % 3)));
            cairo_line_to(cr, x + 40, h);
            cairo_fill(cr);
        }
    } else if (Is(n, "LOAD_QUORLS_FRONT_TOP")) {
        SetColor(cr, 0x0C0618);
        cairo_rectangle(cr, 0, 0, w, 18);
        cairo_fill(cr);
        for (int i = 0; i < 14; ++i) {
            const double x = 20 + i * 75.0;
            // An irregular but repeatable length: the first four strands are 40, 77, 114 and 61
            // long. The remainder keeps each below 130, so they fit the picture's height of 140.
            const double len = 40 + (i * 37 % 90);
            cairo_set_line_width(cr, 6);
            cairo_move_to(cr, x, 0);
            // The control points pull 12 pixels left and then right, so the strand bends like an S
            // but still ends straight below its start.
            cairo_curve_to(cr, x - 12, len * 0.4, x + 12, len * 0.7, x, len);
            cairo_stroke(cr);
            DrawGlow(cr, x, len, 9, 0x9CF0FF, 0.8);
        }
    } else if (Is(n, "MM_TORVEK") || Is(n, "MM_QUORLS_TORVEK")) {
        // The menu stands it in the bottom-left corner, where its small
        // buttons take the lowest 154 pixels: the figure sits above them.
        const bool evening = Is(n, "MM_QUORLS_TORVEK");
        // Shrinking both sides moves the figure up and to the left. At 300 x 400 the body's centre
        // is at y 148.8 with r about 79.4, so it ends near y 244, just above the limit of 400 -
        // 154 = 246.
        SceneFigure(cr, w * 0.63, h * 0.6, evening ? 0x8E3CD8 : 0xC83C3C, evening ? 0xE0C8FF : 0xFFD0A0);
    } else if (Is(n, "UPDATE_DUNRO")) {
        SceneFigure(cr, w, h, 0x3C8C3C, 0xD8F0C0);
    } else if (Is(n, "MM_SPEECHBUBBLE") || Is(n, "UPDATE_BUBBLE")) {
        // The menu bubble and the smaller update bubble share one drawing, as its tail and body
        // height follow the picture's size.
        Bubble(cr, w, h, 0xFFFFFF, 0x86065D);
    } else if (Is(n, "MM_QUORLS_SPEECHBUBBLE")) {
        Bubble(cr, w, h, 0xF0E8FF, 0x5A2A8A);
    } else if (Is(n, "MM_APPROVEDSTAMP")) {
        Stamp(cr, w, h, 0xC8281E, "APPROVED");
    } else if (Is(n, "MM_QUORLS_APPROVEDSTAMP")) {
        Stamp(cr, w, h, 0x6A28C8, "APPROVED");
    } else if (Is(n, "CERTIFICATE")) {
        Certificate(cr, w, h);
    } else if (Is(n, "MM_MOREGAMES_BUTTON") || Is(n, "MM_QUORLS_MOREGAMES_BUTTON")) {
        const uint32_t color = Is(n, "MM_MOREGAMES_BUTTON") ? 0xFF8A1A : 0xB04BFF;
        // Two looks stacked: normal, then pressed.
        for (int look = 0; look < 2; ++look) {
            // The centre of the upper or lower half: 80 and 240 at height 320. At width 160 the
            // orb's radius is 74, which leaves 6 pixels above and below it in each half.
            const double cy = h / 4 + look * h / 2;
            DrawOrb(cr, w / 2, cy, w / 2 - 6, look == 0 ? color : Darken(color, 0.25));
            // The two words stand 0.1 w above and below the orb's centre, on two lines, so each
            // can be larger than one long line would allow.
            DrawTextCentered(cr, SCENE_BOLD, static_cast<int>(w * 0.17), "More", w / 2, cy - w * 0.1, w * 0.7, 0xFFFFFF,
                             2);
            DrawTextCentered(cr, SCENE_BOLD, static_cast<int>(w * 0.17), "Games", w / 2, cy + w * 0.1, w * 0.7,
                             0xFFFFFF, 2);
        }
    } else if (Is(n, "UPDATE_TEXT")) {
        RoundedRectPath(cr, 4, 4, w - 8, h - 8, 14);
        SetColor(cr, 0xFF8A1A);
        cairo_fill(cr);
        // The text height follows the plate: at height 80 the size is 32.
        DrawTextCentered(cr, SCENE_BOLD, static_cast<int>(h * 0.4), "Update!", w / 2, h / 2, w * 0.85, 0xFFFFFF, 2);
    }
}

} // namespace ZindleBundle
