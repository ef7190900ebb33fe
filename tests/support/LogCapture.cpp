/*
 * Registers a log sink for the object's lifetime and searches the lines it gathered.
 */
#include "LogCapture.h"

LogCapture::LogCapture() {
    engine::setLogToStderr(false);
    sinkId_ = engine::addLogSink([this](const engine::LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    // The sink holds `this`, so it must go before `lines_` is destroyed.
    engine::removeLogSink(sinkId_);
    engine::setLogToStderr(true);
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.message.find(text) != std::string::npos) ++n;
    }
    return n;
}
