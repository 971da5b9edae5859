// Touch input of the rules: what a tap means in each turn state, the aim
// point turned into a launcher angle, the wheel and dial, and the log of a
// shot's taps that replays feed back.

#include <cmath>
#include <vector>

#include "DataLib/DataCommon.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

const float DEG_TO_RAD = 0.01745329f;
// Error given to an angle that cannot reach the point. It is also the starting value of the search
// in CalcGunAngle, so such an angle never replaces the first guess.
const float NO_FIT = 1000000.0f;

// Screen pixels to design units (600 high), truncated towards zero.
int ToDesign(int v)
{
    // A height that is not known yet counts as 600, which maps pixels one to one and avoids a
    // division by zero. At 1200 a pixel position of 301 becomes 150.
    const int h = Tando::PhysicalDisplayHeight() > 0 ? Tando::PhysicalDisplayHeight() : 600;
    return static_cast<int>(static_cast<double>(v) * 600.0 / static_cast<double>(h));
}

// Ends an end-reward effect 20 ticks from now.
void EndSoon(Effect* effect)
{
    effect->mEndTick = effect->mTick + 20;
}

// How long the one-ball-at-a-time notice stays (updates).
constexpr int INPUT_ONE_BALL_TEXT_DURATION = 200;
// Touch aiming pauses this long after the wheel turned the launcher
// (updates).
constexpr int INPUT_WHEEL_TAP_DELAY = 30;

} // namespace

// Degrees the launcher turns for each unit of wheel movement. MouseWheel converts the product to
// radians.
float GetBaseMouseWheelMove()
{
    return 0.1f;
}

// Stores the aim point first, even for a press that is then ignored, and sorts the press by turn
// state. Flippers are tried before the time bomb, so with both active the flippers take the press.
bool LogicMgr::MouseDown(int x, int y, int clickCount, bool replayed, bool automatic)
{
    mAimX = ToDesign(x);
    mAimY = ToDesign(y);
    if (clickCount < 0 && mState != LOGICSTATE_INITLEVEL) {
        CalcCornerDisplay();
        return false;
    }
    // During a replay live taps are swallowed and only those fed from the log act. They count as
    // automatic, which lets them through on the computer's turn.
    if (mReplaying && !replayed)
        return true;
    if (mReplaying)
        automatic = true;

    // UpdateLevelDone keeps setting the frame back to 0 while an end reward waits. Moving it to
    // LEVEL_DONE_WAIT is what releases that hold, and the effects on show are then told to end
    // soon.
    if (mState == LOGICSTATE_LEVELDONE && mEndRewardWait && mStateFrame < LEVEL_DONE_WAIT) {
        mStateFrame = LEVEL_DONE_WAIT;
        mBoard->GetFloatingTextMgr()->EraseText(mTurnTextId);
        mTurnTextId = 0;
        EffectMgr* effects = mBoard->GetEffectMgr();
        // What follows the rewards is the game's flow's to open; a screen it
        // puts up over them keeps them.
        if (mBoard->EndRewardsTapped(effects->GetEffectByType(Ribbon) != nullptr,
                                     effects->GetEffectByType(MasterBadge) != nullptr))
            return true;
        PlayHost* host = mBoard->GetHost();
        if ((host ? host->LevelPack() : 0) == 0) {
            if (Effect* ribbon = effects->GetEffectByType(Ribbon)) {
                // The work goes on with the pointer SetPriority returns, not with the one passed
                // in.
                ribbon = effects->SetPriority(ribbon, 2);
                EndSoon(ribbon);
            }
            if (Effect* badge = effects->GetEffectByType(MasterBadge))
                EndSoon(badge);
            return true;
        }
        std::vector<Effect*> ribbons;
        effects->GetEffectsByType(ribbons, Ribbon);
        for (Effect* ribbon : ribbons) {
            ribbon = effects->SetPriority(ribbon, 2);
            EndSoon(ribbon);
            if (ribbons.size() == 2 && ribbon->mVariant == 1)
                ribbon->mMode = -1;
        }
        if (Effect* badge = effects->GetEffectByType(MasterBadge))
            EndSoon(badge);
        return true;
    }

    // A press is logged before it is judged; the branches that refuse it
    // take it back out.
    bool logged = false;
    if (!mReplaying && mState == LOGICSTATE_SHOT) {
        // An automatic press is stamped one frame back: at frame 120 it is logged as 119, a
        // player's press as 120. MouseUp does the same, so the length of a hold is kept.
        mClickLog.emplace_back(mStateFrame - (automatic ? 1 : 0), false, clickCount < 0);
        logged = true;
    }

    if (clickCount > 0) {
        if (mState == LOGICSTATE_PRESHOT && !IsComputerTurn()) {
            if (mGunLoadState == 0) {
                mFireRequested = true;
                mBoard->ShowFireHint(false);
            } else if (!mReplaying && !automatic) {
                // A player who aimed while the ball was still rolling in
                // fires as soon as it is loaded, not never.
                mFireWhenLoaded = true;
            }
            return true;
        }
        if (mState != LOGICSTATE_SHOT) {
            if (logged)
                mClickLog.pop_back();
            // Acts during the level intro only. In other states SpeedTransition returns at once
            // and the press has no further effect.
            SpeedTransition();
            return true;
        }
        // This is tested before the computer's turn is, so a player may cut slow motion short even
        // while the computer plays. DoFever later reads mNoTapThisTurn to choose between a slow
        // and a full-speed finale.
        if (mBoard->IsSlowMo()) {
            if (!mReplaying) {
                mNoTapThisTurn = false;
                if (mBoard->SlowMoHold() > 0)
                    mBoard->HoldSlowMo(1);
            }
        } else if (IsComputerTurn() && !automatic) {
            if (logged)
                mClickLog.pop_back();
            return true;
        }
        if (mShowFlipHint) {
            mShowFlipHint = false;
            PlayerInfo* profile = mBoard->GetHost() ? mBoard->GetHost()->Profile() : nullptr;
            // The counter stops at 100: a profile at 99 is raised once more and then left alone.
            // Replayed taps do not count.
            if (!mReplaying && profile && profile->mFlipperTapCount <= 99) {
                profile->mFlipperTapCount += 1;
                profile->mChanged = true;
            }
        }
        // MouseUp drops the blades only if this flag was set, so a release without a press during
        // the shot moves nothing.
        mShotTouchHeld = true;
    }

    if (HasPowerTurns(POWERUP_FLIPPERS)) {
        FlipperClick(true);
        return true;
    }
    if (mState == LOGICSTATE_SHOT && HasPowerTurns(POWERUP_TIMEBOMB)) {
        DoTimeBomb();
        return true;
    }
    // Without a host the level counts as 0, so the notice for beginners can appear there too.
    const int maxLevel = mBoard->GetHost() ? mBoard->GetHost()->FurthestLevel() : 0;
    if (mState == LOGICSTATE_SHOT && maxLevel == 0 && clickCount > 0 && !mFever && !mBoard->IsSlowMo()) {
        // A text that is still showing blocks a second one, so repeated taps do not stack notices.
        // The refusal sound is requested for each tap all the same.
        if (!mBoard->GetFloatingTextMgr()->GetTextById(mTurnTextId)) {
            Gun* gun = mBoard->GetGun();
            const float gx = gun ? gun->mCenterX : 0.0f;
            const float gy = gun ? gun->mCenterY : 0.0f;
            FloatingText* t =
                AddStandardText(RulesTextNarrow(554, L"You can only fire ^00FF00^one ball^oldclr^ at a time!^oldclr^"),
                                gx, gy + 130.0f, 6);
            t->mColor = 0xffffff;
            t->mVelX = 0.0f;
            t->mVelY = 0.0f;
            t->mDuration = INPUT_ONE_BALL_TEXT_DURATION;
            t->mFadeInTicks = TEXT_FADE_QUICK;
            t->mFadeOutTicks = TEXT_FADE_SLOW;
            t->mBackShade = true;
            mTurnTextId = t->mId;
        }
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_COINSPIN_NO, 5);
    }
    return true;
}

bool LogicMgr::MouseUp(int, int, int clickCount, bool automatic)
{
    if (mReplaying)
        automatic = true;
    bool logged = false;
    if (!mReplaying && mState == LOGICSTATE_SHOT) {
        mClickLog.emplace_back(mStateFrame - (automatic ? 1 : 0), true, clickCount < 0);
        logged = true;
    }
    // The old value is read before the flag is cleared, because the flipper test below still needs
    // it.
    const bool wasHeld = mShotTouchHeld;
    if (clickCount > 0)
        mShotTouchHeld = false;
    if (IsComputerTurn() && !automatic) {
        if (logged)
            mClickLog.pop_back();
        return true;
    }
    if (HasPowerTurns(POWERUP_FLIPPERS) && clickCount > 0 && wasHeld)
        FlipperClick(false);
    CalcCornerDisplay();
    return true;
}

// An unchanged point is ignored, so a finger resting on the screen does not override an angle set
// by the wheel. MouseMove has no such test and marks the aim as changed every time.
bool LogicMgr::MouseDrag(int x, int y)
{
    const int dx = ToDesign(x);
    const int dy = ToDesign(y);
    if (mTapDelay != 0 || IsComputerTurn())
        return true;
    if (dx == mAimX && dy == mAimY)
        return true;
    mAimX = dx;
    mAimY = dy;
    mWheelStep = GetBaseMouseWheelMove();
    if (Gun* gun = mBoard->GetGun())
        gun->mBounceDirChange = 1000.0f;
    mAimPointChanged = true;
    return true;
}

bool LogicMgr::MouseMove(int x, int y)
{
    if (mState == LOGICSTATE_NONE || mTapDelay != 0 || IsComputerTurn())
        return true;
    mAimX = ToDesign(x);
    mAimY = ToDesign(y);
    mWheelStep = GetBaseMouseWheelMove();
    if (Gun* gun = mBoard->GetGun())
        gun->mBounceDirChange = 1000.0f;
    mAimPointChanged = true;
    return true;
}

bool LogicMgr::MouseWheel(float delta)
{
    if (IsComputerTurn() || mState != LOGICSTATE_PRESHOT)
        return true;
    Gun* gun = mBoard->GetGun();
    float step = GetBaseMouseWheelMove();
    // With the bounce guide shown, the step is scaled towards a change of 0.02 per move, for fine
    // control where a small turn alters the bounce a lot. A step of 0.1 that caused a change of
    // 0.04 becomes 0.05, and a change of 0.5 would give 0.004, raised to the floor of 0.01.
    if (gun && gun->mDoBouncyGuide && gun->mBounceDirChange <= 1.0f && std::fabs(delta) <= 1.0f)
        step = ClampRange(mWheelStep * 0.02f / gun->mBounceDirChange, 0.01f, 0.1f);
    mWheelStep = step;
    SetGunAngle(mAimAngle + delta * step * DEG_TO_RAD);
    // While this is not zero, MouseDrag and MouseMove return early, so a touch cannot overwrite
    // the angle the wheel has just set.
    mTapDelay = INPUT_WHEEL_TAP_DELAY;
    if (gun)
        gun->mMeasureBounceDir = true;
    return true;
}

bool LogicMgr::WantTapsAnywhere()
{
    if (mEndRewardWait)
        return true;
    if (mState != LOGICSTATE_SHOT)
        return false;
    return HasPowerTurns(POWERUP_FLIPPERS) || (mBoard->IsSlowMo() && mBoard->ZoomAmount() == 0.0f);
}

// The angle is stored as given and does not pass through the limit in SetGunAngle. The caller has
// to supply one the launcher can take.
void LogicMgr::ComputerAimed(float radians, bool fire)
{
    mAimAngle = radians;
    mZenFlag = false;
    if (fire && mState != LOGICSTATE_ZENSHOT)
        mFireRequested = true;
}

// Keeps the launcher out of a wedge around straight up, moving the angle to the nearer edge. With
// a constraint of 10 the wedge runs from 80 to 100 degrees, so 85 becomes 80 and 95 becomes 100.
void LogicMgr::SetGunAngle(float radians)
{
    float a = GetCanonicalAngleRad(radians);
    const float lo = (90.0f - GetAngleConstraint()) * DEG_TO_RAD;
    const float hi = (90.0f + GetAngleConstraint()) * DEG_TO_RAD;
    if (lo < a && a < hi)
        a = a > (lo + hi) / 2.0f ? hi : lo;
    mAimAngle = a;
}

void LogicMgr::CalcGunAngle(bool apply)
{
    // The early return leaves mAimPointChanged set, so a point moved during this time is not
    // forgotten.
    if (mState == LOGICSTATE_ZENSHOT || mFirePending)
        return;
    mAimPointChanged = false;
    Gun* gun = mBoard->GetGun();
    if (!gun) {
        mAimAngle = 0.0f;
        return;
    }
    const float gx = gun->mCenterX;
    const float gy = gun->mCenterY;
    // The aim point is brought into the play rectangle's own units, the ones the gun's centre is
    // given in.
    const float px = static_cast<float>(mAimX - mBoard->BoardRect().mX);
    const float py = static_cast<float>(mAimY - mBoard->BoardRect().mY);
    // The y difference is reversed because screen y grows downwards. Angle 0 thus points right and
    // 90 degrees up.
    float a = StableAtan2(gy - py, px - gx);

    // The ball drops on its way, so a far point needs a higher aim.
    const float vx = px - gx;
    const float vy = py - gy;
    // The lead grows with the squared distance and with the angle away from straight down, where
    // it is zero. A point 300 units to the right at gun height gives 1.571 * 90000 * 0.0000013,
    // about 0.18 radians or 10.5 degrees.
    float lead = std::fabs(StableAtan2(vx, vy)) * (vx * vx + vy * vy) * 0.0000013f;
    if (lead > 1.0f)
        lead = 1.0f;
    // On the left side a higher aim means a smaller angle, so the lead changes sign.
    if (vx < 0.0f)
        lead = -lead;
    a += lead;

    const float sx = gx + gun->mTriOffset + gun->mBallOffset + Ball::mDefRadius;
    const float sy = gy + 1.0f;
    const float reach = sx - gx;
    if (dist(px, py, sx, sy) > reach + 10.0f) {
        // Pick the nearby angle whose ballistic arc from the muzzle passes
        // closest to the point at its x.
        float best = a;
        float bestErr = NO_FIT;
        // Tries 20 angles, from 0.10 radians below the first guess to 0.09 above it. The muzzle
        // moves with the launcher, so its position is worked out anew for each angle.
        for (int k = -10; k < 10; ++k) {
            const float t = a + static_cast<float>(k) * 0.01f;
            float s, c;
            StableSinCos(t, s, c);
            const float mx = gx + c * (sx - gx) + s * (sy - gy);
            const float my = gy + c * (sy - gy) - s * (sx - gx);
            const float dx = px - mx;
            const float dy = py - my;
            const float speed = gun->mSpeed;
            float err;
            // A nearly vertical shot covers no ground sideways, and the division below would blow
            // up. It fits only a point exactly in line with the muzzle.
            if (std::fabs(c) < 0.001f) {
                err = dx == 0.0f ? 0.0f : NO_FIT;
            } else {
                const float time = dx / (speed * c);
                // A negative time means this angle shoots away from the point.
                if (time < 0.0f) {
                    err = NO_FIT;
                } else {
                    // Height at the point's x, measured downwards from the muzzle: the launch
                    // carries the ball up, hence the minus, and gravity adds its half g t squared.
                    const float height = -speed * time * s + 0.5f * mBoard->GetGravity() * time * time;
                    err = std::fabs(height - dy);
                }
            }
            if (err < bestErr) {
                bestErr = err;
                best = t;
            }
        }
        a = best;
    }
    SetGunAngle(a);
    // The gun receives mAimAngle rather than the local angle, because SetGunAngle may have moved
    // it to the edge of the wedge.
    if (apply)
        gun->SetAngle(mAimAngle, false);
}

} // namespace Tando
