#pragma once

#include "kit/SkeletonStep.h"

// A step of no length that sets an animation on track 0 of a skeleton, replacing what it played.
class SetAnimation : public SkeletonStep {
public:
    static SetAnimation* create(engine::SkeletonAnimation* skeleton, const char* name, bool loop);
    void update(float t) override;
};
