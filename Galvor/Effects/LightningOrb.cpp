/*
 * Drives a rod that follows the bucket through a state machine stepped once per update, and draws
 * it with its rings and sparks. Update ages the rings, starts new ones while the rod is rising or
 * hovering, advances the sparks, then lets StepState move the rod and choose the next state.
 * SetState clears mStateTicks, which times the zap, wait, linger and fade. No transition here
 * leads into STATE_ZAP; it has to be set through the public mState. Positions are in units of a
 * board 600 high and are scaled to the display only when drawing.
 */
#include "Galvor/Effects/LightningOrb.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "DataLib/DataCommon.h"
#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/EffectsTiming.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Mover.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

namespace {

// The orb pulses once a period and sends a ring every interval, each ring
// living its life (updates).
constexpr int ORB_PULSE_PERIOD = 50;
constexpr int ORB_RING_INTERVAL = 25;
// With a life of 90 and a ring every 25 updates, at most four rings are out together: those
// started at ticks 0, 25, 50 and 75 overlap until the first expires at 90.
constexpr int ORB_RING_LIFE = 90;
// How long the orb zaps, waits at least before sinking away from a bucket it
// no longer meets (judged where the bucket is now and that many updates on),
// lingers and fades (updates).
constexpr int ORB_ZAP_DURATION = 50;
constexpr int ORB_WAIT_MIN = 15;
constexpr int ORB_BUCKET_LOOKAHEAD = 50;
constexpr int ORB_LINGER = 60;
constexpr int ORB_FADE_DURATION = 100;

} // namespace

LightningOrb::LightningOrb(LogicMgr* logic)
    : mState(0),
      mBaseX(0),
      mBaseY(0.0f),
      mX(0),
      mY(1000.0f),
      mVelY(0.0f),
      mTopY(512.0f),
      mRestY(586.0f),
      mRingLife(90),
      mLogicMgr(logic),
      mStateTicks(0),
      mPulseTick(0),
      mRingTick(0),
      mPulsePeriod(50),
      mRingInterval(25)
{
    Reset();
}

LightningOrb::~LightningOrb() {}

void LightningOrb::Reset()
{
    mState = STATE_IDLE;
    mBaseX = 0;
    mBaseY = 0.0f;
    mX = 0;
    mVelY = 0.0f;
    mStateTicks = 0;
    mRingTick = 0;
    mRestY = 586.0f;
    mTopY = 512.0f;
    // Taken from mRestY, so it must follow that assignment; it also replaces the 1000 the
    // constructor starts with.
    mY = mRestY;
}

// Use this for a state that reads mStateTicks. Update increments the counter after StepState, so a
// state entered during a step first sees 1, not 0.
void LightningOrb::SetState(int state)
{
    mState = state;
    mStateTicks = 0;
}

// The lean is a triangle wave over the path's period, not the bucket's real speed. With a period
// of 200 and a count of 50, c is 0.25 and e is -1, so with offset 0 the result is 32 units left of
// the bucket; at 100 e is back to 0, and at 150 it is +1.
float LightningOrb::GetPosX(int, int offset, Hole* bucket)
{
    if (!bucket && mHost)
        bucket = mHost->GetBucket();
    if (!bucket)
        return 0.0f;
    float e = 0.0f;
    // A bucket without a moving path stands: the rod stays over its centre.
    if (bucket->mMover.get() && bucket->mMover->mTime > 0) {
        const int p = bucket->mMover->mTime;
        const float c = static_cast<float>(MyMod(bucket->mMoveUpdateCnt, p)) / static_cast<float>(p);
        if (std::fabs(0.25f - c) <= 0.25f)
            e = -(1.0f - std::fabs(0.25f - c) / 0.25f);
        else if (std::fabs(0.75f - c) <= 0.25f)
            e = 1.0f - std::fabs(0.75f - c) / 0.25f;
    }
    return bucket->GetXPos() + static_cast<float>(offset + 32) * e;
}

void LightningOrb::syncPosWithBucket()
{
    mX = static_cast<int>(GetPosX(0, 0, nullptr));
}

void LightningOrb::Update()
{
    EffectHost* host = mHost;
    // A skipped slow-motion step freezes everything here, rings, sparks and state counters alike,
    // so they keep pace with one another.
    if (!host || !host->GetBucket() || host->IsSlowMoSkipStep())
        return;
    // These are public fields that may come back from a restore, so they are set anew each update;
    // the interval in particular must not be zero, as it divides mRingTick below.
    mPulsePeriod = ORB_PULSE_PERIOD;
    mRingInterval = ORB_RING_INTERVAL;
    mRingLife = ORB_RING_LIFE;
    // Compacts in place and keeps the order. A ring with 1 left is dropped, and a new ring is
    // added only after this pass, so it keeps its full life for its first drawing.
    size_t kept = 0;
    for (size_t i = 0; i < mRings.size(); ++i) {
        // Compared before the step: a restored life may be the lowest int.
        if (mRings[i] > 1)
            mRings[kept++] = mRings[i] - 1;
    }
    mRings.resize(kept);
    // Read before StepState, so rings and sparks follow the state the previous update ended in.
    const bool risen = mState == STATE_RISING || mState == STATE_HOVER;
    if (risen) {
        if (mRingTick % mRingInterval == 0)
            mRings.push_back(mRingLife);
        // The counter stops at the largest int, since overflowing a signed int is undefined
        // behaviour.
        if (mRingTick < std::numeric_limits<int>::max())
            ++mRingTick;
    }
    mSparkEffect.SetScale(0.8f);
    mSparkEffect.Update(risen);
    StepState(host);
    if (mStateTicks < std::numeric_limits<int>::max())
        ++mStateTicks;
}

void LightningOrb::StepState(EffectHost* host)
{
    const bool active = host->IsLightningActive();
    switch (mState) {
    case STATE_IDLE:
        if (active) {
            // The state is set directly because RISING does not read mStateTicks. Zeroing
            // mRingTick makes the first ring start on the next update.
            mState = STATE_RISING;
            mRingTick = 0;
        }
        break;
    case STATE_RISING:
        if (!active) {
            mVelY = 0.0f;
            SetState(STATE_LINGER);
        } else {
            // One unit per update: from 586 to 512 takes 74 updates, and the clamp to mTopY makes
            // the test below hold exactly on arrival.
            mVelY = -1.0f;
            mY = std::max(mTopY, mY + mVelY);
            if (mY <= mTopY) {
                mPulseTick = 0;
                mVelY = 0.0f;
                SetState(STATE_HOVER);
            }
        }
        syncPosWithBucket();
        // The base position is the anchor for what follows: HOVER pulses around mBaseY, ZAP shakes
        // around both values, and the rings are centred on mBaseX.
        mBaseX = mX;
        mBaseY = mY;
        break;
    case STATE_HOVER:
        if (!active) {
            mVelY = 0.0f;
            SetState(STATE_LINGER);
        } else {
            // Computed from mBaseY each time rather than added to mY, so the pulse cannot drift.
            mY = mBaseY + PulseVal(mPulseTick, mPulsePeriod) * 5.0f;
            syncPosWithBucket();
            if (mPulseTick < std::numeric_limits<int>::max())
                ++mPulseTick;
        }
        mBaseX = mX;
        break;
    case STATE_ZAP:
        // Shakes by -2 to 2 units around the base. Starting from the base each time keeps the
        // steps from adding up, and the bucket is not followed while zapping.
        mX = mBaseX + Rand() % 5 - 2;
        mY = mBaseY + static_cast<float>(Rand() % 5 - 2);
        AddZapCrackles(host);
        if (mStateTicks > ORB_ZAP_DURATION)
            SetState(host->IsFeverStarted() ? STATE_FADE : STATE_WAIT);
        break;
    case STATE_WAIT:
        if (host->IsFeverStarted()) {
            SetState(STATE_FADE);
        } else if (Hole* bucket = host->GetBucket()) {
            // mX stays fixed here while the bucket moves on. Both distances must exceed 100: with
            // the rod at 400, a bucket at 520 now but at 330 in 50 updates gives 120 and 70, so
            // the rod waits for it.
            const int d1 = static_cast<int>(std::fabs(bucket->GetXPos() - static_cast<float>(mX)));
            const int d2 =
                static_cast<int>(std::fabs(bucket->GetFutureX(ORB_BUCKET_LOOKAHEAD) - static_cast<float>(mX)));
            if (mStateTicks > ORB_WAIT_MIN && d1 > 100 && d2 > 100)
                SetState(STATE_SINK_AWAY);
        }
        break;
    case STATE_SINK_AWAY:
        if (host->IsFeverStarted()) {
            SetState(STATE_FADE);
        } else if (mY < mRestY) {
            // The fall gathers speed by 0.04 per update. From a standstill at 512 it covers the 74
            // units to 586 in 61 updates, and the next update turns the state to idle.
            mVelY += 0.04f;
            mY = std::min(mRestY, mY + mVelY);
        } else {
            mVelY = 0.0f;
            mState = STATE_IDLE;
        }
        break;
    case STATE_LINGER:
        // Lightning that returns during the linger is not looked at here; SINK is the state that
        // sends the rod back up.
        if (mStateTicks > ORB_LINGER)
            SetState(STATE_SINK);
        syncPosWithBucket();
        break;
    case STATE_SINK:
        if (active) {
            mVelY = 0.0f;
            // mRingTick is not cleared on this way back, so the ring rhythm carries on from where
            // it stopped.
            SetState(STATE_RISING);
        } else {
            mVelY = 1.0f;
            mY = std::min(mRestY, mY + mVelY);
            if (mY >= mRestY) {
                mVelY = 0.0f;
                mPulseTick = 0;
                mBaseY = mY;
                SetState(STATE_IDLE);
            }
        }
        syncPosWithBucket();
        break;
    case STATE_FADE:
        // A restored board may be past the end already.
        if (mStateTicks >= ORB_FADE_DURATION) {
            mY = mRestY;
            mState = STATE_IDLE;
        }
        break;
    default: break;
    }
}

// Adds three crackles for each zapping update, on a circle of 14 units (0.7 times 20) around the
// base, flying outward. Speed ranges from 0.4 to just under 1.9 before the 0.7 factor.
void LightningOrb::AddZapCrackles(EffectHost* host)
{
    EffectMgr* mgr = host->GetEffectMgr();
    if (!mgr)
        return;
    for (int i = 0; i < 3; ++i) {
        const float a = DegToRad(static_cast<float>(Rand() % 360));
        const float c = std::cos(a) * 0.7f;
        const float s = std::sin(a) * 0.7f;
        const float speed = static_cast<float>(Rand() % 1000) / 1000.0f * 1.5f + 0.4f;
        Effect* e =
            mgr->AddEffect(LightningCrackle, static_cast<float>(mBaseX) + c * 20.0f, mBaseY + s * 20.0f, 0, false);
        e->mTick = 0;
        e->mColor = (random() & 1) ? 0xFF88FF : 0x8888FF;
        e->mVX = c * speed;
        // Y grows downward, so the -0.1 gives each crackle a slight upward drift, which the small
        // gravity slowly undoes.
        e->mVY = s * speed - 0.1f;
        e->mEndTick = LIGHTNING_CRACKLE_LIFE;
        e->mGravity = 0.001f;
    }
}

void LightningOrb::drawRings(Graphics* g, Image* image, int offset)
{
    if (!image || mRings.empty())
        return;
    const float k = static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
    g->SetColorizeImages(true);
    g->SetDrawMode(1);
    for (int remaining : mRings) {
        // The ring's age from 0 to 1 drives its opacity, size and rise together. With 72 of 90
        // updates left a is 0.2: alpha is about 102 of its peak 205, scale is 0.53 and the ring
        // has risen 8.8 units.
        const float a = 1.0f - static_cast<float>(remaining) / static_cast<float>(mRingLife);
        float alpha = 205.0f;
        if (a < 0.4f)
            alpha *= a / 0.4f;
        else if (a > 0.6f)
            alpha *= 1.0f - (a - 0.6f) / 0.4f;
        g->SetColor(Color(0xFFFFFF, static_cast<int>(alpha)));
        const float scale = a * 0.4f + 0.45f;
        const int w = static_cast<int>(static_cast<float>(image->GetWidth()) * scale);
        const int h = static_cast<int>(static_cast<float>(image->GetHeight()) * scale);
        g->DrawImage(image, static_cast<int>(static_cast<float>(mBaseX - w / 2) * k),
                     static_cast<int>((mY - static_cast<float>(h / 2) + static_cast<float>(offset) - a * 44.0f) * k),
                     static_cast<int>(static_cast<float>(w) * k), static_cast<int>(static_cast<float>(h) * k));
    }
    // The drawing state belongs to the shared Graphics, so mode, colouring and colour are put back
    // for whatever draws next.
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
    g->SetColor(Color(0xFFFFFF));
}

void LightningOrb::Draw(Graphics* g)
{
    if (mY >= 600.0f || !mHost || !mHost->GetBucket())
        return;
    Image* rod = Res().IMAGE_LIGHTNING_ROD_ON;
    if (mState == STATE_RISING || mState == STATE_HOVER || mState == STATE_ZAP)
        rod = Res().IMAGE_LIGHTNING_ROD_ZAP;
    else if (mState >= STATE_WAIT && mState <= STATE_FADE)
        rod = Res().IMAGE_LIGHTNING_ROD;
    // Back rings go first and front rings last, so that the rod appears to stand inside them.
    drawRings(g, Res().IMAGE_LIGHTNING_ROD_RING_BACK, 40);
    const bool fading = mState == STATE_FADE;
    // Set after the back rings because drawRings switches colouring off when it ends. The alpha
    // falls from 255 to 0 over 100 ticks, for example 128 at tick 50; the clamp keeps it in range
    // for a restored counter.
    if (fading) {
        g->SetColorizeImages(true);
        const int ticks = std::clamp(mStateTicks, 0, 100);
        g->SetColor(Color(0xFFFFFF, 255 - ticks * 255 / 100));
    }
    const float k = static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
    if (rod) {
        // Only the position is scaled; the picture is drawn at its own pixel size, so half of that
        // size centres it.
        g->DrawImage(rod, static_cast<int>(static_cast<float>(mX) * k) - rod->GetWidth() / 2,
                     static_cast<int>(mY * k) - rod->GetHeight() / 2);
    }
    mSparkEffect.Draw(g, mX, static_cast<int>(mY - 2.0f));
    if (fading) {
        g->SetColorizeImages(false);
        g->SetColor(Color(0xFFFFFF));
    }
    drawRings(g, Res().IMAGE_LIGHTNING_ROD_RING_FRONT, 40);
}

} // namespace Tando
