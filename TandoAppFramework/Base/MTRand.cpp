/*
 * Produces the MT19937 sequence: Regenerate renews all 624 state words in place, and NextNoAssert
 * tempers and returns them one by one.
 */
#include "TandoAppFramework/Base/MTRand.h"

namespace Tando {

namespace {
constexpr int M = 397;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;
constexpr uint32_t mag01[2] = {0u, 0x9908B0DFu};
} // namespace

void MTRand::Regenerate()
{
    int kk = 0;
    for (; kk < N - M; ++kk) {
        uint32_t y = (mMT[kk] & UPPER_MASK) | (mMT[kk + 1] & LOWER_MASK);
        mMT[kk] = mMT[kk + M] ^ (y >> 1) ^ mag01[y & 1u];
    }
    // From here the word M ahead wraps round to the start (M - N is -227), which the first loop
    // has already renewed, so the order of the loops matters.
    for (; kk < N - 1; ++kk) {
        uint32_t y = (mMT[kk] & UPPER_MASK) | (mMT[kk + 1] & LOWER_MASK);
        mMT[kk] = mMT[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 1u];
    }
    uint32_t y = (mMT[N - 1] & UPPER_MASK) | (mMT[0] & LOWER_MASK);
    mMT[N - 1] = mMT[M - 1] ^ (y >> 1) ^ mag01[y & 1u];
    mMTI = 0;
}

uint32_t MTRand::NextNoAssert()
{
    if (mMTI >= N)
        Regenerate();

    uint32_t y = mMT[mMTI++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= (y >> 18);
    return y & 0x7FFFFFFFu;
}

} // namespace Tando
