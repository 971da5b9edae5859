// What a thread spent its time on: its own totals by kind, taken and started
// again, and the graphics lock's waits counted on the thread that waited;
// nothing of it while recording is off.

#include "TandoAppFramework/Base/FrameCosts.h"

#include "TandoAppFramework/Threads/AutoCrit.h"
#include "TandoAppFramework/Threads/CritSect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using Tando::FrameCost;
using Tando::FrameCosts;
using namespace std::chrono_literals;

namespace {

size_t Index(FrameCost cost)
{
    return static_cast<size_t>(cost);
}

class FrameCostsTest : public testing::Test {
protected:
    void SetUp() override { FrameCosts::SetRecording(true); }
    void TearDown() override { FrameCosts::SetRecording(false); }
};

// Takes the lock while another thread holds it a while (unless this thread
// comes only after it: a busy machine).
void WaitForLockHeldElsewhere(Tando::CritSect& lock)
{
    std::atomic<bool> held(false);
    std::thread holder([&] {
        Tando::AutoCrit hold(lock);
        held = true;
        std::this_thread::sleep_for(20ms);
    });
    while (!held)
        std::this_thread::yield();
    {
        Tando::AutoCrit wait(lock);
    }
    holder.join();
}

TEST_F(FrameCostsTest, EachThreadTakesItsOwnTotalsAndTheyStartAgain)
{
    FrameCosts::Take();
    FrameCosts::Add(FrameCost::DECODE, 3ms);
    FrameCosts::Add(FrameCost::DECODE, 4ms);
    FrameCosts::Add(FrameCost::UPLOAD, 1ms);
    FrameCosts::Totals other{};
    std::thread([&] {
        FrameCosts::Add(FrameCost::DECODE, 50ms);
        other = FrameCosts::Take();
    }).join();
    EXPECT_EQ(other[Index(FrameCost::DECODE)], FrameCosts::Duration(50ms));

    const FrameCosts::Totals mine = FrameCosts::Take();
    EXPECT_EQ(mine[Index(FrameCost::DECODE)], FrameCosts::Duration(7ms)) << "the other thread's are its own";
    EXPECT_EQ(mine[Index(FrameCost::UPLOAD)], FrameCosts::Duration(1ms));
    EXPECT_EQ(mine[Index(FrameCost::LOCK_WAIT)].count(), 0);
    EXPECT_EQ(FrameCosts::Take()[Index(FrameCost::DECODE)].count(), 0) << "taken once";
}

TEST_F(FrameCostsTest, AScopeAddsItsTimeToItsKind)
{
    FrameCosts::Take();
    {
        FrameCosts::Scope scope(FrameCost::SOUND_DECODE);
        std::this_thread::sleep_for(2ms);
    }
    const FrameCosts::Totals totals = FrameCosts::Take();
    EXPECT_GE(totals[Index(FrameCost::SOUND_DECODE)], FrameCosts::Duration(2ms));
    EXPECT_EQ(totals[Index(FrameCost::DECODE)].count(), 0);
}

TEST_F(FrameCostsTest, EveryKindHasItsName)
{
    for (size_t i = 0; i < Index(FrameCost::COUNT); ++i)
        EXPECT_STRNE(FrameCosts::Name(static_cast<FrameCost>(i)), "?") << i;
}

// A lock another thread holds is waited for, and the wait is the waiter's;
// a lock taken at once or again by its holder costs nothing.
TEST_F(FrameCostsTest, TheWaitForALockAnotherThreadHoldsIsCounted)
{
    Tando::CritSect lock;
    FrameCosts::Take();
    {
        Tando::AutoCrit outer(lock);
        Tando::AutoCrit inner(lock);
    }
    EXPECT_EQ(FrameCosts::Take()[Index(FrameCost::LOCK_WAIT)].count(), 0);

    // The holder lets go a while after the waiter has asked; asked again
    // should the waiter come only after it.
    bool waited = false;
    for (int attempt = 0; attempt < 20 && !waited; ++attempt) {
        WaitForLockHeldElsewhere(lock);
        waited = FrameCosts::Take()[Index(FrameCost::LOCK_WAIT)].count() > 0;
    }
    EXPECT_TRUE(waited);
}

// Play keeps no costs: with recording off nothing is added, by a scope, a
// lock's wait or by hand, and what was kept before stays to be taken.
TEST_F(FrameCostsTest, NothingIsKeptWhileRecordingIsOff)
{
    FrameCosts::Take();
    FrameCosts::Add(FrameCost::DRAW, 5ms);
    FrameCosts::SetRecording(false);
    EXPECT_FALSE(FrameCosts::Recording());
    FrameCosts::Add(FrameCost::DRAW, 7ms);
    {
        FrameCosts::Scope scope(FrameCost::UPDATE);
        std::this_thread::sleep_for(2ms);
    }
    Tando::CritSect lock;
    WaitForLockHeldElsewhere(lock);
    FrameCosts::SetRecording(true);
    const FrameCosts::Totals totals = FrameCosts::Take();
    EXPECT_EQ(totals[Index(FrameCost::DRAW)], FrameCosts::Duration(5ms));
    EXPECT_EQ(totals[Index(FrameCost::UPDATE)].count(), 0);
    EXPECT_EQ(totals[Index(FrameCost::LOCK_WAIT)].count(), 0);

    // A scope made while recording was off stays untimed when it comes on.
    FrameCosts::SetRecording(false);
    {
        FrameCosts::Scope scope(FrameCost::UPDATE);
        FrameCosts::SetRecording(true);
    }
    EXPECT_EQ(FrameCosts::Take()[Index(FrameCost::UPDATE)].count(), 0);
}

} // namespace
