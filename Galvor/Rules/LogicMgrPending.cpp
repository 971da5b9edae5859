// The least form of the rules' operations that the level intro and end, the
// style shots, the level outcome, the powers, the fever finale, the bucket
// control, the zid assignment, the touch input, the texts, the drawing, the
// save state and the computer opponent will fill in. Each does what a plain
// turn of a level needs and no more; replace it with the whole operation.

#include <cmath>

#include "DataLib/DataCommon.h"
#include "Galvor/App/TrophyInfo.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/SoundMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"

namespace Tando {

// ---- level intro and end ----

void LogicMgr::BeginInitLevel()
{
    if (mPegs.empty())
        return;
    SetState(LOGICSTATE_INITLEVEL);
    for (SmartPtr<PhysObj>& peg : mPegs)
        peg->mVisible = false;
    mStyleTextId = 0;
    mFreeBallTextId = 0;
    mScoreTextId = 0;
    mTurnTextId = 0;
}

void LogicMgr::UpdateInitLevel()
{
    // One zid appears per update; the dialogs of the intro are left out.
    for (SmartPtr<PhysObj>& peg : mPegs) {
        if (peg->mCollidable && !peg->mVisible) {
            peg->mVisible = true;
            if (peg->mZidInfo && peg->mZidInfo->mZidType != ZIDTYPE_NORMAL)
                peg->mZidInfo->DoFlash(1);
            return;
        }
    }
    CheckDoCharacterDialog();
}

void LogicMgr::CheckDoCharacterDialog()
{
    mIntroSkipped = false;
    FinishInitLevel();
}

void LogicMgr::UpdateCharacterDialog()
{
    FinishInitLevel();
}

void LogicMgr::FinishInitLevel()
{
    FinishInitLevelText();
    BeginTurn(false);
}

void LogicMgr::SpeedTransition()
{
    if (mState != LOGICSTATE_INITLEVEL)
        return;
    mIntroSkipped = true;
    for (SmartPtr<PhysObj>& peg : mPegs) {
        if (peg->mCollidable) {
            peg->mVisible = true;
            if (peg->mZidInfo)
                peg->mZidInfo->mFlashCounter = 0;
        }
    }
}

void LogicMgr::DoLevelDone()
{
    SetState(LOGICSTATE_LEVELDONE);
    if (!mReplaying)
        mBoard->DoLevelDone();
}

void LogicMgr::UpdateLevelDone() {}

// ---- level outcome ----

bool LogicMgr::ClearedLevel(bool strict)
{
    TrophyInfo* trophy = mBoard->mTrophy;
    if (mBoard->mGameMode == 4 && trophy && (!strict || !trophy->mNoForceWin) && !mDuel &&
        mBoard->IsCurTrophyBeaten(false))
        return true;
    if (mClearAll)
        return mGoalPegsLeft.empty() && mOtherPegsLeft.empty();
    return mGoalPegsLeft.empty();
}

bool LogicMgr::BeatLevel()
{
    if (mDuel)
        return mScore[0] > mScore[1];
    if (mClearAll)
        return mGoalPegsLeft.empty() && mOtherPegsLeft.empty();
    return mGoalPegsLeft.empty();
}

// ---- powers ----

void LogicMgr::DoChainLightning(Ball*, PhysObj*) {}

void LogicMgr::UpdateWrapAroundBall() {}

void LogicMgr::DoWrapAround(Ball* ball)
{
    mBoard->RemoveObj(ball);
}

void LogicMgr::FlipperClick(bool) {}

void LogicMgr::CheckDoFlippers() {}

// ---- zid assignment: the level's own kinds stand ----

void LogicMgr::MakeGoalPegs()
{
    for (SmartPtr<PhysObj>& obj : mBoard->mObjects) {
        if (!obj->mZidInfo)
            continue;
        mPegs.push_back(obj);
        if (obj->mZidInfo->mZidType == ZIDTYPE_GOAL)
            mGoalPegsLeft.insert(obj);
        else
            mOtherPegsLeft.insert(obj);
    }
}

void LogicMgr::MakeScoreZid() {}

void LogicMgr::MakePowerupZid() {}

// ---- touch input and aiming ----

bool LogicMgr::MouseDown(int x, int y, int clickCount, bool replayed, bool automatic)
{
    mAimX = x;
    mAimY = y;
    if (mReplaying && !replayed)
        return true;
    if (mReplaying)
        automatic = true;
    if (!mReplaying && mState == LOGICSTATE_SHOT)
        mClickLog.emplace_back(mStateFrame - (automatic ? 1 : 0), false, clickCount < 0);
    if (clickCount > 0) {
        if (mState == LOGICSTATE_PRESHOT && !IsComputerTurn()) {
            if (mGunLoadState == 0) {
                mFireRequested = true;
                mBoard->mFireHint = 0;
            }
            return true;
        }
        if (mState != LOGICSTATE_SHOT) {
            SpeedTransition();
            return true;
        }
        if (!mReplaying)
            mNoTapThisTurn = false;
        mShotTouchHeld = true;
    }
    return true;
}

bool LogicMgr::MouseUp(int, int, int clickCount, bool automatic)
{
    if (mReplaying)
        automatic = true;
    if (!mReplaying && mState == LOGICSTATE_SHOT)
        mClickLog.emplace_back(mStateFrame - (automatic ? 1 : 0), true, clickCount < 0);
    if (clickCount > 0)
        mShotTouchHeld = false;
    return true;
}

bool LogicMgr::MouseDrag(int x, int y)
{
    if (mTapDelay != 0 || IsComputerTurn() || (x == mAimX && y == mAimY))
        return true;
    return MouseMove(x, y);
}

bool LogicMgr::MouseMove(int x, int y)
{
    if (mState == LOGICSTATE_NONE || mTapDelay != 0 || IsComputerTurn())
        return true;
    mAimX = x;
    mAimY = y;
    mWheelStep = GetBaseMouseWheelMove();
    mAimPointChanged = true;
    return true;
}

bool LogicMgr::MouseWheel(float)
{
    return true;
}

bool LogicMgr::WantTapsAnywhere()
{
    return mEndRewardWait;
}

void LogicMgr::CalcGunAngle(bool apply)
{
    if (mState == LOGICSTATE_ZENSHOT || mFirePending)
        return;
    mAimPointChanged = false;
    Gun* gun = mBoard->mGun.get();
    if (!gun) {
        mAimAngle = 0.0f;
        return;
    }
    const float gx = gun->mCenterX;
    const float gy = gun->mCenterY;
    const float px = static_cast<float>(mAimX - mBoard->mBoardRect.mX);
    const float py = static_cast<float>(mAimY - mBoard->mBoardRect.mY);
    float a = StableAtan2(gy - py, px - gx);
    const float vx = px - gx;
    const float vy = py - gy;
    float lead = std::fabs(StableAtan2(vx, vy)) * (vx * vx + vy * vy) * 0.0000013f;
    if (lead > 1.0f)
        lead = 1.0f;
    if (vx < 0.0f)
        lead = -lead;
    a += lead;
    SetGunAngle(a);
    if (apply)
        gun->SetAngle(mAimAngle, false);
}

void LogicMgr::SetGunAngle(float radians)
{
    float a = GetCanonicalAngleRad(radians);
    const float c = 85.5f;
    const float lo = (90.0f - c) * 3.1415927f / 180.0f;
    const float hi = (90.0f + c) * 3.1415927f / 180.0f;
    if (lo < a && a < hi)
        a = a > (lo + hi) / 2.0f ? hi : lo;
    mAimAngle = a;
}

float GetBaseMouseWheelMove()
{
    return 0.1f;
}

// ---- texts ----

FloatingText* LogicMgr::AddStandardText(const std::string& text, float x, float y, int font)
{
    FloatingText* t = mBoard->mFloatingTextMgr->AddText();
    t->mX = x;
    t->mY = y;
    t->mFontId = font < 0 ? 6 : font;
    t->mColor = 0xffff00;
    t->mVelY = -0.1f;
    t->mDuration = 100;
    t->mLayer = 1;
    t->mHAlign = 0;
    t->mVAlign = 0;
    t->mShadowColor = 0;
    t->SetText(text);
    return t;
}

void LogicMgr::AvoidSides(FloatingText*) {}

void LogicMgr::DoBeginTurnText() {}

void LogicMgr::DoBeginTurnTip(int) {}

void LogicMgr::FinishInitLevelText() {}

// ---- drawing ----

void LogicMgr::CalcCornerDisplay() {}

// ---- the computer opponent's shots ----

void LogicMgr::UpdateZenShot()
{
    // Without the search the zen shot fires along the current aim.
    Gun* gun = mBoard->mGun.get();
    if (!gun || !gun->CanFire())
        return;
    SmartPtr<Ball> ball = gun->Fire(true);
    mBoard->AddObj(ball.get());
    mFirePending = false;
    BeginShot(true);
}

bool LogicMgr::CheckDoStealthHelperShot()
{
    return false;
}

} // namespace Tando
