#include "Galvor/Board/SlotMachineDialog.h"

#include <cmath>

namespace Tando {

namespace {

// Degrees per update at the start of a spin and the slow-down per update.
const float SPIN_MIN_SPEED = 20.0f;
const float SPIN_SPEED_RANGE = 15.0f;
const float SPIN_DECAY = 0.985f;
const float SPIN_STOP_SPEED = 0.05f;

} // namespace

SlotMachineDialog::SlotMachineDialog(LogicMgr* logic, Ball* ball, PhysObj* zid, uint32_t seed)
    : mLogic(logic),
      mBall(ball),
      mZid(zid),
      mContext(logic->mSlotMachineContext),
      mRand(seed)
{
}

template <class Fn>
void SlotMachineDialog::InContext(Fn fn)
{
    const int saved = mLogic->mSlotMachineContext;
    mLogic->mSlotMachineContext = mContext;
    fn();
    mLogic->mSlotMachineContext = saved;
}

void SlotMachineDialog::Init()
{
    InContext([this] { mShownPower = mLogic->GetSlotMachinePowerup(); });
    std::uniform_real_distribution<float> start(0.0f, 360.0f);
    std::uniform_real_distribution<float> speed(0.0f, SPIN_SPEED_RANGE);
    mAngle = start(mRand);
    mSpeed = SPIN_MIN_SPEED + speed(mRand);
}

void SlotMachineDialog::Update()
{
    if (mClosed)
        return;
    if (!mStopped) {
        mAngle = std::fmod(mAngle + mSpeed, 360.0f);
        mSpeed *= SPIN_DECAY;
        if (mSpeed < SPIN_STOP_SPEED)
            StopAt(mAngle);
        return;
    }
    if (--mCloseCountdown > 0)
        return;
    mClosed = true;
    if (mBall && mZid)
        InContext([this] { mLogic->FinishSlotMachine(mBall.get(), mZid.get()); });
}

void SlotMachineDialog::Tap()
{
    while (!mStopped) {
        mAngle = std::fmod(mAngle + mSpeed, 360.0f);
        mSpeed *= SPIN_DECAY;
        if (mSpeed < SPIN_STOP_SPEED)
            StopAt(mAngle);
    }
}

void SlotMachineDialog::StopAt(float degrees)
{
    if (mStopped)
        return;
    mStopped = true;
    mAngle = degrees;
    mSpeed = 0.0f;
    mResult = ResultOfSegment(SegmentAt(degrees));
    mCloseCountdown = CLOSE_DELAY;
    InContext([this] { mLogic->DoSlotMachineResult(mResult, mBall.get()); });
}

int SlotMachineDialog::SegmentAt(float degrees)
{
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f)
        a += 360.0f;
    if (a >= 315.0f || a < 45.0f)
        return 0;
    if (a < 135.0f)
        return 1;
    if (a < 225.0f)
        return 2;
    return 3;
}

int SlotMachineDialog::ResultOfSegment(int segment)
{
    static const int RESULTS[4] = {2, 1, 0, 3};
    return segment >= 0 && segment < 4 ? RESULTS[segment] : 1;
}

} // namespace Tando
