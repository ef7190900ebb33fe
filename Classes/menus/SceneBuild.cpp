/*
 * Creates a sprite, skeleton or particle system from its files and puts it under a parent in one
 * step. The three builders pass the fresh node straight to one template, so position, scale and
 * null handling are the same for each kind.
 */
#include "menus/SceneBuild.h"

#include "engine/ParticleSystem.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"

namespace {

template <class T>
T* place(engine::Node* parent, T* node, engine::Vec2 at, int z, engine::Vec2 scale) {
    // A failed load ends here with the parent untouched; callers must test the result.
    if (!node) return nullptr;
    node->setPosition(at);
    node->setScale(scale.x, scale.y);
    parent->addChild(node, z);
    return node;
}

} // namespace

engine::Sprite* addScaledSprite(engine::Node* parent, const char* file, engine::Vec2 at, int z, engine::Vec2 scale) {
    return place(parent, engine::Sprite::create(file), at, z, scale);
}

engine::SkeletonAnimation* addScaledSkeleton(engine::Node* parent, const char* json, const char* atlas,
                                             engine::Vec2 at, int z, engine::Vec2 scale) {
    return place(parent, engine::SkeletonAnimation::createWithFile(json, atlas, 1.0f), at, z, scale);
}

engine::ParticleSystemQuad* addScaledParticles(engine::Node* parent, const char* file, engine::Vec2 at, int z,
                                               engine::Vec2 scale) {
    return place(parent, engine::ParticleSystemQuad::create(file), at, z, scale);
}
