#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Every target reads its input as text or bytes through these, and keeps the engine's log quiet
// so a run measures the readers and not the console.
inline std::string_view fuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void quietFuzzLog();
