#pragma once

// Lives the effects' sources share. Every value counts updates, 100 a
// second.

namespace Tando {

// The crackles a lightning bolt and the lightning orb throw off.
inline constexpr int LIGHTNING_CRACKLE_LIFE = 130;

// The spooky eyes' life while they watch: they end themselves once no
// spooky ball is left, and only an effect with this life does so.
inline constexpr int SPOOKY_EYES_WATCHING = 10000;

} // namespace Tando
