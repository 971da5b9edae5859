// The program entry: sets up the locale and the heap, reads the command line
// and hands over to the application delegate, which runs the SDL main loop.
//
// Options: --data FOLDER names the data folder. Hidden option for tests and
// CI: --frames N quits cleanly after N frames.

#include "Galvor/App/AppEntry.h"
#include "LinuxShell/AppController.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {

// Reads the command line; false with a message on standard error when it is
// not understood. maxFrames stays -1 (no limit) without --frames.
bool ParseArguments(int argc, char** argv, long* maxFrames)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0) {
            const char* folder = i + 1 < argc ? argv[++i] : "";
            struct stat info;
            if (*folder == '\0' || stat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) {
                std::fprintf(stderr, "zindle: --data needs an existing folder, not '%s'\n", folder);
                return false;
            }
            Tando::SetResourceDirOption(folder);
            continue;
        }
        if (std::strcmp(argv[i], "--frames") != 0) {
            std::fprintf(stderr, "zindle: unknown argument '%s'\n", argv[i]);
            return false;
        }
        const char* count = i + 1 < argc ? argv[++i] : "";
        char* end = nullptr;
        errno = 0;
        long frames = std::strtol(count, &end, 10);
        if (*count == '\0' || *end != '\0' || frames < 0 || errno == ERANGE) {
            std::fprintf(stderr, "zindle: --frames needs a whole number of frames, not '%s'\n", count);
            return false;
        }
        *maxFrames = frames;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Wide text conversions need a UTF-8 character type; numbers keep the
    // C locale's '.' (LC_NUMERIC is never set).
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // The software GL driver frees and reallocates large blocks whenever
    // textures switch; keeping them saves trimming and refaulting the heap.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    long maxFrames = -1;
    if (!ParseArguments(argc, argv, &maxFrames))
        return 2;

    AppController::Options options;
    options.appMain = &AppMain;
    options.appExit = &AppExit;
    AppController app(options);
    return app.Run(maxFrames);
}
