#pragma once

// A small seeded generator (xorshift32): the same seed gives the same
// pictures and sounds on every run and every machine.

#include <cstdint>

namespace ZindleBundle {

class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed)
        : mState(seed != 0 ? seed : 0x9E3779B9u)
    {
    }

    uint32_t Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }
    // Uniform in [-1, 1).
    double Signed() { return Unit() * 2.0 - 1.0; }
    double Range(double low, double high) { return low + (high - low) * Unit(); }

private:
    uint32_t mState;
};

} // namespace ZindleBundle
