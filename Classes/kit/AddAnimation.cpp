#include "kit/AddAnimation.h"

#include "engine/SkeletonAnimation.h"

using namespace engine;

AddAnimation* AddAnimation::create(SkeletonAnimation* skeleton, const char* name, bool loop) {
    return make<AddAnimation>(skeleton, name, loop);
}

// A skeleton that failed to load was already reported when it was created.
void AddAnimation::update(float) {
    if (skeleton_) skeleton_->addAnimation(0, name_, loop_, 0);
}
