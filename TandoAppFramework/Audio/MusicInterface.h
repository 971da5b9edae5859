#pragma once

// Minimal form for now: the silent music player; every operation does nothing.

namespace Tando {

class MusicInterface {
public:
    MusicInterface();
    virtual ~MusicInterface();

    virtual void Enable(bool on);
    virtual void SetVolume(float volume);
    // One step of the music fades; called every update step.
    virtual void Update();
};

} // namespace Tando
