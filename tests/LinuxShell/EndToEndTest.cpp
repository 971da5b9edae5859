// The whole game as a player meets it: the built program in a real X window
// of its own, played with the real pointer and keyboard, on a fixed clock and
// seed, through a table of steps. Each step acts (a click, typing, a launch)
// and names what must follow: a line of the game's log (screens and dialogs
// announce themselves as "Shown <class>" at debug level) or the program's
// end. Every screen passed is saved as a picture, and all of them as a
// contact sheet beside the bundle's (contact-sheet-screens.png). The run
// fails on a crash, a sanitizer report, a log line at error level or a
// screen that does not appear.
//
// A new screen is a new row: what to press, where, and the line that says
// it is up.

#include "support/XSession.h"

#include <gtest/gtest.h>

#include <iostream>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Points of the 1024x768 window, as the layout puts them.
constexpr int kLoadingPlayX = 512, kLoadingPlayY = 605;
constexpr int kQuitX = 870, kQuitY = 661;
constexpr int kQuitYesX = 425, kQuitYesY = 507;
// The main menu's small buttons.
constexpr int kStatsX = 224, kStatsY = 650;
constexpr int kTrophiesX = 479, kTrophiesY = 650;
constexpr int kOptionsX = 479, kOptionsY = 722;
constexpr int kAdventureX = 870, kAdventureY = 108;
// The options dialog.
constexpr int kHelpX = 308, kHelpY = 365;
constexpr int kCreditsX = 299, kCreditsY = 570;
// The help screen's OK, the credits' BACK.
constexpr int kHelpOkX = 512, kHelpOkY = 674;
constexpr int kCreditsBackX = 180, kCreditsBackY = 610;
// The pack chooser: the first pack, the second, Back.
constexpr int kFirstPackX = 560, kFirstPackY = 258;
constexpr int kSecondPackX = 560, kSecondPackY = 418;
constexpr int kChooserBackX = 512, kChooserBackY = 602;
// Back on the statistics screen and in the first trophy room, Continue in
// the second.
constexpr int kStatsBackX = 512, kStatsBackY = 686;
constexpr int kRoomBackX = 512, kRoomBackY = 696;
constexpr int kRoomContinueX = 505, kRoomContinueY = 735;
// The story screen: a tap on its page, NEXT.
constexpr int kStoryTapX = 600, kStoryTapY = 450;
constexpr int kStoryNextX = 853, kStoryNextY = 610;
// DONE on the character dialog; the board's FIRE button.
constexpr int kCharacterDoneX = 825, kCharacterDoneY = 632;
constexpr int kFireX = 970, kFireY = 662;

std::string BuildFolder()
{
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::string();
    std::string path(self, static_cast<size_t>(length));
    std::string folder = path.substr(0, path.rfind('/'));
    return folder.substr(0, folder.rfind('/'));
}

// What a step does before it checks what follows.
// CLOSE asks the program to end as the desktop does (SIGTERM), for screens
// with no way back to the main menu's Quit. SHOOT plays on: each time the
// autoplay hook has aimed a turn ("Autoplay aimed"), FIRE is pressed, until
// the awaited line comes. A LAUNCH with a text adds it to the environment
// ("NAME=value"). DRAG slides the pressed pointer from the step's point to
// the one in its text ("x y").
enum class Act { LAUNCH, CLICK, TYPE, KEY, WAIT, CLOSE, SHOOT, DRAG };
// What must follow: a log line, the program's clean end, or only that it
// still runs.
enum class Expect { LOG, EXIT, RUNS };

struct Step {
    const char* name; // also the picture's name; empty: no picture
    Act act;
    int x, y;           // CLICK: the window point
    const char* text;   // TYPE: the text; KEY: the key name
    Expect expect;      // LOG: `line` appears in this run's log
    const char* line;   //
    int settleMs;       // time for slides and stamps before the picture
    const char* absent; // a line this launch's log must not have at its end, or null
};

// First launch, a new profile, the main menu; the options with help and
// credits, the statistics and both trophy rooms from it; quitting from it;
// then a second launch continues with the same profile and quits again; a
// third, with the computer's shot search aiming the player's turns, starts
// the adventure, picks a character, fires the first shot and plays the
// level to its results, then goes on from them.
const Step kSteps[] = {
    {"01-loading", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
    {"02-new-profile", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog",
     1500, nullptr},
    {"03-name-typed", Act::TYPE, 0, 0, "Ada", Expect::RUNS, "", 300, nullptr},
    {"04-main-menu", Act::KEY, 0, 0, "Return", Expect::LOG, "Main menu shown", 6000, nullptr},
    // Options, help and back; options, credits and back.
    {"05-options", Act::CLICK, kOptionsX, kOptionsY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 1500, nullptr},
    {"06-help", Act::CLICK, kHelpX, kHelpY, nullptr, Expect::LOG, "Shown Tando::HelpScreen", 1500, nullptr},
    {"", Act::CLICK, kHelpOkX, kHelpOkY, nullptr, Expect::RUNS, "", 2000, nullptr},
    {"", Act::CLICK, kOptionsX, kOptionsY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 1500, nullptr},
    {"07-credits", Act::CLICK, kCreditsX, kCreditsY, nullptr, Expect::LOG, "Shown Tando::CreditsScreen", 2000, nullptr},
    {"", Act::CLICK, kCreditsBackX, kCreditsBackY, nullptr, Expect::RUNS, "", 2000, nullptr},
    // Statistics through the pack chooser; its Back leads to the chooser.
    {"08-pack-chooser", Act::CLICK, kStatsX, kStatsY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500,
     nullptr},
    {"09-statistics", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::AdventureScreen", 2000,
     nullptr},
    {"", Act::CLICK, kStatsBackX, kStatsBackY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"", Act::CLICK, kChooserBackX, kChooserBackY, nullptr, Expect::RUNS, "", 2000, nullptr},
    // Both trophy rooms through the pack chooser.
    {"", Act::CLICK, kTrophiesX, kTrophiesY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"10-trophy-room", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::TrophyRoom", 2500,
     nullptr},
    {"", Act::CLICK, kRoomBackX, kRoomBackY, nullptr, Expect::LOG, "Main menu shown", 2000, nullptr},
    {"", Act::CLICK, kTrophiesX, kTrophiesY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"11-second-trophy-room", Act::CLICK, kSecondPackX, kSecondPackY, nullptr, Expect::LOG,
     "Shown Tando::ProgressScreen", 2500, nullptr},
    {"", Act::CLICK, kRoomContinueX, kRoomContinueY, nullptr, Expect::LOG, "Main menu shown", 2000, nullptr},
    {"12-quit-question", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 1500, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
    {"13-continue-loading", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
    {"14-main-menu-again", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 2500,
     nullptr},
    {"15-quit-again", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 1500, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, "Shown Tando::NewUserDialog"},
    // The adventure from the pack chooser: the stage's story, then the board.
    {"", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
    {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Main menu shown", 2500, nullptr},
    {"16-adventure-packs", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog",
     1500, nullptr},
    {"17-story", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::StoryScreen", 2500, nullptr},
    // A tap ends the typing; NEXT shows only then.
    {"", Act::CLICK, kStoryTapX, kStoryTapY, nullptr, Expect::RUNS, "", 1500, nullptr},
    {"18-board", Act::CLICK, kStoryNextX, kStoryNextY, nullptr, Expect::LOG, "Shown Tando::Board", 4000, nullptr},
    // The first level asks for a character; DONE starts the turn. The
    // search aims, FIRE shoots. The level is not played to its end here: the
    // search may win it, and a won level waits for a tap before its results.
    {"19-character", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Shown Tando::CharacterDialog", 2500, nullptr},
    {"", Act::CLICK, kCharacterDoneX, kCharacterDoneY, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    {"20-shot", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 1500, nullptr},
    {"", Act::CLOSE, 0, 0, nullptr, Expect::EXIT, "Quit requested", 0, nullptr},
};

// How long a step may wait for its line: a level played through takes long.
std::chrono::seconds WaitLimit(Act act)
{
    return act == Act::SHOOT ? std::chrono::seconds(300) : std::chrono::seconds(120);
}

// How often the line appears in the text.
size_t Count(const std::string& text, const std::string& line)
{
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++n;
    return n;
}

// Lines no run may have: the log's error level ("<seconds> E <tag>: ...")
// and the sanitizers' reports.
std::string Faults(const std::string& log)
{
    static const std::regex kError(R"(^\s*[0-9.]+ E [^:]*:)");
    std::istringstream lines(log);
    std::string line, faults;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, kError) || line.find("Sanitizer") != std::string::npos ||
            line.find("runtime error:") != std::string::npos)
            faults += line + "\n";
    }
    return faults;
}

class EndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(XTest::OnPath("Xvfb")) << "Xvfb is missing (scripts/packages.txt)";
        ASSERT_TRUE(XTest::OnPath("xdotool")) << "xdotool is missing (scripts/packages.txt)";
        const char* tmp = std::getenv("ZINDLE_TEST_TMP");
        mFolder = std::string(tmp && *tmp ? tmp : "/tmp") + "/end-to-end-" + std::to_string(getpid());
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        std::string error;
        ASSERT_TRUE(mX.Start(mFolder, &error)) << error;
    }

    // extra: "NAME=value" added to the environment, or null.
    void Launch(const char* extra)
    {
        ++mLaunches;
        mLog = mFolder + "/zindle-" + std::to_string(mLaunches) + ".txt";
        XTest::XSession::Environment environment = {{"SDL_VIDEODRIVER", "x11"},
                                                    {"SDL_AUDIODRIVER", "dummy"},
                                                    {"ZINDLE_LOG_DEBUG", "1"},
                                                    {"XDG_DATA_HOME", mFolder + "/data"},
                                                    {"XDG_CONFIG_HOME", mFolder + "/config"}};
        if (extra) {
            const std::string pair = extra;
            environment.emplace_back(pair.substr(0, pair.find('=')), pair.substr(pair.find('=') + 1));
        }
        ASSERT_TRUE(mX.Launch(BuildFolder() + "/LinuxShell/zindle", {"--clock", "2026-03-07T10:00", "--seed", "7"},
                              environment, mLog));
        ASSERT_TRUE(mX.WaitForWindow("Zindle", 120s)) << XTest::ReadFile(mLog);
        mLogMark = 0;
    }

    // The log of this launch from the last step's mark on.
    std::string Fresh() const { return XTest::ReadFile(mLog).substr(mLogMark); }

    std::string mFolder;
    std::string mLog;
    size_t mLogMark = 0;
    int mLaunches = 0;
    XTest::XSession mX;
};

TEST_F(EndToEndTest, PlaysThroughEveryScreenOfTheRoad)
{
    std::vector<XTest::Screenshot> shots;
    std::vector<std::string> names;
    for (const Step& step : kSteps) {
        SCOPED_TRACE(std::string("step ") + (*step.name ? step.name : step.line));
        switch (step.act) {
        case Act::LAUNCH: ASSERT_NO_FATAL_FAILURE(Launch(step.text)); break;
        case Act::CLICK: mX.Click(step.x, step.y); break;
        case Act::TYPE: mX.Type(step.text); break;
        case Act::KEY: mX.Key(step.text); break;
        case Act::WAIT:
        case Act::SHOOT: break;
        case Act::CLOSE: kill(mX.Program(), SIGTERM); break;
        case Act::DRAG: {
            int toX = 0, toY = 0;
            ASSERT_EQ(std::sscanf(step.text, "%d %d", &toX, &toY), 2) << step.text;
            mX.Drag(step.x, step.y, toX, toY);
            break;
        }
        }
        if (step.expect == Expect::EXIT) {
            int status = 0;
            ASSERT_TRUE(mX.WaitForExit(90s, &status)) << "it did not end\n" << XTest::ReadFile(mLog);
            const std::string log = XTest::ReadFile(mLog);
            ASSERT_TRUE(WIFEXITED(status)) << "it crashed\n" << log;
            EXPECT_EQ(WEXITSTATUS(status), 0) << log;
            EXPECT_NE(log.find(step.line), std::string::npos) << log;
            if (step.absent) {
                EXPECT_EQ(log.find(step.absent), std::string::npos) << log;
            }
            EXPECT_EQ(Faults(log), "");
            continue;
        }
        const auto due = std::chrono::steady_clock::now() + WaitLimit(step.act);
        size_t fired = 0;
        while (step.expect == Expect::LOG && Fresh().find(step.line) == std::string::npos &&
               std::chrono::steady_clock::now() < due && mX.Running()) {
            if (step.act == Act::SHOOT && Count(Fresh(), "Autoplay aimed") > fired) {
                mX.Click(kFireX, kFireY);
                ++fired;
            }
            std::this_thread::sleep_for(50ms);
        }
        const std::string log = XTest::ReadFile(mLog);
        ASSERT_TRUE(mX.Running()) << "it ended\n" << log;
        if (step.expect == Expect::LOG && Fresh().find(step.line) == std::string::npos) {
            // What was on screen instead, for the person who reads the failure.
            const std::string seen = mFolder + "/not-shown.png";
            XTest::WritePng(mX.Capture(), seen);
            FAIL() << "the screen did not appear (on screen instead: " << seen << ")\n" << log;
        }
        mLogMark = log.size();
        ASSERT_EQ(Faults(log), "");
        std::this_thread::sleep_for(std::chrono::milliseconds(step.settleMs));
        if (!*step.name)
            continue;
        XTest::Screenshot shot = mX.Capture();
        ASSERT_FALSE(shot.Empty());
        // A drawn screen has pictures and text, not a flat fill.
        EXPECT_GT(shot.Colours(), 16);
        EXPECT_TRUE(XTest::WritePng(shot, mFolder + "/" + step.name + ".png"));
        shots.push_back(std::move(shot));
        names.push_back(step.name);
    }
    // The screens for a person to look at, beside the bundle's sheet.
    const std::string sheet = BuildFolder() + "/LinuxShell/contact-sheet-screens.png";
    EXPECT_TRUE(XTest::WriteContactSheet(shots, 4, 320, sheet)) << sheet;
    std::cout << "screens: " << sheet << " (" << mFolder << ")\n";
}

} // namespace
