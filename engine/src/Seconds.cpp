/*
 * Turns caller-supplied float durations into clean values for the clock.
 */
#include "Seconds.h"

#include <charconv>
#include <cmath>

#include "engine/Log.h"

namespace engine {

double secondsFromFloat(float seconds) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    // Stays as the result if parsing fails, since from_chars then leaves it untouched.
    double value = seconds;
    std::from_chars(text, written.ptr, value);
    return value;
}

float checkedDuration(float seconds, const char* what) {
    // NaN needs its own test because comparing it with 0 yields false.
    if (std::isnan(seconds) || seconds < 0) {
        log(LogPriority::Warn, "engine", "%s: invalid duration %f, using 0", what, static_cast<double>(seconds));
        return 0;
    }
    return seconds;
}

} // namespace engine
