/*
 * Holds the loaded sounds by id, hands out instances of them bound to a fixed set of channels, and
 * mixes those channels into the device's output. GetSoundInstance places an instance in a free
 * channel; MixInto, on the audio thread, visits the channels, applies each active instance's flags
 * and adds its sound. mSoundsLock guards the sound table and each channel has a spin lock shared
 * with the audio thread. Where both are needed, mSoundsLock is taken first. An instance leaves its
 * channel by being reclaimed when free, or by being deleted or made a zombie when output ends.
 */
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"

#include "TandoAppFramework/Audio/AudioDevice.h"
#include "TandoAppFramework/Audio/CoreAudioSoundInstance.h"
#include "TandoAppFramework/Base/Log.h"

#include <algorithm>

namespace Tando {

namespace {

// Tries of a channel lock before the audio thread skips the channel for one
// pass; the game thread holds one for a few instructions only.
constexpr int LOCK_TRIES = 256;

// Whether the path names its own extension: a '.' after the last folder
// separator (the smaller of the last '\' and '/' positions counts).
bool HasExtension(const std::string& path)
{
    size_t dot = path.rfind('.');
    // npos is the largest value, so with one kind of separator the minimum is that one's position.
    // In "a.b/c" the dot lies before the slash, so the name counts as having no extension.
    size_t separator = std::min(path.rfind('\\'), path.rfind('/'));
    return dot != std::string::npos && (separator == std::string::npos || dot > separator);
}

} // namespace

CoreAudioSoundManager::CoreAudioSoundManager(AudioDevice& device)
    : mEnabled(false),
      mMasterVolume(0.8),
      mDevice(device),
      mOutputUnit(false),
      mAttached(false),
      mOutputVolume(1.0f),
      mAppliedOutputVolume(1.0f)
{
    for (std::atomic<CoreAudioSoundInstance*>& channel : mChannels)
        channel.store(nullptr);
}

CoreAudioSoundManager::~CoreAudioSoundManager()
{
    ReleaseAudioUnits();
    // ReleaseAudioUnits returns early when no output is attached, so the channels are emptied here
    // as well. They go before the sounds that their instances point to.
    ReleaseChannels();
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        CoreAudioSoundManager::ReleaseSound(id);
}

void CoreAudioSoundManager::Enable(bool on)
{
    if (on && !mEnabled) {
        CreateAudioUnits();
        // This is set even if no device could be attached; Initialized tells whether output really
        // runs.
        mEnabled = true;
    } else if (!on && mEnabled) {
        mEnabled = false;
        ReleaseAudioUnits();
    }
}

bool CoreAudioSoundManager::Initialized()
{
    return mOutputUnit;
}

void CoreAudioSoundManager::CreateAudioUnits()
{
    if (mOutputUnit)
        return;
    // Channels, locks and scratch buffer must be ready before Attach, since the device may ask for
    // a mix from then on.
    for (int ch = 0; ch < NUM_CHANNELS; ++ch) {
        mChannels[ch].store(nullptr);
        mChannelLocks[ch].Reset();
    }
    // Sized once for the largest chunk, two samples a frame, so that mixing does not allocate on
    // the audio thread.
    mScratch.assign(static_cast<size_t>(MAX_CHUNK_FRAMES) * 2, 0.0f);
    mAppliedOutputVolume = mOutputVolume.load();
    // Without a device nothing would ever finish playing, so no instance is
    // handed out: the game runs silent.
    mOutputUnit = mDevice.Attach(this);
    if (!mOutputUnit)
        mDevice.Detach(this);
}

void CoreAudioSoundManager::ReleaseAudioUnits()
{
    if (!mOutputUnit)
        return;
    // Detaching comes first, so the channels are emptied with no mix under way.
    mDevice.Detach(this); // no pass runs from here on
    ReleaseChannels();
    mOutputUnit = false;
}

bool CoreAudioSoundManager::LoadSound(unsigned int soundId, const std::string& path)
{
    if (soundId >= MAX_SOUNDS)
        return false;
    return LoadCoreAudioFile(soundId, HasExtension(path) ? path : path + ".caf");
}

bool CoreAudioSoundManager::LoadCoreAudioFile(unsigned int soundId, const std::string& path)
{
    // Decoded aside and put in only when whole, so a failed load leaves the id
    // as it was instead of half filled.
    CoreAudioSoundBuffer decoded;
    std::string error;
    if (!CoreAudioSoundBuffer::Decode(path, decoded, error)) {
        Log(LogLevel::Debug, "Audio", "cannot load sound %s: %s", path.c_str(), error.c_str());
        return false;
    }
    // This detaches the instances still playing the old sound before its samples are replaced. It
    // takes mSoundsLock itself, so the lock below must come after it.
    ReleaseSound(soundId);
    std::lock_guard<std::mutex> guard(mSoundsLock);
    CoreAudioSoundBuffer& sound = mSounds[soundId];
    // The fields are moved one by one to leave out the base volume and pan: those belong to the id
    // and outlast a reload.
    sound.mFileName = std::move(decoded.mFileName);
    sound.mData = std::move(decoded.mData);
    sound.mShorts = std::move(decoded.mShorts);
    sound.mFrames = decoded.mFrames;
    sound.mChannels = decoded.mChannels;
    sound.mSampleRate = decoded.mSampleRate;
    sound.mLoaded = true;
    return true;
}

int CoreAudioSoundManager::LoadSound(const std::string& path)
{
    // The id is chosen under the lock, but the load runs outside it, because loading takes the
    // same non-recursive mutex.
    int freeId = -1;
    {
        std::lock_guard<std::mutex> guard(mSoundsLock);
        for (unsigned int id = 0; id < MAX_SOUNDS; ++id) {
            if (mSounds[id].mLoaded && mSounds[id].mFileName == path)
                return static_cast<int>(id);
        }
        // Free ids are taken from the top here, while GetFreeSoundId searches from the bottom.
        for (int id = MAX_SOUNDS - 1; id >= 0; --id) {
            if (!mSounds[id].mLoaded) {
                freeId = id;
                break;
            }
        }
    }
    if (freeId < 0)
        return -1;
    return LoadSound(static_cast<unsigned int>(freeId), path) ? freeId : -1;
}

void CoreAudioSoundManager::ReleaseSound(unsigned int soundId)
{
    if (soundId >= MAX_SOUNDS)
        return;
    std::lock_guard<std::mutex> guard(mSoundsLock);
    CoreAudioSoundBuffer& sound = mSounds[soundId];
    if (!sound.mLoaded)
        return;
    // Each instance of the sound is silenced under its channel's lock, which
    // the audio thread holds while it mixes that channel. So this waits at
    // most for one channel's mix, also while no output runs.
    for (int ch = 0; ch < NUM_CHANNELS; ++ch) {
        // Once this lock has been held and the instance detached, no later mix of the channel
        // reads the samples, so Clear can free them after the loop.
        SpinLockGuard lock(mChannelLocks[ch]);
        CoreAudioSoundInstance* instance = mChannels[ch].load();
        if (instance != nullptr && instance->Sound() == &sound)
            instance->DetachFromSound();
    }
    sound.Clear();
}

void CoreAudioSoundManager::ReleaseSounds()
{
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        ReleaseSound(id);
}

void CoreAudioSoundManager::SetVolume(double volume)
{
    mMasterVolume.store(volume);
    // This volume is multiplied into each instance's own gain, so each occupied channel is told to
    // work its gain out again.
    for (std::atomic<CoreAudioSoundInstance*>& channel : mChannels) {
        if (CoreAudioSoundInstance* instance = channel.load())
            instance->RehupVolume();
    }
}

bool CoreAudioSoundManager::SetBaseVolume(unsigned int soundId, double volume)
{
    if (soundId >= MAX_SOUNDS)
        return false;
    std::lock_guard<std::mutex> guard(mSoundsLock);
    // Instances copy the base value when they are made, so a change reaches only later ones. It
    // may be set before the sound is loaded, as loading leaves it alone.
    mSounds[soundId].mBaseVolume = volume;
    return true;
}

bool CoreAudioSoundManager::SetBasePan(unsigned int soundId, int pan)
{
    if (soundId >= MAX_SOUNDS)
        return false;
    std::lock_guard<std::mutex> guard(mSoundsLock);
    mSounds[soundId].mBasePan = pan;
    return true;
}

int CoreAudioSoundManager::FindFreeChannel()
{
    for (int ch = 0; ch < NUM_CHANNELS; ++ch) {
        // A channel whose lock is taken is passed over, not waited for; the search goes on with
        // the next.
        if (!mChannelLocks[ch].TryLock())
            continue;
        CoreAudioSoundInstance* instance = mChannels[ch].load();
        if (instance == nullptr) {
            mChannelLocks[ch].Unlock();
            return ch;
        }
        // Free means dormant and given up. A new instance counts as free until it is played, so it
        // has to be played before another is asked for, or its channel may be reclaimed.
        if (instance->IsFree()) {
            mChannels[ch].store(nullptr);
            mChannelLocks[ch].Unlock();
            delete instance; // out of the channel, so outside the lock
            return ch;
        }
        mChannelLocks[ch].Unlock();
    }
    return -1;
}

SoundInstance* CoreAudioSoundManager::GetSoundInstance(unsigned int soundId)
{
    if (soundId >= MAX_SOUNDS || !mOutputUnit)
        return nullptr;
    // Held until the instance is in its channel. ReleaseSound therefore runs either before, and
    // the sound is no longer loaded, or after, and it finds the instance and detaches it.
    std::lock_guard<std::mutex> guard(mSoundsLock);
    int ch = FindFreeChannel();
    if (ch < 0) {
        Log(LogLevel::Warning, "Audio", "Unable to find free channel for sfx %d", static_cast<int>(soundId));
        return nullptr;
    }
    CoreAudioSoundBuffer& sound = mSounds[soundId];
    if (!sound.mLoaded)
        return nullptr;
    auto* instance = new CoreAudioSoundInstance(this, &sound, &mChannelLocks[ch]);
    mChannels[ch].store(instance); // whole before the audio thread can see it
    return instance;
}

void CoreAudioSoundManager::StopAllSounds()
{
    for (std::atomic<CoreAudioSoundInstance*>& channel : mChannels) {
        CoreAudioSoundInstance* instance = channel.load();
        if (instance == nullptr)
            continue;
        // Stop clears the mark that lets an instance free itself, so Release has to follow for
        // those played with automatic release. The others stay with their holders and can be
        // played again.
        bool autoRelease = instance->RequestedAutoRelease();
        instance->Stop();
        if (autoRelease)
            instance->Release();
    }
}

void CoreAudioSoundManager::ReleaseChannels()
{
    // Nothing waits for the audio thread: each channel is settled under its
    // lock. Instances nobody holds any more are deleted; one its holder still
    // keeps becomes a zombie, silent and outside the channels, which the
    // holder's Release() deletes.
    for (int ch = 0; ch < NUM_CHANNELS; ++ch) {
        // The pointer is carried out of the inner block so that the delete runs after the channel
        // lock is dropped; deleting null does nothing.
        CoreAudioSoundInstance* dead = nullptr;
        {
            SpinLockGuard lock(mChannelLocks[ch]);
            CoreAudioSoundInstance* instance = mChannels[ch].load();
            if (instance == nullptr)
                continue;
            // The raised release flag counts too: a sound released while playing is marked free
            // only by an audio pass, and after a detach none will come.
            if (instance->IsFree() || instance->IsAutoRelease() ||
                instance->ReadMaintenanceFlag(CoreAudioSoundInstance::kRelease))
                dead = instance;
            else
                instance->Zombify();
            mChannels[ch].store(nullptr);
        }
        delete dead;
    }
}

double CoreAudioSoundManager::GetMasterVolume()
{
    // This pair reads and sets mOutputVolume, which scales the finished mix. mMasterVolume is the
    // other one, set by SetVolume and applied inside each instance.
    return mOutputVolume.load();
}

void CoreAudioSoundManager::SetMasterVolume(double volume)
{
    mOutputVolume.store(static_cast<float>(volume));
}

void CoreAudioSoundManager::Flush() {}

int CoreAudioSoundManager::GetFreeSoundId()
{
    std::lock_guard<std::mutex> guard(mSoundsLock);
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id) {
        if (!mSounds[id].mLoaded)
            return static_cast<int>(id);
    }
    return -1;
}

int CoreAudioSoundManager::GetNumSounds()
{
    std::lock_guard<std::mutex> guard(mSoundsLock);
    int count = 0;
    for (const CoreAudioSoundBuffer& sound : mSounds)
        count += sound.mLoaded ? 1 : 0;
    return count;
}

bool CoreAudioSoundManager::IsSoundLoaded(unsigned int soundId)
{
    std::lock_guard<std::mutex> guard(mSoundsLock);
    // The range check comes first, so an id past the table answers false without touching it.
    return soundId < MAX_SOUNDS && mSounds[soundId].mLoaded;
}

std::string CoreAudioSoundManager::GetSoundPath(unsigned int soundId)
{
    std::lock_guard<std::mutex> guard(mSoundsLock);
    return soundId < MAX_SOUNDS ? mSounds[soundId].mFileName : std::string();
}

double CoreAudioSoundManager::GetBaseVolume(unsigned int soundId)
{
    std::lock_guard<std::mutex> guard(mSoundsLock);
    // An id without a loaded sound still answers with its stored value; only one out of range
    // gives 0.
    return soundId < MAX_SOUNDS ? mSounds[soundId].mBaseVolume : 0.0;
}

int CoreAudioSoundManager::GetBasePan(unsigned int soundId)
{
    std::lock_guard<std::mutex> guard(mSoundsLock);
    return soundId < MAX_SOUNDS ? mSounds[soundId].mBasePan : 0;
}

CoreAudioSoundInstance* CoreAudioSoundManager::GetChannel(int channel)
{
    return channel >= 0 && channel < NUM_CHANNELS ? mChannels[channel].load() : nullptr;
}

void CoreAudioSoundManager::MixInto(float* stereo, int frames)
{
    // Both volumes are read once, so all chunks of this call use the same values.
    const double master = mMasterVolume.load(std::memory_order_relaxed);
    const float outputVolume = mOutputVolume.load(std::memory_order_relaxed);
    bool firstChunk = true;
    while (frames > 0) {
        // A request longer than the scratch buffer is mixed in several rounds.
        const int n = std::min(frames, MAX_CHUNK_FRAMES);
        float* mix = mScratch.data();
        std::fill(mix, mix + 2 * n, 0.0f);
        for (int ch = 0; ch < NUM_CHANNELS; ++ch) {
            // The tries are bounded so that the audio thread cannot hang on a lock; a channel
            // missed here is silent for this chunk.
            if (!mChannelLocks[ch].TryLockFor(LOCK_TRIES))
                continue; // its flags wait for the next pass
            CoreAudioSoundInstance* instance = mChannels[ch].load(std::memory_order_acquire);
            if (instance != nullptr) {
                // Flags are applied at most once per call, in its first chunk. A dormant instance
                // is left out, so values set on it wait until it is played.
                if (firstChunk && instance->GetState() != CoreAudioSoundInstance::STATE_DORMANT)
                    instance->DoPostRenderMaintenance(master);
                // Dormant instances are fed too, because a stopped one may still have its fade to
                // finish.
                instance->FeedAudioUnit(mix, n);
            }
            mChannelLocks[ch].Unlock();
        }
        // The output volume glides across the chunk instead of jumping.
        const float from = mAppliedOutputVolume;
        const float step = (outputVolume - from) / static_cast<float>(n);
        for (int f = 0; f < n; ++f) {
            // Using f + 1 puts the last frame exactly at the end of the glide: from 1.0 to 0.5
            // over 500 frames, the first has 0.999 and the last 0.5. With no change the value is
            // used as it is, free of rounding.
            float gain = from == outputVolume ? outputVolume : from + step * static_cast<float>(f + 1);
            // The mix is added to what the caller's buffer already holds, so that buffer must be
            // filled or cleared beforehand.
            stereo[2 * f] += mix[2 * f] * gain;
            stereo[2 * f + 1] += mix[2 * f + 1] * gain;
        }
        // The next chunk starts from the value reached, so the glide spans one chunk and later
        // ones stay level.
        mAppliedOutputVolume = outputVolume;
        stereo += 2 * n;
        frames -= n;
        firstChunk = false;
    }
}

} // namespace Tando
