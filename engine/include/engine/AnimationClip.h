#pragma once

#include <string>
#include <vector>

namespace engine {

class Skeleton;

// How a key eases into the next one. Bezier curves are tabulated at load time so that
// posing is a table look-up.
enum class CurveType : unsigned char { Linear, Stepped, Bezier };

// One keyed property of one bone or slot. Keys are sorted by time; values hold
// `valueCount()` numbers a key (rotate 1, translate and scale 2, colour 4, attachment 0).
struct Timeline {
    enum class Kind : unsigned char { Rotate, Translate, Scale, Color, Attachment };

    Kind kind = Kind::Rotate;
    int target = 0;                 // bone index, or slot index for colour and attachment
    std::vector<float> times;
    std::vector<float> values;
    std::vector<int> attachments;   // attachment index a key, -1 for none
    std::vector<CurveType> curves;  // the curve from each key to the next
    std::vector<int> curveTable;    // where each bezier key's table starts in `samples`
    std::vector<float> samples;

    static constexpr int kSamplesPerCurve = 33;

    int valueCount() const;
    // The eased fraction (0-1) between key `frame` and the next at linear fraction `t`.
    float curvePercent(int frame, float t) const;
    void apply(Skeleton& skeleton, float time) const;
};

// A named set of timelines. Its duration is the time of its last key.
struct AnimationClip {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;

    // Poses the skeleton at `time` (wrapped into one pass when looping). Before its first key
    // a timeline leaves its property alone, and a property no timeline keys is never touched,
    // so values set by code stay until a timeline or the setup pose sets them again.
    void apply(Skeleton& skeleton, float time, bool loop) const;
};

} // namespace engine
