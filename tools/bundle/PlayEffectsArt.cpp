#include "tools/bundle/PlayEffectsArt.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/PowersArt.h"
#include "tools/bundle/ScreenLayoutValues.h"
#include "tools/bundle/SeededRandom.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ZindleBundle {

using Tando::PI_D;

namespace {

// The pieces, by what they look like. Pictures the game tints are drawn in
// white and greys so the tint gives their colour.
enum class Piece {
    BUBBLE,       // a rising bubble, one size per cel
    PUFF,         // a soft round light with a bright core
    RING_BUBBLE,  // a big thin-walled bubble
    RAINBOW,      // the rainbow's bands, top to bottom, shimmering across
    FLAME_TRAIL,  // a flame streaming to the right
    BOLT,         // a jagged bolt, top to bottom, one shape per cel
    BEAM,         // a soft upright beam
    RAY,          // a beam with a hard core and ripples
    BURST,        // a many-rayed starburst
    EYES,         // a pair of glowing eyes
    GHOST,        // a ghost, head down (it flies head first)
    POOF,         // a cloud of smoke, one shape per cel and per picture
    WISP,         // a faint curling wisp of light
    STREAK,       // a thin streak, bright at its head (the top)
    FIRE,         // a flame over its life, one cel per frame
    COIN,         // the coin's face: param 0 heads, 1 tails
    COIN_SHINE,   // the stopped coin's blink, a cel per face
    BONUS,        // a fever bucket's value plate; param 1 lit
    PLATE_GLOW,   // soft light round a fever bucket's plate
    DISC,         // a solid disc, stretched and tinted by the game
    FEVER_BANNER, // the fever score banner: param 0 glow, 1 ribbon
    LETTERS,      // the finale's banner letters, one per cel
    HAT,          // param 1 the magic hat
    FLOWER,
    ROD,           // param the rod's state
    ROD_RING,      // param 1 the front half
    HOLE,          // the bonus hole
    TREATS,        // the bowl of treats
    CLAW,          // param 1 the right claw
    CATCHER_LIGHT, // light rising out of the free-ball bucket's mouth
};

struct PieceInfo {
    Piece piece;
    int width, height; // one cel
    int rows, cols;
    uint32_t color;
    int param;
    const char* text;
};

const std::map<std::string, PieceInfo>& Pieces()
{
    static const std::map<std::string, PieceInfo> pieces = {
        {"BUBBLES", {Piece::BUBBLE, 20, 20, 1, 4, 0xC8F0FF, 0, ""}},
        {"FEVERTRAIL", {Piece::PUFF, 32, 32, 1, 1, 0xFFFFFF, 0, ""}},
        {"SPACEBUBBLE", {Piece::RING_BUBBLE, 128, 128, 1, 1, 0xFFFFFF, 0, ""}},
        {"FEVERRAINBOW", {Piece::RAINBOW, 100, 64, 1, 1, 0xFFFFFF, 0, ""}},
        // The game centres it 57 units above the bucket's point, whose mouth
        // (where it spins the pyramid balls) is 45 units below that centre.
        {"CATCHERGLOW", {Piece::CATCHER_LIGHT, 128, 144, 1, 1, 0xFFFFFF, 0, ""}},
        {"FLAMETRAIL", {Piece::FLAME_TRAIL, 256, 98, 1, 1, 0xFFE080, 0, ""}},
        {"LIGHTNING_FRONT", {Piece::BOLT, 32, 128, 1, 4, 0x9CF0FF, 0, ""}},
        {"LIGHTNING_FRONT_SMALL", {Piece::BOLT, 24, 48, 1, 4, 0x9CF0FF, 1, ""}},
        {"LIGHTNING_BACK", {Piece::BEAM, 32, 128, 1, 1, 0xFFFFFF, 0, ""}},
        {"PYRAMIDRAY", {Piece::RAY, 32, 128, 1, 1, 0xFFFFFF, 0, ""}},
        // A bucket draws its lit label 15 units (19 px) above its plate:
        // twice that taller, the label's value lands on the plate's.
        {"BONUS_00_100000LIGHT", {Piece::BONUS, 104, 80, 1, 1, 0xF2A020, 1, "100,000"}},
        {"BONUS_01_50000LIGHT", {Piece::BONUS, 104, 80, 1, 1, 0xB04BFF, 1, "50,000"}},
        {"BONUS_02_25000LIGHT", {Piece::BONUS, 104, 80, 1, 1, 0x2F7BFF, 1, "25,000"}},
        {"BONUS_03_10000LIGHT", {Piece::BONUS, 104, 80, 1, 1, 0x36D03A, 1, "10,000"}},
        {"BONUS_04_5000LIGHT", {Piece::BONUS, 104, 80, 1, 1, 0x38B8D8, 1, "5,000"}},
        {"BONUS_05_100000", {Piece::BONUS, 104, 40, 1, 1, 0xF2A020, 0, "100,000"}},
        {"BONUS_06_50000", {Piece::BONUS, 104, 40, 1, 1, 0xB04BFF, 0, "50,000"}},
        {"BONUS_07_25000", {Piece::BONUS, 104, 40, 1, 1, 0x2F7BFF, 0, "25,000"}},
        {"BONUS_08_10000", {Piece::BONUS, 104, 40, 1, 1, 0x36D03A, 0, "10,000"}},
        {"BONUS_09_5000", {Piece::BONUS, 104, 40, 1, 1, 0x38B8D8, 0, "5,000"}},
        // The halo stands behind the plate, centred on it; the glow flashes
        // over plate and lip when a ball drops in (blue for the outer
        // buckets, green for the next, gold for the middle).
        {"BONUSHALO", {Piece::PLATE_GLOW, 160, 80, 1, 1, 0xFFFFFF, 0, ""}},
        {"BONUSGLOW", {Piece::PLATE_GLOW, 160, 64, 1, 1, 0xFFE070, 1, ""}},
        {"BONUSGLOW_BLUE", {Piece::PLATE_GLOW, 160, 64, 1, 1, 0x3C8CFF, 1, ""}},
        {"BONUSGLOW_GREEN", {Piece::PLATE_GLOW, 160, 64, 1, 1, 0x36D03A, 1, ""}},
        // Plain holes draw their rings as stacked discs of this: solid to a
        // crisp edge, so a ring shows between them.
        {"CIRCLE", {Piece::DISC, 64, 64, 1, 1, 0xFFFFFF, 0, ""}},
        {"COINHEADS", {Piece::COIN, 64, 64, 1, 1, 0xF2C230, 0, ""}},
        {"COINTAILS", {Piece::COIN, 64, 64, 1, 1, 0xF2C230, 1, ""}},
        {"COINHILIGHT", {Piece::COIN_SHINE, 64, 64, 1, 2, 0xFFFFFF, 0, ""}},
        {"FEVERSCORE", {Piece::FEVER_BANNER, 576, 160, 1, 1, 0xFFB040, 0, ""}},
        {"FEVERSCORETOP", {Piece::FEVER_BANNER, 576, 160, 1, 1, 0xE83C3C, 1, ""}},
        // Cel n is the n-th letter of "ultraexmfv", the banner's alphabet.
        {"XFEVER", {Piece::LETTERS, 64, 64, 1, 10, 0xFFD060, 0, "ULTRAEXMFV"}},
        {"FIREBALLFIRE", {Piece::FIRE, 48, 48, 5, 6, 0xFF8020, 0, ""}},
        {"FLOWER", {Piece::FLOWER, 40, 40, 1, 1, 0xFF70B8, 0, ""}},
        {"HAT", {Piece::HAT, 48, 40, 1, 1, 0x26262E, 0, ""}},
        {"MAGICHAT", {Piece::HAT, 48, 48, 1, 1, 0x5A2A9A, 1, ""}},
        {"LEVEL_BONUSHOLE", {Piece::HOLE, 64, 64, 1, 1, 0xF2C230, 0, ""}},
        {"LEVEL_COBRATREATS", {Piece::TREATS, 64, 48, 1, 1, 0xC89048, 0, ""}},
        {"LEVEL_LOBSTERCLAWL", {Piece::CLAW, 96, 64, 1, 1, 0xD83A2A, 0, ""}},
        {"LEVEL_LOBSTERCLAWR", {Piece::CLAW, 96, 64, 1, 1, 0xD83A2A, 1, ""}},
        {"LIGHTNING_ROD", {Piece::ROD, 40, 100, 1, 1, 0x8A8A98, 0, ""}},
        {"LIGHTNING_ROD_ON", {Piece::ROD, 40, 100, 1, 1, 0x58D8FF, 1, ""}},
        {"LIGHTNING_ROD_ZAP", {Piece::ROD, 40, 100, 1, 1, 0xE8FCFF, 2, ""}},
        {"LIGHTNING_ROD_RING_BACK", {Piece::ROD_RING, 96, 32, 1, 1, 0x9CF0FF, 0, ""}},
        {"LIGHTNING_ROD_RING_FRONT", {Piece::ROD_RING, 96, 32, 1, 1, 0x9CF0FF, 1, ""}},
        {"SPACEBURST", {Piece::BURST, 128, 128, 1, 1, 0xFFFFFF, 0, ""}},
        {"SPOOKYEYES", {Piece::EYES, 32, 20, 1, 1, 0xC8FFC8, 0, ""}},
        {"SPOOKYGHOST", {Piece::GHOST, 48, 56, 1, 1, 0xFFFFFF, 0, ""}},
        {"SPOOKYPOOF1", {Piece::POOF, 64, 64, 1, 2, 0xFFFFFF, 0, ""}},
        {"SPOOKYPOOF2", {Piece::POOF, 64, 64, 1, 2, 0xFFFFFF, 1, ""}},
        {"SPOOKYTRAIL", {Piece::WISP, 32, 32, 1, 1, 0xFFFFFF, 0, ""}},
        {"STREAK", {Piece::STREAK, 16, 64, 1, 1, 0xFFFFFF, 0, ""}},
    };
    return pieces;
}

// A radial fill of a circle through the given stops (offset, alpha).
void RadialAlpha(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, const double (*stops)[2], int count)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    for (int i = 0; i < count; ++i)
        AddStop(p, stops[i][0], rgb, stops[i][1]);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// An oval of light filling the picture: the halo soft and even, the glow
// with a hot white core.
void PlateGlow(cairo_t* cr, double w, double h, uint32_t rgb, bool hot)
{
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1.0);
    if (hot) {
        AddStop(p, 0.0, 0xFFFFFF, 1.0);
        AddStop(p, 0.3, Lighten(rgb, 0.5), 0.9);
        AddStop(p, 0.7, rgb, 0.45);
    } else {
        AddStop(p, 0.0, rgb, 0.75);
        AddStop(p, 0.6, rgb, 0.45);
    }
    AddStop(p, 1.0, rgb, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1.0, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// An upright band, clear at its sides and soft at its ends.
void UprightBand(cairo_t* cr, double w, double h, double core, double alpha)
{
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(across, 0.0, 0xFFFFFF, 0.0);
    AddStop(across, 0.5 - core, 0xFFFFFF, alpha * 0.5);
    AddStop(across, 0.5, 0xFFFFFF, alpha);
    AddStop(across, 0.5 + core, 0xFFFFFF, alpha * 0.5);
    AddStop(across, 1.0, 0xFFFFFF, 0.0);
    cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(along, 0.0, 0xFFFFFF, 0.0);
    AddStop(along, 0.12, 0xFFFFFF, 1.0);
    AddStop(along, 0.88, 0xFFFFFF, 1.0);
    AddStop(along, 1.0, 0xFFFFFF, 0.0);
    cairo_set_source(cr, across);
    cairo_mask(cr, along);
    cairo_pattern_destroy(across);
    cairo_pattern_destroy(along);
}

void Bubble(cairo_t* cr, double w, double h, int cel, uint32_t rgb)
{
    const double r = std::min(w, h) / 2 * (0.4 + 0.18 * cel);
    const double cx = w / 2, cy = h / 2;
    const double stops[][2] = {{0.0, 0.05}, {0.7, 0.15}, {0.88, 0.8}, {1.0, 0.0}};
    RadialAlpha(cr, cx, cy, r, rgb, stops, 4);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.35, std::max(1.0, r * 0.22), 0, 2 * PI_D);
    SetColor(cr, 0xFFFFFF, 0.95);
    cairo_fill(cr);
}

void RingBubble(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    const double stops[][2] = {{0.0, 0.08}, {0.6, 0.12}, {0.86, 0.7}, {0.93, 0.95}, {1.0, 0.0}};
    RadialAlpha(cr, cx, cy, r, 0xFFFFFF, stops, 5);
    // Curved shines on the upper left and lower right.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy, r * 0.72, PI_D * 1.1, PI_D * 1.45);
    SetColor(cr, 0xFFFFFF, 0.85);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.74, PI_D * 0.15, PI_D * 0.3);
    SetColor(cr, 0xFFFFFF, 0.45);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
}

// The game samples one column per frame, moving across, so the columns
// carry a slow wave of brightness that wraps round.
void Rainbow(cairo_t* cr, double w, double h)
{
    static const uint32_t BANDS[] = {0xFF3030, 0xFF9020, 0xFFE830, 0x40E040, 0x30A0FF, 0x5050E8, 0xB040E0};
    const int n = 7;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    for (int i = 0; i < n; ++i) {
        const double at = (i + 0.5) / n;
        const double edge = i == 0 || i == n - 1 ? 0.75 : 1.0;
        AddStop(p, at, BANDS[i], edge);
    }
    AddStop(p, 0.0, BANDS[0], 0.0);
    AddStop(p, 1.0, BANDS[n - 1], 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const int columns = static_cast<int>(w);
    for (int x = 0; x < columns; ++x) {
        const double wave = 0.5 + 0.5 * std::sin(2 * PI_D * 2 * x / w);
        cairo_rectangle(cr, x, h * 0.08, 1, h * 0.84);
        SetColor(cr, 0xFFFFFF, 0.28 * wave * wave);
        cairo_fill(cr);
    }
}

void FlameTrail(cairo_t* cr, double w, double h)
{
    // The game hangs the picture 15 units above the letter's point, whose
    // letter it centres 30 px below that point: the flame's 48-px band is at
    // the picture's middle, which then is the letter's middle.
    cairo_translate(cr, 0, (h - 48) / 2);
    h = 48;
    // Thick at the left, where the letter is, thinning to nothing on the right.
    cairo_move_to(cr, 0, h * 0.5);
    cairo_curve_to(cr, 0, h * 0.1, w * 0.15, h * 0.08, w * 0.3, h * 0.22);
    cairo_curve_to(cr, w * 0.55, h * 0.35, w * 0.8, h * 0.4, w, h * 0.5);
    cairo_curve_to(cr, w * 0.8, h * 0.6, w * 0.55, h * 0.66, w * 0.3, h * 0.78);
    cairo_curve_to(cr, w * 0.15, h * 0.92, 0, h * 0.9, 0, h * 0.5);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(p, 0.0, 0xFFFFF0, 0.95);
    AddStop(p, 0.2, 0xFFE060, 0.9);
    AddStop(p, 0.55, 0xFF8A20, 0.6);
    AddStop(p, 1.0, 0xE03010, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A hotter core inside, shorter and thinner.
    cairo_move_to(cr, w * 0.02, h * 0.5);
    cairo_curve_to(cr, w * 0.02, h * 0.28, w * 0.12, h * 0.26, w * 0.22, h * 0.36);
    cairo_curve_to(cr, w * 0.35, h * 0.44, w * 0.45, h * 0.47, w * 0.55, h * 0.5);
    cairo_curve_to(cr, w * 0.45, h * 0.53, w * 0.35, h * 0.56, w * 0.22, h * 0.64);
    cairo_curve_to(cr, w * 0.12, h * 0.74, w * 0.02, h * 0.72, w * 0.02, h * 0.5);
    cairo_close_path(cr);
    cairo_pattern_t* core = cairo_pattern_create_linear(0, 0, w * 0.55, 0);
    AddStop(core, 0.0, 0xFFFFFF, 0.9);
    AddStop(core, 1.0, 0xFFF0A0, 0.0);
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
}

void Bolt(cairo_t* cr, double w, double h, int cel, bool small)
{
    SeededRandom random(0xB017u + 977u * static_cast<uint32_t>(cel) + (small ? 31u : 0u));
    const int steps = small ? 5 : 10;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= steps; ++i) {
        const double y = h * i / steps;
        const double swing = i == 0 || i == steps ? 0.0 : random.Signed() * w * 0.3;
        points.emplace_back(w / 2 + swing, y);
    }
    auto path = [&]() {
        cairo_move_to(cr, points[0].first, points[0].second);
        for (size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr, points[i].first, points[i].second);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double widths[] = {w * 0.4, w * 0.18, w * 0.07};
    const double alphas[] = {0.25, 0.6, 1.0};
    const uint32_t colors[] = {0x58B8FF, 0x9CF0FF, 0xFFFFFF};
    for (int pass = 0; pass < 3; ++pass) {
        path();
        SetColor(cr, colors[pass], alphas[pass]);
        cairo_set_line_width(cr, std::max(1.0, widths[pass]));
        cairo_stroke(cr);
    }
    // A fork off one of the middle joints.
    const size_t from = 1 + random.Next() % (points.size() - 2);
    const double side = random.Signed() < 0 ? -1.0 : 1.0;
    cairo_move_to(cr, points[from].first, points[from].second);
    cairo_line_to(cr, points[from].first + side * w * 0.3, points[from].second + h / steps * 0.8);
    cairo_line_to(cr, points[from].first + side * w * 0.38, points[from].second + h / steps * 1.6);
    SetColor(cr, 0xC8F8FF, 0.8);
    cairo_set_line_width(cr, std::max(1.0, w * 0.06));
    cairo_stroke(cr);
}

void Ray(cairo_t* cr, double w, double h)
{
    UprightBand(cr, w, h, 0.2, 0.7);
    cairo_rectangle(cr, w / 2 - 1.5, h * 0.04, 3, h * 0.92);
    SetColor(cr, 0xFFFFFF, 1.0);
    cairo_fill(cr);
    for (int i = 1; i < 8; ++i) {
        EllipsePath(cr, w / 2, h * i / 8.0, w * 0.38, 2.0);
        SetColor(cr, 0xFFFFFF, 0.35);
        cairo_fill(cr);
    }
}

void Burst(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    SeededRandom random(0xB5257u);
    cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(fade, 0.0, 0xFFFFFF, 0.9);
    AddStop(fade, 0.5, 0xFFFFFF, 0.4);
    AddStop(fade, 1.0, 0xFFFFFF, 0.0);
    for (int i = 0; i < 20; ++i) {
        const double a = i * 2 * PI_D / 20 + random.Signed() * 0.08;
        const double len = r * (i % 2 ? 0.7 : 1.0);
        const double spread = 0.05 + random.Unit() * 0.04;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - spread) * len, cy + std::sin(a - spread) * len);
        cairo_line_to(cr, cx + std::cos(a + spread) * len, cy + std::sin(a + spread) * len);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    const double core[][2] = {{0.0, 1.0}, {0.3, 0.6}, {1.0, 0.0}};
    RadialAlpha(cr, cx, cy, r * 0.45, 0xFFFFFF, core, 3);
}

void Eyes(cairo_t* cr, double w, double h, uint32_t rgb)
{
    for (int side = -1; side <= 1; side += 2) {
        const double ex = w / 2 + side * w * 0.22, ey = h / 2;
        DrawGlow(cr, ex, ey, h * 0.5, rgb, 0.6);
        EllipsePath(cr, ex, ey, w * 0.13, h * 0.3);
        SetColor(cr, 0xFFFFFF, 1.0);
        cairo_fill(cr);
        EllipsePath(cr, ex + side * w * 0.03, ey + h * 0.05, w * 0.06, h * 0.15);
        SetColor(cr, 0x104010, 1.0);
        cairo_fill(cr);
    }
}

void Ghost(cairo_t* cr, double w, double h)
{
    // Drawn head up, then turned: the game points the picture's bottom
    // where the ghost flies.
    cairo_save(cr);
    cairo_translate(cr, w, h);
    cairo_rotate(cr, PI_D);
    const double cx = w / 2, headR = w * 0.36, headY = headR + 3;
    cairo_move_to(cr, cx - headR, headY);
    cairo_arc(cr, cx, headY, headR, PI_D, 2 * PI_D);
    cairo_line_to(cr, cx + headR, h * 0.72);
    const int waves = 4;
    for (int i = 0; i < waves; ++i) {
        const double x0 = cx + headR - 2 * headR * i / waves;
        const double x1 = cx + headR - 2 * headR * (i + 1) / waves;
        const double tip = h - 2 - (i % 2) * h * 0.08;
        cairo_curve_to(cr, x0, tip, x1, tip, x1, h * 0.72 + (i % 2 ? 0 : h * 0.05));
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0.0, 0xFFFFFF, 0.95);
    AddStop(p, 0.7, 0xE0E8E0, 0.8);
    AddStop(p, 1.0, 0xC0D0C0, 0.2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int side = -1; side <= 1; side += 2) {
        EllipsePath(cr, cx + side * headR * 0.4, headY, headR * 0.18, headR * 0.3);
        SetColor(cr, 0x102010);
        cairo_fill(cr);
    }
    EllipsePath(cr, cx, headY + headR * 0.55, headR * 0.2, headR * 0.16);
    SetColor(cr, 0x102010);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Poof(cairo_t* cr, double w, double h, int cel, int picture)
{
    SeededRandom random(0x9008u + 101u * static_cast<uint32_t>(cel) + 7919u * static_cast<uint32_t>(picture));
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    const int blobs = 7 + picture * 2;
    for (int i = 0; i < blobs; ++i) {
        const double a = i * 2 * PI_D / blobs + random.Signed() * 0.3;
        const double d = r * random.Range(0.25, 0.5);
        const double br = r * random.Range(0.25, 0.42);
        const double stops[][2] = {{0.0, 0.7}, {0.6, 0.45}, {1.0, 0.0}};
        RadialAlpha(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, br, 0xFFFFFF, stops, 3);
    }
    const double core[][2] = {{0.0, 0.6}, {1.0, 0.0}};
    RadialAlpha(cr, cx, cy, r * 0.5, 0xFFFFFF, core, 2);
}

void Wisp(cairo_t* cr, double w, double h)
{
    const double stops[][2] = {{0.0, 1.0}, {0.3, 0.6}, {1.0, 0.0}};
    RadialAlpha(cr, w / 2, h / 2, std::min(w, h) * 0.4, 0xFFFFFF, stops, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, w * 0.2, h * 0.8);
    cairo_curve_to(cr, w * 0.1, h * 0.4, w * 0.6, h * 0.2, w * 0.5, h * 0.5);
    cairo_curve_to(cr, w * 0.45, h * 0.7, w * 0.8, h * 0.6, w * 0.85, h * 0.25);
    SetColor(cr, 0xFFFFFF, 0.7);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

void Streak(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, w / 2, 1);
    cairo_curve_to(cr, w, h * 0.05, w * 0.75, h * 0.4, w / 2, h - 1);
    cairo_curve_to(cr, w * 0.25, h * 0.4, 0, h * 0.05, w / 2, 1);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0.0, 0xFFFFFF, 1.0);
    AddStop(p, 0.35, 0xFFFFFF, 0.7);
    AddStop(p, 1.0, 0xFFFFFF, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double head[][2] = {{0.0, 1.0}, {1.0, 0.0}};
    RadialAlpha(cr, w / 2, w / 2, w / 2, 0xFFFFFF, head, 2);
}

void CatcherLight(cairo_t* cr, double w, double h)
{
    // The mouth 45 units below the picture's centre, as the game draws it;
    // the light fans up from there and fades before the top.
    const double mouth = h / 2 + 45.0 * ScreenLayout::SCREEN_K;
    cairo_move_to(cr, w * 0.22, mouth);
    cairo_line_to(cr, w * 0.02, 0);
    cairo_line_to(cr, w * 0.98, 0);
    cairo_line_to(cr, w * 0.78, mouth);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, mouth, 0, 0);
    AddStop(p, 0.0, 0xFFFFFF, 0.75);
    AddStop(p, 0.5, 0xFFFFFF, 0.3);
    AddStop(p, 1.0, 0xFFFFFF, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, w / 2, mouth);
    cairo_scale(cr, 1.0, 0.25);
    const double stops[][2] = {{0.0, 1.0}, {0.5, 0.7}, {1.0, 0.0}};
    RadialAlpha(cr, 0, 0, w * 0.42, 0xFFFFFF, stops, 3);
    cairo_restore(cr);
}

// A burning flame over its life: it flares, reddens, then thins to smoke.
void Fire(cairo_t* cr, double w, double h, int cel, int cels)
{
    const double t = cels > 1 ? static_cast<double>(cel) / (cels - 1) : 0.0;
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    const double size = r * (0.45 + 0.5 * std::sin(std::min(1.0, t * 1.6) * PI_D / 2));
    const double fade = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.45;
    const uint32_t outer = t < 0.3 ? 0xFF9A20 : (t < 0.65 ? 0xE84818 : 0x6A4A40);
    const uint32_t inner = t < 0.3 ? 0xFFF8C0 : (t < 0.65 ? 0xFFC040 : 0xA08070);
    SeededRandom random(0xF13Eu + 37u * static_cast<uint32_t>(cel));
    for (int i = 0; i < 6; ++i) {
        const double a = i * PI_D / 3 + t * 2.0 + random.Signed() * 0.3;
        const double d = size * random.Range(0.3, 0.6);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx + std::cos(a) * d, cy + std::sin(a) * d, 0,
                                                         cx + std::cos(a) * d, cy + std::sin(a) * d, size * 0.5);
        AddStop(p, 0.0, outer, 0.8 * fade);
        AddStop(p, 1.0, outer, 0.0);
        cairo_set_source(cr, p);
        cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, size * 0.5, 0, 2 * PI_D);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_pattern_t* core = cairo_pattern_create_radial(cx, cy, 0, cx, cy, size);
    AddStop(core, 0.0, inner, fade);
    AddStop(core, 0.45, outer, 0.8 * fade);
    AddStop(core, 1.0, outer, 0.0);
    cairo_set_source(cr, core);
    cairo_arc(cr, cx, cy, size, 0, 2 * PI_D);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
}

} // namespace

bool PlayEffectPicture(const std::string& shortName, PictureSpec& design)
{
    auto it = Pieces().find(shortName);
    if (it == Pieces().end())
        return false;
    const PieceInfo& info = it->second;
    design.mStyle = PictureStyle::EFFECT;
    design.mRows = info.rows;
    design.mCols = info.cols;
    design.mWidth = info.width * info.cols;
    design.mHeight = info.height * info.rows;
    design.mColor = info.color;
    design.mParam = static_cast<int>(info.piece) * 16 + info.param;
    design.mLabel = info.text;
    return true;
}

void PaintPlayEffectCel(const PictureSpec& design, cairo_t* cr, double w, double h, int cel)
{
    const Piece piece = static_cast<Piece>(design.mParam / 16);
    const int param = design.mParam % 16;
    const int cels = std::max(1, design.mRows) * std::max(1, design.mCols);
    switch (piece) {
    case Piece::BUBBLE: Bubble(cr, w, h, cel, design.mColor); break;
    case Piece::PUFF: {
        const double stops[][2] = {{0.0, 1.0}, {0.25, 0.85}, {0.6, 0.3}, {1.0, 0.0}};
        RadialAlpha(cr, w / 2, h / 2, std::min(w, h) / 2, 0xFFFFFF, stops, 4);
        break;
    }
    case Piece::RING_BUBBLE: RingBubble(cr, w, h); break;
    case Piece::RAINBOW: Rainbow(cr, w, h); break;
    case Piece::FLAME_TRAIL: FlameTrail(cr, w, h); break;
    case Piece::BOLT: Bolt(cr, w, h, cel, param == 1); break;
    case Piece::BEAM: UprightBand(cr, w, h, 0.15, 0.9); break;
    case Piece::RAY: Ray(cr, w, h); break;
    case Piece::BURST: Burst(cr, w, h); break;
    case Piece::EYES: Eyes(cr, w, h, design.mColor); break;
    case Piece::GHOST: Ghost(cr, w, h); break;
    case Piece::POOF: Poof(cr, w, h, cel, param); break;
    case Piece::WISP: Wisp(cr, w, h); break;
    case Piece::STREAK: Streak(cr, w, h); break;
    case Piece::FIRE: Fire(cr, w, h, cel, cels); break;
    case Piece::COIN: DrawCoinFace(cr, w, h, param == 1); break;
    case Piece::COIN_SHINE: DrawCoinShine(cr, w, h, cel == 1); break;
    case Piece::BONUS: DrawBonusPlate(cr, w, h, design.mLabel, design.mColor, param == 1); break;
    case Piece::PLATE_GLOW: PlateGlow(cr, w, h, design.mColor, param == 1); break;
    case Piece::DISC:
        EllipsePath(cr, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5);
        SetColor(cr, design.mColor, 1.0);
        cairo_fill(cr);
        break;
    case Piece::FEVER_BANNER: DrawFeverBanner(cr, w, h, param == 1); break;
    case Piece::LETTERS:
        if (cel < static_cast<int>(design.mLabel.size()))
            DrawBannerLetter(cr, w, h, design.mLabel.substr(static_cast<size_t>(cel), 1));
        break;
    case Piece::HAT: DrawHat(cr, w, h, param == 1); break;
    case Piece::FLOWER: DrawFlower(cr, w, h); break;
    case Piece::ROD: DrawRod(cr, w, h, param); break;
    case Piece::ROD_RING: DrawRodRing(cr, w, h, param == 1); break;
    case Piece::HOLE: DrawBonusHole(cr, w, h); break;
    case Piece::TREATS: DrawTreats(cr, w, h); break;
    case Piece::CLAW: DrawClaw(cr, w, h, param == 1); break;
    case Piece::CATCHER_LIGHT: CatcherLight(cr, w, h); break;
    }
}

} // namespace ZindleBundle
