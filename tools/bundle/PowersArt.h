#pragma once

// The solid things of play that powers and the fever finale bring on: the
// coin of the total-miss flip, the fever buckets' value plates, the fever
// banner and its letters, the hats, the flower, the lightning rod and its
// rings, and a few level pieces. Each draws one cel in its own coordinates.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace ZindleBundle {

// A gold coin; heads carries a crowned letter, tails a star in a wreath.
void DrawCoinFace(cairo_t* cr, double w, double h, bool tails);
// The shine that blinks over a stopped coin; the two faces catch it apart.
void DrawCoinShine(cairo_t* cr, double w, double h, bool tails);
// A fever bucket's value on its plate; lit, the label glows over light.
void DrawBonusPlate(cairo_t* cr, double w, double h, const std::string& value, uint32_t rgb, bool lit);
// The fever score banner: its glow (drawn additive) or the ribbon over it.
void DrawFeverBanner(cairo_t* cr, double w, double h, bool ribbon);
// One fiery letter of the finale's banner.
void DrawBannerLetter(cairo_t* cr, double w, double h, const std::string& letter);
// The hat a ball may wear; the magic one is tall, purple and starred.
void DrawHat(cairo_t* cr, double w, double h, bool magic);
// The flower that blooms on a peg hit while the flower power lasts.
void DrawFlower(cairo_t* cr, double w, double h);
// The lightning rod: 0 idle, 1 charged, 2 zapping; and half of the ring that
// rises round it (the back half above, the front half below).
void DrawRod(cairo_t* cr, double w, double h, int state);
void DrawRodRing(cairo_t* cr, double w, double h, bool front);
// Level pieces: the bonus hole, the bowl of treats, a lobster's claw.
void DrawBonusHole(cairo_t* cr, double w, double h);
void DrawTreats(cairo_t* cr, double w, double h);
void DrawClaw(cairo_t* cr, double w, double h, bool right);

} // namespace ZindleBundle
