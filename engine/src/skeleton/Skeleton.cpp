/*
 * Keeps the changeable pose of one skeleton on top of shared read-only SkeletonData and turns
 * local bone values into world transforms. Bones, slots and constraints are stored in the data's
 * order, so an index found in the data addresses the matching entry here. updateCache turns the
 * hierarchy, the worn skin and the constraints into a list of steps in cache_, and
 * updateWorldTransform runs through that list. A change of skin therefore has to rebuild the
 * cache, and new local bone values reach world space only when updateWorldTransform runs again.
 */
#include "engine/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "skeleton/BonePose.h"
#include "skeleton/Constraints.h"

namespace engine {
namespace {

// Linear search where the first match wins. The pointer leads into the vector itself, so it lasts
// only as long as the vector is not reallocated.
template <class T>
T* findByName(std::vector<T>& items, std::string_view name) {
    for (T& item : items) {
        if (item.data->name == name) return &item;
    }
    return nullptr;
}

bool listed(const std::vector<int>& list, int index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

} // namespace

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
    // The setup attachment here is the one stored in the data. Skeleton::setSlotsToSetupPose
    // replaces it afterwards when a skin is worn.
    color = data->color;
    attachment = data->attachment;
    deform.clear();
}

void SkeletonIkConstraint::setToSetupPose() {
    bendDirection = data->bendDirection;
    compress = data->compress;
    stretch = data->stretch;
    mix = data->mix;
    softness = data->softness;
}

void SkeletonTransformConstraint::setToSetupPose() {
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
    scaleMix = data->scaleMix;
    shearMix = data->shearMix;
}

void SkeletonPathConstraint::setToSetupPose() {
    position = data->position;
    spacing = data->spacing;
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
}

// Each entry keeps a raw pointer into the SkeletonData, which stays valid because data_ shares
// ownership of it. The world transform comes last, since it needs both the step list and the local
// pose to be filled in.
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
    int mostVertices = 0;
    for (const SlotData& slotData : data_->slots()) {
        SkeletonSlot slot;
        slot.name = slotData.name;
        slot.data = &slotData;
        // Room for the slot's largest deform is taken up front, so filling it up to
        // maxVertexFloats later does not allocate.
        slot.deform.reserve(slotData.maxVertexFloats);
        mostVertices = std::max(mostVertices, slotData.maxVertexFloats);
        slots_.push_back(std::move(slot));
    }
    scratch_.resize(mostVertices);
    for (const IkConstraintData& c : data_->ikConstraints()) ik_.push_back({&c});
    for (const TransformConstraintData& c : data_->transformConstraints()) transform_.push_back({&c});
    for (const PathConstraintData& c : data_->pathConstraints()) path_.push_back({&c});
    pathScratch_.resize(pathScratchSize(*data_));
    cache_.reserve(bones_.size() + ik_.size() + transform_.size() + path_.size());
    updateCache();
    setToSetupPose();
    updateWorldTransform();
}

SkeletonBone* Skeleton::findBone(std::string_view name) {
    // bones_ was filled in the order of data_->bones(), which is why the data's index can be used
    // directly. A negative index means the name is unknown.
    const int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

SkeletonSlot* Skeleton::findSlot(std::string_view name) {
    const int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

SkeletonIkConstraint* Skeleton::findIkConstraint(std::string_view name) { return findByName(ik_, name); }
SkeletonTransformConstraint* Skeleton::findTransformConstraint(std::string_view name) {
    return findByName(transform_, name);
}
SkeletonPathConstraint* Skeleton::findPathConstraint(std::string_view name) { return findByName(path_, name); }

// Swaps the attachments that come from the old skin for those of the new one, then rebuilds the
// step order. It does not pose the bones, so the caller has to run updateWorldTransform
// afterwards. An unknown name leaves the skeleton as it was.
bool Skeleton::setSkin(std::string_view name) {
    const int index = data_->findSkin(name);
    if (index < 0) {
        log(LogPriority::Warn, "skeleton", "Skin \"%.*s\" not found", static_cast<int>(name.size()), name.data());
        return false;
    }
    const Skin* next = &data_->skins()[index];
    if (next == skin_) return true;
    for (size_t i = 0; i < slots_.size(); ++i) {
        SkeletonSlot& slot = slots_[i];
        const int slotIndex = static_cast<int>(i);
        if (skin_) {
            // Only what the old skin put on the slot is swapped, by name.
            if (slot.attachment < 0) continue;
            const Attachment& shown = data_->attachments()[slot.attachment];
            // Say the slot shows attachment 5 and the old skin has 5 under that name for this
            // slot: the new skin's entry, perhaps 9, takes its place. If an animation had put
            // attachment 7 there instead, the old skin's lookup would still give 5, and the slot
            // would be left alone.
            if (skin_->find(slotIndex, shown.name) != slot.attachment) continue;
            const int replacement = next->find(slotIndex, shown.name);
            // A new skin without an entry of that name leaves the old attachment showing.
            if (replacement >= 0) setAttachment(slot, replacement);
        } else if (!slot.data->attachmentName.empty()) {
            const int replacement = next->find(slotIndex, slot.data->attachmentName);
            if (replacement >= 0) setAttachment(slot, replacement);
        }
    }
    // skin_ has to change before updateCache, which reads the worn skin's bones and constraint
    // lists.
    skin_ = next;
    updateCache();
    return true;
}

// The worn skin goes before the default skin, so it can override single attachments and leave the
// others to the default. The result is negative when neither has the name.
int Skeleton::findAttachment(int slot, std::string_view name) const {
    if (skin_) {
        const int found = skin_->find(slot, name);
        if (found >= 0) return found;
    }
    const Skin* fallback = data_->defaultSkin();
    return fallback ? fallback->find(slot, name) : -1;
}

void Skeleton::setAttachment(SkeletonSlot& slot, int attachment) {
    // Setting the attachment already shown keeps its deform. A real change drops it, because the
    // offsets belong to the vertices of the former attachment.
    if (slot.attachment == attachment) return;
    slot.attachment = attachment;
    slot.deform.clear();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// The constraints are reset along with the bones, since their mixes and positions shape the bone
// pose too. World transforms stay as they were until updateWorldTransform.
void Skeleton::setBonesToSetupPose() {
    for (SkeletonBone& bone : bones_) bone.setToSetupPose();
    for (SkeletonIkConstraint& c : ik_) c.setToSetupPose();
    for (SkeletonTransformConstraint& c : transform_) c.setToSetupPose();
    for (SkeletonPathConstraint& c : path_) c.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        SkeletonSlot& slot = slots_[i];
        slot.setToSetupPose();
        // The index from the data knows nothing of the worn skin, so the name is looked up again,
        // first in that skin and then in the default one.
        if (skin_ && !slot.data->attachmentName.empty())
            slot.attachment = findAttachment(static_cast<int>(i), slot.data->attachmentName);
    }
}

// The order of posing: every bone after its parent, and each constraint after the bones it
// reads, with the bones it moves (and their children) posed again after it.
void Skeleton::updateCache() {
    // The sorted flag means "needs no further step for now". Inactive bones start with it set, so
    // sortBone passes over them; constraints clear it on bones that must be posed again.
    cache_.clear();
    for (SkeletonBone& bone : bones_) {
        bone.sorted = bone.data->skinRequired;   // a skin-only bone is never posed unless worn
        bone.active = !bone.sorted;
    }
    if (skin_) {
        for (int b : skin_->bones) {
            // The walk goes up to the root, because a bone worn with the skin cannot be posed
            // unless its ancestors are posed as well.
            for (int i = b; i >= 0; i = bones_[i].parent) {
                bones_[i].sorted = false;
                bones_[i].active = true;
            }
        }
    }
    struct Entry {
        int order;
        UpdateStep::Kind kind;
        int index;
    };
    std::vector<Entry> constraints;
    for (size_t i = 0; i < ik_.size(); ++i)
        constraints.push_back({ik_[i].data->order, UpdateStep::Ik, static_cast<int>(i)});
    for (size_t i = 0; i < transform_.size(); ++i)
        constraints.push_back({transform_[i].data->order, UpdateStep::Transform, static_cast<int>(i)});
    for (size_t i = 0; i < path_.size(); ++i)
        constraints.push_back({path_[i].data->order, UpdateStep::Path, static_cast<int>(i)});
    // The sort is stable, so constraints of equal order keep the sequence they were added in: IK,
    // transform, path, and by index within each kind. With IK at 1, transform at 0 and path at 1,
    // the result is transform, IK, path.
    std::stable_sort(constraints.begin(), constraints.end(),
                     [](const Entry& l, const Entry& r) { return l.order < r.order; });
    for (const Entry& e : constraints) {
        switch (e.kind) {
        case UpdateStep::Ik: sortIk(e.index); break;
        case UpdateStep::Transform: sortTransform(e.index); break;
        case UpdateStep::Path: sortPath(e.index); break;
        case UpdateStep::Bone: break;
        }
    }
    // Adds the bones no constraint has asked for, and those that sortReset marked to be posed
    // again.
    for (size_t i = 0; i < bones_.size(); ++i) sortBone(static_cast<int>(i));
}

void Skeleton::sortBone(int index) {
    SkeletonBone& bone = bones_[index];
    if (bone.sorted) return;
    // Recursion puts ancestors first. For bone 5 under bone 2 under root 0, the steps are added as
    // 0, 2, 5, and ancestors already sorted are not added again.
    if (bone.parent >= 0) sortBone(bone.parent);
    bone.sorted = true;
    addStep(UpdateStep::Bone, index);
}

// Marks bones below a constrained bone as needing a new step, because the constraint moves their
// parent after they were posed.
void Skeleton::sortReset(const std::vector<int>& children) {
    for (int i : children) {
        SkeletonBone& bone = bones_[i];
        // An inactive bone must keep its sorted flag, or the final loop in updateCache would add
        // it to the order.
        if (!bone.active) continue;
        // The descent stops at a bone that is not sorted, as it is already waiting for a step.
        if (bone.sorted) sortReset(bone.data->children);
        bone.sorted = false;
    }
}

void Skeleton::sortIk(int index) {
    SkeletonIkConstraint& c = ik_[index];
    const IkConstraintData& d = *c.data;
    // A constraint needs an active target and, if it is marked skinRequired, a worn skin that
    // lists it. The test of skin_ comes first, so no list is read when no skin is worn.
    c.active = bones_[d.target].active && (!d.skinRequired || (skin_ && listed(skin_->ikConstraints, index)));
    if (!c.active) return;
    sortBone(d.target);
    // Only the first bone of the chain is posed beforehand. The last one is marked sorted after
    // the reset, so the final loop does not pose it again over the result of the constraint.
    sortBone(d.bones.front());
    addStep(UpdateStep::Ik, index);
    sortReset(bones_[d.bones.front()].data->children);
    bones_[d.bones.back()].sorted = true;
}

void Skeleton::sortTransform(int index) {
    SkeletonTransformConstraint& c = transform_[index];
    const TransformConstraintData& d = *c.data;
    c.active = bones_[d.target].active && (!d.skinRequired || (skin_ && listed(skin_->transformConstraints, index)));
    if (!c.active) return;
    sortBone(d.target);
    for (int b : d.bones) {
        // A world-space constraint needs the bones themselves posed first. A local one needs just
        // their parents, as it can work from the applied pose that updateWorldTransform has filled
        // in.
        if (!d.local) sortBone(b);
        else if (bones_[b].parent >= 0) sortBone(bones_[b].parent);
    }
    addStep(UpdateStep::Transform, index);
    for (int b : d.bones) sortReset(bones_[b].data->children);
    // This is a second loop on purpose: one constrained bone may be a child of another, and a
    // reset in the first loop would undo a flag set earlier.
    for (int b : d.bones) bones_[b].sorted = true;
}

void Skeleton::sortPath(int index) {
    SkeletonPathConstraint& c = path_[index];
    const PathConstraintData& d = *c.data;
    const int slotBone = data_->slots()[d.target].bone;
    c.active = bones_[slotBone].active && (!d.skinRequired || (skin_ && listed(skin_->pathConstraints, index)));
    if (!c.active) return;
    // The path may come from any skin the slot could show, so every bone it hangs on is posed first.
    for (const Skin& skin : data_->skins()) {
        if (&skin != skin_ && &skin != data_->defaultSkin()) continue;
        for (const Skin::Entry& entry : skin.entries) {
            if (entry.slot == d.target) sortPathSlot(d.target, entry.attachment, slotBone);
        }
    }
    // The attachment shown now may belong to neither of the skins checked above, so its bones are
    // sorted as well.
    if (slots_[d.target].attachment >= 0) sortPathSlot(d.target, slots_[d.target].attachment, slotBone);
    for (int b : d.bones) sortBone(b);
    addStep(UpdateStep::Path, index);
    for (int b : d.bones) sortReset(bones_[b].data->children);
    for (int b : d.bones) bones_[b].sorted = true;
}

void Skeleton::sortPathSlot(int, int attachment, int slotBone) {
    const Attachment& path = data_->attachments()[attachment];
    if (path.type != AttachmentType::Path) return;
    // An unweighted path moves with its slot's bone alone, while a weighted one depends on each
    // bone listed for its vertices.
    if (!path.isWeighted()) {
        sortBone(slotBone);
        return;
    }
    // The list is a run of groups, one per vertex: a count, then that many bone indices. For 2, 0,
    // 3, 1, 4 the loop sorts bones 0 and 3 for the first vertex and bone 4 for the second.
    for (size_t i = 0; i < path.bones.size();) {
        const int count = path.bones[i++];
        for (int n = 0; n < count; ++n) sortBone(path.bones[i++]);
    }
}

void Skeleton::updateWorldTransform() {
    // Constraints read the applied pose of bones they have not posed yet, so every frame
    // starts from the animated local pose.
    for (SkeletonBone& bone : bones_) {
        bone.ax = bone.x;
        bone.ay = bone.y;
        bone.arotation = bone.rotation;
        bone.ascaleX = bone.scaleX;
        bone.ascaleY = bone.scaleY;
        bone.ashearX = bone.shearX;
        bone.ashearY = bone.shearY;
        bone.appliedValid = true;
    }
    for (const UpdateStep& step : cache_) {
        switch (step.kind) {
        case UpdateStep::Bone: {
            SkeletonBone& bone = bones_[step.index];
            // The local values are passed, not the applied ones, so a bone posed a second time
            // after a constraint starts afresh instead of adding to its first result. The parent
            // has had its own step by then.
            poseBone(bone, bone.parent < 0 ? nullptr : &bones_[bone.parent], bone.x, bone.y, bone.rotation,
                     bone.scaleX, bone.scaleY, bone.shearX, bone.shearY);
            break;
        }
        case UpdateStep::Ik: applyIkConstraint(*this, ik_[step.index]); break;
        case UpdateStep::Transform: applyTransformConstraint(*this, transform_[step.index]); break;
        case UpdateStep::Path: applyPathConstraint(*this, path_[step.index], pathScratch_); break;
        }
    }
}

const Attachment* Skeleton::attachmentOf(const SkeletonSlot& slot) const {
    // Code may set a slot's attachment index directly, so it is checked here.
    const auto& attachments = data_->attachments();
    if (slot.attachment < 0 || static_cast<size_t>(slot.attachment) >= attachments.size()) return nullptr;
    return &attachments[slot.attachment];
}

} // namespace engine
