#pragma once

// Minimal form for now: one playing, or ready to play, copy of a loaded sound.

namespace Tando {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;

    // Pan on the instance's scale: negative left, positive right.
    virtual void SetPan(int pan) = 0;
    // With autoRelease the instance gives its channel back when the sound ends.
    virtual bool Play(bool looping, bool autoRelease) = 0;
};

} // namespace Tando
