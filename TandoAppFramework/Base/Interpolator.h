#pragma once

#include "TandoAppFramework/Base/EaseFunction.h"
#include "TandoAppFramework/Base/Key.h"

namespace Tando {

// Linear blend from a (t = 0) to b (t = 1).
template <typename T>
inline T tlerp(float t, const T& a, const T& b)
{
    return a + (b - a) * t;
}

// The easing shared by key-frame interpolators: the curve of the segment in use.
class Interpolator {
public:
    EaseFunction mEaseFunc;
    bool mEaseFuncReady; // mEaseFunc matches the segment in use

    Interpolator();

    // Speed 0 at a key that eases, 1 otherwise; no cruise phase.
    void SetupEaseFunc(Key& from, Key& to);
};

} // namespace Tando
