#pragma once

// The one audio output of the program and the sources mixed into it. The
// sound manager and the music interface attach while they are enabled; the
// device is opened for the first source and closed after the last one.
// Without a device the program runs silent, and says so once in the log.

#include "TandoAppFramework/Audio/AudioOutput.h"
#include "TandoAppFramework/Audio/AudioSource.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Tando {

class AudioDevice {
public:
    static constexpr int MAX_SOURCES = 4;

    static AudioDevice& Shared();

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Adds the source to the mix. True when a device now pulls the mix; false
    // when there is none (the source stays attached and is never pulled).
    bool Attach(AudioSource* source);
    // Takes the source out of the mix. When this returns, its MixInto is not
    // running and will not be called again: the wait is at most one render
    // pass, even while the device is stopped.
    void Detach(AudioSource* source);
    // Whether a device is open and pulling.
    bool IsOpen();

    // The render pass: adds every attached source into `stereo` (which
    // arrives zeroed) and keeps the sum within [-1, 1].
    void Render(float* stereo, int frames);

private:
    static void RenderProc(void* context, float* stereo, int frames);

    std::atomic<AudioSource*> mSources[MAX_SOURCES];
    std::atomic<bool> mInRender;
    std::mutex mLock; // attaching and detaching; never taken by the render pass
    std::unique_ptr<AudioOutput> mOutput;
    bool mOpen;
    int mAttached;
    std::atomic<bool> mToldSilent; // the log said once that there is nothing to hear
};

} // namespace Tando
