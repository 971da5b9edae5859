#include "TandoAppFramework/Threads/CSimpleThread.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

namespace Tando {

int CSimpleThread::sInitialPriority = -1;
int CSimpleThread::sMinPriority = -1;
int CSimpleThread::sMaxPriority = -1;

namespace {

// Threads may ask for their first priority at the same time.
std::mutex sInitLock;

// Ten steps of niceness: a tenth of the share of a thread beside it.
constexpr int BACKGROUND_NICENESS = 10;
constexpr int MOST_NICENESS = 19;

} // namespace

void CSimpleThread::StaticInit()
{
    std::lock_guard<std::mutex> guard(sInitLock);
    if (sInitialPriority >= 0)
        return;
    int policy = SCHED_OTHER;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &policy, &param);
    sMinPriority = sched_get_priority_min(policy);
    sMaxPriority = sched_get_priority_max(policy);
    sInitialPriority = param.sched_priority;
}

int CSimpleThread::PriorityConvert(float priority)
{
    StaticInit();
    if (priority < 1.0f) {
        if (priority < 0.0f)
            priority = 0.0f;
        return static_cast<int>(static_cast<float>(sMinPriority) +
                                static_cast<float>(sInitialPriority - sMinPriority) * priority);
    }
    priority -= 1.0f;
    if (priority > 1.0f)
        priority = 1.0f;
    return static_cast<int>(static_cast<float>(sInitialPriority) +
                            static_cast<float>(sMaxPriority - sInitialPriority) * priority);
}

void CSimpleThread::SetPriority(float priority)
{
    StaticInit();
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0)
        return;
    param.sched_priority = PriorityConvert(priority);
    // Refused without privileges for a raise; the thread keeps its priority.
    pthread_setschedparam(pthread_self(), policy, &param);
}

bool CSimpleThread::RunInBackground()
{
    // 0 names the calling thread, not the whole process, on Linux.
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        return false;
    return setpriority(PRIO_PROCESS, 0, std::min(MOST_NICENESS, now + BACKGROUND_NICENESS)) == 0;
}

} // namespace Tando
