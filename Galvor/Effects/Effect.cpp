#include "Galvor/Effects/Effect.h"

namespace Tando {

bool Effect::Update()
{
    if (mTick < 0) {
        // Held back one update by its maker.
        mTick = 0;
        return true;
    }
    ++mTick;
    mX += mVelX;
    mY += mVelY;
    mVelY += mGravity;
    if (mType == EFFECT_COIN_FLIP && mAngle >= 0) {
        mAngle += 9;
        // Lands on the winning face at 1440 degrees (four turns), on the
        // losing one half a turn later; landed shows as a negative angle.
        const int landAt = mVariant != 0 ? 1440 : 1620;
        if (mAngle >= landAt)
            mAngle = -1 - (mVariant != 0 ? 0 : 180);
    }
    return mTick < mEndTick;
}

} // namespace Tando
