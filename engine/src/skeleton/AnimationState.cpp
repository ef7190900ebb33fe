/*
 * Plays animations on numbered tracks, each a queue whose front entry is the one playing.
 * setAnimation replaces a queue and addAnimation extends it; update advances the front entry's
 * time and moves on to queued entries when they fall due. apply then poses the skeleton from the
 * front entries, so it shows the state left by the last update. An entry's delay counts from the
 * start of the entry before it.
 */
#include "engine/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Skeleton.h"

namespace engine {
namespace {

// Times are summed from fixed ticks; a due time is reached within this much.
constexpr double kTolerance = 1e-9;

// When an entry queued behind `last` with a non-positive delay takes over, counted from the
// start of `last`.
double endOf(const SkeletonTrackEntry& last) {
    const double duration = last.duration;
    if (duration <= 0) return std::max(0.0, last.trackTime);
    if (!last.loop) return std::max(duration, last.trackTime);
    // Gives the end of the pass now running: a duration of 2 at track time 3 has finished one
    // pass, so the answer is 4. The tolerance counts a pass that falls short only by rounding as
    // finished.
    const double passes = std::floor(std::max(0.0, last.trackTime) / duration + kTolerance);
    return duration * (passes + 1);
}

SkeletonTrackEntry entryFor(const AnimationClip* clip, int track, bool loop, double delay, double trackTime) {
    SkeletonTrackEntry entry;
    entry.animation = clip->name;
    entry.loop = loop;
    entry.delay = delay;
    entry.trackTime = trackTime;
    entry.duration = clip->duration;
    entry.clip = clip;
    entry.track = track;
    return entry;
}

} // namespace

float SkeletonTrackEntry::getAnimationTime() const {
    const double duration = this->duration;
    const double time = std::max(0.0, trackTime);
    // A looping entry wraps around; the line below holds any other at its end. Time spent waiting,
    // which is negative, counts as 0.
    if (loop && duration > 0) return static_cast<float>(std::fmod(time, duration));
    return static_cast<float>(std::min(time, duration));
}

bool SkeletonTrackEntry::isComplete() const { return !loop && trackTime + kTolerance >= duration; }

// Entries hold plain pointers to clips, so the shared data has to outlive them; this reference
// sees to that.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const AnimationClip* AnimationState::findAnimation(std::string_view name) const {
    const AnimationClip* clip = data_->findAnimation(name);
    if (!clip)
        log(LogPriority::Warn, "skeleton", "Animation \"%.*s\" not found", static_cast<int>(name.size()), name.data());
    return clip;
}

AnimationState::Track* AnimationState::trackFor(int track, const char* caller) {
    if (track < 0) {
        log(LogPriority::Warn, "skeleton", "%s: no track %d", caller, track);
        return nullptr;
    }
    // Using track 3 first also creates tracks 0 to 2, empty. Growing can move the tracks, so the
    // returned pointer is for immediate use only.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    return &tracks_[track];
}

SkeletonTrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    // Looked up before the track, so an unknown name neither stops what is playing nor creates a
    // track.
    const AnimationClip* clip = findAnimation(name);
    if (!clip) return nullptr;
    Track* t = trackFor(track, "setAnimation");
    if (!t) return nullptr;
    t->entries.clear();
    t->entries.push_back(entryFor(clip, track, loop, 0, 0));
    // Points into the queue and is valid only while the entry stays there.
    return &t->entries.back();
}

SkeletonTrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    const AnimationClip* clip = findAnimation(name);
    if (!clip) return nullptr;
    Track* t = trackFor(track, "addAnimation");
    if (!t) return nullptr;
    if (t->entries.empty()) {
        const double wait = std::max(0.0f, delay);
        // With nothing to follow, the wait becomes negative track time: a delay of 0.5 starts at
        // -0.5, and apply skips the entry until it reaches 0.
        t->entries.push_back(entryFor(clip, track, loop, wait, -wait));
        return &t->entries.back();
    }
    // A positive delay counts from the start of the last entry, any other from its end: after a
    // clip of 2 seconds that does not loop, -0.25 starts at 1.75.
    const double start = delay > 0 ? delay : endOf(t->entries.back()) + delay;
    t->entries.push_back(entryFor(clip, track, loop, start, 0));
    return &t->entries.back();
}

void AnimationState::clearTracks() {
    for (Track& track : tracks_) track.entries.clear();
}

void AnimationState::clearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[track].entries.clear();
}

SkeletonTrackEntry* AnimationState::getCurrent(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || tracks_[track].entries.empty()) return nullptr;
    return &tracks_[track].entries.front();
}

std::vector<SkeletonTrackEntry> AnimationState::getQueue(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || tracks_[track].entries.empty()) return {};
    const auto& entries = tracks_[track].entries;
    // Copies of the waiting entries, without the one playing; changing them does not affect the
    // track.
    return {std::next(entries.begin()), entries.end()};
}

void AnimationState::update(float dt) {
    for (Track& track : tracks_) {
        if (track.entries.empty()) continue;
        // Only the front entry's clock runs; queued ones stay at 0 until they take over.
        track.entries.front().trackTime += dt;
        // Each queued entry takes over at its own moment, carrying the time past it, so a
        // chain of short entries keeps step with the clock however long the tick.
        while (track.entries.size() > 1) {
            const SkeletonTrackEntry& current = track.entries.front();
            const double next = track.entries[1].delay;
            if (current.trackTime + kTolerance < next) break;
            // Taken before pop_front, which destroys current. With three entries queued at 0.1
            // each, a tick of 0.35 carries 0.25, 0.15, then 0.05. The max matters when the
            // tolerance lets an entry in slightly early: a negative time would make apply treat it
            // as waiting.
            const double carried = std::max(0.0, current.trackTime - next);
            track.entries.pop_front();
            track.entries.front().trackTime = carried;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Tracks go in ascending order, so a higher track overrides lower ones on the properties it
    // animates.
    for (const Track& track : tracks_) {
        if (track.entries.empty()) continue;
        const SkeletonTrackEntry& entry = track.entries.front();
        if (entry.trackTime < 0) continue;
        // Looping is off here because getAnimationTime has already wrapped the time.
        entry.clip->apply(skeleton, entry.getAnimationTime(), false);
    }
}

} // namespace engine
