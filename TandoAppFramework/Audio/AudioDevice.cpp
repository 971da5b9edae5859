/*
 * Mixes the attached sources into one output stream shared by the whole process. The first Attach
 * creates and opens the output, and the Detach that removes the last source closes it. In between,
 * the output calls RenderProc, which leads to Render. Attach, Detach and IsOpen take turns on a
 * mutex, but Render takes no lock, so the slots and the in-render flag it shares with them are
 * atomic.
 */
#include "TandoAppFramework/Audio/AudioDevice.h"

#include "TandoAppFramework/Base/Log.h"

#include <algorithm>
#include <thread>

namespace Tando {

AudioDevice& AudioDevice::Shared()
{
    static AudioDevice device;
    return device;
}

AudioDevice::AudioDevice()
    : mInRender(false),
      mOpen(false),
      mAttached(0),
      mToldSilent(false)
{
    for (std::atomic<AudioSource*>& source : mSources)
        source.store(nullptr);
}

AudioDevice::~AudioDevice()
{
    // The last Detach moves the output away, so there is something to close only if sources are
    // still attached.
    if (mOutput)
        mOutput->Close();
}

bool AudioDevice::Attach(AudioSource* source)
{
    std::lock_guard<std::mutex> guard(mLock);
    bool placed = false;
    // All slots are searched before one is filled; otherwise a source sitting behind an emptied
    // slot would be placed twice.
    for (std::atomic<AudioSource*>& slot : mSources) {
        if (slot.load() == source)
            return mOpen;
    }
    for (std::atomic<AudioSource*>& slot : mSources) {
        if (slot.load() == nullptr) {
            slot.store(source);
            placed = true;
            break;
        }
    }
    if (!placed)
        return false;
    ++mAttached;
    // An output that failed to open is kept and not tried again until all sources have detached.
    // The source keeps its slot even when the answer is false for that reason, so it must still be
    // detached.
    if (!mOutput) {
        mOutput = CreateAudioOutput();
        mOpen = mOutput->Open(&AudioDevice::RenderProc, this);
        const char* silent = nullptr;
        if (!mOpen) {
            silent = "No audio device";
        } else if (!mOutput->IsAudible()) {
            Log(LogLevel::Debug, "Audio", "audio device '%s' discards its output", mOutput->Name());
            silent = "The audio device plays nothing";
        }
        if (silent && !mToldSilent.exchange(true))
            Log(LogLevel::Info, "Audio", "%s: the game runs silent", silent);
    }
    return mOpen;
}

void AudioDevice::Detach(AudioSource* source)
{
    // Moved out under the lock but closed after its release, so a slow close does not hold up
    // other callers.
    std::unique_ptr<AudioOutput> closing;
    {
        std::lock_guard<std::mutex> guard(mLock);
        bool found = false;
        for (std::atomic<AudioSource*>& slot : mSources) {
            if (slot.load() == source) {
                slot.store(nullptr);
                found = true;
            }
        }
        if (!found)
            return;
        // A pass that began before the store may still be mixing the source;
        // it never blocks, so this wait is short.
        while (mInRender.load())
            std::this_thread::yield();
        if (--mAttached == 0) {
            closing = std::move(mOutput);
            mOpen = false;
        }
    }
    if (closing)
        closing->Close();
}

bool AudioDevice::IsOpen()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mOpen;
}

void AudioDevice::Render(float* stereo, int frames)
{
    // Sequentially consistent with Detach's store and load: either this pass
    // sees the emptied slot or Detach sees the pass running and waits.
    mInRender.store(true);
    for (std::atomic<AudioSource*>& slot : mSources) {
        if (AudioSource* source = slot.load())
            source->MixInto(stereo, frames);
    }
    // Cleared before the clamping, which touches only the buffer, so a waiting Detach can go on
    // sooner.
    mInRender.store(false);
    for (int i = 0; i < frames * AUDIO_CHANNELS; ++i)
        stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

// The context is the device pointer that Attach gave to Open.
void AudioDevice::RenderProc(void* context, float* stereo, int frames)
{
    static_cast<AudioDevice*>(context)->Render(stereo, frames);
}

} // namespace Tando
