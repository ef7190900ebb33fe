/*
 * Reads collision shapes from property list files and attaches them to Box2D bodies by name.
 * Reader walks the file from metadata down to single corners and checks each part;
 * addShapesWithFile merges its result into the cache only on success. Stored coordinates stay in
 * the file's units, and addFixturesToBody divides them by the points-to-metres ratio as it creates
 * the fixtures. The checks made on loading are what allow polygons to be passed to Box2D there
 * without further tests.
 */
#include "engine/PhysicsShapeCache.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kShapeFormat = 1;

// "{x,y}", spaces allowed.
std::optional<Vec2> parsePoint(const std::string& text) {
    // The text ends in a null character that matches none of the expected ones, so a string cut
    // short fails at the next check. "{ 1.5 , -2 }" gives (1.5, -2); strtof skips the spaces in
    // front of a number itself. Text after the closing brace is ignored.
    const char* p = text.c_str();
    while (*p == ' ') ++p;
    if (*p++ != '{') return std::nullopt;
    char* end = nullptr;
    const float x = std::strtof(p, &end);
    // strtof leaves end at the start when it finds no number.
    if (end == p) return std::nullopt;
    p = end;
    while (*p == ' ') ++p;
    if (*p++ != ',') return std::nullopt;
    const float y = std::strtof(p, &end);
    if (end == p) return std::nullopt;
    p = end;
    while (*p == ' ') ++p;
    if (*p != '}') return std::nullopt;
    return Vec2(x, y);
}

// What Box2D can build: 3 to 8 corners, no two closer than it welds, not all on one line.
bool isUsablePolygon(const std::vector<Vec2>& corners, float ptmRatio) {
    const auto count = corners.size();
    // The upper limit also keeps the corners within the fixed vertex array in addFixturesToBody,
    // and holds the triple loop below to at most 56 triangles.
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    // Box2D welds in metres while the corners are in file units. With a slop of 0.005 and a ratio
    // of 32, corners less than 0.08 apart are refused.
    const float weld = 0.5f * b2_linearSlop * ptmRatio;
    float largestArea = 0;
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            if (corners[i].distance(corners[j]) < weld) return false;
            for (size_t k = j + 1; k < count; ++k) {
                const Vec2 a = corners[j] - corners[i];
                const Vec2 b = corners[k] - corners[i];
                // The cross product is twice the area of the triangle i, j, k. It is zero for
                // three corners on a line, so the largest one stays near zero only if all corners
                // lie on one line.
                largestArea = std::max(largestArea, std::abs(a.x * b.y - a.y * b.x));
            }
        }
    }
    return largestArea > weld * weld;
}

// Each read method returns false at the first fault and may leave its output half filled, so the
// caller has to drop that output. addShapesWithFile does so by reading into a local map.
struct Reader {
    float ptmRatio;
    std::string problem;   // the first thing wrong, for the one log line

    // Returns false so that a caller can record the reason and leave in one statement. A later
    // reason does not replace the first.
    bool fail(std::string what) {
        if (problem.empty()) problem = std::move(what);
        return false;
    }

    // One fixture may hold several convex polygons, and one unusable polygon rejects the whole
    // fixture.
    bool readPolygons(const ValueVector& polygons, PhysicsShapeCache::Fixture& fixture) {
        if (polygons.empty()) return fail("a polygon fixture without polygons");
        for (const Value& polygon : polygons) {
            std::vector<Vec2> corners;
            for (const Value& corner : polygon.asValueVector()) {
                const auto point = parsePoint(corner.asString());
                if (!point) return fail("a corner that is not {x,y}");
                corners.push_back(*point);
            }
            if (!isUsablePolygon(corners, ptmRatio)) return fail("a polygon Box2D cannot build");
            fixture.polygons.push_back(std::move(corners));
        }
        return true;
    }

    bool readCircle(const ValueMap& circle, PhysicsShapeCache::Fixture& fixture) {
        const auto radius = circle.find("radius");
        const auto position = circle.find("position");
        if (radius == circle.end() || position == circle.end()) return fail("a circle without radius or position");
        const auto centre = parsePoint(position->second.asString());
        fixture.radius = radius->second.asFloat();
        // Written as a negated comparison so that a radius that is not a number is refused along
        // with zero and negative ones.
        if (!centre || !(fixture.radius > 0)) return fail("a circle without a usable radius or position");
        fixture.center = *centre;
        return true;
    }

    bool readFixture(const ValueMap& data, PhysicsShapeCache::Fixture& fixture) {
        // A missing key yields an empty Value, so the plain fields below take whatever that
        // converts to.
        const auto number = [&data](const char* key) {
            const auto found = data.find(key);
            return found == data.end() ? Value() : found->second;
        };
        fixture.density = number("density").asFloat();
        fixture.friction = number("friction").asFloat();
        fixture.restitution = number("restitution").asFloat();
        fixture.isSensor = number("isSensor").asBool();
        // The bits are set only when present, so a fixture that leaves them out keeps the defaults
        // of Fixture. The cast keeps the low 16 bits: -1 becomes 65535, every bit set.
        if (data.count("filter_categoryBits")) fixture.categoryBits = static_cast<uint16_t>(number("filter_categoryBits").asInt());
        if (data.count("filter_maskBits")) fixture.maskBits = static_cast<uint16_t>(number("filter_maskBits").asInt());
        fixture.groupIndex = static_cast<int16_t>(number("filter_groupIndex").asInt());
        const std::string type = number("fixture_type").asString();
        if (type == "POLYGON") {
            fixture.kind = PhysicsShapeCache::Fixture::Kind::Polygon;
            // number returns a copy that lasts until this call is over, so readPolygons must not
            // keep references into it.
            return readPolygons(number("polygons").asValueVector(), fixture);
        }
        if (type == "CIRCLE") {
            fixture.kind = PhysicsShapeCache::Fixture::Kind::Circle;
            return readCircle(number("circle").asValueMap(), fixture);
        }
        return fail("a fixture_type that is neither POLYGON nor CIRCLE");
    }

    bool readBody(const ValueMap& data, PhysicsShapeCache::BodyDef& body) {
        // The anchor is optional and BodyDef's default stands without it; one that is present but
        // malformed fails the body.
        if (const auto anchor = data.find("anchorpoint"); anchor != data.end()) {
            const auto point = parsePoint(anchor->second.asString());
            if (!point) return fail("an anchorpoint that is not {x,y}");
            body.anchorPoint = *point;
        }
        const auto fixtures = data.find("fixtures");
        // An empty array passes and gives a body that adds no fixtures.
        if (fixtures == data.end() || fixtures->second.getType() != Value::Type::Array) return fail("a body without fixtures");
        for (const Value& item : fixtures->second.asValueVector()) {
            if (item.getType() != Value::Type::Dictionary) return fail("a fixture that is not a dictionary");
            PhysicsShapeCache::Fixture fixture;
            if (!readFixture(item.asValueMap(), fixture)) return false;
            body.fixtures.push_back(std::move(fixture));
        }
        return true;
    }

    bool readFile(const ValueMap& root, std::map<std::string, PhysicsShapeCache::BodyDef>& bodies) {
        const auto metadata = root.find("metadata");
        if (metadata == root.end()) return fail("no metadata");
        const auto format = metadata->second.asValueMap().find("format");
        if (format == metadata->second.asValueMap().end() || format->second.asInt() != kShapeFormat) {
            return fail("a format other than 1");
        }
        const auto found = root.find("bodies");
        if (found == root.end() || found->second.getType() != Value::Type::Dictionary) return fail("no bodies");
        for (const auto& [name, data] : found->second.asValueMap()) {
            if (data.getType() != Value::Type::Dictionary) return fail("body " + name + " is not a dictionary");
            PhysicsShapeCache::BodyDef body;
            if (!readBody(data.asValueMap(), body)) {
                // Assigned directly because fail would keep the earlier text. The log then reads,
                // for instance, "body crate: a circle without radius or position".
                problem = "body " + name + ": " + problem;
                return false;
            }
            bodies[name] = std::move(body);
        }
        return true;
    }
};

// Leaves the shape unset; the caller has to point it at one before CreateFixture.
b2FixtureDef fixtureDefOf(const PhysicsShapeCache::Fixture& fixture) {
    b2FixtureDef def;
    def.density = fixture.density;
    def.friction = fixture.friction;
    def.restitution = fixture.restitution;
    def.isSensor = fixture.isSensor;
    def.filter.categoryBits = fixture.categoryBits;
    def.filter.maskBits = fixture.maskBits;
    def.filter.groupIndex = fixture.groupIndex;
    return def;
}

} // namespace

PhysicsShapeCache* PhysicsShapeCache::getInstance() {
    static PhysicsShapeCache cache;
    return &cache;
}

// The whole file is read before anything enters the cache, so a bad file adds nothing.
bool PhysicsShapeCache::addShapesWithFile(const std::string& plist) {
    const ValueMap root = FileUtils::getInstance()->getValueMapFromFile(plist);
    if (root.empty()) {
        log(LogPriority::Warn, "PhysicsShapes", "shape file %s holds no shapes", plist.c_str());
        return false;
    }
    // Polygons are judged at the ratio in force at this moment.
    Reader reader{ptmRatio_, {}};
    std::map<std::string, BodyDef> bodies;
    if (!reader.readFile(root, bodies)) {
        log(LogPriority::Warn, "PhysicsShapes", "shape file %s is malformed: %s", plist.c_str(), reader.problem.c_str());
        return false;
    }
    // A name that is already cached is replaced by the newer file's shape. Fixtures created from
    // the old one stay as they are.
    for (auto& [name, body] : bodies) bodies_.insert_or_assign(name, std::move(body));
    return true;
}

// Both failures return before the first fixture is made, so the body is left untouched.
bool PhysicsShapeCache::addFixturesToBody(b2Body* body, const std::string& shapeName) const {
    const auto found = bodies_.find(shapeName);
    if (found == bodies_.end()) {
        log(LogPriority::Warn, "PhysicsShapes", "no shape named %s", shapeName.c_str());
        return false;
    }
    if (!body) return false;
    for (const Fixture& fixture : found->second.fixtures) {
        b2FixtureDef def = fixtureDefOf(fixture);
        if (fixture.kind == Fixture::Kind::Circle) {
            b2CircleShape circle;
            // A radius of 16 at a ratio of 32 becomes 0.5 metres.
            circle.m_radius = fixture.radius / ptmRatio_;
            circle.m_p.Set(fixture.center.x / ptmRatio_, fixture.center.y / ptmRatio_);
            def.shape = &circle;
            // CreateFixture copies the shape, so one that lives on the stack is enough.
            body->CreateFixture(&def);
            continue;
        }
        // Each polygon becomes a Box2D fixture of its own, all with the same material and filter;
        // only the shape in def changes.
        for (const auto& corners : fixture.polygons) {
            b2Vec2 vertices[b2_maxPolygonVertices];
            for (size_t i = 0; i < corners.size(); ++i) vertices[i].Set(corners[i].x / ptmRatio_, corners[i].y / ptmRatio_);
            b2PolygonShape polygon;
            // Set builds the convex hull of the corners, so their winding in the file does not
            // matter.
            polygon.Set(vertices, static_cast<int32>(corners.size()));
            def.shape = &polygon;
            body->CreateFixture(&def);
        }
    }
    return true;
}

// An unknown name gives a default Vec2 without a log line; hasShape tells the two cases apart.
Vec2 PhysicsShapeCache::anchorPointForShape(const std::string& shapeName) const {
    const auto found = bodies_.find(shapeName);
    return found == bodies_.end() ? Vec2() : found->second.anchorPoint;
}

bool PhysicsShapeCache::hasShape(const std::string& shapeName) const {
    return bodies_.count(shapeName) > 0;
}

// Bodies that already have fixtures keep them, since Box2D holds its own copies.
void PhysicsShapeCache::reset() {
    bodies_.clear();
}

} // namespace engine
