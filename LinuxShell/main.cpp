// The program entry: sets up the locale and the heap, reads the command line
// and hands over to the application delegate, which runs the SDL main loop.
//
// Options: --data FOLDER names the data folder, --replay FILE plays a replay
// once the game has loaded, --help and --version answer and exit. For tests
// and CI: --frames N quits cleanly after presenting N frames, --clock WHEN and
// --seed N fix the game's clock and random seed (the game reads them from its
// environment). A content folder or a replay that cannot serve stops the
// program before the game's window, with a message on standard error and in
// a message box (exit code 2).

#include "Galvor/App/AppEntry.h"
#include "LinuxShell/AppController.h"
#include "LinuxShell/HeapSettings.h"
#include "LinuxShell/StartupMessage.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef ZINDLE_VERSION
#error "The build defines ZINDLE_VERSION as the project's version"
#endif

namespace {

const char USAGE[] = "Usage: zindle [OPTION]...\n"
                     "Starts the game.\n"
                     "\n"
                     "Options:\n"
                     "  --data FOLDER   read the game's data from FOLDER\n"
                     "  --replay FILE   play the replay FILE as soon as the game has loaded\n"
                     "  --frames N      quit after presenting N frames (for tests)\n"
                     "  --clock WHEN    the game's clock: seconds since 1970, or\n"
                     "                  YYYY-MM-DDTHH:MM[:SS] local time (for tests)\n"
                     "  --seed N        the game's random seed (for tests)\n"
                     "  --help          show this help and exit\n"
                     "  --version       show the version and exit\n"
                     "\n"
                     "Environment:\n"
                     "  ZINDLE_DATA     the data folder when --data is not given\n"
                     "  ZINDLE_CLOCK, ZINDLE_SEED, ZINDLE_REPLAY\n"
                     "                  as --clock, --seed and --replay\n"
                     "  ZINDLE_AUTOPLAY=1\n"
                     "                  the computer aims the player's shots; FIRE still fires\n"
                     "                  (for tests)\n";

// What stops the program at start: where (the folder or the file, and
// whence it was named) and what is wrong with it.
struct StartProblem {
    std::string where;
    std::string what;
};

enum class Parsed { RUN, DONE, REFUSED };

// Reads the command line. DONE after answering --help or --version on
// standard output; REFUSED with a message and the usage on standard error
// when it is not understood. maxFrames stays -1 (no limit) without --frames.
// A --data folder that cannot serve is put in dataProblem (left empty
// otherwise), said with the other problems that stop the start.
Parsed ParseArguments(int argc, char** argv, long* maxFrames, std::string* dataFolder, StartProblem* dataProblem)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(USAGE, stdout);
            return Parsed::DONE;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("zindle " ZINDLE_VERSION "\n", stdout);
            return Parsed::DONE;
        }
        if (std::strcmp(argv[i], "--data") == 0) {
            const bool given = i + 1 < argc;
            const char* folder = given ? argv[++i] : "";
            // Said as the other folders that cannot serve are: a player who
            // started from the desktop sees only the box.
            if (*folder == '\0') {
                *dataProblem = {"the content folder (from --data)",
                                given ? "is empty: name a folder" : "is not given: name a folder"};
                continue;
            }
            struct stat info;
            const bool there = stat(folder, &info) == 0;
            if (!there || !S_ISDIR(info.st_mode)) {
                *dataProblem = {"the content folder '" + std::string(folder) + "' (from --data)",
                                there ? "is not a folder" : "does not exist"};
                continue;
            }
            Tando::SetResourceDirOption(folder);
            *dataFolder = folder;
            *dataProblem = {};
            continue;
        }
        // Handed to the game through its environment, which the shell does
        // not otherwise read.
        const char* const passed[][2] = {
            {"--clock", "ZINDLE_CLOCK"}, {"--seed", "ZINDLE_SEED"}, {"--replay", "ZINDLE_REPLAY"}};
        bool taken = false;
        for (const auto& option : passed) {
            if (std::strcmp(argv[i], option[0]) != 0)
                continue;
            const char* value = i + 1 < argc ? argv[++i] : "";
            if (*value == '\0') {
                Tando::Log(Tando::LogLevel::Error, "zindle", "%s needs a value", option[0]);
                return Parsed::REFUSED;
            }
            setenv(option[1], value, 1);
            taken = true;
        }
        if (taken)
            continue;
        if (std::strcmp(argv[i], "--frames") != 0) {
            Tando::Log(Tando::LogLevel::Error, "zindle", "unknown argument '%s'", argv[i]);
            std::fputs(USAGE, stderr);
            return Parsed::REFUSED;
        }
        const char* count = i + 1 < argc ? argv[++i] : "";
        char* end = nullptr;
        errno = 0;
        long frames = std::strtol(count, &end, 10);
        if (*count == '\0' || *end != '\0' || frames < 0 || errno == ERANGE) {
            Tando::Log(Tando::LogLevel::Error, "zindle", "--frames needs a whole number of frames, not '%s'", count);
            return Parsed::REFUSED;
        }
        *maxFrames = frames;
    }
    return Parsed::RUN;
}

// The folder beside the program that the build fills with the content.
std::string DefaultDataFolder()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "data";
    const std::string path(self, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/')) + "/data";
}

// A content folder that lacks the game's content, or a replay named at start
// that cannot be played, stops the program here with a message naming it:
// the game would only show an empty window.
bool CheckStartFiles(const std::string& dataFolder, StartProblem* problem)
{
    std::string named = dataFolder;
    const char* from = "--data";
    const char* data = std::getenv("ZINDLE_DATA");
    if (named.empty() && data && *data) {
        named = data;
        from = "ZINDLE_DATA";
    } else if (named.empty()) {
        named = DefaultDataFolder();
        from = "the folder beside the program";
    }
    const std::string folder = Tando::GetResourceDir();
    if (folder.empty()) {
        *problem = {"the content folder '" + named + "' (from " + from + ")", "does not exist"};
        return false;
    }
    const std::string missing = AppMissingContent(folder);
    if (!missing.empty()) {
        *problem = {"the folder '" + named + "' (from " + from + ")",
                    "does not hold the game's content: " + missing + " is missing"};
        return false;
    }
    const std::string damaged = AppDamagedContent(folder);
    if (!damaged.empty()) {
        *problem = {"the folder '" + named + "' (from " + from + ")", "holds damaged content: " + damaged};
        return false;
    }
    if (const char* replay = std::getenv("ZINDLE_REPLAY"); replay && *replay) {
        const std::string why = AppReplayProblem(replay);
        if (!why.empty()) {
            *problem = {"cannot play the replay '" + std::string(replay) + "':", why};
            return false;
        }
    }
    return true;
}

// Said on standard error, and in a message box for a player who started the
// game from the desktop, where standard error goes nowhere.
void SayStartProblem(const StartProblem& problem)
{
    Tando::Log(Tando::LogLevel::Error, "zindle", "%s %s", problem.where.c_str(), problem.what.c_str());
    std::string text = problem.where + "\n" + problem.what + ".";
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    Tando::ShowStartupMessage("Zindle cannot start", text);
}

} // namespace

int main(int argc, char** argv)
{
    // Wide text conversions need a UTF-8 character type; numbers keep the
    // C locale's '.' (LC_NUMERIC is never set).
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Tando::ConfigureHeap();

    long maxFrames = -1;
    std::string dataFolder;
    StartProblem dataProblem;
    switch (ParseArguments(argc, argv, &maxFrames, &dataFolder, &dataProblem)) {
    case Parsed::DONE: return 0;
    case Parsed::REFUSED: return 2;
    case Parsed::RUN: break;
    }
    if (!dataProblem.where.empty()) {
        SayStartProblem(dataProblem);
        return 2;
    }
    if (StartProblem problem; !CheckStartFiles(dataFolder, &problem)) {
        SayStartProblem(problem);
        return 2;
    }
    // The log's clock starts with its first line: launch times count from here.
    Tando::Log(Tando::LogLevel::Info, "Shell", "zindle " ZINDLE_VERSION " starting");

    // A run driven from outside has the game's own search play the person's
    // turns; only "1" asks for it.
    const char* autoplay = std::getenv("ZINDLE_AUTOPLAY");
    AppController::Options options;
    options.appMain = autoplay && std::strcmp(autoplay, "1") == 0 ? &AppMainAutoplay : &AppMain;
    options.appExit = &AppExit;
    AppController app(options);
    return app.Run(maxFrames);
}
