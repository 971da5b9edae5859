// Minimal form for now: the silent music player; every operation does nothing.

#include "TandoAppFramework/Audio/MusicInterface.h"

namespace Tando {

MusicInterface::MusicInterface() = default;

MusicInterface::~MusicInterface() = default;

void MusicInterface::Enable(bool) {}

void MusicInterface::SetVolume(float) {}

void MusicInterface::Update() {}

} // namespace Tando
