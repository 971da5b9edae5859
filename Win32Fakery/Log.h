#pragma once

// The one diagnostic call. Every message goes to the console (stderr) as
//   "<seconds since start> <level letter> <tag>: <message>"
// so start-up and shutdown can be timed from the log. Tests may install a sink
// to capture messages instead.

#include <functional>

namespace Tando {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Formats like printf and writes one line (a trailing newline is added when the
// message lacks one). Messages below the minimum level are dropped.
void Log(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Messages below `level` are dropped; Info by default, Debug when the
// environment variable ZINDLE_LOG_DEBUG is set.
void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();

// Receives each message (without its trailing newline) instead of the console;
// an empty function restores the console. Called under the log's lock.
using LogSink = std::function<void(LogLevel level, const char* tag, const char* message)>;
void SetLogSink(LogSink sink);

} // namespace Tando
