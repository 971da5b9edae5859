#pragma once

#include <cstdint>

namespace Tando {

// One key of a key-frame timeline.
class Key {
public:
    int32_t mTick;
    bool mEase;        // the motion comes to rest at this key
    bool mInterpolate; // glide into this key from the one before; else hold and jump at mTick

    Key()
        : mTick(0),
          mEase(false),
          mInterpolate(false)
    {
    }
    Key(int32_t tick, bool ease, bool interpolate)
        : mTick(tick),
          mEase(ease),
          mInterpolate(interpolate)
    {
    }
};

} // namespace Tando
