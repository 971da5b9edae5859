#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

#include "TandoAppFramework/Base/MathConstants.h"

// Small numeric helpers shared by drawing, widgets and game code.

namespace Tando {

// The minimum is tested first, so with min > max a value below min gives min.
// A NaN passes through unchanged.
template <typename T>
inline T ClampRange(T value, T min, T max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

// A wide sum or difference as an int, saturating instead of wrapping.
inline int ClampInt(int64_t value)
{
    return static_cast<int>(ClampRange<int64_t>(value, INT_MIN, INT_MAX));
}

// A float truncated to an int, held within +-1e9 so that any float (a NaN
// gives the low end) makes a usable pixel position or index.
inline int TruncClamped(float value)
{
    if (!(value > -1.0e9f))
        return -1000000000;
    if (value > 1.0e9f)
        return 1000000000;
    return static_cast<int>(value);
}

// The same in double precision: a pixel position worked out in doubles.
inline int TruncClamped(double value)
{
    if (!(value > -1.0e9))
        return -1000000000;
    if (value > 1.0e9)
        return 1000000000;
    return static_cast<int>(value);
}

template <typename T>
inline T square(T x)
{
    return x * x;
}

template <typename T>
inline T distsqr(T x1, T y1, T x2, T y2)
{
    return square(x2 - x1) + square(y2 - y1);
}

// Square root taken in single precision.
template <typename T>
inline T dist(T x1, T y1, T x2, T y2)
{
    return static_cast<T>(std::sqrt(static_cast<float>(distsqr(x1, y1, x2, y2))));
}

// Multiply first, then divide, all in single precision.
inline float DegToRad(float degrees)
{
    return degrees * PI_F / 180.0f;
}

// The inverse, in the same order.
inline float RadToDeg(float radians)
{
    return radians * 180.0f / PI_F;
}

} // namespace Tando
