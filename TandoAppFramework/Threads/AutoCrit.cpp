/*
 * Any way out of the scope, early return or exception, releases the lock.
 */
#include "TandoAppFramework/Threads/AutoCrit.h"

namespace Tando {

AutoCrit::AutoCrit(CritSect& critSect)
    : mCritSect(critSect)
{
    mCritSect.Lock();
}

AutoCrit::~AutoCrit()
{
    mCritSect.Unlock();
}

} // namespace Tando
