/*
 * Collects translations, scales and rotations in plain fields, and switches to pure matrix steps
 * once a combination no longer fits them. In the simple form a step only updates fields and marks
 * the matrix stale, and GetMatrix rebuilds it when asked.
 */
#include "TandoAppFramework/Base/Transform.h"

#include <cmath>

namespace Tando {

Transform::Transform()
    : mMatrix(false)
{
    Reset();
}

void Transform::Reset()
{
    mMatrixStale = true;
    mIsComplex = false;
    mHasRotation = false;
    mHasScale = false;
    mPreOffsetX = 0.0f;
    mPreOffsetY = 0.0f;
    mPostOffsetX = 0.0f;
    mPostOffsetY = 0.0f;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    mAngle = 0.0f;
}

void Transform::Translate(float tx, float ty)
{
    if (mIsComplex) {
        mMatrix.Translate(tx, ty);
        return;
    }
    mMatrixStale = true;
    // Once a rotation or scale exists, a new offset must act after it, so it is kept apart from
    // the pre offset.
    if (mHasRotation || mHasScale) {
        mPostOffsetX += tx;
        mPostOffsetY += ty;
    } else {
        mPreOffsetX += tx;
        mPreOffsetY += ty;
    }
}

void Transform::Scale(float sx, float sy)
{
    if (mIsComplex) {
        mMatrix.Scale(sx, sy);
        return;
    }
    // A single horizontal mirror (total x scale exactly -1) stays simple; any
    // other negative scale, or a scale after a rotation or a pre offset, does not.
    bool xOk = sx >= 0.0f || (sx < 0.0f && mScaleX * sx == -1.0f);
    // The test uses the total: from scale 1, sx = -1 stays simple, while a second -1 gives a total
    // of 1 and goes to the matrix.
    if (!mHasRotation && mPreOffsetX == 0.0f && mPreOffsetY == 0.0f && xOk && sy >= 0.0f) {
        mMatrixStale = true;
        mHasScale = true;
        mScaleX *= sx;
        mScaleY *= sy;
        // The scale acts after the post offset too.
        mPostOffsetX *= sx;
        mPostOffsetY *= sy;
        return;
    }
    MakeComplex();
    mMatrix.Scale(sx, sy);
}

void Transform::RotateRad(float angle)
{
    if (mIsComplex) {
        mMatrix.RotateRad(angle);
        return;
    }
    if (!mHasScale) {
        mMatrixStale = true;
        mHasRotation = true;
        mAngle += angle;
        // The new rotation acts after the post offset too.
        if (mPostOffsetX != 0.0f || mPostOffsetY != 0.0f) {
            float c = std::cos(angle);
            float s = std::sin(angle);
            float x = mPostOffsetX;
            float y = mPostOffsetY;
            // A quarter turn, as in RotateRad of the matrix, takes a post offset of (10, 0) to (0,
            // -10).
            mPostOffsetX = c * x + s * y;
            mPostOffsetY = -s * x + c * y;
        }
        return;
    }
    MakeComplex();
    mMatrix.RotateRad(angle);
}

void Transform::MakeComplex()
{
    if (mIsComplex)
        return;
    // Later steps change mMatrix directly and must not mark it stale, or CalcMatrix would
    // overwrite them from the outdated fields.
    mIsComplex = true;
    CalcMatrix();
}

const TandoTransform2D& Transform::GetMatrix() const
{
    CalcMatrix();
    return mMatrix;
}

void Transform::CalcMatrix() const
{
    if (!mMatrixStale)
        return;
    mMatrixStale = false;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mPreOffsetX;
    mMatrix.m[1][2] = mPreOffsetY;
    mMatrix.m[2][2] = 1.0f;
    // Simple form never holds both scale and rotation. A scale implies a zero pre offset, so the
    // diagonal can be written directly; a rotation must also turn the pre offset, hence RotateRad.
    if (mHasScale) {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    } else if (mHasRotation) {
        mMatrix.RotateRad(mAngle);
    }
    if (mPostOffsetX != 0.0f || mPostOffsetY != 0.0f)
        mMatrix.Translate(mPostOffsetX, mPostOffsetY);
}

} // namespace Tando
