/*
 * Keeps one process-wide factory in an atomic, with an output that never opens as the fallback, so
 * CreateAudioOutput returns an object whether or not a platform has registered a device.
 */
#include "TandoAppFramework/Audio/AudioOutput.h"

#include <atomic>

namespace Tando {

namespace {

std::atomic<AudioOutputFactory> gAudioOutputFactory{nullptr};

} // namespace

bool NullAudioOutput::Open(RenderProc, void*)
{
    return false;
}

void NullAudioOutput::Close() {}

bool NullAudioOutput::IsAudible() const
{
    return false;
}

const char* NullAudioOutput::Name() const
{
    return "none";
}

void SetAudioOutputFactory(AudioOutputFactory factory)
{
    gAudioOutputFactory.store(factory);
}

std::unique_ptr<AudioOutput> CreateAudioOutput()
{
    AudioOutputFactory factory = gAudioOutputFactory.load();
    if (factory) {
        // A factory may also return null, which falls through to the null output.
        if (std::unique_ptr<AudioOutput> output = factory())
            return output;
    }
    return std::make_unique<NullAudioOutput>();
}

} // namespace Tando
