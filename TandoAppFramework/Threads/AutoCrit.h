#pragma once

// Holds a CritSect locked for the lifetime of the guard.

#include "TandoAppFramework/Threads/CritSect.h"

namespace Tando {

class AutoCrit {
public:
    explicit AutoCrit(CritSect& critSect);
    ~AutoCrit();

    AutoCrit(const AutoCrit&) = delete;
    AutoCrit& operator=(const AutoCrit&) = delete;

private:
    CritSect& mCritSect;
};

} // namespace Tando
