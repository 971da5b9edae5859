#pragma once

// One playing, or ready to play, copy of a loaded sound, handed out by the
// sound manager. The holder never deletes it: it calls Release() when done.

namespace Tando {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;

    // The holder is done with the instance; it must not be used afterwards.
    virtual void Release() = 0;
    // Volume factor and pan offset of this play (copied from the sound at
    // creation).
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Playback rate in semitones from the sound's own pitch.
    virtual void AdjustPitch(double semitones) = 0;
    // Linear volume 0..1.
    virtual void SetVolume(double volume) = 0;
    // Pan: 0 centre, 5000 hard right, -5000 hard left.
    virtual void SetPan(int pan) = 0;
    // Play(loop) plays with automatic release.
    virtual bool Play(bool looping) = 0;
    // With autoRelease the instance gives its channel back when the sound ends.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    // True from Play on, before the sound is heard, until it ends or stops.
    virtual bool IsPlaying() = 0;
    virtual bool IsDormant() = 0;
    virtual double GetVolume() = 0;
};

} // namespace Tando
