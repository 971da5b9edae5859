// Saving a replay and watching it as a player does, walked in a real X
// window: the adventure's first shot is fired, watched again from the
// board's instant replay and saved under a name from the replay bar, which
// Stop leaves. The player leaves the level through the board's menu, opens
// the replay browser from the main menu, plays the saved replay, watches it
// to its end and goes back to the main menu. Then the saved file is named
// on the command line (--replay): it plays by itself once the game has
// loaded, on a relaunch and on a first launch with no profile yet.

#include "support/EndToEndRoad.h"

#include "Galvor/Board/ReplayFile.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace XTest;

// The board's instant replay area, top right; the replay bar's Save and Stop.
constexpr int kInstantReplayX = 990, kInstantReplayY = 30;
constexpr int kBarSaveX = 977, kBarSaveY = 445;
constexpr int kBarStopX = 977, kBarStopY = 565;
// The field, clear of the overlay's frame and the replay bar.
constexpr const char* kField = "100 100 780 540";
// Ok on the replays tip that comes before the browser the first time.
constexpr int kTipOkX = 512, kTipOkY = 452;
// The replay browser's Play and Main Menu (the newest replay is selected).
constexpr int kBrowserPlayX = 308, kBrowserPlayY = 652;
constexpr int kBrowserMainMenuX = 708, kBrowserMainMenuY = 652;

const std::vector<Step> kSteps = {
    // The instant replay plays the shot again on the field.
    {"03-instant-replay", Act::CLICK, kInstantReplayX, kInstantReplayY, nullptr, Expect::LOG,
     "Shown Tando::ReplayDialog", 200, nullptr},
    {"04-replayed", Act::WATCH, 0, 0, kField, Expect::RUNS, "", 1500, nullptr},
    {"05-save-replay", Act::CLICK, kBarSaveX, kBarSaveY, nullptr, Expect::LOG, "Shown Tando::EditDialog", 3000,
     nullptr},
    {"06-replay-named", Act::TYPE, 0, 0, "First shot", Expect::RUNS, "", 500, nullptr},
    {"", Act::KEY, 0, 0, "Return", Expect::LOG, "Replay 0 saved", 1500, nullptr},
    // Stop gives the field back to the game. The overlay's panel turns back
    // from the bar's buttons to the dial in the board's steps, which the
    // autoplay driver holds (as a pause does) from its aim until FIRE: on this
    // road the buttons stay in view.
    {"07-replay-stopped", Act::CLICK, kBarStopX, kBarStopY, nullptr, Expect::RUNS, "", 2000, nullptr},
    // Out of the level through the board's menu; the shot in it asks first.
    {"08-board-menu", Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000,
     nullptr},
    {"09-leave-game", Act::CLICK, kGameMainMenuX, kGameMainMenuY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog",
     3000, nullptr},
    {"", Act::CLICK, kLeaveX, kLeaveY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
    // The replays: a tip the first time, then the browser with the saved
    // replay selected.
    {"10-replays-tip", Act::CLICK, kReplaysX, kReplaysY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000,
     nullptr},
    {"11-replay-browser", Act::CLICK, kTipOkX, kTipOkY, nullptr, Expect::LOG, "Shown Tando::ReplayFileDialog", 3000,
     nullptr},
    // Play: the replay's board comes with its bar. The shot plays on the
    // field and stands still at its end, about a second before the browser
    // comes back by itself: the watch waits for less than that.
    {"12-replay-playing", Act::CLICK, kBrowserPlayX, kBrowserPlayY, nullptr, Expect::LOG, "Shown Tando::ReplayDialog",
     1000, nullptr},
    {"13-replay-watched", Act::WATCH, 0, 0, kField, Expect::RUNS, "", 600, nullptr},
    {"14-browser-again", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Shown Tando::ReplayFileDialog", 2000, nullptr},
    {"15-main-menu", Act::CLICK, kBrowserMainMenuX, kBrowserMainMenuY, nullptr, Expect::LOG, "Main menu shown", 3000,
     nullptr},
    {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr},
};

// The replay named at launch: it opens with nothing pressed, plays and
// stands still at its end; the browser follows. On a first launch its Main
// Menu then asks for the first player's name.
std::vector<Step> LaunchReplaySteps(const std::string& option, bool firstLaunch, const char* prefix)
{
    // The pictures' names, kept while the steps name them.
    static std::deque<std::string> names;
    auto name = [&](const char* what) { return names.emplace_back(std::string(prefix) + what).c_str(); };
    std::vector<Step> steps = {
        {name("-loaded"), Act::LAUNCH, 0, 0, option.c_str(), Expect::LOG, "Shown Tando::ReplayDialog", 300,
         "Shown Tando::NewUserDialog"},
        {name("-playing"), Act::WATCH, 0, 0, kField, Expect::RUNS, "", 600, nullptr},
        {name("-browser"), Act::WAIT, 0, 0, nullptr, Expect::LOG, "Shown Tando::ReplayFileDialog", 2000, nullptr},
    };
    if (firstLaunch)
        steps.push_back({name("-first-player"), Act::CLICK, kBrowserMainMenuX, kBrowserMainMenuY, nullptr, Expect::LOG,
                         "Shown Tando::NewUserDialog", 1500, nullptr});
    steps.push_back({"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr});
    return steps;
}

class EndToEndReplayTest : public EndToEndRoad {};

TEST_F(EndToEndReplayTest, SavesTheInstantReplayOfAShotAndWatchesItFromTheBrowser)
{
    ASSERT_NO_FATAL_FAILURE(Walk(kNewPlayerFirstShot, "contact-sheet-replay.png"));
    ASSERT_NO_FATAL_FAILURE(Walk(kSteps, "contact-sheet-replay.png"));
    // The one file the browser listed, with the name typed.
    Tando::ReplayFile file;
    ASSERT_TRUE(file.ReadFile(mFolder + "/data/zindle/userdata/replays/Replay0.qvr"));
    EXPECT_EQ(file.mCaption, L"First shot");
    EXPECT_EQ(file.mBlocks.size(), 1u);

    // The saved replay, shared as a file outside the player's folders.
    const std::string shared = mFolder + "/shared.qvr";
    std::filesystem::copy_file(mFolder + "/data/zindle/userdata/replays/Replay0.qvr", shared);
    const std::string option = "--replay " + shared;
    ASSERT_NO_FATAL_FAILURE(Walk(LaunchReplaySteps(option, false, "16-relaunch"), "contact-sheet-replay.png"));
    // A first launch: no profile, no settings.
    std::filesystem::remove_all(mFolder + "/data");
    std::filesystem::remove_all(mFolder + "/config");
    ASSERT_NO_FATAL_FAILURE(Walk(LaunchReplaySteps(option, true, "17-first-launch"), "contact-sheet-replay.png"));
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/data/zindle/userdata/users.dat"));
}

} // namespace
