#pragma once

// Minimal form for now: the sound-effect player as the application base reaches it.

#include <string>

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

    // Sound ids, as the resource manager loads and frees them. The base forms
    // hold no sounds: no id is free and nothing loads.
    // An id no sound is loaded into, or negative when none is free.
    virtual int GetFreeSoundId() { return -1; }
    // Loads the file at the full path into the id; false on failure.
    [[nodiscard]] virtual bool LoadSound(unsigned int /*soundId*/, const std::string& /*path*/) { return false; }
    // Volume 0..1 and pan (-100 left .. 100 right) every play of the id starts from.
    virtual void SetBaseVolume(unsigned int /*soundId*/, double /*volume*/) {}
    virtual void SetBasePan(unsigned int /*soundId*/, int /*pan*/) {}
    // Frees the id's sound; the id is free again.
    virtual void ReleaseSound(unsigned int /*soundId*/) {}
};

} // namespace Tando
