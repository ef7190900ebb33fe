#pragma once

#include <initializer_list>

#include "engine/Math.h"

namespace engine {
class FiniteTimeAction;
class Node;
class SkeletonAnimation;
}

// A character skeleton and, in the levels that double their figures, a second copy of it drawn
// just below as its child; every animation call reaches both, on the levels' animation track.
// Either skeleton may be missing (its file could not be loaded): calls then skip it.
struct DoubledFigure {
    engine::SkeletonAnimation* body = nullptr;
    engine::SkeletonAnimation* copy = nullptr;

    static constexpr engine::Vec2 kCopyOffset{0, -5};
    static constexpr int kCopyZOrder = -1;

    // Loads the pair at scale 1 and, when `doubled`, the copy in its setup pose inside the body.
    static DoubledFigure load(const char* json, const char* atlas, bool doubled);

    void set(const char* name, bool loop) const;
    void add(const char* name, bool loop) const;
    void add(std::initializer_list<const char*> names, bool loop) const;
    void clear() const;
    // The body alone (a level's named exception to the doubling).
    void setBodyOnly(const char* name, bool loop) const;

    float length(std::initializer_list<const char*> names) const;

    // A step of no length, for the figure's own sequences, that sets the animation on track 0
    // of both skeletons at once.
    engine::FiniteTimeAction* setStep(const char* name, bool loop) const;
};
