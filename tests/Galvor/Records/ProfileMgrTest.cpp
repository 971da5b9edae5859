#include "Galvor/Records/ProfileMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>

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

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> Keys(ProfileMgr& m)
{
    std::vector<std::string> keys;
    for (const auto& entry : m.GetProfileMap())
        keys.push_back(entry.first);
    return keys;
}

class ProfileMgrTest : public PlayerFileTest::UserDataTest {
protected:
    // A fresh folder with ann's and bob's files (user1.dat, user2.dat), and
    // their list when asked.
    void PutAnnAndBob(bool withList)
    {
        std::filesystem::remove_all(mDir);
        ProfileMgr before;
        ASSERT_TRUE(before.AddProfile("ann")->SaveDetails());
        ASSERT_TRUE(before.AddProfile("bob")->SaveDetails());
        if (withList) {
            ASSERT_TRUE(before.Save());
        }
    }
    // Loads the list into `m`, which lists `players` and marks the list made
    // again; `kept` is the one file kept aside on the way.
    void LoadKeepingOneAside(ProfileMgr& m, const std::vector<std::string>& players, PlayerFile::KeptAside& kept)
    {
        PlayerFile::TakeKeptAside();
        m.Load();
        EXPECT_EQ(Keys(m), players);
        EXPECT_TRUE(m.Changed()) << "the list made again is saved";
        const std::vector<PlayerFile::KeptAside> all = PlayerFile::TakeKeptAside();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].mWhat, "profile list");
        kept = all[0];
    }
};

} // namespace

TEST_F(ProfileMgrTest, GoldenListRoundTrip)
{
    ProfileMgr m;
    m.AddProfile("zeta");
    m.AddProfile("Alpha");
    PlayerInfo* beta = m.AddProfile("b\xe9ta");
    beta->mUseStamp = 9;
    ASSERT_TRUE(m.Save());
    EXPECT_FALSE(m.Changed());
    const Bytes golden = Out().L(1).S(3).Str("Alpha").L(2).L(2).Str("b\xe9ta").L(9).L(3).Str("zeta").L(1).L(1);
    EXPECT_EQ(Hex(ReadFile(m.GetPath())), Hex(golden));

    ProfileMgr back;
    back.Load();
    EXPECT_EQ(Keys(back), (std::vector<std::string>{"Alpha", "b\xe9ta", "zeta"}));
    EXPECT_EQ(back.NextId(), 4u);
    EXPECT_EQ(back.NextUseStamp(), 10u);
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(Hex(ReadFile(m.GetPath())), Hex(golden));
}

TEST_F(ProfileMgrTest, NamesIgnoreCase)
{
    ProfileMgr m;
    ASSERT_NE(m.AddProfile("ALPHA"), nullptr);
    EXPECT_EQ(m.AddProfile("alpha"), nullptr);
    PlayerInfo* found = m.GetProfile("alpha");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->mName, "ALPHA");
    m.AddProfile("zeta");
    EXPECT_EQ(m.GetAnyProfile()->mName, "ALPHA");
    // Each hand-out is the most recent use.
    EXPECT_GT(m.GetProfile("zeta")->mUseStamp, found->mUseStamp);
}

TEST_F(ProfileMgrTest, RenamingInPlaceOrToANewEntry)
{
    ProfileMgr m;
    PlayerInfo* beta = m.AddProfile("beta");
    beta->mSelCharacter = 3;
    const uint32_t id = beta->mId;
    ASSERT_TRUE(m.RenameProfile("beta", "Beta"));
    EXPECT_EQ(beta->mName, "Beta"); // the same entry
    EXPECT_EQ(Keys(m), std::vector<std::string>{"beta"});
    ASSERT_TRUE(m.RenameProfile("BETA", "gamma"));
    EXPECT_EQ(Keys(m), std::vector<std::string>{"gamma"});
    PlayerInfo& gamma = m.GetProfileMap().at("gamma");
    EXPECT_EQ(gamma.mId, id);
    EXPECT_EQ(gamma.mSelCharacter, 3);
    m.AddProfile("delta");
    EXPECT_FALSE(m.RenameProfile("gamma", "DELTA"));
    EXPECT_FALSE(m.RenameProfile("nobody", "x"));
    EXPECT_EQ(Keys(m), (std::vector<std::string>{"delta", "gamma"}));
}

TEST_F(ProfileMgrTest, TheTwoHundredAndFirstProfileDeletesTheLeastRecentlyUsed)
{
    ProfileMgr m;
    for (int i = 0; i < 200; ++i)
        m.AddProfile("p" + std::to_string(1000 + i));
    PlayerInfo* oldest = &m.GetProfileMap().at("p1000");
    oldest->SaveDetails();
    const std::string oldestFile = oldest->GetDetailsPath();
    PlayerInfo* kept = m.GetProfile("p1001"); // now the most recent
    PlayerInfo* added = m.AddProfile("new");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(m.GetProfileMap().size(), 200u);
    EXPECT_EQ(m.GetProfileMap().count("p1000"), 0u);
    EXPECT_FALSE(std::filesystem::exists(oldestFile));
    EXPECT_EQ(kept->mName, "p1001");

    // The current profile is never the one to go, however old.
    PlayerInfo* current = &m.GetProfileMap().at("p1002");
    current->mUseStamp = 0;
    ASSERT_NE(m.AddProfile("newer", current), nullptr);
    EXPECT_EQ(m.GetProfileMap().count("p1002"), 1u);
    EXPECT_EQ(m.GetProfileMap().count("p1003"), 0u);
    EXPECT_EQ(m.GetProfileMap().size(), 200u);
}

TEST_F(ProfileMgrTest, IdsComeAfterTheListAndAfterEveryUserFile)
{
    {
        ProfileMgr m;
        WriteFile(m.GetPath(), Out().L(1).S(2).Str("a").L(1).L(4).Str("b").L(1).L(9));
        m.Load();
        EXPECT_EQ(m.AddProfile("c")->mId, 10u);
    }
    {
        ProfileMgr empty;
        WriteFile(empty.GetPath(), Out().L(1).S(0));
        empty.Load();
        EXPECT_EQ(empty.NextId(), 1u);
        EXPECT_EQ(empty.NextUseStamp(), 1u);
        EXPECT_EQ(empty.AddProfile("c")->mId, 1u);
    }
    // The list is gone but a player's files are still there.
    std::filesystem::remove(mDir + "users.dat");
    WriteFile(mDir + "user12.dat", Bytes{25, 0, 0, 0});
    WriteFile(mDir + "duel30.sav", Bytes{1});
    WriteFile(mDir + "user99.dat.v26.bak", Bytes{1});
    WriteFile(mDir + "userx.dat", Bytes{1});
    ProfileMgr lost;
    lost.Load();
    // The newer build's file kept aside is a player's too.
    EXPECT_EQ(lost.AddProfile("new")->mId, 100u);
    EXPECT_EQ(lost.AddProfile("next")->mId, 101u);
}

TEST_F(ProfileMgrTest, DamagedNewerAndOlderLists)
{
    ProfileMgr m;
    m.AddProfile("keep");
    WriteFile(m.GetPath(), Out().L(1).S(2).Str("a").L(1).L(4));
    m.Load(); // ends early
    EXPECT_TRUE(m.GetProfileMap().empty());
    EXPECT_EQ(m.NextId(), 1u);

    // No build wrote version 0: damage, kept aside; no player has a file.
    const Bytes versionZero = Out().L(0).S(1).Str("old").L(1).L(2);
    WriteFile(m.GetPath(), versionZero);
    m.Load();
    EXPECT_TRUE(m.GetProfileMap().empty());
    EXPECT_EQ(Hex(ReadFile(m.GetPath() + ".damaged-2")), Hex(versionZero));

    // A newer build's list is kept aside as it is read: its player has no
    // file here, so nobody is listed.
    const Bytes newer = Out().L(2).S(1).Str("future").L(1).L(2).U8(7);
    WriteFile(m.GetPath(), newer);
    TandoTest::LogCapture log;
    ProfileMgr fresh;
    fresh.Load();
    EXPECT_TRUE(fresh.GetProfileMap().empty());
    EXPECT_EQ(Hex(ReadFile(m.GetPath() + ".v2.bak")), Hex(newer));
    EXPECT_NE(log.Take().find("users.dat of newer version 2"), std::string::npos);
    fresh.AddProfile("mine");
    ASSERT_TRUE(fresh.Save());
    EXPECT_EQ(Hex(ReadFile(m.GetPath() + ".v2.bak")), Hex(newer));
    ProfileMgr back;
    back.Load();
    EXPECT_EQ(Keys(back), std::vector<std::string>{"mine"});
}

// A damaged list forgets nobody: it is kept aside as it was (said at error
// level), the list is made again from the players' own files (named as far
// as the damaged list still names them), no new profile takes one of their
// ids, and the next save of the list writes over nothing.
TEST_F(ProfileMgrTest, ADamagedListIsKeptAsideAndItsPlayersFilesAreNeverTaken)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
        std::vector<std::string> players;
    };
    const Case cases[] = {
        {"cut short",
         [](const std::string& path) { WriteFile(path, Out().L(1).S(2).Str("ann").L(1)); },
         {"Player 1", "Player 2"}},
        {"cut short after the first",
         [](const std::string& path) { WriteFile(path, Out().L(1).S(2).Str("ann").L(1).L(1).Str("bo").L(2)); },
         {"ann", "Player 2"}},
        {"cut right after the first entry",
         [](const std::string& path) { WriteFile(path, Out().L(1).S(2).Str("ann").L(1).L(1)); },
         {"ann", "Player 2"}},
        {"cut in the second name",
         [](const std::string& path) { WriteFile(path, Out().L(1).S(2).Str("ann").L(1).L(1).S(5).U8('b')); },
         {"ann", "Player 2"}},
        {"count beyond the bytes",
         [](const std::string& path) { WriteFile(path, Out().L(1).S(0xFFFF).Str("a")); },
         {"Player 1", "Player 2"}},
        {"too large to read",
         [](const std::string& path) { std::filesystem::resize_file(path, PlayerFile::MAX_FILE_BYTES + 1); },
         {"Player 1", "Player 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(PutAnnAndBob(true));
        const std::string list = mDir + "users.dat";
        c.damage(list);
        const Bytes damaged = ReadFile(list);

        TandoTest::LogCapture log;
        ProfileMgr m;
        PlayerFile::KeptAside kept;
        ASSERT_NO_FATAL_FAILURE(LoadKeepingOneAside(m, c.players, kept));
        EXPECT_EQ(kept.mAside, list + ".damaged");
        const std::string errors = log.TakeErrors();
        EXPECT_NE(errors.find("profile list " + list + " cannot be read"), std::string::npos) << errors;
        EXPECT_NE(errors.find("users.dat.damaged"), std::string::npos) << errors;
        EXPECT_EQ(UserDataNames(), (std::vector<std::string>{"user1.dat", "user2.dat", "users.dat.damaged"}));

        PlayerInfo* added = m.AddProfile("cy");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->mId, 3u);
        ASSERT_TRUE(added->SaveDetails());
        ASSERT_TRUE(m.Save());
        EXPECT_EQ(UserDataNames(),
                  (std::vector<std::string>{"user1.dat", "user2.dat", "user3.dat", "users.dat", "users.dat.damaged"}));
        EXPECT_TRUE(ReadFile(mDir + "users.dat.damaged") == damaged);
    }
    // A list damaged again is kept beside the first; a player file that
    // does not read whole is listed too, and stays until its player is
    // chosen.
    WriteFile(mDir + "users.dat", Out().L(1).S(1));
    WriteFile(mDir + "user2.dat", Out().L(PlayerInfo::VERSION).L(1));
    ProfileMgr again;
    again.Load();
    EXPECT_EQ(Keys(again), (std::vector<std::string>{"Player 1", "Player 2", "Player 3"}));
    EXPECT_TRUE(std::filesystem::exists(mDir + "user2.dat"));
    EXPECT_TRUE(std::filesystem::exists(mDir + "users.dat.damaged"));
    EXPECT_EQ(Hex(ReadFile(mDir + "users.dat.damaged-2")), Hex(Out().L(1).S(1)));

    // No list at all is a first launch: nothing to say.
    std::filesystem::remove_all(mDir);
    TandoTest::LogCapture log;
    ProfileMgr none;
    none.Load();
    EXPECT_EQ(log.TakeErrors(), "");
    EXPECT_TRUE(UserDataNames().empty());
}

// A list this build cannot take as its own, whether damaged (random bytes
// whose first word reads as a version far beyond this build's, two players
// on one id, one of this version whose read ends before its last byte) or a
// newer build's, is kept aside as it was and said once, with
// the reason; the list is made again from the players' own files, each
// under the name the list still gives its id, else by the file's number;
// the list written next writes over nothing.
TEST_F(ProfileMgrTest, AListThatIsNotThisBuildsIsKeptAsideSaidAndMadeAgain)
{
    // 19 bytes of noise whose first word is far above any version.
    Bytes noise;
    std::mt19937 random(88);
    for (int i = 0; i < 19; ++i)
        noise.push_back(static_cast<uint8_t>(random()));
    noise[3] = 0x7A;
    // Two players on id 1: Bo used it last (the larger stamp).
    const Bytes twoOnOne = Out().L(1).S(2).Str("Ann").L(1).L(1).Str("Bo").L(2).L(1);
    struct Case {
        const char* what;
        Bytes list;
        PlayerFile::Verdict why;
        const char* aside;
        std::vector<std::string> players;
    };
    const Case cases[] = {
        {"noise", noise, PlayerFile::Verdict::Damaged, "users.dat.damaged", {"Player 1", "Player 2"}},
        {"the version word of a list with a tag before it",
         Bytes{'U', 'S', 'E', 'R', 'S', '!'} + twoOnOne,
         PlayerFile::Verdict::Damaged,
         "users.dat.damaged",
         {"Player 1", "Player 2"}},
        {"two players on one id", twoOnOne, PlayerFile::Verdict::Damaged, "users.dat.damaged", {"Bo", "Player 2"}},
        {"this build's list whose count ends its read before its last entry",
         Out().L(1).S(1).Str("ann").L(4).L(1).Str("bob").L(5).L(2),
         PlayerFile::Verdict::Damaged,
         "users.dat.damaged",
         {"ann", "Player 2"}},
        {"this build's list with a byte after its last entry",
         Out().L(1).S(2).Str("ann").L(4).L(1).Str("bob").L(5).L(2).U8(0),
         PlayerFile::Verdict::Damaged,
         "users.dat.damaged",
         {"ann", "bob"}},
        {"a newer build's list whose entries read as ours to its end",
         Out().L(2).S(2).Str("ann").L(4).L(1).Str("bob").L(5).L(2),
         PlayerFile::Verdict::Newer,
         "users.dat.v2.bak",
         {"ann", "bob"}},
        {"a newer build's list whose entries read as ours but for a byte after them",
         Out().L(2).S(2).Str("ann").L(4).L(1).Str("bob").L(5).L(2).U8(9),
         PlayerFile::Verdict::Newer,
         "users.dat.v2.bak",
         {"Player 1", "Player 2"}},
        {"a newer build's list with one more field before each id",
         Out().L(2).S(2).Str("ann").L(5).L(2).L(1).Str("bob").L(6).L(9).L(2),
         PlayerFile::Verdict::Newer,
         "users.dat.v2.bak",
         {"Player 1", "Player 2"}},
        {"a newer build's list whose entries do not",
         Out().L(1001).S(1).Raw(Bytes(12, 0xFF)),
         PlayerFile::Verdict::Newer,
         "users.dat.v1001.bak",
         {"Player 1", "Player 2"}},
        {"a version one past the newest a newer build could have",
         Out().L(1002).S(0),
         PlayerFile::Verdict::Damaged,
         "users.dat.damaged",
         {"Player 1", "Player 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(PutAnnAndBob(false));
        const Bytes user1 = ReadFile(mDir + "user1.dat");
        const Bytes user2 = ReadFile(mDir + "user2.dat");
        const std::string list = mDir + "users.dat";
        WriteFile(list, c.list);

        TandoTest::LogCapture log;
        ProfileMgr m;
        PlayerFile::KeptAside kept;
        ASSERT_NO_FATAL_FAILURE(LoadKeepingOneAside(m, c.players, kept));
        EXPECT_EQ(kept.mWhy, c.why);
        EXPECT_EQ(kept.mAside, mDir + c.aside);
        EXPECT_EQ(Hex(ReadFile(mDir + c.aside)), Hex(c.list));
        const std::string said = log.Take();
        const std::string errors = log.TakeErrors();
        if (c.why == PlayerFile::Verdict::Newer) {
            EXPECT_NE(said.find("users.dat of newer version"), std::string::npos) << said;
            EXPECT_EQ(errors, "") << "a newer build's list is no fault";
        } else {
            EXPECT_NE(errors.find("profile list " + list + " cannot be read"), std::string::npos) << errors;
        }

        ASSERT_TRUE(m.Save());
        EXPECT_EQ(Hex(ReadFile(mDir + c.aside)), Hex(c.list)) << "written over";
        EXPECT_EQ(ReadFile(mDir + "user1.dat"), user1);
        EXPECT_EQ(ReadFile(mDir + "user2.dat"), user2);
        ProfileMgr back;
        back.Load();
        EXPECT_EQ(Keys(back), c.players);
        EXPECT_TRUE(PlayerFile::TakeKeptAside().empty()) << "said once";
        // Each player on a file of their own, and on no other player's.
        std::set<uint32_t> ids;
        const std::map<std::string, uint32_t> named = {{"ann", 1}, {"bob", 2}, {"Bo", 1}};
        for (const auto& entry : back.GetProfileMap()) {
            EXPECT_TRUE(ids.insert(entry.second.mId).second) << entry.first;
            const auto name = named.find(entry.first);
            EXPECT_EQ(entry.first, name != named.end() && name->second == entry.second.mId
                                       ? name->first
                                       : "Player " + std::to_string(entry.second.mId));
        }
    }
}

// A list that appears after the last read, damaged or a newer build's, is
// kept aside by the next save rather than written over; one of this build is
// replaced in place.
TEST_F(ProfileMgrTest, SavingKeepsAsideAListThatIsNotThisBuilds)
{
    struct Case {
        const char* what;
        Bytes found;
        const char* aside; // null: written over
    };
    const Case cases[] = {
        {"this build's", Out().L(1).S(1).Str("x").L(1).L(7), nullptr},
        {"a newer build's", Out().L(3).S(0), "users.dat.v3.bak"},
        {"noise", Bytes{0x13, 0x37, 0xC0, 0xDE, 1, 2}, "users.dat.damaged"},
        {"cut short", Out().L(1).S(2).Str("x"), "users.dat.damaged"},
        {"read short of its end", Out().L(1).S(1).Str("x").L(1).L(7).U8(0), "users.dat.damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(mDir);
        ProfileMgr m;
        m.AddProfile("mine");
        WriteFile(m.GetPath(), c.found);
        PlayerFile::TakeKeptAside();
        TandoTest::LogCapture log;
        ASSERT_TRUE(m.Save());
        const std::vector<PlayerFile::KeptAside> kept = PlayerFile::TakeKeptAside();
        if (c.aside) {
            EXPECT_EQ(Hex(ReadFile(mDir + c.aside)), Hex(c.found));
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0].mAside, mDir + c.aside);
        } else {
            EXPECT_TRUE(kept.empty());
        }
        EXPECT_EQ(UserDataNames().size(), c.aside ? 2u : 1u);
        ProfileMgr back;
        back.Load();
        EXPECT_EQ(Keys(back), std::vector<std::string>{"mine"});
    }
}

// Deleting a player whose id another entry also holds removes the entry but
// not the files, which are the other player's too.
TEST_F(ProfileMgrTest, DeletingNeverRemovesAFileAnotherPlayerUses)
{
    ProfileMgr m;
    PlayerInfo* ann = m.AddProfile("Ann");
    ASSERT_TRUE(ann->SaveDetails());
    WriteFile(ann->GetSavedGameName(GameMode::Adventure, 0), Bytes{1});
    PlayerInfo bo = *ann;
    bo.mName = "Bo";
    m.GetProfileMap().emplace("Bo", bo);
    const std::vector<std::string> files = UserDataNames();
    ASSERT_EQ(files, (std::vector<std::string>{"stage1.sav", "user1.dat"}));
    EXPECT_TRUE(m.DeleteProfile("Bo"));
    EXPECT_EQ(Keys(m), std::vector<std::string>{"Ann"});
    EXPECT_EQ(UserDataNames(), files);
    // The last one holding the id takes its files with it.
    EXPECT_TRUE(m.DeleteProfile("Ann"));
    EXPECT_TRUE(UserDataNames().empty());
}

TEST_F(ProfileMgrTest, DeletingRemovesTheProfilesFiles)
{
    ProfileMgr m;
    PlayerInfo* p = m.AddProfile("gone");
    ASSERT_TRUE(p->SaveDetails());
    WriteFile(p->GetSavedGameName(GameMode::Challenge, 1), Bytes{1});
    WriteFile(mDir + "highscores.dat", Bytes{1});
    EXPECT_FALSE(m.DeleteProfile("nobody"));
    EXPECT_TRUE(m.DeleteProfile("GONE"));
    EXPECT_TRUE(m.GetProfileMap().empty());
    EXPECT_EQ(UserDataNames(), std::vector<std::string>{"highscores.dat"});
}

TEST_F(ProfileMgrTest, AHandedOutProfileReadsItsDetails)
{
    ProfileMgr m;
    PlayerInfo* p = m.AddProfile("x");
    p->mSelCharacter = 5;
    ASSERT_TRUE(p->SaveDetails());
    p->mSelCharacter = 1;
    EXPECT_EQ(m.GetProfile("x")->mSelCharacter, 5);
}

TEST_F(ProfileMgrTest, AFullDiskIsReportedAndTheListStaysChangedForTheNextTry)
{
    ProfileMgr m;
    m.AddProfile("Ann");
    ASSERT_TRUE(m.Save());
    const Bytes old = ReadFile(m.GetPath());
    const std::vector<std::string> names = UserDataNames();
    m.AddProfile("Bo");
    {
        PlayerFileTest::FullDisk full;
        EXPECT_FALSE(m.Save());
        EXPECT_FALSE(m.SaveIfDirty());
    }
    EXPECT_TRUE(m.Changed());
    EXPECT_EQ(Hex(ReadFile(m.GetPath())), Hex(old));
    EXPECT_EQ(UserDataNames(), names);
    ASSERT_TRUE(m.SaveIfDirty());
    ProfileMgr back;
    back.Load();
    EXPECT_EQ(Keys(back), (std::vector<std::string>{"Ann", "Bo"}));
}

// A list whose version no build wrote (six zero bytes: a list of nobody, as
// read before) is damage: kept aside, and the players listed from their own
// files rather than dropped without a word.
TEST_F(ProfileMgrTest, AListOfAVersionNoBuildWroteIsDamage)
{
    struct Case {
        const char* what;
        Bytes list;
    };
    const Case cases[] = {
        {"zeros", Bytes(6, 0)},
        {"version 0 naming a player", Out().L(0).S(1).Str("ann").L(1).L(1)},
        {"a negative version", Out().L(-1).S(0)},
        {"the lowest version", Out().L(INT32_MIN).S(2).Str("ann").L(1).L(1).Str("bob").L(2).L(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProfileMgr::Judge(c.list), PlayerFile::Verdict::Damaged);
        ASSERT_NO_FATAL_FAILURE(PutAnnAndBob(false));
        WriteFile(mDir + "users.dat", c.list);
        ProfileMgr m;
        PlayerFile::KeptAside kept;
        ASSERT_NO_FATAL_FAILURE(LoadKeepingOneAside(m, {"Player 1", "Player 2"}, kept));
        EXPECT_EQ(kept.mWhy, PlayerFile::Verdict::Damaged);
        EXPECT_EQ(Hex(ReadFile(mDir + "users.dat.damaged")), Hex(c.list));
    }
}

// The profile list gone while the players' own files are there (deleted, or
// never written after a damaged one was kept aside): the players are listed
// again from their files and the player is told; the list made again is for
// the caller to write. A damaged player file is listed too, and kept aside
// when its player is chosen. With no player file, it is a first launch:
// nothing said, nothing changed.
TEST_F(ProfileMgrTest, AMissingListIsMadeAgainFromThePlayersFilesAndSaid)
{
    ASSERT_NO_FATAL_FAILURE(PutAnnAndBob(false));
    WriteFile(mDir + "stage1.sav", Bytes{1});
    PlayerFile::TakeKeptAside();
    ProfileMgr m;
    m.Load();
    EXPECT_EQ(Keys(m), (std::vector<std::string>{"Player 1", "Player 2"}));
    EXPECT_EQ(m.GetProfileMap().at("Player 2").mId, 2u);
    EXPECT_TRUE(m.Changed());
    const std::vector<PlayerFile::KeptAside> told = PlayerFile::TakeKeptAside();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].mWhat, "profile list");
    EXPECT_EQ(told[0].mPath, mDir + "users.dat");
    EXPECT_TRUE(told[0].mMissing);
    EXPECT_EQ(told[0].mAside, "");
    EXPECT_EQ(told[0].mError, "");
    // The same name again is the player's own entry, not a new id.
    EXPECT_EQ(m.AddProfile("Player 1"), nullptr);
    EXPECT_EQ(m.AddProfile("ann")->mId, 3u);

    // Written, the next launch finds the list and says nothing.
    ASSERT_TRUE(m.Save());
    ProfileMgr next;
    next.Load();
    EXPECT_EQ(Keys(next), (std::vector<std::string>{"ann", "Player 1", "Player 2"}));
    EXPECT_TRUE(PlayerFile::TakeKeptAside().empty());

    // The only player file damaged: its player is listed and told, and the
    // file is kept aside, byte for byte, once the player is chosen.
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directories(mDir);
    WriteFile(mDir + "user1.dat", Bytes{25, 0});
    WriteFile(mDir + "stage1.sav", Bytes{1});
    ProfileMgr onlyDamaged;
    onlyDamaged.Load();
    EXPECT_EQ(Keys(onlyDamaged), std::vector<std::string>{"Player 1"});
    EXPECT_TRUE(onlyDamaged.Changed());
    const std::vector<PlayerFile::KeptAside> missing = PlayerFile::TakeKeptAside();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(missing[0].mMissing);
    ASSERT_NE(onlyDamaged.GetProfile("Player 1"), nullptr);
    const std::vector<PlayerFile::KeptAside> damaged = PlayerFile::TakeKeptAside();
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].mWhat, "player file");
    EXPECT_EQ(Hex(ReadFile(mDir + "user1.dat.damaged")), Hex(Bytes{25, 0}));
    EXPECT_EQ(Hex(ReadFile(mDir + "stage1.sav")), Hex(Bytes{1}));
    EXPECT_EQ(onlyDamaged.AddProfile("ann")->mId, 2u);

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Bytes>> files;
    };
    const Case firstLaunches[] = {
        {"an empty folder", {}},
        {"files kept aside and saved games", {{"user1.dat.damaged", Bytes{1}}, {"stage2.sav", Bytes{1}}}},
    };
    for (const Case& c : firstLaunches) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        for (const auto& file : c.files)
            WriteFile(mDir + file.first, file.second);
        const std::vector<std::string> names = UserDataNames();
        TandoTest::LogCapture log;
        ProfileMgr none;
        none.Load();
        EXPECT_TRUE(none.GetProfileMap().empty());
        EXPECT_FALSE(none.Changed());
        EXPECT_TRUE(PlayerFile::TakeKeptAside().empty());
        EXPECT_EQ(log.TakeErrors(), "");
        EXPECT_EQ(UserDataNames(), names);
    }
}

// Two players on one id: the list is damaged, the one who used the file last
// keeps it under their name, and the notice names them all. A file the list
// shares that is not there is listed for nobody, and not said.
TEST_F(ProfileMgrTest, TwoPlayersOnOneFileAreSaidWithTheOneWhoKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(PutAnnAndBob(false));
    WriteFile(mDir + "users.dat", Out()
                                      .L(1)
                                      .S(5)
                                      .Str("Ann")
                                      .L(1)
                                      .L(1)
                                      .Str("Bo")
                                      .L(4)
                                      .L(1)
                                      .Str("Cy")
                                      .L(2)
                                      .L(2)
                                      .Str("Dee")
                                      .L(5)
                                      .L(3)
                                      .Str("Eve")
                                      .L(6)
                                      .L(3));
    ProfileMgr m;
    PlayerFile::KeptAside kept;
    ASSERT_NO_FATAL_FAILURE(LoadKeepingOneAside(m, {"Bo", "Cy"}, kept));
    EXPECT_EQ(m.GetProfileMap().at("Bo").mId, 1u);
    EXPECT_EQ(kept.mAside, mDir + "users.dat.damaged");
    ASSERT_EQ(kept.mShared.size(), 1u);
    EXPECT_EQ(kept.mShared[0].mFile, "user1.dat");
    EXPECT_EQ(kept.mShared[0].mNames, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(kept.mShared[0].mKeeper, "Bo");
}

// A new player's id lies above every player file and saved game in the
// folder, kept aside or not, as the game names them: "user09.dat" is none of
// the game's and is neither counted nor listed.
TEST_F(ProfileMgrTest, NewIdsPassEveryFileKeptAsideAndOnlyTheGamesNamesCount)
{
    struct Case {
        const char* file;
        uint32_t nextId;
    };
    const Case cases[] = {
        {"user2.dat.damaged", 3},  {"user2.dat.v26.bak", 3},  {"user2.dat.damaged-3", 3}, {"user4.dat.bak", 5},
        {"stage3.sav.damaged", 4}, {"duel6.sav.v2.bak-2", 7}, {"user09.dat", 2},          {"user0.dat", 2},
        {"user2.dat.old", 2},      {"user2.dat.damaged-", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all(mDir);
        ProfileMgr before;
        ASSERT_TRUE(before.AddProfile("ann")->SaveDetails());
        ASSERT_TRUE(before.Save());
        WriteFile(mDir + c.file, ReadFile(mDir + "user1.dat"));
        EXPECT_EQ(ProfileMgr::HighestFileId(), c.nextId - 1);
        ProfileMgr m;
        m.Load();
        EXPECT_EQ(m.AddProfile("bo")->mId, c.nextId);
    }

    // A list made again takes only the game's own names.
    std::filesystem::remove_all(mDir);
    ProfileMgr before;
    ASSERT_TRUE(before.AddProfile("ann")->SaveDetails());
    WriteFile(mDir + "user01.dat", ReadFile(mDir + "user1.dat"));
    WriteFile(mDir + "user07.dat", ReadFile(mDir + "user1.dat"));
    WriteFile(mDir + "users.dat", Out().L(1).S(1).Str("ann"));
    ProfileMgr m;
    PlayerFile::KeptAside kept;
    ASSERT_NO_FATAL_FAILURE(LoadKeepingOneAside(m, {"Player 1"}, kept));
    EXPECT_EQ(m.NextId(), 2u);
}

// A damaged list that cannot be moved aside (every name beside it taken)
// stays where it is and is said; the players are listed from their own files
// all the same, and the next save of the list fails rather than write over
// it.
TEST_F(ProfileMgrTest, AListThatCannotBeKeptAsideStillListsThePlayers)
{
    ASSERT_NO_FATAL_FAILURE(PutAnnAndBob(false));
    const Bytes damaged = Out().L(1).S(2).Str("ann").L(1).L(1);
    WriteFile(mDir + "users.dat", damaged);
    WriteFile(mDir + "users.dat.damaged", Bytes{});
    for (int n = 2; n <= 1000; ++n)
        WriteFile(mDir + "users.dat.damaged-" + std::to_string(n), Bytes{});
    PlayerFile::TakeKeptAside();
    ProfileMgr m;
    m.Load();
    EXPECT_EQ(Keys(m), (std::vector<std::string>{"ann", "Player 2"}));
    EXPECT_TRUE(m.Changed());
    std::vector<PlayerFile::KeptAside> told = PlayerFile::TakeKeptAside();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].mWhat, "profile list");
    EXPECT_EQ(told[0].mAside, "");
    EXPECT_NE(told[0].mError, "");
    EXPECT_EQ(Hex(ReadFile(mDir + "users.dat")), Hex(damaged));

    EXPECT_FALSE(m.SaveIfDirty());
    EXPECT_TRUE(m.Changed());
    EXPECT_EQ(Hex(ReadFile(mDir + "users.dat")), Hex(damaged));
    EXPECT_TRUE(PlayerFile::TakeKeptAside().empty()) << "said once: the save fails as a save";
    // No later test meets a list that cannot be replaced.
    std::filesystem::remove_all(mDir);
}

// A new player's id is one no listed player and no file in the folder has,
// and never 0: a list whose top id is the range's last starts again from 1
// but passes the ids it lists (the hostile list kept with the fuzz inputs:
// Kim on 1 with her file, Ann on 2 with none yet, Zed on the top id), and a
// stray file on the top id passes the list's ids too.
TEST_F(ProfileMgrTest, NewPlayersTakeIdsNoOneHas)
{
    const Bytes topIdList =
        ReadFile((std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
                  "fuzz/regressions/ProfileList/profile-list-top-id-new-player-takes-a-listed-id.dat")
                     .string());
    ASSERT_EQ(Hex(topIdList),
              Hex(Out().L(1).S(3).Str("Kim").L(1).L(1).Str("Ann").L(2).L(2).Str("Zed").L(3).L(0xFFFFFFFFu)));
    struct Case {
        const char* what;
        Bytes list;
        std::vector<const char*> files;
    };
    const Case cases[] = {
        {"the list's top id is the range's last", topIdList, {"user1.dat"}},
        {"a stray player file on the top id",
         Out().L(1).S(2).Str("Kim").L(1).L(1).Str("Ann").L(2).L(2),
         {"user1.dat", "user4294967295.dat"}},
        {"a stray kept-aside file on the top id",
         Out().L(1).S(2).Str("Kim").L(1).L(1).Str("Ann").L(2).L(2),
         {"user1.dat", "user4294967295.dat.damaged"}},
        {"both, and a saved game on 3", topIdList, {"user1.dat", "user4294967295.dat", "stage3.sav"}},
    };
    ProfileMgr kim;
    ASSERT_TRUE(kim.AddProfile("Kim")->SaveDetails());
    const Bytes details = ReadFile(mDir + "user1.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        WriteFile(mDir + "users.dat", c.list);
        std::set<uint32_t> taken;
        for (const char* file : c.files) {
            WriteFile(mDir + file, details);
            uint32_t id = 0;
            static const char* const PATTERNS[][2] = {{"user", ".dat"}, {"stage", ".sav"}};
            for (const auto& pattern : PATTERNS)
                if (PlayerFile::IdOfName(file, pattern[0], pattern[1], id, true))
                    taken.insert(id);
        }
        PlayerFile::TakeKeptAside();
        ProfileMgr m;
        m.Load();
        ASSERT_FALSE(m.Changed()) << "a whole list of this build is taken as it is";
        for (const auto& entry : m.GetProfileMap())
            taken.insert(entry.second.mId);
        for (const char* name : {"Bo", "Cy", "Di"}) {
            PlayerInfo* added = m.AddProfile(name);
            ASSERT_NE(added, nullptr) << name;
            EXPECT_NE(added->mId, 0u) << name;
            EXPECT_TRUE(taken.insert(added->mId).second) << name << " takes id " << added->mId;
            ASSERT_TRUE(added->SaveDetails());
        }
        // The list written with them reads again as a whole list.
        ASSERT_TRUE(m.Save());
        ProfileMgr next;
        next.Load();
        EXPECT_EQ(next.GetProfileMap().size(), m.GetProfileMap().size());
        EXPECT_FALSE(next.Changed());
        EXPECT_TRUE(PlayerFile::TakeKeptAside().empty());
    }
}
