// Transform constraints: bones take on some of a target bone's rotation, position, scale and
// shear, either in the skeleton's space (world) or in their parents' (local), either matching
// the target plus an offset (absolute) or adding the target's own values (relative).
#include <cmath>

#include "skeleton/BonePose.h"
#include "skeleton/Constraints.h"

namespace engine {
namespace {

// Turns both axes by the same angle, which keeps their lengths and the angle between them. The x
// axis is (a, c) and the y axis (b, d): a quarter turn takes an x axis of (1, 0) to (0, 1). The
// old values are copied first because each new one needs two of them.
void turnAxes(SkeletonBone& bone, float radians) {
    const float cos = std::cos(radians), sin = std::sin(radians);
    const float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
    bone.a = cos * a - sin * c;
    bone.b = cos * b - sin * d;
    bone.c = sin * a + cos * c;
    bone.d = sin * b + cos * d;
}

// Sets the y axis to `radians` from the skeleton's x axis, keeping its length.
void pointYAxis(SkeletonBone& bone, float radians) {
    const float length = std::sqrt(bone.b * bone.b + bone.d * bone.d);
    bone.b = std::cos(radians) * length;
    bone.d = std::sin(radians) * length;
}

// Changes the bones' world axes and positions directly. The steps run in the order rotate,
// translate, scale, shear, and the later ones read the axes as the earlier ones left them.
void applyWorld(Skeleton& skeleton, const SkeletonTransformConstraint& c) {
    const TransformConstraintData& d = *c.data;
    const SkeletonBone& t = skeleton.bones()[d.target];
    // A mirrored target turns its offsets the other way.
    const float reflect = t.a * t.d - t.b * t.c > 0 ? 1.0f : -1.0f;
    const float offsetRotation = degreesToRadians(d.offsetRotation) * reflect;
    const float offsetShearY = degreesToRadians(d.offsetShearY) * reflect;
    const float targetAngle = std::atan2(t.c, t.a);
    const float targetScaleX = std::sqrt(t.a * t.a + t.c * t.c);
    const float targetScaleY = std::sqrt(t.b * t.b + t.d * t.d);
    // The angle from the target's x axis to its y axis, a quarter turn when it is neither sheared
    // nor mirrored.
    const float targetShear = wrapRadians(std::atan2(t.d, t.b) - targetAngle);
    // The offset is a point in the target's own space, so it turns and scales with the target; at
    // (0, 0) it is the target's position.
    const Vec2 offset = t.localToWorld({d.offsetX, d.offsetY});
    for (int index : d.bones) {
        SkeletonBone& bone = skeleton.bones()[index];
        bool moved = false;
        if (c.rotateMix != 0) {
            // Relative turns by the target's whole angle, absolute by what still separates the
            // bone from it. The wrap has to come before the mix: 350 and -10 degrees are the same
            // direction, but their halves, 175 and -5, are not.
            const float r = d.relative ? targetAngle + offsetRotation
                                       : targetAngle - std::atan2(bone.c, bone.a) + offsetRotation;
            turnAxes(bone, wrapRadians(r) * c.rotateMix);
            moved = true;
        }
        if (c.translateMix != 0) {
            if (d.relative) {
                bone.worldX += offset.x * c.translateMix;
                bone.worldY += offset.y * c.translateMix;
            } else {
                // Goes part of the way to the target point: from x 10 towards 50 at a mix of 0.25
                // gives 20.
                bone.worldX += (offset.x - bone.worldX) * c.translateMix;
                bone.worldY += (offset.y - bone.worldY) * c.translateMix;
            }
            moved = true;
        }
        // Scale and shear act only on a mix above zero, while rotation and translation also take a
        // negative one.
        if (c.scaleMix > 0) {
            const float sx = std::sqrt(bone.a * bone.a + bone.c * bone.c);
            const float sy = std::sqrt(bone.b * bone.b + bone.d * bone.d);
            float fx = 1, fy = 1;
            if (d.relative) {
                // Measured from a scale of 1, so an unscaled target without an offset changes
                // nothing. A target scale of 1.5 at a mix of 0.5 gives a factor of 1.25.
                fx = (targetScaleX - 1 + d.offsetScaleX) * c.scaleMix + 1;
                fy = (targetScaleY - 1 + d.offsetScaleY) * c.scaleMix + 1;
            } else {
                // The factor is the mixed length over the present one: from 2 towards 3 at a mix
                // of 0.5 it is 2.5 / 2, or 1.25. An axis of length zero keeps the factor 1, since
                // it cannot be divided by.
                if (sx != 0) fx = (sx + (targetScaleX - sx + d.offsetScaleX) * c.scaleMix) / sx;
                if (sy != 0) fy = (sy + (targetScaleY - sy + d.offsetScaleY) * c.scaleMix) / sy;
            }
            bone.a *= fx;
            bone.c *= fx;
            bone.b *= fy;
            bone.d *= fy;
            moved = true;
        }
        if (c.shearMix > 0) {
            const float yAngle = std::atan2(bone.d, bone.b);
            if (d.relative) {
                // Taking off the quarter turn leaves just the target's shear, so an unsheared
                // target adds only the offset. The x axis stays where it is in both modes.
                pointYAxis(bone, yAngle + (targetShear - kPi / 2 + offsetShearY) * c.shearMix);
            } else {
                const float boneShear = yAngle - std::atan2(bone.c, bone.a);
                const float r = wrapRadians(targetShear - boneShear);
                pointYAxis(bone, yAngle + (r + offsetShearY) * c.shearMix);
            }
            moved = true;
        }
        if (moved) {
            // The stored world scales must follow the changed axes. Clearing appliedValid marks
            // the bone's local applied values as out of date, so that applyLocal recovers them
            // before it reads them.
            bone.worldScaleX = std::sqrt(bone.a * bone.a + bone.c * bone.c);
            bone.worldScaleY = std::sqrt(bone.b * bone.b + bone.d * bone.d);
            bone.appliedValid = false;
        }
    }
}

// Mixes the applied local values and lets poseBone build the world pose from them. Angles are in
// degrees here, not in radians as in applyWorld. No mix is tested for zero; at 0 the bone is posed
// again with the values it had.
void applyLocal(Skeleton& skeleton, const SkeletonTransformConstraint& c) {
    const TransformConstraintData& d = *c.data;
    SkeletonBone& t = skeleton.bones()[d.target];
    // An earlier constraint may have moved the target in world space, leaving its local values
    // stale. A root has a negative parent index and is recovered with a null parent.
    if (!t.appliedValid) recoverApplied(t, t.parent < 0 ? nullptr : &skeleton.bones()[t.parent]);
    for (int index : d.bones) {
        SkeletonBone& bone = skeleton.bones()[index];
        const SkeletonBone* parent = bone.parent < 0 ? nullptr : &skeleton.bones()[bone.parent];
        if (!bone.appliedValid) recoverApplied(bone, parent);
        float rotation = bone.arotation, x = bone.ax, y = bone.ay;
        float scaleX = bone.ascaleX, scaleY = bone.ascaleY, shearY = bone.ashearY;
        if (d.relative) {
            rotation += (t.arotation + d.offsetRotation) * c.rotateMix;
            x += (t.ax + d.offsetX) * c.translateMix;
            y += (t.ay + d.offsetY) * c.translateMix;
            // Multiplies the bone's scale, where the other relative values are added: a bone at 2
            // with a target at 1.5 and a full mix ends at 3.
            scaleX *= (t.ascaleX - 1 + d.offsetScaleX) * c.scaleMix + 1;
            scaleY *= (t.ascaleY - 1 + d.offsetScaleY) * c.scaleMix + 1;
            shearY += (t.ashearY + d.offsetShearY) * c.shearMix;
        } else {
            rotation += wrapDegrees(t.arotation - rotation + d.offsetRotation) * c.rotateMix;
            x += (t.ax - x + d.offsetX) * c.translateMix;
            y += (t.ay - y + d.offsetY) * c.translateMix;
            // A scale of zero stays zero, so a bone flattened on purpose or by a key is not opened
            // up again.
            if (scaleX != 0) scaleX += (t.ascaleX - scaleX + d.offsetScaleX) * c.scaleMix;
            if (scaleY != 0) scaleY += (t.ascaleY - scaleY + d.offsetScaleY) * c.scaleMix;
            shearY += (t.ashearY - shearY + d.offsetShearY) * c.shearMix;
        }
        // The x shear is passed on as it was; the constraint mixes only the y shear.
        poseBone(bone, parent, x, y, rotation, scaleX, scaleY, bone.ashearX, shearY);
    }
}

} // namespace

void applyTransformConstraint(Skeleton& skeleton, const SkeletonTransformConstraint& c) {
    if (c.data->local) applyLocal(skeleton, c);
    else applyWorld(skeleton, c);
}

} // namespace engine
