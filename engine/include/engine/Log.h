#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

struct LogLine {
    LogPriority priority;
    std::string tag;
    std::string message;
};

// Writes one line to stderr and to every registered sink.
void log(LogPriority priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

using LogSink = std::function<void(const LogLine&)>;
int addLogSink(LogSink sink);   // returns an id for removeLogSink
void removeLogSink(int id);
// Lines are still delivered to sinks while stderr is quiet (tests keep their output short).
void setLogToStderr(bool enabled);

} // namespace engine
