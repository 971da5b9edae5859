#pragma once

// Collects logged messages while it lives, one "message\n" per call, so tests
// can check the exact texts without the console's time and level prefix.
// Debug messages are collected too.

#include "Win32Fakery/Log.h"

#include <memory>
#include <mutex>
#include <string>

namespace TandoTest {

class LogCapture {
public:
    LogCapture()
        : mOldLevel(Tando::GetLogLevel())
    {
        Tando::SetLogLevel(Tando::LogLevel::Debug);
        Tando::SetLogSink([this](Tando::LogLevel level, const char*, const char* message) {
            std::lock_guard<std::mutex> guard(mLock);
            mText += message;
            mText += '\n';
            if (level == Tando::LogLevel::Error) {
                mErrors += message;
                mErrors += '\n';
            }
        });
    }

    ~LogCapture()
    {
        Tando::SetLogSink({});
        Tando::SetLogLevel(mOldLevel);
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // What was logged since the last call.
    std::string Take()
    {
        std::lock_guard<std::mutex> guard(mLock);
        std::string text;
        text.swap(mText);
        return text;
    }

    // The messages logged at error level since the last call.
    std::string TakeErrors()
    {
        std::lock_guard<std::mutex> guard(mLock);
        std::string text;
        text.swap(mErrors);
        return text;
    }

private:
    Tando::LogLevel mOldLevel;
    std::mutex mLock;
    std::string mText;
    std::string mErrors;
};

// One capture at a time, started and taken like gtest's CaptureStdout and
// GetCapturedStdout.
inline std::unique_ptr<LogCapture>& CurrentLogCapture()
{
    static std::unique_ptr<LogCapture> capture;
    return capture;
}

inline void CaptureLog()
{
    CurrentLogCapture().reset();
    CurrentLogCapture() = std::make_unique<LogCapture>();
}

inline std::string GetCapturedLog()
{
    std::string text = CurrentLogCapture() ? CurrentLogCapture()->Take() : std::string();
    CurrentLogCapture().reset();
    return text;
}

} // namespace TandoTest
