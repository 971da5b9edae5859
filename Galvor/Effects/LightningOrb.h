#pragma once

#include <vector>

#include "Galvor/Objects/LightningSparkEffect.h"

namespace Tando {

class EffectHost;
class Graphics;
class Hole;
class Image;
class LogicMgr;

// The lightning rod: rises from below the board while a lightning ball is
// about, hovers over the free-ball bucket with rings rising round it, zaps
// when the rules fire its bolts, then sinks away or fades out at fever.
// Owned by the rules, which reach it through their effect host.
class LightningOrb {
public:
    enum State {
        STATE_IDLE = 0,
        STATE_RISING = 1,
        STATE_HOVER = 2,
        STATE_ZAP = 4,
        STATE_WAIT = 5,
        STATE_SINK_AWAY = 6,
        STATE_LINGER = 7,
        STATE_SINK = 8,
        STATE_FADE = 9,
    };

    explicit LightningOrb(LogicMgr* logic);
    ~LightningOrb();
    LightningOrb(const LightningOrb&) = delete;
    LightningOrb& operator=(const LightningOrb&) = delete;

    // The play session it reads; the rules set it. Not owned.
    void SetHost(EffectHost* host) { mHost = host; }

    void Reset();
    void Update();
    void Draw(Graphics* g);
    // The x over the bucket (null: the board's), leaning ahead by up to
    // offset + 32 units with the phase of its path; 0 without a bucket.
    float GetPosX(int, int offset, Hole* bucket);
    void syncPosWithBucket();
    void drawRings(Graphics* g, Image* image, int offset);

    int mState;
    int mBaseX;
    float mBaseY;
    int mX;
    float mY;
    float mVelY;
    float mTopY;
    float mRestY;
    int mRingLife;
    LogicMgr* mLogicMgr; // not owned
    LightningSparkEffect mSparkEffect;
    int mStateTicks;
    int mPulseTick;
    int mRingTick;
    int mPulsePeriod;
    int mRingInterval;
    // Remaining life of each ring, oldest first.
    std::vector<int> mRings;

private:
    void StepState(EffectHost* host);
    void SetState(int state);
    void AddZapCrackles(EffectHost* host);

    EffectHost* mHost = nullptr;
};

} // namespace Tando
