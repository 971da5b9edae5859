#include "Galvor/Effects/EffectMgr.h"

#include <algorithm>

#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

EffectMgr::~EffectMgr()
{
    Clear();
}

Effect* EffectMgr::AddEffect(int type, float x, float y, int priority, bool front)
{
    priority = std::clamp(priority, -1, 3);
    Effect* effect = new Effect();
    effect->mType = type;
    effect->mX = x;
    effect->mY = y;
    effect->mPriority = priority;
    effect->mFront = front;
    std::vector<Effect*>& layer = mLayers[priority + 1];
    layer.push_back(effect);
    // Behind the others: rotated to the front (an insert at the front trips
    // a false null-dereference warning in release builds).
    if (!front)
        std::rotate(layer.rbegin(), layer.rbegin() + 1, layer.rend());
    return effect;
}

Effect* EffectMgr::GetEffectByType(int type)
{
    for (std::vector<Effect*>& layer : mLayers) {
        for (Effect* effect : layer) {
            if (effect->mType == type)
                return effect;
        }
    }
    return nullptr;
}

void EffectMgr::GetEffectsByType(std::vector<Effect*>& out, int type)
{
    for (std::vector<Effect*>& layer : mLayers) {
        for (Effect* effect : layer) {
            if (effect->mType == type)
                out.push_back(effect);
        }
    }
}

int EffectMgr::EraseAllOfType(int type)
{
    int count = 0;
    for (std::vector<Effect*>& layer : mLayers) {
        for (auto it = layer.begin(); it != layer.end();) {
            if ((*it)->mType == type) {
                delete *it;
                it = layer.erase(it);
                ++count;
            } else {
                ++it;
            }
        }
    }
    return count;
}

Effect* EffectMgr::AddCoinFlip(float x, float y, bool wins)
{
    Effect* effect = AddEffect(EFFECT_COIN_FLIP, x, y, 2, true);
    effect->mEndTick = 250;
    effect->mVariant = wins ? 1 : 0;
    return effect;
}

Effect* EffectMgr::AddCannonBlast(float x, float y, float angle)
{
    Effect* effect = AddEffect(EFFECT_CANNON_BLAST, x, y, 1, true);
    effect->mRotation = angle;
    effect->mEndTick = 30;
    return effect;
}

Effect* EffectMgr::AddCatcherGlow(int delay, bool bumper)
{
    Effect* effect = AddEffect(EFFECT_CATCHER_GLOW, 0.0f, 0.0f, 0, true);
    effect->mTick = -delay;
    effect->mVariant = bumper ? 1 : 0;
    return effect;
}

Effect* EffectMgr::AddFeverBlast(float x, float y)
{
    return AddEffect(EFFECT_FEVER_BLAST, x, y, 2, true);
}

Effect* EffectMgr::AddPyramid(float x, float y, bool)
{
    return AddEffect(EFFECT_PYRAMID, x, y, 0, true);
}

Effect* EffectMgr::AddSpookyBall(float x, float y, bool eyes)
{
    Effect* effect = AddEffect(EFFECT_SPOOKY_BALL, x, y, 2, true);
    effect->mVariant = eyes ? 1 : 0;
    return effect;
}

Effect* EffectMgr::AddDunro(bool right, int variant, int delay)
{
    Effect* effect = AddEffect(EFFECT_DUNRO, 0.0f, 0.0f, 3, true);
    effect->mTick = -delay;
    effect->mEndTick = 150;
    effect->mFlags = right ? 1 : 0;
    effect->mVariant = variant % 255;
    return effect;
}

Effect* EffectMgr::AddExtremeFever(float x, float y, bool cleared, int delay)
{
    Effect* effect = AddEffect(EFFECT_EXTREME_FEVER, x, y, 3, true);
    effect->mTick = -delay;
    effect->mVariant = cleared ? 1 : 0;
    return effect;
}

Effect* EffectMgr::AddFeverScoreText()
{
    Effect* effect = AddEffect(EFFECT_FEVER_SCORE_TEXT, 0.0f, 0.0f, 2, true);
    effect->mEndTick = 100000;
    return effect;
}

Effect* EffectMgr::AddFeverRainbow(int endTick)
{
    Effect* effect = AddEffect(EFFECT_FEVER_RAINBOW, 0.0f, 0.0f, -1, true);
    effect->mEndTick = endTick;
    return effect;
}

Effect* EffectMgr::AddFeverPointsBlast(float x, float y)
{
    return AddEffect(EFFECT_FEVER_POINTS_BLAST, x, y, 2, true);
}

Effect* EffectMgr::AddFeverHoleEffect(float x, float y, int strength)
{
    Effect* effect = AddEffect(EFFECT_FEVER_HOLE, x, y, 2, true);
    effect->mVariant = strength;
    return effect;
}

Effect* EffectMgr::AddLevelBumper(PhysObj* obj)
{
    Effect* effect = AddEffect(EFFECT_LEVEL_BUMPER, 0.0f, 0.0f, 0, true);
    effect->mObj1 = obj;
    return effect;
}

Effect* EffectMgr::AddMasterBadge(float x, float y, int delay)
{
    Effect* effect = AddEffect(EFFECT_MASTER_BADGE, x, y, 3, true);
    effect->mParams[0] = delay;
    effect->mEndTick = 100000;
    return effect;
}

Effect* EffectMgr::AddRibbon(float x, float y, int kind, int delay)
{
    Effect* effect = AddEffect(EFFECT_RIBBON, x, y, 3, true);
    effect->mParams[0] = delay;
    effect->mVariant = kind;
    effect->mEndTick = 100000;
    return effect;
}

Effect* EffectMgr::AddSpaceBlast(float x, float y, int delay)
{
    Effect* effect = AddEffect(EFFECT_SPACE_BLAST, x, y, 2, true);
    effect->mParams[0] = delay;
    effect->mEndTick += delay;
    return effect;
}

Effect* EffectMgr::AddFlowerSparkles(float x, float y)
{
    // One effect stands for the 50 sparkles; they are spread when drawn.
    Effect* effect = AddEffect(EFFECT_FLOWER_SPARKLES, x, y, 2, true);
    effect->mIndex = 50;
    return effect;
}

Effect* EffectMgr::AddLightningBolt(PhysObj*, PhysObj* a, PhysObj* b, int delay, bool fireball, bool)
{
    Effect* effect = AddEffect(EFFECT_LIGHTNING_BOLT, a ? a->GetXPos() : 0.0f, a ? a->GetYPos() : 0.0f, 2, true);
    effect->mParams[0] = delay;
    effect->mEndTick = 40 + delay;
    effect->mObj1 = a;
    effect->mObj2 = b;
    effect->mVariant = fireball ? 1 : 0;
    return effect;
}

Effect* EffectMgr::AddSpookyBallWrap(float x, float y, float, float)
{
    return AddEffect(EFFECT_SPOOKY_WRAP, x, y, 2, true);
}

void EffectMgr::Update()
{
    for (std::vector<Effect*>& layer : mLayers) {
        for (auto it = layer.begin(); it != layer.end();) {
            if (!(*it)->Update()) {
                delete *it;
                it = layer.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Effects moved to another layer change places now.
    for (int i = 0; i < NUM_LAYERS; ++i) {
        std::vector<Effect*>& layer = mLayers[i];
        for (auto it = layer.begin(); it != layer.end();) {
            const int want = std::clamp((*it)->mPriority, -1, 3) + 1;
            if (want != i) {
                mLayers[want].push_back(*it);
                it = layer.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void EffectMgr::Clear()
{
    for (std::vector<Effect*>& layer : mLayers) {
        for (Effect* effect : layer)
            delete effect;
        layer.clear();
    }
}

int EffectMgr::GetCount() const
{
    size_t n = 0;
    for (const std::vector<Effect*>& layer : mLayers)
        n += layer.size();
    return static_cast<int>(n);
}

Effect* EffectMgr::AddBubble(float x, float y)
{
    static const float RISE[6] = {0.67f, 0.83f, 1.0f, 1.07f, 0.76f, 0.93f};
    Effect* effect = AddEffect(EFFECT_BUBBLE, x, y, 0, false);
    effect->mEndTick = 0;
    effect->mVelY = -RISE[Rand() % 6];
    int size = Rand() % 4;
    if (size == 3)
        size = Rand() % 4;
    effect->mSize = static_cast<float>(size);
    return effect;
}

} // namespace Tando
