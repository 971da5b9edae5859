/*
 * Moves a point across the screen through a small state machine and paints darkness round an image
 * centred on it. Start resets everything and begins the wander; Update then carries the light
 * through slowing and gliding to rest, while Seek and Finish switch state from outside. After a
 * Reset, state changes go through setState, which restarts the per-state tick count that times the
 * easing, the glide and the fade-out. A second count, running since the last Reset, times the
 * fade-in and the minimum wander. Draw only reads this state.
 */
#include "Galvor/Results/SpotlightEffect.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tando {

namespace {

// The darkness fades in over a second; the wander paths loop over a second
// and a half; the glide eases in and out.
const char* const FADE = "b#0,0.85,0,1,#         ~~";
const char* const WANDER_X = "b#-1,1,0,1.5,P ~u ~> ~- ~c ~P";
const char* const WANDER_Y = "b#-1,1,0,1.5,P ~5 ~l ~Y ~> ~P";
const char* const SEEK = "b#0,1,0,1,#  P*  PP  Pv  P~";
// Counted in updates: 150 at 100 a second is the second and a half of the wander paths, so this
// and the curves must change together.
constexpr float WANDER_LOOP = 150.0f;
constexpr float CLOSE_BY = 200.0f;

// The curves run in seconds; the light counts updates.
constexpr double SPOTLIGHT_UPDATES_PER_SECOND = 100.0;
// Slowing down, the light eases its wander over the first updates and then
// seeks (updates).
constexpr int SPOTLIGHT_SLOW_EASE = 25;
constexpr int SPOTLIGHT_SLOW_DURATION = 30;

} // namespace

SpotlightEffect::SpotlightEffect()
{
    Reset();
}

void SpotlightEffect::Reset()
{
    mFade.SetCurve(FADE);
    mWanderX.SetCurve(WANDER_X);
    mWanderY.SetCurve(WANDER_Y);
    mSeekCurve.SetCurve(SEEK);
    mTotalTicks = 0;
    mWanderPhase = 0.0f;
    mState = STATE_OFF;
    mX = static_cast<float>(Tando::Layout().SCREEN_WIDTH / 2);
    mY = static_cast<float>(Tando::Layout().SCREEN_HEIGHT / 2);
}

void SpotlightEffect::Start(float targetX, float targetY, float)
{
    Reset();
    mTargetX = targetX;
    mTargetY = targetY;
    setState(STATE_WANDER);
}

// Leaves the total tick count alone, so the darkness does not fade in again, and glides from
// wherever the light is now.
void SpotlightEffect::Seek(float targetX, float targetY, float)
{
    mTargetX = targetX;
    mTargetY = targetY;
    setState(STATE_SEEK);
}

void SpotlightEffect::setState(EState state)
{
    mStateTicks = 0;
    mMinWander = 0;
    mState = state;
    if (state == STATE_WANDER) {
        // A random starting point on the loop makes the search path differ from one run to the
        // next.
        mWanderPhase += static_cast<float>(random() % 150);
        // Between 170 and 194 updates, so the search lasts at least 1.7 to 1.94 seconds.
        mMinWander = 170 + static_cast<int>(random() % 25);
    } else if (state == STATE_SEEK) {
        mSeekStartX = mX;
        mSeekStartY = mY;
    }
}

// Reads 0 in every state but the glide, including at rest, so a finished glide has to be
// recognised by IsPaused instead.
double SpotlightEffect::GetSpotlightSeekPct()
{
    if (mState != STATE_SEEK || mSeekCurve.mInMax == 0.0)
        return 0.0;
    return (mStateTicks / SPOTLIGHT_UPDATES_PER_SECOND) / mSeekCurve.mInMax;
}

void SpotlightEffect::FollowWander()
{
    const float p = std::fmod(mWanderPhase, WANDER_LOOP);
    mX = static_cast<float>(Tando::Layout().SCREEN_WIDTH / 2) +
         static_cast<float>(mWanderX.GetOutVal(p / 100.0f) * Tando::Layout().PROGRESS_SPOTLIGHT_SEARCH_W);
    mY = static_cast<float>(Tando::Layout().SCREEN_HEIGHT / 2) +
         static_cast<float>(mWanderY.GetOutVal(p / 100.0f) * Tando::Layout().PROGRESS_SPOTLIGHT_SEARCH_H) +
         static_cast<float>(Tando::Layout().PROGRESS_SPOTLIGHT_OFFSET_Y);
}

void SpotlightEffect::Update()
{
    switch (mState) {
    case STATE_WANDER: {
        mWanderPhase += 1.0f;
        FollowWander();
        // The final glide never starts from close by.
        const float distance = std::hypot(mTargetX - mX, mTargetY - mY);
        if (mTotalTicks >= mMinWander && distance > CLOSE_BY)
            setState(STATE_SLOW);
        break;
    }
    case STATE_SLOW:
        // The phase step shrinks from 0.96 at tick 1 to 0.04 at tick 24, then the light stands
        // still until the glide begins.
        if (mStateTicks < SPOTLIGHT_SLOW_EASE)
            mWanderPhase += 1.0f - static_cast<float>(mStateTicks) / static_cast<float>(SPOTLIGHT_SLOW_EASE);
        FollowWander();
        if (mStateTicks > SPOTLIGHT_SLOW_DURATION)
            setState(STATE_SEEK);
        break;
    case STATE_SEEK: {
        const float d = std::hypot(mTargetX - mSeekStartX, mTargetY - mSeekStartY);
        // With no distance to cover, the division below would be by zero. The light still waits
        // out the curve's time before it rests.
        if (d <= 0.0f) {
            mX = mTargetX;
            mY = mTargetY;
        } else {
            const double u = (mStateTicks / SPOTLIGHT_UPDATES_PER_SECOND) /
                             (d / Tando::Layout().PROGRESS_SCREEN_SPOTLIGHT_STEP_SIZE);
            const double c = mSeekCurve.GetOutVal(u);
            mX = mSeekStartX + static_cast<float>((mTargetX - mSeekStartX) * c);
            mY = mSeekStartY + static_cast<float>((mTargetY - mSeekStartY) * c);
        }
        if (GetSpotlightSeekPct() >= 1.0) {
            // The glide takes a fixed second while the curve wants distance /
            // step size: from farther than one step it would stop short.
            mX = mTargetX;
            mY = mTargetY;
            setState(STATE_REST);
        }
        break;
    }
    default: break;
    }
    ++mStateTicks;
    ++mTotalTicks;
}

void SpotlightEffect::Draw(Graphics* g, bool)
{
    double alpha = 0.0;
    if (mState == STATE_OFF)
        return;
    // Plays the fade curve backwards from its end, then draws nothing more. With a one-second
    // curve, tick 25 reads it at 0.75.
    if (mState == STATE_FINISH) {
        const double m = mFade.mInMax;
        if (mStateTicks / SPOTLIGHT_UPDATES_PER_SECOND >= m)
            return;
        alpha = mFade.GetOutVal(m - mStateTicks / SPOTLIGHT_UPDATES_PER_SECOND);
    } else {
        alpha = mFade.GetOutVal(mTotalTicks / SPOTLIGHT_UPDATES_PER_SECOND);
    }
    const Color dark(0, 0, 0, std::clamp(static_cast<int>(alpha * 255.0), 0, 255));
    g->SetColor(dark);
    g->SetColorizeImages(true);
    Image* hole = Res().IMAGE_TR_QUORLS_SPOTLIGHT;
    const int w = hole != nullptr ? hole->GetWidth() : 0;
    const int h = hole != nullptr ? hole->GetHeight() : 0;
    const int x0 = static_cast<int>(mX - static_cast<float>(w) / 2.0f);
    const int y0 = static_cast<int>(mY - static_cast<float>(h) / 2.0f);
    const int x1 = x0 + w;
    const int y1 = y0 + h;
    // Four rectangles surround the hole: full-height left and right, then above and below it.
    // Without an image the hole has no size and the whole screen goes dark.
    g->FillRect(0, 0, x0, Tando::Layout().SCREEN_HEIGHT);
    g->FillRect(x1, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    g->FillRect(x0, 0, w, y0);
    g->FillRect(x0, y1, w, Tando::Layout().SCREEN_HEIGHT);
    if (hole != nullptr)
        g->DrawImage(hole, x0, y0, w, h);
    g->SetColorizeImages(false);
}

} // namespace Tando
