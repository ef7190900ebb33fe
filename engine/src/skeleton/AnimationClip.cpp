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
    return delta - 360.0f * std::floor((delta + 180.0f) / 360.0f);
}

} // namespace

int Timeline::valueCount() const {
    switch (kind) {
    case Kind::Rotate: return 1;
    case Kind::Translate:
    case Kind::Scale: return 2;
    case Kind::Color: return 4;
    case Kind::Attachment: return 0;
    }
    return 0;
}

float Timeline::curvePercent(int frame, float t) const {
    switch (curves[frame]) {
    case CurveType::Linear: return t;
    case CurveType::Stepped: return 0;
    case CurveType::Bezier: break;
    }
    const float* table = samples.data() + curveTable[frame];
    const float position = std::clamp(t, 0.0f, 1.0f) * (kSamplesPerCurve - 1);
    const int i = std::min(static_cast<int>(position), kSamplesPerCurve - 2);
    return lerp(table[i], table[i + 1], position - static_cast<float>(i));
}

void Timeline::apply(Skeleton& skeleton, float time) const {
    if (times.empty() || time < times.front()) return;
    const int frame = static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const int next = std::min(frame + 1, static_cast<int>(times.size()) - 1);
    const float percent = next == frame ? 0 : curvePercent(frame, (time - times[frame]) / (times[next] - times[frame]));
    const int n = valueCount();
    const float* from = values.data() + frame * n;
    const float* to = values.data() + next * n;

    switch (kind) {
    case Kind::Rotate: {
        SkeletonBone& bone = skeleton.bones()[target];
        bone.rotation = bone.data->rotation + from[0] + shortestTurn(from[0], to[0]) * percent;
        return;
    }
    case Kind::Translate: {
        SkeletonBone& bone = skeleton.bones()[target];
        bone.x = bone.data->x + lerp(from[0], to[0], percent);
        bone.y = bone.data->y + lerp(from[1], to[1], percent);
        return;
    }
    case Kind::Scale: {
        SkeletonBone& bone = skeleton.bones()[target];
        bone.scaleX = bone.data->scaleX * lerp(from[0], to[0], percent);
        bone.scaleY = bone.data->scaleY * lerp(from[1], to[1], percent);
        return;
    }
    case Kind::Color: {
        Color4F& color = skeleton.slots()[target].color;
        color = {lerp(from[0], to[0], percent), lerp(from[1], to[1], percent), lerp(from[2], to[2], percent),
                 lerp(from[3], to[3], percent)};
        return;
    }
    case Kind::Attachment:
        skeleton.slots()[target].attachment = attachments[frame];
        return;
    }
}

void AnimationClip::apply(Skeleton& skeleton, float time, bool loop) const {
    if (loop && duration > 0) time = std::fmod(time, duration);
    for (const Timeline& timeline : timelines) timeline.apply(skeleton, time);
}

} // namespace engine
