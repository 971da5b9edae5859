#pragma once

// One contributor to the output mix: the sound-effect mixer or the music
// queue.

namespace Tando {

class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Adds this source's next `frames` interleaved stereo frames into
    // `stereo`. Runs on the device's thread: never blocks, allocates or
    // touches a file.
    virtual void MixInto(float* stereo, int frames) = 0;
};

} // namespace Tando
