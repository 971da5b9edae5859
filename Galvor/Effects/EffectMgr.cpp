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

// An effect's life unless its maker sets one (updates).
constexpr int EFFECTMGR_DEFAULT_LIFE = 100;

} // namespace

EffectMgr::EffectMgr() = default;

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
    effect->mMgr = this;
    effect->mType = type;
    effect->mX = x;
    effect->mY = y;
    effect->mPriority = p;
    effect->mEndTick = EFFECTMGR_DEFAULT_LIFE;
    return effect;
}

template <class Step>
void EffectMgr::Walk(Step step)
{
    for (std::list<Effect>& layer : mLayers) {
        // Effects a rule adds at the back are reached in the same pass.
        for (auto it = layer.begin(); it != layer.end();) {
            // The effects its rule adds land in this manager.
            it->mMgr = this;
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
    for (Effect& effect : mLayers[PriorityToList(priority)]) {
        effect.mMgr = this;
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
    if (!sync.GetReader()) {
        for (int i = 0; i < layers; ++i) {
            int count = static_cast<int>(mLayers[i].size());
            sync.SyncLong(count);
            for (Effect& effect : mLayers[i])
                effect.SyncState(sync);
        }
        return;
    }
    // Read apart and taken over whole: a stream refused half-way leaves the
    // layers as they were.
    std::list<Effect> read[NUM_LAYERS];
    for (int i = 0; i < layers; ++i) {
        int count = 0;
        sync.SyncLong(count);
        // Each record takes bytes of the stream: a count the rest cannot
        // hold is damage.
        const int perRecord = sync.GetVersion() > 16 ? MIN_RECORD_BYTES : 30;
        if (count < 0 || count > INT_MAX / perRecord || !sync.GetReader()->CanReadBytes(count * perRecord))
            throw DataReaderException(L"Effect count out of range.");
        for (int n = 0; n < count; ++n) {
            read[i].emplace_back();
            read[i].back().SyncState(sync);
            // An effect stays in the layer it was read into, so its priority
            // is that layer's whatever the record says.
            read[i].back().SetPriorityPrv(i - 1);
        }
    }
    // Older boards restore with no effects.
    if (layers == 1) {
        Clear();
        return;
    }
    for (int i = 0; i < NUM_LAYERS; ++i)
        mLayers[i].swap(read[i]);
}

} // namespace Tando
