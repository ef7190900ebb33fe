/*
 * Translates a particle-description dictionary into the emitter Config that ParticleSystemQuad
 * runs on. Tables pair dictionary keys with Config members, and one loop per table copies the
 * values over the defaults. Counts and codes are clamped on the way, because array sizes, index
 * widths and mode tests rely on their ranges; the emission rate is derived last.
 */
#include "media/ParticleConfig.h"

#include <string>

namespace engine {
namespace {

using Config = ParticleSystemQuad::Config;

// Ties a key to a float member through a pointer to member, so supporting another plain number
// takes one more row and no new code.
struct NumberKey {
    const char* key;
    float Config::*field;
};

// The emitter's numbers, one row per key of the description.
constexpr NumberKey kNumberKeys[] = {
    {"duration", &Config::duration},
    {"angle", &Config::angle},
    {"angleVariance", &Config::angleVariance},
    {"particleLifespan", &Config::life},
    {"particleLifespanVariance", &Config::lifeVariance},
    {"speed", &Config::speed},
    {"speedVariance", &Config::speedVariance},
    {"radialAcceleration", &Config::radialAccel},
    {"radialAccelVariance", &Config::radialAccelVariance},
    {"tangentialAcceleration", &Config::tangentialAccel},
    {"tangentialAccelVariance", &Config::tangentialAccelVariance},
    {"maxRadius", &Config::startRadius},
    {"maxRadiusVariance", &Config::startRadiusVariance},
    {"minRadius", &Config::endRadius},
    {"minRadiusVariance", &Config::endRadiusVariance},
    {"rotatePerSecond", &Config::rotatePerSecond},
    {"rotatePerSecondVariance", &Config::rotatePerSecondVariance},
    {"startParticleSize", &Config::startSize},
    {"startParticleSizeVariance", &Config::startSizeVariance},
    {"finishParticleSize", &Config::endSize},
    {"finishParticleSizeVariance", &Config::endSizeVariance},
    {"rotationStart", &Config::startSpin},
    {"rotationStartVariance", &Config::startSpinVariance},
    {"rotationEnd", &Config::endSpin},
    {"rotationEndVariance", &Config::endSpinVariance},
};

struct PointKey {
    const char* prefix;   // the key with "x" or "y" after it
    Vec2 Config::*field;
};

constexpr PointKey kPointKeys[] = {
    {"gravity", &Config::gravity},
    {"sourcePosition", &Config::sourcePosition},
    {"sourcePositionVariance", &Config::positionVariance},
};

struct ColourKey {
    const char* prefix;   // the key with "Red", "Green", "Blue" or "Alpha" after it
    Color4F Config::*field;
};

constexpr ColourKey kColourKeys[] = {
    {"startColor", &Config::startColor},
    {"startColorVariance", &Config::startColorVariance},
    {"finishColor", &Config::endColor},
    {"finishColorVariance", &Config::endColorVariance},
};

// Looks a key up and converts it to float; the fallback is returned only when the key is absent.
float number(const ValueMap& map, const std::string& key, float fallback) {
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

// A count or code of the description, kept inside [low, high] (not-a-number gives low).
int wholeNumber(const ValueMap& map, const char* key, int fallback, int low, int high) {
    const float value = number(map, key, static_cast<float>(fallback));
    // Written as a negated >= because a comparison with not-a-number is false, which sends that
    // value to low as well.
    if (!(value >= static_cast<float>(low))) return low;
    // The bound is tested before the cast, since converting a float that does not fit an int is
    // undefined. The cast drops the fraction: 12.7 gives 12.
    return value > static_cast<float>(high) ? high : static_cast<int>(value);
}

// Upper limit for the two blend factors read below.
constexpr int kMaxGlEnum = 0xFFFF;

} // namespace

Config particleConfigFromDictionary(const ValueMap& m) {
    Config c;
    // The member's own default goes in as the fallback, so a missing key writes back what was
    // there.
    for (const NumberKey& row : kNumberKeys) c.*row.field = number(m, row.key, c.*row.field);
    for (const PointKey& row : kPointKeys) {
        Vec2& point = c.*row.field;
        const std::string prefix(row.prefix);
        // Both coordinates are read before the assignment, so each falls back to its own default.
        // For the row "gravity" the keys are "gravityx" and "gravityy".
        point = Vec2(number(m, prefix + "x", point.x), number(m, prefix + "y", point.y));
    }
    // Channels are copied without clamping here; varyColour limits them to 0..1 when a particle is
    // born.
    for (const ColourKey& row : kColourKeys) {
        Color4F& colour = c.*row.field;
        const std::string prefix(row.prefix);
        colour = {number(m, prefix + "Red", colour.r), number(m, prefix + "Green", colour.g),
                  number(m, prefix + "Blue", colour.b), number(m, prefix + "Alpha", colour.a)};
    }
    // The ceiling keeps quad indices within 16 bits: a description asking for 20000 particles gets
    // 16383. This must precede the emission rate, which divides the clamped count: 100 particles
    // living 2 seconds give 50 per second.
    c.maxParticles = wholeNumber(m, "maxParticles", c.maxParticles, 0, kMaxParticles);
    // Clamping leaves just the two known modes, so a code of 5 becomes the radius mode.
    c.emitterMode = wholeNumber(m, "emitterType", c.emitterMode, kParticleModeGravity, kParticleModeRadius);
    c.blend.src = static_cast<uint32_t>(wholeNumber(m, "blendFuncSource", static_cast<int>(c.blend.src), 0, kMaxGlEnum));
    c.blend.dst = static_cast<uint32_t>(wholeNumber(m, "blendFuncDestination", static_cast<int>(c.blend.dst), 0, kMaxGlEnum));
    // As many particles per second as live at once over one lifespan.
    c.emissionRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : static_cast<float>(c.maxParticles);
    return c;
}

} // namespace engine
