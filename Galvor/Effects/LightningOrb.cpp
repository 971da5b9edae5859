#include "Galvor/Effects/LightningOrb.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

void LightningOrb::Reset()
{
    mState = 0;
    mStateCounter = 0;
    mPulseCounter = 0;
    mRingCounter = 0;
    mRingTimers.clear();
}

void LightningOrb::Update()
{
    ++mStateCounter;
    if (mState == STATE_ZAP && mStateCounter >= ZAP_UPDATES) {
        mState = 0;
        mStateCounter = 0;
    }
    Board* board = mLogic ? mLogic->mBoard : nullptr;
    Hole* bucket = board ? board->GetBucket() : nullptr;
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
    if (!hole) {
        Board* board = mLogic ? mLogic->mBoard : nullptr;
        hole = board ? board->GetBucket() : nullptr;
    }
    return hole ? static_cast<int>(hole->GetXPos()) : mX;
}

} // namespace Tando
