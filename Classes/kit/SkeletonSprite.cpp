/*
 * Creates sprites as children of a skeleton and moves them along with one of its bones. The
 * file-based create loads the texture, sets up the sprite, stores the skeleton and schedules
 * updates, and only then adds the sprite to the skeleton. AttachBone picks the bone afterwards;
 * until it succeeds, update changes nothing. The bone's world values serve directly as the
 * sprite's position, which relies on the skeleton being the sprite's parent.
 */
#include "kit/SkeletonSprite.h"

#include <new>

#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

template <class... Args>
SkeletonSprite* createOnSkeleton(SkeletonAnimation* skeleton, Args&&... args) {
    auto* sprite = new (std::nothrow) SkeletonSprite();
    if (!sprite) return nullptr;
    // attachTo refuses a null skeleton inside this call, so the addChild below is reached only
    // with a valid one. A failed sprite is not yet in the autorelease pool and has to be deleted
    // by hand.
    if (!sprite->initWithFile(std::forward<Args>(args)..., skeleton)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    skeleton->addChild(sprite);
    return sprite;
}

Texture2D* loadTexture(const std::string& file) {
    if (file.empty()) {
        log(LogPriority::Error, "SkeletonSprite", "Invalid filename for sprite");
        return nullptr;
    }
    return TextureCache::getInstance()->addImage(file);
}

} // namespace

SkeletonSprite* SkeletonSprite::create(const std::string& file, SkeletonAnimation* skeleton) {
    return createOnSkeleton(skeleton, file);
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, const Rect& rect, SkeletonAnimation* skeleton) {
    return createOnSkeleton(skeleton, file, rect);
}

// Such a sprite has no skeleton, so AttachBone finds nothing until one of the initWithFile
// overloads has succeeded.
SkeletonSprite* SkeletonSprite::create() {
    return createAutoreleased<SkeletonSprite>();
}

bool SkeletonSprite::attachTo(SkeletonAnimation* skeleton) {
    if (!skeleton) {
        log(LogPriority::Error, "SkeletonSprite", "no skeleton to ride on");
        return false;
    }
    skeleton_ = skeleton;
    scheduleUpdate();
    return true;
}

bool SkeletonSprite::initWithFile(const std::string& file, SkeletonAnimation* skeleton) {
    Texture2D* texture = loadTexture(file);
    if (!texture) return false;
    const Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height)) && attachTo(skeleton);
}

bool SkeletonSprite::initWithFile(const std::string& file, const Rect& rect, SkeletonAnimation* skeleton) {
    Texture2D* texture = loadTexture(file);
    return texture && initWithTexture(texture, rect) && attachTo(skeleton);
}

void SkeletonSprite::AttachBone(const char* name) {
    // The old bone is dropped before the lookup, so after a failed call the sprite stays where the
    // last update put it instead of following the former bone.
    bone_ = nullptr;
    boneName_.clear();
    SkeletonBone* bone = (name && skeleton_) ? skeleton_->findBone(name) : nullptr;
    if (!bone) {
        log(LogPriority::Error, "SkeletonSprite", "Argument must be non-NULL, Can not find Bone");
        return;
    }
    bone_ = bone;
    boneName_ = name;
}

void SkeletonSprite::AttachBone(const char* name, float offsetX, float offsetY) {
    AttachBone(name);
    SetOffsetPosition(offsetX, offsetY);
}

void SkeletonSprite::AttachBone(const char* name, float offsetX, float offsetY, float offsetScaleX, float offsetScaleY,
                                float offsetRotation) {
    AttachBone(name, offsetX, offsetY);
    offsetScaleX_ = offsetScaleX;
    offsetScaleY_ = offsetScaleY;
    offsetRotation_ = offsetRotation;
}

void SkeletonSprite::update(float) {
    if (!bone_) return;
    if (updateScaling_) {
        // Scale offsets are added, not multiplied: a bone at 1.5 with an offset of -0.5 gives 1.0,
        // and an offset of 0 keeps the bone's own scale.
        setScaleX(bone_->getWorldScaleX() + offsetScaleX_);
        setScaleY(bone_->getWorldScaleY() + offsetScaleY_);
    }
    // The skeleton turns counter-clockwise, the engine clockwise.
    if (updateRotation_) setRotation(offsetRotation_ - bone_->getAppliedRotation());
    if (updatePosition_) setPosition(bone_->worldX + offsetX_, bone_->worldY + offsetY_);
}
