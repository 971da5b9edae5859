// Minimal form for now: an instance that keeps its settings and plays nothing.

#include "TandoAppFramework/Audio/CoreAudioSoundInstance.h"

namespace Tando {

CoreAudioSoundInstance::CoreAudioSoundInstance() : mPan(0) {}

CoreAudioSoundInstance::~CoreAudioSoundInstance() = default;

void CoreAudioSoundInstance::SetPan(int pan)
{
    mPan = pan;
}

bool CoreAudioSoundInstance::Play(bool, bool)
{
    return false;
}

} // namespace Tando
