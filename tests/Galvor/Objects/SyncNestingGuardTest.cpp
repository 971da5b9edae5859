#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Objects/SyncNestingGuard.h"

using namespace Tando;

// Each stream keeps its own depth: a deep read on one (the loading thread's)
// neither limits another nor is limited by it, and writing counts nothing.
TEST(SyncNestingGuardTest, CountsOnlyOnTheStreamBeingRead)
{
    const unsigned char bytes[4] = {};
    DataSync deep;
    deep.StartReadMemory(bytes, sizeof bytes, false);
    DataSync other;
    other.StartReadMemory(bytes, sizeof bytes, false);
    DataSync writing;
    writing.StartWriteMemory(16);

    {
        std::vector<std::unique_ptr<SyncNestingGuard>> guards;
        for (int i = 0; i < SyncNestingGuard::MAX_DEPTH; ++i)
            guards.push_back(std::make_unique<SyncNestingGuard>(deep));
        EXPECT_EQ(deep.GetRecordDepth(), SyncNestingGuard::MAX_DEPTH);
        EXPECT_THROW(SyncNestingGuard past(deep), DataReaderException);
        EXPECT_EQ(deep.GetRecordDepth(), SyncNestingGuard::MAX_DEPTH);

        SyncNestingGuard fresh(other);
        EXPECT_EQ(other.GetRecordDepth(), 1);
        SyncNestingGuard written(writing);
        EXPECT_EQ(writing.GetRecordDepth(), 0);
    }
    EXPECT_EQ(deep.GetRecordDepth(), 0);
    EXPECT_EQ(other.GetRecordDepth(), 0);
}
