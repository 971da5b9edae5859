#pragma once

// A mutex and a condition with a signalled flag. Nothing waits on it or
// raises it yet; it is made and destroyed with the detached thread.

#include "TandoAppFramework/Threads/CCondition.h"
#include "TandoAppFramework/Threads/CMutex.h"

namespace Tando {

class CSignal {
public:
    CSignal(bool initiallySignalled, bool shared);
    // The condition goes first, then the mutex.
    ~CSignal() = default;

    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;

    CMutex mMutex;
    CCondition mCondition;
    bool mSignalled;
    bool mShared;
};

} // namespace Tando
