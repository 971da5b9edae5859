#pragma once

#include "TandoAppFramework/Base/TPoint.h"

namespace Tando {

// Axis-aligned rectangle; the right edge (mX + mWidth) and the bottom edge
// (mY + mHeight) lie outside it. Sizes are never normalised: a negative width
// or height is kept as it is.
template <typename T>
struct TRect {
    T mX;
    T mY;
    T mWidth;
    T mHeight;

    TRect()
        : mX(0),
          mY(0),
          mWidth(0),
          mHeight(0)
    {
    }
    TRect(T x, T y, T width, T height)
        : mX(x),
          mY(y),
          mWidth(width),
          mHeight(height)
    {
    }
    TRect(const TRect& other) = default;
    TRect& operator=(const TRect& other) = default;

    bool Contains(T x, T y) const { return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight; }
    bool Contains(const TPoint<T>& p) const { return Contains(p.mX, p.mY); }

    // Rectangles that only touch along an edge or at a corner do not intersect.
    bool Intersects(const TRect& r) const
    {
        return r.mX + r.mWidth > mX && r.mY + r.mHeight > mY && r.mX < mX + mWidth && r.mY < mY + mHeight;
    }

    // Empty (all zero) only when the overlap is negative; rectangles touching
    // along an edge give a zero-width or zero-height strip on that edge.
    TRect Intersection(const TRect& r) const
    {
        T left = mX > r.mX ? mX : r.mX;
        T top = mY > r.mY ? mY : r.mY;
        T right = (mX + mWidth) < (r.mX + r.mWidth) ? (mX + mWidth) : (r.mX + r.mWidth);
        T bottom = (mY + mHeight) < (r.mY + r.mHeight) ? (mY + mHeight) : (r.mY + r.mHeight);
        if (right - left < 0 || bottom - top < 0)
            return TRect();
        return TRect(left, top, right - left, bottom - top);
    }

    // Grows the rectangle itself by dx on the left and right and dy on the top
    // and bottom, and returns the result.
    TRect Inflate(T dx, T dy)
    {
        mX -= dx;
        mWidth += dx + dx;
        mY -= dy;
        mHeight += dy + dy;
        return *this;
    }

    void Offset(T dx, T dy)
    {
        mX += dx;
        mY += dy;
    }

    bool operator==(const TRect& r) const = default;
};

} // namespace Tando
