/*
 * Samples keyframe timelines at a given time and writes the values into a skeleton's bones, slots
 * and constraints. Each Timeline finds the two keys around the time, turns the position between
 * them into a percentage through curvePercent, and blends the packed values. addBezier prepares a
 * table for each eased key so that the curve can be solved in few steps during playback. A clip
 * runs its timelines in order, so a later one overwrites an earlier one on the same property.
 */
#include "engine/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/Skeleton.h"

namespace engine {
namespace {

float lerp(float from, float to, float t) { return from + (to - from) * t; }

// Keys of the classic export are angles taken the short way round.
float shortestTurn(float from, float to) {
    const float delta = to - from;
    // The result lies in [-180, 180). From 350 to 10 delta is -340, the floor gives -1, and the
    // turn is +20. A half turn comes out as -180.
    return delta - 360.0f * std::floor((delta + 180.0f) / 360.0f);
}

// One coordinate of the easing curve from (0, 0) to (1, 1) with control values p1, p2.
template <class T>
T bezier(T s, T p1, T p2) {
    const T r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

template <class T>
T bezierSlope(T s, T p1, T p2) {
    const T r = 1 - s;
    return 3 * r * r * p1 + 6 * r * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

// The curve's parameter where its x is `x`. With both control x values in [0, 1] x rises
// with the parameter, so Newton's steps kept inside a shrinking bracket always converge.
double solveBezierX(double x, double cx1, double cx2) {
    double lo = 0, hi = 1, s = x;
    for (int i = 0; i < 64; ++i) {
        const double error = bezier(s, cx1, cx2) - x;
        if (std::fabs(error) < 1e-12) break;
        // The root stays between lo and hi, because x rises with the parameter.
        if (error > 0) hi = s;
        else lo = s;
        const double slope = bezierSlope(s, cx1, cx2);
        // The -1 lies outside the bracket and so forces a halving where the curve is too flat to
        // divide by its slope.
        const double next = slope > 1e-12 ? s - error / slope : -1;
        s = next > lo && next < hi ? next : (lo + hi) / 2;
    }
    return s;
}

} // namespace

void Timeline::addBezier(float cx1, float cy1, float cx2, float cy2) {
    curves.push_back(CurveType::Bezier);
    // Records where this key's block starts in points: four control values, then kBezierSteps + 1
    // parameters. curves and curveTable are both read by frame number, so they have to stay in
    // step, keys that are not Bezier included.
    curveTable.push_back(static_cast<int>(points.size()));
    points.insert(points.end(), {cx1, cy1, cx2, cy2});
    for (int i = 0; i <= kBezierSteps; ++i) {
        const double x = static_cast<double>(i) / kBezierSteps;
        // Entry i is the curve parameter at x = i / kBezierSteps.
        points.push_back(static_cast<float>(solveBezierX(x, cx1, cx2)));
    }
}

float Timeline::curvePercent(int frame, float t) const {
    switch (curves[frame]) {
    case CurveType::Linear: return t;
    case CurveType::Stepped: return 0;
    case CurveType::Bezier: break;
    }
    const float* p = points.data() + curveTable[frame];
    const float* table = p + 4;
    const float x = std::clamp(t, 0.0f, 1.0f);
    const float position = x * kBezierSteps;
    // At t = 1 the position equals kBezierSteps; the cap keeps i + 1 inside the table and the
    // fraction becomes 1.
    const int i = std::min(static_cast<int>(position), kBezierSteps - 1);
    // Neighbouring entries bracket the answer, and a straight line between them is the first
    // guess.
    float lo = table[i], hi = table[i + 1];
    float s = lo + (hi - lo) * (position - static_cast<float>(i));
    for (int step = 0; step < 8; ++step) {
        const float error = bezier(s, p[0], p[2]) - x;
        if (std::fabs(error) < 1e-6f) break;
        (error > 0 ? hi : lo) = s;
        const float slope = bezierSlope(s, p[0], p[2]);
        const float next = slope > 1e-6f ? s - error / slope : -1;
        s = next > lo && next < hi ? next : (lo + hi) / 2;
    }
    // The parameter was solved from the x values; the eased percentage is the curve's y there.
    return bezier(s, p[1], p[3]);
}

void Timeline::apply(Skeleton& skeleton, float time) const {
    // Before the first key the skeleton keeps what it has.
    if (times.empty() || time < times.front()) return;
    // The last key at or before the time. With keys at 0, 1 and 2, time 1 gives frame 1. Of
    // several keys at one time the last is taken, so the next key is strictly later and the
    // division below is not by zero.
    const int frame = static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const int next = std::min(frame + 1, static_cast<int>(times.size()) - 1);
    // From the last key on its values are held, and its curve is not read.
    const float percent = next == frame ? 0 : curvePercent(frame, (time - times[frame]) / (times[next] - times[frame]));
    const float* from = values.data() + frame * valueCount;
    const float* to = values.data() + next * valueCount;
    auto at = [&](int i) { return lerp(from[i], to[i], percent); };

    switch (kind) {
    case Kind::Rotate: {
        SkeletonBone& bone = skeleton.bones()[target];
        // Rotation, translation and shear are offsets added to the bone's setup pose; scale is a
        // factor on it.
        bone.rotation = bone.data->rotation + from[0] + shortestTurn(from[0], to[0]) * percent;
        return;
    }
    case Kind::Translate: {
        SkeletonBone& bone = skeleton.bones()[target];
        bone.x = bone.data->x + at(0);
        bone.y = bone.data->y + at(1);
        return;
    }
    case Kind::Scale: {
        SkeletonBone& bone = skeleton.bones()[target];
        bone.scaleX = bone.data->scaleX * at(0);
        bone.scaleY = bone.data->scaleY * at(1);
        return;
    }
    case Kind::Shear: {
        SkeletonBone& bone = skeleton.bones()[target];
        bone.shearX = bone.data->shearX + at(0);
        bone.shearY = bone.data->shearY + at(1);
        return;
    }
    case Kind::Color:
        skeleton.slots()[target].color = {at(0), at(1), at(2), at(3)};
        return;
    case Kind::Attachment: {
        SkeletonSlot& slot = skeleton.slots()[target];
        // Names cannot be blended, so the key's name holds until the next key. An empty name shows
        // nothing.
        const std::string& name = names[frame];
        skeleton.setAttachment(slot, name.empty() ? -1 : skeleton.findAttachment(target, name));
        return;
    }
    case Kind::Deform: {
        SkeletonSlot& slot = skeleton.slots()[target];
        // Looks at the attachment shown right now, so an attachment timeline that runs earlier in
        // the clip affects this test.
        const Attachment* shown = skeleton.attachmentOf(slot);
        // Keys of a mesh also move the linked meshes that take its deformation.
        if (!shown || shown->deformFrom != attachment) return;
        slot.deform.resize(valueCount);   // within the capacity reserved for the slot
        for (int i = 0; i < valueCount; ++i) slot.deform[i] = at(i);
        return;
    }
    case Kind::Ik: {
        SkeletonIkConstraint& c = skeleton.ikConstraints()[target];
        c.mix = at(0);
        c.softness = at(1);
        // Three flags per key, taken from the earlier key and not blended.
        c.bendDirection = flags[frame * 3];
        c.compress = flags[frame * 3 + 1] != 0;
        c.stretch = flags[frame * 3 + 2] != 0;
        return;
    }
    case Kind::TransformMix: {
        SkeletonTransformConstraint& c = skeleton.transformConstraints()[target];
        c.rotateMix = at(0);
        c.translateMix = at(1);
        c.scaleMix = at(2);
        c.shearMix = at(3);
        return;
    }
    case Kind::PathPosition: skeleton.pathConstraints()[target].position = at(0); return;
    case Kind::PathSpacing: skeleton.pathConstraints()[target].spacing = at(0); return;
    case Kind::PathMix: {
        SkeletonPathConstraint& c = skeleton.pathConstraints()[target];
        c.rotateMix = at(0);
        c.translateMix = at(1);
        return;
    }
    }
}

void AnimationClip::apply(Skeleton& skeleton, float time, bool loop) const {
    // A clip of 2 seconds at time 5 is sampled at 1, and at exactly 2 it starts again at 0. The
    // duration test avoids fmod by zero.
    if (loop && duration > 0) time = std::fmod(time, duration);
    for (const Timeline& timeline : timelines) timeline.apply(skeleton, time);
}

} // namespace engine
