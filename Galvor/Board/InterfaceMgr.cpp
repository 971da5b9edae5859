#include "Galvor/Board/InterfaceMgr.h"

#include <algorithm>

#include "Galvor/Board/Board.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

void InterfaceMgr::LoadGun()
{
    LogicMgr* logic = mBoard ? mBoard->mLogicMgr : nullptr;
    if (mNumBalls <= 0) {
        if (logic)
            logic->mGunLoadState = 2;
        return;
    }
    --mNumBalls;
    mLoadPending = true;
    mAnimLeft = std::max(mAnimLeft, LOAD_TIME);
}

void InterfaceMgr::SetNumBalls(int n)
{
    mNumBalls = std::max(n, 0);
    mAnimLeft = 0;
    if (mLoadPending) {
        mLoadPending = false;
        if (mBoard && mBoard->mLogicMgr)
            mBoard->mLogicMgr->mGunLoadState = 2;
    }
}

void InterfaceMgr::AddTopBalls(int n)
{
    if (n <= 0)
        return;
    mNumBalls += n;
    mAnimLeft = std::max(mAnimLeft, DROP_TIME);
}

void InterfaceMgr::AddBottomBall(int delay)
{
    ++mNumBalls;
    mAnimLeft = std::max(mAnimLeft, delay + DROP_TIME);
}

void InterfaceMgr::SettleDown()
{
    if (mBoard && mBoard->mLogicMgr) {
        mShownScore[0] = mBoard->mLogicMgr->mScore[0];
        mShownScore[1] = mBoard->mLogicMgr->mScore[1];
    }
    mScoreDelay = 0;
}

bool InterfaceMgr::IsScoreAccurate() const
{
    if (!mBoard || !mBoard->mLogicMgr)
        return true;
    return mShownScore[0] == mBoard->mLogicMgr->mScore[0] && mShownScore[1] == mBoard->mLogicMgr->mScore[1];
}

void InterfaceMgr::AddScoreUpdateDelay(int n)
{
    mScoreDelay = std::max(mScoreDelay, n);
}

void InterfaceMgr::BeginShot()
{
    if (mBoard && mBoard->mLogicMgr)
        mShotStartGoalsHit = 25 - mBoard->mLogicMgr->GetGoalPegsLeft();
}

void InterfaceMgr::Update()
{
    if (mAnimLeft > 0 && --mAnimLeft == 0 && mLoadPending) {
        mLoadPending = false;
        if (mBoard && mBoard->mLogicMgr && mBoard->mLogicMgr->mGunLoadState == 1)
            mBoard->mLogicMgr->mGunLoadState = 2;
    }
    if (mScoreDelay > 0) {
        --mScoreDelay;
        return;
    }
    // The display counts at most 1000 points per update toward each score.
    if (mBoard && mBoard->mLogicMgr) {
        for (int p = 0; p < 2; ++p) {
            const int target = mBoard->mLogicMgr->mScore[p];
            const int diff = target - mShownScore[p];
            mShownScore[p] += std::clamp(diff, -1000, 1000);
        }
    }
}

} // namespace Tando
