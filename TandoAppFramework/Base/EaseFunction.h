#pragma once

namespace Tando {

// Easing as a three-phase speed profile over the time fraction 0..1:
// accelerate (speed linear from mStartSpeed to mCruiseSpeed up to mAccelEnd),
// cruise, then decelerate (speed linear to mEndSpeed from mDecelStart). The
// average speed is 1, so with 0 <= accelEnd <= decelStart <= 1 it maps 0 to 0
// and 1 to 1.
class EaseFunction {
public:
    float mStartSpeed;
    float mEndSpeed;
    float mAccelEnd;
    float mDecelStart;
    float mCruiseSpeed;     // derived
    float mAccelFactor;     // derived: half the acceleration of the first phase
    float mDecelFactor;     // derived: half the acceleration of the last phase
    float mAccelEndValue;   // derived: eased value at mAccelEnd
    float mDecelStartValue; // derived: eased value at mDecelStart

    // The straight line.
    EaseFunction();
    EaseFunction(float startSpeed, float endSpeed, float accelEnd, float decelStart);

    void setup(float startSpeed, float endSpeed, float accelEnd, float decelStart);

    // x is not clamped: outside 0..1 the outer parabolas go on.
    float operator()(float x) const;
};

} // namespace Tando
