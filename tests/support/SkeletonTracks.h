#pragma once

#include <string>

namespace engine {
class SkeletonAnimation;
}

// What a skeleton's tracks hold, in one line for game tests: each non-empty track as
// "track: current" with " (loop)" for a looping entry, then " -> " and the queued entries,
// tracks joined by "; ". For example "0: Idle (loop); 1: Tap -> Idle". Empty tracks give "".
std::string describeTracks(const engine::SkeletonAnimation* skeleton);
