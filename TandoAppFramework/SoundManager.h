#pragma once

// Minimal form for now: the sound-effect player as the application base reaches it.

namespace Tando {

class SoundInstance;

class SoundManager {
public:
    virtual ~SoundManager() = default;

    // Creates the audio output when switched on, releases it when switched off.
    virtual void Enable(bool on) = 0;
    // The effects volume, 0..1, applied at once to every playing instance.
    virtual void SetVolume(double volume) = 0;
    // An instance of a loaded sound on a free channel, or null. The manager
    // keeps ownership.
    virtual SoundInstance* GetSoundInstance(unsigned int soundId) = 0;
    // The output's own volume.
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
};

} // namespace Tando
