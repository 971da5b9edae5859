#pragma once

// The framework's pseudo-random generator: MT19937 with the 2002 seeding rule,
// each output with its top bit cleared (0 .. 2^31-1). Replays and the computer
// opponent depend on this exact sequence, so it must never change.

#include <cstdint>

namespace Tando {

class MTRand {
public:
    static constexpr int N = 624;

    // Seeded with 4357.
    constexpr MTRand() { SRand(4357); }

    // A seed of 0 stands for 4357. The next draw regenerates the state.
    constexpr void SRand(uint32_t seed)
    {
        if (seed == 0)
            seed = 4357;
        mMT[0] = seed;
        for (int i = 1; i < N; ++i)
            mMT[i] = 1812433253u * (mMT[i - 1] ^ (mMT[i - 1] >> 30)) + static_cast<uint32_t>(i);
        mMTI = N;
    }

    uint32_t NextNoAssert();
    uint32_t Next() { return NextNoAssert(); }

private:
    void Regenerate();

    uint32_t mMT[N]{};
    int mMTI = N;
};

} // namespace Tando
