#pragma once

// Counts the replacements of one file by any process: each atomic write ends
// in a rename onto its name, which its folder's inotify watch reports. The
// folder must exist when the counter is made.

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

class ReplacementCounter {
public:
    explicit ReplacementCounter(const std::string& path)
    {
        size_t slash = path.rfind('/');
        mName = path.substr(slash + 1);
        mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (mFd >= 0)
            // Moves out are watched too: they give each move its own cookie,
            // without which the kernel merges successive replacements that
            // were not read in between into one event.
            mWatch = inotify_add_watch(mFd, path.substr(0, slash).c_str(), IN_MOVED_TO | IN_MOVED_FROM);
    }
    ~ReplacementCounter()
    {
        if (mFd >= 0)
            close(mFd);
    }
    ReplacementCounter(const ReplacementCounter&) = delete;
    ReplacementCounter& operator=(const ReplacementCounter&) = delete;

    bool Ok() const { return mFd >= 0 && mWatch >= 0; }
    // Replacements since the last call.
    int Take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            ssize_t got = read(mFd, buffer, sizeof buffer);
            if (got <= 0)
                return count;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && mName == event->name)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    std::string mName;
    int mFd = -1;
    int mWatch = -1;
};
