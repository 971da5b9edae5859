// Minimal form for now: keeps its switch and volume; streams nothing yet.

#include "TandoAppFramework/Audio/CoreAudioMusicInterface.h"

namespace Tando {

CoreAudioMusicInterface::CoreAudioMusicInterface() : mEnabled(false), mVolume(0.0) {}

CoreAudioMusicInterface::~CoreAudioMusicInterface() = default;

void CoreAudioMusicInterface::Enable(bool on)
{
    mEnabled = on;
}

void CoreAudioMusicInterface::SetVolume(float volume)
{
    mVolume = volume;
}

void CoreAudioMusicInterface::Update() {}

} // namespace Tando
