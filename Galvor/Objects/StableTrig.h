#pragma once

// Sine and cosine for the board physics. Replays and the computer opponent
// need bit-identical flights on every machine, and libm's results may change
// from one library version to the next; these use only IEEE basic operations
// (no fused multiply-add, see the build flags), so they give the same bits
// everywhere.

namespace Tando {

void StableSinCos(float angle, float& sinOut, float& cosOut);
float StableSin(float angle);
float StableCos(float angle);
// atan2 with the usual quadrants and signed zeros, from basic operations and
// sqrt only.
float StableAtan2(float y, float x);

// An angle read from a level, save or replay: false when it is not finite.
// One beyond two turns either way is brought into [0, 2 pi) with a
// remainder (turning loops would never bring it back); a nearer one keeps
// its bits, so stored games play as before.
bool TakeAngleFromFile(float& angle);

} // namespace Tando
