#pragma once

// A recursive lock: the thread that holds it may lock it again, and each lock
// needs its own unlock. Waiters take it in the order they asked: a thread
// that unlocks and locks again at once (the main thread drawing a frame, a
// flush at a time) queues behind one already waiting (the loading thread with
// a picture to upload), which a plain mutex would let starve.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tando {

class CritSect {
public:
    CritSect();
    ~CritSect();

    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

    void Lock();
    void Unlock();

private:
    std::mutex mState; // guards the members below
    std::condition_variable mTurnChanged;
    std::thread::id mOwner;
    int mDepth = 0;
    // Tickets in the order threads asked; the holder's is mServing.
    unsigned long mNextTicket = 0;
    unsigned long mServing = 0;
};

} // namespace Tando
