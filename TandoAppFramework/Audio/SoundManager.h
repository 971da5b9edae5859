#pragma once

// The sound-effect player as the rest of the program reaches it: 256 sound
// ids loaded from files, and instances of them played on the mixer's
// channels. Called from the game thread (and the loading thread for loads).

#include <string>

namespace Tando {

class SoundInstance;

class SoundManager {
public:
    virtual ~SoundManager() = default;

    // Builds the mixer and joins the audio output when switched on, takes it
    // down when switched off.
    virtual void Enable(bool on) = 0;
    // Whether the mixer exists and an output pulls it.
    virtual bool Initialized() = 0;
    // Loads a file into the id; false on failure, which leaves the id as it
    // was. A path without an extension gets ".caf".
    [[nodiscard]] virtual bool LoadSound(unsigned int soundId, const std::string& path) = 0;
    // The id already holding this file, or a newly loaded one counted down
    // from the top; -1 when none is free or the load fails.
    virtual int LoadSound(const std::string& path) = 0;
    // Frees the id's sound once nothing plays it any more.
    virtual void ReleaseSound(unsigned int soundId) = 0;
    // The effects volume, 0..1, applied to every instance from the next
    // render pass.
    virtual void SetVolume(double volume) = 0;
    // Volume factor and pan offset that instances created afterwards start from.
    virtual bool SetBaseVolume(unsigned int soundId, double volume) = 0;
    virtual bool SetBasePan(unsigned int soundId, int pan) = 0;
    // An instance of a loaded sound on a free channel, or null. The manager
    // keeps ownership. An instance counts as free until it is played, so the
    // next request may reclaim one that has not been played yet.
    virtual SoundInstance* GetSoundInstance(unsigned int soundId) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    // The volume of the effects output as a whole.
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void Flush() = 0;
    virtual void StopAllSounds() = 0;
    // The lowest id no sound is loaded into, or -1 when none is free.
    virtual int GetFreeSoundId() = 0;
    virtual int GetNumSounds() = 0;
};

} // namespace Tando
