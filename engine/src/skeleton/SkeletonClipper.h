#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Cuts triangles to a clipping polygon. The polygon (any simple one) is split into triangles
// once per use; each drawn triangle is cut against each of them, so what is kept is exactly
// the part inside. Buffers keep their size between frames, so clipping allocates nothing once
// warmed.
class SkeletonClipper {
public:
    // Starts clipping to `polygon` (x, y pairs) until slot `endSlot` has drawn (-1: to the end).
    void begin(const float* polygon, int floatCount, int endSlot);
    void end() { active_ = false; }
    bool active() const { return active_; }
    int endSlot() const { return endSlot_; }

    // Cuts the triangles (indices into the x, y and u, v pairs) and keeps the result in
    // positions(), uvs() and indices().
    void clip(const float* xy, const float* uv, const uint16_t* triangles, int indexCount);
    const std::vector<float>& positions() const { return outXy_; }
    const std::vector<float>& uvs() const { return outUv_; }
    const std::vector<uint16_t>& indices() const { return outIndices_; }

private:
    void triangulate();
    // Cuts the polygon in `work_` (x, y, u, v a point) to the convex triangle `piece`.
    void cutToPiece(const float* piece);

    bool active_ = false;
    int endSlot_ = -1;
    std::vector<float> polygon_;   // counter-clockwise
    std::vector<int> remaining_;
    std::vector<float> pieces_;    // counter-clockwise triangles, six numbers each
    std::vector<float> work_, next_;
    std::vector<float> outXy_, outUv_;
    std::vector<uint16_t> outIndices_;
};

} // namespace engine
