#pragma once

// Minimal form for now: keeps its switch and volumes; no audio output and no sounds yet.

#include "TandoAppFramework/SoundManager.h"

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

    bool mEnabled;
    double mMasterVolume;   // the effects volume every instance's gain is multiplied by
    double mOutputVolume;   // the output's own volume
};

} // namespace Tando
