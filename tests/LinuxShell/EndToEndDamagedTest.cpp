// Damaged files met as a player meets them in a real X window: a picture of
// the content cut short, a level file cut in half, a profile list cut in
// half, a player file and a saved game cut short, a saved game and a profile
// list of random bytes, a profile list of a newer build and one with two
// players on one id. Each is said (at start-up in a message box, on the
// board, over the menu) and nothing the player had is lost: the saved game
// stays byte for byte, every player whose own file is whole is listed again,
// and a file this build cannot take as its own is kept aside as it was. The
// content is a copy of the bundle as links, with the one file damaged.

#include "support/EndToEndRoad.h"

#include "DataLib/DataSync.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace XTest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Continue on the question of a level in progress; Restart Level in the
// board's menu and Restart on the question that follows; the profile link
// on the main menu, Create New User and OK on the profile list; OK on a
// one-line notice.
constexpr int kContinueX = 339, kContinueY = 575;
constexpr int kRestartLevelX = 308, kRestartLevelY = 467;
constexpr int kRestartYesX = 354, kRestartYesY = 440;
constexpr int kUserLinkX = 519, kUserLinkY = 133;
constexpr int kCreateUserX = 623, kCreateUserY = 526;
constexpr int kListOkX = 476, kListOkY = 680;
constexpr int kNoticeOkX = 512, kNoticeOkY = 452;
// The profile list's second row: the current player is first.
constexpr int kSecondRowX = 667, kSecondRowY = 206;

const char* const kKeptAside = "cannot be read; kept it aside as";
const char* const kStartMessageTitle = "Zindle cannot start";

// Ada from the first launch, then Bea from the profile list (user1.dat and
// user2.dat; Bea is the current player), and the program quit.
const std::vector<Step> kTwoPlayers = {
    {"01-loading", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
    {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog", 5000, nullptr},
    {"", Act::TYPE, 0, 0, "Ada", Expect::RUNS, "", 500, nullptr},
    {"", Act::KEY, 0, 0, "Return", Expect::LOG, "Main menu shown", 8000, nullptr},
    {"", Act::CLICK, kUserLinkX, kUserLinkY, nullptr, Expect::LOG, "Shown Tando::UserDialog", 5000, nullptr},
    {"", Act::CLICK, kCreateUserX, kCreateUserY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog", 5000, nullptr},
    {"", Act::TYPE, 0, 0, "Bea", Expect::RUNS, "", 500, nullptr},
    {"02-two-players", Act::KEY, 0, 0, "Return", Expect::RUNS, "", 20000, nullptr},
    {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
};

// The level in progress left through the board's menu (which saves it) and
// the program quit.
const std::vector<Step> kLeaveAndQuit = {
    {"", Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000, nullptr},
    {"", Act::CLICK, kGameMainMenuX, kGameMainMenuY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
    {"", Act::CLICK, kLeaveX, kLeaveY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
    {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
};

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::vector<char> Written(Tando::DataSync& sync)
{
    const Tando::DataWriter* writer = sync.GetWriter();
    const char* data = reinterpret_cast<const char*>(writer->GetDataPtr());
    return std::vector<char>(data, data + writer->GetDataLen());
}

// A new player Ann, as the game writes her list and her own file (id 1):
// the road to the files without a launch to make them.
void PutAnn(const std::string& userData)
{
    fs::create_directories(userData);
    Tando::ProfileMgr profiles;
    Tando::PlayerInfo& ann = profiles.GetProfileMap()["Ann"];
    ann.mName = "Ann";
    ann.mId = 1;
    ann.mUseStamp = 1;
    Tando::DataSync list;
    list.StartWriteMemory(32);
    profiles.SyncState(list);
    ASSERT_NO_FATAL_FAILURE(Put(userData + "users.dat", Written(list)));
    Tando::DataSync details;
    details.StartWriteMemory(32);
    ann.SyncDetails(details);
    ASSERT_NO_FATAL_FAILURE(Put(userData + "user1.dat", Written(details)));
}

// Bytes of noise whose first word, read as a version, is far beyond any.
std::vector<char> Noise(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<char> bytes(size);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    bytes[3] = static_cast<char>(0x70 | (bytes[3] & 0x0F));
    return bytes;
}

// Cuts the file to its first `keep` bytes, a link replaced by a file.
void CutShort(const std::string& path, size_t keep)
{
    std::vector<char> bytes = Bytes(path);
    ASSERT_GT(bytes.size(), keep) << path;
    bytes.resize(keep);
    fs::remove(path);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Share of the window's middle (where notices stand) that differs between
// two screens: a notice is drawn over what it covers.
double MiddleDifference(const Screenshot& a, const Screenshot& b)
{
    if (a.Empty() || a.width != b.width || a.height != b.height)
        return 0.0;
    int changed = 0, all = 0;
    for (int y = a.height / 3; y < a.height * 2 / 3; ++y) {
        for (int x = a.width / 4; x < a.width * 3 / 4; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 3;
            int d = 0;
            for (size_t c = 0; c < 3; ++c)
                d += std::abs(a.rgb[i + c] - b.rgb[i + c]);
            changed += d > 60;
            ++all;
        }
    }
    return static_cast<double>(changed) / all;
}

// Share of the window's top right that is the day sky the main menu draws
// behind its buttons (a plain dark ground when its pictures are gone).
double SkyShare(const Screenshot& shot)
{
    int sky = 0, all = 0;
    for (int y = 0; y < std::min(40, shot.height); ++y) {
        for (int x = 640; x < std::min(1000, shot.width); ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 3;
            sky += shot.rgb[i + 2] > 150 && shot.rgb[i + 2] >= shot.rgb[i];
            ++all;
        }
    }
    return all ? static_cast<double>(sky) / all : 0.0;
}

// Share of the picture not in its most common colour: the text and frames
// on a plain ground.
double InkShare(const Screenshot& shot)
{
    std::map<uint32_t, int> counts;
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
        ++counts[(uint32_t{shot.rgb[i]} << 16) | (uint32_t{shot.rgb[i + 1]} << 8) | shot.rgb[i + 2]];
    int most = 0;
    for (const auto& count : counts)
        most = std::max(most, count.second);
    const size_t all = shot.rgb.size() / 3;
    return all ? 1.0 - static_cast<double>(most) / static_cast<double>(all) : 0.0;
}

class EndToEndDamagedTest : public EndToEndRoad {
protected:
    void TearDown() override { unsetenv("ZINDLE_DATA"); }

    // The bundle as links, the content folder of the next launches.
    std::string CopyBundle()
    {
        const std::string bundle = BuildFolder() + "/LinuxShell/data";
        const std::string copy = mFolder + "/content";
        fs::create_directories(copy);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(bundle)) {
            const fs::path to = copy / fs::relative(entry.path(), bundle);
            if (entry.is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(entry.path(), to);
        }
        return copy;
    }
    std::string UserData() const { return mFolder + "/data/zindle/userdata/"; }

    // Starts the game on a copy of the bundle whose BOARD.png is cut short,
    // with the video driver given; returns its log's path.
    std::string LaunchOnADamagedPicture(const char* videoDriver)
    {
        const std::string content = CopyBundle();
        CutShort(content + "/images/1024x768/BOARD.png", 3000);
        const std::string log = mFolder + "/zindle-damaged-picture-" + videoDriver + ".txt";
        const bool launched = mX.Launch(BuildFolder() + "/LinuxShell/zindle", {"--data", content},
                                        {{"SDL_VIDEODRIVER", videoDriver},
                                         {"SDL_AUDIODRIVER", "dummy"},
                                         {"XDG_DATA_HOME", mFolder + "/data"},
                                         {"XDG_CONFIG_HOME", mFolder + "/config"}},
                                        log);
        EXPECT_TRUE(launched) << videoDriver;
        return log;
    }

    // The message that stops the start, in a box of its own that waits until
    // the player closes it: it says `said`, and no game was started.
    void ExpectStartMessageBox(const std::string& log, const std::string& said, const std::string& picture)
    {
        ASSERT_TRUE(mX.WaitForWindow(kStartMessageTitle, 120s)) << "no message box\n" << ReadFile(log);
        // The box is drawn when it is first exposed, as late as a busy machine
        // gets to it: its two lines of text and its button on a plain ground,
        // taken once two looks agree.
        Screenshot box = mX.Capture();
        for (Screenshot before; (InkShare(box) <= 0.02 || box.Difference(before) != 0.0) && mX.Running();) {
            std::this_thread::sleep_for(100ms);
            before = box;
            box = mX.Capture();
        }
        EXPECT_TRUE(WritePng(box, mFolder + "/01-" + picture + ".png"));
        EXPECT_TRUE(WritePng(box, BuildFolder() + "/LinuxShell/start-message-" + picture + ".png"));
        EXPECT_GT(InkShare(box), 0.02) << "the box is blank";
        EXPECT_GT(box.width, 400) << "the box is as wide as its longest line";
        EXPECT_TRUE(mX.Running()) << "it waits for the player";
        EXPECT_NE(ReadFile(log).find(said), std::string::npos) << ReadFile(log);
        EXPECT_NE(ReadFile(log).find("Showing the start-up message in a window"), std::string::npos) << ReadFile(log);
        // Return on the box, under the pointer, closes it.
        mX.MoveTo(box.width / 2, box.height / 2);
        mX.Key("Return");
        int status = 0;
        ASSERT_TRUE(mX.WaitForExit(60s, &status)) << ReadFile(log);
        ASSERT_TRUE(WIFEXITED(status)) << "it crashed\n" << ReadFile(log);
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(ReadFile(log).find("The start-up message was closed"), std::string::npos) << ReadFile(log);
        EXPECT_EQ(ReadFile(log).find("starting"), std::string::npos) << "no game was started";
        EXPECT_FALSE(fs::exists(UserData())) << "nothing was written";
    }
};

// A picture of the content cut short stops the program before the game's
// window, with a message that names the file: on standard error and in a
// message box, which waits until the player closes it.
TEST_F(EndToEndDamagedTest, ADamagedPictureStopsTheStartNamingIt)
{
    const std::string log = LaunchOnADamagedPicture("x11");
    ASSERT_FALSE(HasFailure());
    ExpectStartMessageBox(log, "holds damaged content: images/1024x768/BOARD.png is cut short", "damaged-picture");
}

// A content folder named on the command line that is not there stops the
// start in the same box: started from the desktop, standard error is seen
// by no one.
TEST_F(EndToEndDamagedTest, AMissingDataFolderStopsTheStartInTheSameBox)
{
    const std::string missing = mFolder + "/no_such_folder";
    const std::string log = mFolder + "/zindle-missing-data.txt";
    ASSERT_TRUE(mX.Launch(BuildFolder() + "/LinuxShell/zindle", {"--data", missing},
                          {{"SDL_VIDEODRIVER", "x11"},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_DATA_HOME", mFolder + "/data"},
                           {"XDG_CONFIG_HOME", mFolder + "/config"}},
                          log));
    ExpectStartMessageBox(log, "the content folder '" + missing + "' (from --data) does not exist", "missing-data");
}

// Headless, on a display where a box could be shown, the program waits on
// no box no one would see: the message goes to standard error and it ends.
TEST_F(EndToEndDamagedTest, AHeadlessStartWaitsOnNoMessageBox)
{
    const std::string log = LaunchOnADamagedPicture("offscreen");
    ASSERT_FALSE(HasFailure());
    int status = 0;
    ASSERT_TRUE(mX.WaitForExit(60s, &status)) << "it waits\n" << ReadFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << "it crashed\n" << ReadFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(ReadFile(log).find("holds damaged content: images/1024x768/BOARD.png is cut short"), std::string::npos)
        << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("not shown in a window: the video driver is headless"), std::string::npos)
        << ReadFile(log);
    // The bare display: no box was left behind.
    EXPECT_LE(mX.Capture().Colours(), 2);
}

// A level file cut in half, met when a continued level is restarted: the
// notice says the level could not be loaded and names the file, its OK leads
// back to the main menu, and the saved game the player continued from stays
// as it was.
TEST_F(EndToEndDamagedTest, ADamagedLevelIsSaidAndTheSavedGameKept)
{
    ASSERT_NO_FATAL_FAILURE(Walk(kNewPlayerFirstShot, "contact-sheet-damaged-level.png"));
    ASSERT_NO_FATAL_FAILURE(Walk(kLeaveAndQuit, "contact-sheet-damaged-level.png"));
    const std::string saved = UserData() + "stage1.sav";
    const std::vector<char> kept = Bytes(saved);
    ASSERT_FALSE(kept.empty());

    const std::string content = CopyBundle();
    const std::string level = content + "/levels/meadow_1.dat";
    ASSERT_NO_FATAL_FAILURE(CutShort(level, Bytes(level).size() / 2));
    setenv("ZINDLE_DATA", content.c_str(), 1);
    const std::vector<Step> restart = {
        {"", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
        {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
        {"", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500,
         nullptr},
        {"", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::ContinueDialog", 3000, nullptr},
        // The saved board holds the level: it continues without the file.
        {"03-continued", Act::CLICK, kContinueX, kContinueY, nullptr, Expect::LOG, "Autoplay aimed", 2000, nullptr},
        {"", Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000, nullptr},
        {"", Act::CLICK, kRestartLevelX, kRestartLevelY, nullptr, Expect::LOG, "Restart Level?", 3000, nullptr},
        {"04-load-error", Act::CLICK, kRestartYesX, kRestartYesY, nullptr, Expect::LOG,
         "Load Error: The level could not be loaded: meadow_1.dat is damaged.", 3000, "Shown Tando::StageDialog"},
        {"05-led-back", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
        {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
        {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(restart, "contact-sheet-damaged-level.png"));
    EXPECT_GT(MiddleDifference(Picture("04-load-error"), Picture("03-continued")), 0.2) << "the notice is drawn";
    EXPECT_EQ(Bytes(saved), kept) << "the saved game is not written over";
}

// A profile list cut in half: the notice over the main menu says it was
// kept aside, and both players, whose own files are whole, are listed again.
TEST_F(EndToEndDamagedTest, ADamagedProfileListIsSaidAndMadeAgain)
{
    mExpectedErrors = {kKeptAside};
    ASSERT_NO_FATAL_FAILURE(Walk(kTwoPlayers, "contact-sheet-damaged-list.png"));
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
TEST_F(EndToEndDamagedTest, ADamagedPlayerFileIsSaidAndTheOtherPlayerKept)
{
    mExpectedErrors = {kKeptAside};
    ASSERT_NO_FATAL_FAILURE(Walk(kTwoPlayers, "contact-sheet-damaged-player.png"));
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
TEST_F(EndToEndDamagedTest, ADamagedSavedGameIsSaidAndNothingElseLost)
{
    mExpectedErrors = {kKeptAside};
    ASSERT_NO_FATAL_FAILURE(Walk(kNewPlayerFirstShot, "contact-sheet-damaged-save.png"));
    ASSERT_NO_FATAL_FAILURE(Walk(kLeaveAndQuit, "contact-sheet-damaged-save.png"));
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
TEST_F(EndToEndDamagedTest, ASavedGameOfRandomBytesIsSaidAndKeptAside)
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
TEST_F(EndToEndDamagedTest, AProfileListTakenForANewerOneLosesNoPlayer)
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
TEST_F(EndToEndDamagedTest, TwoPlayersOnOneIdAreSaidAndListedOncePerFile)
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

} // namespace
