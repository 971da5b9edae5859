#pragma once

#include "TandoAppFramework/Base/TandoTransform2D.h"

namespace Tando {

// A transform that stays in a simple form (an offset, a scale with at most one
// horizontal mirror, or a rotation about an offset point) for as long as it
// can, so the drawing context can use plain, mirrored or rotated blits; the
// full matrix is built only on demand. While mIsComplex is false it means one of:
//   p + pre offset
//   R(mAngle) * (p + pre offset) + post offset
//   S(mScaleX, mScaleY) * p + post offset
// Once complex, mMatrix alone is the state and the simple fields mean nothing.
class Transform {
public:
    // Rebuilt on demand, also from the read-only GetMatrix.
    mutable TandoTransform2D mMatrix;
    mutable bool mMatrixStale;
    bool mIsComplex;
    bool mHasRotation;
    bool mHasScale;
    float mPreOffsetX;
    float mPreOffsetY;
    float mPostOffsetX;
    float mPostOffsetY;
    float mScaleX;
    float mScaleY;
    float mAngle; // radians

    Transform();

    void Reset();
    // Each step acts after the steps already in the transform.
    void Translate(float tx, float ty);
    void Scale(float sx, float sy);
    void RotateRad(float angle);
    void MakeComplex();

    const TandoTransform2D& GetMatrix() const;
    void CalcMatrix() const;
};

} // namespace Tando
