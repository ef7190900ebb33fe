#pragma once

#include <string>

#include "engine/Action.h"

namespace engine {
class SkeletonAnimation;
}

// A step of no length that acts on track 0 of a skeleton; SetAnimation and AddAnimation say how.
class SkeletonStep : public engine::ActionInterval {
public:
    bool init() { return initWithDuration(0); }
    bool initWithAniamtion(engine::SkeletonAnimation* skeleton, const char* name, bool loop);
    void startWithTarget(engine::Node* target) override;

protected:
    template <class T>
    static T* make(engine::SkeletonAnimation* skeleton, const char* name, bool loop) {
        T* step = engine::createAutoreleased<T>();
        if (step) step->initWithAniamtion(skeleton, name, loop);
        return step;
    }

    engine::SkeletonAnimation* skeleton_ = nullptr;   // borrowed: the skeleton outlives the sequence
    std::string name_;
    bool loop_ = false;
};
