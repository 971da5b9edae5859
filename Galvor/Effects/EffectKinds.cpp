// The kinds' own rules per tick.

#include <cmath>
#include <iterator>

#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/EffectsTiming.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

namespace {

int KindsHueColor(int hue)
{
    return static_cast<int>(HSLToRGB(hue, 255, 128) & 0xFFFFFF);
}

// -1 to 1 in steps of 0.01, from the shared generator.
float RandomSpread()
{
    return 1.0f - static_cast<float>(Rand() % 200) / 100.0f;
}

Ball* NthBall(const std::list<SmartPtr<Ball>>& balls, int n)
{
    auto it = balls.begin();
    std::advance(it, n);
    return it->get();
}

// A fever trail's life, when a fever sparkle starts chasing a ball, when a
// ribbon turns aced, the ticks left when a coin settles on its face, and a
// spooky sparkle's life (updates).
constexpr int KINDS_TRAIL_LIFE = 25;
constexpr int KINDS_SPARKLE_CHASE_AT = 20;
constexpr int KINDS_RIBBON_ACE_AFTER = 80;
constexpr int KINDS_COIN_SETTLE = 150;
constexpr int KINDS_SPOOKY_SPARKLE_LIFE = 50;

} // namespace

// An invisible emitter that leaves a rainbow trail and, from its 20th tick,
// chases a ball.
void Effect::UpdateSparkleFever()
{
    EffectHost* host = Host();
    if (!host)
        return;
    int n = 60 / (mTick + 10);
    if (n < 1)
        n = 1;
    const float vx = mVX;
    const float vy = mVY;
    Effect* trail = mMgr->AddEffect(FeverTrail, mX, mY, mY < 150.0f ? 2 : 0, false);
    trail->mEndTick = KINDS_TRAIL_LIFE;
    trail->mVariant = 7;
    trail->mVX = RandomSpread() * 0.1f + 0.25f * vx;
    trail->mVY = RandomSpread() * 0.1f + 0.25f * vy;
    trail->mSize = n + 4;
    trail->mColor = KindsHueColor(mTick % 255);
    trail->mTick = -1;

    const std::list<SmartPtr<Ball>>& balls = host->GetBalls();
    if (balls.empty() || mTick < KINDS_SPARKLE_CHASE_AT)
        return;
    const int count = static_cast<int>(balls.size());
    const Ball* target = NthBall(balls, ((mVariant % count) + count) % count);
    const float dx = target->mX - mX;
    const float dy = target->mY - mY;
    const float r = std::pow(dx * dx + dy * dy, 0.6f);
    if (r > 0.0f) {
        mVX *= 0.95f;
        mVY *= 0.95f;
        mVX += dx * 1.7f / r;
        mVY += dy * 1.7f / r;
        const float s = mVX * mVX + mVY * mVY;
        if (s > 0.0f && s < 6.0f) {
            mVX *= 6.0f / s;
            mVY *= 6.0f / s;
        }
    }
}

// The end-of-level ribbon: tells the board when its show ends, and a ribbon
// of kind 2 turns aced and brings a blue one with it.
void Effect::UpdateRibbon()
{
    EffectHost* host = Host();
    if (mTick > 0 && mTick == mEndTick && host)
        host->SetRibbonShown(mVariant == 1);
    if ((mTick > KINDS_RIBBON_ACE_AFTER || mEndTick > 0) && mVariant > 1) {
        mVariant -= 1;
        Effect* blue = host ? host->AddBlueRibbonNow() : nullptr;
        mMode = 20;
        mTick = 0;
        if (blue)
            blue->mMode = 254;
    }
}

// Spins 9 degrees a tick, never resting edge-on, and stops on its face once
// at most 149 ticks are left.
void Effect::UpdateCoin()
{
    if (mSize < 0)
        return;
    int a = (mSize + 9) % 360;
    if (a >= 88 && a <= 92)
        a = 93;
    else if (a >= 268 && a <= 272)
        a = 273;
    if (mEndTick - mTick < KINDS_COIN_SETTLE) {
        const bool passedZero = mColor == 1 && a < mSize;
        const bool passedHalf = mColor == 0 && mSize <= 180 && a > 179;
        if (passedZero || passedHalf) {
            mSize = -mTick;
            return;
        }
    }
    mSize = a;
}

void Effect::UpdateSpaceStar()
{
    mVX -= static_cast<float>(50 - Rand() % 100) / 100.0f;
    mVX *= 0.95f;
    mVY *= 0.95f;
}

void Effect::UpdateFeverStar()
{
    if (mX < 0.0f || mX > 650.0f)
        mVX = -mVX;
    if (mY > 630.0f)
        mEndTick = mTick;
}

// Counts its ticks; a swirling spark is pushed away from a ball near it and
// turned, and slows while far from every ball.
void Effect::UpdateFeverSpark()
{
    mVariant += 1;
    if (mMode == 0)
        return;
    EffectHost* host = Host();
    if (host && !host->IsSlowMoSkipStep() && !host->GetBalls().empty()) {
        const std::list<SmartPtr<Ball>>& balls = host->GetBalls();
        const Ball* ball = NthBall(balls, Rand() % static_cast<int>(balls.size()));
        const float dx = mX - ball->GetX();
        const float dy = mY - ball->GetY();
        if (dx == 0.0f && dy == 0.0f)
            return;
        float r2 = dx * dx + dy * dy;
        if (r2 < 4.0f)
            r2 = 4.0f;
        if (r2 < 1000.0f) {
            mVX += dx * 2.0f / r2;
            mVY += dy * 2.0f / r2;
            const float a = mMode == 1 ? -0.04f : 0.04f;
            const float c = std::cos(a);
            const float s = std::sin(a);
            const float vx = mVX * c + mVY * s;
            const float vy = mVY * c - mVX * s;
            mVX = vx;
            mVY = vy;
            return;
        }
    }
    mVX *= 0.95f;
    mVY *= 0.95f;
}

// Cycles its colour; on its trail tick, once no zid is left, it leaves one
// star behind.
void Effect::UpdateFeverCrackle()
{
    mColor = KindsHueColor(mVariant % 255);
    EffectHost* host = Host();
    if (mTick != mMode || !host || !host->NoZidsLeft())
        return;
    const float x = mX + static_cast<float>(Rand() % 2);
    const float y = mY + static_cast<float>(Rand() % 2);
    const float vx = mVX;
    const float vy = mVY;
    const float gravity = mGravity;
    const int color = mColor;
    Effect* trail = mMgr->AddEffect(FeverTrail, x, y, mY < 150.0f ? 2 : 0, false);
    trail->mEndTick = KINDS_TRAIL_LIFE;
    trail->mVariant = 6;
    trail->mVX = RandomSpread() * 3.6f + vx;
    trail->mVY = RandomSpread() * 3.6f + vy;
    trail->mSize = 4;
    trail->mGravity = gravity;
    trail->mColor = color;
    trail->mTick = -1;
}

// Sinks into the hole: pulled toward its centre and damped.
void Effect::UpdateBallHole()
{
    if (!mObjA.get() || !mObjB.get())
        return;
    const TandoVector2 centre = mObjB->GetCenter();
    mVX += (centre.x - mX) * 0.2f;
    mVY += (centre.y - mY) * 0.2f;
    mVX *= 0.7f;
    mVY *= 0.7f;
    mX += mVX;
    mY += mVY;
}

// Sparkles round every spooky ball; with none left, the eyes close.
void Effect::UpdateSpookyEyes()
{
    EffectHost* host = Host();
    if (!host)
        return;
    bool any = false;
    for (const SmartPtr<Ball>& ball : host->GetBalls()) {
        if (!ball->mWrapPending && !ball->mHasWrapped)
            continue;
        any = true;
        const float x = ball->mX - 6.0f + static_cast<float>(Rand() % 12);
        const float y = ball->mY - 6.0f + static_cast<float>(Rand() % 12);
        Effect* sparkle = mMgr->AddEffect(SpookySparkle, x, y, 0, true);
        sparkle->mVX = static_cast<float>(Rand() % 5 - 2) / 10.0f;
        sparkle->mVY = static_cast<float>(Rand() % 5 - 2) / 10.0f;
        sparkle->mEndTick = KINDS_SPOOKY_SPARKLE_LIFE;
        sparkle->mVariant = Rand() % 2;
    }
    if (!any && mEndTick == SPOOKY_EYES_WATCHING)
        mEndTick = mTick + 1;
}

} // namespace Tando
