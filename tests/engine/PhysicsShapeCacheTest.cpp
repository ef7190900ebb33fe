/*
 * Loads collision shapes from a plist into the engine's shared shape cache and checks what the
 * cache then builds on a real Box2D body. Each test gets a new world and body but the same cache,
 * so the fixture class resets the cache before and after a test. Data runs from the file through
 * addShapesWithFile to addFixturesToBody and is read back from the body in metres. The failure
 * tests check the return value and the log, and that the cache or the body has gained nothing.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "LogCapture.h"
#include "engine/PhysicsShapeCache.h"

using namespace engine;

namespace {

const std::string kShapes = std::string(BEDTIME_FIXTURES_DIR) + "/shapes.plist";
const std::string kMalformed = std::string(BEDTIME_FIXTURES_DIR) + "/shapes-malformed.plist";

// Left, bottom, right, top of a polygon's corners (its skin left out).
std::array<float, 4> cornerBounds(const b2PolygonShape& polygon) {
    // The bounds start inside out, so the first corner replaces all four numbers; a polygon
    // without corners would return them unchanged.
    std::array<float, 4> bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < polygon.m_count; ++i) {
        const b2Vec2 v = polygon.m_vertices[i];
        bounds = {std::min(bounds[0], v.x), std::min(bounds[1], v.y), std::max(bounds[2], v.x), std::max(bounds[3], v.y)};
    }
    return bounds;
}

// The world owns the body, so the body needs no clean-up of its own: it goes with the world
// member, after TearDown has run.
class PhysicsShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache->reset();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        body = world.CreateBody(&def);
    }
    void TearDown() override { cache->reset(); }

    // Box2D lists fixtures newest first; the file's order reads better.
    std::vector<const b2Fixture*> fixtures() const {
        std::vector<const b2Fixture*> list;
        // Inserting at the front turns the list round, so list[0] is the fixture that was created
        // first.
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) list.insert(list.begin(), f);
        return list;
    }

    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    b2World world{b2Vec2(0, -10)};
    b2Body* body = nullptr;
};

TEST_F(PhysicsShapeCacheTest, TwoPolygonsAndACircleGiveThreeFixturesInMetres) {
    ASSERT_TRUE(cache->addShapesWithFile(kShapes));
    EXPECT_TRUE(cache->hasShape("moon"));
    EXPECT_EQ(cache->anchorPointForShape("moon"), Vec2(0.5f, 0.25f));
    ASSERT_TRUE(cache->addFixturesToBody(body, "moon"));

    const auto list = fixtures();
    ASSERT_EQ(list.size(), 3u);
    // The mask 65533 is 65535 - 2, every bit but the one category 2 uses. The polygons also share
    // group -3, and Box2D lets no two fixtures of the same negative group collide.
    const struct {
        b2Shape::Type type;
        float density, friction, restitution;
        bool sensor;
        uint16 category, mask;
        int16 group;
    } expected[] = {
        {b2Shape::e_polygon, 2, 0.5f, 0.25f, false, 2, 65533, -3},
        {b2Shape::e_polygon, 2, 0.5f, 0.25f, false, 2, 65533, -3},
        {b2Shape::e_circle, 1, 0.2f, 0.75f, true, 4, 1, 0},
    };
    for (size_t i = 0; i < 3; ++i) {
        const b2Fixture* f = list[i];
        EXPECT_EQ(f->GetType(), expected[i].type) << i;
        EXPECT_FLOAT_EQ(f->GetDensity(), expected[i].density) << i;
        EXPECT_FLOAT_EQ(f->GetFriction(), expected[i].friction) << i;
        EXPECT_FLOAT_EQ(f->GetRestitution(), expected[i].restitution) << i;
        EXPECT_EQ(f->IsSensor(), expected[i].sensor) << i;
        EXPECT_EQ(f->GetFilterData().categoryBits, expected[i].category) << i;
        EXPECT_EQ(f->GetFilterData().maskBits, expected[i].mask) << i;
        EXPECT_EQ(f->GetFilterData().groupIndex, expected[i].group) << i;
    }

    // 32 pixels a metre: the 64 x 32 box is 2 x 1 m, the triangle's tip at 3 m.
    const auto* box = static_cast<const b2PolygonShape*>(list[0]->GetShape());
    ASSERT_EQ(box->m_count, 4);
    EXPECT_EQ(cornerBounds(*box), (std::array<float, 4>{0, 0, 2, 1}));
    const auto* triangle = static_cast<const b2PolygonShape*>(list[1]->GetShape());
    ASSERT_EQ(triangle->m_count, 3);
    EXPECT_EQ(cornerBounds(*triangle), (std::array<float, 4>{0, 1, 2, 3}));
    const auto* circle = static_cast<const b2CircleShape*>(list[2]->GetShape());
    // In pixels the circle has radius 16 and centre (32, -16); dividing by 32 gives these numbers.
    EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(circle->m_p.y, -0.5f);
}

TEST_F(PhysicsShapeCacheTest, MalformedOrMissingFileLogsAndAddsNothing) {
    const std::string notXml = std::string(BEDTIME_FIXTURES_DIR) + "/README.md";
    for (const std::string& file : {kMalformed, notXml, std::string("no such shapes.plist")}) {
        LogCapture log;
        EXPECT_FALSE(cache->addShapesWithFile(file)) << file;
        // For a name without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name
        // is looked for.
        EXPECT_TRUE(log.contains(file.substr(file.rfind('/') + 1))) << file;
    }
    EXPECT_FALSE(cache->hasShape("moon"));   // the good body of the malformed file is not kept either
    EXPECT_FALSE(cache->hasShape("cloud"));
}

TEST_F(PhysicsShapeCacheTest, UnknownShapeLogsAndAddsNoFixture) {
    ASSERT_TRUE(cache->addShapesWithFile(kShapes));
    // Made after the good load, so the one line counted below comes from the failed lookup.
    LogCapture log;
    EXPECT_FALSE(cache->addFixturesToBody(body, "sun"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(body->GetFixtureList(), nullptr);
}

} // namespace
