// Bundle work on several threads: every piece runs once, and a failure reports
// the same error however the threads happen to finish.

#include "tools/bundle/ParallelWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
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
