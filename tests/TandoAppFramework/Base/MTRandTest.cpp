/*
 * Pins down the number sequence of MTRand, so that a change to its seeding, its state or its
 * output step shows up as a wrong draw. Each test builds its own generators, seeds them through
 * the constructor or SRand, and compares their draws with a table, with std::mt19937 or with a
 * second generator. Every draw moves the state on, so the expected values hold only for draws
 * taken in order from a known seed.
 */
#include "TandoAppFramework/Base/MTRand.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using Tando::MTRand;

namespace {

struct SeedCase {
    uint32_t seed;
    // Outputs 0-4, then 623-625 and 1247-1249, which straddle the first two
    // regenerations of the state. Worked out by hand from the algorithm.
    uint32_t first[5];
    uint32_t aroundFirstTwist[3];
    uint32_t aroundSecondTwist[3];
};

const SeedCase kSeedCases[] = {
    {4357,
     {2146374468u, 699692587u, 1213834231u, 1920714022u, 994957275u},
     {1591190632u, 1036075878u, 674774742u},
     {321355641u, 459362072u, 555457978u}},
    {5489,
     {1351727964u, 581869302u, 1742863086u, 1438850937u, 545404204u},
     {1872842239u, 2031410264u, 610818241u},
     {390727111u, 358555951u, 295457341u}},
    {1,
     {1791095845u, 2135392491u, 946286476u, 1857819720u, 491263u},
     {2006116153u, 1104314680u, 939235918u},
     {1926754611u, 1092235719u, 1731864432u}},
    {0xFFFFFFFFu,
     {419326371u, 479346978u, 1771170828u, 269265991u, 1241397172u},
     {1027084080u, 1713168621u, 657474326u},
     {1364592797u, 253098610u, 893294328u}},
};

std::vector<uint32_t> Draw(MTRand& r, int count)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(r.Next());
    return out;
}

} // namespace

TEST(MTRandTest, SequenceMatchesHandComputedTable)
{
    for (const SeedCase& c : kSeedCases) {
        SCOPED_TRACE(c.seed);
        MTRand r;
        r.SRand(c.seed);
        // 1250 draws reach index 1249, the last one in the table (1247 + 2).
        std::vector<uint32_t> v = Draw(r, 1250);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(v[i], c.first[i]) << "draw " << i;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v[623 + i], c.aroundFirstTwist[i]) << "draw " << 623 + i;
            EXPECT_EQ(v[1247 + i], c.aroundSecondTwist[i]) << "draw " << 1247 + i;
        }
    }
}

TEST(MTRandTest, DefaultConstructorSeedsWith4357)
{
    MTRand r;
    EXPECT_EQ(r.Next(), 2146374468u);
    EXPECT_EQ(r.Next(), 699692587u);
    EXPECT_EQ(r.Next(), 1213834231u);
}

TEST(MTRandTest, SeedZeroActsAsDefaultSeed)
{
    MTRand zero;
    zero.SRand(0);
    MTRand fresh;
    // 700 draws go past the 624-word state, so a regenerated state is compared as well as the
    // freshly seeded one.
    EXPECT_EQ(Draw(zero, 700), Draw(fresh, 700));
}

TEST(MTRandTest, IsReferenceGeneratorWithTopBitCleared)
{
    for (uint32_t seed : {5489u, 4357u, 123456789u, 0x80000000u}) {
        SCOPED_TRACE(seed);
        MTRand r;
        r.SRand(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(r.Next(), static_cast<uint32_t>(reference()) & 0x7FFFFFFFu) << "draw " << i;
    }
}

TEST(MTRandTest, ReseedingMidSequenceRestartsIt)
{
    MTRand r;
    r.SRand(99);
    std::vector<uint32_t> first = Draw(r, 10);
    // Moves past a regeneration, so the reseed has to replace a state and a position far from the
    // first ones.
    Draw(r, 1000);
    r.SRand(99);
    EXPECT_EQ(Draw(r, 10), first);
}

TEST(MTRandTest, NextNoAssertIsNext)
{
    MTRand a, b;
    for (int i = 0; i < 1300; ++i)
        ASSERT_EQ(a.NextNoAssert(), b.Next());
}

TEST(MTRandTest, CopiesContinueIndependently)
{
    MTRand a;
    Draw(a, 100);
    MTRand b = a;
    // If the two shared state, the second 800 draws would follow on from the first 800 and differ.
    // Starting after draw 100, both runs also cross a regeneration.
    EXPECT_EQ(Draw(a, 800), Draw(b, 800));
}
