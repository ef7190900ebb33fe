// Where a skeleton's attachments lie: region corners and vertex attachments (meshes, bounding
// boxes, clipping polygons, paths) in the skeleton's space, with their keyed deformation, and
// what asks those places (bounds, hit tests).
#include <algorithm>
#include <limits>

#include "engine/Skeleton.h"

namespace engine {

// Gives the region's four corners as x, y pairs, each taken through the slot's bone. A slot with
// no attachment, or with one of another type, gives eight zeros, so the caller has to check the
// type where that matters.
std::array<float, 8> Skeleton::worldVertices(const SkeletonSlot& slot) const {
    std::array<float, 8> out{};
    const Attachment* attachment = attachmentOf(slot);
    if (!attachment || attachment->type != AttachmentType::Region) return out;
    const SkeletonBone& bone = bones_[slot.data->bone];
    for (int i = 0; i < 8; i += 2) {
        const Vec2 p = bone.localToWorld({attachment->offset[i], attachment->offset[i + 1]});
        out[i] = p.x;
        out[i + 1] = p.y;
    }
    return out;
}

// Returns how many floats were written. `out` needs room for 8 of them for a region and for
// worldVerticesLength of them for a vertex attachment. An empty slot or a point writes nothing and
// gives 0.
int Skeleton::computeWorldVertices(const SkeletonSlot& slot, float* out) const {
    const Attachment* attachment = attachmentOf(slot);
    if (!attachment || attachment->type == AttachmentType::Point) return 0;
    if (attachment->type == AttachmentType::Region) {
        const std::array<float, 8> corners = worldVertices(slot);
        std::copy(corners.begin(), corners.end(), out);
        return 8;
    }
    computeWorldVertices(slot, *attachment, 0, attachment->worldVerticesLength, out, 2);
    return attachment->worldVerticesLength;
}

// `start` and `count` are counted in floats, two per vertex, and `stride` is the step in `out`
// from one vertex to the next. A stride above 2 leaves the floats between untouched, so other
// vertex data can sit there.
void Skeleton::computeWorldVertices(const SkeletonSlot& slot, const Attachment& attachment, int start, int count,
                                    float* out, int stride) const {
    // Keys are used only when they are the attachment's: code may have swapped the attachment.
    const std::vector<float>& deform = slot.deform;
    // A weighted attachment stores x, y and weight per bone entry, but its keys hold just x and y:
    // 12 stored floats are 4 entries, which take 8 keyed floats.
    const size_t keyed = attachment.isWeighted() ? attachment.vertices.size() / 3 * 2 : attachment.vertices.size();
    const bool deformed = !deform.empty() && deform.size() == keyed;
    if (!attachment.isWeighted()) {
        const SkeletonBone& bone = bones_[slot.data->bone];
        // Without weights the keys are whole positions that take the vertices' place. With
        // weights, further down, they are added to the stored positions instead.
        const float* vertices = deformed ? deform.data() : attachment.vertices.data();
        for (int v = start, w = 0; v < start + count; v += 2, w += stride) {
            const Vec2 p = bone.localToWorld({vertices[v], vertices[v + 1]});
            out[w] = p.x;
            out[w + 1] = p.y;
        }
        return;
    }
    // Skip the weighted entries of the vertices before `start`.
    size_t v = 0;
    // `v` walks the bone list, where each vertex has a count followed by that many bone indexes,
    // and `entry` walks the weight triples. With bones {2, 0, 3, 1, 5} and start 2, they stop at v
    // 3 and entry 2.
    size_t entry = 0;
    for (int i = 0; i < start; i += 2) {
        const int n = attachment.bones[v];
        v += n + 1;
        entry += n;
    }
    const std::vector<float>& weights = attachment.vertices;
    for (int w = 0, i = start; i < start + count; i += 2, w += stride) {
        float wx = 0, wy = 0;
        // The end is worked out while `v` is still on the count; the loop then steps past the
        // count to the first index.
        const size_t end = v + 1 + attachment.bones[v];
        for (++v; v < end; ++v, ++entry) {
            const SkeletonBone& bone = bones_[attachment.bones[v]];
            const float* source = weights.data() + entry * 3;
            const float vx = source[0] + (deformed ? deform[entry * 2] : 0);
            const float vy = source[1] + (deformed ? deform[entry * 2 + 1] : 0);
            const float weight = source[2];
            const Vec2 p = bone.localToWorld({vx, vy});
            // The sum is not divided by the total weight, so a vertex keeps its place only if its
            // weights add up to 1.
            wx += p.x * weight;
            wy += p.y * weight;
        }
        out[w] = wx;
        out[w + 1] = wy;
    }
}

Rect Skeleton::getBounds() const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    for (const SkeletonSlot& slot : slots_) {
        const Attachment* attachment = attachmentOf(slot);
        if (!attachment || !bones_[slot.data->bone].active) continue;
        if (attachment->type != AttachmentType::Region && attachment->type != AttachmentType::Mesh) continue;
        // scratch_ is refilled for each slot and must have room for the longest attachment.
        // boundingBoxContains writes to it too, so its contents do not last past the next query.
        const int count = computeWorldVertices(slot, scratch_.data());
        for (int i = 0; i < count; i += 2) {
            minX = std::min(minX, scratch_[i]);
            maxX = std::max(maxX, scratch_[i]);
            minY = std::min(minY, scratch_[i + 1]);
            maxY = std::max(maxY, scratch_[i + 1]);
        }
    }
    // The limits start inside out, so they are still crossed when no active region or mesh gave a
    // vertex; the answer is then an empty rectangle.
    if (minX > maxX) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Skeleton::boundingBoxContains(const SkeletonSlot& slot, Vec2 point) const {
    const Attachment* attachment = attachmentOf(slot);
    if (!attachment || attachment->type != AttachmentType::BoundingBox || !bones_[slot.data->bone].active) return false;
    const int count = computeWorldVertices(slot, scratch_.data());
    // Even-odd rule: a ray to the right crosses the outline an odd number of times.
    bool inside = false;
    // `j` trails one vertex behind `i` and starts at the last one, which closes the outline.
    for (int i = 0, j = count - 2; i < count; j = i, i += 2) {
        const float xi = scratch_[i], yi = scratch_[i + 1];
        const float xj = scratch_[j], yj = scratch_[j + 1];
        // The first test passes only when the edge's ends lie on different sides of the point's y,
        // so yj - yi cannot be zero in the division. For an edge from (4, 0) to (4, 10) and the
        // point (1, 5), the crossing is at x 4, right of the point, and flips the result.
        if ((yi > point.y) != (yj > point.y) && point.x < xi + (point.y - yi) / (yj - yi) * (xj - xi)) inside = !inside;
    }
    return inside;
}

// Where boxes overlap, the first in slots_ order wins. The pointer leads into slots_ and is null
// when no box holds the point.
const SkeletonSlot* Skeleton::hitBoundingBox(Vec2 point) const {
    for (const SkeletonSlot& slot : slots_) {
        if (boundingBoxContains(slot, point)) return &slot;
    }
    return nullptr;
}

} // namespace engine
