#include "engine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void SkeletonBone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

void SkeletonSlot::setToSetupPose() {
    color = data->color;
    attachment = data->attachment;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones().size());
    for (const BoneData& boneData : data_->bones()) {
        SkeletonBone bone;
        bone.name = boneData.name;
        bone.data = &boneData;
        bone.parent = boneData.parent;
        bones_.push_back(bone);
    }
    slots_.reserve(data_->slots().size());
    for (const SlotData& slotData : data_->slots()) {
        SkeletonSlot slot;
        slot.name = slotData.name;
        slot.data = &slotData;
        slots_.push_back(slot);
    }
    setToSetupPose();
    updateWorldTransform();
}

SkeletonBone* Skeleton::findBone(std::string_view name) {
    const int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

SkeletonSlot* Skeleton::findSlot(std::string_view name) {
    const int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (SkeletonBone& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (SkeletonSlot& slot : slots_) slot.setToSetupPose();
}

void Skeleton::updateWorldTransform() {
    for (SkeletonBone& bone : bones_) {
        const float rx = degreesToRadians(bone.rotation + bone.shearX);
        const float ry = degreesToRadians(bone.rotation + 90 + bone.shearY);
        const float la = std::cos(rx) * bone.scaleX;
        const float lb = std::cos(ry) * bone.scaleY;
        const float lc = std::sin(rx) * bone.scaleX;
        const float ld = std::sin(ry) * bone.scaleY;
        if (bone.parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
        } else {
            // Parents come first in the data, so the parent's world transform is already current.
            const SkeletonBone& p = bones_[bone.parent];
            bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
            bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
            bone.a = p.a * la + p.b * lc;
            bone.b = p.a * lb + p.b * ld;
            bone.c = p.c * la + p.d * lc;
            bone.d = p.c * lb + p.d * ld;
        }
        bone.worldScaleX = std::sqrt(bone.a * bone.a + bone.c * bone.c);
        bone.worldScaleY = std::sqrt(bone.b * bone.b + bone.d * bone.d);
    }
}

const RegionAttachment* Skeleton::attachmentOf(const SkeletonSlot& slot) const {
    return slot.attachment < 0 ? nullptr : &data_->attachments()[slot.attachment];
}

std::array<float, 8> Skeleton::worldVertices(const SkeletonSlot& slot) const {
    std::array<float, 8> out{};
    const RegionAttachment* attachment = attachmentOf(slot);
    if (!attachment) return out;
    const SkeletonBone& bone = bones_[slot.data->bone];
    for (int i = 0; i < 8; i += 2) {
        const float ox = attachment->offset[i];
        const float oy = attachment->offset[i + 1];
        out[i] = bone.a * ox + bone.b * oy + bone.worldX;
        out[i + 1] = bone.c * ox + bone.d * oy + bone.worldY;
    }
    return out;
}

Rect Skeleton::getBounds() const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    for (const SkeletonSlot& slot : slots_) {
        if (slot.attachment < 0) continue;
        const std::array<float, 8> v = worldVertices(slot);
        for (int i = 0; i < 8; i += 2) {
            minX = std::min(minX, v[i]);
            maxX = std::max(maxX, v[i]);
            minY = std::min(minY, v[i + 1]);
            maxY = std::max(maxY, v[i + 1]);
        }
    }
    if (minX > maxX) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
