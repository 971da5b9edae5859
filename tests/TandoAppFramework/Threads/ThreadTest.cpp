#include "TandoAppFramework/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct Job {
    Tando::Thread* handle;
    bool clearsFlag;
    std::atomic<bool> go{false};
};

void* Body(void* data)
{
    Job* job = static_cast<Job*>(data);
    while (!job->go)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (job->clearsFlag)
        job->handle->mRunning = false;
    return nullptr;
}

// Starts the job's thread behind the handle, as the handle's owner would.
void Start(Tando::Thread& thread, Job& job)
{
    job.handle = &thread;
    thread.mHandle = new pthread_t;
    thread.mRunning = true;
    ASSERT_EQ(pthread_create(thread.mHandle, nullptr, &Body, &job), 0);
}

} // namespace

TEST(Thread, IsRunningForgetsTheHandleOnceStopped)
{
    Tando::Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.mHandle, nullptr);

    Job job{nullptr, true};
    Start(thread, job);
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_NE(thread.mHandle, nullptr);
    job.go = true;
    thread.WaitFor();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.mHandle, nullptr);
}

// A thread that ends without clearing its flag is joined once; waiting
// does not join it a second time or spin for ever.
TEST(Thread, WaitForEndsWhenTheThreadEndsWithItsFlagStillSet)
{
    Tando::Thread thread;
    Job job{nullptr, false};
    Start(thread, job);
    job.go = true;
    thread.WaitFor();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.mHandle, nullptr);
    thread.WaitFor(); // nothing left to wait for
}

TEST(Thread, WaitForWithoutAHandleReturns)
{
    Tando::Thread thread;
    thread.mRunning = true; // a flag with no thread behind it
    thread.WaitFor();
    EXPECT_TRUE(thread.mRunning);
}
