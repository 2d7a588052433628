/*
 * Turns a printf-style call into one line and sends it to the console, the file and the listeners.
 * The log calls build the text with format() and pass it to emit(), which strips trailing line
 * breaks and writes under the mutex, then calls the listeners once it is released. The settings
 * live in a single LogState, and the functions in the logging namespace change it under the same
 * mutex.
 */
#include "engine/base/Log.hpp"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
    logging::ConsoleFilter consoleFilter;
    int nextListenerId = 1;
    std::map<int, logging::Listener> listeners;
};

LogState& state()
{
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState s;
    return s;
}

void emit(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    LogState& s = state();
    std::vector<logging::Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Quiet is tested first, so the filter is not called while the console is silent. The file
        // write below does not depend on either.
        if (!s.quiet && (!s.consoleFilter || s.consoleFilter(line))) std::fprintf(stderr, "%s\n", line.c_str());
        if (s.file) {
            std::fprintf(s.file, "%s\n", line.c_str());
            // Flushed line by line, so what was logged is already out of the buffer if the program
            // ends abruptly.
            std::fflush(s.file);
        }
        for (auto& [id, listener] : s.listeners) listeners.push_back(listener);
    }
    // Outside the lock: a listener may log or remove itself.
    for (auto& listener : listeners) listener(line);
}

std::string format(const char* fmt, va_list args)
{
    va_list copy;
    // The measuring call uses up its argument list, so it gets a copy and args stays fresh for the
    // second call.
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (size < 0) return fmt;
    // One extra byte for the terminator that vsnprintf writes: "abc" needs a buffer of 4, and the
    // resize below brings it back to 3.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    text.resize(static_cast<size_t>(size));
    return text;
}
} // namespace

void logv(const char* fmt, va_list args) { emit(format(fmt, args)); }

void log(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    logv(fmt, args);
    va_end(args);
}

void logTagged(const char* tag, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    emit(std::string(tag) + ": " + text);
}

namespace logging {
bool setLogFile(const std::string& path)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so a new path that cannot be opened leaves file logging off.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

void setQuiet(bool quiet)
{
    std::lock_guard lock(state().mutex);
    state().quiet = quiet;
}

void setConsoleFilter(ConsoleFilter shows)
{
    std::lock_guard lock(state().mutex);
    state().consoleFilter = std::move(shows);
}

int addListener(Listener listener)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextListenerId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void removeListener(int id)
{
    std::lock_guard lock(state().mutex);
    state().listeners.erase(id);
}
} // namespace logging

} // namespace engine
