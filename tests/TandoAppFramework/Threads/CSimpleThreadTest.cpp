/*
 * Checks how the common priority scale, where 1 is normal, maps to the system's range, and how
 * that range is read and applied. The three priorities are static and shared by the whole process,
 * so a test that changes them holds a SavedPriorities to keep the others unaffected.
 */
#include "TandoAppFramework/Threads/CSimpleThread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

namespace {

// Puts the class-wide priorities back after a case that sets its own.
class SavedPriorities {
public:
    SavedPriorities()
        : mInitial(Tando::CSimpleThread::sInitialPriority),
          mMin(Tando::CSimpleThread::sMinPriority),
          mMax(Tando::CSimpleThread::sMaxPriority)
    {
    }
    // Also runs when a failed ASSERT leaves the test early.
    ~SavedPriorities()
    {
        Tando::CSimpleThread::sInitialPriority = mInitial;
        Tando::CSimpleThread::sMinPriority = mMin;
        Tando::CSimpleThread::sMaxPriority = mMax;
    }

private:
    int mInitial, mMin, mMax;
};

} // namespace

TEST(CSimpleThread, PriorityConvertMapsTheCommonScale)
{
    SavedPriorities saved;
    Tando::CSimpleThread::sInitialPriority = 31;
    Tando::CSimpleThread::sMinPriority = 0;
    Tando::CSimpleThread::sMaxPriority = 47;
    struct Case {
        float priority;
        int expected;
    } cases[] = {{0.5f, 15}, {1.0f, 31}, {1.5f, 39}, {2.0f, 47}, {3.0f, 47}, {-1.0f, 0}, {0.0f, 0}, {0.99f, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(Tando::CSimpleThread::PriorityConvert(c.priority), c.expected) << c.priority;
}

TEST(CSimpleThread, StaticInitReadsTheThreadsPolicyOnce)
{
    SavedPriorities saved;
    // A value of -1 stands for not yet read, so StaticInit does its work here even if it ran
    // before.
    Tando::CSimpleThread::sInitialPriority = -1;
    Tando::CSimpleThread::StaticInit();
    int policy = 0;
    sched_param param{};
    ASSERT_EQ(pthread_getschedparam(pthread_self(), &policy, &param), 0);
    EXPECT_EQ(Tando::CSimpleThread::sInitialPriority, param.sched_priority);
    EXPECT_EQ(Tando::CSimpleThread::sMinPriority, sched_get_priority_min(policy));
    EXPECT_EQ(Tando::CSimpleThread::sMaxPriority, sched_get_priority_max(policy));

    // A marker that a second reading would overwrite.
    Tando::CSimpleThread::sMaxPriority = 99;
    Tando::CSimpleThread::StaticInit(); // later calls change nothing
    EXPECT_EQ(Tando::CSimpleThread::sMaxPriority, 99);
}

// Without privileges a raise is refused; the thread keeps running as it was.
TEST(CSimpleThread, SetPriorityKeepsThePolicyAndNeverFails)
{
    int before = 0;
    sched_param param{};
    ASSERT_EQ(pthread_getschedparam(pthread_self(), &before, &param), 0);
    Tando::CSimpleThread::SetPriority(1.5f);
    // Goes back to the normal priority, so the final check holds whether or not the raise was
    // granted.
    Tando::CSimpleThread::SetPriority(1.0f);
    int after = 0;
    ASSERT_EQ(pthread_getschedparam(pthread_self(), &after, &param), 0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(param.sched_priority, Tando::CSimpleThread::PriorityConvert(1.0f));
}
