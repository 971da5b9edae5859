#pragma once

// A plain (non-recursive) POSIX mutex. The flag given to the constructor is
// kept but does not change the mutex.

#include <pthread.h>

namespace Tando {

class CMutex {
public:
    explicit CMutex(bool shared);
    ~CMutex();

    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    pthread_mutex_t mMutex;
    bool mShared;
};

} // namespace Tando
