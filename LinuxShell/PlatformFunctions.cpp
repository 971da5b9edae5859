// The platform functions of the core, over Linux.
// Minimal form for now: only the functions the application base calls; URLs are only logged.

#include "TandoAppFramework/PlatformFunctions.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace Tando {

namespace {

std::atomic<double (*)()> sTimeSourceForTests{nullptr};

// The window is 1024 x 768 landscape; in portrait terms the display is 768
// wide and 1024 high.
constexpr int kDisplayShortSide = 768;
constexpr int kDisplayLongSide = 1024;

const char* NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The language code ("de" of "de_DE.UTF-8") the C library would translate
// messages into: the locale of LC_ALL, else LC_MESSAGES, else LANG; the C and
// POSIX locales mean none; LANGUAGE, when set, overrides any other locale.
std::string LanguageFromEnvironment()
{
    const char* locale = NonEmptyEnv("LC_ALL");
    if (!locale)
        locale = NonEmptyEnv("LC_MESSAGES");
    if (!locale)
        locale = NonEmptyEnv("LANG");
    if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 ||
        std::strncmp(locale, "C.", 2) == 0)
        return std::string();

    std::string name = locale;
    if (const char* list = NonEmptyEnv("LANGUAGE")) {
        std::string languages = list;
        size_t start = languages.find_first_not_of(':');
        if (start != std::string::npos)
            name = languages.substr(start, languages.find(':', start) - start);
    }
    return name.substr(0, name.find_first_of("_.@"));
}

// Creates the folder and every missing parent; false when one cannot be made.
bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// The player's files live in $XDG_DATA_HOME/zindle, by default
// ~/.local/share/zindle. Relative settings are ignored, as the XDG rules say.
std::string DataFolderFromEnvironment()
{
    const char* dataHome = NonEmptyEnv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/zindle";
    const char* home = NonEmptyEnv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/zindle";
    return std::string();
}

} // namespace

std::string GetDocumentsDir()
{
    static std::mutex lock;
    static std::string cached;
    std::lock_guard<std::mutex> guard(lock);
    if (cached.empty()) {
        std::string folder = DataFolderFromEnvironment();
        if (!folder.empty() && MakeFolders(folder))
            cached = folder + "/";
    }
    return cached;
}

double GetCurrentAbsoluteTime()
{
    if (double (*source)() = sTimeSourceForTests.load())
        return source();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SetAbsoluteTimeSourceForTests(double (*source)())
{
    sTimeSourceForTests = source;
}

UI_ORIENTATION GetStartupOrientation()
{
    return UI_ORIENTATION_LANDSCAPE_LEFT;
}

int GetPhysicalDisplayWidth()
{
    return kDisplayShortSide;
}

int GetPhysicalDisplayHeight()
{
    return kDisplayLongSide;
}

std::string GetPreferredOSLang()
{
    std::string language = LanguageFromEnvironment();
    return language.empty() ? std::string("en") : language;
}

std::string GetPreferredOSLocale()
{
    // No localisation list exists to pick from: the user's language is it.
    return GetPreferredOSLang();
}

bool OpenURL(const char* url)
{
    // Nothing is opened yet; the request is only logged.
    std::printf("openURL: %s\n", url ? url : "");
    return false;
}

void* GetGLProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

} // namespace Tando
