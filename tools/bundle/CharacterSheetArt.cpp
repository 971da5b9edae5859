#include "tools/bundle/CharacterSheetArt.h"

#include <algorithm>
#include <cmath>

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/CharacterCast.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/PicturePainter.h"

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const char* const SHEET_FACE = "DejaVuSans-Bold.ttf";

// The grid's cels: seven cards a row with the dialog's spacing fill its width
// inside the frame's rim (25 to 992), and two rows reach the Next button's
// line. Next (as wide as two cards and a space) sits under the second row's
// two missing cards, clear of the difficulty boxes beside them (which end at
// 715).
const int CARD_W = 133;
const int CARD_H = 128;
const int CARD_COLS = 6;
const int CARD_ROWS = 2;
// The players' badges sit on a card's lower corners.
const int SHEET_BADGE = 44;

const ArtworkSize SHEET_SIZES[] = {
    {"CHR_CHARACTERS", CARD_W* CARD_COLS, CARD_H* CARD_ROWS, CARD_ROWS, CARD_COLS},
    {"CHR_CHARACTERSHADOWS", CARD_W* CARD_COLS, CARD_H* CARD_ROWS, CARD_ROWS, CARD_COLS},
    {"CHARSEL_12_QUESTIONMARK", 320, 440, 1, 1}, // as large as the other portraits
    {"CHARSEL_14_ONE", SHEET_BADGE, SHEET_BADGE, 1, 1},
    {"CHARSEL_15_TWO", SHEET_BADGE, SHEET_BADGE, 1, 1},
    // The dialog draws it at (336, 107): the badge sits in the middle of a
    // clear picture whose centre is the midpoint between the two portraits.
    {"16_VS", 352, 520, 1, 1},
    {"DUNRO", 128, 160, 1, 1},
    {"DUNROSPEECH", 200, 130, 1, 1},
    {"CHR_YINYANGEYE", 24, 24, 1, 1}, // a little over a pupil, inside the eye hole
};

const int DUNRO = 1;

void FillDisc(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha = 1.0)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    SetColor(cr, rgb, alpha);
    cairo_fill(cr);
}

// A figure in a box of its own, standing on the box's bottom edge.
void FigureIn(cairo_t* cr, int character, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    DrawFigurePicture(cr, w, h, character);
    cairo_restore(cr);
}

// A head-and-shoulders silhouette for the character not yet chosen.
void SilhouettePath(cairo_t* cr, double cx, double top, double w, double h)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, top + h * 0.28, h * 0.2, 0, 2 * PI_D);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w * 0.45, top + h);
    cairo_curve_to(cr, cx - w * 0.45, top + h * 0.55, cx - w * 0.25, top + h * 0.5, cx, top + h * 0.5);
    cairo_curve_to(cr, cx + w * 0.25, top + h * 0.5, cx + w * 0.45, top + h * 0.55, cx + w * 0.45, top + h);
    cairo_close_path(cr);
}

// One card of the grid: the character on a backdrop in their colour, or
// the Random card's question mark. Locked cards are a dark shadow of it.
void Card(cairo_t* cr, double w, double h, int cel, bool locked)
{
    const bool random = cel >= CHARACTER_COUNT;
    const uint32_t tint = random ? 0x8A93A8 : CharacterTint(cel);
    const uint32_t back = locked ? 0x34343C : tint;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(fill, 0.0, Lighten(back, locked ? 0.05 : 0.3));
    AddStop(fill, 0.6, Darken(back, locked ? 0.2 : 0.35));
    AddStop(fill, 1.0, Darken(back, 0.7));
    RoundedRectPath(cr, 3, 3, w - 6, h - 6, 10);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 3);
    SetColor(cr, locked ? 0x5A5A66 : Lighten(tint, 0.55));
    cairo_stroke(cr);

    cairo_save(cr);
    RoundedRectPath(cr, 5, 5, w - 10, h - 10, 8);
    cairo_clip(cr);
    if (random) {
        SilhouettePath(cr, w / 2, h * 0.2, w * 0.8, h * 0.8);
        SetColor(cr, 0x000000, locked ? 0.5 : 0.35);
        cairo_fill(cr);
        DrawTextCentered(cr, SHEET_FACE, static_cast<int>(h * 0.5), "?", w / 2, h * 0.5, w * 0.8,
                         locked ? 0x6A6A74 : 0xFFE070, locked ? 0 : 3);
    } else if (locked) {
        // The figure's outline alone, dark, so a locked card keeps its shape.
        cairo_push_group(cr);
        FigureIn(cr, cel, 4, 8, w - 8, h - 8);
        cairo_pattern_t* figure = cairo_pop_group(cr);
        SetColor(cr, 0x101014, 0.9);
        cairo_mask(cr, figure);
        cairo_pattern_destroy(figure);
    } else {
        DrawGlow(cr, w / 2, h * 0.45, w * 0.45, Lighten(tint, 0.6), 0.5);
        FigureIn(cr, cel, 4, 8, w - 8, h - 8);
    }
    cairo_restore(cr);
}

void CardSheet(cairo_t* cr, double w, double h, bool locked)
{
    const double cw = w / CARD_COLS;
    const double ch = h / CARD_ROWS;
    for (int cel = 0; cel < CARD_COLS * CARD_ROWS; ++cel) {
        cairo_save(cr);
        cairo_rectangle(cr, (cel % CARD_COLS) * cw, (cel / CARD_COLS) * ch, cw, ch);
        cairo_clip(cr);
        cairo_translate(cr, (cel % CARD_COLS) * cw, (cel / CARD_COLS) * ch);
        Card(cr, cw, ch, cel, locked);
        cairo_restore(cr);
    }
}

// The Random choice's large portrait: a shadow figure under a big question
// mark, lit from behind.
void QuestionPortrait(cairo_t* cr, double w, double h)
{
    DrawGlow(cr, w / 2, h * 0.45, w * 0.55, 0x6A7AFF, 0.6);
    SilhouettePath(cr, w / 2, h * 0.18, w * 0.85, h * 0.82);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, h * 0.2, 0, h);
    AddStop(body, 0.0, 0x2A2F48);
    AddStop(body, 1.0, 0x0C0E18);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    DrawTextCentered(cr, SHEET_FACE, static_cast<int>(h * 0.42), "?", w / 2, h * 0.36, w * 0.8, 0xFFE070, 5);
}

// A player's number on a round badge: blue for the first, red for the second.
void PlayerBadge(cairo_t* cr, double w, double h, const char* digit, uint32_t rgb)
{
    const double r = std::min(w, h) / 2 - 1;
    FillDisc(cr, w / 2, h / 2 + 1, r, 0x000000, 0.4);
    cairo_pattern_t* fill = cairo_pattern_create_radial(w * 0.4, h * 0.35, 1, w / 2, h / 2, r);
    AddStop(fill, 0.0, Lighten(rgb, 0.45));
    AddStop(fill, 1.0, Darken(rgb, 0.3));
    cairo_arc(cr, w / 2, h / 2, r - 1, 0, 2 * PI_D);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, 0xFFFFFF);
    cairo_stroke(cr);
    DrawTextCentered(cr, SHEET_FACE, static_cast<int>(h * 0.6), digit, w / 2, h / 2, w * 0.7, 0xFFFFFF, 2);
}

// "VS" over a burst, between the two duellists' portraits.
void Versus(cairo_t* cr, double w, double h)
{
    DrawStar(cr, w / 2, h / 2, h * 0.55, h * 0.3, 12, 0xFF8A1A, 0.9);
    DrawStar(cr, w / 2, h / 2, h * 0.42, h * 0.26, 12, 0xFFD84A, 1.0);
    DrawTextCentered(cr, SHEET_FACE, static_cast<int>(h * 0.55), "VS", w / 2, h / 2, w * 0.8, 0xFFFFFF, 4);
}

// The speech bubble beside the peeking character; the game writes his word
// in white over its middle, a little above the centre, so the body is dark
// and the tail points down to his side.
void SpeechBubble(cairo_t* cr, double w, double h)
{
    const double cx = w / 2 + 4;
    const double cy = h * 0.36;
    const double rx = w / 2 - 6;
    const double ry = h * 0.32;
    // The body and the tail apart: one path of both would wind the overlap
    // out.
    auto body = [&]() {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI_D);
        cairo_restore(cr);
    };
    auto tail = [&]() {
        cairo_move_to(cr, cx - rx * 0.55, cy + ry * 0.6);
        cairo_line_to(cr, 6, h - 3);
        cairo_line_to(cr, cx - rx * 0.1, cy + ry * 0.9);
        cairo_close_path(cr);
    };
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, 0xFFFFFF);
    body();
    cairo_stroke(cr);
    tail();
    cairo_stroke(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, cy - ry, 0, h);
    AddStop(fill, 0.0, 0x3C58D0);
    AddStop(fill, 1.0, 0x141C60);
    cairo_set_source(cr, fill);
    body();
    cairo_fill(cr);
    tail();
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

// The yin-yang disc: two swirled halves, each with a dot of the other.
void YinYang(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    const uint32_t dark = 0x101018, light = 0xF8F8F0;
    FillDisc(cr, cx, cy, r + 0.8, 0x000000, 0.8);
    FillDisc(cr, cx, cy, r, light);
    cairo_arc(cr, cx, cy, r, -PI_D / 2, PI_D / 2);
    cairo_arc_negative(cr, cx, cy + r / 2, r / 2, PI_D / 2, -PI_D / 2);
    cairo_arc(cr, cx, cy - r / 2, r / 2, PI_D / 2, 3 * PI_D / 2);
    cairo_close_path(cr);
    SetColor(cr, dark);
    cairo_fill(cr);
    FillDisc(cr, cx, cy - r / 2, r * 0.15, light);
    FillDisc(cr, cx, cy + r / 2, r * 0.15, dark);
}

} // namespace

uint32_t CharacterTint(int character)
{
    // The game's own character colours, so a card matches its power's name.
    static const uint32_t TINTS[CHARACTER_COUNT] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                                                    0xFEB0E0, 0xF55E57, 0xFED811, 0x938F8E, 0xAD3EFD};
    return TINTS[std::clamp(character, 0, CHARACTER_COUNT - 1)];
}

bool CharacterSheetPicture(const std::string& shortName, PictureSpec& design)
{
    return PlanArtwork(SHEET_SIZES, shortName, design);
}

bool PaintCharacterSheetArt(const std::string& shortName, cairo_t* cr, double w, double h)
{
    if (shortName == "CHR_CHARACTERS" || shortName == "CHR_CHARACTERSHADOWS")
        CardSheet(cr, w, h, shortName == "CHR_CHARACTERSHADOWS");
    else if (shortName == "CHARSEL_12_QUESTIONMARK") {
        // The screens place it where the first character's portrait stands.
        const PortraitArea area = PortraitShownArea(0, w, h);
        cairo_save(cr);
        cairo_translate(cr, area.mX, area.mY);
        QuestionPortrait(cr, area.mW, area.mH);
        cairo_restore(cr);
    } else if (shortName == "CHARSEL_14_ONE")
        PlayerBadge(cr, w, h, "1", 0x2F7BFF);
    else if (shortName == "CHARSEL_15_TWO")
        PlayerBadge(cr, w, h, "2", 0xE83C3C);
    else if (shortName == "16_VS") {
        cairo_save(cr);
        cairo_translate(cr, (w - 128) / 2.0, (h - 64) / 2.0);
        Versus(cr, 128, 64);
        cairo_restore(cr);
    } else if (shortName == "DUNRO")
        DrawFigurePicture(cr, w, h, DUNRO);
    else if (shortName == "DUNROSPEECH")
        SpeechBubble(cr, w, h);
    else if (shortName == "CHR_YINYANGEYE")
        YinYang(cr, w, h);
    else
        return false;
    return true;
}

} // namespace ZindleBundle
