#pragma once

// Minimal form for now: keeps its switch and volume; streams nothing yet.

#include "TandoAppFramework/Audio/MusicInterface.h"

namespace Tando {

class CoreAudioMusicInterface : public MusicInterface {
public:
    CoreAudioMusicInterface();
    ~CoreAudioMusicInterface() override;

    void Enable(bool on) override;
    void SetVolume(float volume) override;
    void Update() override;

    bool mEnabled;
    double mVolume;   // 0..1
};

} // namespace Tando
