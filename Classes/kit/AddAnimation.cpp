#include "kit/AddAnimation.h"

#include <new>

#include "engine/SkeletonAnimation.h"

using namespace engine;

AddAnimation* AddAnimation::create(SkeletonAnimation* skeleton, const char* name, bool loop) {
    auto* action = new (std::nothrow) AddAnimation();
    if (!action) return nullptr;
    action->initWithAniamtion(skeleton, name, loop);
    action->autorelease();
    return action;
}

bool AddAnimation::initWithAniamtion(SkeletonAnimation* skeleton, const char* name, bool loop) {
    initWithDuration(0);
    skeleton_ = skeleton;
    name_ = name ? name : "";
    loop_ = loop;
    return true;
}

void AddAnimation::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
}

// A skeleton that failed to load was already reported when it was created.
void AddAnimation::update(float) {
    if (skeleton_) skeleton_->addAnimation(0, name_, loop_, 0);
}
