// Inverse kinematics: one bone turned to point at its target, or a parent and child bent so
// that the child's tip reaches it.
#include <algorithm>
#include <cmath>

#include "skeleton/BonePose.h"
#include "skeleton/Constraints.h"

namespace engine {
namespace {

// The parent's matrix and origin, or the identity for a root.
struct Frame {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
};

Frame frameOf(const Skeleton& skeleton, int bone) {
    if (bone < 0) return {};
    const SkeletonBone& p = skeleton.bones()[bone];
    return {p.a, p.b, p.c, p.d, p.worldX, p.worldY};
}

// A point of the skeleton's space in the frame's own space.
Vec2 intoFrame(const Frame& f, float x, float y) {
    const float det = f.a * f.d - f.b * f.c;
    const float inv = det == 0 ? 0 : 1 / det;
    const float dx = x - f.x, dy = y - f.y;
    return {(dx * f.d - dy * f.b) * inv, (dy * f.a - dx * f.c) * inv};
}

const SkeletonBone* parentOf(const Skeleton& skeleton, const SkeletonBone& bone) {
    return bone.parent < 0 ? nullptr : &skeleton.bones()[bone.parent];
}

} // namespace

void solveIkOneBone(Skeleton& skeleton, int index, float targetX, float targetY, bool compress, bool stretch,
                    bool uniform, float mix) {
    SkeletonBone& bone = skeleton.bones()[index];
    const SkeletonBone* parent = parentOf(skeleton, bone);
    if (!bone.appliedValid) recoverApplied(bone, parent);
    Frame p = frameOf(skeleton, bone.parent);

    // The turn that points the bone's x axis (its rotation plus its x shear) at the target,
    // measured where the bone's rotation is measured.
    float turn = -bone.ashearX - bone.arotation;
    float tx = 0, ty = 0;
    const BoneInherit inherit = bone.data->inherit;
    if (inherit == BoneInherit::OnlyTranslation) {
        tx = targetX - bone.worldX;
        ty = targetY - bone.worldY;
    } else {
        if (inherit == BoneInherit::NoRotationOrReflection) {
            // The bone turns in its parent's scale without the parent's rotation.
            turn += atan2Deg(p.c, p.a);
            const float s = std::fabs(p.a * p.d - p.b * p.c) / std::max(p.a * p.a + p.c * p.c, 1e-12f);
            p.b = -p.c * s;
            p.d = p.a * s;
        }
        const Vec2 local = intoFrame(p, targetX, targetY);
        tx = local.x - bone.ax;
        ty = local.y - bone.ay;
    }
    turn += atan2Deg(ty, tx);
    if (bone.ascaleX < 0) turn += 180;
    turn = wrapDegrees(turn);

    float sx = bone.ascaleX, sy = bone.ascaleY;
    if (compress || stretch) {
        if (inherit == BoneInherit::NoScale || inherit == BoneInherit::NoScaleOrReflection) {
            tx = targetX - bone.worldX;
            ty = targetY - bone.worldY;
        }
        const float length = bone.data->length * sx;
        const float distance = std::sqrt(tx * tx + ty * ty);
        if (((compress && distance < length) || (stretch && distance > length)) && length > 0.0001f) {
            const float s = (distance / length - 1) * mix + 1;
            sx *= s;
            if (uniform) sy *= s;
        }
    }
    poseBone(bone, parent, bone.ax, bone.ay, bone.arotation + turn * mix, sx, sy, bone.ashearX, bone.ashearY);
}

void solveIkTwoBones(Skeleton& skeleton, int parentIndex, int childIndex, float targetX, float targetY,
                     int bendDirection, bool stretch, float softness, float mix) {
    SkeletonBone& parent = skeleton.bones()[parentIndex];
    SkeletonBone& child = skeleton.bones()[childIndex];
    const SkeletonBone* grandparent = parentOf(skeleton, parent);
    if (mix == 0) {
        poseBoneFromApplied(child, &parent);
        return;
    }
    if (!parent.appliedValid) recoverApplied(parent, grandparent);
    if (!child.appliedValid) recoverApplied(child, &parent);

    // Mirrored bones are solved unmirrored; the mirror comes back as half turns and signs.
    const float px = parent.ax, py = parent.ay;
    float psx = parent.ascaleX, psy = parent.ascaleY, csx = child.ascaleX;
    float sx = psx;
    float parentFlip = 0, childFlip = 0, sign = 1;
    if (psx < 0) {
        psx = -psx;
        parentFlip = 180;
        sign = -1;
    }
    if (psy < 0) {
        psy = -psy;
        sign = -sign;
    }
    if (csx < 0) {
        csx = -csx;
        childFlip = 180;
    }

    // Where the child's joint is, in the grandparent's space relative to the parent's origin.
    // A parent scaled unevenly turns the child's offset into an ellipse, so only the offset
    // along its bone is kept then.
    const bool even = std::fabs(psx - psy) <= 0.0001f;
    const float cx = child.ax;
    const float cy = even ? child.ay : 0;
    const float cwx = parent.a * cx + parent.b * cy + parent.worldX;
    const float cwy = parent.c * cx + parent.d * cy + parent.worldY;
    const Frame g = frameOf(skeleton, parent.parent);
    const Vec2 joint = intoFrame(g, cwx, cwy);
    const float dx = joint.x - px, dy = joint.y - py;
    const float l1 = std::sqrt(dx * dx + dy * dy);
    float l2 = child.data->length * csx;
    if (l1 < 0.0001f) {
        solveIkOneBone(skeleton, parentIndex, targetX, targetY, false, stretch, false, mix);
        poseBone(child, &parent, cx, cy, 0, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
        return;
    }
    const Vec2 target = intoFrame(g, targetX, targetY);
    float tx = target.x - px, ty = target.y - py;
    float dd = tx * tx + ty * ty;
    if (softness != 0) {
        // Within `softness` of full reach the target is drawn in, so the chain straightens
        // smoothly instead of snapping.
        softness *= psx * (csx + 1) / 2;
        const float td = std::sqrt(dd);
        const float sd = td - l1 - l2 * psx + softness;
        if (sd > 0) {
            float p = std::min(1.0f, sd / (softness * 2)) - 1;
            p = (sd - softness * (1 - p * p)) / td;
            tx -= p * tx;
            ty -= p * ty;
            dd = tx * tx + ty * ty;
        }
    }

    float a1 = 0, a2 = 0;
    if (even) {
        // The law of cosines gives the elbow's angle; the shoulder then turns the bent pair onto
        // the target.
        l2 *= psx;
        float cos = (dd - l1 * l1 - l2 * l2) / (2 * l1 * l2);
        if (cos < -1) {
            cos = -1;
        } else if (cos > 1) {
            cos = 1;
            if (stretch) sx *= (std::sqrt(dd) / (l1 + l2) - 1) * mix + 1;
        }
        a2 = std::acos(cos) * static_cast<float>(bendDirection);
        const float along = l1 + l2 * cos;
        const float across = l2 * std::sin(a2);
        a1 = std::atan2(ty * along - tx * across, tx * along + ty * across);
    } else {
        // The child's tip moves on an ellipse (semi-axes psx * l2, psy * l2) about the joint:
        // meet the target's circle where they cross, else take the nearest or farthest point.
        const float ea = psx * l2, eb = psy * l2;
        const float aa = ea * ea, bb = eb * eb;
        const float ta = std::atan2(ty, tx);
        float c = bb * l1 * l1 + aa * dd - aa * bb;
        const float c1 = -2 * bb * l1, c2 = bb - aa;
        const float disc = c1 * c1 - 4 * c2 * c;
        bool solved = false;
        if (disc >= 0) {
            float q = std::sqrt(disc);
            if (c1 < 0) q = -q;
            q = -(c1 + q) / 2;
            const float r0 = q / c2, r1 = c / q;
            const float r = std::fabs(r0) < std::fabs(r1) ? r0 : r1;
            if (r * r <= dd) {
                const float y = std::sqrt(dd - r * r) * static_cast<float>(bendDirection);
                a1 = ta - std::atan2(y, r);
                a2 = std::atan2(y / psy, (r - l1) / psx);
                solved = true;
            }
        }
        if (!solved) {
            float minAngle = kPi, minX = l1 - ea, minDist = minX * minX, minY = 0;
            float maxAngle = 0, maxX = l1 + ea, maxDist = maxX * maxX, maxY = 0;
            c = -ea * l1 / (aa - bb);
            if (c >= -1 && c <= 1) {
                c = std::acos(c);
                const float x = ea * std::cos(c) + l1, y = eb * std::sin(c);
                const float d = x * x + y * y;
                if (d < minDist) {
                    minAngle = c;
                    minDist = d;
                    minX = x;
                    minY = y;
                }
                if (d > maxDist) {
                    maxAngle = c;
                    maxDist = d;
                    maxX = x;
                    maxY = y;
                }
            }
            const float bend = static_cast<float>(bendDirection);
            if (dd <= (minDist + maxDist) / 2) {
                a1 = ta - std::atan2(minY * bend, minX);
                a2 = minAngle * bend;
            } else {
                a1 = ta - std::atan2(maxY * bend, maxX);
                a2 = maxAngle * bend;
            }
        }
    }
    // The child's joint need not lie on the parent's x axis: its own angle is taken out.
    const float offset = std::atan2(cy, cx) * sign;
    const float parentTurn = wrapDegrees(radiansToDegrees(a1 - offset) + parentFlip - parent.arotation);
    poseBone(parent, grandparent, px, py, parent.arotation + parentTurn * mix, sx, parent.ascaleY, 0, 0);
    const float childTurn =
        wrapDegrees((radiansToDegrees(a2 + offset) - child.ashearX) * sign + childFlip - child.arotation);
    poseBone(child, &parent, cx, cy, child.arotation + childTurn * mix, child.ascaleX, child.ascaleY, child.ashearX,
             child.ashearY);
}

void applyIkConstraint(Skeleton& skeleton, const SkeletonIkConstraint& c) {
    const IkConstraintData& d = *c.data;
    const SkeletonBone& target = skeleton.bones()[d.target];
    if (d.bones.size() == 1) {
        solveIkOneBone(skeleton, d.bones[0], target.worldX, target.worldY, c.compress, c.stretch, d.uniform, c.mix);
    } else {
        solveIkTwoBones(skeleton, d.bones[0], d.bones[1], target.worldX, target.worldY, c.bendDirection, c.stretch,
                        c.softness, c.mix);
    }
}

} // namespace engine
