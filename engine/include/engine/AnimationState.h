#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SkeletonData.h"

namespace engine {

class Skeleton;

// One animation set or queued on a track. `delay` is, for a queued entry, the time after the
// start of the entry before it at which it takes over; `trackTime` counts from its own start
// and is negative while an entry added to an empty track with a delay still waits.
struct SkeletonTrackEntry {
    std::string animation;
    bool loop = false;
    double delay = 0;
    double trackTime = 0;
    float duration = 0;

    const AnimationClip* clip = nullptr;
    int track = 0;

    // The time within the animation that is shown.
    float getAnimationTime() const;
    // A non-looping entry whose last pose is reached.
    bool isComplete() const;
};

// Numbered tracks of animations over one skeleton. Each track plays its current entry and
// then the ones queued behind it; higher tracks are applied over lower ones and nothing is
// mixed. Returned entries stay valid until that entry leaves its track.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces the track's entry at once and drops its queue. An unknown name logs a line and
    // changes nothing; the result is then null.
    SkeletonTrackEntry* setAnimation(int track, std::string_view name, bool loop);
    // Queues behind the track's last entry. With delay <= 0 it starts when that entry ends (a
    // looping one at the end of its current pass), moved by `delay`; a positive delay counts
    // from that entry's start. On an empty track it starts now, or after a positive delay.
    SkeletonTrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    void clearTracks();
    void clearTrack(int track);

    SkeletonTrackEntry* getCurrent(int track);
    // Copies of the entries waiting behind the current one, next first.
    std::vector<SkeletonTrackEntry> getQueue(int track) const;
    int getTrackCount() const { return static_cast<int>(tracks_.size()); }

    void update(float dt);
    void apply(Skeleton& skeleton) const;

private:
    struct Track {
        std::deque<SkeletonTrackEntry> entries;   // the current entry first
    };

    const AnimationClip* findAnimation(std::string_view name) const;
    Track* trackFor(int track, const char* caller);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
};

} // namespace engine
