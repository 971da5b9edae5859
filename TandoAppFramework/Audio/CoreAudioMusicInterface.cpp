/*
 * Plays one song at a time and steps its fades from Update. PlayMusic starts a song directly when
 * nothing is playing, or makes it pending and fades the current one out; Update moves the fade,
 * stops the song at the bottom and starts the pending one after PropertyChanged has found the
 * queue stopped. Requests made while disabled are remembered, and Enable replays the last. The
 * feeding thread comes in through AudioQueueCallbackStub and meets the game thread at mFeedLock,
 * which guards the current song and the song buffers.
 */
#include "TandoAppFramework/Audio/CoreAudioMusicInterface.h"

#include "TandoAppFramework/Audio/AudioQueue.h"

#include <limits>
#include <memory>
#include <utility>

namespace Tando {

CoreAudioMusicInterface::CoreAudioMusicInterface()
    : mEnabled(false),
      mQueue(nullptr),
      mQueueRunning(false),
      mCurrentSong(nullptr),
      mPendingSong(nullptr),
      mPendingLoop(false),
      mPendingFadeIn(0.0f),
      mLastRequestId(-1),
      mLastRequestLoop(false),
      mLastRequestFadeIn(0.0f),
      mVolume(0.0),
      mQueueVolume(0.0),
      mFadeStep(0.0),
      mFadeTarget(0.0)
{
    mDefaultFadeOut = 0.5f;
    mDefaultFadeIn = 0.1f;
}

CoreAudioMusicInterface::~CoreAudioMusicInterface()
{
    // The feeding thread must not outlive the songs it reads, nor this.
    DisposeQueue();
    UnloadAllMusic();
}

void CoreAudioMusicInterface::ReleaseCurrentSong(bool stopQueue)
{
    // The mutex is not recursive, so a caller must not hold mFeedLock here or in Stop.
    std::lock_guard<std::mutex> guard(mFeedLock);
    if (stopQueue && mQueue)
        mQueue->Stop();
    if (mCurrentSong)
        mCurrentSong->Close(mQueue); // the queue holds its own copy of what was queued
    mCurrentSong = nullptr;
}

namespace {

// A song of this player, opened and closed again: it keeps its path and
// format.
class OpenedStream : public MusicInterface::OpenedSong {
public:
    explicit OpenedStream(std::unique_ptr<CoreAudioMusicStream> stream)
        : mStream(std::move(stream))
    {
    }
    std::unique_ptr<CoreAudioMusicStream> mStream;
};

} // namespace

std::unique_ptr<MusicInterface::OpenedSong> CoreAudioMusicInterface::OpenMusic(int id, const std::string& path) const
{
    auto stream = std::make_unique<CoreAudioMusicStream>(id);
    if (!stream->Open(path))
        return nullptr;
    stream->Close(nullptr); // opened again when it starts
    return std::make_unique<OpenedStream>(std::move(stream));
}

bool CoreAudioMusicInterface::AddMusic(std::unique_ptr<OpenedSong> song)
{
    // Null, or a song opened by another kind of player, fails the cast and is refused before
    // anything has changed.
    auto* opened = dynamic_cast<OpenedStream*>(song.get());
    if (!opened || !opened->mStream)
        return false;
    const int id = opened->mStream->id();
    UnloadMusic(id); // a song loaded again replaces the old one
    // From here on the raw pointer in mSongs owns the stream, and the unload methods delete it.
    CoreAudioMusicStream* stream = opened->mStream.release();
    mSongs[id] = stream;
    if (mFormat.mFormatId == 0)
        mFormat = stream->Format();
    // Enabling before the first song could not make a queue for lack of a format, so it is made up
    // for here; with a queue already there the call does nothing.
    if (mEnabled)
        CreateQueue();
    return true;
}

void CoreAudioMusicInterface::UnloadMusic(int id)
{
    auto found = mSongs.find(id);
    if (found == mSongs.end())
        return;
    CoreAudioMusicStream* stream = found->second;
    // Stop clears mCurrentSong under mFeedLock, so the feeding thread can no longer reach the
    // stream when it is deleted below.
    if (mCurrentSong == stream)
        Stop(); // the queue stops too, so a pending song can follow
    if (mPendingSong == stream)
        mPendingSong = nullptr;
    {
        std::lock_guard<std::mutex> guard(mFeedLock);
        stream->Close(mQueue);
    }
    delete stream;
    mSongs.erase(found);
}

void CoreAudioMusicInterface::UnloadAllMusic()
{
    if (mCurrentSong)
        Stop();
    {
        std::lock_guard<std::mutex> guard(mFeedLock);
        for (auto& entry : mSongs) {
            entry.second->Close(mQueue);
            delete entry.second;
        }
        mSongs.clear();
        mCurrentSong = nullptr;
    }
    mPendingSong = nullptr;
}

void CoreAudioMusicInterface::Enable(bool on)
{
    if (on && !mEnabled) {
        CreateQueue();
        mEnabled = true;
        // mEnabled must already be true, or PlayMusic would only record the request again. An id
        // of -1 means that nothing was asked for since StopMusic.
        if (mLastRequestId != -1)
            PlayMusic(mLastRequestId, 0, 0.0f, mLastRequestFadeIn, mLastRequestLoop);
    } else if (!on && mEnabled) {
        if (mCurrentSong)
            Stop();
        mEnabled = false;
        DisposeQueue();
    }
}

void CoreAudioMusicInterface::PlayMusic(int id, int, float fadeOut, float fadeIn, bool loop)
{
    mLastRequestId = id;
    mLastRequestLoop = loop;
    mLastRequestFadeIn = fadeIn;
    if (!mEnabled)
        return;
    auto found = mSongs.find(id);
    CoreAudioMusicStream* stream = found != mSongs.end() ? found->second : nullptr;
    // The current song plays on untouched when asked for again, except the menu song, which is
    // made pending and so restarts. The menu song takes the pending way even with nothing playing
    // and starts at a later Update. An unknown id gives a null stream: a current song then fades
    // out and nothing follows it.
    if (stream != mCurrentSong || id == MENU_SONG) {
        if (!mCurrentSong && id != MENU_SONG) {
            if (stream)
                FadeIn(stream, fadeIn, loop);
            return;
        }
    } else {
        return;
    }
    mPendingSong = stream;
    mPendingLoop = loop;
    mPendingFadeIn = fadeIn;
    FadeOut(fadeOut);
}

void CoreAudioMusicInterface::StopMusic(float fadeOut)
{
    mLastRequestId = -1;
    if (mCurrentSong)
        FadeOut(fadeOut);
}

void CoreAudioMusicInterface::PauseMusic()
{
    if (mCurrentSong && mQueue)
        mQueue->Pause();
}

void CoreAudioMusicInterface::ResumeMusic()
{
    if (mCurrentSong && mQueue)
        mQueue->Start();
}

bool CoreAudioMusicInterface::IsPlaying(int id)
{
    return mCurrentSong != nullptr && mCurrentSong->id() == id;
}

void CoreAudioMusicInterface::SetVolume(float volume)
{
    mVolume = volume;
    SetQueueVolume(volume);
}

void CoreAudioMusicInterface::Update()
{
    // Comes first so that a song that has played out is released before the checks below. If the
    // fade stops the song in this same update, mQueueRunning still holds the value seen here, and
    // the pending song waits for the next update.
    PropertyChanged();
    if (mEnabled && mCurrentSong) {
        double next = mQueueVolume + mFadeStep;
        // A fade without time has an infinite step, so next passes the target at the first update
        // and ends the fade like any other.
        if (mFadeStep > 0.0) {
            if (next > mFadeTarget) {
                next = mFadeTarget;
                mFadeStep = 0.0;
            }
            SetQueueVolume(next);
        } else if (mFadeStep < 0.0) {
            // Only going below the target ends a fade-out. Landing exactly on it leaves the song
            // running silently for one more update.
            if (next < mFadeTarget) {
                mFadeStep = 0.0;
                Stop();
            } else {
                SetQueueVolume(next);
            }
        }
    }
    // A pending song starts once the queue has been seen stopped.
    if (mEnabled && !mCurrentSong && !mQueueRunning && mPendingSong) {
        CoreAudioMusicStream* pending = mPendingSong;
        mPendingSong = nullptr;
        FadeIn(pending, mPendingFadeIn, mPendingLoop);
    }
}

void CoreAudioMusicInterface::PropertyChanged()
{
    bool running = mQueue != nullptr && mQueue->IsRunning();
    if (!running && mCurrentSong)
        ReleaseCurrentSong(); // a song without a loop has played out
    mQueueRunning = running;
}

void CoreAudioMusicInterface::SetQueueVolume(double volume)
{
    mQueueVolume = volume;
    if (mCurrentSong && mQueue)
        mQueue->SetVolume(static_cast<float>(volume));
}

void CoreAudioMusicInterface::SetVolumeTarget(double target, double seconds)
{
    mFadeTarget = target;
    // Counts on 100 updates per second: from 1 to 0 in 0.5 seconds the step is -1 / 0.5 / 100 =
    // -0.02, which takes about 50 updates.
    if (seconds > 0.0)
        mFadeStep = (target - mQueueVolume) / seconds / 100.0;
    else if (target != mQueueVolume) // no time: there at the next update
        mFadeStep =
            target > mQueueVolume ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    else
        mFadeStep = 0.0;
}

void CoreAudioMusicInterface::Start(CoreAudioMusicStream* stream, bool loop)
{
    if (!mQueue)
        return;
    {
        std::lock_guard<std::mutex> guard(mFeedLock);
        // The stream queues its first buffers before the queue is started below, so the render
        // pass finds data at once. A song that cannot be opened leaves mCurrentSong unchanged.
        if (!stream->Start(mQueue, loop)) {
            stream->Close(mQueue);
            return;
        }
        mCurrentSong = stream;
    }
    // SetQueueVolume reaches the queue only while a song is current, so the zero set by FadeIn may
    // not have arrived. It is handed over before the queue's Start, which takes it as the volume
    // already applied.
    mQueue->SetVolume(static_cast<float>(mQueueVolume));
    mQueue->Start();
}

void CoreAudioMusicInterface::FadeIn(CoreAudioMusicStream* stream, float seconds, bool loop)
{
    // The volume is set first because SetVolumeTarget works out the step from mQueueVolume.
    SetQueueVolume(0.0);
    SetVolumeTarget(mVolume, seconds);
    Start(stream, loop);
}

void CoreAudioMusicInterface::FadeOut(float seconds)
{
    // A queue that is already silent, or a fade of no length, stops at once without waiting for an
    // update.
    if (mQueueVolume > 0.0 && seconds > 0.0f)
        SetVolumeTarget(0.0, seconds);
    else
        Stop();
}

void CoreAudioMusicInterface::Stop()
{
    ReleaseCurrentSong(true);
}

void CoreAudioMusicInterface::CreateQueue()
{
    if (mQueue || mFormat.mFormatId == 0)
        return;
    mQueue = new AudioQueue(&CoreAudioMusicInterface::AudioQueueCallbackStub, this);
    mQueueRunning = false;
    mQueue->Open();
}

void CoreAudioMusicInterface::DisposeQueue()
{
    // mFeedLock must not be held while the queue is deleted: its destructor joins the feeding
    // thread, which may itself be waiting for that lock in FeedAudioQueue.
    if (!mQueue)
        return;
    // The queue goes first: its feeding thread ends before the buffers do.
    delete mQueue;
    mQueue = nullptr;
    mQueueRunning = false;
    std::lock_guard<std::mutex> guard(mFeedLock);
    for (auto& entry : mSongs)
        entry.second->Close(nullptr);
}

bool CoreAudioMusicInterface::AudioQueueCallbackStub(void* context, AudioQueue* queue)
{
    return static_cast<CoreAudioMusicInterface*>(context)->FeedAudioQueue(queue);
}

bool CoreAudioMusicInterface::FeedAudioQueue(AudioQueue* queue)
{
    std::lock_guard<std::mutex> guard(mFeedLock);
    // Returning false lets the feeding thread sleep until the next poll or wake instead of calling
    // again at once.
    if (!mCurrentSong || !queue->IsRunning())
        return false;
    return mCurrentSong->FeedAudioQueue(queue);
}

} // namespace Tando
