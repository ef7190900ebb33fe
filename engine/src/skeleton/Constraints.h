#pragma once

#include <cstddef>
#include <vector>

#include "engine/Skeleton.h"

// The three kinds of constraint, each moving its bones' world transforms after the bones it
// depends on are posed. The skeleton's update order calls them.
namespace engine {

void applyIkConstraint(Skeleton& skeleton, const SkeletonIkConstraint& constraint);
void applyTransformConstraint(Skeleton& skeleton, const SkeletonTransformConstraint& constraint);
void applyPathConstraint(Skeleton& skeleton, const SkeletonPathConstraint& constraint, std::vector<float>& scratch);

// How many floats the path constraints of `data` need to work in, so posing allocates nothing.
size_t pathScratchSize(const SkeletonData& data);

// The IK solvers on their own: one bone turned to point at a target, and a parent and child
// bent to reach it. Targets are in the skeleton's space; `mix` 0 leaves the pose, 1 reaches.
void solveIkOneBone(Skeleton& skeleton, int bone, float targetX, float targetY, bool compress, bool stretch,
                    bool uniform, float mix);
void solveIkTwoBones(Skeleton& skeleton, int parent, int child, float targetX, float targetY, int bendDirection,
                     bool stretch, float softness, float mix);

} // namespace engine
