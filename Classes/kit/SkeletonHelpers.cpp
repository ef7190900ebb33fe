// The helpers of Helpers.h that work on skeletons.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "kit/Helpers.h"

using namespace engine;

namespace {

constexpr const char* kLogTag = "Helpers";

// A slot name the skeleton does not know is skipped silently. Only alpha is written, so the slot
// keeps its red, green and blue.
void setSlotAlpha(SkeletonAnimation* skeleton, const char* slotName, float alpha) {
    if (!skeleton || !slotName) return;
    if (SkeletonSlot* slot = skeleton->findSlot(slotName)) slot->color.a = alpha;
}

std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

// Names must match exactly, case included. Zero is returned for an unknown animation as well as
// for one of no length, so callers cannot tell the two apart.
float GetAnimationDuration(SkeletonAnimation* skeleton, const char* name) {
    if (!skeleton || !name) return 0;
    for (const AnimationInfo& animation : skeleton->getAnimations()) {
        if (animation.name == name) return animation.duration;
    }
    return 0;
}

void HideSlot(SkeletonAnimation* skeleton, const char* slotName) {
    setSlotAlpha(skeleton, slotName, 0.0f);
}

void ShowSlot(SkeletonAnimation* skeleton, const char* slotName) {
    setSlotAlpha(skeleton, slotName, 1.0f);
}

// Only track 0 is looked at: an animation playing on another track gives false, and so does an
// empty track.
bool CompareRunningAnimation(SkeletonAnimation* skeleton, const char* name) {
    if (!skeleton || !name) return false;
    const SkeletonTrackEntry* current = skeleton->getCurrent(0);
    return current && current->animation == name;
}

void PrintAllAnimation(SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const AnimationInfo& animation : skeleton->getAnimations()) {
        log(LogPriority::Debug, kLogTag, "%s,%f", animation.name.c_str(), animation.duration);
    }
}

// The drawn index is kept in the skeleton's user data as a plain number, not a pointer.
std::string GetRandomTapAnimation(SkeletonAnimation* skeleton) {
    if (!skeleton) return "NOTFOUND";
    std::vector<std::string> taps;
    for (const AnimationInfo& animation : skeleton->getAnimations()) {
        // The match ignores case and position, so "Tap1" and "doubleTAP" both count. The list
        // keeps the original spelling, because the other lookups here compare names exactly.
        if (lowerCase(animation.name).find("tap") != std::string::npos) taps.push_back(animation.name);
    }
    if (taps.empty()) return "NOTFOUND";
    // The empty list has to be ruled out first, or this would divide by zero. With three tap
    // animations a draw of 7 gives 7 % 3 = 1, the second entry.
    const uint32_t index = random32() % taps.size();
    // The number counts within the tap animations only, not within getAnimations(). It overwrites
    // whatever the user data held, so no pointer can be kept there as well; on "NOTFOUND" the old
    // value stays.
    skeleton->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
    return taps[index];
}

// The files are loaded at scale 1 and the node itself is scaled. No animation is started here, so
// the caller has to set one, unlike with createSkeletonAnimationWithData.
SkeletonAnimation* createSkeletonAnimation(Node* parent, const std::string& json, const std::string& atlas,
                                           float scale, const Vec2& pos, int z) {
    if (!parent) return nullptr;
    SkeletonAnimation* skeleton = SkeletonAnimation::createWithFile(json, atlas, 1.0f);
    if (!skeleton) return nullptr;
    skeleton->setScale(scale);
    skeleton->setPosition(pos);
    parent->addChild(skeleton, z);
    return skeleton;
}

// Works from data that is already loaded, so several skeletons can share one set. The new skeleton
// is put in its setup pose and loops "Idle" on track 0 before it joins the parent.
SkeletonAnimation* createSkeletonAnimationWithData(Node* parent, std::shared_ptr<const SkeletonData> data,
                                                   float scale, const Vec2& pos, int z) {
    if (!parent) return nullptr;
    SkeletonAnimation* skeleton = SkeletonAnimation::createWithData(std::move(data));
    if (!skeleton) return nullptr;
    skeleton->setScale(scale);
    skeleton->setSlotsToSetupPose();
    skeleton->setPosition(pos);
    skeleton->setAnimation(0, "Idle", true);
    parent->addChild(skeleton, z);
    return skeleton;
}

namespace {

// Looks at every slot in the skeleton's order and hands each one whose name contains `part`,
// with its index, to `fn`; `examine` sees every slot before that.
template <class Examine, class Fn>
void forSlotsContaining(SkeletonAnimation* skeleton, const char* part, Examine examine, Fn fn) {
    // Null arguments end the walk before either callback runs, so the callbacks can use `part`
    // unchecked. An empty `part` is found in every name and so selects every slot.
    if (!skeleton || !part) return;
    const std::vector<SkeletonSlot>& slots = skeleton->getSkeleton().slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        examine(slots[i]);
        if (slots[i].name.find(part) == std::string::npos) continue;
        // The list is read-only here, so the slot to change is fetched again by name. The index
        // counts all slots: "arm" in body, arm_l, arm_r reports 1 and 2.
        if (SkeletonSlot* slot = skeleton->findSlot(slots[i].name)) fn(*slot, static_cast<int>(i));
    }
}

} // namespace

void HideSlotSubStr(SkeletonAnimation* skeleton, const char* part) {
    // This runs before the name is tested, so each slot logs two lines whether or not it is then
    // hidden.
    const auto examine = [part](const SkeletonSlot& slot) {
        log(LogPriority::Debug, kLogTag, "Slot %s", slot.name.c_str());
        log(LogPriority::Debug, kLogTag, "Str %s", part);
    };
    forSlotsContaining(skeleton, part, examine, [](SkeletonSlot& slot, int index) {
        slot.color.a = 0.0f;
        log(LogPriority::Debug, kLogTag, "Hidden %d", index);
    });
}

void ShowSlotSubStr(SkeletonAnimation* skeleton, const char* part) {
    // The empty first callback keeps the log to the slots that are made visible.
    forSlotsContaining(skeleton, part, [](const SkeletonSlot&) {}, [](SkeletonSlot& slot, int index) {
        slot.color.a = 1.0f;
        log(LogPriority::Debug, kLogTag, "show %d", index);
    });
}

void PrintAllSlots(SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const SkeletonSlot& slot : skeleton->getSkeleton().slots()) log(LogPriority::Debug, kLogTag, "%s", slot.name.c_str());
}

void PrintAllBones(SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const SkeletonBone& bone : skeleton->getSkeleton().bones()) log(LogPriority::Debug, kLogTag, "%s", bone.name.c_str());
}

// The lines carry no names, but they come in the same bone order as those of PrintAllBones, which
// lets the two logs be matched up.
void PrintAllBonesPosition(SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const SkeletonBone& bone : skeleton->getSkeleton().bones()) {
        log(LogPriority::Debug, kLogTag, "X:%f,Y:%f", bone.worldX, bone.worldY);
    }
}
