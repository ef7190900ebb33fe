#pragma once

#include <cstdint>

namespace engine {

// A uniform 32-bit draw: the C library's arc4random unless a seed was set.
uint32_t random32();
// Switch to a deterministic generator (tests, --seed).
void seedRandom(uint64_t seed);
// Back to arc4random.
void useSystemRandom();

} // namespace engine
