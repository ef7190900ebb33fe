#include "skeleton/BonePose.h"

#include <cmath>

namespace engine {
namespace {

// The bone's own matrix: its axes turned by rotation plus shear and stretched by its scale.
void localMatrix(float rotation, float scaleX, float scaleY, float shearX, float shearY, float m[4]) {
    m[0] = cosDeg(rotation + shearX) * scaleX;
    m[1] = cosDeg(rotation + 90 + shearY) * scaleY;
    m[2] = sinDeg(rotation + shearX) * scaleX;
    m[3] = sinDeg(rotation + 90 + shearY) * scaleY;
}

// World axes = q * l, with both matrices as {a, b, c, d} (columns (a, c) and (b, d)).
void setAxes(SkeletonBone& bone, const float q[4], const float l[4]) {
    bone.a = q[0] * l[0] + q[1] * l[2];
    bone.b = q[0] * l[1] + q[1] * l[3];
    bone.c = q[2] * l[0] + q[3] * l[2];
    bone.d = q[2] * l[1] + q[3] * l[3];
}

// The parent's matrix with its rotation taken out, so that the child keeps the parent's scale
// along the parent's axes but turns only by its own rotation. The rotation taken out is
// returned in degrees.
float parentWithoutRotation(const SkeletonBone& p, float q[4]) {
    const float lengthSq = p.a * p.a + p.c * p.c;
    if (lengthSq > 0.0001f) {
        // Keep the x axis, and rebuild the y axis at a right angle to it with the parent's
        // area, which drops the parent's shear and reflection.
        const float s = std::fabs(p.a * p.d - p.b * p.c) / lengthSq;
        q[0] = p.a;
        q[1] = -p.c * s;
        q[2] = p.c;
        q[3] = p.a * s;
        return atan2Deg(p.c, p.a);
    }
    // The parent's x axis has collapsed: its y axis alone says where it points.
    q[0] = 0;
    q[1] = p.b;
    q[2] = 0;
    q[3] = p.d;
    return atan2Deg(p.d, p.b) - 90;
}

// A pure turn (reflected when the parent and the bone disagree in reflection and reflection is
// kept) pointing along the parent's image of the bone's own direction, so that the parent's
// scale is not inherited.
void parentWithoutScale(const SkeletonBone& bone, const SkeletonBone& p, float rotation, bool keepReflection,
                        float q[4]) {
    const float cos = cosDeg(rotation);
    const float sin = sinDeg(rotation);
    float za = p.a * cos + p.b * sin;
    float zc = p.c * cos + p.d * sin;
    const float length = std::sqrt(za * za + zc * zc);
    float s = 0;
    if (length > 0.00001f) {
        za /= length;
        zc /= length;
        s = 1;
    }
    const bool parentReflected = p.a * p.d - p.b * p.c < 0;
    const bool boneReflected = (bone.ascaleX < 0) != (bone.ascaleY < 0);
    if (keepReflection && parentReflected != boneReflected) s = -s;
    const float r = 90 + atan2Deg(zc, za);
    q[0] = za;
    q[1] = cosDeg(r) * s;
    q[2] = zc;
    q[3] = sinDeg(r) * s;
}

} // namespace

float wrapDegrees(float degrees) {
    return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f);
}

float wrapRadians(float radians) {
    constexpr float kTurn = 2 * kPi;
    return radians - kTurn * std::floor((radians + kPi) / kTurn);
}

float SkeletonBone::getWorldRotationX() const { return atan2Deg(c, a); }

void poseBone(SkeletonBone& bone, const SkeletonBone* parent, float x, float y, float rotation, float scaleX,
              float scaleY, float shearX, float shearY) {
    bone.ax = x;
    bone.ay = y;
    bone.arotation = rotation;
    bone.ascaleX = scaleX;
    bone.ascaleY = scaleY;
    bone.ashearX = shearX;
    bone.ashearY = shearY;
    bone.appliedValid = true;

    float l[4] = {1, 0, 0, 1};
    if (!parent) {
        localMatrix(rotation, scaleX, scaleY, shearX, shearY, l);
        bone.a = l[0];
        bone.b = l[1];
        bone.c = l[2];
        bone.d = l[3];
        bone.worldX = x;
        bone.worldY = y;
    } else {
        const SkeletonBone& p = *parent;
        bone.worldX = p.a * x + p.b * y + p.worldX;
        bone.worldY = p.c * x + p.d * y + p.worldY;
        float q[4] = {p.a, p.b, p.c, p.d};
        switch (bone.data->inherit) {
        case BoneInherit::Normal:
            localMatrix(rotation, scaleX, scaleY, shearX, shearY, l);
            break;
        case BoneInherit::OnlyTranslation:
            localMatrix(rotation, scaleX, scaleY, shearX, shearY, l);
            q[0] = 1, q[1] = 0, q[2] = 0, q[3] = 1;
            break;
        case BoneInherit::NoRotationOrReflection: {
            const float parentRotation = parentWithoutRotation(p, q);
            localMatrix(rotation - parentRotation, scaleX, scaleY, shearX, shearY, l);
            break;
        }
        case BoneInherit::NoScale:
        case BoneInherit::NoScaleOrReflection:
            parentWithoutScale(bone, p, rotation, bone.data->inherit == BoneInherit::NoScale, q);
            localMatrix(0, scaleX, scaleY, shearX, shearY, l);
            break;
        }
        setAxes(bone, q, l);
    }
    bone.worldScaleX = std::sqrt(bone.a * bone.a + bone.c * bone.c);
    bone.worldScaleY = std::sqrt(bone.b * bone.b + bone.d * bone.d);
}

void poseBoneFromApplied(SkeletonBone& bone, const SkeletonBone* parent) {
    poseBone(bone, parent, bone.ax, bone.ay, bone.arotation, bone.ascaleX, bone.ascaleY, bone.ashearX, bone.ashearY);
}

void recoverApplied(SkeletonBone& bone, const SkeletonBone* parent) {
    bone.appliedValid = true;
    // The local matrix is the parent's inverse times the world matrix (the identity stands in
    // for a root's parent).
    float ra = bone.a, rb = bone.b, rc = bone.c, rd = bone.d;
    if (!parent) {
        bone.ax = bone.worldX;
        bone.ay = bone.worldY;
    } else {
        const SkeletonBone& p = *parent;
        const float det = p.a * p.d - p.b * p.c;
        const float inv = det == 0 ? 0 : 1 / det;
        const float dx = bone.worldX - p.worldX;
        const float dy = bone.worldY - p.worldY;
        bone.ax = (dx * p.d - dy * p.b) * inv;
        bone.ay = (dy * p.a - dx * p.c) * inv;
        const float ia = p.d * inv, ib = -p.b * inv, ic = -p.c * inv, id = p.a * inv;
        ra = ia * bone.a + ib * bone.c;
        rb = ia * bone.b + ib * bone.d;
        rc = ic * bone.a + id * bone.c;
        rd = ic * bone.b + id * bone.d;
    }
    // Decompose into rotation, scale and a shear of the y axis only.
    bone.ashearX = 0;
    bone.ascaleX = std::sqrt(ra * ra + rc * rc);
    if (bone.ascaleX > 0.0001f) {
        // With the y axis at 90 + shear degrees from the x axis and y scale s, the axes' cross
        // product is sx * s * cos(shear) and their dot product -sx * s * sin(shear); a
        // reflection is a negative s, which keeps the shear within a quarter turn.
        const float det = ra * rd - rb * rc;
        const float sign = det < 0 ? -1.0f : 1.0f;
        bone.ascaleY = sign * std::sqrt(rb * rb + rd * rd);
        bone.ashearY = atan2Deg(-(ra * rb + rc * rd) * sign, det * sign);
        bone.arotation = atan2Deg(rc, ra);
    } else {
        bone.ascaleX = 0;
        bone.ascaleY = std::sqrt(rb * rb + rd * rd);
        bone.ashearY = 0;
        bone.arotation = 90 - atan2Deg(rd, rb);
    }
}

} // namespace engine
