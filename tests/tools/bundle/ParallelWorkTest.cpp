// Bundle work on several threads: every piece runs once, and a failure reports
// the same error however the threads happen to finish.

#include "tools/bundle/ParallelWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using ZindleBundle::ParallelFor;

TEST(ParallelWork, EveryPieceRunsOnce)
{
    for (size_t count : {size_t(0), size_t(1), size_t(257)}) {
        std::vector<std::atomic<int>> runs(count);
        std::string error = "untouched";
        EXPECT_TRUE(ParallelFor(
            count,
            [&](size_t i, std::string*) {
                ++runs[i];
                return true;
            },
            &error));
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << i;
        EXPECT_EQ(error, "untouched");
    }
}

TEST(ParallelWork, NoMoreThreadsThanAskedFor)
{
    // The play-through's levels run as children of these threads: the cap
    // is what keeps it within the processors the test runner gave it.
    for (size_t cap : {size_t(1), size_t(2), size_t(3)}) {
        std::mutex lock;
        std::set<std::thread::id> threads;
        std::string error;
        EXPECT_TRUE(ParallelFor(
            200,
            [&](size_t, std::string*) {
                std::lock_guard<std::mutex> hold(lock);
                threads.insert(std::this_thread::get_id());
                return true;
            },
            &error, cap));
        EXPECT_GE(threads.size(), 1u);
        EXPECT_LE(threads.size(), cap);
        if (cap == 1) {
            EXPECT_EQ(threads.count(std::this_thread::get_id()), 1u);
        }
    }
}

TEST(ParallelWork, TheLowestFailureIsReported)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::string error;
        EXPECT_FALSE(ParallelFor(
            64,
            [](size_t i, std::string* failure) {
                if (i == 9 || i == 40) {
                    *failure = "piece " + std::to_string(i);
                    return false;
                }
                return true;
            },
            &error));
        // 40 may fail first on another thread, but 9 was taken before it and
        // so always runs; its error wins.
        EXPECT_EQ(error, "piece 9");
    }
}
