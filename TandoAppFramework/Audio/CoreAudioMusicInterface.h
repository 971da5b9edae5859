#pragma once

// The music player: songs by number streamed through one queue, one current
// song, one pending song that waits for the current one to fade out and
// stop, and volume fades computed once per update step. Song 13 is the menu
// music: asking for it always starts it again.
//
// Memory: a loaded song keeps only its path and format; the song that starts
// is opened and primed then, and its decoder and buffers go when it stops.
//
// Threads: the game thread calls everything here but OpenMusic, which any
// thread may call; the queue's feeding thread
// feeds the current song under mFeedLock, which the game thread also takes
// whenever it changes the current song or a song's buffers.

#include "TandoAppFramework/Audio/CoreAudioMusicStream.h"
#include "TandoAppFramework/Audio/MusicInterface.h"

#include <map>
#include <mutex>

namespace Tando {

class AudioQueue;

class CoreAudioMusicInterface : public MusicInterface {
public:
    static constexpr int MENU_SONG = 13;

    CoreAudioMusicInterface();
    // Stops the queue and closes every song.
    ~CoreAudioMusicInterface() override;

    using MusicInterface::PlayMusic;
    using MusicInterface::StopMusic;

    void Enable(bool on) override;
    std::unique_ptr<OpenedSong> OpenMusic(int id, const std::string& path) const override;
    bool AddMusic(std::unique_ptr<OpenedSong> song) override;
    void PlayMusic(int id, int offset, float fadeOut, float fadeIn, bool loop) override;
    void StopMusic(float fadeOut) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void UnloadMusic(int id) override;
    void UnloadAllMusic() override;
    bool IsPlaying(int id) override;
    void SetVolume(float volume) override;
    void Update() override;

    AudioQueue* GetQueue() { return mQueue; }

    bool mEnabled;
    MusicFormat mFormat; // that of the first song loaded; a queue needs one
    AudioQueue* mQueue;
    bool mQueueRunning; // as last seen by Update
    std::map<int, CoreAudioMusicStream*> mSongs;
    CoreAudioMusicStream* mCurrentSong;
    CoreAudioMusicStream* mPendingSong;
    bool mPendingLoop;
    float mPendingFadeIn;
    int mLastRequestId;
    bool mLastRequestLoop;
    float mLastRequestFadeIn;
    double mVolume;
    double mQueueVolume;
    double mFadeStep; // per update; 0 when no fade runs
    double mFadeTarget;

protected:
    void SetQueueVolume(double volume);
    void SetVolumeTarget(double target, double seconds);
    void Start(CoreAudioMusicStream* stream, bool loop);
    void FadeIn(CoreAudioMusicStream* stream, float seconds, bool loop);
    void FadeOut(float seconds);
    void Stop();
    void CreateQueue();
    void DisposeQueue();

private:
    static bool AudioQueueCallbackStub(void* context, AudioQueue* queue);
    bool FeedAudioQueue(AudioQueue* queue);
    // The queue's running state, as its listener would report it.
    void PropertyChanged();
    // Clears the current song and frees its file and buffers; stopping the
    // queue first under the same lock, so no feed slips in between.
    void ReleaseCurrentSong(bool stopQueue = false);

    std::mutex mFeedLock;
};

} // namespace Tando
