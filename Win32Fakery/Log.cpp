/*
 * Filters a message by level, formats it, strips its trailing newlines and hands it to the
 * installed sink or to stderr. The shared state sits in function-local statics, so logging works
 * even from another file's static initialiser. One mutex guards the sink and the output; the level
 * is atomic and is checked without it.
 */
#include "Win32Fakery/Log.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace Tando {

namespace {

std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}

LogSink& Sink()
{
    static LogSink sink;
    return sink;
}

std::atomic<int>& MinLevel()
{
    // Read once, at the first use; the variable only has to exist, whatever its value.
    static std::atomic<int> level{std::getenv("ZINDLE_LOG_DEBUG") ? 0 : 1};
    return level;
}

// Timestamps count from the first message or the first call here, whichever
// comes first; main() logs at start so this is effectively process start.
double SecondsSinceStart()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

char LevelLetter(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return 'D';
    case LogLevel::Info: return 'I';
    case LogLevel::Warning: return 'W';
    case LogLevel::Error: return 'E';
    }
    return '?';
}

} // namespace

void Log(LogLevel level, const char* tag, const char* fmt, ...)
{
    if (static_cast<int>(level) < MinLevel().load(std::memory_order_relaxed))
        return;
    if (!tag)
        tag = "";
    if (!fmt)
        fmt = "";

    char small[512];
    std::vector<char> big;
    const char* text = small;
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    // The first vsnprintf uses up ap, so a second pass needs its own copy. A message of 511
    // characters fits the array with its terminator; one of 512 is formatted again into 513 bytes.
    va_copy(again, ap);
    int n = std::vsnprintf(small, sizeof(small), fmt, ap);
    va_end(ap);
    if (n >= static_cast<int>(sizeof(small))) {
        big.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, again);
        text = big.data();
    } else if (n < 0) {
        text = fmt;
        n = 0;
    }
    va_end(again);
    std::string message(text);
    while (!message.empty() && message.back() == '\n')
        message.pop_back();

    const double now = SecondsSinceStart();
    std::lock_guard<std::mutex> guard(LogLock());
    if (Sink()) {
        // The lock is held and is not recursive, so a sink must not call Log or SetLogSink.
        Sink()(level, tag, message.c_str());
        return;
    }
    std::fprintf(stderr, "%10.6f %c %s: %s\n", now, LevelLetter(level), tag, message.c_str());
}

void SetLogLevel(LogLevel level)
{
    MinLevel().store(static_cast<int>(level), std::memory_order_relaxed);
}

LogLevel GetLogLevel()
{
    return static_cast<LogLevel>(MinLevel().load(std::memory_order_relaxed));
}

void SetLogSink(LogSink sink)
{
    // Waits for a message being delivered, so the old sink is not running once this returns.
    std::lock_guard<std::mutex> guard(LogLock());
    Sink() = std::move(sink);
}

} // namespace Tando
