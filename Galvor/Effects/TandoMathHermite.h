#pragma once

#include <cstddef>
#include <vector>

namespace Tando {

// A piecewise cubic through points with given slopes. The caller fills
// mPoints and calls Rebuild; the pieces are made on the next Evaluate.
class TandoMathHermite {
public:
    struct SPoint {
        SPoint(float x, float y, float slope)
            : mX(x),
              mY(y),
              mSlope(slope)
        {
        }
        float mX;
        float mY;
        float mSlope;
    };
    // Newton coefficients over the doubled nodes x0, x0, x1, x1.
    struct SPiece {
        float mC0;
        float mC1;
        float mC2;
        float mC3;
    };

    TandoMathHermite() {}

    void Rebuild() { mIsBuilt = false; }
    // The curve at t: the first piece whose end lies beyond t (so inputs
    // before the first point extrapolate it), else the last point's y; 0
    // when fewer than two points make no curve.
    float Evaluate(float t);

    std::vector<SPoint> mPoints;
    std::vector<SPiece> mPieces;
    bool mIsBuilt = false;

private:
    bool BuildCurve();
    static SPiece CreatePiece(const SPoint& p0, const SPoint& p1);
    float EvaluatePiece(size_t i, float t) const;
};

} // namespace Tando
