/*
 * Tells whether a draw falls wholly outside the view, by the bounding box of its vertices.
 */
#include "engine/Renderer.h"

#include <algorithm>

namespace engine {

bool Renderer::missesView(const Vertex* vertices, int vertexCount) const {
    const std::optional<Rect> view = viewBounds();
    // With no known view or no vertices the answer is false: the draw is not reported as missing.
    if (!view || vertexCount <= 0) return false;
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        const Vec2 p = vertices[i].position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return !view->intersectsRect(Rect(minX, minY, maxX - minX, maxY - minY));
}

} // namespace engine
