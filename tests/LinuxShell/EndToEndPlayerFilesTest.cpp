// A player's own files met as a player meets them in a real X window: a
// profile list cut in half, a player file and a saved game cut short, a
// saved game and a profile list of random bytes, a profile list of a newer
// build and one with two players on one id, a missing profile list and a
// saved game on a level the game does not have. Each is said over the menu
// or the screen that found it, and nothing the player had is lost: the saved
// game stays byte for byte, every player whose own file is whole is listed
// again, and a file this build cannot take as its own is kept aside as it
// was.

#include "DataLib/DataSync.h"
#include "Galvor/Board/SaveGameHeader.h"
#include "support/DamagedFilesRoad.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace XTest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class EndToEndPlayerFilesTest : public DamagedFilesRoad {};

// The saved game's leading fields as the game writes them.
std::vector<char> HeaderBytes(Tando::SaveGameHeader header)
{
    Tando::DataSync sync;
    sync.StartWriteMemory(64);
    sync.SyncLong(header.mVersion);
    sync.SetVersion(header.mVersion);
    header.SyncFields(sync);
    return Written(sync);
}

// The saved game with its level's name changed as the game would write it
// (the name's length, then its bytes); the board after the header as it was.
void RenameSavedLevel(const std::vector<char>& saved, const std::string& level, std::vector<char>* renamed)
{
    Tando::SaveGameHeader header;
    ASSERT_TRUE(header.Read(saved.data(), saved.size()));
    ASSERT_GE(header.mVersion, 21) << "the header names no level";
    ASSERT_NE(header.mLevelName, level);
    const std::vector<char> head = HeaderBytes(header);
    ASSERT_TRUE(saved.size() >= head.size() && std::equal(head.begin(), head.end(), saved.begin()))
        << "the header is not written as the game writes it";
    header.mLevelName = level;
    *renamed = HeaderBytes(header);
    renamed->insert(renamed->end(), saved.begin() + static_cast<std::ptrdiff_t>(head.size()), saved.end());
    Tando::SaveGameHeader check;
    ASSERT_TRUE(check.Read(renamed->data(), renamed->size()));
    ASSERT_EQ(check.mLevelName, level);
    ASSERT_EQ(check.mShots, header.mShots);
}

// The player files ("user<N>.dat") in the save folder.
int PlayerFiles(const std::string& folder)
{
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        count += name.rfind("user", 0) == 0 && name != "users.dat" && name.ends_with(".dat");
    }
    return count;
}

// A profile list cut in half: the notice over the main menu says it was
// kept aside, and both players, whose own files are whole, are listed again.
TEST_F(EndToEndPlayerFilesTest, ADamagedProfileListIsSaidAndMadeAgain)
{
    mExpectedErrors = {kKeptAside};
    ASSERT_NO_FATAL_FAILURE(SharedStart("two-players", {&kTwoPlayers}, "contact-sheet-damaged-list.png"));
    const std::string list = UserData() + "users.dat";
    const std::vector<char> whole = Bytes(list);
    ASSERT_FALSE(whole.empty());
    ASSERT_NO_FATAL_FAILURE(CutShort(list, whole.size() / 2));
    const std::vector<char> cut = Bytes(list);

    const std::vector<Step> again = {
        {"", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
        {"03-list-notice", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG,
         "Damaged File: The profile list users.dat was damaged and has been kept aside as users.dat.damaged; the "
         "players were listed again from their own files.",
         3000, "Shown Tando::NewUserDialog"},
        {"04-main-menu", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"05-profile-list", Act::CLICK, kUserLinkX, kUserLinkY, nullptr, Expect::LOG, "Shown Tando::UserDialog", 5000,
         nullptr},
        {"", Act::CLICK, kListOkX, kListOkY, nullptr, Expect::RUNS, "", 6000, nullptr},
        {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
        {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(again, "contact-sheet-damaged-list.png"));
    EXPECT_GT(MiddleDifference(Picture("03-list-notice"), Picture("04-main-menu")), 0.2) << "the notice is drawn";
    EXPECT_EQ(Bytes(list + ".damaged"), cut) << "the damaged list is kept as it was";
    // The list written again holds both players by the numbers of their
    // files: the cut list ends inside the first entry, so no name is whole.
    const std::vector<char> rebuilt = Bytes(list);
    const std::string text(rebuilt.begin(), rebuilt.end());
    EXPECT_NE(text.find("Player 1"), std::string::npos);
    EXPECT_NE(text.find("Player 2"), std::string::npos);
    EXPECT_TRUE(fs::exists(UserData() + "user1.dat"));
    EXPECT_TRUE(fs::exists(UserData() + "user2.dat"));

    // The next launch finds them: the main menu, no first-launch certificate.
    const std::vector<Step> third = {
        {"", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
        {"06-players-kept", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 3000,
         "Shown Tando::NewUserDialog"},
        {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, "Damaged File"},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(third, "contact-sheet-damaged-list.png"));
}

// A player file cut short, met when that player is chosen again: the notice
// over the main menu says it was kept aside, the cut bytes are kept as they
// were, and the other player, the current one, starts with their own file.
TEST_F(EndToEndPlayerFilesTest, ADamagedPlayerFileIsSaidAndTheOtherPlayerKept)
{
    mExpectedErrors = {kKeptAside};
    ASSERT_NO_FATAL_FAILURE(SharedStart("two-players", {&kTwoPlayers}, "contact-sheet-damaged-player.png"));
    const std::string ada = UserData() + "user1.dat";
    const std::string bea = UserData() + "user2.dat";
    const std::vector<char> beaBefore = Bytes(bea);
    ASSERT_FALSE(beaBefore.empty());
    ASSERT_NO_FATAL_FAILURE(CutShort(ada, Bytes(ada).size() / 2));
    const std::vector<char> cut = Bytes(ada);

    const std::vector<Step> again = {
        {"", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
        {"03-bea-plays-on", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 3000,
         "Damaged File"},
        {"", Act::CLICK, kUserLinkX, kUserLinkY, nullptr, Expect::LOG, "Shown Tando::UserDialog", 5000, "Damaged File"},
        {"04-ada-chosen", Act::CLICK, kSecondRowX, kSecondRowY, nullptr, Expect::RUNS, "", 1000, nullptr},
        {"05-player-notice", Act::CLICK, kListOkX, kListOkY, nullptr, Expect::LOG,
         "Damaged File: The player file user1.dat was damaged and has been kept aside as user1.dat.damaged; this "
         "player's progress starts afresh.",
         6000, nullptr},
        {"06-main-menu", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
        {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(again, "contact-sheet-damaged-player.png"));
    EXPECT_GT(MiddleDifference(Picture("05-player-notice"), Picture("06-main-menu")), 0.2) << "the notice is drawn";
    EXPECT_EQ(Bytes(ada + ".damaged"), cut) << "the damaged file is kept as it was";
    EXPECT_EQ(Bytes(bea), beaBefore) << "the other player's file is untouched";
    // Both players are still listed.
    const std::vector<char> list = Bytes(UserData() + "users.dat");
    const std::string text(list.begin(), list.end());
    EXPECT_NE(text.find("Ada"), std::string::npos);
    EXPECT_NE(text.find("Bea"), std::string::npos);
}

// A saved game cut short, met when the player continues it: the notice over
// the main menu says it was kept aside, the cut bytes are kept as they were,
// and the player's own files are as they were.
TEST_F(EndToEndPlayerFilesTest, ADamagedSavedGameIsSaidAndNothingElseLost)
{
    mExpectedErrors = {kKeptAside};
    ASSERT_NO_FATAL_FAILURE(
        SharedStart("first-shot-left", {&kNewPlayerFirstShot, &kLeaveAndQuit}, "contact-sheet-damaged-save.png"));
    const std::string saved = UserData() + "stage1.sav";
    ASSERT_NO_FATAL_FAILURE(CutShort(saved, Bytes(saved).size() / 2));
    const std::vector<char> cut = Bytes(saved);
    const std::vector<char> player = Bytes(UserData() + "user1.dat");
    const std::vector<char> list = Bytes(UserData() + "users.dat");
    ASSERT_FALSE(player.empty());
    ASSERT_FALSE(list.empty());

    const std::vector<Step> continued = {
        {"", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
        {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
        {"", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500,
         nullptr},
        // The saved game's header is whole: the question comes.
        {"03-continue-question", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG,
         "Shown Tando::ContinueDialog", 3000, nullptr},
        {"04-save-notice", Act::CLICK, kContinueX, kContinueY, nullptr, Expect::LOG,
         "Damaged File: The saved game stage1.sav was damaged and has been kept aside as stage1.sav.damaged; the "
         "game in progress cannot be continued.",
         3000, "Autoplay aimed"},
        {"05-main-menu", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
        {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(continued, "contact-sheet-damaged-save.png"));
    EXPECT_GT(MiddleDifference(Picture("04-save-notice"), Picture("05-main-menu")), 0.2) << "the notice is drawn";
    // The menu the notice leads back to is whole: the board came and went at
    // once, and the menu that slid away before it keeps none of its pictures.
    EXPECT_GT(SkyShare(Picture("05-main-menu")), 0.8) << "the main menu lost its pictures";
    EXPECT_EQ(Bytes(saved + ".damaged"), cut) << "the damaged game is kept as it was";
    EXPECT_FALSE(fs::exists(saved)) << "nothing was saved back over it";
    EXPECT_EQ(Bytes(UserData() + "user1.dat"), player);
    EXPECT_EQ(Bytes(UserData() + "users.dat"), list);
}

// A saved game of 500 random bytes, met when the player starts the
// adventure: it is not taken for a newer build's and left to be written over;
// the notice says it was damaged and kept aside over the story the start
// leads to, the random bytes are kept as they were, and the player's list
// and file are theirs still.
TEST_F(EndToEndPlayerFilesTest, ASavedGameOfRandomBytesIsSaidAndKeptAside)
{
    mExpectedErrors = {kKeptAside};
    ASSERT_NO_FATAL_FAILURE(PutAnn(UserData()));
    const std::string saved = UserData() + "stage1.sav";
    const std::vector<char> noise = Noise(500, 1);
    ASSERT_NO_FATAL_FAILURE(Put(saved, noise));
    const std::vector<char> list = Bytes(UserData() + "users.dat");

    const std::vector<Step> started = {
        {"", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
        {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
        {"", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500,
         nullptr},
        {"01-save-notice", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG,
         "Damaged File: The saved game stage1.sav was damaged and has been kept aside as stage1.sav.damaged; the "
         "game in progress cannot be continued.",
         3000, "Shown Tando::ContinueDialog"},
        {"02-story", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(started, "contact-sheet-noise-save.png"));
    EXPECT_GT(MiddleDifference(Picture("01-save-notice"), Picture("02-story")), 0.2) << "the notice is drawn";
    EXPECT_EQ(Bytes(saved + ".damaged"), noise) << "the damaged game is kept as it was";
    EXPECT_EQ(Bytes(UserData() + "users.dat"), list);
    // The adventure's start moves the player on in their own file, which
    // stays theirs: nothing else was kept aside or written.
    const std::vector<char> after = Bytes(UserData() + "user1.dat");
    EXPECT_EQ(Tando::PlayerInfo::Judge(std::vector<uint8_t>(after.begin(), after.end())),
              Tando::PlayerFile::Verdict::Own);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(UserData()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"stage1.sav.damaged", "user1.dat", "users.dat"}));
}

// A profile list taken for a newer build's: 19 random bytes whose first word
// reads as a large version are damage, said and kept aside, and the player
// is listed again from their own file (by its number: no name is left); a
// list a newer build wrote is said as such, kept aside, and the player is
// listed again under the name it gives. No first-launch certificate either
// time, and the player's file is never written over.
TEST_F(EndToEndPlayerFilesTest, AProfileListTakenForANewerOneLosesNoPlayer)
{
    mExpectedErrors = {kKeptAside};
    ASSERT_NO_FATAL_FAILURE(PutAnn(UserData()));
    const std::string list = UserData() + "users.dat";
    const std::vector<char> whole = Bytes(list);
    const std::vector<char> player = Bytes(UserData() + "user1.dat");
    ASSERT_GT(whole.size(), 4u);
    ASSERT_FALSE(player.empty());

    const std::vector<char> noise = Noise(19, 2);
    ASSERT_NO_FATAL_FAILURE(Put(list, noise));
    const std::vector<Step> noisy = {
        {"", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
        {"01-noise-notice", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG,
         "Damaged File: The profile list users.dat was damaged and has been kept aside as users.dat.damaged; the "
         "players were listed again from their own files.",
         3000, "Shown Tando::NewUserDialog"},
        {"", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, "Shown Tando::NewUserDialog"},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(noisy, "contact-sheet-newer-list.png"));
    EXPECT_EQ(Bytes(list + ".damaged"), noise) << "the damaged list is kept as it was";
    const std::vector<char> rebuilt = Bytes(list);
    EXPECT_NE(std::string(rebuilt.begin(), rebuilt.end()).find("Player 1"), std::string::npos);
    EXPECT_EQ(Bytes(UserData() + "user1.dat"), player);

    // The list as a newer build would write it: a higher version.
    std::vector<char> newer = whole;
    newer[0] = 2;
    ASSERT_NO_FATAL_FAILURE(Put(list, newer));
    const std::vector<Step> later = {
        {"", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
        {"02-newer-notice", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG,
         "File Kept Aside: The profile list users.dat was written by a newer version of Zindle and has been kept "
         "aside as users.dat.v2.bak; the players were listed again from their own files.",
         3000, "Shown Tando::NewUserDialog"},
        {"03-main-menu", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, "Shown Tando::NewUserDialog"},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(later, "contact-sheet-newer-list.png"));
    EXPECT_GT(MiddleDifference(Picture("02-newer-notice"), Picture("03-main-menu")), 0.2) << "the notice is drawn";
    EXPECT_EQ(Bytes(list + ".v2.bak"), newer) << "the newer list is kept as it was";
    EXPECT_EQ(Bytes(list + ".damaged"), noise);
    const std::vector<char> named = Bytes(list);
    const std::string text(named.begin(), named.end());
    EXPECT_NE(text.find("Ann"), std::string::npos) << "listed under the name the newer list gives";
    EXPECT_EQ(text.find("Player 1"), std::string::npos);
    EXPECT_EQ(Bytes(UserData() + "user1.dat"), player);
}

// A profile list with two players on one id (Ann and Bo both on user1.dat,
// Bo the last to use it): damaged, said and kept aside; the list made again
// has one player for the one file, under the name of the one who used it
// last, so no two players share a file.
TEST_F(EndToEndPlayerFilesTest, TwoPlayersOnOneIdAreSaidAndListedOncePerFile)
{
    mExpectedErrors = {kKeptAside};
    ASSERT_NO_FATAL_FAILURE(PutAnn(UserData()));
    const std::string list = UserData() + "users.dat";
    const std::vector<char> player = Bytes(UserData() + "user1.dat");
    ASSERT_FALSE(player.empty());
    const std::vector<char> twoOnOne =
        Bytes(std::string(ZINDLE_FUZZ_REGRESSIONS) + "/ProfileList/profile-list-two-players-one-id-untagged.dat");
    ASSERT_FALSE(twoOnOne.empty());
    ASSERT_NO_FATAL_FAILURE(Put(list, twoOnOne));

    const std::vector<Step> again = {
        {"", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
        {"01-list-notice", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG,
         "Damaged File: The profile list users.dat was damaged and has been kept aside as users.dat.damaged; the "
         "players were listed again from their own files.",
         3000, "Shown Tando::NewUserDialog"},
        {"", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"02-profile-list", Act::CLICK, kUserLinkX, kUserLinkY, nullptr, Expect::LOG, "Shown Tando::UserDialog", 5000,
         nullptr},
        {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(again, "contact-sheet-one-id.png"));
    EXPECT_EQ(Bytes(list + ".damaged"), twoOnOne) << "the damaged list is kept as it was";
    const std::vector<char> rebuilt = Bytes(list);
    const std::string text(rebuilt.begin(), rebuilt.end());
    EXPECT_NE(text.find("Bo"), std::string::npos);
    EXPECT_EQ(text.find("Ann"), std::string::npos) << "one player for the one file";
    EXPECT_EQ(Bytes(UserData() + "user1.dat"), player);
}

// A player with a level in progress whose profile list is gone, and whose
// saved game then names a level this build does not have. The list is made
// again from the player's own file with no first-launch certificate: the
// player, whose name went with the list, is greeted by the file's number,
// and no file of theirs is written over or added. The saved game is not
// offered: it is kept aside as it was, said over the level, which starts
// afresh.
TEST_F(EndToEndPlayerFilesTest, AMissingListAndAnUnknownLevelLoseNothing)
{
    const std::string sheet = "contact-sheet-missing-list.png";
    ASSERT_NO_FATAL_FAILURE(SharedStart("first-shot-left", {&kNewPlayerFirstShot, &kLeaveAndQuit}, sheet));
    const std::string list = UserData() + "users.dat";
    const std::string saved = UserData() + "stage1.sav";
    const std::string player = UserData() + "user1.dat";
    const std::vector<char> game = Bytes(saved);
    const std::vector<char> ada = Bytes(player);
    ASSERT_FALSE(game.empty());
    ASSERT_FALSE(ada.empty());
    ASSERT_TRUE(fs::remove(list));

    const std::vector<Step> listed = {
        {"", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
        {"03-list-notice", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG,
         "Player Files: The profile list users.dat was missing; the players were listed again from their own files.",
         3000, "Shown Tando::NewUserDialog"},
        {"04-welcome-player", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000,
         "Shown Tando::NewUserDialog"},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(listed, sheet));
    EXPECT_NE(ReadFile(mLog).find("Main menu shown"), std::string::npos);
    EXPECT_GT(MiddleDifference(Picture("03-list-notice"), Picture("04-welcome-player")), 0.2) << "the notice is drawn";
    EXPECT_EQ(Bytes(player), ada) << "the player's file is untouched";
    EXPECT_EQ(Bytes(saved), game) << "the saved game is untouched";
    EXPECT_EQ(PlayerFiles(UserData()), 1) << "no new player file";

    // The game in progress, its level renamed to one no catalogue holds.
    std::vector<char> renamed;
    ASSERT_NO_FATAL_FAILURE(RenameSavedLevel(game, "meadow_9", &renamed));
    ASSERT_NO_FATAL_FAILURE(Put(saved, renamed));
    const std::vector<Step> afresh = {
        {"", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500,
         nullptr},
        {"05-level-notice", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG,
         "File Kept Aside: The saved game stage1.sav names a level this version of Zindle does not have and has been "
         "kept aside as stage1.sav.bak; the game in progress cannot be continued.",
         3000, "Shown Tando::ContinueDialog"},
        {"06-afresh", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::LOG, "Shown Tando::StageDialog", 3000,
         "Shown Tando::ContinueDialog"},
        {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, "Shown Tando::NewUserDialog"},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(afresh, sheet));
    EXPECT_GT(MiddleDifference(Picture("05-level-notice"), Picture("06-afresh")), 0.2) << "the notice is drawn";
    EXPECT_EQ(Bytes(saved + ".bak"), renamed) << "the saved game is kept as it was";

    // The list is written again under the number of the player's file, the
    // name the main menu greets and the settings keep.
    const std::vector<char> rebuilt = Bytes(list);
    const std::string text(rebuilt.begin(), rebuilt.end());
    EXPECT_NE(text.find("Player 1"), std::string::npos);
    Tando::PreferenceValue current;
    ASSERT_TRUE(Setting("CurUser", &current));
    EXPECT_EQ(current.mBytes, "Player 1");
    const std::vector<char> after = Bytes(player);
    EXPECT_EQ(Tando::PlayerInfo::Judge(std::vector<uint8_t>(after.begin(), after.end())),
              Tando::PlayerFile::Verdict::Own);
    EXPECT_EQ(PlayerFiles(UserData()), 1) << "no new player file";
}

} // namespace
