/*
 * Plain value types for 2D geometry and colour, used by nodes, menus, particles and physics
 * shapes, with no shared state. A chain of coordinate spaces is folded together with after() and
 * undone with inverted(); the result maps single points through apply() and boxes through
 * transformRect(), whose bounding box can be larger than a rotated shape. Equality compares floats
 * exactly, with no tolerance, so values that were computed differently may not match.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor must be non-zero; nothing here checks it.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // A negative width or height counts as empty too, so the getMin/getMax pairs are in order for
    // any non-empty rectangle.
    constexpr bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Edges count as inside; an empty rectangle contains nothing.
    constexpr bool containsPoint(Vec2 p) const {
        // The isEmpty() test is needed because the edges are inclusive: a rectangle of zero width
        // at x = 5 would otherwise contain points with x exactly 5.
        return !isEmpty() && p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles whose edges touch meet.
    constexpr bool intersectsRect(const Rect& r) const {
        // There is no isEmpty() test here, so a zero-size rectangle at (5, 5) meets one spanning 0
        // to 10.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Row-vector affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // These defaults form the identity, which identity() relies on when it returns {}.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `first`, then this one.
    constexpr AffineTransform after(const AffineTransform& first) const {
        // Order matters: with `first` moving by (10, 0) and this one scaling by 2, tx becomes 20
        // and (1, 0) maps to (22, 0); the other way round it would give (12, 0).
        return {first.a * a + first.b * c,   first.a * b + first.b * d,
                first.c * a + first.d * c,   first.c * b + first.d * d,
                first.tx * a + first.ty * c + tx, first.tx * b + first.ty * d + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    AffineTransform inverted() const {
        const float det = determinant();
        // A collapsed transform, such as one with zero scale, has no inverse. The all-zero result
        // sends every point to (0, 0), which can lie inside a rectangle, so hit tests must rule
        // out zero scale themselves.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

// The bounding rectangle of `r` mapped through `t`.
Rect transformRect(const Rect& r, const AffineTransform& t);

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Components are not clamped, so this type can also hold differences and variances; those need
// explicit zeros, because the default is opaque white.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

namespace colors {
inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};
} // namespace colors

inline constexpr float kPi = 3.14159265358979323846f;
// The sign is kept, so a clockwise angle in degrees stays clockwise in radians.
constexpr float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }
constexpr float radiansToDegrees(float radians) { return radians * 180.0f / kPi; }

} // namespace engine
