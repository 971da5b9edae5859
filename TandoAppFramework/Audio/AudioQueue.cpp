/*
 * Carries decoded music from a feeding thread to the render pass through the ring. ThreadProc
 * calls the feed procedure until it reports nothing to do, then sleeps until Wake or the next
 * poll; MixInto drains the ring at the queue's volume. Start and Stop shut the pass out with
 * HoldRender while they change state it reads, so the waiting is on the owner's side and not on
 * the device's thread.
 */
#include "TandoAppFramework/Audio/AudioQueue.h"

#include "TandoAppFramework/Audio/AudioDevice.h"

#include <chrono>

namespace Tando {

AudioQueue::AudioQueue(FeedProc feed, void* context)
    : mFeed(feed),
      mContext(context),
      mRing(RING_FRAMES),
      mRunning(false),
      mPaused(false),
      mEndQueued(false),
      mVolume(0.0f),
      mAppliedVolume(0.0f),
      mHold(false),
      mInRender(false),
      mAttached(false),
      mWakeRequested(false),
      mQuit(false)
{
}

AudioQueue::~AudioQueue()
{
    if (mThread.joinable()) {
        {
            // mQuit changes under mWakeLock so that the thread cannot miss it between testing its
            // wait condition and falling asleep.
            std::lock_guard<std::mutex> guard(mWakeLock);
            mQuit = true;
        }
        mWakeSignal.notify_one();
        mThread.join();
    }
    if (mAttached)
        AudioDevice::Shared().Detach(this);
}

bool AudioQueue::Open()
{
    bool pulled = AudioDevice::Shared().Attach(this);
    // Set even when no device pulls: the source stays attached in that case, and the destructor
    // must still take it out.
    mAttached = true;
    if (!mThread.joinable())
        mThread = std::thread(&AudioQueue::ThreadProc, this);
    return pulled;
}

void AudioQueue::Start()
{
    HoldRender();
    mEndQueued.store(false);
    mPaused.store(false);
    mRunning.store(true);
    mAppliedVolume = mVolume.load(); // no glide from an earlier song's volume
    ReleaseRender();
    Wake();
}

void AudioQueue::Pause()
{
    mPaused.store(true);
}

void AudioQueue::Stop()
{
    HoldRender();
    mRunning.store(false);
    mPaused.store(false);
    mEndQueued.store(false);
    mRing.Clear();
    ReleaseRender();
}

void AudioQueue::StopAfterQueued()
{
    mEndQueued.store(true);
}

unsigned int AudioQueue::Enqueue(const float* stereo, unsigned int frames)
{
    return mRing.Write(stereo, frames);
}

void AudioQueue::FeedUntilIdle()
{
    while (mFeed(mContext, this)) {}
}

void AudioQueue::Wake()
{
    {
        std::lock_guard<std::mutex> guard(mWakeLock);
        mWakeRequested = true;
    }
    mWakeSignal.notify_one();
}

void AudioQueue::ThreadProc()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(mWakeLock);
            if (mQuit)
                return;
            // Cleared before the feed, so a Wake that arrives while feeding cuts the following
            // wait short.
            mWakeRequested = false;
        }
        if (mFeed(mContext, this))
            continue;
        std::unique_lock<std::mutex> lock(mWakeLock);
        mWakeSignal.wait_for(lock, std::chrono::milliseconds(FEED_POLL_MILLISECONDS),
                             [this] { return mQuit || mWakeRequested; });
    }
}

void AudioQueue::HoldRender()
{
    // Sequentially consistent with the pass's flag: either the pass sees the
    // hold or this sees the pass and waits for it to end; a pass never blocks.
    mHold.store(true);
    while (mInRender.load())
        std::this_thread::yield();
}

void AudioQueue::ReleaseRender()
{
    mHold.store(false);
}

void AudioQueue::MixInto(float* stereo, int frames)
{
    mInRender.store(true);
    if (!mHold.load() && mRunning.load() && !mPaused.load()) {
        const float target = mVolume.load(std::memory_order_relaxed);
        // Read before the ring: once the end mark is seen, everything queued ahead of it is
        // visible too, so a short read that leaves the ring empty is the real end and not a
        // feeding thread running late.
        const bool ended = mEndQueued.load(std::memory_order_acquire);
        const auto wanted = static_cast<unsigned int>(frames);
        unsigned int got = mRing.ReadAdd(stereo, wanted, mAppliedVolume, target, wanted);
        mAppliedVolume = target;
        if (got < wanted && ended && mRing.Available() == 0)
            mRunning.store(false); // the last of the song has played
    }
    mInRender.store(false);
}

} // namespace Tando
