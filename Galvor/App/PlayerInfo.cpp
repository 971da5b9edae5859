/*
 * Keeps 64 tip flags as bits of one mask.
 */
#include "Galvor/App/PlayerInfo.h"

namespace Tando {

bool PlayerInfo::IsTipSet(int n) const
{
    if (n < 0 || n >= 64)
        return false;
    return (mTipMask >> n) & 1u;
}

bool PlayerInfo::SetTip(int n)
{
    if (n < 0 || n >= 64 || IsTipSet(n))
        return false;
    // The 64-bit one keeps shifts past 31 defined.
    mTipMask |= uint64_t(1) << n;
    mChanged = true;
    return true;
}

} // namespace Tando
