#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/SkeletonData.h"

namespace engine {

// A bone of a posed skeleton. Animations write its local pose (x, y, rotation, scale, shear);
// constraints then move it, and the result is its applied pose (ax ... ashearY, relative to the
// parent) and its world transform. World values are in the skeleton's space, which is the
// skeleton node's own space (y up); the columns (a, c) and (b, d) are the bone's x and y axes.
struct SkeletonBone {
    std::string name;
    float worldX = 0, worldY = 0;
    float worldScaleX = 1, worldScaleY = 1;
    float rotation = 0;   // local pose, relative to the parent bone, degrees counter-clockwise

    float getWorldScaleX() const { return worldScaleX; }
    float getWorldScaleY() const { return worldScaleY; }
    // The rotation relative to the parent bone as drawn, constraints included.
    float getAppliedRotation() const { return arotation; }
    // The bone's x axis in the skeleton's space, degrees counter-clockwise.
    float getWorldRotationX() const;

    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
    float a = 1, b = 0, c = 0, d = 1;
    bool appliedValid = true;   // false once a constraint moved the world transform alone
    bool active = true;         // false while a skin-only bone's skin is not worn
    bool sorted = false;

    void setToSetupPose();
    // A point in the bone's space, in the skeleton's space.
    Vec2 localToWorld(Vec2 local) const { return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY}; }
};

using SkeletonSlotColor = Color4F;

struct SkeletonSlot {
    std::string name;
    SkeletonSlotColor color;   // r, g, b, a from 0 to 1; code may set it

    const SlotData* data = nullptr;
    int attachment = -1;       // index into SkeletonData::attachments(), -1 for none
    std::vector<float> deform; // the current attachment's keyed vertices; empty when none are keyed

    void setToSetupPose();
};

struct SkeletonIkConstraint {
    const IkConstraintData* data = nullptr;
    int bendDirection = 1;
    bool compress = false, stretch = false;
    float mix = 1, softness = 0;
    bool active = true;
    void setToSetupPose();
};

struct SkeletonTransformConstraint {
    const TransformConstraintData* data = nullptr;
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    bool active = true;
    void setToSetupPose();
};

struct SkeletonPathConstraint {
    const PathConstraintData* data = nullptr;
    float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
    bool active = true;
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
    std::vector<SkeletonIkConstraint>& ikConstraints() { return ik_; }
    std::vector<SkeletonTransformConstraint>& transformConstraints() { return transform_; }
    std::vector<SkeletonPathConstraint>& pathConstraints() { return path_; }

    SkeletonBone* findBone(std::string_view name);
    SkeletonSlot* findSlot(std::string_view name);
    SkeletonIkConstraint* findIkConstraint(std::string_view name);
    SkeletonTransformConstraint* findTransformConstraint(std::string_view name);
    SkeletonPathConstraint* findPathConstraint(std::string_view name);

    // Wears the named skin: slots showing an attachment of the old skin show the new skin's
    // attachment of that name, and with no skin before, every slot shows its setup attachment
    // from the new skin. Attachments the skin lacks come from the default skin. An unknown
    // name logs one line and changes nothing (false).
    bool setSkin(std::string_view name);
    // Null when only the default skin is worn.
    const Skin* skin() const { return skin_; }
    // The attachment `name` of `slot` in the current skin, else in the default skin; -1 if none.
    int findAttachment(int slot, std::string_view name) const;
    // Shows an attachment on a slot; its keyed vertices are dropped when it changes.
    void setAttachment(SkeletonSlot& slot, int attachment);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Poses every bone from its local pose, then applies the constraints in their order.
    void updateWorldTransform();

    // The slot's current attachment, or null.
    const Attachment* attachmentOf(const SkeletonSlot& slot) const;
    // The corners of a region attachment on its bone, in skeleton space, in the attachment's order.
    std::array<float, 8> worldVertices(const SkeletonSlot& slot) const;
    // The vertices of the slot's attachment (region corners, mesh, bounding box, clipping or
    // path vertices) in skeleton space, as x, y pairs; `out` holds at least
    // `slot.data->maxVertexFloats` numbers. Returns how many numbers were written.
    int computeWorldVertices(const SkeletonSlot& slot, float* out) const;
    // The same for any vertex attachment shown on `slot`, from vertex `start` (in numbers) on.
    void computeWorldVertices(const SkeletonSlot& slot, const Attachment& attachment, int start, int count,
                              float* out, int stride) const;
    // The box around the drawn region and mesh attachments in skeleton space; empty when none.
    Rect getBounds() const;
    // The first slot in draw order whose bounding-box polygon contains the point (skeleton
    // space), or null.
    const SkeletonSlot* hitBoundingBox(Vec2 point) const;
    // Whether the slot's current bounding-box attachment contains the point.
    bool boundingBoxContains(const SkeletonSlot& slot, Vec2 point) const;

private:
    struct UpdateStep {
        enum Kind : unsigned char { Bone, Ik, Transform, Path } kind;
        int index;
    };

    void updateCache();
    void sortBone(int bone);
    void sortReset(const std::vector<int>& bones);
    void sortIk(int index);
    void sortTransform(int index);
    void sortPath(int index);
    void sortPathSlot(int slot, int attachment, int slotBone);
    void addStep(UpdateStep::Kind kind, int index) { cache_.push_back({kind, index}); }
    bool inCache(int bone) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<SkeletonBone> bones_;
    std::vector<SkeletonSlot> slots_;
    std::vector<SkeletonIkConstraint> ik_;
    std::vector<SkeletonTransformConstraint> transform_;
    std::vector<SkeletonPathConstraint> path_;
    const Skin* skin_ = nullptr;
    std::vector<UpdateStep> cache_;
    mutable std::vector<float> scratch_;
    std::vector<float> pathScratch_;   // the path constraints' working space, sized once
};

} // namespace engine
