#pragma once

// The sound-effect player: 256 sound ids decoded into memory and a 32-channel
// mixer that the audio output pulls. Each playing sound is an instance bound
// to one channel. The game thread only raises flags on instances; the audio
// thread applies them and mixes, taking each channel's lock with a bounded
// try and skipping a busy channel, so it never waits, allocates or reads a
// file. Loads may come from the loading thread.

#include "TandoAppFramework/Audio/AudioDevice.h"
#include "TandoAppFramework/Audio/AudioSource.h"
#include "TandoAppFramework/Audio/CoreAudioSoundBuffer.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Audio/SpinLock.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace Tando {

class CoreAudioSoundInstance;

class CoreAudioSoundManager : public SoundManager, public AudioSource {
public:
    static constexpr unsigned int MAX_SOUNDS = 256;
    static constexpr int NUM_CHANNELS = 32;
    // Frames mixed at a time; longer passes are mixed in pieces.
    static constexpr int MAX_CHUNK_FRAMES = 1024;

    // Mixes into the program's one device unless given another.
    explicit CoreAudioSoundManager(AudioDevice& device = AudioDevice::Shared());
    ~CoreAudioSoundManager() override;

    void Enable(bool on) override;
    bool Initialized() override;
    [[nodiscard]] bool LoadSound(unsigned int soundId, const std::string& path) override;
    int LoadSound(const std::string& path) override;
    void ReleaseSound(unsigned int soundId) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(unsigned int soundId, double volume) override;
    bool SetBasePan(unsigned int soundId, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int soundId) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void Flush() override;
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;

    // The audio thread's pass: applies each channel's flags, then mixes it.
    void MixInto(float* stereo, int frames) override;

    // What an id holds.
    bool IsSoundLoaded(unsigned int soundId);
    std::string GetSoundPath(unsigned int soundId);
    double GetBaseVolume(unsigned int soundId);
    int GetBasePan(unsigned int soundId);
    // The instance in a channel, or null.
    CoreAudioSoundInstance* GetChannel(int channel);

    bool mEnabled;
    std::atomic<double> mMasterVolume; // the effects volume every instance's gain is multiplied by

protected:
    void CreateAudioUnits();
    void ReleaseAudioUnits();
    // A channel that is empty or holds a free instance (which is deleted);
    // -1 when none is.
    int FindFreeChannel();
    bool LoadCoreAudioFile(unsigned int soundId, const std::string& path);

private:
    AudioDevice& mDevice;
    bool mOutputUnit; // the mixer exists and an output pulls it
    bool mAttached;
    std::atomic<float> mOutputVolume; // the effects output's own volume
    float mAppliedOutputVolume;       // audio thread
    std::atomic<CoreAudioSoundInstance*> mChannels[NUM_CHANNELS];
    SpinLock mChannelLocks[NUM_CHANNELS];
    // The sound table, shared by the game and loading threads; the audio
    // thread reads sounds only through the instances bound to them.
    std::mutex mSoundsLock;
    CoreAudioSoundBuffer mSounds[MAX_SOUNDS];
    std::vector<float> mScratch; // one chunk of the mix, made before the output starts
};

} // namespace Tando
