#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"

namespace engine {

class Texture2D;

// Turns a posed skeleton's region attachments into tinted, textured triangles, one draw call
// for each run of slots on the same atlas page. Its buffers are sized for the skeleton once,
// so drawing allocates nothing.
class SkeletonBatch {
public:
    explicit SkeletonBatch(size_t slotCount);

    // `pages` holds a texture for each atlas page (null for one that could not be loaded: its
    // attachments are left out). `tint` multiplies every slot's and attachment's colour.
    void draw(Renderer& renderer, const Skeleton& skeleton, const AffineTransform& toWorld, const Color4F& tint,
              const std::vector<const Texture2D*>& pages);

private:
    void flush(Renderer& renderer, const Texture2D* texture);

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

} // namespace engine
