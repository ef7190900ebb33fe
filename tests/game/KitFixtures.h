#pragma once

// Small helpers the kit's tests share: the asset pack and the kit's own fixture skeleton.

#include <string>

#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"

// The pack first, then the kit's fixtures ("rider": bone "Arm" at (10, 20), slots "Body",
// "Glow_Left" and "Glow_Right"; pictures "marker.png" and "marker_new.png").
inline void useKitFiles() {
    engine::FileUtils::getInstance()->setSearchPaths({BEDTIME_ASSETS_DIR, BEDTIME_FIXTURES_DIR "/kit"});
}

inline engine::SkeletonAnimation* addRider(engine::Node* parent) {
    engine::SkeletonAnimation* rider = engine::SkeletonAnimation::createWithFile("rider.json", "rider.atlas");
    if (rider && parent) parent->addChild(rider);
    return rider;
}
