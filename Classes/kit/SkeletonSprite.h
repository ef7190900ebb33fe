/*
 * Declares a sprite that copies a bone's transform onto itself. The switches and offsets are read
 * afresh on each update, so they can be changed at any time, before or after a bone is attached.
 * Skeleton and bone are plain borrowed pointers, so the skeleton has to live as long as the sprite
 * is being updated.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace engine {
class SkeletonAnimation;
struct SkeletonBone;
}

// A sprite riding on one bone of its parent skeleton: every frame it takes the bone's position,
// rotation and scale (each switchable) plus fixed offsets.
class SkeletonSprite : public engine::Sprite {
public:
    // Adds the new sprite to the skeleton; null when the picture cannot be loaded.
    static SkeletonSprite* create(const std::string& file, engine::SkeletonAnimation* skeleton);
    // The rect selects a part of the picture; the overload without it uses the whole texture.
    static SkeletonSprite* create(const std::string& file, const engine::Rect& rect, engine::SkeletonAnimation* skeleton);
    static SkeletonSprite* create();

    // False when the picture cannot be loaded, the sprite cannot be set up or the skeleton is
    // null. Success schedules updates but chooses no bone.
    virtual bool initWithFile(const std::string& file, engine::SkeletonAnimation* skeleton);
    virtual bool initWithFile(const std::string& file, const engine::Rect& rect, engine::SkeletonAnimation* skeleton);

    void update(float dt) override;

    // A null or unknown name logs an error and leaves the sprite without a bone; the offsets are
    // kept.
    void AttachBone(const char* name);
    void AttachBone(const char* name, float offsetX, float offsetY);
    // The offsets are stored even when the bone is not found and then apply to the next one
    // attached. Pass 0, not 1, as a scale offset to keep the bone's size.
    void AttachBone(const char* name, float offsetX, float offsetY, float offsetScaleX, float offsetScaleY,
                    float offsetRotation);

    // Switching a part off leaves the sprite at its last copied value; nothing is reset.
    void CanUpdateScaling(bool on) { updateScaling_ = on; }
    void CanUpdateRotation(bool on) { updateRotation_ = on; }
    void CanUpdatePosition(bool on) { updatePosition_ = on; }
    bool GetAttachedScaling() const { return updateScaling_; }
    bool GetAttachedRotation() const { return updateRotation_; }
    bool GetAttachedPosition() const { return updatePosition_; }

    // The offset is not turned with the bone: (10, 0) stays 10 units along the skeleton's x axis
    // at any bone angle.
    void SetOffsetPosition(float x, float y) { offsetX_ = x; offsetY_ = y; }
    // The offset counts clockwise, as the engine does: with 90 here and the bone at 30, the sprite
    // is set to 90 - 30 = 60.
    void SetOffsetRotation(float r) { offsetRotation_ = r; }
    void SetOffsetScaleX(float s) { offsetScaleX_ = s; }
    void SetOffsetScaleY(float s) { offsetScaleY_ = s; }
    float GetOffsetX() const { return offsetX_; }
    float GetOffsetY() const { return offsetY_; }
    float GetOffsetRotation() const { return offsetRotation_; }
    float GetOffsetScaleX() const { return offsetScaleX_; }
    float GetOffsetScaleY() const { return offsetScaleY_; }

    void SetForcedVisibility(bool on) { forcedVisibility_ = on; }
    bool GetForcedVisibility() const { return forcedVisibility_; }
    void SetTrack(int track) { track_ = track; }
    int GetTrack() const { return track_; }
    void ExcludedAnimationInList(const std::string& name) { excludedAnimations_.push_back(name); }

    engine::SkeletonBone* GetBone() const { return bone_; }
    engine::SkeletonAnimation* getSkeletonNode() const { return skeleton_; }
    // Null while no bone is attached. The pointer leads into boneName_, so it must not be kept
    // across another AttachBone.
    const char* GetBoneName() const { return boneName_.empty() ? nullptr : boneName_.c_str(); }

private:
    bool attachTo(engine::SkeletonAnimation* skeleton);

    engine::SkeletonAnimation* skeleton_ = nullptr;   // borrowed: the sprite is its child
    std::string boneName_;
    float offsetX_ = 0;
    float offsetY_ = 0;
    float offsetScaleX_ = 0;
    float offsetScaleY_ = 0;
    float offsetRotation_ = 0;
    bool updateScaling_ = true;
    bool updateRotation_ = true;
    bool updatePosition_ = true;
    bool forcedVisibility_ = false;
    engine::SkeletonBone* bone_ = nullptr;   // owned by the skeleton
    int track_ = 0;
    std::vector<std::string> excludedAnimations_;
};
