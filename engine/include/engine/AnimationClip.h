#pragma once

#include <string>
#include <vector>

namespace engine {

class Skeleton;

// How a key eases into the next one. A bezier keeps its two control points and is solved
// exactly when posed.
enum class CurveType : unsigned char { Linear, Stepped, Bezier };

// One keyed property of one bone, slot or constraint. Keys are sorted by time; values hold
// `valueCount` numbers a key (rotate 1; translate, scale and shear 2; colour 4; attachment 0;
// deform the attachment's vertex numbers; IK 2; transform mixes 4; path position and spacing
// 1; path mixes 2).
struct Timeline {
    enum class Kind : unsigned char {
        Rotate, Translate, Scale, Shear, Color, Attachment, Deform, Ik, TransformMix, PathPosition, PathSpacing, PathMix
    };

    Kind kind = Kind::Rotate;
    int target = 0;                 // bone, slot (colour, attachment, deform) or constraint index
    int attachment = -1;            // deform: the attachment the keys move
    int valueCount = 0;
    std::vector<float> times;
    std::vector<float> values;
    std::vector<std::string> names; // attachment: the name a key, "" for none
    std::vector<int> flags;         // IK: bend direction, compress and stretch a key (stepped)
    std::vector<CurveType> curves;  // the curve from each key to the next
    std::vector<int> curveTable;    // where each bezier key's numbers start in `points`
    // A bezier key's cx1, cy1, cx2, cy2, then the curve's parameter at kBezierSteps + 1 even
    // steps of time, from which posing refines the exact point in a few Newton steps.
    std::vector<float> points;

    static constexpr int kBezierSteps = 16;

    // Ends the curve list of the key just read with a bezier of these control points.
    void addBezier(float cx1, float cy1, float cx2, float cy2);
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
