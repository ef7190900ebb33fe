/*
 * Cuts textured triangles to a clipping outline by splitting the outline into counter-clockwise
 * triangles and cutting against each in turn. begin() orients the outline and triangulates it into
 * pieces_, which stay in use until the next begin(). clip() then passes each drawn triangle
 * through cutToPiece() once for every piece whose bounding box it touches, and gathers what is
 * left in the out buffers. The next clip() clears those buffers, so a result has to be used before
 * then.
 */
#include "skeleton/SkeletonClipper.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area of triangle a, b, c: positive when c lies left of the line from a to b,
// zero when it is on it. For (0,0), (2,0), (0,3) it is 2 * 3 - 0 * 0 = 6.
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// a, b and c are offsets into p of a counter-clockwise triangle's x values. Points on an edge
// count as inside, so an outline that merely touches a candidate ear blocks it.
bool insideTriangle(const float* p, int a, int b, int c, float x, float y) {
    return cross(p[a], p[a + 1], p[b], p[b + 1], x, y) >= 0 && cross(p[b], p[b + 1], p[c], p[c + 1], x, y) >= 0 &&
           cross(p[c], p[c + 1], p[a], p[a + 1], x, y) >= 0;
}

} // namespace

void SkeletonClipper::begin(const float* polygon, int floatCount, int endSlot) {
    polygon_.assign(polygon, polygon + floatCount);
    endSlot_ = endSlot;
    const int n = floatCount / 2;
    if (n < 3) {
        // Nothing can be inside a polygon of fewer than three points.
        pieces_.clear();
        // Active with no pieces, so clip() gives an empty result rather than the shape being drawn
        // uncut.
        active_ = true;
        return;
    }
    float area = 0;
    for (int i = 0, j = n - 1; i < n; j = i++)
        area += polygon_[j * 2] * polygon_[i * 2 + 1] - polygon_[i * 2] * polygon_[j * 2 + 1];
    // The sum is twice the signed area. Clockwise (0,0), (0,1), (1,1), (1,0) gives -2 and is
    // reversed, because triangulate() and cutToPiece() take the inside to be on the left of each
    // edge.
    if (area < 0) {
        for (int i = 0; i < n / 2; ++i) {
            std::swap(polygon_[i * 2], polygon_[(n - 1 - i) * 2]);
            std::swap(polygon_[i * 2 + 1], polygon_[(n - 1 - i) * 2 + 1]);
        }
    }
    triangulate();
    active_ = true;
}

// Ear clipping: repeatedly cut off a convex corner whose triangle holds no other point.
void SkeletonClipper::triangulate() {
    pieces_.clear();
    const float* p = polygon_.data();
    remaining_.clear();
    for (int i = 0; i < static_cast<int>(polygon_.size()) / 2; ++i) remaining_.push_back(i * 2);
    auto emit = [&](int a, int b, int c) { pieces_.insert(pieces_.end(), {p[a], p[a + 1], p[b], p[b + 1], p[c], p[c + 1]}); };
    while (remaining_.size() > 3) {
        const int n = static_cast<int>(remaining_.size());
        bool cut = false;
        // Ends at the first ear, since the erase below makes n and i out of date.
        for (int i = 0; i < n && !cut; ++i) {
            const int a = remaining_[(i + n - 1) % n], b = remaining_[i], c = remaining_[(i + 1) % n];
            if (cross(p[a], p[a + 1], p[b], p[b + 1], p[c], p[c + 1]) <= 0) continue;
            bool empty = true;
            for (int k : remaining_) {
                if (k == a || k == b || k == c) continue;
                if (insideTriangle(p, a, b, c, p[k], p[k + 1])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            emit(a, b, c);
            remaining_.erase(remaining_.begin() + i);
            cut = true;
        }
        if (!cut) break;   // a self-touching outline: the rest goes as a fan
    }
    // After a full run three points are left and this emits the last triangle; fan triangles that
    // turn clockwise or have no area are dropped.
    for (size_t i = 1; i + 1 < remaining_.size(); ++i) {
        const int a = remaining_[0], b = remaining_[i], c = remaining_[i + 1];
        if (cross(p[a], p[a + 1], p[b], p[b + 1], p[c], p[c + 1]) > 0) emit(a, b, c);
    }
}

void SkeletonClipper::cutToPiece(const float* piece) {
    // Twelve numbers are three points; with fewer, nothing is left to cut. Each edge adds at most
    // one point to a convex shape, so a triangle ends with six at most.
    for (int edge = 0; edge < 3 && work_.size() >= 12; ++edge) {
        const float ex = piece[edge * 2], ey = piece[edge * 2 + 1];
        const float fx = piece[(edge * 2 + 2) % 6], fy = piece[(edge * 2 + 3) % 6];
        next_.clear();
        const size_t count = work_.size() / 4;
        for (size_t i = 0; i < count; ++i) {
            const float* s = &work_[i * 4];
            const float* e = &work_[((i + 1) % count) * 4];
            const float ds = cross(ex, ey, fx, fy, s[0], s[1]);
            const float de = cross(ex, ey, fx, fy, e[0], e[1]);
            if (ds >= 0) next_.insert(next_.end(), s, s + 4);
            if ((ds >= 0) != (de >= 0)) {
                // The ends lie on different sides, so ds - de cannot be zero. With ds = 3 and de =
                // -1, t is 0.75, three quarters of the way from s to e.
                const float t = ds / (ds - de);
                next_.insert(next_.end(), {s[0] + (e[0] - s[0]) * t, s[1] + (e[1] - s[1]) * t,
                                           s[2] + (e[2] - s[2]) * t, s[3] + (e[3] - s[3]) * t});
            }
        }
        work_.swap(next_);
    }
}

void SkeletonClipper::clip(const float* xy, const float* uv, const uint16_t* triangles, int indexCount) {
    outXy_.clear();
    outUv_.clear();
    outIndices_.clear();
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const int i0 = triangles[t] * 2, i1 = triangles[t + 1] * 2, i2 = triangles[t + 2] * 2;
        const float minX = std::min({xy[i0], xy[i1], xy[i2]}), maxX = std::max({xy[i0], xy[i1], xy[i2]});
        const float minY = std::min({xy[i0 + 1], xy[i1 + 1], xy[i2 + 1]}), maxY = std::max({xy[i0 + 1], xy[i1 + 1], xy[i2 + 1]});
        for (size_t k = 0; k < pieces_.size(); k += 6) {
            const float* piece = &pieces_[k];
            if (std::max({piece[0], piece[2], piece[4]}) < minX || std::min({piece[0], piece[2], piece[4]}) > maxX ||
                std::max({piece[1], piece[3], piece[5]}) < minY || std::min({piece[1], piece[3], piece[5]}) > maxY)
                continue;
            work_.clear();
            // Each kept point carries its texture coordinates, cut along with it.
            const bool clockwise = cross(xy[i0], xy[i0 + 1], xy[i1], xy[i1 + 1], xy[i2], xy[i2 + 1]) < 0;
            // Swapping the last two corners of a clockwise triangle makes all output
            // counter-clockwise, mirrored attachments included.
            const int order[3] = {i0, clockwise ? i2 : i1, clockwise ? i1 : i2};
            for (int i : order) work_.insert(work_.end(), {xy[i], xy[i + 1], uv[i], uv[i + 1]});
            cutToPiece(piece);
            const size_t kept = work_.size() / 4;
            // Indices are 16-bit, so a part that would take the result past 65535 points is left
            // out whole.
            if (kept < 3 || outXy_.size() / 2 + kept > 65535) continue;
            const auto first = static_cast<uint16_t>(outXy_.size() / 2);
            for (size_t i = 0; i < kept; ++i) {
                outXy_.insert(outXy_.end(), {work_[i * 4], work_[i * 4 + 1]});
                outUv_.insert(outUv_.end(), {work_[i * 4 + 2], work_[i * 4 + 3]});
            }
            // A convex outline splits into a fan from its first point: with first = 4 and four
            // points, (4,5,6) and (4,6,7).
            for (size_t i = 1; i + 1 < kept; ++i)
                outIndices_.insert(outIndices_.end(), {first, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1)});
        }
    }
}

} // namespace engine
