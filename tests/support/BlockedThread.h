#pragma once

// Whether another thread of this process is asleep in a lock's wait, read
// from /proc. A test that needs a thread to be waiting in a lock before it
// goes on waits for this instead of sleeping a while, which a busy machine
// can outlast.

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace TandoTest {

// The calling thread's id, as /proc/self/task names it.
inline pid_t CurrentThreadId()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Whether the thread is asleep in a futex wait: every lock and condition
// variable waits there. /proc says "running" for a thread that is not in a
// system call.
inline bool AsleepInALock(pid_t thread)
{
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long call = -1;
    return static_cast<bool>(in >> call) && call == SYS_futex;
}

// Waits until the thread is asleep in a lock or done() holds (what the thread
// does when it gets through instead). No time limit: a thread that never
// gets there leaves the test to the runner's time-out.
template <class Done>
void WaitUntilAsleepInALockOr(pid_t thread, Done done)
{
    while (!AsleepInALock(thread) && !done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace TandoTest
