#include "Galvor/Rules/RulesEffectHost.h"

#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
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
    return mLogic->mBoard->IsSlowMoSkipStep();
}

int RulesEffectHost::GetUpdateCount()
{
    return mLogic->mBoard->mTick;
}

int RulesEffectHost::GetPlayFieldTop()
{
    return mLogic->mBoard->BoardRect().mY;
}

const std::list<SmartPtr<PhysObj>>* RulesEffectHost::GetObjects()
{
    return mLogic->mBoard ? &mLogic->mBoard->mObjects : nullptr;
}

void RulesEffectHost::QueueSound(int id, int minGap)
{
    if (mLogic->mBoard && mLogic->mBoard->GetSoundMgr())
        mLogic->mBoard->GetSoundMgr()->AddSound(id, minGap);
}

void RulesEffectHost::SetShakeCounter(int count)
{
    if (mLogic->mBoard)
        mLogic->mBoard->ShakeFor(count);
}

TRect<int> RulesEffectHost::GetPlayFieldRect()
{
    return mLogic->mBoard ? mLogic->mBoard->BoardRect() : TRect<int>(0, 0, 0, 0);
}

bool RulesEffectHost::GetRodPosition(float* x, float* y)
{
    if (!mLogic->mLightningOrb)
        return false;
    *x = static_cast<float>(mLogic->mLightningOrb->mX);
    *y = mLogic->mLightningOrb->mY;
    return true;
}

Hole* RulesEffectHost::GetBucket()
{
    return mLogic->mBoard ? mLogic->mBoard->GetBucket() : nullptr;
}

bool RulesEffectHost::IsLightningActive()
{
    return mLogic->mBoard && mLogic->mBoard->IsLightningBallActive();
}

bool RulesEffectHost::IsFeverStarted()
{
    return mLogic->mFever;
}

float RulesEffectHost::GetGravity()
{
    return mLogic->mBoard->GetGravity();
}

EffectMgr* RulesEffectHost::GetEffectMgr()
{
    return mLogic->mBoard ? mLogic->mBoard->GetEffectMgr() : nullptr;
}

bool RulesEffectHost::ShowsBackground()
{
    return mLogic->mBoard && mLogic->mBoard->mShowBackground;
}

Image* RulesEffectHost::GetBackgroundImage()
{
    return mLogic->mBoard ? mLogic->mBoard->GetBackgroundImage() : nullptr;
}

float RulesEffectHost::GetZoom(float* centreX, float* centreY)
{
    if (!mLogic->mBoard) {
        *centreX = *centreY = 0.0f;
        return 0.0f;
    }
    *centreX = mLogic->mBoard->mZoomCenterX;
    *centreY = mLogic->mBoard->mZoomCenterY;
    return mLogic->mBoard->mZoomAmount;
}

} // namespace Tando
