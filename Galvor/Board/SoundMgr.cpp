/*
 * Starts sounds at once or after a delay and fades out loop instances, all timed by mUpdateCnt,
 * which Update raises by one per call. A request without a delay goes straight to Play; a delayed
 * one waits in mPending until Update finds it due. Play applies the repeat gap and records the
 * start in mPlayed even when there is no sound manager to make it heard.
 */
#include "Galvor/Board/SoundMgr.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Audio/SoundManager.h"

namespace Tando {

SoundMgr::~SoundMgr()
{
    for (Fading& f : mFading) {
        f.mInstance->Stop();
        f.mInstance->Release();
    }
}

void SoundMgr::AddSoundPitchDelay(int id, int pitch, int delay, int gap)
{
    if (delay > 0)
        mPending.push_back({id, pitch, mUpdateCnt + delay, gap});
    else
        Play(id, pitch, gap);
}

void SoundMgr::AddFadeSound(SoundInstance* instance)
{
    if (instance)
        mFading.push_back({instance, 1.0});
}

void SoundMgr::Play(int id, int pitch, int gap)
{
    // The gap is tested when the sound would start, so a delayed sound is tested when due. With
    // gap 5 and a last start at update 10, update 14 is dropped and 15 plays; a dropped request
    // leaves mLastStart as it was.
    auto last = mLastStart.find(id);
    if (last != mLastStart.end() && mUpdateCnt - last->second < gap)
        return;
    mLastStart[id] = mUpdateCnt;
    mPlayed.push_back({id, pitch, mUpdateCnt});
    TandoAppBase* app = gTandoAppBase;
    if (!app || !app->mSoundManager)
        return;
    SoundInstance* instance = app->mSoundManager->GetSoundInstance(static_cast<unsigned int>(id));
    if (!instance)
        return;
    if (pitch != 0)
        instance->AdjustPitch(pitch);
    instance->Play(false, true);
}

void SoundMgr::Update()
{
    ++mUpdateCnt;
    if (mMusicFade > 0)
        --mMusicFade;
    // Due sounds play in the order they were queued.
    std::vector<Pending> due;
    for (auto it = mPending.begin(); it != mPending.end();) {
        if (it->mDue <= mUpdateCnt) {
            due.push_back(*it);
            it = mPending.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due)
        Play(p.mId, p.mPitch, p.mGap);
    for (auto it = mFading.begin(); it != mFading.end();) {
        // Full volume falls by 0.05 per update, so a fade takes about 20 updates.
        it->mVolume -= 0.05;
        if (it->mVolume <= 0.0) {
            it->mInstance->Stop();
            it->mInstance->Release();
            it = mFading.erase(it);
        } else {
            it->mInstance->SetVolume(it->mVolume);
            ++it;
        }
    }
}

int SoundMgr::CountPlayed(int id) const
{
    int n = 0;
    for (const Played& p : mPlayed)
        n += p.mId == id;
    return n;
}

} // namespace Tando
