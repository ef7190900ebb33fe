#pragma once

// Small tools shared by the level tests.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/SkeletonAnimation.h"
#include "levels/LevelScene.h"

namespace level_testing {

// Every file the game asked for and did not find, in one line.
inline std::string missingFiles() {
    std::string missing;
    for (const std::string& file : engine::FileUtils::getInstance()->getMissingFiles()) missing += file + " ";
    return missing;
}

// How often the game played that effect, and made that call of the audio engine, in its history.
inline int played(const std::string& file) {
    int count = 0;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getHistory()) {
        count += call.what == "playEffect" && call.file == file;
    }
    return count;
}

inline int calls(const std::string& what) {
    int count = 0;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getHistory()) count += call.what == what;
    return count;
}

inline std::string currentAnimation(engine::SkeletonAnimation* skeleton, int track = LevelScene::kAnimationTrack) {
    const engine::SkeletonTrackEntry* entry = skeleton->getCurrent(track);
    return entry ? entry->animation : std::string();
}

// What the track plays now and what waits behind it.
inline std::vector<std::string> trackNames(engine::SkeletonAnimation* skeleton,
                                           int track = LevelScene::kAnimationTrack) {
    std::vector<std::string> names;
    if (const engine::SkeletonTrackEntry* entry = skeleton->getCurrent(track)) names.push_back(entry->animation);
    for (const engine::SkeletonTrackEntry& queued : skeleton->getQueue(track)) names.push_back(queued.animation);
    return names;
}

inline bool hasName(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace level_testing
