#pragma once

#include "engine/Skeleton.h"

// The world transform of one bone from a local pose, and the way back, shared by the skeleton
// and its constraints.
namespace engine {

// Poses `bone` from the given local values (which become its applied pose) under `parent`
// (null for a root), as the bone's inheritance mode says.
void poseBone(SkeletonBone& bone, const SkeletonBone* parent, float x, float y, float rotation, float scaleX,
              float scaleY, float shearX, float shearY);
// The same from the bone's applied pose.
void poseBoneFromApplied(SkeletonBone& bone, const SkeletonBone* parent);
// Works the applied pose back out of a world transform that a constraint moved.
void recoverApplied(SkeletonBone& bone, const SkeletonBone* parent);

// An angle brought into [-180, 180] degrees.
float wrapDegrees(float degrees);
// An angle brought into [-pi, pi] radians.
float wrapRadians(float radians);

inline float cosDeg(float degrees) { return std::cos(degreesToRadians(degrees)); }
inline float sinDeg(float degrees) { return std::sin(degreesToRadians(degrees)); }
inline float atan2Deg(float y, float x) { return radiansToDegrees(std::atan2(y, x)); }

} // namespace engine
