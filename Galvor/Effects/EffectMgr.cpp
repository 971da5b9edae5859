#include "Galvor/Effects/EffectMgr.h"

#include <climits>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

// The shortest effect record: kind, two ticks, two floats and a bit group (30 bytes up to version 16).
constexpr int MIN_RECORD_BYTES = 21;

// Sets the walking manager for the duration of a walk, so that the effects
// a kind rule adds land in it.
class ActiveMgrScope {
public:
    explicit ActiveMgrScope(EffectMgr* mgr)
        : mSaved(Effect::mActiveMgr)
    {
        Effect::mActiveMgr = mgr;
    }
    ~ActiveMgrScope() { Effect::mActiveMgr = mSaved; }
    ActiveMgrScope(const ActiveMgrScope&) = delete;
    ActiveMgrScope& operator=(const ActiveMgrScope&) = delete;

private:
    EffectMgr* mSaved;
};

} // namespace

EffectMgr::EffectMgr() {}

EffectMgr::~EffectMgr()
{
    for (int i = NUM_LAYERS - 1; i >= 0; --i)
        mLayers[i].clear();
}

void EffectMgr::Clear()
{
    for (std::list<Effect>& layer : mLayers)
        layer.clear();
}

int EffectMgr::ClampPriority(int priority) const
{
    return ClampRange(priority, -1, 3);
}

Effect* EffectMgr::AddEffect(EffectType type, float x, float y, int priority, bool front)
{
    const int p = ClampPriority(priority);
    std::list<Effect>& layer = mLayers[PriorityToList(p)];
    Effect* effect;
    if (front) {
        layer.emplace_front();
        effect = &layer.front();
    } else {
        layer.emplace_back();
        effect = &layer.back();
    }
    effect->mType = type;
    effect->mX = x;
    effect->mY = y;
    effect->mPriority = p;
    effect->mEndTick = 100;
    return effect;
}

template <class Step>
void EffectMgr::Walk(Step step)
{
    ActiveMgrScope scope(this);
    for (std::list<Effect>& layer : mLayers) {
        // Effects a rule adds at the back are reached in the same pass.
        for (auto it = layer.begin(); it != layer.end();) {
            if (step(*it))
                ++it;
            else
                it = layer.erase(it);
        }
    }
}

void EffectMgr::Update(bool slowMo)
{
    Walk([slowMo](Effect& effect) { return effect.Update(slowMo); });
}

void EffectMgr::UpdateSlowMo(float rate)
{
    Walk([rate](Effect& effect) { return effect.UpdateSlowMo(rate); });
}

void EffectMgr::Draw(Graphics* g, int priority)
{
    if (ClampPriority(priority) != priority)
        return;
    ActiveMgrScope scope(this);
    for (Effect& effect : mLayers[PriorityToList(priority)]) {
        if (effect.mTick >= 0)
            effect.Draw(g);
    }
}

Effect* EffectMgr::GetEffectByType(EffectType type)
{
    for (std::list<Effect>& layer : mLayers) {
        for (Effect& effect : layer) {
            if (effect.mType == type)
                return &effect;
        }
    }
    return nullptr;
}

void EffectMgr::GetEffectsByType(std::vector<Effect*>& out, EffectType type)
{
    for (std::list<Effect>& layer : mLayers) {
        for (Effect& effect : layer) {
            if (effect.mType == type)
                out.push_back(&effect);
        }
    }
}

int EffectMgr::EraseAllOfType(EffectType type)
{
    int count = 0;
    for (std::list<Effect>& layer : mLayers) {
        for (auto it = layer.begin(); it != layer.end();) {
            if (it->mType == type) {
                it = layer.erase(it);
                ++count;
            } else {
                ++it;
            }
        }
    }
    return count;
}

Effect* EffectMgr::SetPriority(Effect* effect, int priority)
{
    const int newPriority = ClampPriority(priority);
    const int oldPriority = ClampPriority(effect->GetPriority());
    if (newPriority == oldPriority)
        return effect;
    std::list<Effect>& target = mLayers[PriorityToList(newPriority)];
    target.push_back(*effect);
    Effect* copy = &target.back();
    copy->SetPriorityPrv(newPriority);
    std::list<Effect>& source = mLayers[PriorityToList(oldPriority)];
    for (auto it = source.begin(); it != source.end(); ++it) {
        if (&*it == effect) {
            source.erase(it);
            break;
        }
    }
    return copy;
}

void EffectMgr::FinishFeverRainbow()
{
    for (std::list<Effect>& layer : mLayers) {
        for (Effect& effect : layer) {
            if (effect.mType == FeverRainbow)
                effect.mEndTick = effect.mTick + 100;
            else if (effect.mType == FeverScoreText)
                effect.mEndTick = effect.mTick + 60;
        }
    }
}

int EffectMgr::GetCount() const
{
    size_t n = 0;
    for (const std::list<Effect>& layer : mLayers)
        n += layer.size();
    return static_cast<int>(n);
}

void EffectMgr::SyncState(DataSync& sync)
{
    const int layers = sync.GetVersion() >= 53 ? NUM_LAYERS : 1;
    for (int i = 0; i < layers; ++i) {
        std::list<Effect>& layer = mLayers[i];
        if (!sync.GetReader()) {
            int count = static_cast<int>(layer.size());
            sync.SyncLong(count);
            for (Effect& effect : layer)
                effect.SyncState(sync);
            continue;
        }
        layer.clear();
        int count = 0;
        sync.SyncLong(count);
        // Each record takes bytes of the stream: a count the rest cannot
        // hold is damage.
        const int perRecord = sync.GetVersion() > 16 ? MIN_RECORD_BYTES : 30;
        if (count < 0 || count > INT_MAX / perRecord || !sync.GetReader()->CanReadBytes(count * perRecord))
            throw DataReaderException(L"Effect count out of range.");
        for (int n = 0; n < count; ++n) {
            layer.emplace_back();
            layer.back().SyncState(sync);
            // An effect stays in the layer it was read into, so its priority
            // is that layer's whatever the record says.
            layer.back().SetPriorityPrv(i - 1);
        }
    }
    // Older boards restore with no effects.
    if (layers == 1 && sync.GetReader())
        Clear();
}

// ---- the composite effects, in their least form ----

Effect* EffectMgr::AddCoinFlip(float x, float y, bool freeBall)
{
    Effect* effect = AddEffect(CoinFlip, x, y, 0, true);
    effect->mEndTick = 250;
    effect->mColor = freeBall ? 1 : 0;
    return effect;
}

Effect* EffectMgr::AddCannonBlast(float x, float y, float)
{
    Effect* effect = AddEffect(Smoke, x, y + 4.0f, 2, true);
    effect->mVariant = 1;
    effect->mColor = 0xAAAAAA;
    effect->mEndTick = 30;
    return effect;
}

Effect* EffectMgr::AddCatcherGlow(int delay, bool pyramid)
{
    Effect* effect = AddEffect(CatcherGlow, 0.0f, 0.0f, 0, true);
    effect->mTick = -delay;
    effect->mEndTick = 90;
    effect->mVariant = pyramid ? 1 : 0;
    return effect;
}

Effect* EffectMgr::AddFeverBlast(float x, float y)
{
    Effect* effect = AddEffect(Streak, x, y, 0, true);
    effect->mVariant = 3;
    effect->mEndTick = 45;
    return effect;
}

Effect* EffectMgr::AddFeverPointsBlast(float x, float y)
{
    Effect* effect = AddEffect(Streak, x, y, 0, true);
    effect->mVariant = 3;
    effect->mEndTick = 45;
    return effect;
}

Effect* EffectMgr::AddFeverHoleEffect(float x, float y, int strength)
{
    Effect* effect = AddEffect(FeverRay, x, y + 20.0f, 1, true);
    effect->mEndTick = 200;
    effect->mVariant = strength;
    effect->mSize = 362;
    return effect;
}

Effect* EffectMgr::AddLevelBumper(PhysObj* bumper)
{
    // A bumper hit again restarts its glow.
    for (Effect& effect : mLayers[PriorityToList(0)]) {
        if (effect.mType == LevelBumper && effect.mObjA.get() == bumper) {
            effect.mTick = 0;
            return &effect;
        }
    }
    const TandoVector2 centre = bumper ? bumper->GetCenter() : TandoVector2();
    Effect* effect = AddEffect(LevelBumper, centre.x, centre.y, 0, false);
    effect->mEndTick = 40;
    effect->mObjA = bumper;
    return effect;
}

Effect* EffectMgr::AddMasterBadge(float x, float y, int delay)
{
    Effect* effect = AddEffect(MasterBadge, x, y, 0, false);
    effect->mEndTick = 0;
    effect->mTick = -delay;
    return effect;
}

Effect* EffectMgr::AddRibbon(float x, float y, int kind, int delay)
{
    Effect* effect = AddEffect(Ribbon, x, y, 0, false);
    effect->mEndTick = 0;
    effect->mTick = -delay;
    effect->mVariant = kind;
    effect->mMode = 0;
    return effect;
}

Effect* EffectMgr::AddSpaceBlast(float x, float y, int delay)
{
    Effect* effect = AddEffect(SpaceCracks, x, y, -1, true);
    effect->mTick = -delay;
    effect->mEndTick = 40;
    return effect;
}

Effect* EffectMgr::AddBubble(float x, float y)
{
    static const float RISE[6] = {0.67f, 0.83f, 1.0f, 1.07f, 0.76f, 0.93f};
    Effect* effect = AddEffect(Bubble, x, y, 0, false);
    effect->mEndTick = 0;
    effect->mVY = -RISE[Rand() % 6];
    int size = Rand() % 4;
    if (size == 3)
        size = Rand() % 4;
    effect->mSize = size;
    return effect;
}

Effect* EffectMgr::AddFlowerSparkles(float x, float y)
{
    Effect* effect = AddEffect(FlowerSparkle, x, y, 1, false);
    effect->mEndTick = 50;
    return effect;
}

Effect* EffectMgr::AddLightningBolt(PhysObj* ball, PhysObj* target, PhysObj* source, int, bool onFire, bool)
{
    const bool blue = !onFire;
    Effect* effect =
        AddEffect(LightningBolt, target ? target->GetXPos() : 0.0f, target ? target->GetYPos() : 0.0f, 0, false);
    effect->mColor = blue ? static_cast<int>(0xFF6666FFu) : 0xFF6622;
    effect->mEndTick = blue ? 45 : 30;
    effect->mVariant = 1;
    effect->mMode = source ? 0 : 1;
    effect->mObjA = target;
    effect->mObjB = source;
    effect->mObjC = ball;
    return effect;
}

Effect* EffectMgr::AddSpookyBallWrap(float x, float y, float, float)
{
    Effect* effect = AddEffect(SpookyGhost, x, y, 2, false);
    effect->mEndTick = 80;
    effect->mAngle = 1.5707964f;
    effect->mVariant = x < 325.0f ? 1 : 0;
    return effect;
}

Effect* EffectMgr::AddPyramid(float x, float y, bool)
{
    Effect* effect = AddEffect(Pyramid2, x, y, 2, false);
    effect->mEndTick = 120;
    return effect;
}

Effect* EffectMgr::AddSpookyBall(float x, float y, bool eyes)
{
    static const float POOF_VX[4] = {0.0f, 0.0f, 0.3f, -0.3f};
    static const float POOF_VY[4] = {-0.3f, 0.3f, 0.0f, 0.0f};
    Effect* first = nullptr;
    for (int i = 0; i < 4; ++i) {
        Effect* poof = AddEffect(SpookyPoof, x, y, 0, false);
        poof->mEndTick = 40;
        poof->mVariant = i;
        poof->mVX = POOF_VX[i];
        poof->mVY = POOF_VY[i];
        if (!first)
            first = poof;
    }
    if (eyes) {
        Effect* watch = AddEffect(SpookyEyes, x, y, 2, false);
        watch->mEndTick = 10000;
    }
    return first;
}

Effect* EffectMgr::AddDunro(bool right, int variant, int delay)
{
    Effect* effect = nullptr;
    for (int priority : {-1, 2}) {
        effect = AddEffect(DunroCameo, 0.0f, 0.0f, priority, false);
        effect->mVariant = right ? 1 : 0;
        effect->mEndTick = 150;
        effect->mColor = variant % 255;
        effect->mTick = -delay;
        effect->mIgnoreSlowMo = true;
    }
    return effect;
}

Effect* EffectMgr::AddExtremeFever(float x, float y, bool ultra, int delay)
{
    Effect* effect = AddEffect(ExtremeFever, x, y, 3, false);
    effect->mTick = -delay;
    effect->mEndTick = 300;
    effect->mMode = ultra ? 1 : 0;
    effect->mIgnoreSlowMo = true;
    return effect;
}

Effect* EffectMgr::AddFeverScoreText()
{
    Effect* effect = AddEffect(FeverScoreText, 0.0f, 0.0f, 2, false);
    effect->mEndTick = 100000;
    return effect;
}

Effect* EffectMgr::AddFeverRainbow(int endTick)
{
    Effect* effect = AddEffect(FeverRainbow, 0.0f, 0.0f, -1, false);
    effect->mEndTick = endTick;
    return effect;
}

} // namespace Tando
