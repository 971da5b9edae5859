#pragma once

// Records this program's fsync and rename calls in order, so a test can see
// that a new file is synced before it is renamed into place and its folder
// after. Include in exactly one source of a test program: it defines both
// functions, which then stand in for the C library's in the whole program
// and hand every call on to them.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>
#include <vector>

namespace FileSyncTrace {

struct Log {
    std::mutex mLock;
    bool mOn = false;
    std::vector<std::string> mEvents;
};

inline Log& TheLog()
{
    static Log log;
    return log;
}

inline void Note(const std::string& event)
{
    Log& log = TheLog();
    std::lock_guard<std::mutex> guard(log.mLock);
    if (log.mOn)
        log.mEvents.push_back(event);
}

inline std::string PathOf(int fd)
{
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    return n < 0 ? std::string("?") : std::string(path, static_cast<size_t>(n));
}

// Records from construction to destruction; Events() gives "fsync <path>"
// and "rename <from> <to>" lines with the paths as the calls named them
// (fsync's as the kernel resolves the descriptor).
class Recording {
public:
    Recording()
    {
        std::lock_guard<std::mutex> guard(TheLog().mLock);
        TheLog().mEvents.clear();
        TheLog().mOn = true;
    }
    ~Recording()
    {
        std::lock_guard<std::mutex> guard(TheLog().mLock);
        TheLog().mOn = false;
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    std::vector<std::string> Events() const
    {
        std::lock_guard<std::mutex> guard(TheLog().mLock);
        return TheLog().mEvents;
    }
};

} // namespace FileSyncTrace

extern "C" int fsync(int fd)
{
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    FileSyncTrace::Note("fsync " + FileSyncTrace::PathOf(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    using Fn = int (*)(const char*, const char*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
    FileSyncTrace::Note(std::string("rename ") + from + " " + to);
    return real(from, to);
}
