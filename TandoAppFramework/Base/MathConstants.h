#pragma once

// Pi and its multiples, one definition each for the framework, the game and
// its content tool. Each float is the float nearest the true value: the
// physics, the replays and the shot search depend on these exact bits.

namespace Tando {

inline constexpr double PI_D = 3.14159265358979323846;
inline constexpr double TWO_PI_D = 6.28318530717958647692;
inline constexpr double HALF_PI_D = 1.57079632679489661923;
inline constexpr double QUARTER_PI_D = 0.78539816339744830962;

inline constexpr float PI_F = 3.14159274f;
inline constexpr float TWO_PI_F = 6.28318548f;
inline constexpr float HALF_PI_F = 1.57079637f;
inline constexpr float THREE_HALF_PI_F = 4.71238899f;

static_assert(TWO_PI_D == 2.0 * PI_D && HALF_PI_D == PI_D / 2.0 && QUARTER_PI_D == PI_D / 4.0);
static_assert(PI_F == static_cast<float>(PI_D) && TWO_PI_F == static_cast<float>(TWO_PI_D) &&
              HALF_PI_F == static_cast<float>(HALF_PI_D) && THREE_HALF_PI_F == static_cast<float>(1.5 * PI_D));

} // namespace Tando
