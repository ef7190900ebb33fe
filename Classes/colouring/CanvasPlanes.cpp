/*
 * Allocates the zeroed planes of the canvas without throwing, and keeps either all of them or
 * none.
 */
#include "colouring/CanvasPlanes.h"

#include <algorithm>
#include <new>

using engine::Color4B;

namespace {

std::unique_ptr<Color4B[]> zeroedColours() {
    std::unique_ptr<Color4B[]> plane(new (std::nothrow) Color4B[CanvasPlanes::kPoints]);
    if (plane) std::fill_n(plane.get(), CanvasPlanes::kPoints, Color4B{0, 0, 0, 0});
    return plane;
}

} // namespace

bool CanvasPlanes::allocate() {
    current_ = zeroedColours();
    initial_ = zeroedColours();
    pattern_ = zeroedColours();
    stencil_ = zeroedColours();
    marks_.reset(new (std::nothrow) uint8_t[kMarkStride * kMaxHeight]());
    const bool ok = current_ && initial_ && pattern_ && stencil_ && marks_;
    patternShades_.fill(0);
    // isAllocated() looks at current_ alone, so a partial failure must drop the planes that did
    // succeed.
    if (!ok) *this = CanvasPlanes();
    return ok;
}
