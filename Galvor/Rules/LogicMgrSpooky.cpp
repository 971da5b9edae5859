// The spooky ball: a ball marked to wrap comes back at the top of its column
// when it falls out of the board, on the best of nine probed re-entry speeds.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

// Where the probe starts and how long each one runs.
const float WRAP_Y = 10.0f;
// Limits the speed at which a ball comes back, and with it the starting point of the probes.
const float MAX_WRAP_SPEED = 3.0f;
const int NUM_PROBES = 9;

} // namespace

// Hears the collisions of a probe and counts the pegs it would newly hit. The ignore list makes
// repeated bounces on one peg count once.
void LogicMgr::SpookyProbe::BallCollided(Ball* ball, PhysObj* object)
{
    if (!ball || !object)
        return;
    const int cls = object->GetClass();
    if (cls != PHYSOBJ_CLASS_ZIDBALL && cls != PHYSOBJ_CLASS_BRICK)
        return;
    ZidInfo* info = object->mZidInfo.get();
    // An object without peg data, or one already hit, would gain the player nothing and is left
    // out.
    if (!info || info->mHit)
        return;
    if (std::find(mIgnoreList.begin(), mIgnoreList.end(), info) != mIgnoreList.end())
        return;
    mIgnoreList.push_back(info);
    ++mCollisions;
}

void LogicMgr::UpdateWrapAroundBall()
{
    const float bottom = static_cast<float>(mBoard->BoardRect().mHeight);
    std::vector<SmartPtr<Ball>> balls(mBoard->mBalls.begin(), mBoard->mBalls.end());
    for (SmartPtr<Ball>& ball : balls) {
        // The whole ball must be below the edge: with a radius of 6 its centre has to be more than
        // 6 units past the bottom.
        if (ball->mWrapPending && ball->mY - ball->mRadius > bottom)
            DoWrapAround(ball.get());
    }
}

void LogicMgr::DoWrapAround(Ball* ball)
{
    // Holds a reference so the ball outlives the calls made here.
    SmartPtr<Ball> keep(ball);
    // The count is read for the sound before it is lowered below.
    int& wraps = mPowerTurns[POWERUP_SPOOKYBALL][mCurPlayer];
    int sound = Res().SOUND_SPOOKYBALL2;
    if (ball->mHasWrapped)
        sound = Res().SOUND_SPOOKYBALL4;
    else if (wraps == 2)
        sound = Res().SOUND_SPOOKYBALL3;
    mBoard->GetSoundMgr()->AddSound(sound, 1);

    ball->mHasWrapped = true;
    --wraps;
    // The last wrap clears the mark, so the next fall is not caught by UpdateWrapAroundBall.
    if (wraps < 1) {
        wraps = 0;
        ball->mWrapPending = false;
        TrophyInfo* trophy = mBoard->mTrophy;
        ActivateFreeBallCover(trophy != nullptr && trophy->mFreeballCovered);
    }

    float vx = ball->mVelX;
    float vy = ball->mVelY;
    const float speed = std::sqrt(vx * vx + vy * vy);
    // Scaling both parts keeps the direction: a speed of (0, 6) becomes (0, 3). It is done before
    // the probes, so they start from the limited speed.
    if (speed > MAX_WRAP_SPEED) {
        vx = vx / speed * MAX_WRAP_SPEED;
        vy = vy / speed * MAX_WRAP_SPEED;
        ball->SetVelocity(vx, vy);
    }

    // Try the ball's own speed and eight nearby ones; keep the first that
    // would touch the most pegs not yet hit.
    CollisionMgr* collisions = mBoard->GetCollisionMgr();
    const float fallOut = static_cast<float>(mBoard->BoardRect().mHeight) + 20.0f;
    // A probe has to touch at least one new peg to be taken; if none does, the ball keeps its
    // limited speed.
    int best = 0;
    for (int k = 0; k < NUM_PROBES; ++k) {
        mSpookyProbe.mCollisions = 0;
        mSpookyProbe.mIgnoreList.clear();
        SmartPtr<Ball> probe(new Ball(false));
        probe->mGravity = mBoard->GetGravity();
        probe->SetPos(ball->mX, WRAP_Y);
        probe->SetRadius(ball->mRadius);
        // The speed is read from the ball each time, so after a better probe the next ones vary
        // around that result.
        float px = ball->mVelX;
        const float py = ball->mVelY;
        // The first probe flies unchanged. Later ones shift the sideways speed by a random amount
        // between -0.999 and 1; the vertical speed stays as it is.
        if (k >= 1)
            px += 1.0f - static_cast<float>(Rand() % 2000) / 1000.0f;
        probe->SetVelocity(px, py);
        probe->mLive = false;

        collisions->SetIgnorePegs(ball->mFireball);
        collisions->SetListener(&mSpookyProbe);
        collisions->BeginUpdateOneBall(probe.get());
        // The step limit ends a probe that gets caught between pegs and would not fall out.
        const int steps = k == 0 ? 400 : 350;
        for (int i = 0; i < steps; ++i) {
            probe->Update();
            collisions->UpdateOneBall(probe.get(), nullptr);
            if (probe->mY > fallOut)
                break;
        }
        if (mSpookyProbe.mCollisions > best) {
            ball->SetVelocity(px, py);
            best = mSpookyProbe.mCollisions;
        }
    }

    const float oldX = ball->mX;
    const float oldY = ball->mY;
    ball->SetAbsPos(oldX, WRAP_Y);
    // Forgets the free-ball touch made before the wrap, so UpdateShotBalls stops tracking the
    // highest point until the next touch.
    ball->mFreeBallTouchTick = 0;
    ball->mFreeBallTouches = 0;
    mBoard->GetEffectMgr()->AddSpookyBallWrap(ball->mX, ball->mY, oldX, oldY);
    mBoard->ClearZoom();
}

} // namespace Tando
