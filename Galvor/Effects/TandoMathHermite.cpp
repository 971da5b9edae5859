/*
 * Evaluates a cubic curve through points with slopes, building its pieces lazily on first use.
 * Points must be in ascending x, because Evaluate takes the first piece ending beyond t.
 */
#include "Galvor/Effects/TandoMathHermite.h"

namespace Tando {

bool TandoMathHermite::BuildCurve()
{
    mPieces.clear();
    if (mPoints.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < mPoints.size(); ++i)
        mPieces.push_back(CreatePiece(mPoints[i], mPoints[i + 1]));
    return true;
}

TandoMathHermite::SPiece TandoMathHermite::CreatePiece(const SPoint& p0, const SPoint& p1)
{
    const float h = p1.mX - p0.mX;
    // Two points at one x make no cubic: hold the first point's y there.
    if (h == 0.0f)
        return SPiece{p0.mY, 0.0f, 0.0f, 0.0f};
    const float m = (p1.mY - p0.mY) / h;
    // Divided differences: from (0, 0) to (2, 4) with flat slopes, m is 2 and the coefficients are
    // 0, 0, 1, -1, giving 2 at t = 1.
    return SPiece{p0.mY, p0.mSlope, (m - p0.mSlope) / h, (p0.mSlope + p1.mSlope - 2.0f * m) / (h * h)};
}

float TandoMathHermite::EvaluatePiece(size_t i, float t) const
{
    const SPiece& c = mPieces[i];
    const float d0 = t - mPoints[i].mX;
    const float d1 = t - mPoints[i + 1].mX;
    return c.mC0 + c.mC1 * d0 + c.mC2 * d0 * d0 + c.mC3 * d0 * d0 * d1;
}

float TandoMathHermite::Evaluate(float t)
{
    if (!mIsBuilt) {
        // A failed build leaves the flag clear, so the next call tries again.
        if (!BuildCurve())
            return 0.0f;
        mIsBuilt = true;
    }
    for (size_t i = 0; i < mPieces.size() && i + 1 < mPoints.size(); ++i) {
        if (mPoints[i + 1].mX > t)
            return EvaluatePiece(i, t);
    }
    return mPoints.back().mY;
}

} // namespace Tando
