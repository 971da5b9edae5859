#include "support/EndToEndRoad.h"

#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

namespace XTest {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A step settles in the game's frames, not in time: the game updates once
// a frame, so its slides and stamps last frames, and a loaded machine only
// draws fewer of them a second. A row's time, in seconds as the game runs
// at full speed, gives the frames; a third of them are waited (the rows were
// sized for a loaded machine's seconds), then the screen must stand still
// across kStillFrames frames, for at most as many frames again
// (kMostStillFrames at most: a screen that moves for good, the main menu's
// sky, the board's bucket, waits that out each time).
constexpr uint64_t kGameFramesPerSecond = 30;
constexpr uint64_t kSettleShare = 3;
constexpr uint64_t kStillFrames = 6;
constexpr uint64_t kMostStillFrames = 90;
// A game that draws no frame for this long has stalled (or waits on a
// message box): the step goes on and its checks tell.
constexpr auto kMostStall = 30s;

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

// Lines no run may have: the log's error level ("<seconds> E <tag>: ...")
// and the sanitizers' reports.
// Error lines holding one of `expected` are what the road provoked.
std::string Faults(const std::string& log, const std::vector<std::string>& expected)
{
    static const std::regex kError(R"(^\s*[0-9.]+ E [^:]*:)");
    std::istringstream lines(log);
    std::string line, faults;
    while (std::getline(lines, line)) {
        const bool provoked = std::any_of(expected.begin(), expected.end(), [&](const std::string& text) {
            return line.find(text) != std::string::npos;
        });
        if ((std::regex_search(line, kError) && !provoked) || line.find("Sanitizer") != std::string::npos ||
            line.find("runtime error:") != std::string::npos)
            faults += line + "\n";
    }
    return faults;
}

// The board's geometry on the 1024x768 window: 768 pixels are 600 units,
// the board's corner is at (75, 40) units, the launcher's pivot at (325, 30)
// of the board and the loaded ball 98 units out along the aim.
constexpr double kUnit = 768.0 / 600.0;
constexpr double kPivotX = (75.0 + 325.0) * kUnit;
constexpr double kPivotY = (40.0 + 30.0) * kUnit;
constexpr double kLaunchUnits = 98.0;
constexpr double kLaunchSpeed = 4.0; // units per update
constexpr double kGravity = 0.05;    // units per update, per update
// The field in window pixels; a ball this near the pivot may still be the
// loaded one.
constexpr int kFieldX = 96, kFieldY = 51, kFieldW = 832, kFieldH = 716;
constexpr double kLauncherReach = 150.0;

// The ball's picture as the bundle holds it: the opaque pixels, as offsets
// from its middle with their colours.
struct RoadBallPicture {
    struct Sample {
        int dx, dy;
        int r, g, b;
    };
    std::vector<Sample> samples;
};

bool RoadLoadBall(RoadBallPicture* ball, std::string* error)
{
    Tando::SetResourceDirOption(std::string());
    Tando::SetResourceDirOption(BuildFolder() + "/LinuxShell/data/");
    Tando::TandoAppBase files; // the manager reads its maps through an application
    files.mResPathPrefix = "1024x768/";
    Tando::ResourceManager manager(&files);
    manager.ReadAllMaps();
    const auto entry = manager.mAtlasImageMap.find("IMAGE_BALL");
    if (entry == manager.mAtlasImageMap.end()) {
        *error = "the bundle has no IMAGE_BALL";
        Tando::SetResourceDirOption(std::string());
        return false;
    }
    const auto* res = static_cast<const Tando::ResourceManager::AtlasImageRes*>(entry->second);
    std::unique_ptr<ImageLib::Image> atlas(
        res->mAtlas ? ImageLib::GetImage(Tando::GetResourceDir() + res->mAtlas->mPath, false) : nullptr);
    Tando::SetResourceDirOption(std::string());
    if (!atlas || res->mX < 0 || res->mY < 0 || res->mX + res->mWidth > atlas->mWidth ||
        res->mY + res->mHeight > atlas->mHeight) {
        *error = "the ball's atlas picture did not load";
        return false;
    }
    for (int y = 0; y < res->mHeight; ++y) {
        for (int x = 0; x < res->mWidth; ++x) {
            const uint32_t p = atlas->mBits[(res->mY + y) * atlas->mWidth + res->mX + x];
            if (p >> 24 == 0xFF && (x + y) % 2 == 0)
                ball->samples.push_back({x - res->mWidth / 2, y - res->mHeight / 2, static_cast<int>(p & 0xFF),
                                         static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF)});
        }
    }
    if (ball->samples.size() < 20) {
        *error = "the ball's picture has no opaque middle";
        return false;
    }
    // The most telling pixels first: the brightest and the darkest, then
    // others spread over the ball; a place that is not the ball fails one
    // of them at once.
    auto brightness = [](const RoadBallPicture::Sample& p) { return p.r + p.g + p.b; };
    std::vector<RoadBallPicture::Sample>& all = ball->samples;
    std::iter_swap(all.begin(), std::max_element(all.begin(), all.end(), [&](const auto& a, const auto& b) {
                       return brightness(a) < brightness(b);
                   }));
    std::iter_swap(all.begin() + 1, std::min_element(all.begin() + 1, all.end(), [&](const auto& a, const auto& b) {
                       return brightness(a) < brightness(b);
                   }));
    const size_t step = (all.size() - 2) / 6;
    for (size_t k = 0; k < 6; ++k)
        std::iter_swap(all.begin() + 2 + static_cast<std::ptrdiff_t>(k),
                       all.begin() + 2 + static_cast<std::ptrdiff_t>(k * step + step / 2));
    return true;
}

// The mean difference per channel between the picture and the shot with the
// picture's middle at (x, y), or a huge value as soon as one of the telling
// pixels is off by more than filtering explains.
double RoadBallError(const Screenshot& shot, const RoadBallPicture& ball, int x, int y)
{
    constexpr int kKeySamples = 8;
    constexpr int kKeyTolerance = 60;
    double sum = 0.0;
    int k = 0;
    for (const RoadBallPicture::Sample& s : ball.samples) {
        const int px = x + s.dx, py = y + s.dy;
        if (px < 0 || py < 0 || px >= shot.width || py >= shot.height)
            return 1e9;
        const uint8_t* p = &shot.rgb[(static_cast<size_t>(py) * static_cast<size_t>(shot.width) + px) * 3];
        const int dr = std::abs(p[0] - s.r), dg = std::abs(p[1] - s.g), db = std::abs(p[2] - s.b);
        if (k++ < kKeySamples && std::max({dr, dg, db}) > kKeyTolerance)
            return 1e9;
        sum += dr + dg + db;
    }
    return sum / (3.0 * static_cast<double>(ball.samples.size()));
}

// Where the ball's picture shows on the field, away from the launcher: true
// with its middle when it does.
bool RoadFindBall(const Screenshot& shot, const RoadBallPicture& ball, int* foundX, int* foundY)
{
    constexpr double kLimit = 28.0;
    double best = kLimit;
    bool found = false;
    for (int y = kFieldY; y < std::min(shot.height, kFieldY + kFieldH); ++y) {
        for (int x = kFieldX; x < std::min(shot.width, kFieldX + kFieldW); ++x) {
            if (y < kPivotY + kLauncherReach && std::hypot(x - kPivotX, y - kPivotY) < kLauncherReach)
                continue;
            const double error = RoadBallError(shot, ball, x, y);
            if (error < best) {
                best = error;
                *foundX = x;
                *foundY = y;
                found = true;
            }
        }
    }
    return found;
}

// The angle of the last "Autoplay aimed at" line of the log, or NaN.
double RoadLastAim(const std::string& log)
{
    const std::string mark = "Autoplay aimed at ";
    const size_t at = log.rfind(mark);
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(log.c_str() + at + mark.size(), nullptr);
}

} // namespace

const std::vector<Step> kNewPlayerFirstShot = {
    {"01-loading", Act::LAUNCH, 0, 0, "ZINDLE_AUTOPLAY=1", Expect::LOG, "ELAPSED =", 500, nullptr},
    {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog", 3000, nullptr},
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

void EndToEndRoad::SharedStart(const std::string& name, const std::vector<const std::vector<Step>*>& parts,
                               const std::string& sheet)
{
    // The walked start's files, by name, for the rest of this program's run.
    static std::map<std::string, std::string> kept;
    const std::string key =
        std::string(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "-" + name;
    const auto found = kept.find(key);
    if (found != kept.end()) {
        for (const char* home : {"data", "config"}) {
            std::error_code error;
            fs::create_directories(mFolder + "/" + home, error);
            fs::copy(found->second + "/" + home, mFolder + "/" + home,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
            ASSERT_FALSE(error) << "the start " << name << " was not copied: " << error.message();
        }
        std::cout << "start " << name << " copied from " << found->second << "\n";
        return;
    }
    for (const std::vector<Step>* part : parts)
        ASSERT_NO_FATAL_FAILURE(Walk(*part, sheet));
    ASSERT_FALSE(mX.Running()) << "a shared start ends the program";
    // Beside this run's folder, which the next case clears.
    const std::string copy = mFolder + "-starts/" + key;
    std::error_code error;
    fs::remove_all(copy, error);
    for (const char* home : {"data", "config"}) {
        fs::create_directories(copy + "/" + home, error);
        fs::copy(mFolder + "/" + home, copy + "/" + home, fs::copy_options::recursive, error);
        ASSERT_FALSE(error) << "the start " << name << " was not kept: " << error.message();
    }
    kept[key] = copy;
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
    case Act::AIM:
    case Act::SHOOT: break;
    case Act::FLIGHT: {
        Screenshot kept;
        ASSERT_NO_FATAL_FAILURE(Follow(step, &kept));
        EXPECT_TRUE(WritePng(kept, mFolder + "/" + step.name + ".png"));
        mShots.push_back(std::move(kept));
        return;
    }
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
        ASSERT_TRUE(mX.WaitForExit(240s, &status)) << "it did not end\n" << Tail(ReadFile(mLog));
        const std::string log = ReadFile(mLog);
        ASSERT_TRUE(WIFEXITED(status)) << "it crashed\n" << Tail(log, 150);
        EXPECT_EQ(WEXITSTATUS(status), 0) << Tail(log, 150);
        EXPECT_NE(log.find(step.line), std::string::npos) << Tail(log);
        if (step.absent) {
            EXPECT_EQ(log.find(step.absent), std::string::npos) << log;
        }
        EXPECT_EQ(Faults(log, mExpectedErrors), "");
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
    ASSERT_TRUE(mX.Running()) << "it ended\n" << Tail(log);
    if (step.expect == Expect::LOG && Fresh().find(step.line) == std::string::npos) {
        // What was on screen instead, for the person who reads the failure.
        const std::string seen = mFolder + "/not-shown.png";
        WritePng(mX.Capture(), seen);
        FAIL() << "the screen did not appear (on screen instead: " << seen << ")\n" << Tail(log);
    }
    mLogMark = log.size();
    ASSERT_EQ(Faults(log, mExpectedErrors), "");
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
    if (step.act == Act::AIM)
        CheckGuide(shot);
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

void EndToEndRoad::CheckGuide(const Screenshot& shot)
{
    const double aim = RoadLastAim(ReadFile(mLog));
    ASSERT_FALSE(std::isnan(aim)) << "no aim in the log";
    // The guide's dashes sit on the ballistic curve from the launch point,
    // one every 4 updates from the 4th: tinted light added to the field, so
    // brighter in green and blue on the curve than beside it.
    const double c = std::cos(aim), s = std::sin(aim);
    int samples = 0, shown = 0;
    std::string seen;
    for (int t = 4; t <= 16; t += 4) {
        const double bx = kLaunchUnits * c + kLaunchSpeed * c * t;
        const double by = -kLaunchUnits * s - kLaunchSpeed * s * t + kGravity * t * (t + 1) / 2.0;
        const double x = kPivotX + bx * kUnit, y = kPivotY + by * kUnit;
        // Across the curve: its direction turned a quarter.
        const double vx = c, vy = -s + kGravity * t / kLaunchSpeed;
        const double n = std::hypot(vx, vy);
        const double ax = -vy / n, ay = vx / n;
        auto tint = [&](double offset) {
            const int px = static_cast<int>(std::lround(x + ax * offset));
            const int py = static_cast<int>(std::lround(y + ay * offset));
            if (px < 0 || py < 0 || px >= shot.width || py >= shot.height)
                return 0;
            const uint8_t* p = &shot.rgb[(static_cast<size_t>(py) * static_cast<size_t>(shot.width) + px) * 3];
            return (p[1] + p[2]) / 2 - p[0] / 4;
        };
        int on = 0;
        for (int d = -4; d <= 4; ++d)
            on = std::max(on, tint(d));
        const int beside = std::max(tint(-12), tint(12));
        ++samples;
        shown += on - beside > 35;
        seen += " " + std::to_string(on) + "/" + std::to_string(beside);
    }
    EXPECT_GE(shown, samples - 1) << "the guide along " << aim << ":" << seen;
}

void EndToEndRoad::Follow(const Step& step, Screenshot* kept)
{
    RoadBallPicture ball;
    std::string error;
    ASSERT_TRUE(RoadLoadBall(&ball, &error)) << error;
    const size_t mark = ReadFile(mLog).size();
    const size_t aims = Count(ReadFile(mLog), "Autoplay aimed");
    mX.Click(step.x, step.y);
    // Frames of the shot, taken as it flies (until the next turn is aimed
    // or the flight has surely ended) and searched afterwards.
    constexpr size_t kMostFrames = 70;
    std::vector<Screenshot> frames;
    while (frames.size() < kMostFrames && mX.Running() && Count(ReadFile(mLog), "Autoplay aimed") == aims) {
        frames.push_back(mX.Capture());
        std::this_thread::sleep_for(120ms);
    }
    ASSERT_TRUE(mX.Running()) << "it ended\n" << Tail(ReadFile(mLog));
    std::vector<bool> found;
    for (const Screenshot& shot : frames) {
        int x = 0, y = 0;
        found.push_back(RoadFindBall(shot, ball, &x, &y));
    }
    // The next step sees the next aim.
    mLogMark = mark;
    ASSERT_EQ(Faults(ReadFile(mLog), mExpectedErrors), "");
    const auto first = std::find(found.begin(), found.end(), true);
    ASSERT_NE(first, found.end()) << "the ball was never seen in " << found.size() << " frames";
    const auto last = std::find(found.rbegin(), found.rend(), true).base();
    const long span = last - first;
    const long seen = std::count(first, last, true);
    std::cout << "ball seen in " << seen << " of " << span << " frames of the shot (" << found.size() << " taken)\n";
    // A loaded machine captures a frame every second or two: a shot gives
    // a few.
    EXPECT_GE(seen, 3) << "the ball was seen too briefly";
    EXPECT_GE(seen * 10, span * 7) << "the ball was seen in " << seen << " of " << span << " frames";
    *kept = frames[static_cast<size_t>((first - found.begin()) + span / 2)];
    if (!found[static_cast<size_t>((first - found.begin()) + span / 2)])
        *kept = frames[static_cast<size_t>(first - found.begin())];
}

void EndToEndRoad::Settle(int settleMs)
{
    // Acting before the row's frames is not safe even on a still screen: a
    // stamp may be yet to come, or a drawn dialog may not take keys yet.
    const uint64_t frames = static_cast<uint64_t>(std::max(settleMs, 0)) * kGameFramesPerSecond / 1000 / kSettleShare;
    mX.WaitFrames(frames, kMostStall);
    mX.WaitUntilStill(kStillFrames, std::min(frames, kMostStillFrames));
}

void EndToEndRoad::Watch(const Step& step)
{
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(step.text ? step.text : "", "%d %d %d %d", &x, &y, &width, &height), 4) << step.text;
    const auto still = std::chrono::milliseconds(step.settleMs);
    const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    Screenshot last = mX.Capture().Crop(x, y, width, height);
    ASSERT_FALSE(last.Empty());
    int changes = 0;
    auto lastChange = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < due && mX.Running()) {
        std::this_thread::sleep_for(200ms);
        Screenshot now = mX.Capture().Crop(x, y, width, height);
        if (now.Difference(last) > 0.0) {
            ++changes;
            lastChange = std::chrono::steady_clock::now();
        }
        last = std::move(now);
        if (changes > 0 && std::chrono::steady_clock::now() - lastChange >= still)
            break;
    }
    ASSERT_TRUE(mX.Running()) << "it ended\n" << Tail(ReadFile(mLog));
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
    // The screens for a person to look at, beside the bundle's sheet (none
    // yet when a case began from a shared start and has taken no picture).
    if (mShots.empty())
        return;
    const std::string path = BuildFolder() + "/LinuxShell/" + sheet;
    EXPECT_TRUE(WriteContactSheet(mShots, 4, 320, path)) << path;
    std::cout << "screens: " << path << " (" << mFolder << ")\n";
}

} // namespace XTest
