// The spark effect: at most three sparks, each living 40 updates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Galvor/Objects/LightningSparkEffect.h"

using namespace Tando;

TEST(LightningSparkEffectTest, AtMostThreeSparksOfFortyUpdates)
{
    srandom(17);
    LightningSparkEffect sparks;
    size_t most = 0;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 5000; ++i) {
        sparks.Update(true);
        // Keeps the highest count seen. Expecting exactly 3 afterwards proves that the limit is
        // reached as well as never passed.
        most = std::max(most, sparks.mSparks.size());
        for (const auto& s : sparks.mSparks) {
            EXPECT_GE(s.second, 1);
            EXPECT_LE(s.second, 40);
            negative |= s.first < 0.0f;
            positive |= s.first > 0.0f;
        }
    }
    EXPECT_EQ(most, 3u);
    EXPECT_TRUE(negative && positive);
    // Without spawning the last one dies within its life.
    for (int i = 0; i < 39; ++i)
        sparks.Update(false);
    // A spark has at most 40 updates left when spawning stops, so one may survive 39 updates, but
    // the next must remove it.
    EXPECT_LE(sparks.GetSparkCount(), 3);
    sparks.Update(false);
    EXPECT_EQ(sparks.GetSparkCount(), 0);
}

TEST(LightningSparkEffectTest, ANewSparkLivesFortyUpdates)
{
    LightningSparkEffect sparks;
    // The second member of the pair is the remaining life; inserting the spark directly keeps
    // random spawning out of this test.
    sparks.mSparks.emplace_back(1.0f, 40);
    for (int i = 0; i < 39; ++i)
        sparks.Update(false);
    EXPECT_EQ(sparks.GetSparkCount(), 1);
    sparks.Update(false);
    EXPECT_EQ(sparks.GetSparkCount(), 0);
}
