#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationState.h"
#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonData.h"

namespace engine {

// A skeleton loaded from a skeleton JSON and its text atlas, posed by an animation state with
// numbered tracks, advanced every tick while it runs, and drawn as its region and mesh
// attachments.
// Bones, slots, track entries and the animation list are those of the skeletal runtime
// (Skeleton.h, AnimationState.h, SkeletonData.h).
class SkeletonAnimation : public Node {
public:
    // A missing or malformed file logs one line and gives null.
    static SkeletonAnimation* createWithFile(const std::string& json, const std::string& atlas, float scale = 1.0f);
    SkeletonAnimation();
    ~SkeletonAnimation() override;
    // Files by bare name through the asset search paths; `scale` multiplies the export's sizes.
    bool initWithFile(const std::string& json, const std::string& atlas, float scale);
    // Another node of data already loaded (see getSkeletonData): the data is shared, the pose and
    // tracks are the new node's own. Null data logs one line and gives null.
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);
    bool initWithData(std::shared_ptr<const SkeletonData> data);
    std::shared_ptr<const SkeletonData> getSkeletonData() const;

    // Replaces the track's entry at once and drops its queue; an unknown name logs and changes nothing.
    SkeletonTrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues after the last entry (on an empty track it starts now).
    SkeletonTrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    SkeletonTrackEntry* getCurrent(int track = 0) const;
    std::vector<SkeletonTrackEntry> getQueue(int track) const;
    void clearTracks();
    void clearTrack(int track = 0);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Wears the named skin (see Skeleton::setSkin); an unknown name logs a line and gives false.
    bool setSkin(const std::string& name);
    // The first slot in draw order whose bounding-box attachment contains `point` (in the
    // node's own space, as the posed figure is drawn), or null.
    const SkeletonSlot* hitBoundingBox(Vec2 point) const;

    // Null for an unknown name. The pointers stay valid for the node's life.
    SkeletonBone* findBone(const std::string& name) const;
    SkeletonSlot* findSlot(const std::string& name) const;
    // The animations in file order.
    const std::vector<AnimationInfo>& getAnimations() const;
    const AnimationInfo* findAnimation(const std::string& name) const;

    // Multiplies the time the tracks advance by.
    void setTimeScale(float scale);
    // The runtime's own objects, for the test harness.
    const AnimationState& getState() const;
    const Skeleton& getSkeleton() const;
    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The box of the current attachments, in the parent's space.
    Rect getBoundingBox() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
