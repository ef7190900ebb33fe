#pragma once

#include "engine/ParticleSystem.h"
#include "engine/Value.h"

namespace engine {

inline constexpr int kParticleModeGravity = 0;
inline constexpr int kParticleModeRadius = 1;
// An end size of -1 keeps each particle at its start size.
inline constexpr float kParticleSizeOfStart = -1;
// An end radius of -1 keeps each particle at its start radius.
inline constexpr float kParticleRadiusOfStart = -1;
// Quads are indexed with 16 bits.
inline constexpr int kMaxParticles = 65536 / 4 - 1;

// The emitter of a particle-description dictionary; absent keys keep the defaults.
ParticleSystemQuad::Config particleConfigFromDictionary(const ValueMap& description);

} // namespace engine
