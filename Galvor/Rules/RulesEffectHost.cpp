#include "Galvor/Rules/RulesEffectHost.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

const std::list<SmartPtr<Ball>>& RulesEffectHost::GetBalls()
{
    return mLogic->mBoard->mBalls;
}

bool RulesEffectHost::NoZidsLeft()
{
    return mLogic->mGoalPegsLeft.empty() && mLogic->mOtherPegsLeft.empty();
}

void RulesEffectHost::SetRibbonShown(bool aced)
{
    if (aced)
        mAcedRibbonShown = true;
    else
        mBlueRibbonShown = true;
}

Effect* RulesEffectHost::AddBlueRibbonNow()
{
    return mLogic->AddEndReward(LogicMgr::ENDREWARD_CLEARED, true);
}

bool RulesEffectHost::IsSlowMoSkipStep()
{
    return mLogic->mBoard->mSlowMoSkip;
}

int RulesEffectHost::GetUpdateCount()
{
    return mLogic->mBoard->mTick;
}

int RulesEffectHost::GetPlayFieldTop()
{
    return mLogic->mBoard->mBoardRect.mY;
}

} // namespace Tando
