#pragma once

#include <cmath>
#include <cstdint>

// The host's clock: 60 ticks a second, and a duration of S seconds lasts round(S x 60) ticks.
constexpr int kTicksPerSecond = 60;
constexpr double kTickSeconds = 1.0 / kTicksPerSecond;
// Longer than any road through the game: a duration beyond it is taken for a mistake, not
// played for ever.
constexpr double kLongestDuration = 24 * 60 * 60;

// False for a negative, non-finite or longer-than-a-day duration.
inline bool durationTicks(double seconds, int64_t& ticks) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kLongestDuration) return false;
    ticks = std::llround(seconds * kTicksPerSecond);
    return true;
}
