/*
 * Checks that the counters of a game keep their values through a byte stream and add up without
 * wrapping. Write and Read both go through SyncState, and the way the DataSync was started decides
 * the direction, so one function fixes the layout for both. The expected streams are built by hand
 * with Out, which catches a change of layout that a mere round trip would miss. Streams with odd
 * or false style counts then test how reading copes with them.
 */
#include "Galvor/Records/GameStats.h"

#include <gtest/gtest.h>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "support/PlayerFileFixture.h"

using namespace Tando;
using PlayerFileTest::Bytes;
using PlayerFileTest::Hex;
using PlayerFileTest::Out;

namespace {

Bytes Write(GameStats& stats)
{
    DataSync sync;
    // 32 is only a starting size. The stream of the first test has one byte and 32 numbers of four
    // bytes, 129 in all, so the writer has to grow.
    DataWriter* writer = sync.StartWriteMemory(32);
    stats.SyncState(sync);
    // The bytes are copied while sync still exists, since the writer was obtained from it.
    return Bytes(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

void Read(GameStats& stats, const Bytes& bytes)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    stats.SyncState(sync);
}

} // namespace

TEST(GameStats, StreamIsAVersionByteTheCountersAndACountedStyleList)
{
    GameStats stats;
    stats.mShots = 12;
    stats.mBestShot = 45000;
    stats.mFeverScore = 100000;
    stats.mFreeBalls[0] = 2;
    stats.mFreeBalls[3] = 1;
    stats.mStyleShots[0] = 5;
    stats.mStyleShots[23] = 7;
    Out expected;
    // After the version come shots, best shot, fever score and the four free ball counters. 24 is
    // the number of style counters that follow.
    expected.U8(1).L(12).L(45000).L(100000).L(2).L(0).L(0).L(1).L(24).L(5);
    for (int i = 1; i < 23; ++i)
        expected.L(0);
    expected.L(7);
    const Bytes bytes = Write(stats);
    EXPECT_EQ(Hex(bytes), Hex(expected));

    GameStats back;
    // A value that differs from the stream shows that reading replaces counters and does not add
    // to them.
    back.mShots = 99;
    Read(back, bytes);
    EXPECT_EQ(Hex(Write(back)), Hex(bytes));
}

TEST(GameStats, StyleCountsBelowOrAboveTheTableAreReadSafely)
{
    struct Row {
        int count;
        int last; // the value of the last counter kept
    };
    // Counters hold 1, 2, 3 and so on. With 3 of them, the rest stay 0; with 30, the 24th is the
    // last one kept and the other six are dropped.
    for (const Row& r : {Row{3, 0}, Row{24, 24}, Row{30, 24}}) {
        Out in;
        in.U8(9).L(1).L(2).L(3).L(4).L(5).L(6).L(7).L(r.count);
        for (int i = 0; i < r.count; ++i)
            in.L(i + 1);
        GameStats stats;
        stats.mStyleShots[23] = 77; // a read starts from zero
        Read(stats, in);
        EXPECT_EQ(stats.mShots, 1);
        EXPECT_EQ(stats.mFreeBalls[3], 7);
        EXPECT_EQ(stats.mStyleShots[0], 1) << r.count;
        EXPECT_EQ(stats.mStyleShots[23], r.last) << r.count;
        EXPECT_EQ(stats.mStyleShots[3], r.count > 3 ? 4 : 0) << r.count;
    }
}

TEST(GameStats, ACountBeyondTheBytesLeftIsRefusedBeforeReading)
{
    // Only two numbers follow the count. 25 is simply too many; 0x40000000 times four bytes is
    // 2^32, which wraps to 0 in 32 bits; 0xFFFFFFFF would be -1 if taken as signed. Each must be
    // refused by comparing it with the bytes left.
    for (uint32_t count : {25u, 0x40000000u, 0xFFFFFFFFu}) {
        Out in;
        in.U8(1).L(1).L(2).L(3).L(4).L(5).L(6).L(7).L(count).L(1).L(2);
        GameStats stats;
        EXPECT_THROW(Read(stats, in), DataReaderException) << count;
    }
}

TEST(GameStats, AddSumsCountsAndKeepsTheLargerBestShotAndFever)
{
    GameStats a;
    a.mShots = 3;
    a.mBestShot = 5000;
    a.mFeverScore = 9000;
    a.mFreeBalls[1] = 1;
    a.mStyleShots[LongShot] = 2;
    GameStats b;
    b.mShots = 4;
    b.mBestShot = 7000;
    b.mFeverScore = 1000;
    b.mFreeBalls[1] = 2;
    b.mFreeBalls[0] = 1;
    b.mStyleShots[LongShot] = 1;
    b.mStyleShots[SkillShot] = 1;
    a.Add(b);
    EXPECT_EQ(a.mShots, 7);
    EXPECT_EQ(a.mBestShot, 7000);
    EXPECT_EQ(a.mFeverScore, 9000);
    // 1 + 2 of one kind and 1 of another.
    EXPECT_EQ(a.GetTotalFreeBalls(), 4);
    EXPECT_EQ(a.GetTotalStyleShots(), 4);
    EXPECT_EQ(a.GetTotalStylePoints(),
              3 * GetStyleShotScore(LongShot, false, 0) + GetStyleShotScore(SkillShot, false, 0));

    // Totals from damaged files stop at the top instead of wrapping.
    GameStats big;
    big.mShots = 0x7FFFFFF0;
    big.mStyleShots[LongShot] = 0x7FFFFFF0;
    // Source and target are the same object, so each field is doubled: 0x7FFFFFF0 twice is beyond
    // the range of int and stops at 0x7FFFFFFF. The points multiply such a count and must be
    // limited as well.
    big.Add(big);
    EXPECT_EQ(big.mShots, 0x7FFFFFFF);
    EXPECT_EQ(big.GetTotalStylePoints(), 0x7FFFFFFF);
}
