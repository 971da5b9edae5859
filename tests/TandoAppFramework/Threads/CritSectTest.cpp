#include "TandoAppFramework/Threads/CritSect.h"

#include "TandoAppFramework/Threads/AutoCrit.h"
#include "support/BlockedThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// Another thread takes the lock and releases it again; it waits for as long
// as that takes: a lock left held leaves the test to the runner's time-out.
void AnotherThreadTakesIt(Tando::CritSect& lock)
{
    std::async(std::launch::async, [&lock] {
        lock.Lock();
        lock.Unlock();
    }).get();
}

} // namespace

TEST(CritSect, TheHolderMayLockAgainAndNeedsAsManyUnlocks)
{
    Tando::CritSect lock;
    lock.Lock();
    lock.Lock(); // does not block the holder
    lock.Unlock();

    auto other = std::async(std::launch::async, [&lock] {
        lock.Lock();
        lock.Unlock();
    });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "still held after one of two unlocks";
    lock.Unlock();
    other.get(); // it gets the lock, however late
}

TEST(CritSect, AutoCritHoldsTheLockForItsScope)
{
    Tando::CritSect lock;
    std::future<void> other;
    {
        Tando::AutoCrit outer(lock);
        Tando::AutoCrit inner(lock);
        other = std::async(std::launch::async, [&lock] {
            lock.Lock();
            lock.Unlock();
        });
        EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    }
    // Leaving the scope released both locks.
    other.get(); // it gets the lock, however late
    AnotherThreadTakesIt(lock);
}

TEST(CritSect, AThreadWaitingGetsItBeforeTheHolderTakesItAgain)
{
    // The holder unlocks and locks again at once, as a frame's flushes do:
    // the thread already waiting goes first.
    Tando::CritSect lock;
    std::atomic<pid_t> asking{0};
    std::atomic<bool> hadIt{false};
    lock.Lock();
    auto other = std::async(std::launch::async, [&] {
        asking = TandoTest::CurrentThreadId();
        lock.Lock();
        hadIt = true;
        lock.Unlock();
    });
    while (!asking)
        std::this_thread::yield();
    // Asleep in Lock, its turn taken: nothing else it does sleeps.
    TandoTest::WaitUntilAsleepInALockOr(asking, [&] { return hadIt.load(); });
    lock.Unlock();
    lock.Lock();
    EXPECT_TRUE(hadIt) << "the waiting thread did not get the lock before its holder took it again";
    lock.Unlock();
    other.get(); // it gets the lock, however late
}
