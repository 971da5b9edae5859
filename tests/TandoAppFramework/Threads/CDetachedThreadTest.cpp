/*
 * Checks that a detached thread runs its function once, on a thread of its own, and goes on after
 * the object that started it is gone. The worker and the test meet only in a Work record: the
 * worker spins until the test lets it end, and the test waits for its last flag before the record
 * goes out of scope.
 */
#include "TandoAppFramework/Threads/CDetachedThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct Work {
    std::atomic<int> runs{0};
    std::atomic<bool> mayEnd{false};
    std::atomic<bool> ended{false};
    pthread_t thread{};
};

void RunWork(void* data)
{
    Work* work = static_cast<Work*>(data);
    work->thread = pthread_self();
    ++work->runs;
    while (!work->mayEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Must stay the last access to work, since the test may destroy the record once it sees this
    // flag.
    work->ended = true;
}

// Gives up after 10000 sleeps of at least 1 ms, so ten seconds or more, and returns the flag as it
// then stands.
bool WaitFor(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 10000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

} // namespace

// The object may go at once: the thread runs on by itself, detached.
TEST(CDetachedThread, RunsTheFunctionOnceOnADetachedThreadThatOutlivesTheObject)
{
    Work work;
    {
        Tando::CDetachedThread thread(&RunWork, &work, 1.0f);
        EXPECT_TRUE(thread.IsStarted());
        EXPECT_NE(thread.mThread, pthread_t{});
        EXPECT_EQ(thread.mData, &work);
        EXPECT_FALSE(thread.mSignal.mSignalled);
        EXPECT_FALSE(thread.mSignal.mShared);
    }
    work.mayEnd = true;
    ASSERT_TRUE(WaitFor(work.ended));
    EXPECT_EQ(work.runs, 1);
    EXPECT_FALSE(pthread_equal(work.thread, pthread_self()));
}

TEST(CDetachedThread, ThreadIsDetached)
{
    Work work;
    pthread_t handle;
    {
        Tando::CDetachedThread thread(&RunWork, &work, 0.5f);
        handle = thread.mThread;
        pthread_attr_t attributes;
        // The worker is still held by mayEnd, so the handle is valid; the id of a detached thread
        // must not be used once the thread has ended.
        ASSERT_EQ(pthread_getattr_np(handle, &attributes), 0);
        int state = 0;
        pthread_attr_getdetachstate(&attributes, &state);
        pthread_attr_destroy(&attributes);
        EXPECT_EQ(state, PTHREAD_CREATE_DETACHED);
    }
    work.mayEnd = true;
    ASSERT_TRUE(WaitFor(work.ended));
}
