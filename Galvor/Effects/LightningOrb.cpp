#include "Galvor/Effects/LightningOrb.h"

namespace Tando {

void LightningOrb::Reset()
{
    mState = 0;
    mStateCounter = 0;
    mPulseCounter = 0;
    mRingCounter = 0;
    mRingTimers.clear();
}

} // namespace Tando
