#pragma once

namespace engine {

// Due times within this much of the clock count as reached, so that sums of 1/60 s frames meet
// whole seconds exactly.
inline constexpr double kTimeTolerance = 1e-9;

// A float duration as the decimal it was written as: 0.2f is 0.2 s, not 0.2000000030 s, so that
// 12 frames of 1/60 s reach it.
double secondsFromFloat(float seconds);

// A duration the caller passed, or 0 with one log line when it is negative or not a number.
float checkedDuration(float seconds, const char* what);

} // namespace engine
