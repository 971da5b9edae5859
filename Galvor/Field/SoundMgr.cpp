#include "Galvor/Field/SoundMgr.h"

#include <algorithm>
#include <tuple>

#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Audio/SoundInstance.h"

namespace Tando {

namespace {

// Saved blocks name their version; volumes are stored from 49 on, the
// queue's step count from 48 on.
const int VERSION_WITH_TICK = 48;
const int VERSION_WITH_VOLUME = 49;
const float MUSIC_LEVEL_LOW = 0.4f;
const float MUSIC_LEVEL_HIGH = 1.0f;
const double FADE_STEP = 0.05;
// Semitones a queued sound may be turned up or down.
const float MAX_PITCH = 120.0f;

} // namespace

bool SoundMgr::SoundDesc::operator<(const SoundDesc& other) const
{
    return std::tie(mId, mPitch, mPan) < std::tie(other.mId, other.mPitch, other.mPan);
}

void SoundMgr::SoundDesc::SyncState(DataSync& sync)
{
    sync.SyncLong(mMinGap);
    sync.SyncLong(mId);
    sync.SyncLong(mPan);
    sync.SyncFloat(mPitch);
    if (sync.GetVersion() >= VERSION_WITH_VOLUME)
        sync.SyncFloat(mVolume);
    if (sync.GetReader() == nullptr)
        return;
    // The queue plays these: a pitch turns into a rate of 2^(semitones / 12),
    // so ten octaves either way is far past any the game asks for; a volume
    // is -1 (the sound's own) or a share of full.
    ObjectBounds::Judge(mPitch, -MAX_PITCH, MAX_PITCH, "queued sound's pitch");
    ObjectBounds::Judge(mVolume, -1.0f, ObjectBounds::FACTOR_MAX, "queued sound's volume");
}

SoundMgr::SoundMgr()
{
    Clear();
    mMusicPaused = false;
    mMusicLevel = MUSIC_LEVEL_HIGH;
    mMusicLevelStep = 0.0f;
}

SoundMgr::~SoundMgr()
{
    // Instances handed over for fading belong to the queue alone: each is
    // released here exactly once, unless Update already released it.
    KillAllSounds();
}

int SoundMgr::RepeatClock() const
{
    // Headless, without an application, the queue's own steps stand in,
    // counted from 1 so that a play in the first step is remembered.
    const GameServices& services = GetGameServices();
    return services.HasUpdateCount() ? services.UpdateCount() : mTick + 1;
}

void SoundMgr::AddSound(int id, float pitch, int pan, int delay, int minGap, float volume)
{
    if (volume == 0.0f)
        return;
    SoundDesc desc;
    desc.mMinGap = minGap;
    desc.mId = id;
    desc.mPan = pan;
    desc.mPitch = pitch;
    desc.mVolume = volume;
    if (delay == 0)
        PlaySample(desc);
    else
        mQueue.emplace(mTick + delay, desc);
}

void SoundMgr::PlaySample(const SoundDesc& desc)
{
    const int now = RepeatClock();
    int& last = mLastPlayed[desc];
    if (last != 0 && now - last < desc.mMinGap)
        return;
    last = now;
    mPlayed.push_back({desc.mId, desc.mPitch, mTick});
    if (desc.mId < 0)
        return;
    SoundInstance* instance = GetGameServices().SoundInstanceOf(desc.mId);
    if (!instance)
        return;
    if (desc.mPitch != 0.0f)
        instance->AdjustPitch(desc.mPitch);
    if (desc.mPan != 0)
        instance->SetPan(desc.mPan);
    if (desc.mVolume >= 0.0f)
        instance->SetVolume(desc.mVolume);
    instance->Play(false);
}

void SoundMgr::Update()
{
    ++mTick;
    // Playing a request may queue another; take the due ones out first.
    while (!mQueue.empty() && mQueue.begin()->first <= mTick) {
        const SoundDesc desc = mQueue.begin()->second;
        mQueue.erase(mQueue.begin());
        PlaySample(desc);
    }
    UpdateSounds();
}

void SoundMgr::UpdateSounds()
{
    if (mMusicHold > 0 && --mMusicHold == 0)
        mMusicLevelStep = 0.01f;
    if (mMusicLevelStep != 0.0f)
        mMusicLevel = std::clamp(mMusicLevel + mMusicLevelStep, MUSIC_LEVEL_LOW, MUSIC_LEVEL_HIGH);
    for (auto it = mFadeSounds.begin(); it != mFadeSounds.end();) {
        SoundInstance* instance = *it;
        if (!instance->IsPlaying()) {
            instance->Release();
            it = mFadeSounds.erase(it);
            continue;
        }
        const double volume = instance->GetVolume() - FADE_STEP;
        if (volume <= 0.0) {
            instance->Release();
            it = mFadeSounds.erase(it);
            continue;
        }
        instance->SetVolume(volume);
        ++it;
    }
}

void SoundMgr::AddFadeSound(SoundInstance* instance)
{
    // A second hand-over of the same instance must not release it twice.
    if (instance && std::find(mFadeSounds.begin(), mFadeSounds.end(), instance) == mFadeSounds.end())
        mFadeSounds.push_back(instance);
}

void SoundMgr::PauseMusic(bool pause)
{
    if (pause == mMusicPaused)
        return;
    mMusicPaused = pause;
    MusicInterface* music = GetGameServices().Music();
    if (!music)
        return;
    if (pause)
        music->PauseMusic();
    else
        music->ResumeMusic();
}

void SoundMgr::FadeMusic(int steps)
{
    const GameServices& services = GetGameServices();
    // Without an application nothing is heard, and the duck is kept so that
    // a board run headless follows the same course.
    if (services.mMusicVolume && services.mSfxVolume && (*services.mMusicVolume <= 0.0 || *services.mSfxVolume <= 0.0))
        return;
    mMusicHold = std::max(mMusicHold, steps);
    mMusicLevelStep = -0.03f;
}

void SoundMgr::CancelFade()
{
    mMusicHold = 0;
    mMusicLevelStep = 0.0f;
    mMusicLevel = MUSIC_LEVEL_HIGH;
}

void SoundMgr::KillAllSounds()
{
    mQueue.clear();
    std::list<SoundInstance*> fading;
    fading.swap(mFadeSounds);
    for (SoundInstance* instance : fading)
        instance->Release();
}

void SoundMgr::Clear()
{
    mQueue.clear();
    mLastPlayed.clear();
    mTick = 0;
    mPlayed.clear();
    KillAllSounds();
}

void SoundMgr::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    int count = static_cast<int>(mQueue.size());
    sync.SyncLong(count);
    if (reading) {
        mQueue.clear();
        for (int i = 0; i < count; ++i) {
            int key = 0;
            SoundDesc desc;
            sync.SyncLong(key);
            desc.SyncState(sync);
            mQueue.emplace(key, desc);
        }
    } else {
        for (auto& [key, desc] : mQueue) {
            int k = key;
            sync.SyncLong(k);
            desc.SyncState(sync);
        }
    }
    if (sync.GetVersion() >= VERSION_WITH_TICK)
        sync.SyncLong(mTick);
    if (reading)
        mLastPlayed.clear();
}

int SoundMgr::CountPlayed(int id) const
{
    return static_cast<int>(
        std::count_if(mPlayed.begin(), mPlayed.end(), [id](const Played& p) { return p.mId == id; }));
}

} // namespace Tando
