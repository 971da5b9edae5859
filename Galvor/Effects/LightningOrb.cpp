#include "Galvor/Effects/LightningOrb.h"

#include "Galvor/Objects/Hole.h"

namespace Tando {

void LightningOrb::Reset()
{
    mState = 0;
    mStateCounter = 0;
    mPulseCounter = 0;
    mRingCounter = 0;
    mRingTimers.clear();
}

void LightningOrb::Update(Hole* bucket)
{
    ++mStateCounter;
    if (mState == STATE_ZAP && mStateCounter >= ZAP_UPDATES) {
        mState = 0;
        mStateCounter = 0;
    }
    if (!bucket)
        return;
    mBaseX = GetPosX(0, 0, bucket);
    mBaseY = bucket->GetYPos() - REST_HEIGHT;
    mRestY = mBaseY;
    mTopY = mBaseY;
    mX = mBaseX;
    mY = mBaseY;
}

int LightningOrb::GetPosX(int, int, Hole* hole)
{
    return hole ? static_cast<int>(hole->GetXPos()) : mX;
}

} // namespace Tando
