/*
 * Sizes and paints the pictures of the replay bar: three two-cel keys, the film strip behind them
 * and two pack logos. ReplayPicture fills in a picture's size and style by short name, and
 * PaintReplayArt later draws the same name at that size. Both test the same six names, so a
 * picture added to one must be added to the other. The keys' faces are placed by constants worked
 * out from the screen layout, so a layout change moves them in their cels, and a static_assert
 * stops the build if they no longer fit.
 */
#include "tools/bundle/ReplayArt.h"

#include <cmath>

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/ScreenLayoutValues.h"

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const char* const REPLAY_FACE = "DejaVuSans-Bold.ttf";

// A key's cel is the button's hit area; its face is painted inside the film
// strip (the ball tube's backdrop) it stands on, 5 px in from the strip's
// sides and 3 px above its foot under the lowest key, Stop.
constexpr int BUTTON_W = 76;
// Height of one cel; a key's sheet stacks two of them and is 216 px high.
constexpr int BUTTON_H = 108;
namespace L = ScreenLayout;
// Left edge and, for Stop, top edge of a key's cel in the same coordinates as the strip's
// rectangle. Subtracting them below turns positions on the strip into positions inside the cel.
constexpr int KEY_X = L::BOARD_W - L::REPLAY_FRAME_W + L::REPLAY_CONTROLS_OFFSET_X + L::REPLAY_BUTTON_X;
constexpr int STOP_Y = L::SCREEN_HEIGHT - L::REPLAY_DIALOG_H + L::REPLAY_BUTTON3_Y;
constexpr double FACE_W = L::BOARD_DIAL_RECT_W - 10;
// Centres the face on the strip: the strip's middle, less the cel's left edge, less half the face.
// The 2.0 keeps the half pixel when the strip's width is odd.
constexpr double FACE_X = L::BOARD_DIAL_RECT_X + L::BOARD_DIAL_RECT_W / 2.0 - KEY_X - FACE_W / 2;
constexpr double FACE_BOTTOM = L::BOARD_DIAL_RECT_Y + L::BOARD_DIAL_RECT_H - 4 - STOP_Y;
// The face keeps a 2 px margin round it in the cel's painted part.
static_assert(FACE_X >= 2 && FACE_X + FACE_W + 2 <= BUTTON_W && FACE_BOTTOM + 2 <= BUTTON_H);

// A glyph selects both the shape and the word under it. A new value needs a case in ReplayButton's
// switch and a branch in its word choice, which otherwise ends at "STOP".
enum class Glyph { PLAY, SAVE, STOP };

// A round-cornered key with its glyph; pressed, it sinks and darkens.
void ReplayButton(cairo_t* cr, double w, double h, Glyph glyph, uint32_t rgb, bool pressed)
{
    // The outline is 3 px wide and centred on the path, so it reaches 1.5 px beyond it and still
    // fits in the 2 px inset. Pressed, the key shrinks by 2 px more on each side.
    const double inset = pressed ? 4 : 2;
    const uint32_t face = pressed ? Darken(rgb, 0.25) : rgb;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(fill, 0.0, Lighten(face, 0.35));
    AddStop(fill, 0.55, face);
    AddStop(fill, 1.0, Darken(face, 0.4));
    RoundedRectPath(cr, inset, inset, w - 2 * inset, h - 2 * inset, 14);
    cairo_set_source(cr, fill);
    // Keeps the path alive, because the outline below strokes the same shape.
    cairo_fill_preserve(cr);
    // Drops only this function's reference; the context holds its own until another source is set.
    cairo_pattern_destroy(fill);
    SetColor(cr, pressed ? 0xFFFFFF : Darken(rgb, 0.55), pressed ? 0.7 : 1.0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    const double cx = w / 2;
    // Glyph and word both move down 2 px when pressed, so they sink together with the key.
    const double cy = h * 0.42 + (pressed ? 2 : 0);
    const double r = w * 0.24;
    SetColor(cr, 0xFFFFFF);
    switch (glyph) {
    case Glyph::PLAY:
        cairo_move_to(cr, cx - r * 0.7, cy - r);
        cairo_line_to(cr, cx + r, cy);
        cairo_line_to(cr, cx - r * 0.7, cy + r);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Glyph::STOP:
        RoundedRectPath(cr, cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, 3);
        cairo_fill(cr);
        break;
    case Glyph::SAVE: {
        // A camera: body, lens and flash.
        RoundedRectPath(cr, cx - r * 1.2, cy - r * 0.7, r * 2.4, r * 1.5, 4);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - r * 0.5, cy - r * 0.95, r, r * 0.3);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy + r * 0.05, r * 0.55, 0, 2 * PI_D);
        // The lens is a darker shade of the current face, so it follows the pressed colour. The
        // source may be set after the arc, since cairo reads it only at the fill.
        SetColor(cr, Darken(face, 0.3));
        cairo_fill(cr);
        cairo_arc(cr, cx, cy + r * 0.05, r * 0.3, 0, 2 * PI_D);
        SetColor(cr, 0xBFE8FF);
        cairo_fill(cr);
        break;
    }
    }
    const char* word = glyph == Glyph::PLAY ? "PLAY" : glyph == Glyph::SAVE ? "SAVE" : "STOP";
    DrawTextCentered(cr, REPLAY_FACE, 13, word, cx, h * 0.8 + (pressed ? 2 : 0), w - 8, 0xFFFFFF, 1);
}

// Paints the idle cel on top and the pressed one below it. The face constants are fixed pixels and
// don't scale with w and h, so the sheet must have the size ReplayPicture gives it.
void ButtonSheet(cairo_t* cr, double w, double h, Glyph glyph, uint32_t rgb)
{
    for (int cel = 0; cel < 2; ++cel) {
        cairo_save(cr);
        // The clip is set in sheet coordinates, before the translation, and keeps each cel's paint
        // out of its neighbour. At h = 216 the pressed cel starts at 108.
        cairo_rectangle(cr, 0, cel * h / 2, w, h / 2);
        cairo_clip(cr);
        // ReplayButton insets its face by 2 px, so the origin moves 2 px left and the width grows
        // by 4; the idle face then spans exactly FACE_X to FACE_X + FACE_W.
        cairo_translate(cr, FACE_X - 2, cel * h / 2);
        ReplayButton(cr, FACE_W + 4, FACE_BOTTOM + 2, glyph, rgb, cel == 1);
        cairo_restore(cr);
    }
}

// The ball tube's backdrop while the replay bar stands in it: a dark film
// strip with its sprocket holes.
void Backdrop(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(fill, 0.0, 0x0C1430);
    AddStop(fill, 0.5, 0x1C2C60);
    AddStop(fill, 1.0, 0x0C1430);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // Hole size, margins and step all derive from the width, which must be above zero or the loop
    // below would not advance. At 78 by 370 a hole is 6.24 px wide and the step 15.6, giving 23
    // rows.
    const double hole = w * 0.08;
    for (double y = hole; y < h - hole; y += hole * 2.5) {
        // Both columns stand 0.6 of a hole from their edge; the right one also subtracts the
        // hole's own width, hence 1.6.
        for (double x : {hole * 0.6, w - hole * 1.6}) {
            RoundedRectPath(cr, x, y, hole, hole * 1.3, 2);
            SetColor(cr, 0x000000, 0.8);
            cairo_fill(cr);
        }
    }
}

// A pack's mark on a row: a peg ring with the pack's name over it.
void Logo(cairo_t* cr, double w, double h, const char* name, uint32_t main, uint32_t accent)
{
    DrawGlow(cr, w / 2, h / 2, h * 0.6, accent, 0.45);
    for (int i = 0; i < 7; ++i) {
        // Spreads seven pegs over an arc from 0.1 to 0.9 of a half turn, left to right. The middle
        // one, i = 3, comes to PI / 2 and stands at the top centre: on a 180 by 90 logo at x = 90,
        // y = 21.6.
        const double a = PI_D * (0.1 + 0.8 * i / 6.0);
        DrawPeg(cr, w / 2 - std::cos(a) * w * 0.4, h * 0.62 - std::sin(a) * h * 0.38, h * 0.09, i % 2 ? main : accent,
                i == 3);
    }
    DrawTextCentered(cr, REPLAY_FACE, static_cast<int>(h * 0.32), name, w / 2, h * 0.6, w * 0.95, 0xFFFFFF, 3);
}

} // namespace

// Returns false for a name it doesn't know and leaves design untouched, so a caller can try
// elsewhere. Rows and columns are set for the keys alone; the other pictures keep what design
// already held.
bool ReplayPicture(const std::string& shortName, PictureSpec& design)
{
    if (shortName == "IP_PLAYBUTTON" || shortName == "IP_SAVEBUTTON" || shortName == "IP_STOPBUTTON") {
        design.mWidth = BUTTON_W;
        design.mHeight = 2 * BUTTON_H;
        design.mRows = 2;
        design.mCols = 1;
    } else if (shortName == "INT_REPLAY_BGD") {
        design.mWidth = 78;
        design.mHeight = 370;
    } else if (shortName == "DLG_REPLAY_LOGO_ZINDLE" || shortName == "DLG_REPLAY_LOGO_QUORLS") {
        design.mWidth = 180;
        design.mHeight = 90;
    } else {
        return false;
    }
    design.mStyle = PictureStyle::ARTWORK;
    return true;
}

// Returns false, with nothing drawn, when the name isn't one of these. Names match exactly and
// come without the "IMAGE_" prefix.
bool PaintReplayArt(const std::string& shortName, cairo_t* cr, double w, double h)
{
    if (shortName == "IP_PLAYBUTTON")
        ButtonSheet(cr, w, h, Glyph::PLAY, 0x2F9B3A);
    else if (shortName == "IP_SAVEBUTTON")
        ButtonSheet(cr, w, h, Glyph::SAVE, 0x2F6BE8);
    else if (shortName == "IP_STOPBUTTON")
        ButtonSheet(cr, w, h, Glyph::STOP, 0xD83A2A);
    else if (shortName == "INT_REPLAY_BGD")
        Backdrop(cr, w, h);
    else if (shortName == "DLG_REPLAY_LOGO_ZINDLE")
        Logo(cr, w, h, "Zindle", 0x3C8CFF, 0xFF7A1A);
    else if (shortName == "DLG_REPLAY_LOGO_QUORLS")
        Logo(cr, w, h, "Quorls", 0xB04BFF, 0x36D03A);
    else
        return false;
    return true;
}

} // namespace ZindleBundle
