/*
 * Serves 32-bit random numbers from the first source that has one: scripted values, then a seeded
 * generator, then the system's. Switching to a seed or back to the system drops leftover scripted
 * values.
 */
#include "engine/Random.h"

#include <cstdlib>
#include <deque>
#include <optional>
#include <random>

namespace engine {
namespace {
std::optional<std::mt19937>& seeded() {
    static std::optional<std::mt19937> generator;
    return generator;
}

std::deque<uint32_t>& scripted() {
    static std::deque<uint32_t> values;
    return values;
}
} // namespace

uint32_t random32() {
    auto& queue = scripted();
    if (!queue.empty()) {
        // Scripted values come out once each, in the order given, without advancing the seeded
        // generator.
        const uint32_t value = queue.front();
        queue.pop_front();
        return value;
    }
    auto& generator = seeded();
    if (generator) return static_cast<uint32_t>((*generator)());
    return arc4random();
}

void seedRandom(uint64_t seed) {
    scripted().clear();
    seeded().emplace(static_cast<std::mt19937::result_type>(seed));
}

void useSystemRandom() {
    scripted().clear();
    seeded().reset();
}

void scriptRandom(std::initializer_list<uint32_t> values) {
    // Appends, so successive calls queue up behind values not yet used.
    scripted().insert(scripted().end(), values.begin(), values.end());
}

size_t scriptedRandomLeft() { return scripted().size(); }

} // namespace engine
