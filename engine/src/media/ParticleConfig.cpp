#include "media/ParticleConfig.h"

#include <algorithm>

namespace engine {
namespace {

float number(const ValueMap& map, const char* key, float fallback) {
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

Color4F colour(const ValueMap& map, const char* prefix, const Color4F& fallback) {
    const std::string p(prefix);
    return {number(map, (p + "Red").c_str(), fallback.r), number(map, (p + "Green").c_str(), fallback.g),
            number(map, (p + "Blue").c_str(), fallback.b), number(map, (p + "Alpha").c_str(), fallback.a)};
}

} // namespace

ParticleSystemQuad::Config particleConfigFromDictionary(const ValueMap& m) {
    ParticleSystemQuad::Config c;
    c.maxParticles = std::clamp(static_cast<int>(number(m, "maxParticles", static_cast<float>(c.maxParticles))), 0, kMaxParticles);
    c.duration = number(m, "duration", c.duration);
    c.emitterMode = static_cast<int>(number(m, "emitterType", static_cast<float>(c.emitterMode)));
    c.angle = number(m, "angle", c.angle);
    c.angleVariance = number(m, "angleVariance", c.angleVariance);
    c.life = number(m, "particleLifespan", c.life);
    c.lifeVariance = number(m, "particleLifespanVariance", c.lifeVariance);
    c.speed = number(m, "speed", c.speed);
    c.speedVariance = number(m, "speedVariance", c.speedVariance);
    c.gravity = Vec2(number(m, "gravityx", c.gravity.x), number(m, "gravityy", c.gravity.y));
    c.radialAccel = number(m, "radialAcceleration", c.radialAccel);
    c.radialAccelVariance = number(m, "radialAccelVariance", c.radialAccelVariance);
    c.tangentialAccel = number(m, "tangentialAcceleration", c.tangentialAccel);
    c.tangentialAccelVariance = number(m, "tangentialAccelVariance", c.tangentialAccelVariance);
    c.startRadius = number(m, "maxRadius", c.startRadius);
    c.startRadiusVariance = number(m, "maxRadiusVariance", c.startRadiusVariance);
    c.endRadius = number(m, "minRadius", c.endRadius);
    c.endRadiusVariance = number(m, "minRadiusVariance", c.endRadiusVariance);
    c.rotatePerSecond = number(m, "rotatePerSecond", c.rotatePerSecond);
    c.rotatePerSecondVariance = number(m, "rotatePerSecondVariance", c.rotatePerSecondVariance);
    c.startSize = number(m, "startParticleSize", c.startSize);
    c.startSizeVariance = number(m, "startParticleSizeVariance", c.startSizeVariance);
    c.endSize = number(m, "finishParticleSize", c.endSize);
    c.endSizeVariance = number(m, "finishParticleSizeVariance", c.endSizeVariance);
    c.startSpin = number(m, "rotationStart", c.startSpin);
    c.startSpinVariance = number(m, "rotationStartVariance", c.startSpinVariance);
    c.endSpin = number(m, "rotationEnd", c.endSpin);
    c.endSpinVariance = number(m, "rotationEndVariance", c.endSpinVariance);
    c.startColor = colour(m, "startColor", c.startColor);
    c.startColorVariance = colour(m, "startColorVariance", c.startColorVariance);
    c.endColor = colour(m, "finishColor", c.endColor);
    c.endColorVariance = colour(m, "finishColorVariance", c.endColorVariance);
    c.sourcePosition = Vec2(number(m, "sourcePositionx", c.sourcePosition.x), number(m, "sourcePositiony", c.sourcePosition.y));
    c.positionVariance = Vec2(number(m, "sourcePositionVariancex", c.positionVariance.x),
                              number(m, "sourcePositionVariancey", c.positionVariance.y));
    c.blend.src = static_cast<uint32_t>(number(m, "blendFuncSource", static_cast<float>(c.blend.src)));
    c.blend.dst = static_cast<uint32_t>(number(m, "blendFuncDestination", static_cast<float>(c.blend.dst)));
    // As many particles per second as live at once over one lifespan.
    c.emissionRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : static_cast<float>(c.maxParticles);
    return c;
}

} // namespace engine
