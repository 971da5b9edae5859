#pragma once

// The music's road to the output: a feeding thread decodes ahead into a
// lock-free ring and the output's render pass plays the ring at the queue's
// volume. The queue runs, pauses, stops at once (dropping what is queued),
// or stops by itself once what was queued before the song's end has played.
//
// Threads: the owner (game thread) starts, pauses, stops and sets the volume;
// the feeding thread calls the feed procedure; the render pass reads the ring
// and never waits. The owner keeps feeds and its own changes apart with its
// own lock: the feed procedure takes it, and Stop and Enqueue expect it held.

#include "TandoAppFramework/Audio/AudioRingBuffer.h"
#include "TandoAppFramework/Audio/AudioSource.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tando {

class AudioQueue : public AudioSource {
public:
    // Feeds the queue if it has room; true when it did something, so that it
    // is called again at once, false when there is nothing to do for now.
    using FeedProc = bool (*)(void* context, AudioQueue* queue);

    // About three seconds at the output rate.
    static constexpr unsigned int RING_FRAMES = 1u << 17;
    // How often the feeding thread looks for room when it has nothing to do.
    static constexpr int FEED_POLL_MILLISECONDS = 10;

    AudioQueue(FeedProc feed, void* context);
    // Stops the feeding thread and leaves the output.
    ~AudioQueue() override;
    AudioQueue(const AudioQueue&) = delete;
    AudioQueue& operator=(const AudioQueue&) = delete;

    // Joins the output and starts the feeding thread. False when no output
    // pulls the queue (it then fills and never plays).
    bool Open();

    // Plays from what is queued (also after a pause).
    void Start();
    void Pause();
    // Stops at once and drops what is queued. The caller holds its feed lock.
    void Stop();
    // Feeding side: the song has ended; the queue stops once what is queued
    // has played.
    void StopAfterQueued();
    bool IsRunning() const { return mRunning.load(); }
    bool IsPaused() const { return mPaused.load(); }

    // Linear 0..1; the render pass glides to it over one pass.
    void SetVolume(float volume) { mVolume.store(volume); }
    float GetVolume() const { return mVolume.load(); }

    // Appends stereo frames at the output rate; returns how many fitted.
    // Called by whoever holds the owner's feed lock.
    unsigned int Enqueue(const float* stereo, unsigned int frames);
    unsigned int QueuedFrames() const { return mRing.Available(); }

    // Runs the feed procedure on this thread until it has nothing to do (the
    // thread may feed as well; the owner's lock keeps them apart).
    void FeedUntilIdle();
    // Wakes the feeding thread at once.
    void Wake();

    void MixInto(float* stereo, int frames) override;

private:
    void ThreadProc();
    // Keeps the render pass out while the owner resets the ring: waits for
    // at most one pass.
    void HoldRender();
    void ReleaseRender();

    FeedProc mFeed;
    void* mContext;
    AudioRingBuffer mRing;
    std::atomic<bool> mRunning;
    std::atomic<bool> mPaused;
    std::atomic<bool> mEndQueued;
    std::atomic<float> mVolume;
    float mAppliedVolume; // render pass only
    std::atomic<bool> mHold;
    std::atomic<bool> mInRender;
    bool mAttached;

    std::thread mThread;
    std::mutex mWakeLock;
    std::condition_variable mWakeSignal;
    bool mWakeRequested;
    bool mQuit;
};

} // namespace Tando
