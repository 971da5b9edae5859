#pragma once

#include <list>
#include <vector>

#include "Galvor/Effects/Effect.h"

namespace Tando {

class DataSync;
class EffectHost;
class Graphics;
class PhysObj;

// The effects of one game on the board, in five layers: priority -1 (behind
// everything) to 3 (over the overlay). Effects are held by value, so a
// pointer to one stays good until that effect is erased.
class EffectMgr {
public:
    static constexpr int NUM_LAYERS = 5;

    EffectMgr();
    virtual ~EffectMgr();
    EffectMgr(const EffectMgr&) = delete;
    EffectMgr& operator=(const EffectMgr&) = delete;

    void Clear();
    // The layer index of a priority; no check.
    int PriorityToList(int priority) const { return priority + 1; }
    int ClampPriority(int priority) const;

    // A new effect of the kind at (x, y), end tick 100, in the layer of the
    // clamped priority, at its front or back; the caller then sets its fields.
    Effect* AddEffect(EffectType type, float x, float y, int priority, bool front);
    // One full tick of every effect; with slowMo, ordinary effects age and
    // run their rule but leave moving to UpdateSlowMo.
    void Update(bool slowMo = false);
    // One slow-motion sub-step; rate is the board's rate per mille / 1000.
    void UpdateSlowMo(float rate);
    // Draws the layer of the priority; nothing for a priority outside -1..3.
    void Draw(Graphics* g, int priority);

    // Layers -1 to 3, each from its front.
    Effect* GetEffectByType(EffectType type);
    void GetEffectsByType(std::vector<Effect*>& out, EffectType type);
    int EraseAllOfType(EffectType type);
    // Moves the effect to the layer of another priority; the answer replaces
    // the given pointer, which is no longer good when the layer changed.
    Effect* SetPriority(Effect* effect, int priority);
    // Ends the fever rainbow and the fever score banner with their fade-out.
    void FinishFeverRainbow();

    void SyncState(DataSync& sync);

    // The play session the effects read; null between games. Not owned.
    void SetHost(EffectHost* host) { mHost = host; }
    EffectHost* GetHost() const { return mHost; }
    int GetCount() const;
    // The effects of a layer (0 to NUM_LAYERS - 1), from its front.
    const std::list<Effect>& GetLayer(int layer) const { return mLayers[layer]; }

    // The composite effects. Each draws from the shared generator in a
    // fixed order, so a replay shows the same effects; those that need the
    // board add nothing (and answer null) without a host.
    Effect* AddLevelBumper(PhysObj* bumper);
    Effect* AddSpookyBallWrap(float x, float y, float, float);
    Effect* AddSpookyBall(float x, float y, bool eyes);
    Effect* AddDunro(bool right, int variant, int delay);
    Effect* AddCatcherGlow(int delay, bool pyramid);
    Effect* AddPyramid(float x, float y, bool);
    Effect* AddFeverRainbow(int endTick);
    Effect* AddRay(float x, float y);
    Effect* AddFeverHoleEffect(float x, float y, int strength);
    Effect* AddSpaceBlast(float x, float y, int delay);
    Effect* AddZenPowerup(float x, float y);
    Effect* AddCannonBlast(float x, float y, float angle);
    Effect* AddFeverPointsBlast(float x, float y);
    Effect* AddFeverBlast(float x, float y);
    Effect* AddFeverScoreText();
    // A bubble rising from a polygon at (x, y).
    Effect* AddBubble(float x, float y);
    Effect* AddExtremeFever(float x, float y, bool ultra, int delay);
    Effect* AddFlowerSparkles(float x, float y);
    Effect* AddCoinFlip(float x, float y, bool freeBall);
    Effect* AddMasterBadge(float x, float y, int delay);
    Effect* AddRibbon(float x, float y, int kind, int delay);
    Effect* AddLightningBolt(PhysObj* ball, PhysObj* target, PhysObj* source, int delay, bool onFire, bool crackles);
    // A point of the space cracks' ring for a wedge and a tick.
    static void SetCrackPoint(TandoVector2* point, int i, int ring, int tick);

private:
    template <class Step>
    void Walk(Step step);

    std::list<Effect> mLayers[NUM_LAYERS];
    EffectHost* mHost = nullptr;
};

} // namespace Tando
