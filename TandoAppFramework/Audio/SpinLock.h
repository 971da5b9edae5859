#pragma once

// A 32-bit lock word shared by the game thread and the audio thread. The
// audio thread only ever tries it; the game thread holds it for a few
// instructions at a time and never blocks while holding it.

#include <atomic>
#include <cstdint>
#include <thread>

namespace Tando {

class SpinLock {
public:
    bool TryLock() { return mWord.exchange(1, std::memory_order_acquire) == 0; }
    // Tries `attempts` times before giving up: a game-thread holder is out
    // again within a few instructions.
    bool TryLockFor(int attempts)
    {
        for (int i = 0; i < attempts; ++i) {
            if (mWord.load(std::memory_order_relaxed) == 0 && TryLock())
                return true;
        }
        return false;
    }
    void Lock()
    {
        while (!TryLock())
            std::this_thread::yield();
    }
    void Unlock() { mWord.store(0, std::memory_order_release); }
    void Reset() { mWord.store(0, std::memory_order_release); }

private:
    std::atomic<uint32_t> mWord{0};
};

// Holds a lock for a scope (game thread only: it waits).
class SpinLockGuard {
public:
    explicit SpinLockGuard(SpinLock& lock)
        : mLock(lock)
    {
        mLock.Lock();
    }
    ~SpinLockGuard() { mLock.Unlock(); }
    SpinLockGuard(const SpinLockGuard&) = delete;
    SpinLockGuard& operator=(const SpinLockGuard&) = delete;

private:
    SpinLock& mLock;
};

} // namespace Tando
