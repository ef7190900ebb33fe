#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"

// Collects every log line written while it lives; stderr stays quiet meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<engine::LogLine>& lines() const { return lines_; }
    // Lines whose message contains `text`.
    int count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear() { lines_.clear(); }

private:
    std::vector<engine::LogLine> lines_;
    int sinkId_ = 0;
};
