// The program entry: a small SDL2 shell that opens the GL view (an OpenGL
// ES 1.1 window), starts the application and drives it at 30 frames a second
// through the bridge until the window is closed.
//
// Options: --data FOLDER names the data folder. Hidden option for tests and
// CI: --frames N quits cleanly after N frames.

#include "LinuxShell/GameViewController.h"
#include "TandoAppFramework/AppEntry.h"
#include "TandoAppFramework/PlatformFunctions.h"
#include "TandoAppFramework/TandoAppBridge.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
constexpr Uint64 kFramesPerSecond = 30;

struct Shell {
    std::unique_ptr<GameViewController> controller;
    GameView* view = nullptr;
};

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

bool OpenWindow(Shell* shell)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zindle: SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    shell->controller = std::make_unique<GameViewController>();
    if (!shell->controller->LoadView(kWindowWidth, kWindowHeight)) {
        std::fprintf(stderr, "zindle: cannot open the OpenGL ES 1.1 window\n");
        return false;
    }
    shell->view = shell->controller->View();
    // Made before the application starts, so its loading thread finds a GL
    // context ready for it.
    if (!shell->view->CreateSurface(Tando::GetPhysicalDisplayWidth(), Tando::GetPhysicalDisplayHeight())) {
        std::fprintf(stderr, "zindle: cannot make the main frame buffer\n");
        return false;
    }
    return true;
}

void CloseWindow(Shell* shell)
{
    // The view's GL objects go before SDL does.
    shell->view = nullptr;
    shell->controller.reset();
    SDL_Quit();
}

// False once the window has been closed.
bool PumpEvents(Shell* shell)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            return false;
        shell->view->HandleEvent(event);
    }
    return true;
}

// One frame: the update outside the graphics lock, the draw and the present
// inside it.
void RenderFrame(Shell* shell)
{
    TandoAppBridge_UpdateAllowInputTimeStamp();
    TandoAppBridge_Update();

    TandoAppBridge_GraphicsLock();
    shell->view->SetCurrentContext();
    TandoAppBridge_Draw();
    shell->view->SetCurrentContext();
    shell->view->SwapBuffers();
    TandoAppBridge_GraphicsUnlock();
}

void RunFrames(Shell* shell, long maxFrames)
{
    // Frame n is due n / 30 s after the anchor; a shell that falls behind
    // re-anchors instead of rushing frames to catch up.
    Uint64 anchor = SDL_GetTicks64();
    Uint64 framesSinceAnchor = 0;
    for (long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (!PumpEvents(shell))
            return;
        RenderFrame(shell);

        ++framesSinceAnchor;
        Uint64 due = anchor + framesSinceAnchor * 1000 / kFramesPerSecond;
        Uint64 now = SDL_GetTicks64();
        if (now < due) {
            SDL_Delay(static_cast<Uint32>(due - now));
        } else if (now - due > 1000 / kFramesPerSecond) {
            anchor = now;
            framesSinceAnchor = 0;
        }
    }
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

    Shell shell;
    if (!OpenWindow(&shell)) {
        CloseWindow(&shell);
        return 1;
    }

    TandoAppBridge_Init();
    AppMain();
    TandoAppBridge_AppBecameActive();

    RunFrames(&shell, maxFrames);

    AppExit();
    TandoAppBridge_Terminated();
    CloseWindow(&shell);
    return 0;
}
