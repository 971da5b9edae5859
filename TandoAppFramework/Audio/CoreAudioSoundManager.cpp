// Minimal form for now: keeps its switch and volumes, and which sound ids hold
// a file (with their base volume and pan); no audio output yet.

#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"

#include <cstdio>

namespace Tando {

CoreAudioSoundManager::CoreAudioSoundManager() : mEnabled(false), mMasterVolume(0.8), mOutputVolume(1.0) {}

CoreAudioSoundManager::~CoreAudioSoundManager() = default;

void CoreAudioSoundManager::Enable(bool on)
{
    mEnabled = on;
}

void CoreAudioSoundManager::SetVolume(double volume)
{
    mMasterVolume = volume;
}

SoundInstance* CoreAudioSoundManager::GetSoundInstance(unsigned int)
{
    return nullptr;
}

double CoreAudioSoundManager::GetMasterVolume()
{
    return mOutputVolume;
}

void CoreAudioSoundManager::SetMasterVolume(double volume)
{
    // The output keeps its volume as a 32-bit float.
    mOutputVolume = static_cast<float>(volume);
}

int CoreAudioSoundManager::GetFreeSoundId()
{
    std::lock_guard<std::mutex> lock(mSlotLock);
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id) {
        if (!mSlots[id].mLoaded)
            return static_cast<int>(id);
    }
    return -1;
}

bool CoreAudioSoundManager::LoadSound(unsigned int soundId, const std::string& path)
{
    if (soundId >= MAX_SOUNDS)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    std::lock_guard<std::mutex> lock(mSlotLock);
    Slot& slot = mSlots[soundId];
    slot = Slot();
    slot.mLoaded = true;
    slot.mPath = path;
    return true;
}

void CoreAudioSoundManager::SetBaseVolume(unsigned int soundId, double volume)
{
    std::lock_guard<std::mutex> lock(mSlotLock);
    if (soundId < MAX_SOUNDS)
        mSlots[soundId].mBaseVolume = volume;
}

void CoreAudioSoundManager::SetBasePan(unsigned int soundId, int pan)
{
    std::lock_guard<std::mutex> lock(mSlotLock);
    if (soundId < MAX_SOUNDS)
        mSlots[soundId].mBasePan = pan;
}

void CoreAudioSoundManager::ReleaseSound(unsigned int soundId)
{
    std::lock_guard<std::mutex> lock(mSlotLock);
    if (soundId < MAX_SOUNDS)
        mSlots[soundId] = Slot();
}

bool CoreAudioSoundManager::IsSoundLoaded(unsigned int soundId)
{
    std::lock_guard<std::mutex> lock(mSlotLock);
    return soundId < MAX_SOUNDS && mSlots[soundId].mLoaded;
}

std::string CoreAudioSoundManager::GetSoundPath(unsigned int soundId)
{
    std::lock_guard<std::mutex> lock(mSlotLock);
    return soundId < MAX_SOUNDS ? mSlots[soundId].mPath : std::string();
}

double CoreAudioSoundManager::GetBaseVolume(unsigned int soundId)
{
    std::lock_guard<std::mutex> lock(mSlotLock);
    return soundId < MAX_SOUNDS ? mSlots[soundId].mBaseVolume : 0.0;
}

int CoreAudioSoundManager::GetBasePan(unsigned int soundId)
{
    std::lock_guard<std::mutex> lock(mSlotLock);
    return soundId < MAX_SOUNDS ? mSlots[soundId].mBasePan : 0;
}

} // namespace Tando
