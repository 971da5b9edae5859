#pragma once

// One copy of a loaded sound bound to one mixer channel for its whole life.
// The game thread never changes a playing sound directly: it stores the
// value and raises a maintenance flag; the audio thread applies the flags at
// the start of its next pass, under the channel's lock, and then mixes the
// sound. Gains and pans glide over a few samples and starts and stops fade
// in and out, so that no change clicks.

#include "TandoAppFramework/Audio/SoundInstance.h"

#include <atomic>
#include <cstdint>

namespace Tando {

class CoreAudioSoundBuffer;
class CoreAudioSoundManager;
class SpinLock;

class CoreAudioSoundInstance : public SoundInstance {
public:
    enum State { STATE_DORMANT = 0, STATE_PLAY_REQUESTED = 1, STATE_PLAYING = 2, STATE_FINISHED = 3 };
    enum Flag { kPlay = 0, kStop = 1, kRelease = 2, kPan = 3, kVolume = 4, kPitch = 5 };

    // Samples over which a start, a stop or a change of gain or pan glides.
    static constexpr int RAMP_FRAMES = 64;
    // The quietest gain; anything at or below it is silence.
    static constexpr double MIN_GAIN_DB = -120.0;
    static constexpr float MIN_RATE = 0.5f;
    static constexpr float MAX_RATE = 1.1f;

    // Made only by the manager, in a free channel.
    CoreAudioSoundInstance(CoreAudioSoundManager* manager, CoreAudioSoundBuffer* sound, SpinLock* lock);
    ~CoreAudioSoundInstance() override;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsDormant() override;
    double GetVolume() override;

    // The manager may delete the instance (it is dormant and given up).
    bool IsFree();
    // Given up, and its last play asked for automatic release.
    bool IsAutoRelease();
    // The automatic-release argument of the last Play.
    bool RequestedAutoRelease() const { return mRequestedAutoRelease.load(); }
    void RehupVolume();
    void RehupPan();

    // Manager only, under the channel lock: the instance leaves its channel;
    // its holder deletes it with Release().
    void Zombify();
    // Manager only, under the channel lock: the sound is being unloaded. The
    // instance goes silent and forgets it; one its holder gave up becomes
    // free, one still held stays dormant and plays nothing any more.
    void DetachFromSound();
    CoreAudioSoundBuffer* Sound() const { return mSound; }

    // Audio thread, under the channel lock, once per pass before mixing:
    // applies the raised flags. Returns 0.
    int DoPostRenderMaintenance(double masterVolume);
    // Audio thread, under the channel lock: adds the next `frames` stereo
    // frames of the sound into `stereo`.
    void FeedAudioUnit(float* stereo, int frames);

    // The values last applied by the audio thread.
    float GetAppliedGainDb() const { return mAppliedGainDb.load(std::memory_order_relaxed); }
    float GetAppliedAzimuth() const { return mAppliedAzimuth.load(std::memory_order_relaxed); }
    float GetAppliedRate() const { return mAppliedRate.load(std::memory_order_relaxed); }
    int GetState() const { return mState.load(); }

    // Flag n is bit 0x80 >> n of the first byte: the platform's bit order.
    void SetMaintenanceFlag(int flag);
    bool TestMaintenanceFlag(int flag);
    bool ReadMaintenanceFlag(int flag);

private:
    void ComputeTargets();
    void StartRamp(int frames);

    CoreAudioSoundManager* mManager;
    CoreAudioSoundBuffer* mSound; // null once detached or a zombie
    SpinLock* mLock;              // null once a zombie

    // Written by the game thread, read by the audio thread after the flag.
    std::atomic<bool> mRequestedLoop;
    std::atomic<bool> mRequestedAutoRelease;
    std::atomic<int> mBasePan;
    std::atomic<int> mPan;
    std::atomic<double> mBaseVolume;
    std::atomic<double> mVolume;
    std::atomic<double> mPitch;
    std::atomic<int> mState;
    std::atomic<bool> mFreeWhenDormant;
    std::atomic<uint32_t> mMaintenanceFlags;

    // The audio thread's own.
    bool mLooping;
    double mPosition; // frames into the sound
    double mStep;     // frames of the sound per output frame
    double mLinearGain;
    double mAzimuth;
    float mGainL, mGainR;     // now
    float mTargetL, mTargetR; // where the ramp ends
    float mDeltaL, mDeltaR;
    int mRampLeft;
    bool mFadingOut; // stopped: glide to silence, then go quiet

    std::atomic<float> mAppliedGainDb;
    std::atomic<float> mAppliedAzimuth;
    std::atomic<float> mAppliedRate;
};

} // namespace Tando
