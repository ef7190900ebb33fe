#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"
#include "skeleton/SkeletonClipper.h"

namespace engine {

class Texture2D;

// Turns a posed skeleton's region and mesh attachments into tinted, textured triangles, cut
// by its clipping attachments, one draw call for each run of slots with the same atlas page
// and blend mode. Its buffers are sized for the skeleton once, so drawing allocates nothing.
class SkeletonBatch {
public:
    explicit SkeletonBatch(const SkeletonData& data);
    // Buffers for `slotCount` quads, grown when more is drawn.
    explicit SkeletonBatch(size_t slotCount);

    // `pages` holds a texture for each atlas page (null for one that could not be loaded: its
    // attachments are left out). `tint` multiplies every slot's and attachment's colour.
    void draw(Renderer& renderer, const Skeleton& skeleton, const AffineTransform& toWorld, const Color4F& tint,
              const std::vector<const Texture2D*>& pages);

private:
    void drawAttachment(Renderer& renderer, const Skeleton& skeleton, const SkeletonSlot& slot,
                        const Attachment& attachment, const Texture2D* texture, const AffineTransform& toWorld,
                        const Color4F& tint);
    void flush(Renderer& renderer);
    void append(Renderer& renderer, const AffineTransform& toWorld, const float* xy, const float* uv, int vertexCount,
                const uint16_t* indices, int indexCount, Color4B color);

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<float> world_;
    SkeletonClipper clipper_;
    const Texture2D* texture_ = nullptr;
    BlendFunc blend_ = kBlendAlphaNonPremultiplied;
};

} // namespace engine
