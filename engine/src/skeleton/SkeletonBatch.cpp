/*
 * Collects the visible attachments of a skeleton into as few triangle calls as its slot order
 * permits. draw goes through the slots from back to front of the list it is given, drawAttachment
 * works out color and vertices, and append adds them to the shared buffers. Those buffers belong
 * to one texture and one blend mode at a time, so flush has to send them off before either
 * changes. A clipping attachment cuts the slots that follow it, up to and including its end slot.
 */
#include "skeleton/SkeletonBatch.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamps first, then rounds to the nearest step: 0.5 becomes 127.5, plus 0.5 is 128, and 1 stays
// at 255.
uint8_t channel(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

// Two triangles that share the diagonal between corners 0 and 2.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
constexpr size_t kMostVertices = 65535;   // what 16-bit indices reach

BlendFunc blendOf(BlendMode mode) {
    // Normal leaves the switch and takes the return at the end, which also serves a value outside
    // the enum.
    switch (mode) {
    case BlendMode::Normal: break;
    case BlendMode::Additive: return kBlendAdditive;
    case BlendMode::Multiply: return kBlendMultiply;
    case BlendMode::Screen: return kBlendScreen;
    }
    return kBlendAlphaNonPremultiplied;
}

} // namespace

// Reserves for the largest attachment of each slot, so that drawing seldom has to allocate. Four
// vertices and six indices are the least per slot, which is what a region needs.
SkeletonBatch::SkeletonBatch(const SkeletonData& data) {
    size_t vertices = 0, indices = 0;
    int widest = 8;
    for (size_t slot = 0; slot < data.slots().size(); ++slot) {
        size_t mostVertices = 4, mostIndices = 6;
        for (const Attachment& a : data.attachments()) {
            if (a.slot != static_cast<int>(slot) || a.type != AttachmentType::Mesh) continue;
            // worldVerticesLength counts floats, two for each vertex.
            mostVertices = std::max(mostVertices, static_cast<size_t>(a.worldVerticesLength / 2));
            mostIndices = std::max(mostIndices, a.triangles.size());
        }
        vertices += mostVertices;
        indices += mostIndices;
        widest = std::max(widest, data.slots()[slot].maxVertexFloats);
    }
    // append flushes before the buffer would pass this limit, so there is no use in reserving
    // more.
    vertices_.reserve(std::min(vertices, kMostVertices));
    indices_.reserve(indices);
    world_.resize(widest);
}

// Counts each slot as one quad. world_ starts with room for four corners, and draw enlarges it
// when an attachment needs more.
SkeletonBatch::SkeletonBatch(size_t slotCount) {
    vertices_.reserve(slotCount * 4);
    indices_.reserve(slotCount * 6);
    world_.resize(8);
}

void SkeletonBatch::draw(Renderer& renderer, const Skeleton& skeleton, const AffineTransform& toWorld,
                         const Color4F& tint, const std::vector<const Texture2D*>& pages) {
    // With no texture set, the first attachment drawn takes the change branch in drawAttachment,
    // where the flush has nothing to send.
    texture_ = nullptr;
    blend_ = kBlendAlphaNonPremultiplied;
    const std::vector<SkeletonSlot>& slots = skeleton.slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const SkeletonSlot& slot = slots[i];
        const Attachment* attachment = skeleton.attachmentOf(slot);
        if (attachment && skeleton.bones()[slot.data->bone].active) {
            // Code may put another slot's attachment here, so room is made for what is shown.
            const size_t needed = attachment->type == AttachmentType::Region ? 8 : attachment->worldVerticesLength;
            if (needed > world_.size()) world_.resize(needed);
            // One clip runs at a time: a clipping attachment met while another is active is
            // ignored.
            if (attachment->type == AttachmentType::Clipping && !clipper_.active()) {
                const int count = skeleton.computeWorldVertices(slot, world_.data());
                clipper_.begin(world_.data(), count, attachment->endSlot);
            } else if (attachment->type == AttachmentType::Region || attachment->type == AttachmentType::Mesh) {
                const int page = attachment->page;
                const Texture2D* texture = page < static_cast<int>(pages.size()) ? pages[page] : nullptr;
                if (texture) drawAttachment(renderer, skeleton, slot, *attachment, texture, toWorld, tint);
            }
        }
        // Checked after the slot is drawn, so the end slot is still clipped, and outside the test
        // above, so the clip ends even if that slot shows nothing. A clip in slot 2 with end slot
        // 5 cuts slots 3, 4 and 5.
        if (clipper_.active() && clipper_.endSlot() == static_cast<int>(i)) clipper_.end();
    }
    // Ends a clip whose end slot did not come up after it began, so it cannot carry over into the
    // next draw.
    clipper_.end();
    flush(renderer);
}

void SkeletonBatch::drawAttachment(Renderer& renderer, const Skeleton& skeleton, const SkeletonSlot& slot,
                                   const Attachment& attachment, const Texture2D* texture,
                                   const AffineTransform& toWorld, const Color4F& tint) {
    const float alpha = tint.a * slot.color.a * attachment.color.a;
    // Leaving before the texture check means an invisible attachment does not break up the batch.
    if (alpha <= 0) return;
    const BlendFunc blend = blendOf(slot.data->blend);
    if (texture != texture_ || !(blend == blend_)) {
        // The flush must come first, because it draws the waiting triangles with the old texture_
        // and blend_.
        flush(renderer);
        texture_ = texture;
        blend_ = blend;
    }
    const Color4B color{channel(tint.r * slot.color.r * attachment.color.r),
                        channel(tint.g * slot.color.g * attachment.color.g),
                        channel(tint.b * slot.color.b * attachment.color.b), channel(alpha)};
    const bool region = attachment.type == AttachmentType::Region;
    const int count = skeleton.computeWorldVertices(slot, world_.data());
    const float* uv = region ? attachment.uvs.data() : attachment.meshUvs.data();
    const uint16_t* triangles = region ? kQuadIndices : attachment.triangles.data();
    const int indexCount = region ? 6 : static_cast<int>(attachment.triangles.size());
    if (!clipper_.active()) {
        append(renderer, toWorld, world_.data(), uv, count / 2, triangles, indexCount, color);
        return;
    }
    // Clipping makes new vertices, coordinates and indices, so all three are taken from the
    // clipper. If nothing is left inside, append gets no vertices and returns.
    clipper_.clip(world_.data(), uv, triangles, indexCount);
    append(renderer, toWorld, clipper_.positions().data(), clipper_.uvs().data(),
           static_cast<int>(clipper_.positions().size() / 2), clipper_.indices().data(),
           static_cast<int>(clipper_.indices().size()), color);
}

void SkeletonBatch::append(Renderer& renderer, const AffineTransform& toWorld, const float* xy, const float* uv,
                           int vertexCount, const uint16_t* indices, int indexCount, Color4B color) {
    if (vertexCount == 0 || static_cast<size_t>(vertexCount) > kMostVertices) return;
    // Too many for one call's 16-bit indices: the batch so far goes first.
    if (vertices_.size() + vertexCount > kMostVertices) flush(renderer);
    // Taken after the possible flush, so it is 0 for an emptied buffer. With 65000 vertices
    // waiting and 600 to come, the sum passes 65535 and the batch is sent first.
    const auto first = static_cast<uint16_t>(vertices_.size());
    for (int i = 0; i < vertexCount; ++i)
        vertices_.push_back({toWorld.apply({xy[i * 2], xy[i * 2 + 1]}), color, {uv[i * 2], uv[i * 2 + 1]}});
    // The indices count from the attachment's own first vertex and are shifted to its place in the
    // batch. With 100 vertices waiting, a quad gets 100, 101, 102, 102, 103, 100.
    for (int i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(first + indices[i]));
}

void SkeletonBatch::flush(Renderer& renderer) {
    const int vertexCount = static_cast<int>(vertices_.size());
    // A batch out of view is not drawn, but its buffers are still emptied below. Clearing keeps
    // their capacity for the next batch.
    if (!indices_.empty() && !renderer.missesView(vertices_.data(), vertexCount)) {
        renderer.drawTriangles(texture_, vertices_.data(), vertexCount, indices_.data(),
                               static_cast<int>(indices_.size()), blend_);
    }
    vertices_.clear();
    indices_.clear();
}

} // namespace engine
