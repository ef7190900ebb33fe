// The engine core under load: one tick stepping 10,000 actions, one tick firing 1,000 timers,
// and one touch through 1,000 listeners, each with the heap allocations made per iteration.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

using namespace engine;

constexpr double kTick = 1.0 / 60.0;

Director& director() { return *Director::getInstance(); }

// A running scene with `count` nodes, each prepared by `setUp`.
template <class F>
Scene* sceneOf(int count, F&& setUp) {
    director().reset();
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 1024), static_cast<float>(i / 1024));
        scene->addChild(node);
        setUp(node);
    }
    director().tick(kTick);   // drain the pool of set-up objects
    return scene;
}

// Runs the timed loop and reports heap allocations per iteration.
template <class F>
void measure(benchmark::State& state, F&& body) {
    body();   // reach steady state (first-use growth of scratch buffers)
    const long before = bench::allocations.load();
    for (auto _ : state) body();
    const long made = bench::allocations.load() - before;
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}

void BM_TickTenThousandActions(benchmark::State& state) {
    sceneOf(10000, [](Node* node) {
        // Long enough never to end inside the benchmark; moves and rotations are the common case.
        node->runAction(MoveBy::create(1e6f, {100, 50}));
    });
    measure(state, [] { director().tick(kTick); });
    director().reset();
}
BENCHMARK(BM_TickTenThousandActions)->Unit(benchmark::kMicrosecond);

void BM_TickTenThousandSequences(benchmark::State& state) {
    sceneOf(10000, [](Node* node) {
        node->runAction(RepeatForever::create(
            Sequence::create(RotateBy::create(0.5f, 90), DelayTime::create(0.25f), FadeTo::create(0.25f, 10))));
    });
    measure(state, [] { director().tick(kTick); });
    director().reset();
}
BENCHMARK(BM_TickTenThousandSequences)->Unit(benchmark::kMicrosecond);

void BM_TickThousandTimers(benchmark::State& state) {
    long fired = 0;
    sceneOf(1000, [&fired](Node* node) { node->schedule([&fired](float) { ++fired; }, "t", 0); });
    measure(state, [] { director().tick(kTick); });
    benchmark::DoNotOptimize(fired);
    director().reset();
}
BENCHMARK(BM_TickThousandTimers)->Unit(benchmark::kMicrosecond);

void BM_TouchThroughThousandListeners(benchmark::State& state) {
    long asked = 0;
    sceneOf(1000, [&asked](Node* node) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&asked](Touch*, Event*) {
            ++asked;
            return true;
        };
        listener->onTouchEnded = [](Touch*, Event*) {};
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    });
    EventDispatcher& dispatcher = *director().getEventDispatcher();
    measure(state, [&dispatcher] {
        dispatcher.handleTouchBegan(0, {100, 100});
        dispatcher.handleTouchEnded(0, {100, 100});
    });
    benchmark::DoNotOptimize(asked);
    director().reset();
}
BENCHMARK(BM_TouchThroughThousandListeners)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
