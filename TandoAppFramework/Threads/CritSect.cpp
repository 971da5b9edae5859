/*
 * Numbers each outermost request and admits the thread whose number equals mServing; mState covers
 * only this bookkeeping and is free while the lock is held.
 */
#include "TandoAppFramework/Threads/CritSect.h"

#include "TandoAppFramework/Base/FrameCosts.h"

#include <chrono>

namespace Tando {

CritSect::CritSect() = default;

CritSect::~CritSect() = default;

void CritSect::Lock()
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> state(mState);
    if (mDepth > 0 && mOwner == self) {
        ++mDepth;
        return;
    }
    // On a free lock both counters match, say 4 and 4, so ticket 4 enters without waiting.
    const unsigned long ticket = mNextTicket++;
    if (mServing != ticket) {
        // Told apart in a late frame's costs: another thread held the lock.
        const bool timed = FrameCosts::Recording();
        const auto start = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
        mTurnChanged.wait(state, [&] { return mServing == ticket; });
        if (timed)
            FrameCosts::Add(FrameCost::LOCK_WAIT, std::chrono::steady_clock::now() - start);
    }
    mOwner = self;
    mDepth = 1;
}

void CritSect::Unlock()
{
    std::unique_lock<std::mutex> state(mState);
    // An unlock by a thread that is not the holder changes nothing.
    if (mDepth == 0 || mOwner != std::this_thread::get_id())
        return;
    if (--mDepth > 0)
        return;
    mOwner = std::thread::id();
    ++mServing;
    state.unlock();
    // Wakes all waiters, since a single wake-up could reach one whose ticket is not next.
    mTurnChanged.notify_all();
}

} // namespace Tando
