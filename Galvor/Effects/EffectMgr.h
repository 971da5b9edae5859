#pragma once

#include <vector>

#include "Galvor/Effects/Effect.h"

namespace Tando {

class PhysObj;

// The board's effects in five layers, priority -1 (back) to 3 (front).
class EffectMgr {
public:
    static constexpr int NUM_LAYERS = 5;

    EffectMgr() = default;
    ~EffectMgr();
    EffectMgr(const EffectMgr&) = delete;
    EffectMgr& operator=(const EffectMgr&) = delete;

    // A new effect of the type at (x, y) in the layer of the priority
    // (clamped to -1..3), end tick 100; owned by the manager.
    Effect* AddEffect(int type, float x, float y, int priority, bool front);
    // First effect of the type, layers -1 to 3 in order; null when none.
    Effect* GetEffectByType(int type);
    void GetEffectsByType(std::vector<Effect*>& out, int type);
    // Removes every effect of the type; returns how many.
    int EraseAllOfType(int type);

    // Spins 9 degrees per update for 250 updates and lands on the winning or
    // the losing face.
    Effect* AddCoinFlip(float x, float y, bool wins);
    Effect* AddCannonBlast(float x, float y, float angle);
    Effect* AddCatcherGlow(int delay, bool bumper);
    Effect* AddFeverBlast(float x, float y);
    Effect* AddFeverPointsBlast(float x, float y);
    Effect* AddFeverHoleEffect(float x, float y, int strength);
    Effect* AddLevelBumper(PhysObj* obj);
    // The end-of-level rewards; the delay (updates before they show) is
    // their first parameter.
    Effect* AddMasterBadge(float x, float y, int delay);
    Effect* AddRibbon(float x, float y, int kind, int delay);

    // The board powers' effects. The burst and the bolt show after delay
    // updates (kept in mParams[0]); a bolt with a null b ends at the
    // lightning rod.
    Effect* AddSpaceBlast(float x, float y, int delay);
    Effect* AddFlowerSparkles(float x, float y);
    Effect* AddLightningBolt(PhysObj* ball, PhysObj* a, PhysObj* b, int delay, bool fireball, bool flag);
    Effect* AddSpookyBallWrap(float x, float y, float fromX, float fromY);

    // The powers' and the fever finale's effects.
    Effect* AddPyramid(float x, float y, bool unused);
    // Spooky puff and ghosts, with eyes when true.
    Effect* AddSpookyBall(float x, float y, bool eyes);
    // A bubble rising from a polygon at (x, y).
    Effect* AddBubble(float x, float y);
    // The Multiball character pops in at the right (or left) edge for 150
    // ticks, variant modulo 255, after the delay.
    Effect* AddDunro(bool right, int variant, int delay);
    // The fever banner at (x, y), the longer form when cleared.
    Effect* AddExtremeFever(float x, float y, bool cleared, int delay);
    Effect* AddFeverScoreText();
    Effect* AddFeverRainbow(int endTick);
    // Ends the fever rainbow effects.
    void FinishFeverRainbow() { EraseAllOfType(EFFECT_FEVER_RAINBOW); }

    void Update();
    void Clear();
    int GetCount() const;

    std::vector<Effect*> mLayers[NUM_LAYERS];
};

} // namespace Tando
