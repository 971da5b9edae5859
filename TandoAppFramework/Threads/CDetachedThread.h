#pragma once

// A thread that runs one function and ends by itself: nobody joins it, and
// the object may be destroyed at once (it neither waits for nor stops the
// thread).

#include "TandoAppFramework/Threads/CSignal.h"

#include <pthread.h>

namespace Tando {

class CDetachedThread {
public:
    // Starts function(data) on a new detached thread. The priority is on the
    // common scale of CSimpleThread; the new thread starts at the program's
    // normal priority.
    CDetachedThread(void (*function)(void*), void* data, float priority);
    ~CDetachedThread() = default;

    CDetachedThread(const CDetachedThread&) = delete;
    CDetachedThread& operator=(const CDetachedThread&) = delete;

    // False when the system refused the thread; the function then never runs.
    bool IsStarted() const { return mStarted; }

    pthread_t mThread; // 0 until started
    CSignal mSignal;
    void (*mFunction)(void*);
    void* mData;

private:
    bool mStarted;
};

} // namespace Tando
