/*
 * Pairs init with destroy; the mutex must be unlocked when destroyed.
 */
#include "TandoAppFramework/Threads/CMutex.h"

namespace Tando {

CMutex::CMutex(bool shared)
    : mShared(shared)
{
    pthread_mutex_init(&mMutex, nullptr);
}

CMutex::~CMutex()
{
    pthread_mutex_destroy(&mMutex);
}

} // namespace Tando
