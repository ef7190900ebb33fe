#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/SkeletonData.h"

namespace engine {

// A bone of a posed skeleton: the local transform that animations write, and the world
// transform worked out from it. World values are in the skeleton's space, which is the
// skeleton node's own space (y up); the columns (a, c) and (b, d) are the bone's x and y axes.
struct SkeletonBone {
    std::string name;
    float worldX = 0, worldY = 0;
    float worldScaleX = 1, worldScaleY = 1;
    float rotation = 0;   // relative to the parent bone, degrees counter-clockwise

    float getWorldScaleX() const { return worldScaleX; }
    float getWorldScaleY() const { return worldScaleY; }

    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float a = 1, b = 0, c = 0, d = 1;

    void setToSetupPose();
};

using SkeletonSlotColor = Color4F;

struct SkeletonSlot {
    std::string name;
    SkeletonSlotColor color;   // r, g, b, a from 0 to 1; code may set it

    const SlotData* data = nullptr;
    int attachment = -1;       // index into SkeletonData::attachments(), -1 for none

    void setToSetupPose();
};

// One posable instance of shared skeleton data.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
    std::vector<SkeletonBone>& bones() { return bones_; }
    const std::vector<SkeletonBone>& bones() const { return bones_; }
    std::vector<SkeletonSlot>& slots() { return slots_; }
    const std::vector<SkeletonSlot>& slots() const { return slots_; }

    SkeletonBone* findBone(std::string_view name);
    SkeletonSlot* findSlot(std::string_view name);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // The slot's current attachment, or null.
    const RegionAttachment* attachmentOf(const SkeletonSlot& slot) const;
    // The corners of an attachment on its bone, in skeleton space, in the attachment's order.
    std::array<float, 8> worldVertices(const SkeletonSlot& slot) const;
    // The box around the current attachments in skeleton space; empty when none is shown.
    Rect getBounds() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<SkeletonBone> bones_;
    std::vector<SkeletonSlot> slots_;
};

} // namespace engine
