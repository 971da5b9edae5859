#pragma once

// Minimal form for now: an instance that keeps its settings and plays nothing.

#include "TandoAppFramework/Audio/SoundInstance.h"

namespace Tando {

class CoreAudioSoundInstance : public SoundInstance {
public:
    CoreAudioSoundInstance();
    ~CoreAudioSoundInstance() override;

    void SetPan(int pan) override;
    // No audio output exists yet: false.
    bool Play(bool looping, bool autoRelease) override;

    int mPan;
};

} // namespace Tando
