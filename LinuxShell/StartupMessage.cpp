#include "LinuxShell/StartupMessage.h"

#include "TandoAppFramework/Base/Log.h"

#include <SDL.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace Tando {

namespace {

// The first driver SDL would try, as it reads the variable: a list picks
// its first entry.
bool HeadlessDriver()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver)
        return false;
    const size_t length = std::strcspn(driver, ",");
    for (const char* headless : {"offscreen", "dummy"}) {
        if (length == std::strlen(headless) && strncasecmp(driver, headless, length) == 0)
            return true;
    }
    return false;
}

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

StartupMessageShown ShowStartupMessage(const std::string& title, const std::string& text)
{
    if (HeadlessDriver()) {
        Log(LogLevel::Info, "Shell", "The start-up message is not shown in a window: the video driver is headless");
        return StartupMessageShown::Headless;
    }
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        Log(LogLevel::Info, "Shell", "The start-up message is not shown in a window: there is no display");
        return StartupMessageShown::NoDisplay;
    }
    // Without SDL_Init: no video device to start, and no signal handlers of
    // SDL's, so a request to end still ends the program while the box is up.
    Log(LogLevel::Info, "Shell", "Showing the start-up message in a window");
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0) {
        Log(LogLevel::Warning, "Shell", "The start-up message could not be shown in a window: %s", SDL_GetError());
        return StartupMessageShown::Failed;
    }
    Log(LogLevel::Info, "Shell", "The start-up message was closed");
    return StartupMessageShown::Window;
}

} // namespace Tando
