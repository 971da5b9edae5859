/*
 * Turns a launcher towards a requested aim, keeps the loaded ball at the launch point and sends it
 * off along the aim. SetAngle records a target and a signed turn; Update derives the turn rate
 * from that history, steps mAngle and calls CalcPoints, which places triangle, launch point and
 * ball. Code that changes mAngle must call CalcPoints afterwards, or these stay at the old aim.
 * UpdateCommon notes where the aim rests, and Fire may fall back on that angle. SyncState carries
 * the aim, last shot and ball, and rebuilds the points after reading.
 */
#include "Galvor/Objects/Gun.h"

#include <cmath>

#include "DataLib/DataCommon.h"
#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Objects/ObjectCounters.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "Galvor/Objects/StableTrig.h"
#include "TandoAppFramework/Base/MathConstants.h"

namespace Tando {

namespace {

// Radians per update, about 11.5 degrees.
const float TURN_STEP = 0.2f;

// Turns (x, y) about (cx, cy) by a with the board's own sine and cosine, so
// that every build places the launch point on the same bits.
void RotateStable(float& x, float& y, float cx, float cy, float a)
{
    float s, c;
    StableSinCos(a, s, c);
    // A positive angle turns towards smaller y: a quarter turn takes (cx + 10, cy) to (cx, cy -
    // 10). Both offsets are taken first because y still needs the old x.
    const float dx = x - cx;
    const float dy = y - cy;
    x = cx + c * dx + s * dy;
    y = cy + c * dy - s * dx;
}

// One 2-pi step down, or false when the float is too large for the step to
// change it.
// Angles beyond two turns never come from the launcher's own turning; a
// saved game or replay may carry them, and the turn toward them would never
// reach its target. In-range angles keep their bits.
float BringIntoRange(float angle)
{
    // About 12.57 either way, so 13 is reduced while 7 passes through unchanged.
    const float far = 2.0f * TWO_PI_F;
    if (angle > far || angle < -far)
        return GetCanonicalAngleRad(angle);
    return angle;
}

bool StepDown(float& v)
{
    // Near 2e8 neighbouring floats lie 16 apart, so taking off 6.28 rounds back to the same value.
    // Returning false then ends the caller's loop.
    const float next = v - TWO_PI_F;
    if (next == v)
        return false;
    v = next;
    return true;
}

// The last shot's speed stays shown this far into the shot (updates).
constexpr int GUN_SHOT_SPEED_SHOWN = 150;

} // namespace

float CalcAngleDiff(float from, float to)
{
    // Saved games and replays may carry any float; a non-finite angle has no
    // direction, and a huge one would keep the step loops below running.
    if (!std::isfinite(from) || !std::isfinite(to))
        return 0.0f;
    // Beyond 64 turns, about 402, one fmod replaces the long run of single steps.
    const double FAR = 64.0 * TWO_PI_F;
    if (to > FAR)
        to = static_cast<float>(std::fmod(static_cast<double>(to), static_cast<double>(TWO_PI_F)));
    while (to > TWO_PI_F && StepDown(to)) {}
    if (static_cast<double>(from) - static_cast<double>(to) > FAR) {
        const double r = std::fmod(static_cast<double>(from) - static_cast<double>(to), static_cast<double>(TWO_PI_F));
        from = static_cast<float>(static_cast<double>(to) + r);
    }
    // Brings from to at most to, so d is not negative. From 6.2 to 0.1, from becomes -0.083 and d
    // is 0.183; from 0.1 to 6.2, d is 6.1, over pi, and becomes -0.183.
    while (from > to && StepDown(from)) {}
    float d = to - from;
    if (d > PI_F)
        d = -(TWO_PI_F - d);
    return d;
}

// NaN gives 0 as well, since both comparisons fail.
int sign(float x)
{
    if (x > 0.0f)
        return 1;
    if (x < 0.0f)
        return -1;
    return 0;
}

Gun::Gun()
    : mUpdateCnt(0),
      mAngle(0.0f),
      mTargetAngle(0.0f),
      mLaunchX(0.0f),
      mLaunchY(0.0f),
      mSpeed(4.0f),
      mTriLength(30.0f),
      mTriHalfWidth(10.0f),
      mTriOffset(60.0f),
      mBallOffset(26.0f),
      mBounceDirChange(1000.0f),
      mMeasureBounceDir(true),
      mLastAngle(0.0f),
      mSettledAngle(0.0f),
      mSettledCnt(0),
      mStillCnt(0),
      mDoBouncyGuide(false),
      mGuideClear(false),
      mHitStep(-1),
      mTeleportStep(-1),
      mHitMoving(false),
      mFireball(false),
      mZenGuide(false),
      mExitAngle(0.0f),
      mLastShotAngle(0.0f),
      mLastShotX(0.0f),
      mLastShotY(0.0f),
      mLastShotSpeed(0.0f),
      mProbeBall(new Ball(false))
{
    CalcPoints();
}

Gun::~Gun()
{
    mAngleHistory.clear();
    mGuidePath.clear();
    mProbeBall = nullptr;
    mBall = nullptr;
}

int Gun::GetClass()
{
    return PHYSOBJ_CLASS_GUN;
}

void Gun::Clear()
{
    mBall = nullptr;
    mGuidePath.clear();
    mAngleHistory.clear();
    mUpdateCnt = 0;
    mDoBouncyGuide = false;
    mFireball = false;
    mZenGuide = false;
    mBounceDirChange = 1000.0f;
    mMeasureBounceDir = true;
}

// The ball is set before CalcPoints because its radius decides how far out the launch point lies,
// and CalcPoints moves it there.
void Gun::Reload(Ball* ball)
{
    mBall = ball;
    ball->mStationary = true;
    mFireball = false;
    CalcPoints();
}

bool Gun::SetAngle(float angle, bool immediate)
{
    // An angle without a direction is no aim.
    if (!std::isfinite(angle))
        return false;
    angle = BringIntoRange(angle);
    if (mAngle == angle)
        return false;
    if (immediate) {
        mAngleHistory.clear();
        // Puts the settled stamp 1000 updates back, well outside the 9 that Fire accepts, so a
        // shot after a jump uses the new aim and not the old resting one.
        mSettledCnt = mUpdateCnt - 1000;
        mAngle = mTargetAngle = angle;
        CalcPoints();
        return true;
    }
    if (mTargetAngle == angle)
        return true;
    const float d = CalcAngleDiff(mAngle, angle);
    // Each entry is measured from the current mAngle, so a further turn the same way already
    // covers the earlier one and replaces the history. Turns of 0.3 then 0.5 leave 0.5; 0.3 then
    // -0.2 leave both, and they partly cancel.
    if (!mAngleHistory.empty() && sign(mAngleHistory.back().first) == sign(d))
        mAngleHistory.clear();
    mAngleHistory.emplace_back(d, mUpdateCnt);
    mTargetAngle = angle;
    return true;
}

// Radians per update over the recent turns, also dropping entries more than 20 updates old. With
// 0.3 from update 100 and -0.1 from 104, update 110 gives 0.2 / 10 = 0.02.
float Gun::CalcAngularVelocity()
{
    if (mAngleHistory.empty())
        return 0.0f;
    while (!mAngleHistory.empty() && mUpdateCnt - mAngleHistory.front().second > 20)
        mAngleHistory.pop_front();
    if (mAngleHistory.empty())
        return 0.0f;
    float s = 0.0f;
    for (const std::pair<float, int32_t>& entry : mAngleHistory)
        s += entry.first;
    int n = mUpdateCnt - mAngleHistory.front().second;
    // An entry made at this very count would otherwise divide by zero.
    if (n <= 0)
        n = 1;
    return s / static_cast<float>(n);
}

void Gun::UpdateCommon()
{
    if (mAngle == mLastAngle) {
        mStillCnt = ObjectCounters::StepUp(mStillCnt, ObjectCounters::PLAY_MAX);
        if (mStillCnt > 29) {
            // Refreshed for as long as the aim rests. Once it moves, the stamp stops and Fire
            // measures the time since from it.
            mSettledAngle = mAngle;
            mSettledCnt = mUpdateCnt;
        }
    } else {
        mLastAngle = mAngle;
        mStillCnt = 0;
    }
}

void Gun::CalcPoints()
{
    mConvex = true;
    mClosed = true;
    // The three lines are built once and then moved by Init, so later calls keep the same Line
    // objects.
    if (mLines.size() != 3) {
        mLines.clear();
        mLineOffsets.clear();
        for (int i = 0; i < 3; ++i) {
            Line* line = new Line(0.0f, 0.0f, 0.0f, 0.0f);
            line->mOneSided = true;
            mLines.push_back(SmartPtr<Line>(line));
            mLineOffsets.push_back(TandoVector2(0.0f, 0.0f));
        }
    }
    const float r = (mBall ? mBall->mRadius : Ball::mDefRadius) + mBallOffset +
                    static_cast<float>(Tando::Layout().GUN_BALL_PADDING);
    const float cx = mCenterX;
    const float cy = mCenterY;
    // Laid out as if aiming along +x, then turned: entries 0 to 2 are the tip and the two base
    // corners, entry 3 the launch point. By default the tip is 60 + 30 = 90 from the centre.
    float px[4] = {cx + mTriOffset + mTriLength, cx + mTriOffset, cx + mTriOffset, cx + mTriOffset + r};
    float py[4] = {cy, cy - mTriHalfWidth, cy + mTriHalfWidth, cy + 2.0f};
    const float a = mAngle + 0.01f;
    for (int i = 0; i < 4; ++i)
        RotateStable(px[i], py[i], cx, cy, a);
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        mLines[static_cast<size_t>(i)]->Init(px[i], py[i], px[j], py[j]);
        mLineOffsets[static_cast<size_t>(i)] = TandoVector2(px[i] - cx, py[i] - cy);
    }
    mLaunchX = px[3];
    mLaunchY = py[3];
    // Runs on every call, so a loaded ball follows the launcher whenever the points are rebuilt.
    if (mBall)
        mBall->SetAbsPos(mLaunchX, mLaunchY);
    CalcBoundingBox();
}

void Gun::Update()
{
    Poly::Update();
    if (mBall)
        mBall->UpdateEffects();
    mUpdateCnt = ObjectCounters::StepUp(mUpdateCnt, ObjectCounters::PLAY_MAX);
    float ox = 0.0f;
    float oy = 0.0f;
    // The first line's velocity stands for the whole launcher's, and the ball's swing is added to
    // it.
    if (!mLines.empty()) {
        ox = mLines[0]->mVelX;
        oy = mLines[0]->mVelY;
    }
    const float w = CalcAngularVelocity();
    if (mBall) {
        float s, c;
        // A quarter turn past the aim, so the swing is at right angles to the barrel, towards the
        // side the aim is turning to.
        StableSinCos(mAngle + HALF_PI_F, s, c);
        mBall->SetVelocity(ox + c * 10.0f * w, oy - s * 10.0f * w);
    }
    mAngularVel = w;
    // UpdateSlowMo calls UpdateCommon itself; skipping it here keeps one rest from being counted
    // by both.
    if (!mPlay.mSlowMo)
        UpdateCommon();
    if (mAngle != mTargetAngle) {
        float t = mTargetAngle;
        float a = mAngle;
        // Angles below a quarter turn are lifted by a full turn, so the comparison's seam lies at
        // pi/2 and not at 0. From 0.1 to 6.2, a is 6.383 and the aim steps down across 0; from 1.4
        // to 1.7 it goes the long way round instead of through pi/2.
        if (t < HALF_PI_F)
            t += TWO_PI_F;
        if (a < HALF_PI_F)
            a += TWO_PI_F;
        if (a < t) {
            mAngle += TURN_STEP;
            a += TURN_STEP;
            // Lands exactly on the target when a step reaches or passes it; steps of 0.2 would
            // otherwise swing about it without ever being equal.
            if (a >= t) {
                mTargetAngle = GetCanonicalAngleRad(mTargetAngle);
                mAngle = mTargetAngle;
            }
        } else {
            mAngle -= TURN_STEP;
            a -= TURN_STEP;
            if (a <= t) {
                mTargetAngle = GetCanonicalAngleRad(mTargetAngle);
                mAngle = mTargetAngle;
            }
        }
        CalcPoints();
    }
    // Comes after the turn, so mAngle and the launch point already agree for the guide.
    if (mPlay.mPhase == GunPlay::Aiming)
        UpdateBouncyGuide();
    // A nonzero speed doubles as the mark that there is a last shot; SyncState tests it the same
    // way.
    if (mLastShotSpeed != 0.0f) {
        if (mPlay.mPhase != GunPlay::Shot || mPlay.mStateFrame > GUN_SHOT_SPEED_SHOWN)
            mLastShotSpeed = 0.0f;
    }
}

void Gun::UpdateSlowMo(float fraction)
{
    Poly::UpdateSlowMo(fraction);
    UpdateCommon();
}

void Gun::Draw(Graphics* g)
{
    Poly::Draw(g);
}

SmartPtr<Ball> Gun::Fire(bool useSettled)
{
    if (!mBall)
        return SmartPtr<Ball>();
    const float saved = mAngle;
    const int32_t d = mUpdateCnt - mSettledCnt;
    // Rewinds to the resting aim if it was left at most 9 updates ago. The ball is still loaded
    // here, so CalcPoints moves it to that aim's launch point too.
    if (useSettled && d >= 0 && d <= 9) {
        mAngle = mSettledAngle;
        CalcPoints();
        if (mDoBouncyGuide)
            UpdateBouncyGuide();
    }
    // The local pointer keeps the ball alive, and clearing mBall stops the CalcPoints below from
    // moving the fired ball.
    SmartPtr<Ball> ball = mBall;
    mBall = nullptr;
    mLastShotAngle = mAngle;
    mLastShotX = mLaunchX;
    mLastShotY = mLaunchY;
    mLastShotSpeed = mSpeed;
    ball->mStationary = false;
    float s, c;
    StableSinCos(mAngle, s, c);
    // The y part is negated to match RotateStable, where positive angles point to smaller y.
    ball->SetVelocity(mSpeed * c, -mSpeed * s);
    if (mAngle != saved) {
        mAngle = saved;
        CalcPoints();
    }
    return ball;
}

// With no ball loaded nothing changes, mFireball included. CalcPoints afterwards reads the ball's
// radius afresh.
void Gun::SetFireball(bool on)
{
    if (!mBall)
        return;
    mBall->SetFireball(on);
    mFireball = on;
    CalcPoints();
}

void Gun::SetElectrified(bool on)
{
    if (!mBall)
        return;
    GetGameServices().PlaySound(Res().SOUND_LIGHTNING_START);
    mBall->SetElectrified(on, 40);
}

void Gun::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    SyncCommon(sync, false);
    const bool reading = sync.GetReader() != nullptr;
    // Cleared first because a count of 0 is not stored: its flag is off and no number follows.
    if (reading)
        mUpdateCnt = 0;
    bool hasUpdateCnt = mUpdateCnt != 0;
    bool hasLastShot = mLastShotSpeed != 0.0f;
    // The flags go in this fixed order for reading and writing alike, and they decide which fields
    // follow.
    sync.SyncBoolBit(hasUpdateCnt);
    sync.SyncBoolBit(mDoBouncyGuide);
    sync.SyncBoolBit(hasLastShot);
    sync.SyncBoolBit(mGuideClear);
    sync.SyncBoolBit(mFireball);
    sync.SyncBoolBit(mZenGuide);
    sync.EndBit();
    if (hasUpdateCnt) {
        sync.SyncLong(mUpdateCnt);
        // Counted up from 0 at the level's start.
        if (reading)
            ObjectCounters::Judge(mUpdateCnt, 0, ObjectCounters::PLAY_MAX, "launcher's update count");
    }
    if (hasLastShot) {
        sync.SyncFloat(mLastShotAngle);
        sync.SyncFloat(mLastShotX);
        sync.SyncFloat(mLastShotY);
        sync.SyncFloat(mLastShotSpeed);
    } else if (reading) {
        // A launcher read over one in use (a replay shown and left) keeps
        // no shot of the other game.
        mLastShotAngle = 0.0f;
        mLastShotX = 0.0f;
        mLastShotY = 0.0f;
        mLastShotSpeed = 0.0f;
    }
    sync.SyncFloat(mAngle);
    // A launcher angle without a direction would stall the aim and the shot.
    if (reading) {
        if (!std::isfinite(mAngle) || !std::isfinite(mLastShotAngle))
            throw DataReaderException(L"Bad launcher angle.");
        // The last shot's guide is drawn again from these.
        ObjectBounds::JudgePlace(mLastShotX, "launcher's last shot x");
        ObjectBounds::JudgePlace(mLastShotY, "launcher's last shot y");
        ObjectBounds::JudgeSpeed(mLastShotSpeed, "launcher's last shot speed");
        mAngle = BringIntoRange(mAngle);
        mLastShotAngle = BringIntoRange(mLastShotAngle);
    }
    if (reading) {
        // A loaded ball that leads back to its launcher would close a ring.
        SmartPtr<Ball> ball;
        // Read into a local and checked first, so a rejected ball never replaces mBall.
        DataSync_SyncSmartPtr<Ball>(sync, ball);
        if (ObjectLinks::Reaches(ball.get(), this))
            throw DataReaderException(L"Launcher's ball leads back to the launcher.");
        mBall = ball;
    } else
        DataSync_SyncSmartPtr<Ball>(sync, mBall);
    if (reading) {
        // Needs both the angle and the ball from above. Setting the target to the angle keeps the
        // next Update from turning towards an aim held before the read.
        CalcPoints();
        mTargetAngle = mAngle;
    }
}

} // namespace Tando
