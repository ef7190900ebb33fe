#include "skeleton/SkeletonBatch.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint8_t channel(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

} // namespace

SkeletonBatch::SkeletonBatch(size_t slotCount) {
    vertices_.reserve(slotCount * 4);
    indices_.reserve(slotCount * 6);
}

void SkeletonBatch::draw(Renderer& renderer, const Skeleton& skeleton, const AffineTransform& toWorld,
                         const Color4F& tint, const std::vector<const Texture2D*>& pages) {
    const Texture2D* batchTexture = nullptr;
    for (const SkeletonSlot& slot : skeleton.slots()) {
        const RegionAttachment* attachment = skeleton.attachmentOf(slot);
        if (!attachment) continue;
        const Texture2D* texture = pages[attachment->page];
        const float alpha = tint.a * slot.color.a * attachment->color.a;
        if (!texture || alpha <= 0) continue;
        if (texture != batchTexture) {
            flush(renderer, batchTexture);
            batchTexture = texture;
        }
        const Color4B color{channel(tint.r * slot.color.r * attachment->color.r),
                            channel(tint.g * slot.color.g * attachment->color.g),
                            channel(tint.b * slot.color.b * attachment->color.b), channel(alpha)};
        const std::array<float, 8> corners = skeleton.worldVertices(slot);
        const auto first = static_cast<uint16_t>(vertices_.size());
        for (int i = 0; i < 8; i += 2) {
            vertices_.push_back({toWorld.apply({corners[i], corners[i + 1]}), color,
                                 {attachment->uvs[i], attachment->uvs[i + 1]}});
        }
        for (uint16_t index : kQuadIndices) indices_.push_back(static_cast<uint16_t>(first + index));
    }
    flush(renderer, batchTexture);
}

void SkeletonBatch::flush(Renderer& renderer, const Texture2D* texture) {
    if (!indices_.empty()) {
        renderer.drawTriangles(texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()), kBlendAlphaNonPremultiplied);
    }
    vertices_.clear();
    indices_.clear();
}

} // namespace engine
