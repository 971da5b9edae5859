#include "tools/bundle/StoryArt.h"

#include <algorithm>
#include <cmath>

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/SeededRandom.h"

namespace ZindleBundle {

using Tando::PI_D;

namespace {

const char* const STORY_FACE = "DejaVuSans-Bold.ttf";

// A cup on a stand: the trophy of one credit list, in its metal, with a
// mark on its bowl.
void Trophy(cairo_t* cr, double w, double h, uint32_t metal, int mark, bool glow)
{
    const double cx = w / 2;
    if (glow)
        DrawGlow(cr, cx, h * 0.4, std::min(w, h) * 0.55, Lighten(metal, 0.5), 0.6);
    cairo_pattern_t* shine = cairo_pattern_create_linear(cx - w * 0.3, 0, cx + w * 0.3, 0);
    AddStop(shine, 0.0, Darken(metal, 0.35));
    AddStop(shine, 0.35, Lighten(metal, 0.55));
    AddStop(shine, 0.6, metal);
    AddStop(shine, 1.0, Darken(metal, 0.45));
    // Handles.
    cairo_set_line_width(cr, w * 0.05);
    cairo_set_source(cr, shine);
    cairo_arc(cr, cx - w * 0.27, h * 0.3, w * 0.11, PI_D * 0.5, PI_D * 1.5);
    cairo_stroke(cr);
    cairo_arc_negative(cr, cx + w * 0.27, h * 0.3, w * 0.11, PI_D * 0.5, -PI_D * 0.5);
    cairo_stroke(cr);
    // Bowl.
    cairo_move_to(cr, cx - w * 0.28, h * 0.12);
    cairo_line_to(cr, cx + w * 0.28, h * 0.12);
    cairo_curve_to(cr, cx + w * 0.28, h * 0.45, cx + w * 0.12, h * 0.58, cx + w * 0.05, h * 0.6);
    cairo_line_to(cr, cx - w * 0.05, h * 0.6);
    cairo_curve_to(cr, cx - w * 0.12, h * 0.58, cx - w * 0.28, h * 0.45, cx - w * 0.28, h * 0.12);
    cairo_close_path(cr);
    cairo_set_source(cr, shine);
    cairo_fill_preserve(cr);
    SetColor(cr, Darken(metal, 0.6));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // Stem and base.
    cairo_rectangle(cr, cx - w * 0.04, h * 0.6, w * 0.08, h * 0.14);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    RoundedRectPath(cr, cx - w * 0.22, h * 0.74, w * 0.44, h * 0.1, 4);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    RoundedRectPath(cr, cx - w * 0.28, h * 0.84, w * 0.56, h * 0.1, 4);
    SetColor(cr, 0x3A2414);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    // The mark: a peg, two pegs, a ring of pegs or a star.
    const double my = h * 0.33;
    const double r = w * 0.06;
    switch (mark) {
    case 0: DrawPeg(cr, cx, my, r * 1.4, 0xFF7A1A, true); break;
    case 1:
        DrawPeg(cr, cx - r * 1.3, my, r, 0x2F7BFF, true);
        DrawPeg(cr, cx + r * 1.3, my, r, 0xFF7A1A, true);
        break;
    case 2:
        for (int i = 0; i < 5; ++i) {
            const double a = -PI_D / 2 + i * 2 * PI_D / 5;
            DrawPeg(cr, cx + std::cos(a) * r * 1.6, my + std::sin(a) * r * 1.6, r * 0.7, i % 2 ? 0x36D03A : 0xFF7A1A,
                    true);
        }
        break;
    default: DrawStar(cr, cx, my, r * 2.4, r * 1.0, 5, 0xFFF4B0, 1.0); break;
    }
}

void WinPage(cairo_t* cr, double w, double h, bool quorls)
{
    const uint32_t sky = quorls ? 0x2C0B50 : 0x0B1850;
    const uint32_t horizon = quorls ? 0x8E3CD8 : 0x3C6FD8;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(fill, 0.0, Darken(sky, 0.5));
    AddStop(fill, 0.65, sky);
    AddStop(fill, 1.0, horizon);
    cairo_set_source(cr, fill);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);

    SeededRandom random(quorls ? 23u : 11u);
    for (int i = 0; i < 160; ++i) {
        const double x = random.Unit() * w;
        const double y = random.Unit() * h * 0.75;
        const double r = 0.6 + random.Unit() * 1.6;
        SetColor(cr, 0xFFFFFF, 0.35 + random.Unit() * 0.6);
        cairo_arc(cr, x, y, r, 0, 2 * PI_D);
        cairo_fill(cr);
    }
    // A moon, or the Quorls' two.
    DrawGlow(cr, w * 0.86, h * 0.14, 90, 0xFFF4C0, 0.5);
    cairo_arc(cr, w * 0.86, h * 0.14, 42, 0, 2 * PI_D);
    SetColor(cr, 0xFFF4D0);
    cairo_fill(cr);
    if (quorls) {
        cairo_arc(cr, w * 0.78, h * 0.08, 18, 0, 2 * PI_D);
        SetColor(cr, 0xE8C0FF);
        cairo_fill(cr);
    }

    // Rolling hills with lit pegs along their tops.
    for (int layer = 0; layer < 3; ++layer) {
        const double base = h * (0.74 + layer * 0.08);
        const uint32_t ground = Darken(quorls ? 0x5A2A7A : 0x2A5C3A, 0.25 + layer * 0.2);
        cairo_move_to(cr, 0, h);
        for (int x = 0; x <= static_cast<int>(w); x += 16) {
            const double y = base - std::sin(x * 0.008 + layer * 1.7) * 26 - std::sin(x * 0.021 + layer) * 10;
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        SetColor(cr, ground);
        cairo_fill(cr);
        if (layer == 1) {
            for (int i = 0; i < 14; ++i) {
                const double x = w * (0.04 + i * 0.07);
                const double y = base - std::sin(x * 0.008 + 1.7) * 26 - std::sin(x * 0.021 + 1) * 10 - 12;
                static const uint32_t KINDS[] = {0xFF7A1A, 0x2F7BFF, 0xB04BFF, 0x36D03A};
                DrawPeg(cr, x, y, 9, KINDS[i % 4], true);
            }
        }
    }

    // Trophies on either side of the credit box.
    cairo_save(cr);
    cairo_translate(cr, 30, h * 0.4);
    Trophy(cr, 170, 200, 0xE8B830, 3, true);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, w - 200, h * 0.4);
    Trophy(cr, 170, 200, quorls ? 0xC8A8FF : 0xC8D0E0, 2, true);
    cairo_restore(cr);

    DrawTextCentered(cr, STORY_FACE, 64, quorls ? "The Quorls Are Saved!" : "Adventure Complete!", w / 2, h * 0.1,
                     w * 0.8, 0xFFD84A, 4);
}

// Smoke: a grey puff that grows and thins over the 30 cels.
void Smoke(cairo_t* cr, double w, double h, int cel)
{
    const double t = cel / 29.0;
    DrawGlow(cr, w / 2, h / 2, std::min(w, h) * (0.25 + 0.25 * t), 0xC8C8C8, 0.9 - 0.6 * t);
}

// A four-pointed sparkle, shrinking and turning over the 14 cels; white so
// the game tints it.
void Sparkle(cairo_t* cr, double w, double h, int cel)
{
    const double t = cel / 13.0;
    const double r = std::min(w, h) / 2 * (1.0 - 0.6 * t);
    DrawGlow(cr, w / 2, h / 2, r, 0xFFFFFF, 0.7 * (1.0 - 0.5 * t));
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, t * PI_D / 2);
    DrawStar(cr, 0, 0, r, r * 0.18, 4, 0xFFFFFF, 1.0 - 0.4 * t);
    cairo_restore(cr);
}

void Rocket(cairo_t* cr, double w, double h)
{
    const double cx = w / 2;
    // Fins, body, nose; the nose points up.
    SetColor(cr, 0xC83C3C);
    cairo_move_to(cr, cx - w * 0.45, h * 0.92);
    cairo_line_to(cr, cx - w * 0.2, h * 0.6);
    cairo_line_to(cr, cx + w * 0.2, h * 0.6);
    cairo_line_to(cr, cx + w * 0.45, h * 0.92);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - w * 0.25, 0, cx + w * 0.25, 0);
    AddStop(body, 0.0, 0x9098A8);
    AddStop(body, 0.4, 0xF0F4FF);
    AddStop(body, 1.0, 0x707888);
    RoundedRectPath(cr, cx - w * 0.22, h * 0.2, w * 0.44, h * 0.66, w * 0.12);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_move_to(cr, cx - w * 0.22, h * 0.24);
    cairo_curve_to(cr, cx - w * 0.2, h * 0.1, cx - w * 0.05, h * 0.02, cx, 0);
    cairo_curve_to(cr, cx + w * 0.05, h * 0.02, cx + w * 0.2, h * 0.1, cx + w * 0.22, h * 0.24);
    cairo_close_path(cr);
    SetColor(cr, 0xFF7A1A);
    cairo_fill(cr);
    DrawGlow(cr, cx, h * 0.95, w * 0.35, 0xFFD060, 0.9);
}

// A streak: a bright head at the top with a tail fading downwards.
void Streak(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* tail = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(tail, 0.0, 0xFFFFFF, 1.0);
    AddStop(tail, 0.3, 0xFFF0C0, 0.8);
    AddStop(tail, 1.0, 0xFFB040, 0.0);
    cairo_move_to(cr, w / 2, 0);
    cairo_line_to(cr, w, h * 0.2);
    cairo_line_to(cr, w / 2, h);
    cairo_line_to(cr, 0, h * 0.2);
    cairo_close_path(cr);
    cairo_set_source(cr, tail);
    cairo_fill(cr);
    cairo_pattern_destroy(tail);
    DrawGlow(cr, w / 2, h * 0.15, w * 0.6, 0xFFFFFF, 0.9);
}

} // namespace

void StoryPictureSize(const std::string& shortName, int* width, int* height)
{
    struct Size {
        const char* mName;
        int mW, mH;
    };
    static const Size SIZES[] = {
        {"STORY_WIN", 1024, 768},     {"STORY_WIN_QUORLS", 1024, 768},
        {"STORY_TROPHIES", 160, 180}, {"STORY_TROPHIES_QUORLS", 160, 180},
        {"STORY_ROCKET", 32, 96},     {"STORY_ROCKETFIRE", 32, 32},
        {"STORY_BIGSPARKLE", 64, 64}, {"STORY_NUKESTREAK", 16, 16},
        {"STORY_FIRESTREAK", 12, 40}, {"STORY_TROPHYREVEAL", 256, 256},
    };
    for (const Size& size : SIZES) {
        if (shortName == size.mName) {
            *width = size.mW;
            *height = size.mH;
            return;
        }
    }
    *width = 64;
    *height = 64;
}

void PaintStoryCel(const std::string& shortName, cairo_t* cr, double w, double h, int cel)
{
    if (shortName == "STORY_WIN" || shortName == "STORY_WIN_QUORLS") {
        WinPage(cr, w, h, shortName == "STORY_WIN_QUORLS");
    } else if (shortName == "STORY_TROPHIES") {
        static const uint32_t METALS[] = {0xC88A4A, 0xC8D0E0, 0xE8B830, 0xF0D860};
        Trophy(cr, w, h, METALS[std::clamp(cel, 0, 3)], std::clamp(cel, 0, 3), cel == 3);
    } else if (shortName == "STORY_TROPHIES_QUORLS") {
        static const uint32_t METALS[] = {0xB888F0, 0x88C8F0, 0xF088C8, 0xF0D860};
        Trophy(cr, w, h, METALS[std::clamp(cel, 0, 3)], std::clamp(cel, 0, 3), true);
    } else if (shortName == "STORY_ROCKET") {
        Rocket(cr, w, h);
    } else if (shortName == "STORY_ROCKETFIRE") {
        Smoke(cr, w, h, cel);
    } else if (shortName == "STORY_BIGSPARKLE") {
        Sparkle(cr, w, h, cel);
    } else if (shortName == "STORY_NUKESTREAK") {
        DrawGlow(cr, w / 2, h / 2, std::min(w, h) / 2, 0xFFFFFF, 1.0);
    } else if (shortName == "STORY_FIRESTREAK") {
        Streak(cr, w, h);
    } else {
        // The trophy reveal's light.
        DrawGlow(cr, w / 2, h / 2, std::min(w, h) / 2, 0xFFF0A0, 0.9);
        DrawStar(cr, w / 2, h / 2, std::min(w, h) * 0.4, std::min(w, h) * 0.12, 8, 0xFFFFFF, 0.8);
    }
}

} // namespace ZindleBundle
