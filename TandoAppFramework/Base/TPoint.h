#pragma once

namespace Tando {

// Point with public coordinates; the game and the widgets read them directly.
template <typename T>
struct TPoint {
    T mX;
    T mY;

    constexpr TPoint()
        : mX(0),
          mY(0)
    {
    }
    constexpr TPoint(T x, T y)
        : mX(x),
          mY(y)
    {
    }
    constexpr TPoint(const TPoint& other) = default;
    constexpr TPoint& operator=(const TPoint& other) = default;

    TPoint operator+(const TPoint& p) const { return TPoint(mX + p.mX, mY + p.mY); }
    TPoint operator-(const TPoint& p) const { return TPoint(mX - p.mX, mY - p.mY); }

    bool operator==(const TPoint& p) const = default;
};

} // namespace Tando
