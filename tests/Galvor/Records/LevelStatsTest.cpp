/*
 * Checks the byte layout of a LevelStats record through a write and a read in memory, then how Add
 * merges one record into another. The tests are independent and touch no files.
 */
#include "Galvor/Records/LevelStats.h"

#include <gtest/gtest.h>

#include "DataLib/DataSync.h"
#include "support/PlayerFileFixture.h"

using namespace Tando;
using PlayerFileTest::Bytes;
using PlayerFileTest::Hex;
using PlayerFileTest::Out;

TEST(LevelStats, RecordKeepsTheBallCountsLast)
{
    LevelStats s;
    s.mWins = 1;
    s.mLosses = 2;
    s.mWinScore = 3;
    s.mLossScore = 4;
    // Slots 1 and 2 stay unset and are expected as zeros, so the test also holds a new record to
    // zeroed counts. All four slots come after mBestScoreCharacter in the bytes.
    s.mBallsLeft[0] = 5;
    s.mBallsLeft[3] = 8;
    s.mGoalPegsLeft = 9;
    s.mBestScore = 10;
    s.mBestScoreCharacter = 11;
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    s.SyncState(sync);
    const Bytes bytes(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
    EXPECT_EQ(Hex(bytes), Hex(Out().L(1).L(2).L(3).L(4).L(9).L(10).L(11).L(5).L(0).L(0).L(8)));

    DataSync in;
    in.StartReadMemory(bytes.data(), bytes.size(), false);
    LevelStats back;
    back.SyncState(in);
    EXPECT_EQ(back.mBallsLeft[3], 8);
    EXPECT_EQ(back.mGoalPegsLeft, 9);
    EXPECT_EQ(back.mBestScoreCharacter, 11);
}

TEST(LevelStats, AddSumsAndAHigherBestScoreBringsItsCharacter)
{
    struct Row {
        int otherBest;
        int best;
        int character;
    };
    // The rival record always has character 2. A tie at 500 or a lower 400 keeps character 1, and
    // 600 brings both the score and its character.
    for (const Row& r : {Row{500, 500, 1}, Row{400, 500, 1}, Row{600, 600, 2}}) {
        LevelStats a;
        a.mWins = 1;
        a.mBallsLeft[2] = 3;
        a.mBestScore = 500;
        a.mBestScoreCharacter = 1;
        LevelStats b;
        b.mWins = 2;
        b.mLosses = 1;
        b.mBallsLeft[2] = 4;
        b.mBestScore = r.otherBest;
        b.mBestScoreCharacter = 2;
        a.Add(b);
        EXPECT_EQ(a.mWins, 3);
        EXPECT_EQ(a.mLosses, 1);
        EXPECT_EQ(a.mBallsLeft[2], 7);
        EXPECT_EQ(a.mBestScore, r.best) << r.otherBest;
        EXPECT_EQ(a.mBestScoreCharacter, r.character) << r.otherBest;
    }
}
