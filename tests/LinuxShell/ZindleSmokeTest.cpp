// Runs the built program headless and checks that it starts, draws frames
// and exits cleanly.

#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "support/ReplacementCounter.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The program: given by the build, else next to the test programs' folder
// (build/tests/<test> and build/LinuxShell/zindle).
std::string SmokeProgramPath()
{
#ifdef ZINDLE_EXECUTABLE_PATH
    return ZINDLE_EXECUTABLE_PATH;
#else
    return XTest::BuildFolder() + "/LinuxShell/zindle";
#endif
}

std::string ScratchFolder()
{
    const char* tmp = std::getenv("ZINDLE_TEST_TMP");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    std::string command = "mkdir -p '" + folder + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return folder;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    bool exited = false; // ended by itself, not by a signal
    int status = -1;     // exit status when it did
    std::string out;
    std::string err;
};

// Whether the process has its own SIGTERM handler yet. Before it does, the
// signal's default action would kill it instead of asking it to quit.
bool CatchesTermination(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1u;
        }
    }
    return false;
}

// Starts the program with the arguments, headless, with the environment
// variables given set; signals it after signalAfter when that is positive,
// once it handles the signal (a slow start-up must not turn the request into
// a kill). It waits for as long as the program takes on a busy machine: one
// that hangs is left to the test runner's time-out, and dies with the test.
ProgramRun RunProgram(const std::vector<std::string>& arguments, std::chrono::milliseconds signalAfter = {},
                      const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    ProgramRun run;
    std::string program = SmokeProgramPath();
    std::string folder = ScratchFolder();
    // ctest runs the tests of this program side by side in one scratch folder.
    static int runs = 0;
    std::string stem = folder + "/zindle-" + std::to_string(getpid()) + "-" + std::to_string(++runs);
    std::string outPath = stem + "-out.txt";
    std::string errPath = stem + "-err.txt";

    pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr))
            _exit(126);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& variable : environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (child < 0)
        return run;

    auto start = std::chrono::steady_clock::now();
    bool signalled = false;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        auto elapsed = std::chrono::steady_clock::now() - start;
        if (signalAfter.count() > 0 && !signalled && elapsed >= signalAfter && CatchesTermination(child)) {
            kill(child, SIGTERM);
            signalled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

} // namespace

TEST(ZindleSmoke, ProgramIsBuilt)
{
    std::string program = SmokeProgramPath();
    EXPECT_EQ(access(program.c_str(), X_OK), 0) << program;
}

TEST(ZindleSmoke, RunsHeadlessForSomeFramesAndExitsCleanly)
{
    ProgramRun run = RunProgram({"--frames", "5"});
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("*** STARTING LANDSCAPE LEFT ***"), std::string::npos) << run.out;
}

TEST(ZindleSmoke, ZeroFramesStillStartsAndStops)
{
    ProgramRun run = RunProgram({"--frames", "0"});
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
}

// A termination request reaches the program as a quit event, like closing
// its window, and it shuts down cleanly.
TEST(ZindleSmoke, QuitRequestEndsTheLoopCleanly)
{
    ProgramRun run = RunProgram({}, std::chrono::milliseconds(1500));
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
}

// Each change a launch and quit make to the preferences is written once: the
// launch count and the raised in-progress flag at launch, the settings with
// the flag lowered at quit, the game's resume state as it goes to the
// background; a first launch also stores the time of the first launch and
// the game's own values, which a returning launch finds unchanged.
TEST(ZindleSmoke, LaunchAndQuitWriteEachPreferenceChangeOnce)
{
    std::string home = ScratchFolder() + "/preferences-" + std::to_string(getpid());
    std::string command = "rm -rf '" + home + "' && mkdir -p '" + home + "/config/zindle'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ReplacementCounter counter(home + "/config/zindle/preferences");
    ASSERT_TRUE(counter.Ok());
    for (int run = 0; run < 2; ++run) {
        ProgramRun result = RunProgram({"--frames", "3"}, {},
                                       {{"XDG_CONFIG_HOME", home + "/config"}, {"XDG_DATA_HOME", home + "/data"}});
        ASSERT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(counter.Take(), run == 0 ? 6 : 3) << "run " << run;
    }
}

TEST(ZindleSmoke, HelpAndVersionAnswerWithoutStartingTheGame)
{
    ProgramRun help = RunProgram({"--help"});
    ASSERT_TRUE(help.exited);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Usage: zindle", 0), 0u) << help.out;
    for (const char* word : {"--data", "--frames", "--help", "--version", "ZINDLE_DATA"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(help.err, "");

    ProgramRun version = RunProgram({"--frames", "5", "--version"});
    ASSERT_TRUE(version.exited);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "zindle 1.0.0\n");
    EXPECT_EQ(version.err, "");
}

TEST(ZindleSmoke, UnknownArgumentsGetTheUsageOnStandardError)
{
    for (const char* argument : {"--window", "-h", "play"}) {
        ProgramRun run = RunProgram({argument});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2) << argument;
        EXPECT_NE(run.err.find(std::string("zindle: unknown argument '") + argument + "'"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Usage: zindle"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << argument;
    }
}

TEST(ZindleSmoke, BadArgumentsAreRefused)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "many"}, {"--frames", "-3"}, {"--frames", ""}, {"--window"}};
    for (const auto& arguments : cases) {
        ProgramRun run = RunProgram(arguments);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2) << (arguments.size() > 1 ? arguments[1] : arguments[0]);
        EXPECT_NE(run.err.find("zindle: "), std::string::npos) << run.err;
    }
}

// --frames counts the frames presented, the first one included. Quitting
// while the loading screen is up ends the program at once and cleanly.
// Before any frame, or right after the first: the start-up groups are not
// in and no loading thread starts. The loading thread starts after the
// first frame; by the twentieth it has started and it ends before the
// program does, but whether it is still loading then (and is stopped) or
// has finished, and whether a frame has bound the start-up groups, depends
// on how fast the machine loads: the loading tests hold it at a resource to
// see it stopped. Either way the resume state and the settings are written.
TEST(ZindleSmoke, QuitDuringLoadingEndsCleanlyAndStillWritesTheSettings)
{
    struct Case {
        const char* frames;
        bool firstFrame;    // a frame was presented
        bool threadStarted; // the loading thread started (and ended)
    };
    const Case cases[] = {{"0", false, false}, {"1", true, false}, {"20", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("frames ") + c.frames);
        std::string home = ScratchFolder() + "/quit-loading-" + std::to_string(getpid()) + "-" + c.frames;
        std::string command = "rm -rf '" + home + "' && mkdir -p '" + home + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ProgramRun run = RunProgram(
            {"--frames", c.frames}, {},
            {{"XDG_CONFIG_HOME", home + "/config"}, {"XDG_DATA_HOME", home + "/data"}, {"ZINDLE_LOG_DEBUG", "1"}});
        ASSERT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(" E "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Stopped after " + std::string(c.frames) + " frames"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("First frame presented") != std::string::npos, c.firstFrame) << run.err;
        EXPECT_EQ(run.err.find("Loading thread done in") != std::string::npos, c.threadStarted) << run.err;
        if (!c.threadStarted) {
            EXPECT_EQ(run.err.find("Start-up: start-up groups bound"), std::string::npos) << run.err;
            EXPECT_EQ(run.err.find("Loading stopped"), std::string::npos) << run.err;
        }

        Tando::PreferencesStore stored(home + "/config/zindle/preferences");
        Tando::PreferenceValue value;
        ASSERT_TRUE(stored.CopyValue("RestoreLocation", &value)) << "the resume state";
        EXPECT_EQ(value.mInteger, 0);
        EXPECT_TRUE(stored.CopyValue("MaxStage", &value)) << "the settings";
        EXPECT_TRUE(stored.CopyValue("NextReplayId", &value)) << "the settings";
    }
}

// A content folder without the game's content, named either way, a --data
// that names no folder, or a replay that cannot be played stops the program
// before any window, with a message that names the folder or the file, on
// standard error and in the message box.
TEST(ZindleSmoke, StartFilesThatCannotServeStopWithAMessage)
{
    const std::string scratch = ScratchFolder() + "/start-files-" + std::to_string(getpid());
    const std::string empty = scratch + "/empty";
    const std::string missing = scratch + "/missing";
    std::string command = "rm -rf '" + scratch + "' && mkdir -p '" + empty + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The bundle as links, with one picture cut short and one sound gone.
    const std::string bundle = XTest::BuildFolder() + "/LinuxShell/data";
    const std::string damagedContent = scratch + "/damaged-content";
    const std::string board = damagedContent + "/images/1024x768/BOARD.png";
    command = "cp -rs '" + bundle + "' '" + damagedContent + "' && rm '" + board + "' && head -c 3000 '" + bundle +
              "/images/1024x768/BOARD.png' > '" + board + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string missingSound = scratch + "/missing-sound";
    command = "cp -rs '" + bundle + "' '" + missingSound + "' && rm '" + missingSound + "/sounds/AAH.caf'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string damaged = scratch + "/damaged.qvr";
    const std::string newer = scratch + "/newer.qvr";
    const std::string noise = scratch + "/noise.qvr";
    {
        std::ofstream(damaged, std::ios::binary) << std::string("\x56\x00\x00\x00\x09", 5);
        // Version 87, no caption, a time, and one shot of four bytes.
        std::ofstream(newer, std::ios::binary) << std::string("\x57\x00\x00\x00"
                                                              "\x00\x00"
                                                              "\x01\x02\x03\x04"
                                                              "\x01\x00"
                                                              "\x04\x00\x00\x00"
                                                              "abcd",
                                                              20);
        // Any file's first bytes read as a version far above the known one.
        std::ofstream(noise, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    }
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> environment;
        std::string message;
    };
    const Case cases[] = {
        {"--data empty", {"--data", empty}, {}, "'" + empty + "' (from --data) does not hold the game's content"},
        {"ZINDLE_DATA empty",
         {},
         {{"ZINDLE_DATA", empty}},
         "'" + empty + "' (from ZINDLE_DATA) does not hold the game's content"},
        {"ZINDLE_DATA missing", {}, {{"ZINDLE_DATA", missing}}, "'" + missing + "' (from ZINDLE_DATA) does not exist"},
        {"--data missing", {"--data", missing}, {}, "'" + missing + "' (from --data) does not exist"},
        {"--data a file", {"--data", damaged}, {}, "'" + damaged + "' (from --data) is not a folder"},
        {"--data empty text", {"--data", ""}, {}, "the content folder (from --data) is empty: name a folder"},
        {"--data without a folder", {"--data"}, {}, "the content folder (from --data) is not given: name a folder"},
        {"a picture cut short",
         {"--data", damagedContent},
         {},
         "'" + damagedContent + "' (from --data) holds damaged content: images/1024x768/BOARD.png is cut short"},
        {"a sound missing",
         {},
         {{"ZINDLE_DATA", missingSound}},
         "'" + missingSound + "' (from ZINDLE_DATA) holds damaged content: sounds/AAH.caf is missing"},
        {"--replay missing", {"--replay", missing}, {}, "cannot play the replay '" + missing + "': it cannot be read"},
        {"--replay damaged", {"--replay", damaged}, {}, "cannot play the replay '" + damaged + "': it is damaged"},
        {"--replay not a replay", {"--replay", noise}, {}, "cannot play the replay '" + noise + "': it is damaged"},
        {"ZINDLE_REPLAY newer",
         {},
         {{"ZINDLE_REPLAY", newer}},
         "cannot play the replay '" + newer + "': it was saved by a newer version of the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = RunProgram(c.arguments, {}, c.environment);
        ASSERT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("zindle: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Offered to the message box too, which a headless run does not show.
        EXPECT_NE(run.err.find("start-up message is not shown in a window"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("starting"), std::string::npos) << "no game was started\n" << run.err;
        EXPECT_EQ(run.out, "");
    }
}
