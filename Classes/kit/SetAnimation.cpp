#include "kit/SetAnimation.h"

#include <new>

#include "engine/SkeletonAnimation.h"

using namespace engine;

SetAnimation* SetAnimation::create(SkeletonAnimation* skeleton, const char* name, bool loop) {
    auto* action = new (std::nothrow) SetAnimation();
    if (!action) return nullptr;
    action->initWithAniamtion(skeleton, name, loop);
    action->autorelease();
    return action;
}

bool SetAnimation::initWithAniamtion(SkeletonAnimation* skeleton, const char* name, bool loop) {
    initWithDuration(0);
    skeleton_ = skeleton;
    name_ = name ? name : "";
    loop_ = loop;
    return true;
}

void SetAnimation::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
}

// A skeleton that failed to load was already reported when it was created.
void SetAnimation::update(float) {
    if (skeleton_) skeleton_->setAnimation(0, name_, loop_);
}
