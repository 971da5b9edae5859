#pragma once

// The music player as the rest of the program reaches it, and its silent
// form, which does nothing at all (used when the player has other audio on).
// Every play request ends in the five-argument PlayMusic; the offset is
// accepted and not used.

#include <memory>
#include <string>

namespace Tando {

class MusicInterface {
public:
    MusicInterface();
    virtual ~MusicInterface();

    // A song's file checked and its format read, waiting for AddMusic.
    class OpenedSong {
    public:
        virtual ~OpenedSong();
    };

    virtual void Enable(bool on);
    // Opens and adds the song in one go: OpenMusic, then AddMusic.
    virtual bool LoadMusic(int id, const std::string& path);
    // Opens the song for slot `id` and reads its format. Nothing of the
    // player changes, so any thread may call it: opening a song takes the
    // sound-file library milliseconds that a frame should not pay. Null
    // when the file is no song this player can play.
    virtual std::unique_ptr<OpenedSong> OpenMusic(int id, const std::string& path) const;
    // On the game thread: the opened song takes its slot, replacing a song
    // loaded there before. False for null or another player's song.
    virtual bool AddMusic(std::unique_ptr<OpenedSong> song);
    virtual void PlayMusic(int id);
    virtual void PlayMusic(int id, bool loop);
    virtual void PlayMusic(int id, float fadeIn);
    virtual void PlayMusic(int id, float fadeIn, bool loop);
    virtual void PlayMusic(int id, float fadeOut, float fadeIn);
    virtual void PlayMusic(int id, float fadeOut, float fadeIn, bool loop);
    virtual void PlayMusic(int id, int offset);
    virtual void PlayMusic(int id, int offset, bool loop);
    virtual void PlayMusic(int id, int offset, float fadeIn);
    virtual void PlayMusic(int id, int offset, float fadeIn, bool loop);
    virtual void PlayMusic(int id, int offset, float fadeOut, float fadeIn);
    virtual void PlayMusic(int id, int offset, float fadeOut, float fadeIn, bool loop);
    virtual void StopMusic();
    virtual void StopMusic(float fadeOut);
    virtual void PauseMusic();
    virtual void ResumeMusic();
    virtual void UnloadMusic(int id);
    virtual void UnloadAllMusic();
    virtual void SetDefaultFadeOut(float seconds);
    virtual void SetDefaultFadeIn(float seconds);
    virtual bool IsPlaying(int id);
    // The music volume, 0..1.
    virtual void SetVolume(float volume);
    // One step of the fades; called every update step (100 a second).
    virtual void Update();

    float mDefaultFadeIn;  // seconds
    float mDefaultFadeOut; // seconds
};

} // namespace Tando
