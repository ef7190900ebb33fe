#pragma once

#include <string>

#include "engine/Action.h"

namespace engine {
class SkeletonAnimation;
}

// A step of no length that sets an animation on track 0 of a skeleton, replacing what it played.
class SetAnimation : public engine::ActionInterval {
public:
    static SetAnimation* create(engine::SkeletonAnimation* skeleton, const char* name, bool loop);
    bool initWithAniamtion(engine::SkeletonAnimation* skeleton, const char* name, bool loop);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    engine::SkeletonAnimation* skeleton_ = nullptr;   // borrowed: the skeleton outlives the sequence
    std::string name_;
    bool loop_ = false;
};
