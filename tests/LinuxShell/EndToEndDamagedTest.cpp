// Damaged content met as a player meets it in a real X window: a picture of
// the content cut short and a missing content folder stop the start in a
// message box; a level file cut in half is said on the board, and the saved
// game of that level stays byte for byte. The content is a copy of the
// bundle as links, with the one file damaged.

#include "support/DamagedFilesRoad.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace XTest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const char* const kStartMessageTitle = "Zindle cannot start";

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

class EndToEndDamagedTest : public DamagedFilesRoad {
protected:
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

} // namespace
