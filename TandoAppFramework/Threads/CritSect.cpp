#include "TandoAppFramework/Threads/CritSect.h"

namespace Tando {

CritSect::CritSect() = default;

CritSect::~CritSect() = default;

void CritSect::Lock()
{
    mMutex.lock();
}

void CritSect::Unlock()
{
    mMutex.unlock();
}

} // namespace Tando
