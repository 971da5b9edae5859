#pragma once

#include <cmath>

namespace Tando {

// 2-D vector in single precision; y points down the screen.
class TandoVector2 {
public:
    float x;
    float y;

    TandoVector2()
        : x(0.0f),
          y(0.0f)
    {
    }
    TandoVector2(float inX, float inY)
        : x(inX),
          y(inY)
    {
    }

    TandoVector2 operator+(const TandoVector2& v) const { return TandoVector2(x + v.x, y + v.y); }
    TandoVector2 operator-(const TandoVector2& v) const { return TandoVector2(x - v.x, y - v.y); }
    TandoVector2 operator-() const { return TandoVector2(-x, -y); }
    TandoVector2 operator*(float s) const { return TandoVector2(x * s, y * s); }
    TandoVector2 operator/(float s) const { return TandoVector2(x / s, y / s); }

    TandoVector2& operator+=(const TandoVector2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    TandoVector2& operator-=(const TandoVector2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    TandoVector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }

    // Exact comparison, no tolerance.
    bool operator==(const TandoVector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const TandoVector2& v) const { return x != v.x || y != v.y; }

    float Dot(const TandoVector2& v) const { return x * v.x + y * v.y; }
    float MagnitudeSquared() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }

    // A zero vector stays zero rather than turning into NaNs.
    TandoVector2 Normalize() const
    {
        float mag = Magnitude();
        if (mag == 0.0f)
            return *this;
        return *this / mag;
    }

    // A quarter turn clockwise on the screen: (1, 0) becomes (0, 1).
    TandoVector2 Perp() const { return TandoVector2(-y, x); }
};

} // namespace Tando
