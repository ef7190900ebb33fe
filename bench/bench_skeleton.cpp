// Twenty 30-bone skeletons with two IK chains and three weighted meshes each, posed (and drawn) per
// tick, with a count of the heap allocations made inside the timed loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameHarness.h"
#include "HeadlessRenderer.h"
#include "RecordingRenderer.h"
#include "TempDir.h"
#include "engine/AnimationState.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonData.h"
#include "engine/Texture.h"
#include "skeleton/SkeletonBatch.h"

namespace {
// A running total for the whole process, setup included, so each benchmark reads it just before
// its loop and reports the difference.
std::atomic<long> allocations{0};
}

// The replacement pair below is matched; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // Relaxed order is enough because the count guards no other data. The standard array and
    // nothrow forms of new call this one by default, so they are counted too; over-aligned
    // allocations go through a separate operator and are not.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of zero, which would look like a failure here, so zero is
    // raised to one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

// The skeleton refers to bones by fixed numbers: the meshes reach bone 23 and the IK targets are
// part20 and part21. Fewer than 24 bones would leave those references dangling. The atlas grid has
// room for 100.
constexpr int kBones = 30;
constexpr int kSkeletons = 20;
constexpr float kTick = 1 / 60.0f;

std::string atlasText() {
    std::string text = "\nbench.png\nsize: 1024,1024\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int i = 0; i < kBones; ++i) {
        // Regions sit on a 100-pixel grid, ten to a row, so part23 is at 300, 200. A 60 x 40
        // region fits its cell even when turned, and the offset of 2, 4 centres it in the 64 x 48
        // original.
        text += "part" + std::to_string(i) + "\n  rotate: " + (i % 3 == 0 ? "true" : "false") + "\n  xy: " +
                std::to_string(i % 10 * 100) + ", " + std::to_string(i / 10 * 100) + "\n  size: 60, 40\n  orig: 64, 48\n  offset: 2, 4\n  index: -1\n";
    }
    return text;
}

// A tree of bones (each hangs off the one two before it), a slot and a region on each, three
// weighted meshes, two two-bone IK constraints, and two animations keying every bone with
// bezier, linear and stepped curves and every third slot's colour.
std::string skeletonText() {
    nlohmann::ordered_json root;
    auto bones = nlohmann::ordered_json::array();
    auto slots = nlohmann::ordered_json::array();
    nlohmann::ordered_json skin;
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "part" + std::to_string(i);
        nlohmann::ordered_json bone = {{"name", name}, {"length", 40}, {"x", 20}, {"y", 5}, {"rotation", i * 7}};
        // Two chains grow from part0: part1, part3, part5 and so on, and part2, part4, part6 and
        // so on. Bone 1 needs its own case because 1 - 2 is negative. A parent has the lower
        // index, so it comes earlier in the array.
        if (i > 0) bone["parent"] = "part" + std::to_string(i < 2 ? 0 : i - 2);
        bones.push_back(bone);
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", name}});
        skin[name][name] = {{"x", 10}, {"width", 64}, {"height", 48}, {"rotation", 5}};
    }
    // Three meshes of 4 x 4 vertices, each vertex weighted to two neighbouring bones.
    for (int m = 0; m < 3; ++m) {
        const std::string name = "mesh" + std::to_string(m);
        slots.push_back({{"name", name}, {"bone", "part0"}, {"attachment", name}});
        auto uvs = nlohmann::ordered_json::array(), vertices = nlohmann::ordered_json::array(),
             triangles = nlohmann::ordered_json::array();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                uvs.push_back(column / 3.0);
                uvs.push_back(row / 3.0);
                // A row is tied to a bone and its child, since bone n + 2 hangs off bone n. Mesh
                // 1, row 2 uses 14 and 16; the highest pair, at mesh 2, row 3, is 21 and 23.
                const int first = 6 + m * 6 + row, second = first + 2;
                // Nine numbers per vertex: the bone count, then index, x, y and weight for each
                // bone. The two weights add up to 1.
                vertices.insert(vertices.end(), {2, first, column * 10, row * 10, 0.6, second, column * 10 - 5, row * 10, 0.4});
                if (row < 3 && column < 3) {
                    // A vertex outside the last row and column starts a quad, cut into two
                    // triangles. Vertex 6 gives 6, 7, 11 and 11, 10, 6; the nine quads make 54
                    // indices.
                    const int v = row * 4 + column;
                    triangles.insert(triangles.end(), {v, v + 1, v + 5, v + 5, v + 4, v});
                }
            }
        }
        // The path borrows the region of part0, part1 or part2, as the atlas has none named after
        // a mesh. The hull counts the 12 vertices on the rim of the 4 x 4 grid.
        skin[name][name] = {{"type", "mesh"}, {"path", "part" + std::to_string(m)}, {"uvs", uvs},
                            {"triangles", triangles}, {"vertices", vertices}, {"hull", 12}};
    }
    root["bones"] = bones;
    root["slots"] = slots;
    // Two two-bone IK chains, each reaching for a bone of the other branch of the tree.
    root["ik"] = nlohmann::ordered_json::array(
        {{{"name", "leftArm"}, {"bones", {"part3", "part5"}}, {"target", "part20"}},
         {{"name", "rightArm"}, {"bones", {"part4", "part6"}}, {"target", "part21"}, {"bendPositive", false}}});
    root["skins"] = nlohmann::ordered_json::array({{{"name", "default"}, {"attachments", skin}}});
    // Both animations get the same keys, so the work does not depend on which of the two a track
    // is playing.
    for (const char* animation : {"Idle", "Tap"}) {
        nlohmann::ordered_json bonesTimelines, slotTimelines;
        for (int i = 0; i < kBones; ++i) {
            const std::string name = "part" + std::to_string(i);
            auto& t = bonesTimelines[name];
            t["rotate"] = nlohmann::ordered_json::array();
            t["translate"] = nlohmann::ordered_json::array();
            t["scale"] = nlohmann::ordered_json::array();
            for (int k = 0; k <= 8; ++k) {
                // Nine keys from 0 to 2 s, ending together with the colour timeline. Quarter
                // seconds are exact in binary, so the times carry no rounding.
                const float time = k * 0.25f;
                t["rotate"].push_back({{"time", time}, {"angle", (k % 2) * 30 - 15}, {"curve", {0.25, 0, 0.75, 1}}});
                t["translate"].push_back({{"time", time}, {"x", k % 3}, {"y", k % 2 * 4}});
                t["scale"].push_back({{"time", time}, {"x", 1 + k % 2 * 0.1}, {"y", 1}, {"curve", "stepped"}});
            }
            if (i % 3 == 0)
                slotTimelines[name]["color"] = {{{"time", 0}, {"color", "ffffffff"}}, {{"time", 2}, {"color", "ff8080c0"}}};
        }
        root["animations"][animation] = {{"bones", bonesTimelines}, {"slots", slotTimelines}};
    }
    return root.dump();
}

std::shared_ptr<SkeletonData> benchData() {
    // Parsed on the first call and shared from then on. That call comes from makeCharacters,
    // before the allocation count is read, so parsing stays out of the results.
    static const auto data = SkeletonData::parse(skeletonText(), SkeletonAtlas::parse(atlasText(), "bench.atlas"), 1,
                                                 "bench.json");
    return data;
}

struct Character {
    explicit Character(std::shared_ptr<const SkeletonData> data)
        : skeleton(data), state(data), batch(*data) {}
    Skeleton skeleton;
    AnimationState state;
    SkeletonBatch batch;
};

std::vector<std::unique_ptr<Character>> makeCharacters() {
    std::vector<std::unique_ptr<Character>> characters;
    for (int i = 0; i < kSkeletons; ++i) {
        auto c = std::make_unique<Character>(benchData());
        c->state.setAnimation(0, "Idle", true);
        c->state.setAnimation(1, "Tap", false);
        // Track 1 does not loop, so a long queue keeps it moving from one animation to the next
        // instead of ending after the first Tap.
        for (int q = 0; q < 100; ++q) c->state.addAnimation(1, q % 2 ? "Idle" : "Tap", false, 0);
        // The last character starts 1.9 s in, just short of the final key at 2 s.
        c->state.update(i * 0.1f);   // spread the characters over the animations
        characters.push_back(std::move(c));
    }
    return characters;
}

// The order matters: time advances first, then the animations set the bones' local pose, and the
// world transforms are worked out from that pose last.
void pose(Character& c) {
    c.state.update(kTick);
    c.state.apply(c.skeleton);
    c.skeleton.updateWorldTransform();
}

// Call this after the loop. The difference is divided by the iteration count, so a one-off buffer
// growth is averaged out: 50 allocations over 1000 ticks show as 0.05.
void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/tick"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_PoseTwentySkeletons(benchmark::State& state) {
    auto characters = makeCharacters();
    const long before = allocations.load();
    for (auto _ : state) {
        for (auto& c : characters) pose(*c);
        // Makes the compiler treat memory as read here, so it cannot drop the pose writes as
        // unused.
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_PoseTwentySkeletons)->Unit(benchmark::kMicrosecond);

RefPtr<Texture2D> pageTexture() {
    const std::vector<uint8_t> pixels(1024 * 1024 * 4, 200);
    RefPtr<Texture2D> texture = Texture2D::create();
    texture->initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, 1024, 1024, Size(1024, 1024));
    return texture;
}

// Pass finish as true only with an SdlRenderer, because the cast below is unchecked.
void drawCharacters(benchmark::State& state, Renderer& renderer, bool finish) {
    auto characters = makeCharacters();
    const RefPtr<Texture2D> texture = pageTexture();
    // Borrowed pointers, one for the atlas's single page; the texture above keeps it alive through
    // the loop.
    const std::vector<const Texture2D*> pages = {texture.get()};
    const long before = allocations.load();
    for (auto _ : state) {
        renderer.beginFrame();
        for (size_t i = 0; i < characters.size(); ++i) {
            pose(*characters[i]);
            // Half size, 45 units apart: the first stands at x = 50 and the last at 905.
            const AffineTransform place{0.5f, 0, 0, 0.5f, 50.0f + 45 * i, 300};
            characters[i]->batch.draw(renderer, characters[i]->skeleton, place, {1, 1, 1, 1}, pages);
        }
        renderer.endFrame();
        if (finish) static_cast<SdlRenderer&>(renderer).finish();
    }
    reportAllocations(state, before);
}

void BM_PoseAndBuildTrianglesTwentySkeletons(benchmark::State& state) {
    // What a skeleton costs the CPU to draw: its triangles, handed to a renderer that drops them.
    RecordingRenderer renderer;
    renderer.keep = false;
    drawCharacters(state, renderer, false);
}
BENCHMARK(BM_PoseAndBuildTrianglesTwentySkeletons)->Unit(benchmark::kMicrosecond);

// The same through the headless SDL renderer (software GL), whole frames.
void BM_PoseAndRenderTwentySkeletonsHeadless(benchmark::State& state) {
    drawCharacters(state, headlessRenderer(), true);
}
BENCHMARK(BM_PoseAndRenderTwentySkeletonsHeadless)->Unit(benchmark::kMicrosecond);

// The whole tick as the game has it: twenty skeleton nodes in a running scene, each advanced by
// its own per-frame update and drawn by the director's visit.
void BM_DirectorTickTwentySkeletonNodes(benchmark::State& state) {
    const TempDir dir;
    dir.write("bench.json", skeletonText());
    dir.write("bench.atlas", atlasText());
    {
        const std::vector<uint8_t> pixels(1024 * 1024 * 4, 200);
        RefPtr<Image> image = Image::create();
        image->initWithRawData(pixels.data(), 1024, 1024);
        // The name must match the page named in the atlas text.
        image->saveToFile(dir.file("bench.png"));
    }
    GameHarness harness;
    harness.log().clear();
    Scene* scene = harness.runScene();
    // Same tracks and placing as the other benchmarks, but without the staggered start, so all
    // twenty nodes play in step.
    for (int i = 0; i < kSkeletons; ++i) {
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(dir.file("bench.json"), dir.file("bench.atlas"), 1);
        node->setPosition(50.0f + 45 * i, 300);
        node->setScale(0.5f);
        node->setAnimation(0, "Idle", true);
        node->setAnimation(1, "Tap", false);
        for (int q = 0; q < 100; ++q) node->addAnimation(1, q % 2 ? "Idle" : "Tap", false, 0);
        scene->addChild(node);
    }
    RecordingRenderer renderer;
    renderer.keep = false;
    Director::getInstance()->setRenderer(&renderer);
    harness.drawEvery(1);
    // Two ticks run before the counters are read, which keeps first-tick setup out of the
    // averages.
    harness.ticks(2);
    renderer.drawCount = 0;
    const long before = allocations.load();
    for (auto _ : state) harness.ticks(1);
    reportAllocations(state, before);
    state.counters["draws/tick"] =
        benchmark::Counter(static_cast<double>(renderer.drawCount), benchmark::Counter::kAvgIterations);
    // The renderer is a local that is destroyed before the harness, so the director must let go of
    // it first.
    Director::getInstance()->setRenderer(nullptr);
}
BENCHMARK(BM_DirectorTickTwentySkeletonNodes)->Unit(benchmark::kMicrosecond);

void BM_LoadSkeleton(benchmark::State& state) {
    const std::string json = skeletonText();
    // Parsed outside the loop, so the atlas text adds nothing to the timing.
    const auto atlas = SkeletonAtlas::parse(atlasText(), "bench.atlas");
    // The result is a temporary, so releasing it is timed along with the parse.
    for (auto _ : state) benchmark::DoNotOptimize(SkeletonData::parse(json, atlas, 1, "bench.json"));
}
BENCHMARK(BM_LoadSkeleton)->Unit(benchmark::kMicrosecond);

} // namespace

// Stays outside the namespaces because it defines main.
BENCHMARK_MAIN();
