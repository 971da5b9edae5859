#pragma once

#include <map>
#include <vector>

namespace Tando {

class SoundInstance;

// The board's sound queue: one-shot sounds with a repeat gap and a delay,
// the music fade, and the fade-out of handed-over loop instances. Counted in
// board updates.
class SoundMgr {
public:
    struct Played {
        int mId;
        int mPitch;
        int mUpdate;
    };

    SoundMgr() = default;
    ~SoundMgr();
    SoundMgr(const SoundMgr&) = delete;
    SoundMgr& operator=(const SoundMgr&) = delete;

    // Plays now unless the same sound started fewer than gap updates ago.
    void AddSound(int id, int gap) { AddSoundPitchDelay(id, 0, 0, gap); }
    void AddSoundPitch(int id, int pitch, int gap) { AddSoundPitchDelay(id, pitch, 0, gap); }
    void AddSoundDelay(int id, int delay, int gap) { AddSoundPitchDelay(id, 0, delay, gap); }
    void AddSoundPitchDelay(int id, int pitch, int delay, int gap);
    void FadeMusic(int updates) { mMusicFade = updates; }
    void CancelFade() { mMusicFade = 0; }
    // Takes over a playing instance, fades it out and releases it.
    void AddFadeSound(SoundInstance* instance);

    void Update();
    // Number of plays of the sound so far.
    int CountPlayed(int id) const;

    int mUpdateCnt = 0;
    int mMusicFade = 0;
    std::vector<Played> mPlayed;

private:
    struct Pending {
        int mId;
        int mPitch;
        int mDue;
        int mGap;
    };
    struct Fading {
        SoundInstance* mInstance;
        double mVolume;
    };
    void Play(int id, int pitch, int gap);

    std::vector<Pending> mPending;
    std::vector<Fading> mFading;
    std::map<int, int> mLastStart;
};

} // namespace Tando
