/*
 * Stateless arithmetic for timing, blending, angles and remainders, plus a folder path clean-up.
 * Tick functions turn a counter into a fraction and use it directly or to blend between values.
 * Several integer steps run in 64 bits so that large tick counts or divisors do not overflow.
 */
#include "DataLib/DataCommon.h"

#include <cmath>
#include <cstdint>

namespace Tando {

float PulseVal(int t, int n)
{
    const int64_t period = 2 * static_cast<int64_t>(n);
    if (n <= 0)
        return 0.0f;
    int64_t m = t % period;
    // On the falling half the wave is mirrored: t = 15 with n = 10 becomes 20 - 15 = 5 and gives
    // 0.5.
    if (m > n)
        m = period - m;
    return static_cast<float>(m) / static_cast<float>(n);
}

float PulseVal(int t, int n, int p)
{
    const int64_t period = static_cast<int64_t>(p) + 2 * static_cast<int64_t>(n);
    if (n <= 0 || period <= 0)
        return 0.0f;
    int64_t m = t % period;
    if (m < p)
        return 0.0f;
    // With p = 5 and n = 10, t = 20 gives 15 after the pause, mirrored to 5, so 0.5.
    m -= p;
    if (m > n)
        m = 2 * static_cast<int64_t>(n) - m;
    return static_cast<float>(m) / static_cast<float>(n);
}

float InterpValF(int t, int n, float a, float b)
{
    if (t < n) {
        const float f = static_cast<float>(t) / static_cast<float>(n);
        return f * b + (1.0f - f) * a;
    }
    return b;
}

float InterpValF(int t, int len1, int len2, float a, float b, float c)
{
    if (t < len1) {
        const float f = static_cast<float>(t) / static_cast<float>(len1);
        return f * b + (1.0f - f) * a;
    }
    // Also catches a len2 of 0 before the division below.
    if (static_cast<int64_t>(t) >= static_cast<int64_t>(len1) + len2)
        return c;
    const float f = static_cast<float>(t - len1) / static_cast<float>(len2);
    return f * c + (1.0f - f) * b;
}

float LinearCombineF(float w, float p, float q)
{
    return w * p + (1.0f - w) * q;
}

namespace {

float CanonicalAngle(float x, float turn)
{
    if (x >= 0.0f && x < turn)
        return x;
    // For example, -90 degrees gives 360 - 90 = 270.
    if (x < 0.0f)
        return turn - std::fmod(-x, turn);
    return std::fmod(x, turn);
}

} // namespace

float GetCanonicalAngleDeg(float x)
{
    return CanonicalAngle(x, 360.0f);
}

float GetCanonicalAngleRad(float x)
{
    return CanonicalAngle(x, 6.2831855f);
}

void RotateXY(float& x, float& y, float cx, float cy, float angle)
{
    // Both offsets are taken first, since x is overwritten before y is computed.
    const float dx = x - cx;
    const float dy = y - cy;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    x = cx + c * dx + s * dy;
    y = cy + c * dy - s * dx;
}

int WrapMod(int a, int b)
{
    if (b == 0)
        return 0;
    // 64-bit so that -INT_MIN and INT_MIN % -1 stay defined.
    const int64_t a64 = a;
    const int64_t b64 = b;
    if (a64 >= 0)
        return static_cast<int>(a64 % b64);
    const int64_t r = (-a64) % b64;
    // Without this an exact multiple would give b instead of 0. Otherwise -7 by 5 has r = 2 and
    // gives 3.
    if (r == 0)
        return 0;
    return static_cast<int>(b64 - r);
}

bool RemovePathDots(std::string& path)
{
    for (;;) {
        const size_t match = path.find("/../");
        if (match == std::string::npos)
            return true;
        if (match == 0)
            return false;
        const size_t slash = path.rfind('/', match - 1);
        if (slash == std::string::npos)
            return false;
        // The closing slash of the step is kept so that it can start the next one: "a/b/c/../../"
        // becomes "a/b/../" and then "a/".
        path = path.substr(0, slash) + path.substr(match + 3);
    }
}

} // namespace Tando
