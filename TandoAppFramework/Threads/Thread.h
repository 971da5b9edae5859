#pragma once

// A joinable thread handle. Nothing in the program starts one through this
// class; the thread it stands for clears mRunning as its last act.

#include <atomic>
#include <pthread.h>

namespace Tando {

class Thread {
public:
    Thread();
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Whether the thread still runs; once it has stopped, forgets its handle.
    bool IsRunning();
    // Waits until the thread has ended.
    void WaitFor();

    std::atomic<bool> mRunning;
    pthread_t* mHandle; // owned; null when there is none
};

} // namespace Tando
