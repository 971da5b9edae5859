/*
 * Reduces each short play or stop request to a fuller overload by supplying the stored fades,
 * offset 0 or looping, and does nothing with the final form. The chain runs through virtual calls,
 * so a derived player that overrides the five-argument PlayMusic and the one-argument StopMusic
 * receives the short forms too. Loading works likewise, with LoadMusic handing whatever OpenMusic
 * returns to AddMusic.
 */
#include "TandoAppFramework/Audio/MusicInterface.h"

namespace Tando {

MusicInterface::MusicInterface()
    : mDefaultFadeIn(0.1f),
      mDefaultFadeOut(0.5f)
{
}

MusicInterface::~MusicInterface() = default;

MusicInterface::OpenedSong::~OpenedSong() = default;

void MusicInterface::Enable(bool) {}

bool MusicInterface::LoadMusic(int id, const std::string& path)
{
    // A null from OpenMusic goes straight through, so an overriding AddMusic must accept null.
    return AddMusic(OpenMusic(id, path));
}

std::unique_ptr<MusicInterface::OpenedSong> MusicInterface::OpenMusic(int, const std::string&) const
{
    return nullptr;
}

bool MusicInterface::AddMusic(std::unique_ptr<OpenedSong>)
{
    return false;
}

void MusicInterface::PlayMusic(int id)
{
    PlayMusic(id, mDefaultFadeOut, mDefaultFadeIn, true);
}

void MusicInterface::PlayMusic(int id, bool loop)
{
    PlayMusic(id, mDefaultFadeOut, mDefaultFadeIn, loop);
}

// A lone fade is the fade-in. A double argument is ambiguous between the int, float and bool
// overloads, so literals need the f suffix.
void MusicInterface::PlayMusic(int id, float fadeIn)
{
    PlayMusic(id, mDefaultFadeOut, fadeIn, true);
}

void MusicInterface::PlayMusic(int id, float fadeIn, bool loop)
{
    PlayMusic(id, mDefaultFadeOut, fadeIn, loop);
}

void MusicInterface::PlayMusic(int id, float fadeOut, float fadeIn)
{
    PlayMusic(id, fadeOut, fadeIn, true);
}

void MusicInterface::PlayMusic(int id, float fadeOut, float fadeIn, bool loop)
{
    // With the initial defaults, PlayMusic(7) arrives here as (7, 0.5, 0.1, true) and leaves as
    // (7, 0, 0.5, 0.1, true).
    PlayMusic(id, 0, fadeOut, fadeIn, loop);
}

void MusicInterface::PlayMusic(int id, int offset)
{
    PlayMusic(id, offset, mDefaultFadeOut, mDefaultFadeIn, true);
}

void MusicInterface::PlayMusic(int id, int offset, bool loop)
{
    PlayMusic(id, offset, mDefaultFadeOut, mDefaultFadeIn, loop);
}

void MusicInterface::PlayMusic(int id, int offset, float fadeIn)
{
    PlayMusic(id, offset, mDefaultFadeOut, fadeIn, true);
}

void MusicInterface::PlayMusic(int id, int offset, float fadeIn, bool loop)
{
    PlayMusic(id, offset, mDefaultFadeOut, fadeIn, loop);
}

void MusicInterface::PlayMusic(int id, int offset, float fadeOut, float fadeIn)
{
    PlayMusic(id, offset, fadeOut, fadeIn, true);
}

void MusicInterface::PlayMusic(int, int, float, float, bool) {}

void MusicInterface::StopMusic()
{
    StopMusic(mDefaultFadeOut);
}

void MusicInterface::StopMusic(float) {}

void MusicInterface::PauseMusic() {}

void MusicInterface::ResumeMusic() {}

void MusicInterface::UnloadMusic(int) {}

void MusicInterface::UnloadAllMusic() {}

void MusicInterface::SetDefaultFadeOut(float seconds)
{
    // Read at each request, so a change affects only later calls.
    mDefaultFadeOut = seconds;
}

void MusicInterface::SetDefaultFadeIn(float seconds)
{
    mDefaultFadeIn = seconds;
}

bool MusicInterface::IsPlaying(int)
{
    return false;
}

void MusicInterface::SetVolume(float) {}

void MusicInterface::Update() {}

} // namespace Tando
