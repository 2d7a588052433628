// Log: the one printf-style log call of the program. Every line goes to stderr (unless quiet, or
// kept off it by the console filter), to the log file when one is set, and to the listeners (the
// drive file waits on log lines through them): what the console shows never narrows what they see.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, va_list args);
// A line with a tag, as the phone's debug log prints it ("libSoundEngine: ...").
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

namespace logging {
// Also append every line to this file (empty path: stop).
bool setLogFile(const std::string& path);
// Silence stderr (tests that produce many lines); listeners and the file still get every line.
void setQuiet(bool quiet);
// Which lines reach stderr; empty (the default): every line. Called under the log's lock, from
// the thread that logs: it must not log.
using ConsoleFilter = std::function<bool(const std::string& line)>;
void setConsoleFilter(ConsoleFilter shows);
using Listener = std::function<void(const std::string& line)>;
int addListener(Listener listener);
void removeListener(int id);
} // namespace logging

} // namespace engine
