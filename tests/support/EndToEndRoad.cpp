#include "support/EndToEndRoad.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

namespace XTest {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The gap between the captures a settling screen is compared by.
constexpr auto kLookGap = 500ms;

// How long a step may wait for its line: a level played through takes long,
// and so does loading under the sanitizers on a busy machine.
std::chrono::seconds WaitLimit(Act act)
{
    return act == Act::SHOOT || act == Act::LAUNCH ? std::chrono::seconds(300) : std::chrono::seconds(240);
}

// How often the line appears in the text.
size_t Count(const std::string& text, const std::string& line)
{
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++n;
    return n;
}

// The part of the picture at x, y of the given size, clipped to it.
Screenshot Crop(const Screenshot& shot, int x, int y, int width, int height)
{
    Screenshot part;
    x = std::max(0, x);
    y = std::max(0, y);
    part.width = std::max(0, std::min(width, shot.width - x));
    part.height = std::max(0, std::min(height, shot.height - y));
    part.rgb.reserve(static_cast<size_t>(part.width) * static_cast<size_t>(part.height) * 3);
    for (int row = y; row < y + part.height; ++row) {
        const auto start = shot.rgb.begin() + (static_cast<std::ptrdiff_t>(row) * shot.width + x) * 3;
        part.rgb.insert(part.rgb.end(), start, start + static_cast<std::ptrdiff_t>(part.width) * 3);
    }
    return part;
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

} // namespace

const std::vector<Step> kNewPlayerFirstShot = {
    {"01-loading", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
    {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog", 1500, nullptr},
    {"", Act::TYPE, 0, 0, "Ada", Expect::RUNS, "", 300, nullptr},
    {"", Act::KEY, 0, 0, "Return", Expect::LOG, "Main menu shown", 3000, nullptr},
    {"", Act::CLICK, kAdventureX, kAdventureY, nullptr, Expect::LOG, "Shown Tando::GameSelectDialog", 1500, nullptr},
    {"", Act::CLICK, kFirstPackX, kFirstPackY, nullptr, Expect::LOG, "Shown Tando::StoryScreen", 2500, nullptr},
    {"", Act::CLICK, kStoryTapX, kStoryTapY, nullptr, Expect::RUNS, "", 1500, nullptr},
    // The first level opens with its intro: the control hints, NEXT, then
    // the level's own page, OK.
    {"", Act::CLICK, kStoryNextX, kStoryNextY, nullptr, Expect::LOG, "Shown Tando::StageDialog", 2500, nullptr},
    {"", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::RUNS, "", 1500, nullptr},
    {"", Act::CLICK, kIntroButtonX, kIntroButtonY, nullptr, Expect::LOG, "Autoplay aimed", 500, nullptr},
    // The first shot; the next aim comes when it has ended and scored.
    {"", Act::CLICK, kFireX, kFireY, nullptr, Expect::RUNS, "", 500, nullptr},
    {"02-after-shot", Act::WAIT, 0, 0, nullptr, Expect::LOG, "Autoplay aimed", 1500, nullptr},
};

bool EndToEndRoad::Setting(const char* key, Tando::PreferenceValue* value) const
{
    Tando::PreferencesStore store(mFolder + "/config/zindle/preferences");
    return store.CopyValue(key, value);
}

void EndToEndRoad::SetUp()
{
    ASSERT_TRUE(OnPath("Xvfb")) << "Xvfb is missing (scripts/packages.txt)";
    ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing (scripts/packages.txt)";
    const char* tmp = std::getenv("ZINDLE_TEST_TMP");
    mFolder = std::string(tmp && *tmp ? tmp : "/tmp") + "/end-to-end-" + std::to_string(getpid());
    fs::remove_all(mFolder);
    fs::create_directories(mFolder);
    std::string error;
    ASSERT_TRUE(mX.Start(mFolder, &error)) << error;
}

void EndToEndRoad::Launch(const char* extra)
{
    ++mLaunches;
    mLog = mFolder + "/zindle-" + std::to_string(mLaunches) + ".txt";
    XSession::Environment environment = {{"SDL_VIDEODRIVER", "x11"},
                                         {"SDL_AUDIODRIVER", "dummy"},
                                         {"ZINDLE_LOG_DEBUG", "1"},
                                         {"XDG_DATA_HOME", mFolder + "/data"},
                                         {"XDG_CONFIG_HOME", mFolder + "/config"}};
    std::vector<std::string> arguments = {"--clock", "2026-03-07T10:00", "--seed", "7"};
    if (extra && std::string(extra).rfind("--", 0) == 0) {
        const std::string option = extra;
        const size_t space = option.find(' ');
        arguments.push_back(option.substr(0, space));
        if (space != std::string::npos)
            arguments.push_back(option.substr(space + 1));
    } else if (extra) {
        const std::string pair = extra;
        environment.emplace_back(pair.substr(0, pair.find('=')), pair.substr(pair.find('=') + 1));
    }
    ASSERT_TRUE(mX.Launch(BuildFolder() + "/LinuxShell/zindle", arguments, environment, mLog));
    ASSERT_TRUE(mX.WaitForWindow("Zindle", 120s)) << ReadFile(mLog);
    mLogMark = 0;
}

std::string EndToEndRoad::Fresh() const
{
    return ReadFile(mLog).substr(mLogMark);
}

void EndToEndRoad::PlayStep(const Step& step)
{
    switch (step.act) {
    case Act::LAUNCH: ASSERT_NO_FATAL_FAILURE(Launch(step.text)); break;
    case Act::CLICK: mX.Click(step.x, step.y); break;
    case Act::TYPE: mX.Type(step.text); break;
    case Act::KEY: mX.Key(step.text); break;
    case Act::WAIT:
    case Act::WATCH:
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
        ASSERT_TRUE(mX.WaitForExit(240s, &status)) << "it did not end\n" << ReadFile(mLog);
        const std::string log = ReadFile(mLog);
        ASSERT_TRUE(WIFEXITED(status)) << "it crashed\n" << log;
        EXPECT_EQ(WEXITSTATUS(status), 0) << log;
        EXPECT_NE(log.find(step.line), std::string::npos) << log;
        if (step.absent) {
            EXPECT_EQ(log.find(step.absent), std::string::npos) << log;
        }
        EXPECT_EQ(Faults(log), "");
        return;
    }
    const auto due = std::chrono::steady_clock::now() + WaitLimit(step.act);
    size_t fired = 0, tapped = 0;
    while (step.expect == Expect::LOG && Fresh().find(step.line) == std::string::npos &&
           std::chrono::steady_clock::now() < due && mX.Running()) {
        if (step.act == Act::SHOOT && Count(Fresh(), "Autoplay aimed") > fired) {
            mX.Click(kFireX, kFireY);
            ++fired;
        }
        // A won level waits for a tap before its results.
        if (step.act == Act::SHOOT && Count(Fresh(), "Tap to Continue shown") > tapped) {
            mX.Click(kFieldTapX, kFieldTapY);
            ++tapped;
        }
        std::this_thread::sleep_for(50ms);
    }
    const std::string log = ReadFile(mLog);
    ASSERT_TRUE(mX.Running()) << "it ended\n" << log;
    if (step.expect == Expect::LOG && Fresh().find(step.line) == std::string::npos) {
        // What was on screen instead, for the person who reads the failure.
        const std::string seen = mFolder + "/not-shown.png";
        WritePng(mX.Capture(), seen);
        FAIL() << "the screen did not appear (on screen instead: " << seen << ")\n" << log;
    }
    mLogMark = log.size();
    ASSERT_EQ(Faults(log), "");
    if (step.absent) {
        ASSERT_EQ(log.find(step.absent), std::string::npos) << log;
    }
    if (step.act == Act::WATCH)
        ASSERT_NO_FATAL_FAILURE(Watch(step));
    else
        Settle(step.settleMs);
    if (!*step.name)
        return;
    Screenshot shot = mX.Capture();
    ASSERT_FALSE(shot.Empty());
    // A drawn screen has pictures and text, not a flat fill.
    EXPECT_GT(shot.Colours(), 16);
    EXPECT_TRUE(WritePng(shot, mFolder + "/" + step.name + ".png"));
    mShots.push_back(std::move(shot));
    mShotNames.push_back(step.name);
}

Screenshot EndToEndRoad::Picture(const std::string& name) const
{
    for (size_t i = 0; i < mShotNames.size(); ++i) {
        if (mShotNames[i] == name)
            return mShots[i];
    }
    return Screenshot();
}

void EndToEndRoad::Settle(int settleMs)
{
    // A loaded machine draws slides and stamps late, so the row's time alone
    // can catch them halfway. After it the screen must also stand still: two
    // equal captures in a row, for at most as long again. Acting sooner than
    // the row's time is not safe: a drawn dialog may not take keys yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(settleMs);
    Screenshot last = mX.Capture();
    while (std::chrono::steady_clock::now() + kLookGap < due && mX.Running()) {
        std::this_thread::sleep_for(kLookGap);
        Screenshot now = mX.Capture();
        if (!now.Empty() && now.Difference(last) == 0.0)
            return;
        last = std::move(now);
    }
}

void EndToEndRoad::Watch(const Step& step)
{
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(step.text ? step.text : "", "%d %d %d %d", &x, &y, &width, &height), 4) << step.text;
    const auto still = std::chrono::milliseconds(step.settleMs);
    const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    Screenshot last = Crop(mX.Capture(), x, y, width, height);
    ASSERT_FALSE(last.Empty());
    int changes = 0;
    auto lastChange = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < due && mX.Running()) {
        std::this_thread::sleep_for(200ms);
        Screenshot now = Crop(mX.Capture(), x, y, width, height);
        if (now.Difference(last) > 0.0) {
            ++changes;
            lastChange = std::chrono::steady_clock::now();
        }
        last = std::move(now);
        if (changes > 0 && std::chrono::steady_clock::now() - lastChange >= still)
            break;
    }
    ASSERT_TRUE(mX.Running()) << "it ended\n" << ReadFile(mLog);
    const std::string seen = mFolder + "/watched.png";
    WritePng(last, seen);
    ASSERT_GT(changes, 0) << "nothing moved in " << step.text << " (" << seen << ")";
    ASSERT_GE(std::chrono::steady_clock::now() - lastChange, still)
        << "it never stood still in " << step.text << " (" << seen << ")";
    std::cout << "watched " << step.text << ": " << changes << " changes\n";
}

void EndToEndRoad::Walk(const std::vector<Step>& steps, const std::string& sheet)
{
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("step ") + (*step.name ? step.name : step.line));
        ASSERT_NO_FATAL_FAILURE(PlayStep(step));
    }
    // The screens for a person to look at, beside the bundle's sheet.
    const std::string path = BuildFolder() + "/LinuxShell/" + sheet;
    EXPECT_TRUE(WriteContactSheet(mShots, 4, 320, path)) << path;
    std::cout << "screens: " << path << " (" << mFolder << ")\n";
}

} // namespace XTest
