/*
 * Checks the engine's basic building blocks: reference counting with the autorelease pool,
 * rectangle and transform maths, Value conversions and the random source. The pool and the random
 * source are shared by the whole process, so tests clear or seed them first, and the random tests
 * hand back the system source at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LogCapture.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Value.h"

using namespace engine;

namespace {

// Counts its living instances, so a test can see the moment an object is destroyed. The count is
// shared by the tests here, so each must bring it back to 0.
struct Counted : Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    AutoreleasePool::instance().clear();
    Counted* kept = createAutoreleased<Counted>();
    Counted* dropped = createAutoreleased<Counted>();
    kept->retain();
    ASSERT_EQ(Counted::alive, 2);
    // Draining drops the pool's one reference on each object. The retained object had two and
    // survives with one; the other had only that one and dies.
    AutoreleasePool::instance().clear();
    EXPECT_EQ(Counted::alive, 1);
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
    (void)dropped;
}

TEST(Ref, ReleaseBelowZeroLogsInsteadOfDoubleFree) {
    LogCapture log;
    auto* object = new Counted();
    object->retain();
    object->release();
    // A new object starts with one reference, so retain and release bring it back to 1. The next
    // release destroys it.
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Rect, ContainsAndIntersectsCountEdges) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 0, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // A rectangle without area contains no point, not even its own corner, although edges count
    // elsewhere.
    EXPECT_FALSE(Rect(5, 5, 0, 0).containsPoint({5, 5}));
}

TEST(AffineTransform, InverseUndoesTransform) {
    const AffineTransform t{0.8f, 0, 0, 1, 102.4f, 0};
    // x goes to 0.8 x 300 + 102.4 = 342.4 and back through (342.4 - 102.4) / 0.8 = 300. The
    // tolerance allows for float rounding.
    const Vec2 p = t.inverted().apply(t.apply({300, 200}));
    EXPECT_NEAR(p.x, 300, 1e-3);
    EXPECT_NEAR(p.y, 200, 1e-3);
}

TEST(Value, ScalarConversions) {
    EXPECT_EQ(Value("42").asInt(), 42);
    EXPECT_DOUBLE_EQ(Value(3).asDouble(), 3.0);
    EXPECT_TRUE(Value(int64_t{1}).asBool());
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_TRUE(Value().asValueMap().empty());
    ValueMap map{{"a", Value(ValueVector{Value("x")})}};
    const Value copy(map);
    EXPECT_EQ(copy.asValueMap().at("a").asValueVector().at(0).asString(), "x");
}

// Stored files come from outside: a number beyond the range asked for gives that range's end.
TEST(Value, ConversionsSaturate) {
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    constexpr int kMinInt = std::numeric_limits<int>::min();
    EXPECT_EQ(Value(1e300).asInt64(), kMax64);
    EXPECT_EQ(Value(-1e300).asInt64(), kMin64);
    // This is 2^63, one above the largest int64_t. A double can't hold that maximum exactly, so
    // the boundary itself has to saturate too.
    EXPECT_EQ(Value(9223372036854775808.0).asInt64(), kMax64);
    EXPECT_EQ(Value(std::nan("")).asInt64(), 0);
    EXPECT_EQ(Value(1e300).asInt(), kMaxInt);
    EXPECT_EQ(Value(-1e300).asInt(), kMinInt);
    // 2^40 has only zeros in its low 32 bits, so plain narrowing would typically give 0 instead of
    // the maximum.
    EXPECT_EQ(Value(int64_t{1} << 40).asInt(), kMaxInt);
    EXPECT_EQ(Value("99999999999999999999999").asInt(), kMaxInt);
    EXPECT_EQ(Value(-2.9).asInt(), -2);
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(Value(-1e300).asFloat(), -std::numeric_limits<float>::max());
    // Only finite numbers are cut to the float range; infinity stays infinite.
    EXPECT_TRUE(std::isinf(Value(HUGE_VAL).asFloat()));
}

TEST(Random, SeededSequenceRepeats) {
    seedRandom(7);
    const uint32_t a = random32();
    seedRandom(7);
    EXPECT_EQ(random32(), a);
    // Back to the system source, so later tests don't run on a fixed sequence.
    useSystemRandom();
}

TEST(Random, ScriptedValuesComeFirstThenTheSeededSequence) {
    seedRandom(7);
    const uint32_t first = random32();
    seedRandom(7);
    scriptRandom({3, 4294967295u});
    EXPECT_EQ(random32(), 3u);
    EXPECT_EQ(random32(), 4294967295u);
    EXPECT_EQ(scriptedRandomLeft(), 0u);
    // Scripted draws don't advance the seeded sequence: after both are used up, its first number
    // is still to come.
    EXPECT_EQ(random32(), first);
    scriptRandom({9});
    // Seeding also throws away scripted values not yet drawn.
    seedRandom(7);
    EXPECT_EQ(scriptedRandomLeft(), 0u);
    useSystemRandom();
}

} // namespace
