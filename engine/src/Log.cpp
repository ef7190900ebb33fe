/*
 * Formats a message once and hands it to stderr and to the registered sinks. The sink list, the
 * next id and the stderr switch live in one function-local static guarded by its mutex, so logging
 * works from the first call, even during static initialisation.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}

char priorityLetter(LogPriority p) {
    switch (p) {
    case LogPriority::Verbose: return 'V';
    case LogPriority::Debug: return 'D';
    case LogPriority::Info: return 'I';
    case LogPriority::Warn: return 'W';
    case LogPriority::Error: return 'E';
    }
    return '?';
}

} // namespace

void log(LogPriority priority, const char* tag, const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the message to fit: at most 2047 characters and the terminating zero.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    const LogLine line{priority, tag ? tag : "", buffer};
    std::vector<LogSink> sinks;
    bool toStderr = false;
    {
        LogState& s = state();
        std::lock_guard lock(s.mutex);
        // Sinks are copied under the lock and called after it is released. A sink may therefore
        // log or change the sink list itself without deadlocking on the non-recursive mutex, but
        // one removed meanwhile can still get this line.
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
        toStderr = s.toStderr;
    }
    if (toStderr) std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), line.tag.c_str(), buffer);
    for (auto& sink : sinks) sink(line);
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

} // namespace engine
