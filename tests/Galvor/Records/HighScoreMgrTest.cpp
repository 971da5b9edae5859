/*
 * Checks the high score tables from their default scores through submissions to the file on disk
 * and back. Tables are kept for each level pack and found by key, and the pack set in mPack
 * decides which ones GetScoreMap, GetScores and Submit work on, while PackScores names a pack
 * directly. Submit places a score and, when it commits one, also saves the file. The later tests
 * damage that file, or fill the disk, and check that neither the tables in memory nor the player's
 * old bytes are lost.
 */
#include "Galvor/Records/HighScoreMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/LevelPackServices.h"
#include "support/PlayerFileFixture.h"

using namespace Tando;
using PlayerFileTest::Bytes;
using PlayerFileTest::Hex;
using PlayerFileTest::Out;
using PlayerFileTest::ReadFile;
using PlayerFileTest::UserDataNames;
using PlayerFileTest::WriteFile;

namespace {

// Gives each test a user data folder of its own through the base class, and level pack services
// whose current pack a test can switch with SetPack.
class HighScoreMgrTest : public PlayerFileTest::UserDataTest {
protected:
    void SetUp() override { UserDataTest::SetUp(); }

    TandoTest::LevelPackServices mPack;
};

std::vector<int> Scores(const HighScoreMgr::ScoreList& list)
{
    std::vector<int> out;
    for (const HighScoreEntry& e : list)
        out.push_back(e.mScore);
    return out;
}

std::vector<bool> NewFlags(const HighScoreMgr::ScoreList& list)
{
    std::vector<bool> out;
    for (const HighScoreEntry& e : list)
        out.push_back(e.mIsNew);
    return out;
}

// A table of the given scores, best first.
void SetTable(HighScoreMgr& m, const std::string& key, const std::vector<int>& scores)
{
    // Writes straight into the map of the current pack, past the checks and the saving in Submit.
    // Nothing sorts the list, so callers must give the best score first, and a test for another
    // pack must call SetPack before this.
    HighScoreMgr::ScoreList& list = m.GetScoreMap()[key];
    list.clear();
    for (int s : scores)
        list.push_back(HighScoreEntry{"p" + std::to_string(s), s, false});
}

} // namespace

TEST_F(HighScoreMgrTest, DefaultTablesStepDownFromTheAceScore)
{
    struct Row {
        const char* key;
        int ace;
        std::vector<int> scores;
    };
    // The second score lies a quarter of the ace score lower, 100000 or 75000, but for 120000 it
    // lies 50000 lower, where a quarter would be only 30000. From there the steps are 25000 and
    // stop at 50000: in the third row 70000 - 25000 would be 45000. The last two rows differ only
    // in a capital letter, so the special adventure scores need the exact spelling.
    const Row rows[] = {
        {"lvl", 400000, {400000, 300000, 275000, 250000, 225000, 200000, 175000, 150000, 125000, 100000}},
        {"lvl", 300000, {300000, 225000, 200000, 175000, 150000, 125000, 100000, 75000, 50000, 50000}},
        {"lvl", 120000, {120000, 70000, 50000, 50000, 50000, 50000, 50000, 50000, 50000, 50000}},
        {"_adventure",
         -1,
         {20000000, 17000000, 15500000, 14000000, 12500000, 11000000, 9500000, 8000000, 6500000, 5000000}},
        {"_Adventure", -1, {300000, 290000, 280000, 270000, 260000, 250000, 240000, 230000, 220000, 210000}},
    };
    for (const Row& r : rows) {
        // A new manager for each row, because \"lvl\" comes up three times and a table that exists
        // is returned as it is, whatever ace score is passed.
        HighScoreMgr m;
        HighScoreMgr::ScoreList* list = m.GetScores(r.key, false, r.ace);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Scores(*list), r.scores) << r.key << " " << r.ace;
        for (const HighScoreEntry& e : *list)
            EXPECT_FALSE(e.mName.empty());
    }
    HighScoreMgr m;
    // An empty key has no table, not even a default one.
    EXPECT_EQ(m.GetScores("", false, 100), nullptr);
    EXPECT_EQ(m.GetScores("lvl", true, 100), nullptr); // no new entry
}

TEST_F(HighScoreMgrTest, SubmissionsFindTheirPlace)
{
    const std::vector<int> full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    struct Row {
        const char* what;
        std::vector<int> table;
        int score;
        bool commit;
        bool placed;
        std::vector<int> after;
    };
    // A full table takes only a score above its tenth, so 100 fails where 101 pushes the old 100
    // out. Among equals the earlier entry stays ahead. Without commit the answer is the same but
    // the table is left alone. Zero and negative scores are refused even when there is room.
    const Row rows[] = {
        {"equal to the 10th", full, 100, true, false, full},
        {"one above the 10th", full, 101, true, true, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 101}},
        {"equal to the best goes after it",
         full,
         1000,
         true,
         true,
         {1000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {"a short table takes any score", {500, 400}, 1, true, true, {500, 400, 1}},
        {"a test only", full, 950, false, true, full},
        {"zero", {500}, 0, true, false, {500}},
        {"negative", {500}, -5, true, false, {500}},
    };
    for (const Row& r : rows) {
        HighScoreMgr m;
        SetTable(m, "lvl", r.table);
        EXPECT_EQ(m.Submit("lvl", "me", r.score, r.commit, false, 300000), r.placed) << r.what;
        EXPECT_EQ(Scores(m.GetScoreMap()["lvl"]), r.after) << r.what;
    }
}

TEST_F(HighScoreMgrTest, OnlyTheLatestEntryIsNewAndAMissClearsTheFlags)
{
    HighScoreMgr m;
    SetTable(m, "lvl", {300, 200, 100});
    ASSERT_TRUE(m.Submit("lvl", "me", 250, true, false, 0));
    // 250 goes in second, behind 300, and is the only entry flagged.
    EXPECT_EQ(NewFlags(m.GetScoreMap()["lvl"]), (std::vector<bool>{false, true, false, false}));
    // With the second argument true, GetScores returns a table only if it holds a new entry.
    ASSERT_NE(m.GetScores("lvl", true, 0), nullptr);
    SetTable(m, "full", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    ASSERT_TRUE(m.Submit("full", "me", 5, true, false, 0));
    // The 5 went in behind the 5 already there and pushed out the 1, so the tenth is now 2 and a
    // score of 1 misses. That miss also clears the flag of the 5, which is why the next call finds
    // nothing new.
    EXPECT_FALSE(m.Submit("full", "me", 1, true, false, 0));
    EXPECT_EQ(m.GetScores("full", true, 0), nullptr);
    // The name goes in as given, and a table saved with the submission.
    EXPECT_EQ(m.GetScoreMap()["lvl"].front().mName, "p300");
    EXPECT_FALSE(ReadFile(m.GetPath()).empty());
}

TEST_F(HighScoreMgrTest, KeysIgnoreCaseAndEachPackHasItsOwnTables)
{
    HighScoreMgr m;
    SetTable(m, "BlueSky", {100});
    ASSERT_NE(m.GetScores("bluesky", false, 5), nullptr);
    // The table exists under another spelling, so no default table is made for this one.
    EXPECT_EQ(Scores(*m.GetScores("BLUESKY", false, 5)), std::vector<int>{100});
    mPack.SetPack(1);
    EXPECT_EQ(m.GetScores("bluesky", false, 5)->size(), 10u); // defaults of the second pack
    ASSERT_TRUE(m.Submit("bluesky", "q", 7, true, false, 5));
    mPack.SetPack(0);
    // The submission to the second pack under the same key has not touched the first pack's table.
    EXPECT_EQ(Scores(*m.GetScores("bluesky", false, 5)), std::vector<int>{100});

    HighScoreMgr back;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.PackScores(0).size(), 1u);
    // The table is found under a spelling other than the one submitted, and still has 10 entries:
    // the 7 took the place of the last default.
    EXPECT_EQ(back.PackScores(1)["BlueSky"].size(), 10u);
}

TEST_F(HighScoreMgrTest, GoldenFileRoundTrip)
{
    HighScoreMgr m;
    SetTable(m, "b", {20, 10});
    SetTable(m, "A", {5});
    mPack.SetPack(1);
    SetTable(m, "_adventure", {9});
    ASSERT_TRUE(m.Save());
    // The version 3, then for each of the two packs its number of tables. A table is its key, its
    // number of entries, and a name and score for each. \"A\" comes before \"b\" although it was
    // set later, so the order in the file does not depend on the order of play. The new flag is
    // not stored.
    const Bytes golden = Out()
                             .L(3)
                             .L(2)
                             .Str("A")
                             .L(1)
                             .Str("p5")
                             .L(5)
                             .Str("b")
                             .L(2)
                             .Str("p20")
                             .L(20)
                             .Str("p10")
                             .L(10)
                             .L(1)
                             .Str("_adventure")
                             .L(1)
                             .Str("p9")
                             .L(9);
    EXPECT_EQ(Hex(ReadFile(m.GetPath())), Hex(golden));
    HighScoreMgr back;
    ASSERT_TRUE(back.Load());
    // Saving what was just loaded must give the same bytes, so loading drops and reorders nothing.
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(Hex(ReadFile(m.GetPath())), Hex(golden));
}

TEST_F(HighScoreMgrTest, OlderVersionsHoldFewerPacksAndLongTablesAreCut)
{
    Out table;
    // One table with 12 entries, two more than are kept, with scores from 12 down to 1.
    table.L(1).Str("x").L(12);
    for (int i = 12; i >= 1; --i)
        table.Str("n").L(i);
    HighScoreMgr m;
    WriteFile(m.GetPath(), Out().L(1).Raw(table).Raw(table));
    ASSERT_TRUE(m.Load());
    // A version 1 file loads without complaint but yields no tables, whatever follows the version.
    EXPECT_TRUE(m.PackScores(0).empty());
    WriteFile(m.GetPath(), Out().L(2).Raw(table).Raw(table));
    ASSERT_TRUE(m.Load());
    // Version 2 holds one pack, so the second copy of the table is left unread and pack 1 stays
    // empty. Of the 12 entries the first ten are kept, which drops 2 and 1.
    EXPECT_EQ(Scores(m.PackScores(0)["x"]), (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_TRUE(m.PackScores(1).empty());
    // A table count beyond the bytes left ends the read.
    WriteFile(m.GetPath(), Out().L(3).L(0x10000000).Str("x"));
    EXPECT_FALSE(m.Load());
}

TEST_F(HighScoreMgrTest, AReloadOfADamagedFileKeepsTheTablesInMemory)
{
    HighScoreMgr m;
    SetTable(m, "a", {50});
    SetTable(m, "b", {60});
    ASSERT_TRUE(m.Save());
    Bytes bytes = ReadFile(m.GetPath());
    // The missing bytes belong to the last score of \"b\", so \"a\" could still be read whole but
    // \"b\" could not.
    bytes.resize(bytes.size() - 2);
    WriteFile(m.GetPath(), bytes);
    // The fifth argument makes Submit read the file again before it places the score. That read
    // fails here, so the 70 must go into the tables already in memory and the save must then write
    // all of them.
    ASSERT_TRUE(m.Submit("b", "me", 70, true, true, 0));
    EXPECT_EQ(Scores(m.GetScoreMap()["a"]), std::vector<int>{50});
    EXPECT_EQ(Scores(m.GetScoreMap()["b"]), (std::vector<int>{70, 60}));
    HighScoreMgr back;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(Scores(back.PackScores(0)["a"]), std::vector<int>{50});
    EXPECT_EQ(Scores(back.PackScores(0)["b"]), (std::vector<int>{70, 60}));

    // A whole file replaces the tables: another game's save is kept.
    HighScoreMgr other;
    SetTable(other, "a", {50});
    SetTable(other, "c", {80});
    ASSERT_TRUE(other.Save());
    ASSERT_TRUE(m.Submit("a", "me", 55, true, true, 0));
    EXPECT_EQ(Scores(m.GetScoreMap()["c"]), std::vector<int>{80});
    // \"b\" was not in the other game's file. A good file replaces the tables and is not merged
    // with them, so \"b\" is gone.
    EXPECT_EQ(m.GetScoreMap().count("b"), 0u);
}

TEST_F(HighScoreMgrTest, AFullDiskIsReportedAndKeepsTheOldFile)
{
    HighScoreMgr m;
    SetTable(m, "A", {5});
    ASSERT_TRUE(m.Save());
    const Bytes old = ReadFile(m.GetPath());
    // Taken before the failed save, to show below that it leaves no half-written file behind.
    const std::vector<std::string> names = UserDataNames();
    SetTable(m, "A", {7});
    {
        // The disk counts as full only within this block, so the Save after it can succeed.
        PlayerFileTest::FullDisk full;
        EXPECT_FALSE(m.Save());
    }
    EXPECT_EQ(Hex(ReadFile(m.GetPath())), Hex(old));
    EXPECT_EQ(UserDataNames(), names);
    ASSERT_TRUE(m.Save());
    EXPECT_NE(Hex(ReadFile(m.GetPath())), Hex(old));
}

// A file that does not read whole is kept aside as it is, said, and never
// written over; what was read before the damage stays in the tables.
TEST_F(HighScoreMgrTest, ADamagedFileIsKeptAsideAtLoadAndTheNextSaveWritesBesideIt)
{
    HighScoreMgr written;
    SetTable(written, "a", {900000, 50});
    SetTable(written, "b", {60});
    SetTable(written, "c", {70});
    ASSERT_TRUE(written.Save());
    const Bytes good = ReadFile(written.GetPath());
    // The version, the base pack's table count, then table "a": its key,
    // its entry count.
    const size_t tableCount = 4, entryCount = tableCount + 4 + 2 + 1;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // With a count made smaller, the bytes it no longer covers are taken for whatever comes next,
    // so the file stops making sense further on. An extra byte at the end is damage too in this
    // version. All four leave the first entry of \"a\" intact, which is why the checks look only
    // at front().
    const Case cases[] = {
        {"a table count made smaller", PlayerFileTest::OneLess(good, tableCount)},
        {"an entry count made smaller", PlayerFileTest::OneLess(good, entryCount)},
        {"a byte appended", PlayerFileTest::Appended(good, 1)},
        {"cut short", Bytes(good.begin(), good.end() - 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty folder, so a .damaged file from the case before can't
        // satisfy the checks.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        WriteFile(written.GetPath(), c.bytes);
        // Taking the list also empties it. Anything reported earlier is dropped here, so the one
        // entry expected below comes from this Load.
        PlayerFile::TakeKeptAside();
        HighScoreMgr m;
        EXPECT_FALSE(m.Load());
        EXPECT_EQ(Scores(m.PackScores(0)["a"]).front(), 900000) << "what was read is kept";
        EXPECT_EQ(Hex(ReadFile(m.GetPath() + ".damaged")), Hex(c.bytes));
        const std::vector<PlayerFile::KeptAside> kept = PlayerFile::TakeKeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].mWhat, "high score file");
        EXPECT_EQ(kept[0].mAside, m.GetPath() + ".damaged");
        // This submission reads the file again and then saves. The bytes set aside must come
        // through both unchanged, while a good file appears beside them.
        ASSERT_TRUE(m.Submit("b", "me", 80, true, true, 0));
        EXPECT_EQ(Hex(ReadFile(m.GetPath() + ".damaged")), Hex(c.bytes));
        HighScoreMgr back;
        EXPECT_TRUE(back.Load());
        EXPECT_EQ(Scores(back.PackScores(0)["a"]).front(), 900000);
        // Loading the newly saved file reports nothing, so the damage is told to the player once.
        EXPECT_TRUE(PlayerFile::TakeKeptAside().empty());
    }

    // As written, and an older version's file with bytes after its tables
    // (read as it always was): nothing said, nothing moved.
    Out older;
    // Version 2 with one table of one entry, then a 7 that belongs to no table. The same surplus
    // in version 3 would count as damage.
    older.L(2).L(1).Str("x").L(1).Str("n").L(5).L(7);
    for (const Bytes& bytes : {good, older.Get()}) {
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        WriteFile(written.GetPath(), bytes);
        HighScoreMgr m;
        EXPECT_TRUE(m.Load());
        ASSERT_TRUE(m.Save());
        // The only name in the folder is the file itself, so neither a .damaged copy nor a
        // temporary file was left.
        EXPECT_EQ(UserDataNames(), std::vector<std::string>{"highscores.dat"});
        EXPECT_TRUE(PlayerFile::TakeKeptAside().empty());
    }
}
