#pragma once

#include "kit/SkeletonStep.h"

// A step of no length that queues an animation on track 0 of a skeleton, after what it plays.
class AddAnimation : public SkeletonStep {
public:
    static AddAnimation* create(engine::SkeletonAnimation* skeleton, const char* name, bool loop);
    void update(float t) override;
};
