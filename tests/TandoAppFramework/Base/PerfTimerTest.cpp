/*
 * Checks that PerfTimer reports seconds between Start and Stop, and which calls leave a duration
 * alone. The tests sleep for a known time and compare GetDuration with it, mostly as a lower
 * bound, because a sleep may last longer than asked but not shorter.
 */
#include "TandoAppFramework/Base/PerfTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Tando::PerfTimer;

TEST(PerfTimerTest, NewTimerIsStoppedAtZero)
{
    PerfTimer t;
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetDuration(), 0.0);
}

TEST(PerfTimerTest, StopWithoutStartKeepsZero)
{
    PerfTimer t;
    t.Stop();
    EXPECT_EQ(t.GetDuration(), 0.0);
    EXPECT_FALSE(t.IsRunning());
}

TEST(PerfTimerTest, MeasuresElapsedSeconds)
{
    PerfTimer t;
    t.Start();
    EXPECT_TRUE(t.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    t.Stop();
    EXPECT_FALSE(t.IsRunning());
    // The clock cannot run slow; the upper bound only catches a wrong unit.
    EXPECT_GE(t.GetDuration(), 0.030);
    EXPECT_LT(t.GetDuration(), 30.0);
}

TEST(PerfTimerTest, SecondStopKeepsFirstDuration)
{
    PerfTimer t;
    t.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    t.Stop();
    // The 20 ms sleep below is far longer than the first run, so a second measurement by Stop
    // could not pass for the first one.
    double first = t.GetDuration();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    t.Stop();
    EXPECT_EQ(t.GetDuration(), first);
}

TEST(PerfTimerTest, CalcDurationMeasuresWhileRunning)
{
    PerfTimer t;
    t.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    t.CalcDuration();
    double early = t.GetDuration();
    EXPECT_GE(early, 0.005);
    EXPECT_TRUE(t.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    t.Stop();
    EXPECT_GT(t.GetDuration(), early);
}

TEST(PerfTimerTest, RestartMeasuresFromNewStart)
{
    PerfTimer t;
    t.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    t.Stop();
    double longRun = t.GetDuration();
    // This run ends at once, so it stays below 40 ms. A timer that added its runs together would
    // end above longRun.
    t.Start();
    t.Stop();
    EXPECT_LT(t.GetDuration(), longRun);
}

TEST(PerfTimerTest, TimersOnTwoThreadsAtOnce)
{
    double durations[2] = {};
    auto run = [&durations](int i) {
        PerfTimer t;
        t.Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        t.Stop();
        // Each thread writes its own element and the array is read after both joins, so no lock is
        // needed.
        durations[i] = t.GetDuration();
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    EXPECT_GE(durations[0], 0.010);
    EXPECT_GE(durations[1], 0.010);
}
