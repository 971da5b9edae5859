#pragma once

// A recursive lock: the thread that holds it may lock it again, and each lock
// needs its own unlock.

#include <mutex>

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
    std::recursive_mutex mMutex;
};

} // namespace Tando
