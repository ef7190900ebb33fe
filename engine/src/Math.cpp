/*
 * Finds the axis-aligned box around a rectangle after an affine transform.
 */
#include "engine/Math.h"

namespace engine {

Rect transformRect(const Rect& r, const AffineTransform& t) {
    const Vec2 corners[4] = {
        t.apply({r.getMinX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMinY()}),
        t.apply({r.getMinX(), r.getMaxY()}), t.apply({r.getMaxX(), r.getMaxY()}),
    };
    // Starting from a real corner, not from zero, keeps the origin out of the box. A 2 by 1
    // rectangle turned by 90 degrees gives a 1 by 2 box.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
