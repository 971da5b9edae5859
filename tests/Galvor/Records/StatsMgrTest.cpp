/*
 * Checks that the statistics are written and read in an exact binary layout, and that a bad file
 * or a failed save loses nothing. Fill sets values through the class's methods and Golden spells
 * out the bytes they must give, so the two have to be changed together. Save with a null path
 * names the file from the player's name and creation time, while Load with a null path searches
 * the user data folder. The damage tests alter the golden bytes and then look at the log, the
 * folder and the counters.
 */
#include "Galvor/Records/StatsMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/PlayerFileFixture.h"

using namespace Tando;
using PlayerFileTest::Bytes;
using PlayerFileTest::Hex;
using PlayerFileTest::Out;
using PlayerFileTest::ReadFile;
using PlayerFileTest::UserDataNames;
using PlayerFileTest::WriteFile;

namespace {

class StatsMgrTest : public PlayerFileTest::UserDataTest {};

// Writes n four-byte values, all 0 but the one at index. The default index of -1 matches none, so
// all are 0.
Out& Counts(Out& out, int n, int index = -1, int value = 0)
{
    for (int i = 0; i < n; ++i)
        out.L(i == index ? value : 0);
    return out;
}

// The statistics the golden file holds.
void Fill(StatsMgr& s)
{
    s.Clear(0x5f3a);
    s.SetName("Bo");
    s.IncLevelsRecorded();
    s.IncLevelsRecorded();
    s.IncCharacterCount(1);
    for (int i = 0; i < 3; ++i)
        s.IncCharacterWinCount(2);
    s.IncCharacterLossCount(15);
    // Made before A on purpose: the file must list A first, so its order cannot come from the
    // order of creation. Asking for an unknown level creates its record.
    s.GetStatsForLevel("b").mWins = 1;
    LevelStats& a = s.GetStatsForLevel("A");
    a.mLosses = 1;
    a.mBallsLeft[3] = 6;
    s.GetStatsForTrophy(4) = TrophyStats{1, 2};
    s.IncTrophyCharacterCount(0);
    s.IncStageCharacterWinCount(0);
    s.GetStageStatsForLevel("c").mBestScore = 7;
}

Out Golden()
{
    Out o;
    // Version 3, creation time, name and levels recorded, followed by the 12 play counts.
    o.L(3).L(0x5f3a).Str("Bo").L(2);
    Counts(o, 12, 1, 1);
    // Wins and losses alternate for each of the 16 characters: 3 wins for character 2, 1 loss for
    // character 15.
    for (int i = 0; i < 16; ++i)
        o.L(i == 2 ? 3 : 0).L(i == 15 ? 1 : 0);
    // Level names in order without regard to case: A, then b.
    o.L(2).Str("A").L(0).L(1).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(6);
    o.Str("b").L(1).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0);
    // One trophy record: index 4, 1 win, 2 losses.
    o.L(1).L(4).L(1).L(2);
    // From here on comes the part that only version 3 has: the same counts, pairs and level
    // records again, for the first adventure.
    Counts(o, 12, 0, 1);
    for (int i = 0; i < 16; ++i)
        o.L(i == 0 ? 1 : 0).L(0);
    o.L(1).Str("c").L(0).L(0).L(0).L(0).L(0).L(7).L(0).L(0).L(0).L(0).L(0);
    return o;
}

} // namespace

TEST_F(StatsMgrTest, FileNameTakesTheNamesLettersAndDigitsAndTheTimeInHex)
{
    StatsMgr s;
    s.Clear(0x5f3a);
    s.SetName("Ann Lee 2!");
    // The spaces and the exclamation mark are dropped. An empty name still leaves both
    // underscores, as below.
    EXPECT_EQ(s.GetDefaultPath(), mDir + "stat_AnnLee2_5f3a.dat");
    s.SetName("");
    EXPECT_EQ(s.GetDefaultPath(), mDir + "stat__5f3a.dat");
}

TEST_F(StatsMgrTest, GoldenFileRoundTrip)
{
    StatsMgr s;
    Fill(s);
    ASSERT_TRUE(s.Save(nullptr));
    const std::string path = mDir + "stat_Bo_5f3a.dat";
    EXPECT_EQ(Hex(ReadFile(path)), Hex(Golden()));

    StatsMgr back;
    // This object has neither the name nor the time of the file, so it must find it by searching.
    ASSERT_TRUE(back.Load(nullptr));
    EXPECT_EQ(back.GetName(), "Bo");
    EXPECT_EQ(back.GetCreationTime(), 0x5f3au);
    EXPECT_EQ(back.GetStatsForLevel("a").mBallsLeft[3], 6);
    EXPECT_EQ(back.GetStatsForTrophy(4).mLosses, 2);
    EXPECT_EQ(back.GetStageStatsForLevel("C").mBestScore, 7);
    // Saved again under the name and time read back: the same file.
    ASSERT_TRUE(back.Save(nullptr));
    EXPECT_EQ(Hex(ReadFile(path)), Hex(Golden()));
    // Saving again replaced the file, and no second or temporary one is left in the folder.
    EXPECT_EQ(UserDataNames(), std::vector<std::string>{"stat_Bo_5f3a.dat"});
}

TEST_F(StatsMgrTest, AVersionTwoFileHasNoFirstAdventurePart)
{
    Out o;
    o.L(2).L(9).Str("").L(1);
    Counts(o, 12);
    // The 16 win and loss pairs.
    for (int i = 0; i < 32; ++i)
        o.L(0);
    o.L(1).Str("x").L(1).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0);
    // One trophy, index 3 with 5 wins, and the file ends there. The reader must go by the version
    // and not expect more.
    o.L(1).L(3).L(5).L(0);
    const std::string path = mDir + "old.dat";
    WriteFile(path, o);
    StatsMgr s;
    ASSERT_TRUE(s.Load(path.c_str()));
    EXPECT_EQ(s.GetStatsForLevel("x").mWins, 1);
    EXPECT_EQ(s.GetStatsForTrophy(3).mWins, 5);
    EXPECT_TRUE(s.GetStageLevelStats().empty());
    EXPECT_EQ(s.GetTrophyCharacterCount(0), 0);
}

// A file that does not read whole is set apart as it is (the search then
// passes it by), said in the log only, and the statistics start afresh.
TEST_F(StatsMgrTest, ADamagedFileFoundByTheSearchIsKeptAsideAndTheStatisticsStartAfresh)
{
    const Bytes golden = Golden();
    // The challenge results' count: after the version, time, name, levels
    // recorded, 12 + 32 counts and the two levels' records.
    const size_t challenges = 4 + 4 + 4 + 4 + 44 * 4 + 4 + (2 + 1 + 44) * 2;
    ASSERT_EQ(golden[challenges], 1u);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // With the count at 0 the trophy's 12 bytes are read as the next counts and everything after
    // shifts. The last count then reads as 0 and 59 bytes are left, so no read runs short and only
    // the leftover bytes give the damage away. The appended byte tests the same check, and the cut
    // file runs out of data.
    const Case cases[] = {
        {"the challenge results' count made smaller", PlayerFileTest::OneLess(golden, challenges)},
        {"a byte appended", PlayerFileTest::Appended(golden, 1)},
        {"cut short", Bytes(golden.begin(), golden.end() - 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        WriteFile(mDir + "stat_Bo_5f3a.dat", c.bytes);
        // Empties the list of files kept aside, so that the check after the load sees only what
        // this load added.
        PlayerFile::TakeKeptAside();
        StatsMgr s;
        // Counts made before the load, to show that a failed load clears them.
        for (int i = 0; i < 5; ++i)
            s.IncLevelsRecorded();
        TandoTest::CaptureLog();
        EXPECT_FALSE(s.Load(nullptr));
        const std::string log = TandoTest::GetCapturedLog();
        EXPECT_NE(log.find("The statistics file " + mDir + "stat_Bo_5f3a.dat cannot be read; kept it aside as " + mDir +
                           "stat_Bo_5f3a.dat.damaged"),
                  std::string::npos)
            << log;
        EXPECT_TRUE(PlayerFile::TakeKeptAside().empty()) << "no screen shows the statistics";
        EXPECT_EQ(s.GetLevelsRecorded(), 0);
        EXPECT_TRUE(s.GetLevelStats().empty());
        EXPECT_EQ(Hex(ReadFile(mDir + "stat_Bo_5f3a.dat.damaged")), Hex(c.bytes));
        // Not found again, and the next save writes beside it.
        EXPECT_FALSE(s.Load(nullptr));
        s.SetName("Bo");
        ++s.GetStatsForTrophy(4).mWins;
        ASSERT_TRUE(s.Save(nullptr));
        EXPECT_EQ(Hex(ReadFile(mDir + "stat_Bo_5f3a.dat.damaged")), Hex(c.bytes));
        StatsMgr back;
        EXPECT_TRUE(back.Load(nullptr));
        // The record started from 0. Had the damaged file's win survived, this would be 2.
        EXPECT_EQ(back.GetStatsForTrophy(4).mWins, 1);
    }
    // As written: read whole, nothing moved.
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directories(mDir);
    WriteFile(mDir + "stat_Bo_5f3a.dat", golden);
    StatsMgr s;
    EXPECT_TRUE(s.Load(nullptr));
    EXPECT_EQ(s.GetStatsForTrophy(4).mWins, 1);
    EXPECT_EQ(UserDataNames(), std::vector<std::string>{"stat_Bo_5f3a.dat"});
}

TEST_F(StatsMgrTest, CountsPastTheBytesLeftAreRefused)
{
    Out o;
    o.L(3).L(9).Str("").L(1);
    for (int i = 0; i < 44; ++i)
        o.L(0);
    // A level count of over two thousand million with no bytes behind it. It must be refused
    // against what is left of the file, before memory is set aside or a long loop begins.
    o.L(0x7FFFFFFF);
    const std::string path = mDir + "count.dat";
    WriteFile(path, o);
    StatsMgr s;
    EXPECT_FALSE(s.Load(path.c_str()));
    EXPECT_TRUE(s.GetLevelStats().empty());
}

TEST_F(StatsMgrTest, CharacterIndicesOutsideTheCountersAreIgnored)
{
    StatsMgr s;
    s.IncCharacterCount(12);
    s.IncCharacterCount(-1);
    s.IncTrophyCharacterCount(11);
    s.IncCharacterWinCount(15);
    s.IncCharacterWinCount(16);
    s.IncStageCharacterLossCount(0);
    int plays = 0;
    // Runs one past each end, so reads outside the 12 counters must give 0 too, and no ignored
    // increment may have landed in a neighbour.
    for (int c = -1; c <= StatsMgr::NUM_PLAY_COUNTS; ++c)
        plays += s.GetCharacterCount(c);
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(s.GetTrophyCharacterCount(11), 1);
    EXPECT_EQ(s.GetCharacterWinCount(15), 1);
    EXPECT_EQ(s.GetStageCharacterLossCount(0), 1);
}

TEST_F(StatsMgrTest, AFailedSaveKeepsTheOldFileAndTheStatistics)
{
    StatsMgr s;
    Fill(s);
    ASSERT_TRUE(s.Save(nullptr));
    // The folder cannot take a new file.
    std::filesystem::permissions(mDir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Makes memory differ from the file, which holds 2.
    s.IncLevelsRecorded(); // 3
    const bool saved = s.Save(nullptr);
    // Given back before any check, so that the folder can be written and removed again whatever
    // the outcome.
    std::filesystem::permissions(mDir, std::filesystem::perms::owner_all);
    // The superuser is not bound by the folder's permissions, so the save may succeed there and
    // only the count in memory is checked.
    if (geteuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(Hex(ReadFile(mDir + "stat_Bo_5f3a.dat")), Hex(Golden()));
    }
    EXPECT_EQ(s.GetLevelsRecorded(), 3);
}
