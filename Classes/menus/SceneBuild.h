#pragma once

#include "engine/Math.h"

#include "kit/Globals.h"

namespace engine {
class Node;
class ParticleSystemQuad;
class SkeletonAnimation;
class Sprite;
}

// A design point of the menus' tables placed on the screen, and the two scales of the design
// scale: full-screen pictures take (sx, sy), round things the mean on both axes.
inline engine::Vec2 at(const DesignScale& scale, engine::Vec2 design) { return scale.point(design.x, design.y); }
inline engine::Vec2 fullScale(const DesignScale& scale) { return {scale.sx, scale.sy}; }
inline engine::Vec2 uniformScale(const DesignScale& scale) { return {scale.mean(), scale.mean()}; }

// Builders for the menus' scenery. Each places the new node at `at` with the scale (x, y),
// adds it to `parent` at z-order `z` and returns it; a file that cannot be loaded has already
// been logged by the engine, and the screen goes on without that node (null).
engine::Sprite* addScaledSprite(engine::Node* parent, const char* file, engine::Vec2 at, int z, engine::Vec2 scale);
engine::SkeletonAnimation* addScaledSkeleton(engine::Node* parent, const char* json, const char* atlas,
                                             engine::Vec2 at, int z, engine::Vec2 scale);
engine::ParticleSystemQuad* addScaledParticles(engine::Node* parent, const char* file, engine::Vec2 at, int z,
                                               engine::Vec2 scale);
