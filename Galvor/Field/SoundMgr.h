#pragma once

// The board's sound queue: sound requests by resource id, played at once or
// after a delay in board steps, kept from repeating too quickly, the fade-out
// of playing instances handed over to it, the music pause and the music-duck
// level. Pending requests travel in the board's save stream.

#include <list>
#include <map>
#include <vector>

namespace Tando {

class DataSync;
class SoundInstance;

class SoundMgr {
public:
    // One sound request. Requests that agree in id, pitch and pan count as the
    // same request for the repeat gap.
    struct SoundDesc {
        int mMinGap = 0;      // application update steps between two plays
        int mId = 0;          // sound resource id
        int mPan = 0;         // 0 leaves the instance's pan
        float mPitch = 0.0f;  // semitones; 0 leaves the pitch
        float mVolume = 0.0f; // below 0 leaves the instance's volume

        bool operator<(const SoundDesc& other) const;
        void SyncState(DataSync& sync);
    };

    // What the queue played, in order: the request's id and pitch and the
    // queue step it played in (whether or not a channel was free).
    struct Played {
        int mId;
        float mPitch;
        int mUpdate;
    };

    SoundMgr();
    virtual ~SoundMgr();
    SoundMgr(const SoundMgr&) = delete;
    SoundMgr& operator=(const SoundMgr&) = delete;

    // A volume of exactly 0 drops the request; a delay of 0 plays at once.
    void AddSound(int id, float pitch, int pan, int delay, int minGap, float volume);
    void AddSound(int id, int minGap) { AddSound(id, 0.0f, 0, 0, minGap, -1.0f); }
    void AddSoundPitch(int id, float pitch, int minGap) { AddSound(id, pitch, 0, 0, minGap, -1.0f); }
    void AddSoundDelay(int id, int delay, int minGap) { AddSound(id, 0.0f, 0, delay, minGap, -1.0f); }
    void AddSoundPitchDelay(int id, float pitch, int delay, int minGap)
    {
        AddSound(id, pitch, 0, delay, minGap, -1.0f);
    }

    // Plays one request now, unless it played fewer than its gap of
    // application update steps ago.
    void PlaySample(const SoundDesc& desc);
    // One queue step: due requests play, then UpdateSounds.
    void Update();
    // The music level and the fading instances.
    void UpdateSounds();
    // Takes over a playing instance: the queue fades it out and releases it,
    // the caller forgets its pointer. Null is ignored.
    void AddFadeSound(SoundInstance* instance);
    // Pauses (true) or resumes the music, only on a change.
    void PauseMusic(bool pause);
    // Lowers the music level and holds it down at least steps steps, when
    // both music and effects are audible.
    void FadeMusic(int steps);
    void CancelFade();
    // Empties the queue and releases every fading instance.
    void KillAllSounds();
    // Also forgets the repeat history and restarts the step count.
    void Clear();
    void SyncState(DataSync& sync);

    // Plays of the id so far.
    int CountPlayed(int id) const;
    // Every play since the last Clear, in order.
    const std::vector<Played>& GetPlayed() const { return mPlayed; }
    // The pending requests by the queue step they are due in.
    const std::multimap<int, SoundDesc>& GetQueue() const { return mQueue; }
    // Queue steps taken since the last Clear.
    int GetTick() const { return mTick; }
    float GetMusicLevel() const { return mMusicLevel; }
    // Steps the music stays lowered before it climbs back.
    int GetMusicHold() const { return mMusicHold; }

private:
    // The application's update count, which the repeat gaps count in.
    int RepeatClock() const;

    std::multimap<int, SoundDesc> mQueue;
    int mTick = 0;
    float mMusicLevel = 1.0f; // 0.4 .. 1.0
    float mMusicLevelStep = 0.0f;
    bool mMusicPaused = false;
    int mMusicHold = 0;
    std::map<SoundDesc, int> mLastPlayed;
    std::list<SoundInstance*> mFadeSounds; // owned: released once, by the queue
    std::vector<Played> mPlayed;
};

} // namespace Tando
