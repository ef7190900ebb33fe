#pragma once

#include <string>

#include "engine/Action.h"

namespace engine {
class SkeletonAnimation;
}

// A step of no length that queues an animation on track 0 of a skeleton, after what it plays.
class AddAnimation : public engine::ActionInterval {
public:
    static AddAnimation* create(engine::SkeletonAnimation* skeleton, const char* name, bool loop);
    bool initWithAniamtion(engine::SkeletonAnimation* skeleton, const char* name, bool loop);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    engine::SkeletonAnimation* skeleton_ = nullptr;   // borrowed: the skeleton outlives the sequence
    std::string name_;
    bool loop_ = false;
};
