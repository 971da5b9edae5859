// Minimal form for now: keeps its switch and volumes; no audio output and no sounds yet.

#include "TandoAppFramework/CoreAudioSoundManager.h"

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

} // namespace Tando
