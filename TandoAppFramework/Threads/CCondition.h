#pragma once

// A POSIX condition variable with default attributes. The flag given to the
// constructor is kept but does not change it.

#include <pthread.h>

namespace Tando {

class CCondition {
public:
    explicit CCondition(bool shared);
    ~CCondition();

    CCondition(const CCondition&) = delete;
    CCondition& operator=(const CCondition&) = delete;

    pthread_cond_t mCondition;
    bool mShared;
};

} // namespace Tando
