// Path constraints: bones placed along a path attachment (a chain of cubic bezier curves) and
// turned along it.
#include <algorithm>
#include <cmath>

#include "skeleton/BonePose.h"
#include "skeleton/Constraints.h"

namespace engine {
namespace {

constexpr float kEpsilon = 0.00001f;
constexpr int kBefore = -2;
constexpr int kAfter = -3;

struct Curve {
    float x1, y1, cx1, cy1, cx2, cy2, x2, y2;
};

Curve curveAt(const float* w) { return {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]}; }

// The length of the curve as ten straight pieces, by forward differences of the cubic;
// `segments` (when given) gets the running length at each piece's end.
float curveLength(const Curve& k, float* segments) {
    constexpr int kPieces = 10;
    const float h = 1.0f / kPieces;
    // x(t) = A t^3 + B t^2 + C t + x1, stepped with differences of first, second and third order.
    const float ax = -k.x1 + 3 * (k.cx1 - k.cx2) + k.x2, ay = -k.y1 + 3 * (k.cy1 - k.cy2) + k.y2;
    const float bx = 3 * (k.x1 - 2 * k.cx1 + k.cx2), by = 3 * (k.y1 - 2 * k.cy1 + k.cy2);
    const float cx = 3 * (k.cx1 - k.x1), cy = 3 * (k.cy1 - k.y1);
    float dfx = ax * h * h * h + bx * h * h + cx * h, dfy = ay * h * h * h + by * h * h + cy * h;
    float ddfx = 6 * ax * h * h * h + 2 * bx * h * h, ddfy = 6 * ay * h * h * h + 2 * by * h * h;
    const float dddfx = 6 * ax * h * h * h, dddfy = 6 * ay * h * h * h;
    float length = 0;
    for (int i = 0; i < kPieces; ++i) {
        length += std::sqrt(dfx * dfx + dfy * dfy);
        if (segments) segments[i] = length;
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
    }
    return length;
}

// A point of the straight line going on before (negative p) the first point or after the last.
void lineOut(float p, float x1, float y1, float x2, float y2, float* out) {
    const float r = std::atan2(y2 - y1, x2 - x1);
    out[0] = x1 + p * std::cos(r);
    out[1] = y1 + p * std::sin(r);
    out[2] = r;
}

void curvePoint(float p, const Curve& k, float* out, bool tangents) {
    if (p == 0 || std::isnan(p)) {
        out[0] = k.x1;
        out[1] = k.y1;
        out[2] = std::atan2(k.cy1 - k.y1, k.cx1 - k.x1);
        return;
    }
    const float tt = p * p, ttt = tt * p, u = 1 - p, uu = u * u, uuu = uu * u;
    const float ut = u * p, ut3 = ut * 3, uut3 = u * ut3, utt3 = ut3 * p;
    const float x = k.x1 * uuu + k.cx1 * uut3 + k.cx2 * utt3 + k.x2 * ttt;
    const float y = k.y1 * uuu + k.cy1 * uut3 + k.cy2 * utt3 + k.y2 * ttt;
    out[0] = x;
    out[1] = y;
    if (!tangents) return;
    if (p < 0.001f) {
        out[2] = std::atan2(k.cy1 - k.y1, k.cx1 - k.x1);
        return;
    }
    // The tangent runs from the point of the quadratic that the first three points make.
    out[2] = std::atan2(y - (k.y1 * uu + k.cy1 * ut * 2 + k.cy2 * tt), x - (k.x1 * uu + k.cx1 * ut * 2 + k.cx2 * tt));
}

// Finds the piece of a running-length table that holds `p` and the fraction within it.
int locate(const float* running, int count, float& p, int from) {
    int i = from;
    while (i < count - 1 && p > running[i]) ++i;
    const float previous = i == 0 ? 0 : running[i - 1];
    const float span = running[i] - previous;
    p = span > 0 ? (p - previous) / span : 0;
    return i;
}

// Fractions of the path (when the modes say so) as lengths along it.
void toLengths(float& position, float* spaces, int spacesCount, float pathLength, bool percentPosition,
               bool percentSpacing) {
    if (percentPosition) position *= pathLength;
    if (!percentSpacing) return;
    for (int i = 1; i < spacesCount; ++i) spaces[i] *= pathLength;
}

// A closed path goes round: any distance along it lands within one lap.
float aroundLoop(float p, float pathLength) {
    p = std::fmod(p, pathLength);
    return p < 0 ? p + pathLength : p;
}

struct Work {
    float* spaces;
    float* lengths;
    float* positions;
    float* world;
    float* curves;
};

// The working space of a constraint of `bones` bones on a path of `vertices` numbers.
size_t workSize(size_t bones, int vertices) {
    return (bones + 1) + bones + (bones + 1) * 3 + 2 + static_cast<size_t>(vertices) + 10 +
           static_cast<size_t>(vertices) / 6 + 1;
}

Work carve(float* scratch, size_t bones, int vertices) {
    Work w;
    w.spaces = scratch;
    w.lengths = w.spaces + bones + 1;
    w.positions = w.lengths + bones;
    w.world = w.positions + (bones + 1) * 3 + 2;
    w.curves = w.world + vertices + 10;
    return w;
}

// Where each bone goes along the path: x, y and the path's angle there, for each space.
void placeAlong(const Skeleton& skeleton, const SkeletonSlot& slot, const Attachment& path,
                const SkeletonPathConstraint& c, int spacesCount, bool tangents, Work& w) {
    const PathConstraintData& d = *c.data;
    const bool percentPosition = d.positionMode == PathPositionMode::Percent;
    const bool percentSpacing = d.spacingMode == PathSpacingMode::Percent;
    float position = c.position;
    float* out = w.positions;
    float* world = w.world;
    const bool closed = path.closed;
    int verticesLength = path.worldVerticesLength;
    int curveCount = verticesLength / 6;
    int previousCurve = -1;

    if (!path.constantSpeed) {
        // Each curve gets the same share of the parameter, measured by the lengths the file holds.
        const std::vector<float>& lengths = path.lengths;
        curveCount -= closed ? 1 : 2;
        if (curveCount < 1 || static_cast<int>(lengths.size()) < curveCount + 1) return;
        const float pathLength = lengths[curveCount];
        toLengths(position, w.spaces, spacesCount, pathLength, percentPosition, percentSpacing);
        int curve = 0;
        for (int i = 0, o = 0; i < spacesCount; ++i, o += 3) {
            const float space = w.spaces[i];
            position += space;
            float p = position;
            if (closed) {
                p = aroundLoop(p, pathLength);
                curve = 0;
            } else if (p < 0) {
                if (previousCurve != kBefore) {
                    previousCurve = kBefore;
                    skeleton.computeWorldVertices(slot, path, 2, 4, world, 2);
                }
                lineOut(p, world[0], world[1], world[2], world[3], out + o);
                continue;
            } else if (p > pathLength) {
                if (previousCurve != kAfter) {
                    previousCurve = kAfter;
                    skeleton.computeWorldVertices(slot, path, verticesLength - 6, 4, world, 2);
                }
                // On along the line from the last handle through the last point.
                lineOut(p - pathLength, world[2], world[3], 2 * world[2] - world[0], 2 * world[3] - world[1], out + o);
                continue;
            }
            curve = locate(lengths.data(), curveCount + 1, p, curve);
            if (curve != previousCurve) {
                previousCurve = curve;
                if (closed && curve == curveCount) {
                    skeleton.computeWorldVertices(slot, path, verticesLength - 4, 4, world, 2);
                    skeleton.computeWorldVertices(slot, path, 0, 4, world + 4, 2);
                } else {
                    skeleton.computeWorldVertices(slot, path, curve * 6 + 2, 8, world, 2);
                }
            }
            curvePoint(p, curveAt(world), out + o, tangents || (i > 0 && space == 0));
        }
        return;
    }

    // Constant speed: the curves are measured here so that equal spaces are equal lengths.
    if (closed) {
        verticesLength += 2;
        skeleton.computeWorldVertices(slot, path, 2, verticesLength - 4, world, 2);
        skeleton.computeWorldVertices(slot, path, 0, 2, world + verticesLength - 4, 2);
        world[verticesLength - 2] = world[0];
        world[verticesLength - 1] = world[1];
    } else {
        --curveCount;
        verticesLength -= 4;
        skeleton.computeWorldVertices(slot, path, 2, verticesLength, world, 2);
    }
    if (curveCount < 1) return;
    float pathLength = 0;
    for (int i = 0; i < curveCount; ++i) {
        pathLength += curveLength(curveAt(world + i * 6), nullptr);
        w.curves[i] = pathLength;
    }
    toLengths(position, w.spaces, spacesCount, pathLength, percentPosition, percentSpacing);
    float segments[10];
    float length = 0;
    int curve = 0;
    for (int i = 0, o = 0; i < spacesCount; ++i, o += 3) {
        const float space = w.spaces[i];
        position += space;
        float p = position;
        if (closed) {
            p = aroundLoop(p, pathLength);
            curve = 0;
        } else if (p < 0) {
            lineOut(p, world[0], world[1], world[2], world[3], out + o);
            continue;
        } else if (p > pathLength) {
            const float* end = world + verticesLength - 4;
            lineOut(p - pathLength, end[2], end[3], 2 * end[2] - end[0], 2 * end[3] - end[1], out + o);
            continue;
        }
        curve = locate(w.curves, curveCount, p, curve);
        const Curve k = curveAt(world + curve * 6);
        if (curve != previousCurve) {
            previousCurve = curve;
            length = curveLength(k, segments);
        }
        // The fraction along the curve's length, turned into its parameter piece by piece.
        p *= length;
        const int segment = locate(segments, 10, p, 0);
        curvePoint((static_cast<float>(segment) + p) * 0.1f, k, out + o, tangents || (i > 0 && space == 0));
    }
}

} // namespace

size_t pathScratchSize(const SkeletonData& data) {
    // Any path may be shown on a constraint's slot, so the longest one is provided for.
    int vertices = 0;
    for (const Attachment& a : data.attachments()) {
        if (a.type == AttachmentType::Path) vertices = std::max(vertices, a.worldVerticesLength);
    }
    size_t most = 0;
    for (const PathConstraintData& c : data.pathConstraints()) most = std::max(most, workSize(c.bones.size(), vertices));
    return most;
}

void applyPathConstraint(Skeleton& skeleton, const SkeletonPathConstraint& c, std::vector<float>& scratch) {
    const PathConstraintData& d = *c.data;
    const SkeletonSlot& slot = skeleton.slots()[d.target];
    const Attachment* path = skeleton.attachmentOf(slot);
    if (!path || path->type != AttachmentType::Path || path->worldVerticesLength < 6) return;
    const bool translate = c.translateMix > 0, rotate = c.rotateMix > 0;
    if (!translate && !rotate) return;
    if (workSize(d.bones.size(), path->worldVerticesLength) > scratch.size()) return;

    const bool tangents = d.rotateMode == PathRotateMode::Tangent;
    const bool scale = d.rotateMode == PathRotateMode::ChainScale;
    const bool percentSpacing = d.spacingMode == PathSpacingMode::Percent;
    const int boneCount = static_cast<int>(d.bones.size());
    const int spacesCount = tangents ? boneCount : boneCount + 1;
    Work w = carve(scratch.data(), d.bones.size(), path->worldVerticesLength);
    std::vector<SkeletonBone>& bones = skeleton.bones();

    w.spaces[0] = 0;
    if (scale || !percentSpacing) {
        // Spaces between bones follow each bone's length as the skeleton now scales it.
        for (int i = 0; i < spacesCount - 1; ++i) {
            const SkeletonBone& bone = bones[d.bones[i]];
            const float setupLength = bone.data->length;
            const float length = std::sqrt(setupLength * bone.a * setupLength * bone.a +
                                           setupLength * bone.c * setupLength * bone.c);
            if (scale) w.lengths[i] = setupLength < kEpsilon ? 0 : length;
            if (setupLength < kEpsilon) w.spaces[i + 1] = 0;
            else if (percentSpacing) w.spaces[i + 1] = c.spacing;
            else
                w.spaces[i + 1] = (d.spacingMode == PathSpacingMode::Length ? setupLength + c.spacing : c.spacing) *
                                  length / setupLength;
        }
    } else {
        for (int i = 1; i < spacesCount; ++i) w.spaces[i] = c.spacing;
    }
    std::fill(w.positions, w.positions + spacesCount * 3 + 2, 0.0f);
    placeAlong(skeleton, slot, *path, c, spacesCount, tangents, w);

    const float* positions = w.positions;
    float boneX = positions[0], boneY = positions[1];
    float offsetRotation = d.offsetRotation;
    bool tip = false;
    if (offsetRotation == 0) {
        tip = d.rotateMode == PathRotateMode::Chain;
    } else {
        const SkeletonBone& p = bones[slot.data->bone];
        offsetRotation = degreesToRadians(offsetRotation) * (p.a * p.d - p.b * p.c > 0 ? 1.0f : -1.0f);
    }
    for (int i = 0, p = 3; i < boneCount; ++i, p += 3) {
        SkeletonBone& bone = bones[d.bones[i]];
        bone.worldX += (boneX - bone.worldX) * c.translateMix;
        bone.worldY += (boneY - bone.worldY) * c.translateMix;
        const float x = positions[p], y = positions[p + 1];
        const float dx = x - boneX, dy = y - boneY;
        if (scale && w.lengths[i] != 0) {
            const float s = (std::sqrt(dx * dx + dy * dy) / w.lengths[i] - 1) * c.rotateMix + 1;
            bone.a *= s;
            bone.c *= s;
        }
        boneX = x;
        boneY = y;
        if (rotate) {
            const float a = bone.a, b = bone.b, cc = bone.c, dd = bone.d;
            float r = tangents ? positions[p - 1] : w.spaces[i + 1] == 0 ? positions[p + 2] : std::atan2(dy, dx);
            r -= std::atan2(cc, a);
            if (tip) {
                // A chain's last bone points at where its tip reaches, not past it.
                const float cos = std::cos(r), sin = std::sin(r);
                const float length = bone.data->length;
                boneX += (length * (cos * a - sin * cc) - dx) * c.rotateMix;
                boneY += (length * (sin * a + cos * cc) - dy) * c.rotateMix;
            } else {
                r += offsetRotation;
            }
            r = wrapRadians(r) * c.rotateMix;
            const float cos = std::cos(r), sin = std::sin(r);
            bone.a = cos * a - sin * cc;
            bone.b = cos * b - sin * dd;
            bone.c = sin * a + cos * cc;
            bone.d = sin * b + cos * dd;
        }
        bone.worldScaleX = std::sqrt(bone.a * bone.a + bone.c * bone.c);
        bone.worldScaleY = std::sqrt(bone.b * bone.b + bone.d * bone.d);
        bone.appliedValid = false;
    }
}

} // namespace engine
