/*
 * Checks how a player's details are written, read back, judged and kept safe on disk, and how the
 * profile's progress, tips, scores and trophies behave in memory. Fill sets a known profile and
 * GoldenV25 spells out the bytes it must produce; the file tests compare against those or against
 * edited copies. WriteDetails and ReadDetails go through SyncDetails in memory only, while
 * SaveDetails and LoadDetails work on files in mDir, named after mId. A profile's mId must
 * therefore be set before it loads or saves.
 */
#include "Galvor/Records/PlayerInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "DataLib/DataSync.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/StageMgr.h"
#include "support/LevelPackServices.h"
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

class PlayerInfoTest : public PlayerFileTest::UserDataTest {
protected:
    void SetUp() override { UserDataTest::SetUp(); }

    // gtest builds a new fixture for each test, and so a new mPack. Tests that depend on the
    // second pack being active call SetPack(1) themselves.
    TandoTest::LevelPackServices mPack;
};

// The profile the golden file holds: every kind of field set.
void Fill(PlayerInfo& p)
{
    // The id picks the file name, user7.dat, and is not among the golden bytes. A profile that
    // reads the file back has to be given the same id first.
    p.mId = 7;
    PlayerInfo::PackProgress& base = p.mPacks[0];
    base.mMaxStage = 3;
    base.mMaxLevel = 2;
    base.mLastStageStage = 3;
    base.mLastStageLevel = 1;
    // The entries are given out of order on purpose of the comparison: the file holds them sorted,
    // as 2 then 7. The level names below are sorted without regard to case, so "alpha" comes
    // before "Beta", where plain byte order would put the capital first.
    base.mTrophySet = {7, 2};
    base.mClearedLevelSet = {"Beta", "alpha"};
    base.mAcedLevelSet = {"alpha"};
    base.mAdventureWinCount = 1;
    base.mAdventureScore = 12345;
    base.mAdventureLevelReplay = 2;
    base.mAdventureNumRetries = 1;
    base.mCurAdventureStats.mShots = 3;
    p.mSelCharacter = 4;
    p.mPlayer2Name = "Bo";
    p.mAdventureHighScores = {500, 100};
    p.mTrophyTopScores = {{5, 900}};
    p.mLeftHanded = true;
    p.mMainMenuConfirmCount = 2;
    p.mTipsMask = 5;
    p.mTotalStats.mShots = 9;
    p.mTotalStats.mStyleShots[0] = 1;
    p.mTipTotal = 4;
    // Counters 0 and 9 are the first and last of the ten single-byte counters in the file, so a
    // list cut short or shifted by one shows up in the bytes.
    p.mTipCounts[0] = 1;
    p.mTipCounts[9] = 3;
    p.mOtherTipCount = 1;
    p.mRank = 2;
    p.mBadgeCount = 3;
    // mMaxStage of the second pack is left alone here, so the 11 that opens its block in the
    // golden bytes is the default of a new profile.
    p.mPacks[1].mMaxLevel = 1;
    p.mPacks[1].mLastStageStage = 11;
    p.mQuorlsTrophies = {1, 0, 0, 0};
    p.mUpdateVersion = L"2.1";
    p.mUpdateMessage = L"";
}

// Fields 2 to 35 of the golden profile.
Out& Common(Out& o)
{
    // The first two longs are mMaxStage 3 and mMaxLevel 2 of the base pack. The 3 and 1 further on
    // are its last stage and level, and the 4 is mSelCharacter. The Out is returned by reference
    // so that callers can append more fields to it.
    o.L(3).L(2).L(0).L(3).L(1).L(4).L(1).Str("Bo").L(0);
    o.L(2).L(2).L(7);          // base challenges won
    o.L(2).L(100).L(500);      // adventure scores
    o.L(1).L(5).L(900);        // best challenge scores
    o.WStr(L"");               // reserved wide text
    o.U8(0xD7);                // the bit group
    o.L(-1).U8(0).U8(0).U8(0); // computer skill, reserved bytes
    o.L(2).Str("alpha").Str("Beta");
    o.L(1).U8(2).L(5).L(12345).L(2).L(1);
    // The current adventure's stats come first, with 3 shots, then the totals with 9 shots and one
    // style shot.
    o.Stats(3).Stats(9, 1);
    return o;
}

// The bytes are spelled out field by field instead of being made by SyncDetails, so a change to
// the order or width of a field in the writer breaks the comparison. Such a change to the format
// needs a matching edit here and in the tail built by CountsAndListsFromTheFileAreBounded.
Out GoldenV25()
{
    Out o;
    o.L(25);
    Common(o);
    // mTipTotal is a short, followed by ten one-byte counters: this 1, eight zeros and the 3
    // below.
    o.S(4).U8(1);
    for (int i = 1; i < 9; ++i)
        o.U8(0);
    // After the last counter come mOtherTipCount 1, mRank 2 and mBadgeCount 3, each as a short.
    o.U8(3).S(1).S(2).S(3);
    o.L(11).L(1).L(11).L(0).L(0).L(0).L(0).L(0).U8(1); // the second pack's block
    o.L(15).L(0);                                      // reserved long, portrait
    o.L(0);                                            // second-pack challenges
    // Two lists of the same shape, each a count of 4 and four longs. The first is mQuorlsTrophies
    // and takes 20 bytes, a size the test of bounded lists relies on to cut it out.
    o.L(4).L(1).L(0).L(0).L(0).L(4).L(0).L(0).L(0).L(0);
    o.L(1).Str("alpha").U8(0).L(0).L(0).U8(0).L(0);
    o.WStr(L"2.1").WStr(L"").U8(0).U8(0).L(0);
    return o;
}

// Returns what SyncDetails writes, with no file involved. The bytes are copied out while sync
// still exists, since the writer belongs to it.
Bytes WriteDetails(PlayerInfo& p)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    p.SyncDetails(sync);
    return Bytes(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

// Reads straight through SyncDetails, without the judging and moving aside that LoadDetails does.
// A DataReaderException from damaged bytes passes through to the caller.
void ReadDetails(PlayerInfo& p, const Bytes& bytes)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    p.SyncDetails(sync);
}

// The golden file with the count of its second trophy list (4) made 0: the
// fields after it are read from its flags on, and the read, which goes
// through, ends before the file's last byte.
Bytes GoldenWithAListCountMadeSmaller()
{
    Bytes bytes = GoldenV25();
    // The pattern runs on into the aced set that follows, which ties the match to the second list.
    Out list;
    list.L(4).L(0).L(0).L(0).L(0).L(1).Str("alpha");
    const auto at = std::search(bytes.begin(), bytes.end(), list.Get().begin(), list.Get().end());
    // The count is stored low byte first, so clearing one byte turns 4 into 0. Were the pattern
    // not found, the golden bytes would come back unchanged and the tests expecting damage would
    // fail.
    if (at != bytes.end())
        *at = 0;
    return bytes;
}

} // namespace

// Goes both ways: the filled profile must save to exactly the golden bytes, and a profile loaded
// from them must write the same bytes again. The second comparison catches a field that is read
// into the wrong member or dropped, even where no check names it.
TEST_F(PlayerInfoTest, GoldenFileRoundTripAtTheCurrentVersion)
{
    PlayerInfo p;
    Fill(p);
    ASSERT_TRUE(p.SaveDetails());
    EXPECT_FALSE(p.mChanged);
    EXPECT_EQ(UserDataNames(), std::vector<std::string>{"user7.dat"});
    EXPECT_EQ(Hex(ReadFile(mDir + "user7.dat")), Hex(GoldenV25()));

    PlayerInfo back;
    back.mId = 7;
    back.LoadDetails();
    // The file holds "Beta"; finding it as "BETA" shows that the set read back still ignores case.
    EXPECT_EQ(back.mPacks[0].mClearedLevelSet.count("BETA"), 1u);
    EXPECT_EQ(back.mPacks[1].mMaxLevel, 1);
    EXPECT_EQ(back.mTipCounts[9], 3u);
    EXPECT_TRUE(back.mLeftHanded);
    EXPECT_EQ(back.mTotalStats.mStyleShots[0], 1);
    EXPECT_FALSE(back.mRebuildAcedLevels);
    EXPECT_EQ(Hex(WriteDetails(back)), Hex(GoldenV25()));
}

// Files of versions 19 and 20 end with the fields of Common, so everything after them must come
// from defaults or be worked out. The badge count, for one, is taken from the base pack's furthest
// stage, 3. The profile is marked changed, so a later SaveIfDirty will write it.
TEST_F(PlayerInfoTest, TheOldestReadableVersionFillsTheRestWithDefaults)
{
    for (int version : {19, 20}) {
        Out o;
        o.L(version);
        Common(o);
        PlayerInfo p;
        ReadDetails(p, o);
        EXPECT_EQ(p.mPacks[0].mMaxStage, 3) << version;
        EXPECT_EQ(p.mPlayer2Name, "Bo");
        EXPECT_TRUE(p.mLeftHanded);
        EXPECT_EQ(p.mTipTotal, 0u);
        EXPECT_EQ(p.mOtherTipCount, 0u);
        EXPECT_EQ(p.mRank, 0);
        EXPECT_EQ(p.mBadgeCount, 3); // the base pack's furthest stage
        EXPECT_TRUE(p.mRebuildAcedLevels);
        EXPECT_EQ(p.mPacks[1].mMaxStage, 11);
        EXPECT_EQ(p.mPacks[1].mLastStageStage, 10);
        EXPECT_TRUE(p.mPacks[1].mNeedShowStory);
        EXPECT_EQ(p.mQuorlsTrophies, (std::vector<int>{0, 0, 0, 0}));
        EXPECT_TRUE(p.mChanged);
    }
}

// The versions are one below and one above the readable range of 19 to 25. The fields behind them
// are well formed, yet none may be taken: SyncDetails resets the profile, throws nothing and marks
// it changed. The character set to 9 beforehand proves the reset.
TEST_F(PlayerInfoTest, VersionsOutsideTheReadableRangeGiveDefaults)
{
    for (int version : {18, 26}) {
        Out o;
        o.L(version);
        Common(o);
        PlayerInfo p;
        p.mSelCharacter = 9;
        ReadDetails(p, o);
        EXPECT_EQ(p.mSelCharacter, 0) << version;
        EXPECT_EQ(p.mPacks[0].mMaxStage, 0) << version;
        EXPECT_TRUE(p.mChanged);
    }
}

// A version 26 file loads as defaults, which mark the profile changed, so SaveIfDirty really
// writes. The newer file must survive that save byte for byte under a name carrying its version,
// while user3.dat starts with version 25.
TEST_F(PlayerInfoTest, ANewerFileIsMovedAsideBeforeItIsWrittenOver)
{
    Out newer;
    newer.L(26);
    Common(newer).U8(0xAB);
    WriteFile(mDir + "user3.dat", newer);
    PlayerInfo p;
    p.mId = 3;
    TandoTest::LogCapture log;
    p.LoadDetails();
    EXPECT_EQ(p.mPacks[0].mMaxStage, 0);
    ASSERT_TRUE(p.SaveIfDirty());
    EXPECT_EQ(UserDataNames(), (std::vector<std::string>{"user3.dat", "user3.dat.v26.bak"}));
    EXPECT_EQ(Hex(ReadFile(mDir + "user3.dat.v26.bak")), Hex(newer));
    EXPECT_EQ(ReadFile(mDir + "user3.dat")[0], 25);
    EXPECT_NE(log.Take().find("user3.dat of newer version 26"), std::string::npos);
    // The file is ours now: the next save replaces it in place.
    ASSERT_TRUE(p.SaveDetails());
    EXPECT_EQ(UserDataNames().size(), 2u);
}

// A file that cannot be read gives every default, and is kept aside (said
// at error level) before the profile's next save could write over it.
TEST_F(PlayerInfoTest, ADamagedFileGivesEveryDefaultAndIsKeptAside)
{
    const Bytes golden = GoldenV25();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // One file lacks only its last byte, one ends right after the four-byte version, and one has a
    // version below the oldest readable. All three take the same path to a .damaged copy.
    const Case cases[] = {
        {"short", Bytes(golden.begin(), golden.end() - 1)},
        {"version only", Bytes(golden.begin(), golden.begin() + 4)},
        {"too old to read", Out().L(18).L(3).L(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(mDir);
        WriteFile(mDir + "user1.dat", c.bytes);
        TandoTest::LogCapture log;
        PlayerInfo p;
        p.mId = 1;
        p.mSelCharacter = 9;
        // Cleared first, so that the later mChanged can only come from the load. Without that mark
        // SaveIfDirty would have nothing to write.
        p.mChanged = false;
        p.LoadDetails();
        EXPECT_EQ(p.mSelCharacter, 0);
        EXPECT_TRUE(p.mChanged);
        EXPECT_EQ(Hex(ReadFile(mDir + "user1.dat.damaged")), Hex(c.bytes));
        const std::string errors = log.TakeErrors();
        EXPECT_NE(errors.find("player file " + mDir + "user1.dat cannot be read"), std::string::npos) << errors;
        EXPECT_NE(errors.find("user1.dat.damaged"), std::string::npos) << errors;
        ASSERT_TRUE(p.SaveIfDirty());
        EXPECT_EQ(UserDataNames(), (std::vector<std::string>{"user1.dat", "user1.dat.damaged"}));
        EXPECT_EQ(Hex(ReadFile(mDir + "user1.dat.damaged")), Hex(c.bytes));
    }
    // A second damage finds the first one's name taken.
    WriteFile(mDir + "user1.dat", Bytes{25, 0});
    // Two bytes are too few even for the version. After the load user1.dat itself is gone, so the
    // file is renamed rather than copied, and the number in the new name keeps the earlier damaged
    // file from being replaced.
    PlayerInfo again;
    again.mId = 1;
    again.LoadDetails();
    EXPECT_EQ(UserDataNames(), (std::vector<std::string>{"user1.dat.damaged", "user1.dat.damaged-2"}));
    EXPECT_EQ(Hex(ReadFile(mDir + "user1.dat.damaged-2")), Hex(Bytes{25, 0}));

    // No file: nothing changes, nothing is said.
    TandoTest::LogCapture log;
    PlayerInfo none;
    none.mId = 2;
    none.mSelCharacter = 9;
    none.LoadDetails();
    EXPECT_EQ(none.mSelCharacter, 9);
    EXPECT_EQ(log.TakeErrors(), "");
}

// A details file this build cannot take as its own, read when the profile
// is handed out or found by its next save, is kept aside as it was, with the
// reason the player is told: a plausible newer version is a newer build's,
// random bytes whose first word reads as a far larger one are damage, and so
// is a file of this version whose read ends before its last byte (this build
// writes it whole and reads all of it). The
// profile then has every default, and its save writes over nothing.
TEST_F(PlayerInfoTest, AFileThatIsNotThisBuildsIsKeptAsideWithItsReason)
{
    // The bytes come from a fixed formula, so each run sees the same noise. The first word, read
    // as a version, lies far above 1025, the highest number still taken for a newer build's.
    Bytes noise = Out().L(0x5A3C19F7);
    for (int i = 0; i < 60; ++i)
        noise.push_back(static_cast<uint8_t>(i * 37 + 11));
    struct Case {
        const char* what;
        Bytes bytes;
        PlayerFile::Verdict why;
        const char* aside;
    };
    Out v26;
    v26.L(26);
    Common(v26).U8(0xAB);
    Bytes byteAfter = GoldenV25();
    byteAfter.push_back(0);
    const Case cases[] = {
        {"this version's with a byte after its end", byteAfter, PlayerFile::Verdict::Damaged, "user1.dat.damaged"},
        {"this version's whose read ends before its last byte", GoldenWithAListCountMadeSmaller(),
         PlayerFile::Verdict::Damaged, "user1.dat.damaged"},
        {"a newer build's", v26, PlayerFile::Verdict::Newer, "user1.dat.v26.bak"},
        {"the newest version a newer build could have", Out().L(1025), PlayerFile::Verdict::Newer,
         "user1.dat.v1025.bak"},
        {"one past it", Out().L(1026), PlayerFile::Verdict::Damaged, "user1.dat.damaged"},
        {"noise", noise, PlayerFile::Verdict::Damaged, "user1.dat.damaged"},
    };
    // Each case runs twice: once with LoadDetails finding the file, once with SaveDetails meeting
    // it on a profile that was never loaded. Both must leave the same files and the same reason.
    for (const bool whenSaved : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (whenSaved ? ", found by the save" : ", read"));
            std::filesystem::remove_all(mDir);
            WriteFile(mDir + "user1.dat", c.bytes);
            // The list of files kept aside outlives a single profile, and taking it empties it.
            // Without this call an entry from an earlier case could be counted in this one.
            PlayerFile::TakeKeptAside();
            TandoTest::LogCapture log;
            PlayerInfo p;
            p.mId = 1;
            p.mSelCharacter = 9;
            if (!whenSaved) {
                p.LoadDetails();
                EXPECT_EQ(p.mSelCharacter, 0) << "every default";
                EXPECT_TRUE(p.mChanged);
            }
            const std::vector<PlayerFile::KeptAside> kept = PlayerFile::TakeKeptAside();
            ASSERT_EQ(kept.size(), whenSaved ? 0u : 1u);
            ASSERT_TRUE(p.SaveDetails());
            // When the load found the file, its entry was already taken above. Otherwise the save
            // is what adds it, so it is taken only now.
            const std::vector<PlayerFile::KeptAside> all = whenSaved ? PlayerFile::TakeKeptAside() : kept;
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0].mWhat, "player file");
            EXPECT_EQ(all[0].mWhy, c.why);
            EXPECT_EQ(all[0].mAside, mDir + c.aside);
            EXPECT_EQ(Hex(ReadFile(mDir + c.aside)), Hex(c.bytes));
            EXPECT_EQ(UserDataNames(), (std::vector<std::string>{"user1.dat", c.aside}));
            EXPECT_EQ(ReadFile(mDir + "user1.dat")[0], PlayerInfo::VERSION);
            // A newer build's file is no error, so nothing may be logged at that level for it; a
            // damaged one must be.
            EXPECT_EQ(log.TakeErrors().empty(), c.why == PlayerFile::Verdict::Newer);
        }
    }
}

// Only this version's file is read to its last byte: the older versions
// this build reads are taken as they always were, whatever follows what it
// reads of them.
TEST_F(PlayerInfoTest, OnlyThisVersionsFileMustReadToItsLastByte)
{
    DataSync sync;
    const Bytes shorter = GoldenWithAListCountMadeSmaller();
    sync.StartReadMemory(shorter.data(), shorter.size(), false);
    PlayerInfo reads;
    // SyncDetails alone accepts the shortened file, with no exception and bytes left over. It is
    // Judge that turns those leftover bytes into a Damaged verdict.
    ASSERT_NO_THROW(reads.SyncDetails(sync));
    ASSERT_TRUE(sync.GetReader()->CanReadBytes(1)) << "the read goes through and ends short";
    EXPECT_EQ(PlayerInfo::Judge(shorter), PlayerFile::Verdict::Damaged);
    EXPECT_EQ(PlayerInfo::Judge(GoldenV25()), PlayerFile::Verdict::Own);
    for (int version : {19, 24}) {
        Out older;
        older.L(version);
        Common(older);
        // A version 24 file goes on after Common with the tip total, the ten counters and three
        // shorts, but has no block for the second pack. The 0xAB added to both versions is the
        // byte left unread.
        if (version == 24)
            older.S(4).Raw(Bytes(10, 0)).S(1).S(2).S(3);
        older.U8(0xAB);
        EXPECT_EQ(PlayerInfo::Judge(older), PlayerFile::Verdict::Own) << version;
        PlayerInfo p;
        p.mId = 1;
        WriteFile(mDir + "user1.dat", older);
        p.LoadDetails();
        EXPECT_EQ(p.mPacks[0].mMaxStage, 3) << version;
        EXPECT_EQ(UserDataNames(), std::vector<std::string>{"user1.dat"}) << version;
    }
}

// A count in the file must not be trusted to size a read or a list: one larger than the remaining
// bytes throws, and trophy lists always come back with four entries.
TEST_F(PlayerInfoTest, CountsAndListsFromTheFileAreBounded)
{
    // A challenge set whose count runs past the bytes left.
    Out huge;
    // The count 0x3FFFFFFF claims that many four-byte entries, 0xFFFFFFFC bytes in all, and just
    // one entry follows.
    huge.L(25).L(3).L(2).L(0).L(3).L(1).L(4).L(1).Str("Bo").L(0).L(0x3FFFFFFF).L(1);
    PlayerInfo p;
    EXPECT_THROW(ReadDetails(p, huge), DataReaderException);

    // Trophy lists of other lengths come back as four entries.
    for (int count : {0, 2, 6}) {
        Bytes bytes = GoldenV25();
        // Offset of the first trophy list: the end less the fields after it.
        Out tail;
        tail.L(4).L(1).L(0).L(0).L(0).L(4).L(0).L(0).L(0).L(0);
        tail.L(1).Str("alpha").U8(0).L(0).L(0).U8(0).L(0).WStr(L"2.1").WStr(L"").U8(0).U8(0).L(0);
        // The tail repeats the golden file's fields from the first trophy list to the end, so the
        // difference in size is where that list starts.
        const size_t at = bytes.size() - tail.Get().size();
        Out list;
        list.L(count);
        for (int i = 0; i < count; ++i)
            list.L(i + 1);
        Bytes edited(bytes.begin(), bytes.begin() + static_cast<long>(at));
        edited.insert(edited.end(), list.Get().begin(), list.Get().end());
        // Skips the 20 bytes of the old list, its count and four longs, so that the new list takes
        // its place. With 2 entries the result is 1, 2, 0, 0; with 6 it is 1, 2, 3, 4.
        edited.insert(edited.end(), tail.Get().begin() + 20, tail.Get().end());
        PlayerInfo q;
        ReadDetails(q, edited);
        std::vector<int> expected(4, 0);
        for (int i = 0; i < count && i < 4; ++i)
            expected[static_cast<size_t>(i)] = i + 1;
        EXPECT_EQ(q.mQuorlsTrophies, expected) << count;
        EXPECT_EQ(q.mQuorlsTrophiesShown.size(), 4u);
        EXPECT_EQ(q.mPacks[0].mAcedLevelSet.count("alpha"), 1u) << count;
    }
}

// WriteDetails puts the extreme values into the bytes as they are, and the read brings them into
// range: rank 9 becomes 3, badge count 500 becomes 13 and the second pack's stage 99 becomes 23.
TEST_F(PlayerInfoTest, ValuesThatIndexTheAchievementsAreHeldToTheirTable)
{
    PlayerInfo p;
    Fill(p);
    p.mRank = 9;
    p.mBadgeCount = 500;
    p.mPacks[1].mMaxStage = 99;
    p.mPacks[0].mMaxStage = 0x7FFFFFFF;
    PlayerInfo back;
    ReadDetails(back, WriteDetails(p));
    EXPECT_EQ(back.mRank, 3);
    EXPECT_EQ(back.mBadgeCount, 13);
    EXPECT_EQ(back.mPacks[1].mMaxStage, 23);
    // At five levels a stage the largest int would overflow, so GetMaxLevel stops at that largest
    // int instead of wrapping.
    EXPECT_EQ(back.GetMaxLevel(), 0x7FFFFFFF);

    // Stages behind a pack's start read as its start.
    for (int stage : {-1, -2147483647 - 1}) {
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // literal. Both packs read either value as 0.
        p.mPacks[1].mMaxStage = stage;
        p.mPacks[0].mMaxStage = stage;
        PlayerInfo low;
        ReadDetails(low, WriteDetails(p));
        EXPECT_EQ(low.mPacks[1].mMaxStage, 0) << stage;
        EXPECT_EQ(low.mPacks[0].mMaxStage, 0) << stage;
    }

    // The adventure's tallies, which finishing a level adds to.
    p.mPacks[1].mAdventureScore = 0x7FFFFFFF;
    p.mPacks[0].mAdventureNumRetries = 0x7FFFFFFF;
    p.mPacks[1].mAdventureWinCount = -2147483647 - 1;
    PlayerInfo held;
    ReadDetails(held, WriteDetails(p));
    // The tallies are held well enough on both sides: a huge score or retry count comes down to
    // its maximum, and the smallest int comes up to the negative maximum.
    EXPECT_EQ(held.mPacks[1].mAdventureScore, PlayerInfo::MAX_ADVENTURE_SCORE);
    EXPECT_EQ(held.mPacks[0].mAdventureNumRetries, PlayerInfo::MAX_ADVENTURE_COUNT);
    EXPECT_EQ(held.mPacks[1].mAdventureWinCount, -PlayerInfo::MAX_ADVENTURE_COUNT);
}

TEST_F(PlayerInfoTest, TheBitGroupOfAFreshProfile)
{
    PlayerInfo p;
    p.mComputerPlayer = true;
    p.mLeftHanded = true;
    const Bytes bytes = WriteDetails(p);
    // Version, then 9 longs, a text, three empty containers and a wide text.
    const size_t at = 4 + 7 * 4 + 2 + 4 + 3 * 4 + 2;
    EXPECT_EQ(bytes[at], 0xD7);
}

TEST_F(PlayerInfoTest, NamesWidenAndNarrowOneBytePerCharacter)
{
    // Both accented letters have codes below 256 and so keep their value in one byte. The euro
    // sign in the check below does not fit and becomes a question mark, which cannot be widened
    // back.
    const std::wstring name = L"Ren\u00e9e \u00c5sa";
    const std::string narrow = PlayerFile::NarrowName(name);
    EXPECT_EQ(narrow.size(), name.size());
    EXPECT_EQ(PlayerFile::WidenName(narrow), name);
    EXPECT_EQ(PlayerFile::NarrowName(L"a\u20acb"), "a?b");

    PlayerInfo p;
    p.mId = 4;
    p.mPlayer2Name = narrow;
    ASSERT_TRUE(p.SaveDetails());
    PlayerInfo back;
    back.mId = 4;
    back.LoadDetails();
    EXPECT_EQ(PlayerFile::WidenName(back.mPlayer2Name), name);
}

TEST_F(PlayerInfoTest, SavedGameNames)
{
    PlayerInfo p;
    p.mId = 12;
    struct Row {
        GameMode mode;
        int pack;
        const char* name;
    };
    // The pack number changes the name only for Challenge. Adventure keeps its plain name even
    // with pack 1, and SecondPackAdventure its own even with pack 0. Modes without a saved game
    // give an empty string, not a bare folder path.
    const Row rows[] = {
        {GameMode::Adventure, 1, "stage12.sav"},
        {GameMode::QuickPlay, 0, "arcade12.sav"},
        {GameMode::Duel, 1, "duel12.sav"},
        {GameMode::Challenge, 0, "trophy12.sav"},
        {GameMode::Challenge, 1, "trophyquorls12.sav"},
        {GameMode::SecondPackAdventure, 0, "stagequorls12.sav"},
        {GameMode::ReplayViewing, 0, ""},
        {GameMode::DirectLaunch, 1, ""},
        {static_cast<GameMode>(7), 0, ""}, // a number no mode has
    };
    for (const Row& r : rows)
        EXPECT_EQ(p.GetSavedGameName(r.mode, r.pack), *r.name ? mDir + r.name : std::string()) << ToInt(r.mode);

    for (const char* name : {"user12.dat", "stage12.sav", "stagequorls12.sav", "arcade12.sav", "duel12.sav",
                             "trophy12.sav", "trophyquorls12.sav", "user1.dat", "highscores.dat"})
        WriteFile(mDir + name, Bytes{1});
    // A mode without a name has nothing to delete, so all nine files stay. DeleteUserFiles then
    // removes the seven of id 12 and must leave user1.dat, whose id is merely the start of 12.
    p.DeleteSavedGame(GameMode::ReplayViewing, 0);
    EXPECT_EQ(UserDataNames().size(), 9u);
    p.DeleteUserFiles();
    EXPECT_EQ(UserDataNames(), (std::vector<std::string>{"highscores.dat", "user1.dat"}));
}

// SetTip returns true only when it sets a bit that was clear, and refuses numbers outside 0 to 31.
// IncTip counts every call in the total; 12 and -1 have no counter of their own and go to
// mOtherTipCount, giving 3 in total and 2 others.
TEST_F(PlayerInfoTest, TipsAndTheirCounters)
{
    PlayerInfo p;
    p.mChanged = false;
    EXPECT_TRUE(p.SetTip(5));
    EXPECT_TRUE(p.mChanged);
    EXPECT_FALSE(p.SetTip(5));
    EXPECT_TRUE(p.IsTipSet(5));
    EXPECT_TRUE(p.SetTip(31));
    EXPECT_FALSE(p.SetTip(32));
    EXPECT_FALSE(p.IsTipSet(-1));
    p.IncTip(12);
    p.IncTip(-1);
    p.IncTip(9);
    EXPECT_EQ(p.mTipTotal, 3u);
    EXPECT_EQ(p.mOtherTipCount, 2u);
    EXPECT_EQ(p.mTipCounts[9], 1u);
}

TEST_F(PlayerInfoTest, AdventureRecords)
{
    PlayerInfo p;
    for (int s : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100})
        p.SubmitAdventureHighScore(s);
    // With ten scores held, one equal to the lowest or below it changes nothing and leaves the
    // profile unmarked. The scores are in rising order, so begin() is the lowest, which 11 then
    // pushes out.
    for (int s : {10, 5}) {
        p.mChanged = false;
        p.SubmitAdventureHighScore(s);
        EXPECT_FALSE(p.mChanged) << s;
        EXPECT_EQ(p.mAdventureHighScores.size(), 10u);
        EXPECT_EQ(*p.mAdventureHighScores.begin(), 10);
    }
    p.SubmitAdventureHighScore(11);
    EXPECT_TRUE(p.mChanged);
    EXPECT_EQ(*p.mAdventureHighScores.begin(), 11);

    struct Retry {
        int retries;
        int bonus;
    };
    // The bonus drops from 10000000 without retries to 200000 at 49. It is 100000 at both 50 and
    // 5000, so a large retry count does not bring it to zero.
    for (const Retry& r : {Retry{0, 10000000}, Retry{49, 200000}, Retry{50, 100000}, Retry{5000, 100000}}) {
        p.SetmAdventureNumRetries(r.retries);
        EXPECT_EQ(p.GetAdventureEfficiencyBonus(), r.bonus) << r.retries;
    }
}

// With the last argument true the lower score is the better one; with false the higher is. A score
// of 0 makes no entry. Storing the first 1000 leaves mChanged clear, the improvement to 900 sets
// it, and a repeat or a worse score does not.
TEST_F(PlayerInfoTest, ChallengeBestScores)
{
    PlayerInfo p;
    p.mChanged = false;
    p.CheckTrophyTopScore(1, 0, false);
    EXPECT_EQ(p.mTrophyTopScores.count(1), 0u);
    p.CheckTrophyTopScore(1, 1000, true);
    EXPECT_EQ(p.GetTrophyTopScore(1), 1000);
    EXPECT_FALSE(p.mChanged);
    p.CheckTrophyTopScore(1, 900, true);
    EXPECT_EQ(p.GetTrophyTopScore(1), 900);
    EXPECT_TRUE(p.mChanged);
    p.mChanged = false;
    p.CheckTrophyTopScore(1, 1000, true);
    p.CheckTrophyTopScore(1, 900, true);
    EXPECT_EQ(p.GetTrophyTopScore(1), 900);
    EXPECT_FALSE(p.mChanged);
    p.CheckTrophyTopScore(2, 50, false);
    p.CheckTrophyTopScore(2, 60, false);
    EXPECT_EQ(p.GetTrophyTopScore(2), 60);
}

TEST_F(PlayerInfoTest, ProgressFollowsTheActivePack)
{
    PlayerInfo p;
    p.mPacks[1].mMaxStage = 11;
    p.mPacks[1].mMaxLevel = 1;
    // Stage 11 is looked up in the second pack's progress before SetPack(1) is called. mMaxLevel 1
    // opens level 0 of the furthest stage, and mMaxLevel 0 opens none of it.
    EXPECT_TRUE(p.IsLevelUnlocked(11, 0));
    p.mPacks[1].mMaxLevel = 0;
    EXPECT_FALSE(p.IsLevelUnlocked(11, 0));
    mPack.SetPack(1);
    // Stage 11 times five levels, plus level 0.
    EXPECT_EQ(p.GetMaxLevel(), 55);
    p.mFirstStage = 11;
    p.mLastStage = 22;
    // Stage 23, level 0 is the position just past mLastStage 22. That alone is not enough:
    // JustBeatAdventure also needs a win on the count.
    p.SetmLastStageStage(23);
    p.SetmLastStageLevel(0);
    EXPECT_FALSE(p.JustBeatAdventure()); // never won
    p.SetmAdventureWinCount(1);
    EXPECT_TRUE(p.JustBeatAdventure());
    p.AwardTrophy(70);
    EXPECT_EQ(p.mPacks[1].mTrophySet.count(70), 1u);
    EXPECT_TRUE(p.mPacks[0].mTrophySet.empty());
    p.RestartAdventure();
    EXPECT_EQ(p.GetmLastStageStage(), 11);
    GameStats stats;
    stats.mShots = 2;
    // Both calls add their 2 shots to the totals, making 4, but only the adventure one reaches the
    // current adventure's stats of the active pack. Switching back to pack 0 shows that pack's own
    // stats untouched.
    p.AddTotalStats(stats, GameMode::SecondPackAdventure);
    p.AddTotalStats(stats, GameMode::QuickPlay);
    EXPECT_EQ(p.GetmCurAdventureStats().mShots, 2);
    EXPECT_EQ(p.mTotalStats.mShots, 4);
    mPack.SetPack(0);
    EXPECT_EQ(p.GetmCurAdventureStats().mShots, 0);
}

TEST_F(PlayerInfoTest, CharactersUnlockByStageEvenForHugeStagesFromAFile)
{
    PlayerInfo p;
    EXPECT_TRUE(p.CheckCharacterUnlocked(GetCharacterForStage(0, 0)));
    p.mPacks[0].mMaxStage = 0x7FFFFFFF;
    p.mPacks[1].mMaxStage = 0x7FFFFFFF;
    EXPECT_TRUE(p.CheckCharacterUnlocked(GetCharacterForStage(10, 0)));
    // No stage has character 99, so the search has to run through every stage it considers and
    // still end, even with both packs at the largest int.
    EXPECT_FALSE(p.CheckCharacterUnlocked(99));
    // A stage far behind the second pack's start walks none of its stages,
    // rather than wrapping round to billions of them.
    p.mPacks[0].mMaxStage = 0;
    p.mPacks[1].mMaxStage = -2147483647 - 1;
    EXPECT_FALSE(p.CheckCharacterUnlocked(99));
    // The character of this second-pack stage must be locked, unless it is the same one that the
    // base pack's first stage gives to every new profile.
    EXPECT_FALSE(p.CheckCharacterUnlocked(GetCharacterForStage(1, 1)) &&
                 GetCharacterForStage(1, 1) != GetCharacterForStage(0, 0));
}

TEST_F(PlayerInfoTest, AllFourTrophiesAtOnceSaveOnceAndLeaveTheLastPicture)
{
    PlayerInfo p;
    p.mId = 5;
    PlayerInfo::PackProgress& second = p.mPacks[1];
    second.mAdventureWinCount = 1;
    for (int i = 0; i < 60; ++i) {
        second.mTrophySet.insert(i);
        second.mAcedLevelSet.insert("l" + std::to_string(i));
        second.mClearedLevelSet.insert("l" + std::to_string(i));
    }
    // The return value is the number of trophies newly won, so the second call below gives 0. The
    // call saves the profile by itself, which is why user5.dat exists though the test never saves.
    EXPECT_EQ(p.RefreshTrophyWins(nullptr), 4);
    EXPECT_EQ(p.mLastQuorlsTrophyPicture, 2);
    EXPECT_EQ(UserDataNames(), std::vector<std::string>{"user5.dat"});
    EXPECT_EQ(p.GetNumTrophiesWon(false), 4);
    EXPECT_EQ(p.GetNextTrophyToDisplay(), 0);
    EXPECT_EQ(p.RefreshTrophyWins(nullptr), 0);
}

TEST_F(PlayerInfoTest, AcedLevelsAreRebuiltOnceFromTheBasePacksTables)
{
    GalvorApp app;
    StageMgr& stages = *app.Stages();
    stages.AddStage(new StageInfo());
    for (int i = 0; i < 2; ++i) {
        LevelInfo* level = new LevelInfo();
        level->mFileName = "lvl" + std::to_string(i);
        level->mAceScore = 1000;
        stages.GetStageInfo(0)->mLevels.push_back(level);
    }
    // The table's key differs from the level's file name in case and must still match. A score of
    // 1001 beats the ace score of 1000, while exactly 1000 on the other level does not.
    app.HighScores()->PackScores(0)["LVL0"] = {HighScoreEntry{"a", 1001, false}};
    app.HighScores()->PackScores(0)["lvl1"] = {HighScoreEntry{"a", 1000, false}};
    // The second pack is active during the rebuild, yet the base pack's tables must be the ones
    // read, and no entry may appear among the second pack's scores.
    mPack.SetPack(1);
    PlayerInfo p;
    p.mRebuildAcedLevels = true;
    p.mChanged = false;
    p.UpdateZindleAcedLevels(app.Stages(), app.HighScores());
    EXPECT_EQ(p.mPacks[0].mAcedLevelSet, (PlayerInfo::NameSet{"lvl0"}));
    EXPECT_TRUE(p.mChanged);
    EXPECT_FALSE(p.mRebuildAcedLevels);
    p.mPacks[0].mAcedLevelSet.clear();
    // The first call cleared mRebuildAcedLevels, so this one does nothing and the emptied set
    // stays empty.
    p.UpdateZindleAcedLevels(app.Stages(), app.HighScores());
    EXPECT_TRUE(p.mPacks[0].mAcedLevelSet.empty());
    EXPECT_TRUE(app.HighScores()->PackScores(1).empty());
}

TEST_F(PlayerInfoTest, AFullDiskIsReportedAndKeepsTheOldFile)
{
    PlayerInfo p;
    Fill(p);
    ASSERT_TRUE(p.SaveDetails());
    const Bytes old = ReadFile(p.GetDetailsPath());
    const std::vector<std::string> names = UserDataNames();
    p.mMainMenuConfirmCount = 9;
    {
        // The disk counts as full only within this block. The failed save must leave the old bytes
        // and no extra file, and the same profile must save normally once the block ends.
        PlayerFileTest::FullDisk full;
        EXPECT_FALSE(p.SaveDetails());
    }
    EXPECT_EQ(Hex(ReadFile(p.GetDetailsPath())), Hex(old));
    EXPECT_EQ(UserDataNames(), names);
    ASSERT_TRUE(p.SaveDetails());
    PlayerInfo back;
    back.mId = p.mId;
    back.LoadDetails();
    EXPECT_EQ(back.mMainMenuConfirmCount, 9);
}
