/*
 * Maps a time fraction to eased progress by integrating a three-phase speed profile. setup solves
 * the cruise speed and the coefficients once; the call operator then evaluates a parabola, a line
 * or a second parabola.
 */
#include "TandoAppFramework/Base/EaseFunction.h"

namespace Tando {

EaseFunction::EaseFunction()
{
    setup(1.0f, 1.0f, 0.5f, 0.5f);
}

EaseFunction::EaseFunction(float startSpeed, float endSpeed, float accelEnd, float decelStart)
{
    setup(startSpeed, endSpeed, accelEnd, decelStart);
}

void EaseFunction::setup(float startSpeed, float endSpeed, float accelEnd, float decelStart)
{
    const float a = startSpeed;
    const float b = endSpeed;
    const float c = accelEnd;
    const float d = decelStart;
    mStartSpeed = a;
    mEndSpeed = b;
    mAccelEnd = c;
    mDecelStart = d;
    // The cruise speed that makes the area under the profile exactly 1.
    mCruiseSpeed = (2.0f - c * a - (1.0f - d) * b) / (d - c + 1.0f);
    const float e = mCruiseSpeed;
    // A phase of zero length gets factor 0 instead of a division by zero. With setup(0, 0, 0.5,
    // 0.5) the cruise speed is 2 and the factors are 2 and -2, so x = 0.25 gives 0.125.
    mAccelFactor = (c != 0.0f) ? (e - a) / (c + c) : 0.0f;
    mDecelFactor = (d != 1.0f) ? (b - e) / ((1.0f - d) * 2.0f) : 0.0f;
    mAccelEndValue = c * (c * mAccelFactor + a);
    mDecelStartValue = (d - c) * e + mAccelEndValue;
}

float EaseFunction::operator()(float x) const
{
    if (x < mAccelEnd)
        return (mAccelFactor * x + mStartSpeed) * x;
    if (x < mDecelStart)
        return (x - mAccelEnd) * mCruiseSpeed + mAccelEndValue;
    float dx = x - mDecelStart;
    return (mDecelFactor * dx + mCruiseSpeed) * dx + mDecelStartValue;
}

} // namespace Tando
