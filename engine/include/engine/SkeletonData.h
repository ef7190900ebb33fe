#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Math.h"
#include "engine/SkeletonAtlas.h"

namespace engine {

// Setup pose of one bone. Bones come parents first; the root has parent -1.
struct BoneData {
    std::string name;
    int parent = -1;
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;   // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
};

// Slots are listed in draw order.
struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    int attachment = -1;   // the setup attachment, an index into SkeletonData::attachments()
};

// A textured quad of the default skin, placed on its slot's bone.
struct RegionAttachment {
    std::string name;
    int slot = 0;
    int page = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
    // Corners in bone space, bottom-left, top-left, top-right, bottom-right, as x, y pairs,
    // and their texture coordinates in the same order.
    std::array<float, 8> offset{};
    std::array<float, 8> uvs{};
};

// An animation's name and length (the time of its last key), as the game lists them.
struct AnimationInfo {
    std::string name;
    float duration = 0;
};

// Everything one skeleton export holds that this runtime plays, read once and shared by every
// skeleton made from it.
class SkeletonData {
public:
    // Null and one log line naming `name` when the export or its atlas cannot be read.
    // `scale` multiplies every length, position and size of the export.
    static std::shared_ptr<SkeletonData> parse(std::string_view json, std::shared_ptr<const SkeletonAtlas> atlas,
                                               float scale, std::string_view name);
    // The same from two files; the atlas pages are named relative to the atlas file.
    static std::shared_ptr<SkeletonData> load(const std::string& jsonPath, const std::string& atlasPath, float scale);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<RegionAttachment>& attachments() const { return attachments_; }
    // In the file's order; two animations may share a name.
    const std::vector<AnimationClip>& animations() const { return animations_; }
    // The same list as names and lengths.
    const std::vector<AnimationInfo>& animationInfos() const { return animationInfos_; }
    const SkeletonAtlas& atlas() const { return *atlas_; }

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    // The first animation of that name, or null.
    const AnimationClip* findAnimation(std::string_view name) const;
    // Index of the default skin's attachment `name` on `slot`, or -1.
    int findAttachment(int slot, std::string_view name) const;

private:
    friend class SkeletonJsonReader;

    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<RegionAttachment> attachments_;
    std::vector<AnimationClip> animations_;
    std::vector<AnimationInfo> animationInfos_;
    std::shared_ptr<const SkeletonAtlas> atlas_;
};

} // namespace engine
