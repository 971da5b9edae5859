#pragma once

// Minimal form for now: keeps its switch and volumes, and which sound ids hold
// a file (with their base volume and pan); no audio output yet.

#include "TandoAppFramework/SoundManager.h"

#include <mutex>
#include <string>

namespace Tando {

class CoreAudioSoundManager : public SoundManager {
public:
    CoreAudioSoundManager();
    ~CoreAudioSoundManager() override;

    void Enable(bool on) override;
    void SetVolume(double volume) override;
    // No sound is loaded yet: always null.
    SoundInstance* GetSoundInstance(unsigned int soundId) override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    int GetFreeSoundId() override;
    // Records the path when the file can be opened for reading.
    [[nodiscard]] bool LoadSound(unsigned int soundId, const std::string& path) override;
    void SetBaseVolume(unsigned int soundId, double volume) override;
    void SetBasePan(unsigned int soundId, int pan) override;
    void ReleaseSound(unsigned int soundId) override;
    // Whether the id holds a sound, and what it was loaded with.
    bool IsSoundLoaded(unsigned int soundId);
    std::string GetSoundPath(unsigned int soundId);
    double GetBaseVolume(unsigned int soundId);
    int GetBasePan(unsigned int soundId);

    static constexpr unsigned int MAX_SOUNDS = 256;

    bool mEnabled;
    double mMasterVolume;   // the effects volume every instance's gain is multiplied by
    double mOutputVolume;   // the output's own volume

private:
    struct Slot {
        bool mLoaded = false;
        std::string mPath;
        double mBaseVolume = 1.0;
        int mBasePan = 0;
    };
    // Sounds are loaded on the loading thread while the main thread plays.
    std::mutex mSlotLock;
    Slot mSlots[MAX_SOUNDS];
};

} // namespace Tando
