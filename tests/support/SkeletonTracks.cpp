/*
 * Walks a skeleton's tracks in number order and writes out the current and queued animations.
 */
#include "SkeletonTracks.h"

#include "engine/SkeletonAnimation.h"

namespace {

std::string describeEntry(const engine::SkeletonTrackEntry& entry) {
    return entry.animation + (entry.loop ? " (loop)" : "");
}

} // namespace

std::string describeTracks(const engine::SkeletonAnimation* skeleton) {
    std::string text;
    const engine::AnimationState& state = skeleton->getState();
    for (int track = 0; track < state.getTrackCount(); ++track) {
        const engine::SkeletonTrackEntry* current = skeleton->getCurrent(track);
        // A skipped track still uses up its number, so a lone entry on track 2 reads "2: Idle".
        if (!current) continue;
        if (!text.empty()) text += "; ";
        text += std::to_string(track) + ": " + describeEntry(*current);
        const auto queue = skeleton->getQueue(track);
        // Only the first queued entry gets the arrow: "0: A -> B, C".
        for (size_t i = 0; i < queue.size(); ++i) text += (i == 0 ? " -> " : ", ") + describeEntry(queue[i]);
    }
    return text;
}
