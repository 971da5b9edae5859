#pragma once

// The Quorls trophy room's spotlight: the screen darkened but for a round
// hole of light that wanders over the room as if searching, slows down,
// glides to a target and rests there. The room waits on it before it
// presents a portrait or a trophy. Not a widget; the room updates it once a
// tick and draws it. Main thread only.

#include "Galvor/Effects/CurvedVal.h"

namespace Tando {

class Graphics;

class SpotlightEffect {
public:
    enum EState { STATE_OFF = 0, STATE_WANDER = 1, STATE_SLOW = 2, STATE_SEEK = 3, STATE_REST = 4, STATE_FINISH = 5 };

    SpotlightEffect();

    void Reset();
    void Start(float targetX, float targetY, float scale);
    void Seek(float targetX, float targetY, float scale);
    void Finish() { setState(STATE_FINISH); }
    bool IsPaused() const { return mState == STATE_REST; }
    double GetSpotlightSeekPct();
    void Update();
    void Draw(Graphics* g, bool unused);

    EState mState = STATE_OFF;
    int mTotalTicks = 0;
    int mStateTicks = 0;
    int mMinWander = 0;
    float mWanderPhase = 0.0f;
    float mX = 0.0f, mY = 0.0f;
    float mSeekStartX = 0.0f, mSeekStartY = 0.0f;
    float mTargetX = 0.0f, mTargetY = 0.0f;
    CurvedVal mFade;
    CurvedVal mWanderX, mWanderY;
    CurvedVal mSeekCurve;

private:
    void setState(EState state);
    void FollowWander();
};

} // namespace Tando
