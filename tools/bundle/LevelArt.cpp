/*
 * Paints level backgrounds and level miniatures with cairo, working from numbers in the code and
 * from the level's own objects. A background is built in layers whose order matters: a vertical
 * gradient, then a motif picked by stage and varied by level, then a dark vignette over both. A
 * miniature takes the same stage colours but draws the objects themselves, scaled to fit its
 * rectangle, and the sheet sets such miniatures in a labelled grid and writes one PNG. The stage
 * number ties it together, since it picks both the palette row and the motif case, so the table
 * and the switch have to stay in step.
 */
#include "tools/bundle/LevelArt.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace ZindleBundle {

using Tando::PI_D;

using namespace Tando;

namespace {

// The row index is the stage number, and each row holds top, bottom and accent as 0xRRGGBB. A
// further row also needs a higher bound in PaletteOf and a case in Motif; without them its stage
// gets row 22's colours and the curtains.
const StagePalette PALETTES[23] = {
    {0x3A7BD5, 0x9BE15D, 0xFFF3A0}, // meadow: sky over grass
    {0x2B1055, 0x7597DE, 0xFF9A8B}, // arches: dusk
    {0x0F2027, 0x2C5364, 0x9FE2BF}, // spiral: deep teal
    {0x020111, 0x191970, 0xC0C0FF}, // orbit: night sky
    {0x3E2723, 0x8D6E63, 0xFFD54F}, // pendulum: wood and brass
    {0x1B5E20, 0xA5D6A7, 0xF48FB1}, // garden
    {0x01579B, 0x4FC3F7, 0xE1F5FE}, // tide
    {0x37474F, 0x90A4AE, 0xFFCC80}, // gates: stone
    {0x4E342E, 0xBF8040, 0xFFE082}, // clockwork: copper
    {0x263238, 0x607D8B, 0xEF5350}, // fortress
    {0x311B92, 0xFFB300, 0xFFFFFF}, // finale: royal
    {0xF57F17, 0xFFF176, 0x6D4C41}, // lattice: honey
    {0x000000, 0x1A237E, 0x80DEEA}, // comets
    {0x4A148C, 0xCE93D8, 0xFFFFFF}, // stairs
    {0x006064, 0x80DEEA, 0xFFFFFF}, // bubbles
    {0x33691E, 0xDCE775, 0xFFFFFF}, // windmill
    {0xBF360C, 0xFFAB91, 0x5D4037}, // canyon
    {0x880E4F, 0xF8BBD0, 0xFFFFFF}, // chevron
    {0x1A0033, 0xD81B60, 0xFFEB3B}, // carousel
    {0x000033, 0x6A1B9A, 0x00E5FF}, // portal
    {0x0D1B2A, 0x415A77, 0xFFB703}, // lanterns
    {0x1B4332, 0x52B788, 0xD8F3DC}, // maze: hedges
    {0x3C0000, 0xB71C1C, 0xFFD700}, // grand finale: curtain
};

// The gradient runs straight down, so only the height is needed. cairo_paint covers the whole
// surface, which is why this comes before the motif.
void Gradient(cairo_t* cr, double h, const StagePalette& p)
{
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(sky, 0.0, p.mTop);
    AddStop(sky, 1.0, p.mBottom);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to a pattern set as its source, so the local one is
    // dropped here; keeping it would leak a pattern for each picture.
    cairo_pattern_destroy(sky);
}

// The stage's motif, kept faint so the pegs stay the brightest thing.
void Motif(cairo_t* cr, double w, double h, int stage, int level, const StagePalette& p)
{
    // The seed comes from stage and level alone, so a level's scattered shapes do not depend on
    // what was painted before it. Stage 2, level 3 gives 262 + 51 + 5 = 318.
    SeededRandom random(static_cast<uint32_t>(stage * 131 + level * 17 + 5));
    // Later levels of a stage get a slightly stronger motif: level 0 draws at 0.16 and level 4 at
    // 0.24.
    const double a = 0.16 + 0.02 * level;
    // This width serves the cases that stroke without setting their own, such as the clock faces,
    // waves and bubbles.
    cairo_set_line_width(cr, 3.0);
    switch (stage) {
    case 0: // rolling hills
        // The ridges go from back to front, each lower and darker than the one before. With h =
        // 696 their mean heights are about 487, 557 and 626, each swinging by 40, and every
        // outline starts and ends on the bottom edge so that the fill is solid below the ridge.
        for (int i = 0; i < 3; ++i) {
            SetColor(cr, Darken(p.mBottom, 0.15 * i), 0.5);
            cairo_move_to(cr, 0, h);
            for (double x = 0; x <= w; x += 8)
                cairo_line_to(cr, x, h * (0.7 + 0.1 * i) - 40 * std::sin(x / (120 + 30 * i) + level + i));
            cairo_line_to(cr, w, h);
            cairo_fill(cr);
        }
        DrawGlow(cr, w * (0.2 + 0.15 * level), h * 0.15, 90, p.mAccent, 0.6);
        break;
    case 1: // arches
        for (int i = 0; i < 6; ++i) {
            SetColor(cr, i % 2 ? p.mAccent : Lighten(p.mBottom, 0.3), a);
            cairo_set_line_width(cr, 18);
            // With y pointing down, the angles from PI to 2 PI trace the upper half of the circle.
            // Radii grow by 45 while the stroke is 18 wide, which leaves 27 of sky between
            // neighbouring arches.
            cairo_arc(cr, w / 2, h * 0.85, 140 + 45 * i + 6 * level, PI_D, 2 * PI_D);
            cairo_stroke(cr);
        }
        break;
    case 2: // spiral
        SetColor(cr, p.mAccent, a);
        cairo_set_line_width(cr, 6);
        // The angle runs to 40 radians, about 6.4 turns, and the radius to 240. One turn adds 6 *
        // 2 PI, or about 38, so the 6-wide line stays clear of itself; the level only turns the
        // figure.
        for (double t = 0; t < 40; t += 0.05) {
            double r = 6 * t;
            double x = w / 2 + r * std::cos(t + level), y = h / 2 + r * std::sin(t + level);
            t == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
        break;
    case 3: // stars and a planet
        for (int i = 0; i < 160; ++i)
            DrawGlow(cr, random.Unit() * w, random.Unit() * h, random.Range(1.5, 4), 0xFFFFFF, random.Range(0.3, 0.9));
        DrawGlow(cr, w * 0.8, h * 0.2, 160, p.mAccent, 0.35);
        SetColor(cr, p.mAccent, 0.25);
        cairo_arc(cr, w * 0.8, h * 0.2, 70, 0, 2 * PI_D);
        cairo_fill(cr);
        break;
    case 4: // clock faces
        for (int i = 0; i < 4; ++i) {
            double cx = random.Range(80, w - 80), cy = random.Range(80, h - 80), r = random.Range(50, 110);
            SetColor(cr, p.mAccent, a);
            cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
            cairo_stroke(cr);
            // Twelve ticks stand 30 degrees apart and cover the outer 15 percent of the radius.
            // They gather in one path, so a single stroke draws them.
            for (int k = 0; k < 12; ++k) {
                double an = k * PI_D / 6;
                cairo_move_to(cr, cx + r * 0.85 * std::cos(an), cy + r * 0.85 * std::sin(an));
                cairo_line_to(cr, cx + r * std::cos(an), cy + r * std::sin(an));
            }
            cairo_stroke(cr);
        }
        break;
    case 5: // blossoms
        for (int i = 0; i < 14; ++i) {
            double cx = random.Unit() * w, cy = random.Unit() * h, r = random.Range(20, 45);
            for (int k = 0; k < 5; ++k) {
                SetColor(cr, p.mAccent, a + 0.1);
                // Petal centres lie at distance r and petals have radius 0.6 r, so their inner
                // edges stop 0.4 r from the middle, exactly where the centre disc painted
                // afterwards ends.
                cairo_arc(cr, cx + r * std::cos(k * 2 * PI_D / 5), cy + r * std::sin(k * 2 * PI_D / 5), r * 0.6, 0,
                          2 * PI_D);
                cairo_fill(cr);
            }
            SetColor(cr, 0xFFF59D, 0.4);
            cairo_arc(cr, cx, cy, r * 0.4, 0, 2 * PI_D);
            cairo_fill(cr);
        }
        break;
    case 6: // waves
        for (int i = 0; i < 10; ++i) {
            SetColor(cr, p.mAccent, a);
            for (double x = 0; x <= w; x += 6) {
                double y = h * 0.1 * i + 20 * std::sin(x / 50.0 + i + level);
                x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_stroke(cr);
        }
        break;
    case 7: // standing stones
        for (int i = 0; i < 9; ++i) {
            // The nine stones are spread so that the first is centred at 40 and the last at w -
            // 40. The height h - top makes each one reach the bottom edge wherever its random top
            // falls.
            double x = 40 + i * (w - 80) / 8, top = h * random.Range(0.45, 0.7);
            SetColor(cr, Darken(p.mBottom, 0.3), 0.5);
            RoundedRectPath(cr, x - 25, top, 50, h - top, 18);
            cairo_fill(cr);
        }
        break;
    case 8: // gears
        for (int i = 0; i < 5; ++i) {
            double cx = random.Range(60, w - 60), cy = random.Range(60, h - 60), r = random.Range(45, 100);
            SetColor(cr, p.mAccent, a);
            for (int k = 0; k < 24; ++k) {
                double an = k * PI_D / 12 + level;
                // Outer and inner points alternate every 15 degrees, so 24 points make 12 teeth,
                // with the valleys at 82 percent of the radius.
                double rr = (k % 2) ? r : r * 0.82;
                double x = cx + rr * std::cos(an), y = cy + rr * std::sin(an);
                k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            // The hub circle runs against the direction of the teeth. Under cairo's default
            // winding rule the two cancel, which leaves a hole; an ordinary cairo_arc here would
            // fill the hub in.
            cairo_arc_negative(cr, cx, cy, r * 0.3, 2 * PI_D, 0);
            cairo_fill(cr);
        }
        break;
    case 9: // castle blocks
        SetColor(cr, 0x000000, 0.18);
        for (int row = 0; row < 18; ++row)
            for (int col = 0; col < 10; ++col) {
                // Odd rows shift by 45, half the 90 pitch, to give a brick bond. Blocks of 86 by
                // 36 on a 90 by 40 grid leave joints of 4.
                double x = col * 90 + (row % 2) * 45 - 20, y = row * 40;
                cairo_rectangle(cr, x, y, 86, 36);
                cairo_stroke(cr);
            }
        break;
    case 10: // fireworks
        for (int i = 0; i < 7; ++i)
            DrawStar(cr, random.Unit() * w, random.Unit() * h * 0.8, random.Range(30, 70), 8, 12, p.mAccent, a + 0.15);
        break;
    case 11: // honeycomb
        SetColor(cr, p.mAccent, a);
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 14; ++col) {
                // A hexagon of radius 36 with a point at the top is about 62 wide, so a pitch of
                // 66 leaves a small gap. The row pitch of 57 is close to 66 * 0.866, which keeps
                // the slanted gaps equal to the upright ones.
                double cx = col * 66 + (row % 2) * 33, cy = row * 57;
                // The seventh point repeats the first, so the outline closes without
                // cairo_close_path.
                for (int k = 0; k <= 6; ++k) {
                    double an = k * PI_D / 3 + PI_D / 6;
                    double x = cx + 36 * std::cos(an), y = cy + 36 * std::sin(an);
                    k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
                }
                cairo_stroke(cr);
            }
        break;
    case 12: // comet trails
        for (int i = 0; i < 8; ++i) {
            double x = random.Unit() * w, y = random.Unit() * h;
            // The gradient's end points are the same as the line's, so the tail fades out exactly
            // where the stroke stops. The head's glow comes after it and covers the blunt start.
            cairo_pattern_t* tail = cairo_pattern_create_linear(x, y, x - 160, y - 80);
            AddStop(tail, 0, p.mAccent, 0.6);
            AddStop(tail, 1, p.mAccent, 0.0);
            cairo_set_source(cr, tail);
            cairo_set_line_width(cr, 8);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 160, y - 80);
            cairo_stroke(cr);
            cairo_pattern_destroy(tail);
            DrawGlow(cr, x, y, 14, 0xFFFFFF, 0.8);
        }
        break;
    case 13: // steps
        SetColor(cr, p.mAccent, a);
        // Each column is 50 taller than the last, and all are pushed down by 200. The first four
        // therefore lie below the picture, the fifth rises 50 above the bottom edge and the
        // twelfth 400.
        for (int i = 0; i < 12; ++i)
            cairo_rectangle(cr, i * 70, h - 50 * (i + 1) + 200, 70, 50 * (i + 1));
        cairo_fill(cr);
        break;
    case 14: // bubbles
        for (int i = 0; i < 30; ++i) {
            double cx = random.Unit() * w, cy = random.Unit() * h, r = random.Range(10, 60);
            SetColor(cr, p.mAccent, a + 0.1);
            cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
            cairo_stroke(cr);
            DrawGlow(cr, cx - r / 3, cy - r / 3, r / 4, 0xFFFFFF, 0.4);
        }
        break;
    case 15: // windmill sails
        for (int m = 0; m < 2; ++m) {
            double cx = m ? w * 0.75 : w * 0.25, cy = h * 0.55;
            SetColor(cr, p.mAccent, a + 0.05);
            for (int k = 0; k < 4; ++k) {
                // Sails stand 90 degrees apart, and the level turns them by 0.3 radians. Adding m
                // sets the second mill one radian ahead, so the two never share a pose.
                double an = k * PI_D / 2 + level * 0.3 + m;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + 200 * std::cos(an - 0.12), cy + 200 * std::sin(an - 0.12));
                cairo_line_to(cr, cx + 200 * std::cos(an + 0.12), cy + 200 * std::sin(an + 0.12));
                cairo_close_path(cr);
            }
            cairo_fill(cr);
        }
        break;
    case 16: // canyon strata
        for (int i = 0; i < 14; ++i) {
            SetColor(cr, i % 2 ? p.mAccent : Darken(p.mTop, 0.2), 0.18);
            cairo_rectangle(cr, 0, i * 50 + 10 * std::sin(i + level), w, 26);
            cairo_fill(cr);
        }
        break;
    case 17: // chevrons
        SetColor(cr, p.mAccent, a);
        cairo_set_line_width(cr, 16);
        // Counting starts at -2 because each chevron dips 120 at its middle: the first begins at
        // -140 and dips to -20, so the top of the picture is not left bare.
        for (int i = -2; i < 12; ++i) {
            cairo_move_to(cr, 0, i * 70);
            cairo_line_to(cr, w / 2, i * 70 + 120);
            cairo_line_to(cr, w, i * 70);
            cairo_stroke(cr);
        }
        break;
    case 18: // fairground lights
        for (int i = 0; i < 40; ++i) {
            double an = i * 2 * PI_D / 40;
            DrawGlow(cr, w / 2 + 330 * std::cos(an), h / 2 + 280 * std::sin(an), 18, i % 2 ? p.mAccent : 0xFFFFFF, 0.7);
        }
        break;
    case 19: // portal rings
        for (int i = 0; i < 8; ++i) {
            // The rings grow stronger outwards, from 0.08 for the innermost to 0.29 for the
            // eighth.
            SetColor(cr, p.mAccent, 0.08 + 0.03 * i);
            cairo_set_line_width(cr, 10);
            cairo_arc(cr, w / 2, h / 2, 40 + 45 * i, 0, 2 * PI_D);
            cairo_stroke(cr);
        }
        break;
    case 20: // hanging lanterns
        for (int i = 0; i < 9; ++i) {
            double x = 50 + i * (w - 100) / 8, y = random.Range(120, 360);
            SetColor(cr, 0x000000, 0.3);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, y);
            cairo_stroke(cr);
            DrawGlow(cr, x, y + 20, 60, p.mAccent, 0.45);
            SetColor(cr, p.mAccent, 0.6);
            RoundedRectPath(cr, x - 14, y, 28, 40, 10);
            cairo_fill(cr);
        }
        break;
    case 21: // hedge maze
        SetColor(cr, Darken(p.mTop, 0.3), 0.35);
        cairo_set_line_width(cr, 14);
        for (int row = 0; row < 12; ++row)
            for (int col = 0; col < 14; ++col) {
                double x = col * 62, y = row * 62;
                // Each 62-wide cell draws either its top or its left edge, at even odds. All edges
                // go into one path and one stroke, so walls that meet do not darken where the
                // translucent colour would otherwise overlap.
                if (random.Unit() < 0.5) {
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x + 62, y);
                } else {
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x, y + 62);
                }
            }
        cairo_stroke(cr);
        break;
    // Stage 22 comes here, as does any number without a case of its own. Sixteen folds of 52 make
    // 832, just enough to cover the width of 827.
    default: // curtains
        for (int i = 0; i < 16; ++i) {
            cairo_pattern_t* fold = cairo_pattern_create_linear(i * 52, 0, i * 52 + 52, 0);
            AddStop(fold, 0, 0x000000, 0.25);
            AddStop(fold, 0.5, 0xFFFFFF, 0.05);
            AddStop(fold, 1, 0x000000, 0.25);
            cairo_set_source(cr, fold);
            cairo_rectangle(cr, i * 52, 0, 52, h);
            cairo_fill(cr);
            cairo_pattern_destroy(fold);
        }
        DrawGlow(cr, w / 2, h * 0.3, 260, p.mAccent, 0.35);
        break;
    }
}

} // namespace

// Clamping keeps the table read in bounds for any number: -1 gives row 0 and 40 gives row 22.
StagePalette PaletteOf(int stage)
{
    return PALETTES[std::clamp(stage, 0, 22)];
}

Canvas PaintBackground(int stage, int level)
{
    Canvas canvas(BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
    cairo_t* cr = canvas.Cr();
    StagePalette p = PaletteOf(stage);
    Gradient(cr, BACKGROUND_HEIGHT, p);
    // Motif changes the line width and the source and does not put them back, so its state is
    // fenced off from the vignette.
    cairo_save(cr);
    Motif(cr, BACKGROUND_WIDTH, BACKGROUND_HEIGHT, stage, level, p);
    cairo_restore(cr);
    // A soft vignette keeps the edges quiet.
    cairo_pattern_t* shade = cairo_pattern_create_radial(BACKGROUND_WIDTH / 2.0, BACKGROUND_HEIGHT / 2.0, 200,
                                                         BACKGROUND_WIDTH / 2.0, BACKGROUND_HEIGHT / 2.0, 560);
    // Nothing is darkened within 200 of the centre, and the shade reaches 0.35 at 560. The corners
    // are about 540 away and get roughly 0.33, while the middle of the top edge, 348 away, gets
    // about 0.14.
    AddStop(shade, 0, 0x000000, 0.0);
    AddStop(shade, 1, 0x000000, 0.35);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    return canvas;
}

void DrawMiniature(cairo_t* cr, double x, double y, double w, double h, int stage, ObjectList& level, ObjectList& base)
{
    cairo_save(cr);
    // The clip keeps the sky's cairo_paint and any object that overhangs the board inside this
    // rectangle; without it, a miniature would paint over the rest of the sheet.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    StagePalette p = PaletteOf(stage);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(sky, 0.0, p.mTop);
    AddStop(sky, 1.0, p.mBottom);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // One scale serves both axes, so circles stay round. The smaller ratio wins, the board is
    // centred in what is left, and the sky already painted shows in the margins. From the
    // cairo_scale below onwards, sizes are in board units.
    const double scale = std::min(w / BOARD_WIDTH, h / BOARD_HEIGHT);
    cairo_translate(cr, x + (w - BOARD_WIDTH * scale) / 2, y + (h - BOARD_HEIGHT * scale) / 2);
    cairo_scale(cr, scale, scale);
    // The launcher and the bucket, so the miniature reads as a board.
    SetColor(cr, 0x202020, 0.8);
    cairo_arc(cr, LAUNCHER_X, LAUNCHER_Y, 18, 0, 2 * PI_D);
    cairo_fill(cr);
    // Base objects go first, so the level's own objects end up on top where they meet.
    for (ObjectList* list : {&base, &level}) {
        for (SmartPtr<PhysObj>& obj : *list) {
            if (!obj->mVisible)
                continue;
            const bool zid = obj->mZidInfo != nullptr;
            const uint32_t color = zid ? 0x3D8BFF : 0x5A5A66;
            if (obj->mType == PHYSOBJ_TYPE_ZIDBALL || obj->mType == PHYSOBJ_TYPE_BALL) {
                Ball* ball = static_cast<Ball*>(obj.get());
                // The dark rim is a disc 2.5 wider, painted first and then mostly covered by the
                // coloured one.
                SetColor(cr, 0x0A1030, 0.9);
                cairo_arc(cr, ball->mX, ball->mY, ball->mRadius + 2.5, 0, 2 * PI_D);
                cairo_fill(cr);
                // A ball on a mover gets the lighter blue whether or not it is a zid, while a
                // polygon further down needs both.
                SetColor(cr, obj->mMover ? 0x7FD8FF : color);
                cairo_arc(cr, ball->mX, ball->mY, ball->mRadius, 0, 2 * PI_D);
                cairo_fill(cr);
            } else if (obj->mType == PHYSOBJ_TYPE_POLY) {
                Poly* poly = static_cast<Poly*>(obj.get());
                // The lines have to exist before they are read. The outline takes the first line's
                // start and then only the end of each line, so it relies on the lines following
                // one another head to tail.
                poly->EnsureLines();
                if (poly->mLines.empty())
                    continue;
                cairo_move_to(cr, poly->mLines.front()->mX1, poly->mLines.front()->mY1);
                for (SmartPtr<Line>& line : poly->mLines)
                    cairo_line_to(cr, line->mX2, line->mY2);
                cairo_close_path(cr);
                SetColor(cr, obj->mMover && zid ? 0x7FD8FF : color);
                cairo_fill_preserve(cr);
                SetColor(cr, 0x0A1030, 0.9);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            } else if (obj->mType == PHYSOBJ_TYPE_HOLE) {
                Hole* hole = static_cast<Hole*>(obj.get());
                SetColor(cr, hole->mId == "freeball" ? 0xE0E0E0 : 0x111111, 0.9);
                // Scaling a unit circle gives the ellipse, so width and height must not be zero,
                // which cairo rejects as an invalid matrix. The path survives cairo_restore, so
                // the fill still sees the ellipse while the scale is gone for the next object.
                cairo_save(cr);
                cairo_translate(cr, hole->mX, hole->mY);
                cairo_scale(cr, hole->mWidth / 2.0, hole->mHeight / 2.0);
                cairo_arc(cr, 0, 0, 1, 0, 2 * PI_D);
                cairo_restore(cr);
                cairo_fill(cr);
            }
        }
    }
    cairo_restore(cr);
}

bool WriteLevelSheet(const std::vector<SheetLevel>& levels, ObjectList& base, const std::string& path,
                     std::string* error)
{
    const int columns = 10;
    const int cellW = 208, cellH = 190, thumbW = 200, thumbH = 172;
    // Rounds up to whole rows: 23 levels give (23 + 9) / 10 = 3. An empty list still gets one row,
    // so the canvas has a height.
    int rows = std::max<int>(1, (static_cast<int>(levels.size()) + columns - 1) / columns);
    Canvas sheet(columns * cellW, rows * cellH);
    cairo_t* cr = sheet.Cr();
    SetColor(cr, 0x202028);
    cairo_paint(cr);
    for (size_t i = 0; i < levels.size(); ++i) {
        // Level 13 falls in column 3, row 1, at x = 3 * 208 + 4 = 628 and y = 190 + 2 = 192. The
        // picture takes 172 of the cell's 190, and the label sits in the 16 left beneath it.
        double x = static_cast<double>(i % columns) * cellW + 4;
        double y = static_cast<double>(i / columns) * cellH + 2;
        DrawMiniature(cr, x, y, thumbW, thumbH, levels[i].mStage, *levels[i].mObjects, base);
        DrawTextCentered(cr, "DejaVuSansCondensed.ttf", 11, levels[i].mLabel, x + thumbW / 2.0, y + thumbH + 8, thumbW,
                         0xFFFFFF);
    }
    return sheet.WritePng(path, error);
}

} // namespace ZindleBundle
