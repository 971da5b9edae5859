#include "Galvor/Board/Board.h"

#include <algorithm>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/App/PlayerInfo.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/SlotMachineDialog.h"
#include "Galvor/Board/SoundMgr.h"
#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

Board::Board(GalvorApp* app)
    : mApp(app),
      mBoardRect((800 - 650) / 2, 600 - 560, 650, 560)
{
    mCharacterMgr = app ? app->mCharacterMgr : nullptr;
    mCollisionMgr = new CollisionMgr();
    mEffectMgr = new EffectMgr();
    mFloatingTextMgr = new FloatingTextMgr();
    mInterfaceMgr = new InterfaceMgr(this);
    mSoundMgr = new SoundMgr();
    mAIMgr = new AIMgr(this);
    mGun = new Gun(this);
    mGun->SetPos(static_cast<float>(400 - mBoardRect.mX), static_cast<float>(70 - mBoardRect.mY));
    mGun->CalcPoints();
    mLogicMgr = new LogicMgr(this);
    mDial = new DialObj();
}

Board::~Board()
{
    for (SlotMachineDialog* dialog : mSlotMachineDialogs)
        delete dialog;
    mSlotMachineDialogs.clear();
    // The rules hold references to the objects; the collision manager holds
    // raw pointers, so it lets go before the objects die.
    delete mLogicMgr;
    mLogicMgr = nullptr;
    mCollisionMgr->Clear();
    mBalls.clear();
    mObjects.clear();
    mGun = nullptr;
    delete mAIMgr;
    delete mSoundMgr;
    delete mInterfaceMgr;
    delete mFloatingTextMgr;
    delete mEffectMgr;
    delete mCollisionMgr;
    delete mDial;
}

void Board::AddObj(PhysObj* obj)
{
    SmartPtr<PhysObj> keep(obj);
    mObjects.push_back(keep);
    mCollisionMgr->AddObj(obj);
    if (obj->mType == PHYSOBJ_TYPE_BALL) {
        Ball* ball = static_cast<Ball*>(obj);
        if (!ball->mIsHatFollower) {
            bool held[2] = {false, false};
            for (SmartPtr<Ball>& other : mBalls) {
                if (other->mBallKey == 0 || other->mBallKey == 1)
                    held[other->mBallKey] = true;
            }
            if (!held[0])
                ball->mBallKey = 0;
            else if (!held[1])
                ball->mBallKey = 1;
        }
        mBalls.push_back(SmartPtr<Ball>(ball));
    }
    obj->AddedToGame();
}

void Board::RemoveObj(PhysObj* obj)
{
    if (!obj)
        return;
    SmartPtr<PhysObj> keep(obj);
    auto ball = std::find(mBalls.begin(), mBalls.end(), obj);
    if (ball != mBalls.end()) {
        SmartPtr<Ball> follower = (*ball)->mHatBall;
        mBalls.erase(ball);
        if (follower)
            RemoveObj(follower.get());
    }
    auto it = std::find(mObjects.begin(), mObjects.end(), obj);
    if (it == mObjects.end())
        return;
    mCollisionMgr->RemoveObj(obj);
    mObjects.erase(it);
}

void Board::KillAllBalls()
{
    std::vector<SmartPtr<Ball>> balls(mBalls.begin(), mBalls.end());
    for (SmartPtr<Ball>& ball : balls) {
        if (!ball->mStationary)
            RemoveObj(ball.get());
    }
}

Hole* Board::GetBucket()
{
    for (SmartPtr<PhysObj>& obj : mObjects) {
        if (obj->mBaseObj && obj->mType == PHYSOBJ_TYPE_HOLE && obj->mId == "freeball")
            return static_cast<Hole*>(obj.get());
    }
    return nullptr;
}

void Board::Reload()
{
    if (!mGun)
        return;
    Ball* ball = new Ball(false);
    if (mLogicMgr && mLogicMgr->mMagicHat)
        ball->SetHat(true, true);
    mGun->Reload(ball);
}

void Board::SetSlowMo(bool on, int rate)
{
    mSlowMo = on;
    mSlowMoRate = rate;
    mSlowMoAccum = 0;
    mSlowMoHold = 0;
    mSlowMoTargetRate = 0;
    mSlowMoTargetStep = 0;
    mSlowMoTimer = 0;
    if (!on && mLogicMgr) {
        mLogicMgr->mFeverSlow = false;
        mLogicMgr->KillSlowMoSound();
    }
}

bool Board::IsLightningBallActive()
{
    for (SmartPtr<Ball>& ball : mBalls) {
        if (ball->mElectrified)
            return true;
    }
    return false;
}

void Board::RunUpdate()
{
    // The field stands still while the Lucky Spin wheel is shown.
    if (UpdateSlotMachineDialog())
        return;
    ++mUpdateCnt;
    int passes = 1;
    if (mReplayFastForward)
        passes = 4;
    else if (mSpeedUpHeld && mLogicMgr->mState != LOGICSTATE_SHOT)
        passes = 8;
    for (int i = 0; i < passes; ++i)
        UpdatePass(i < passes - 1);
}

void Board::UpdatePass(bool inner)
{
    mSlowMoSkip = false;
    if (mSlowMo) {
        if (mSlowMoTimer > 0 && --mSlowMoTimer == 0) {
            SetSlowMo(false, 250);
        } else {
            if (mSlowMoHold > 0) {
                --mSlowMoHold;
            } else if (mSlowMoTargetRate != 0) {
                if (mSlowMoRate < mSlowMoTargetRate)
                    mSlowMoRate = std::min(mSlowMoRate + mSlowMoTargetStep, mSlowMoTargetRate);
                else if (mSlowMoRate > mSlowMoTargetRate)
                    mSlowMoRate = std::max(mSlowMoRate - mSlowMoTargetStep, mSlowMoTargetRate);
            } else {
                mSlowMoRate += 20;
                if (mSlowMoRate >= 900 && mSlowMoRate <= 919 && mLogicMgr->mNoTapThisTurn)
                    mLogicMgr->DoFeverMissed();
            }
            if (mSlowMo && mSlowMoTargetRate == 0 && mSlowMoRate > 999) {
                SetSlowMo(false, 250);
            } else if (mSlowMo) {
                mSlowMoAccum += mSlowMoRate;
                if (mSlowMoAccum >= 1000)
                    mSlowMoAccum -= 1000;
                else
                    mSlowMoSkip = true;
            }
        }
    }
    mLogicMgr->Update();
    mEffectMgr->Update();
    mSoundMgr->Update();
    mFloatingTextMgr->Update();
    mInterfaceMgr->Update();
    if (mLogicMgr->mState != LOGICSTATE_ZENSHOT)
        UpdateObjects(inner);
}

void Board::UpdateObjects(bool inner)
{
    std::vector<PhysObj*> objects;
    objects.reserve(mObjects.size());
    for (SmartPtr<PhysObj>& obj : mObjects)
        objects.push_back(obj.get());
    PhysObj::mSlowMoPending = mSlowMo;
    for (PhysObj* obj : objects)
        obj->Update();
    PhysObj::mSlowMoPending = false;
    if (inner && mLogicMgr->mState != LOGICSTATE_SHOT)
        return;
    if (mGun)
        mGun->Update();
    mCollisionMgr->Update(true);
    PhysObj::mNotifyCollisionFunc = nullptr;
    PhysObj::mNotifyCollisionData = nullptr;
    std::vector<SmartPtr<Ball>> balls(mBalls.begin(), mBalls.end());
    const float w = static_cast<float>(mBoardRect.mWidth);
    const float h = static_cast<float>(mBoardRect.mHeight);
    for (SmartPtr<Ball>& ball : balls) {
        if (!ball->mMoved)
            ball->DoNonCollideUpdate();
        // A ball marked to wrap that falls out of the bottom comes back at
        // the top with the rules' next update, however fast it fell (one
        // update moves it far less than 100).
        const bool wraps = ball->mWrapPending && ball->mY > h && ball->mY < h + 100.0f;
        if (!wraps && (ball->mX < -10.0f || ball->mX > w + 10.0f || ball->mY < -10.0f || ball->mY > h + 10.0f))
            RemoveObj(ball.get());
    }
    if (mSlowMo) {
        const float fraction = static_cast<float>(mSlowMoRate) / 1000.0f;
        for (SmartPtr<PhysObj>& obj : mObjects)
            obj->UpdateSlowMo(fraction);
    }
    mLogicMgr->CheckCollisions();
}

void Board::DoStageDialog(bool slide)
{
    ++mStageDialogs;
    mDialogSlid = slide;
    mDialogUp = true;
}

void Board::DoCharacterDialog(bool slide)
{
    ++mCharacterDialogs;
    mDialogSlid = slide;
    mDialogUp = true;
}

void Board::ShowEndLevelDialog()
{
    mEndLevelDialogShown = true;
    if (mGameMode == 3 && mApp && mApp->mCurProfile)
        mApp->mCurProfile->mFirstDuel = false;
}

void Board::DoSlotMachineDialog(Ball* ball, PhysObj* zid)
{
    SlotMachineDialog* dialog = new SlotMachineDialog(this);
    dialog->mContext = mLogicMgr->mSlotMachineContext;
    dialog->mBall = ball;
    dialog->mZid = zid;
    mSlotMachineDialogs.push_back(dialog);
    if (mSlotMachineDialogs.size() == 1)
        dialog->Init(ball, zid);
}

void Board::RemoveSlotMachineDialog()
{
    if (!mSlotMachineDialogs.empty())
        mSlotMachineDialogs.front()->mShown = false;
}

void Board::Pause(bool pause)
{
    if (pause)
        ++mPauseCount;
    else if (mPauseCount > 0)
        --mPauseCount;
}

bool Board::UpdateSlotMachineDialog()
{
    if (mSlotMachineDialogs.empty())
        return false;
    SlotMachineDialog* dialog = mSlotMachineDialogs.front();
    dialog->Update();
    if (!dialog->IsShown()) {
        mSlotMachineDialogs.pop_front();
        delete dialog;
        if (!mSlotMachineDialogs.empty()) {
            SlotMachineDialog* next = mSlotMachineDialogs.front();
            next->Init(next->mBall.get(), next->mZid.get());
        }
    }
    return true;
}

} // namespace Tando
