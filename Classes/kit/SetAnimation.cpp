#include "kit/SetAnimation.h"

#include "engine/SkeletonAnimation.h"

using namespace engine;

SetAnimation* SetAnimation::create(SkeletonAnimation* skeleton, const char* name, bool loop) {
    return make<SetAnimation>(skeleton, name, loop);
}

// A skeleton that failed to load was already reported when it was created.
void SetAnimation::update(float) {
    if (skeleton_) skeleton_->setAnimation(0, name_, loop_);
}
