/*
 * Pairs pthread_cond_init with pthread_cond_destroy; no thread may still be waiting at
 * destruction.
 */
#include "TandoAppFramework/Threads/CCondition.h"

namespace Tando {

CCondition::CCondition(bool shared)
    : mShared(shared)
{
    pthread_cond_init(&mCondition, nullptr);
}

CCondition::~CCondition()
{
    pthread_cond_destroy(&mCondition);
}

} // namespace Tando
