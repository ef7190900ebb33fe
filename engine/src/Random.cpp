#include "engine/Random.h"

#include <cstdlib>
#include <optional>
#include <random>

namespace engine {
namespace {
std::optional<std::mt19937>& seeded() {
    static std::optional<std::mt19937> generator;
    return generator;
}
} // namespace

uint32_t random32() {
    auto& generator = seeded();
    if (generator) return static_cast<uint32_t>((*generator)());
    return arc4random();
}

void seedRandom(uint64_t seed) { seeded().emplace(static_cast<std::mt19937::result_type>(seed)); }

void useSystemRandom() { seeded().reset(); }

} // namespace engine
