// Saves that cannot be written and files that are damaged, met as a player
// meets them in a real X window: leaving a level on a full disk and on a
// read-only save folder, a continued game kept on disk until a newer save
// replaces it, and the notices that say what happened. The save folder is a
// small file system of the test's own (mounted on the walk's own folder, in a
// mount namespace of the test's own so that it goes with the test even when
// the test is killed), filled up or made read-only under the running game.

#include "support/EndToEndRoad.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace XTest;
namespace fs = std::filesystem;

// Continue on the question of a level in progress; OK on a notice.
constexpr int kContinueX = 339, kContinueY = 575;
constexpr int kNoticeOkX = 512, kNoticeOkY = 452;
// Restart Level in the board's menu; Restart on the question that follows.
constexpr int kRestartLevelX = 308, kRestartLevelY = 467;
constexpr int kRestartYesX = 354, kRestartYesY = 440;
// On the field left of the pegs, level with the launcher: aimed there, a
// ball meets the left wall and falls down the pegs' edge, touching few.
constexpr int kPastThePegsX = 130, kPastThePegsY = 180;
// Retry Level on the results of a lost level.
constexpr int kRetryX = 509, kRetryY = 695;

const char* const kCannotWrite = "Cannot write the saved game";
const char* const kSaveNotice = "could not be saved";

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Leaving the level through the board's menu, its MAIN MENU and Leave.
std::vector<Step> Leave(const char* picture, const char* line)
{
    return {
        {"", Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000, nullptr},
        {"", Act::CLICK, kGameMainMenuX, kGameMainMenuY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000,
         nullptr},
        {picture, Act::CLICK, kLeaveX, kLeaveY, nullptr, Expect::LOG, line, 3000, nullptr},
    };
}

// The adventure's level in progress, continued.
const std::vector<Step> kContinue = {
    {"", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::ContinueDialog", 3000, nullptr},
    {"", Act::CLICK, kContinueX, kContinueY, nullptr, Expect::LOG, "Autoplay aimed", 2000, nullptr},
};

// The program quit from the main menu.
const std::vector<Step> kQuit = {
    {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
};
// The cases' common start: a new player's first shot, the level left for
// the main menu (which saves it), the program quit.
const std::vector<Step> kLeft = Leave("03-left", "Main menu shown");
// The next launch, on to the main menu.
const std::vector<Step> kRelaunch = {
    {"", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
    {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
};

class EndToEndSavesTest : public EndToEndRoad {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EndToEndRoad::SetUp());
        mData = mFolder + "/data";
        fs::create_directories(mData);
        // Root ignores a folder's permissions; a read-only mount stops it.
        // The game is started from this thread, so it sees the mount; a
        // killed walk leaves no mount behind under the build folder. Where
        // no namespace can be had, the mount is made where we are.
        if (unshare(CLONE_NEWNS) == 0)
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        if (mount("tmpfs", mData.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m") != 0)
            GTEST_SKIP() << "no file system of our own to fill: " << std::strerror(errno);
        mMounted = true;
        mExpectedErrors = {kCannotWrite};
    }
    void TearDown() override
    {
        if (mMounted)
            umount2(mData.c_str(), MNT_DETACH);
    }

    // Fills the save folder's file system to its last byte.
    void FillDisk()
    {
        const std::string filler = mData + "/filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        std::vector<char> block(4096, 0);
        while (write(fd, block.data(), block.size()) > 0) {}
        // The last partial block.
        while (write(fd, block.data(), 1) > 0) {}
        close(fd);
    }
    void EmptyDisk() { fs::remove(mData + "/filler"); }
    void ReadOnly(bool on)
    {
        ASSERT_EQ(mount(nullptr, mData.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr), 0)
            << std::strerror(errno);
    }
    std::string SavedGame() const { return mData + "/zindle/userdata/stage1.sav"; }
    // The first shot played, the level left and the program quit, walked
    // once for all the cases.
    void FirstShotLeft(const std::string& sheet)
    {
        ASSERT_NO_FATAL_FAILURE(SharedStart("first-shot-left", {&kNewPlayerFirstShot, &kLeft, &kQuit}, sheet));
    }
    // Every file of the save folder with its bytes.
    std::map<std::string, std::vector<char>> SaveFolder() const
    {
        std::map<std::string, std::vector<char>> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(mData + "/zindle"))
            if (entry.is_regular_file())
                files[entry.path().string()] = Bytes(entry.path().string());
        return files;
    }

    std::string mData;
    bool mMounted = false;
};

TEST_F(EndToEndSavesTest, ASaveThatCannotBeWrittenIsSaidAndTheLastOneKept)
{
    // A first leave saves the game.
    ASSERT_NO_FATAL_FAILURE(FirstShotLeft("contact-sheet-saves.png"));
    const std::vector<char> kept = Bytes(SavedGame());
    ASSERT_FALSE(kept.empty());

    // Continued, the game stays on disk while it is played.
    ASSERT_NO_FATAL_FAILURE(Walk(kRelaunch, "contact-sheet-saves.png"));
    ASSERT_NO_FATAL_FAILURE(Walk(kContinue, "contact-sheet-saves.png"));
    EXPECT_EQ(Bytes(SavedGame()), kept) << "continuing kept the save";

    // A full disk: the leave says so, and the last save is whole.
    ASSERT_NO_FATAL_FAILURE(FillDisk());
    ASSERT_NO_FATAL_FAILURE(Walk(Leave("04-full-disk-notice", kSaveNotice), "contact-sheet-saves.png"));
    EXPECT_NE(Fresh().find("Main menu shown"), std::string::npos);
    EXPECT_EQ(Bytes(SavedGame()), kept);

    // A read-only save folder: the same.
    EmptyDisk();
    ASSERT_NO_FATAL_FAILURE(ReadOnly(true));
    const std::vector<Step> again = {
        {"", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 1500, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(again, "contact-sheet-saves.png"));
    ASSERT_NO_FATAL_FAILURE(Walk(kContinue, "contact-sheet-saves.png"));
    ASSERT_NO_FATAL_FAILURE(Walk(Leave("05-read-only-notice", kSaveNotice), "contact-sheet-saves.png"));
    EXPECT_EQ(Bytes(SavedGame()), kept);
    ASSERT_NO_FATAL_FAILURE(ReadOnly(false));
}

// A game in progress continued on a full disk, played on and left for the
// main menu: the save fails and says so, the old board slides off under the
// menu, and the game lives on and quits cleanly with every file as it was.
// Once this leave crashed: the menu freed the board's pictures while the
// board still drew them.
TEST_F(EndToEndSavesTest, LeavingOnAFullDiskShowsTheMenuAndKeepsEveryFile)
{
    const std::string sheet = "contact-sheet-full-disk-leave.png";
    ASSERT_NO_FATAL_FAILURE(FirstShotLeft(sheet));
    ASSERT_FALSE(Bytes(SavedGame()).empty());
    ASSERT_NO_FATAL_FAILURE(FillDisk());
    const std::map<std::string, std::vector<char>> before = SaveFolder();
    // Quitting writes the player's file with the settings: it fails too.
    mExpectedErrors.push_back("The settings could not be saved");

    const std::vector<Step> road = {
        {"", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
        {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
        kContinue[0],
        kContinue[1],
        kContinue[2],
        {"", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 500, nullptr},
        {"03-shot-on-full-disk", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Autoplay aimed", 1500, nullptr},
        {"", Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000, nullptr},
        {"", Act::CLICK, kGameMainMenuX, kGameMainMenuY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000,
         nullptr},
        {"04-full-disk-notice", Act::CLICK, kLeaveX, kLeaveY, nullptr, Expect::LOG, kSaveNotice, 3000, nullptr},
        {"05-main-menu", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 1500, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(road, sheet));
    const std::string log = ReadFile(mLog);
    EXPECT_NE(log.find("Main menu shown", log.find("Shown Tando::OptionsDialog")), std::string::npos)
        << "the menu came after the leave";
    // The notice stands over the menu, where OK takes it away.
    const Screenshot notice = Picture("04-full-disk-notice").Crop(312, 280, 400, 200);
    EXPECT_GT(notice.Difference(Picture("05-main-menu").Crop(312, 280, 400, 200)), 0.5) << "the notice is drawn";
    ASSERT_NO_FATAL_FAILURE(Walk(kQuit, sheet));
    EXPECT_TRUE(SaveFolder() == before) << "a file of the save folder changed";
}

// The level restarted from its menu, its intro read through: NEXT, then OK
// starts play again.
std::vector<Step> Restart(const char* menu, const char* question, const char* intro)
{
    return {
        {menu, Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000, nullptr},
        {question, Act::CLICK, kRestartLevelX, kRestartLevelY, nullptr, Expect::LOG, "Restart Level?", 3000, nullptr},
        {intro, Act::CLICK, kRestartYesX, kRestartYesY, nullptr, Expect::LOG, "Shown Tando::StageDialog", 2500,
         nullptr},
        {"", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::RUNS, "", 1500, nullptr},
        {"", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    };
}

// A continued game restarted on a read-only save folder, its intro closed
// and played on, again and again: once this road crashed inside the C
// library right after the intro closed.
TEST_F(EndToEndSavesTest, AContinuedGameRestartsOnAReadOnlyFolder)
{
    // Its own start: the game that left the level goes on, so the player's
    // file has nothing left to write when the folder turns read-only.
    ASSERT_NO_FATAL_FAILURE(Walk(kNewPlayerFirstShot, "contact-sheet-restart.png"));
    ASSERT_NO_FATAL_FAILURE(Walk(kLeft, "contact-sheet-restart.png"));
    const std::vector<char> kept = Bytes(SavedGame());
    ASSERT_FALSE(kept.empty());
    ASSERT_NO_FATAL_FAILURE(ReadOnly(true));
    ASSERT_NO_FATAL_FAILURE(Walk(kContinue, "contact-sheet-restart.png"));
    ASSERT_NO_FATAL_FAILURE(
        Walk(Restart("04-board-menu", "05-restart-question", "06-intro"), "contact-sheet-restart.png"));
    const std::vector<Step> shot = {
        {"", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 500, nullptr},
        {"07-played-on", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Autoplay aimed", 1500, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(shot, "contact-sheet-restart.png"));
    EXPECT_EQ(Bytes(SavedGame()), kept);
    ASSERT_NO_FATAL_FAILURE(ReadOnly(false));
}

// A continued game lost on a read-only save folder and retried from its
// results, the intro closed and played on: the road of the crash inside the
// C library, which came right after the intro of a retried level closed.
// The person aims here (no autoplay): a tap at the field's left edge, level
// with the launcher, sends every shot to the wall and down the pegs' edge,
// so the goal pegs stay and the level is lost.
TEST_F(EndToEndSavesTest, AContinuedGameLostAndRetriedOnAReadOnlyFolder)
{
    const std::string sheet = "contact-sheet-retry.png";
    ASSERT_NO_FATAL_FAILURE(FirstShotLeft(sheet));
    ASSERT_FALSE(Bytes(SavedGame()).empty());
    ASSERT_NO_FATAL_FAILURE(ReadOnly(true));
    const std::vector<Step> continued = {
        {"", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
        {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
        {"", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500,
         nullptr},
        {"", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::ContinueDialog", 3000, nullptr},
        {"04-continued", Act::CLICK, kContinueX, kContinueY, nullptr, Expect::LOG, "Shown Tando::Board", 3000, nullptr},
        {"", Act::CLICK, kPastThePegsX, kPastThePegsY, nullptr, Expect::RUNS, "", 500, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(continued, sheet));
    // FIRE about once a second until the level is lost: a press while a
    // ball flies is ignored. Bounded by time, not by presses: the game's
    // clock follows its frames, so on a loaded machine one flight takes
    // several presses, and a ball caught by the bucket adds a shot.
    const std::string results = "Shown Tando::EndLevelDialog";
    const size_t from = ReadFile(mLog).size();
    const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(420);
    while (ReadFile(mLog).find(results, from) == std::string::npos && std::chrono::steady_clock::now() < due &&
           mX.Running()) {
        mX.Click(kFireX, kFireY);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    ASSERT_NE(ReadFile(mLog).find(results, from), std::string::npos) << "the level did not end\n" << ReadFile(mLog);
    const std::vector<Step> retry = {
        // The results' saves fail: the notice stands above the results.
        {"05-lost-notice", Act::WAIT, 0, 0, nullptr, Expect::RUNS, "", 4000, nullptr},
        {"06-results", Act::CLICK, kNoticeOkX, kNoticeOkY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"07-intro", Act::CLICK, kRetryX, kRetryY, nullptr, Expect::LOG, "Shown Tando::StageDialog", 2500, nullptr},
        {"", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::RUNS, "", 1500, nullptr},
        {"08-retried", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::RUNS, "", 3000, nullptr},
        {"", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 500, nullptr},
        {"09-played-on", Act::WAIT, 0, 0, nullptr, Expect::RUNS, "", 5000, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Walk(retry, sheet));
    EXPECT_NE(ReadFile(mLog).find(kSaveNotice, from), std::string::npos) << "the results' save error is said";
    EXPECT_GT(Picture("05-lost-notice").Difference(Picture("06-results")), 0.1) << "the notice is drawn";
    ASSERT_NO_FATAL_FAILURE(ReadOnly(false));
}

} // namespace
