/*
 * Hands the shared flag to both members, which only store it.
 */
#include "TandoAppFramework/Threads/CSignal.h"

namespace Tando {

CSignal::CSignal(bool initiallySignalled, bool shared)
    : mMutex(shared),
      mCondition(shared),
      mSignalled(initiallySignalled),
      mShared(shared)
{
}

} // namespace Tando
