#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

class b2Body;

namespace engine {

// Physics shapes by body name, read from a shape plist, added to Box2D bodies at
// pixelsPerMetre (32) pixels a metre.
class PhysicsShapeCache {
public:
    static PhysicsShapeCache* getInstance();

    // False (and a log line naming the file) for a missing or malformed file; nothing of it
    // is added then, not even its well-formed bodies.
    bool addShapesWithFile(const std::string& plist);
    // False (and one log line) for an unknown name.
    bool addFixturesToBody(b2Body* body, const std::string& shapeName) const;
    Vec2 anchorPointForShape(const std::string& shapeName) const;
    bool hasShape(const std::string& shapeName) const;
    float getPtmRatio() const { return ptmRatio_; }
    void reset();

    struct Fixture {
        enum class Kind { Polygon, Circle };
        Kind kind = Kind::Polygon;
        std::vector<std::vector<Vec2>> polygons;   // in pixels
        Vec2 center;                               // circle, in pixels
        float radius = 0;                          // circle, in pixels
        float density = 0, friction = 0, restitution = 0;
        bool isSensor = false;
        uint16_t categoryBits = 1, maskBits = 0xFFFF;
        int16_t groupIndex = 0;
    };
    struct BodyDef {
        Vec2 anchorPoint;
        std::vector<Fixture> fixtures;
    };

private:
    std::map<std::string, BodyDef> bodies_;
    float ptmRatio_ = 32;
};

} // namespace engine
