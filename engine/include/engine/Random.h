#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace engine {

// A uniform 32-bit draw: the C library's arc4random unless a seed was set.
uint32_t random32();
// Switch to a deterministic generator (tests, --seed).
void seedRandom(uint64_t seed);
// Back to arc4random.
void useSystemRandom();
// Tests: the next draws return these values in order, then the source goes on as before.
// Seeding or going back to the system source drops what is left.
void scriptRandom(std::initializer_list<uint32_t> values);
size_t scriptedRandomLeft();

} // namespace engine
