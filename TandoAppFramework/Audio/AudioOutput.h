#pragma once

// The sound card as the framework sees it: something that, once opened, calls
// a render function on its own thread for every block of output. The mixers
// are platform-free; the platform shell registers the real device through
// SetAudioOutputFactory. Without one (tests, a machine without sound) the
// null output is used and nothing is ever rendered.

#include <memory>

namespace Tando {

// Every output runs at this rate, interleaved stereo float; the device
// converts when the card wants another format.
constexpr int AUDIO_SAMPLE_RATE = 44100;
constexpr int AUDIO_CHANNELS = 2;

class AudioOutput {
public:
    // Adds `frames` stereo frames into `stereo`, which arrives zeroed. Called
    // on the device's thread; must not block, allocate or touch files.
    using RenderProc = void (*)(void* context, float* stereo, int frames);

    virtual ~AudioOutput() = default;

    // Opens the device and starts calling render. False when there is no
    // device to open; render is then never called.
    virtual bool Open(RenderProc render, void* context) = 0;
    // Stops the device. Once this returns render is not running and is not
    // called again.
    virtual void Close() = 0;
    // Whether what is rendered reaches a listener (false for a device that
    // discards its output, such as SDL's dummy driver).
    virtual bool IsAudible() const = 0;
    // The device's name, for the log.
    virtual const char* Name() const = 0;
};

// The output of a program without sound: never opens.
class NullAudioOutput : public AudioOutput {
public:
    bool Open(RenderProc render, void* context) override;
    void Close() override;
    bool IsAudible() const override;
    const char* Name() const override;
};

using AudioOutputFactory = std::unique_ptr<AudioOutput> (*)();

// The platform's device maker; null restores the null output.
void SetAudioOutputFactory(AudioOutputFactory factory);
// A new output from the registered factory, or the null output.
std::unique_ptr<AudioOutput> CreateAudioOutput();

} // namespace Tando
