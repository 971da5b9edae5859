// The platform functions of the core that need no window system: the data
// folders, the version, the locale from the environment, the display class
// and the clock, over POSIX. The GL contexts, the screen saver and the text
// field are the registered platform back end's (PlatformBackend.h). URLs are
// only logged.

#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/PlatformBackend.h"
#include "TandoAppFramework/Widgets/TextField.h"
#include "Win32Fakery/Win32Emulation.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Tando {

namespace {

// The program's version; keep it equal to the project version in CMakeLists.txt.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionPatch = 0;
constexpr wchar_t kShortVersion[] = L"1.0.0";

std::mutex sResourceDirLock;
std::string sResourceDir;       // "" until worked out
std::string sResourceDirOption; // the --data option; "" when not given

std::atomic<double (*)()> sTimeSource{nullptr};

// The display class is 1024 x 768 landscape; in portrait terms the display
// is 768 wide and 1024 high.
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
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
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

// The absolute form of an existing folder, ending in '/'; "" when it is not one.
std::string ExistingFolder(const std::string& path)
{
    char resolved[PATH_MAX];
    struct stat info;
    if (path.empty() || !realpath(path.c_str(), resolved) || stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode))
        return std::string();
    std::string folder = resolved;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The folder the executable lies in, without the trailing '/'.
std::string ExecutableFolder()
{
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::string();
    std::string path(self, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/'));
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A language code is only ever a folder name: anything but letters, digits,
// '-' and '_' would reach outside the resource folder.
bool IsPlainLanguageCode(const std::string& code)
{
    if (code.empty())
        return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// The platform's localised lookup: the language's .lproj folder first, then
// the unlocalised copy.
std::string FindLocalised(const std::string& root, const std::string& folder, const std::string& file,
                          const std::string& language)
{
    std::string base = folder.empty() ? root : root + folder + "/";
    if (IsPlainLanguageCode(language)) {
        std::string localised = base + language + ".lproj/" + file;
        if (Exists(localised))
            return localised;
    }
    std::string plain = base + file;
    return Exists(plain) ? plain : std::string();
}

} // namespace

std::string GetResourceDir()
{
    std::lock_guard<std::mutex> guard(sResourceDirLock);
    if (sResourceDir.empty()) {
        std::string chosen = sResourceDirOption;
        if (chosen.empty())
            if (const char* data = NonEmptyEnv("ZINDLE_DATA"))
                chosen = data;
        if (chosen.empty()) {
            std::string folder = ExecutableFolder();
            if (!folder.empty())
                chosen = folder + "/data";
        }
        sResourceDir = ExistingFolder(chosen);
    }
    return sResourceDir;
}

std::string GetResourceDir(const std::string& name)
{
    std::string root = GetResourceDir();
    if (root.empty())
        return std::string();

    // Split at the earlier of the last backslash and the last slash.
    size_t backslash = name.rfind('\\');
    size_t slash = name.rfind('/');
    size_t split = backslash < slash ? backslash : slash;
    std::string folder;
    std::string file = name;
    if (split != std::string::npos && split > 0) {
        folder = name.substr(0, split);
        file = name.substr(split + 1);
    }

    // The application keeps the user's language from its Init; without an
    // application only English is looked for.
    std::string language = gTandoAppBase ? gTandoAppBase->mLanguageCode : std::string("en");
    std::string found = FindLocalised(root, folder, file, language);
    if (found.empty())
        found = FindLocalised(root, folder, file, "en");
    return found;
}

void SetResourceDirOption(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(sResourceDirLock);
    sResourceDirOption = folder;
    sResourceDir.clear();
}

int GetBundleVersionInteger()
{
    return kVersionMajor * 10000 + kVersionMinor * 100 + kVersionPatch;
}

TandoString GetBundleShortVersionString()
{
    return kShortVersion;
}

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
    if (double (*source)() = sTimeSource.load())
        return source();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double GetThreadProcessorSeconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SetAbsoluteTimeSource(double (*source)())
{
    sTimeSource = source;
    // The tick counter below runs on the same clock.
    Win32Emulation::SetTimeSource(source);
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

bool IsOpenableURL(const std::string& url)
{
    // Links come from data files: only web addresses reach the opener, and
    // nothing an opener could read as an option or a second argument.
    std::string lower;
    for (char c : url.substr(0, 8))
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    const size_t schemeEnd = lower.rfind("https://", 0) == 0 ? 8 : (lower.rfind("http://", 0) == 0 ? 7 : 0);
    if (schemeEnd == 0 || url.size() == schemeEnd)
        return false;
    for (char c : url) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

bool OpenURL(const char* url)
{
    const std::string text = url ? url : "";
    if (!IsOpenableURL(text)) {
        Tando::Log(Tando::LogLevel::Info, "Platform", "openURL refused: %s", text.c_str());
        return false;
    }
    Tando::Log(Tando::LogLevel::Info, "Platform", "openURL: %s", text.c_str());
    return PlatformBackend::Get().OpenURL(text);
}

void SetIdleTimerDisabled(bool disabled)
{
    PlatformBackend::Get().SetIdleTimerDisabled(disabled);
}

void RequestQuit()
{
    PlatformBackend::Get().RequestQuit();
}

void ReleaseFreedMemory()
{
    PlatformBackend::Get().ReleaseFreedMemory();
}

void* CreateAutoReleasePool()
{
    return nullptr;
}

void DestroyAutoReleasePool(void*) {}

void* GetMainGLContext()
{
    return PlatformBackend::Get().GetMainGLContext();
}

unsigned int GetMainFrameBuffer()
{
    return PlatformBackend::Get().GetMainFrameBuffer();
}

bool IsMainFrameBufferTurned()
{
    return PlatformBackend::Get().IsMainFrameBufferTurned();
}

void* GetCurrentGLContext()
{
    return PlatformBackend::Get().GetCurrentGLContext();
}

void SetCurrentGLContext(void* context)
{
    PlatformBackend::Get().SetCurrentGLContext(context);
}

void* CreateGLContext()
{
    return PlatformBackend::Get().CreateGLContext();
}

void DestroyGLContext(void* context)
{
    PlatformBackend::Get().DestroyGLContext(context);
}

void* GetGLProcAddress(const char* name)
{
    return PlatformBackend::Get().GetGLProcAddress(name);
}

TextField* GetSharedTextField()
{
    return PlatformBackend::Get().GetSharedTextField();
}

} // namespace Tando
