/*
 * Answers the effects' questions about the game by passing each on to the rules or, through them,
 * to the play field. Nothing is cached, so an answer reflects the moment of the call. The only
 * state kept here besides the rules pointer is the pair of ribbon flags, which effects set and the
 * board's drawing reads.
 */
#include "Galvor/Rules/RulesEffectHost.h"

#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

// Returns the field's own list, not a copy, so a field must exist and changes to its balls show
// through the reference.
const std::list<SmartPtr<Ball>>& RulesEffectHost::GetBalls()
{
    return mLogic->Field()->Balls();
}

// True only when both the goal pegs and the others are used up, so a level with its goal pegs
// cleared can still answer false.
bool RulesEffectHost::NoZidsLeft()
{
    return mLogic->LeftGoalPegs().empty() && mLogic->LeftOtherPegs().empty();
}

// Raises one flag and leaves the other alone; nothing here lowers them again.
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
    return mLogic->Field()->IsSlowMoSkipStep();
}

int RulesEffectHost::GetUpdateCount()
{
    return mLogic->Field()->Tick();
}

int RulesEffectHost::GetPlayFieldTop()
{
    return mLogic->Field()->BoardRect().mY;
}

// A pointer rather than a reference, so that null can stand for no field.
const std::list<SmartPtr<PhysObj>>* RulesEffectHost::GetObjects()
{
    return mLogic->Field() ? &mLogic->Field()->Objects() : nullptr;
}

// Without a field or its sound manager the sound is dropped, not kept for later.
void RulesEffectHost::QueueSound(int id, int minGap)
{
    if (mLogic->Field() && mLogic->Field()->GetSoundMgr())
        mLogic->Field()->GetSoundMgr()->AddSound(id, minGap);
}

void RulesEffectHost::SetShakeCounter(int count)
{
    if (mLogic->Field())
        mLogic->Field()->ShakeFor(count);
}

TRect<int> RulesEffectHost::GetPlayFieldRect()
{
    return mLogic->Field() ? mLogic->Field()->BoardRect() : TRect<int>(0, 0, 0, 0);
}

// On false the outputs are left untouched, so the caller must test the result before reading them.
bool RulesEffectHost::GetRodPosition(float* x, float* y)
{
    if (!mLogic->Lightning())
        return false;
    *x = static_cast<float>(mLogic->Lightning()->mX);
    *y = mLogic->Lightning()->mY;
    return true;
}

Hole* RulesEffectHost::GetBucket()
{
    return mLogic->Field() ? mLogic->Field()->GetBucket() : nullptr;
}

bool RulesEffectHost::IsLightningActive()
{
    return mLogic->Field() && mLogic->Field()->IsLightningBallActive();
}

bool RulesEffectHost::IsFeverStarted()
{
    return mLogic->InFever();
}

float RulesEffectHost::GetGravity()
{
    return mLogic->Field()->GetGravity();
}

EffectMgr* RulesEffectHost::GetEffectMgr()
{
    return mLogic->Field() ? mLogic->Field()->GetEffectMgr() : nullptr;
}

bool RulesEffectHost::ShowsBackground()
{
    return mLogic->Field() && mLogic->Field()->ShowsBackground();
}

Image* RulesEffectHost::GetBackgroundImage()
{
    return mLogic->Field() ? mLogic->Field()->GetBackgroundImage() : nullptr;
}

// Both centre outputs are written on either path; without a field they and the zoom are zero.
float RulesEffectHost::GetZoom(float* centreX, float* centreY)
{
    if (!mLogic->Field()) {
        *centreX = *centreY = 0.0f;
        return 0.0f;
    }
    *centreX = mLogic->Field()->ZoomCenterX();
    *centreY = mLogic->Field()->ZoomCenterY();
    return mLogic->Field()->ZoomAmount();
}

BallDrawContext RulesEffectHost::BallDrawing()
{
    return mLogic->Field()->BallDrawing();
}

} // namespace Tando
