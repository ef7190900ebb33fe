// The skeleton export reader, over a small fixed atlas whose regions common exports name; a rig
// that loads is then worn in each skin, posed by each animation and drawn, so what the reader
// lets through is what posing and drawing can take.
#include <algorithm>
#include <vector>

#include "CountingRenderer.h"
#include "FuzzInput.h"
#include "engine/Ref.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonData.h"
#include "engine/Texture.h"
#include "skeleton/SkeletonBatch.h"

namespace {

constexpr const char* kAtlas = "page.png\n"
                               "size: 64,64\n"
                               "format: RGBA8888\n"
                               "filter: Linear,Linear\n"
                               "repeat: none\n"
                               "head\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n"
                               "body\n  rotate: true\n  xy: 32, 0\n  size: 16, 32\n  orig: 16, 32\n  offset: 0, 0\n  index: -1\n";

// Bounds the work one input may ask for.
constexpr size_t kMostSkins = 4;
constexpr size_t kMostAnimations = 8;

const engine::Texture2D* page() {
    static engine::Texture2D* texture = [] {
        const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        engine::Texture2D* t = engine::Texture2D::create();
        t->retain();
        t->initWithData(pixels.data(), pixels.size(), engine::PixelFormat::RGBA8888, 64, 64, engine::Size(64, 64));
        return t;
    }();
    return texture;
}

void poseAndDraw(engine::Skeleton& skeleton, engine::SkeletonBatch& batch) {
    static CountingRenderer renderer;
    skeleton.updateWorldTransform();
    batch.draw(renderer, skeleton, {}, {1, 1, 1, 1}, {page()});
    skeleton.hitBoundingBox({0, 0});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietFuzzLog();
    static const std::shared_ptr<engine::SkeletonAtlas> atlas = engine::SkeletonAtlas::parse(kAtlas, "fuzz.atlas");
    const auto rig = engine::SkeletonData::parse(fuzzText(data, size), atlas, 1.0f, "fuzz.json");
    if (!rig) return 0;
    engine::Skeleton skeleton(rig);
    engine::SkeletonBatch batch(*rig);
    poseAndDraw(skeleton, batch);
    const size_t skins = std::min(rig->skins().size(), kMostSkins);
    for (size_t s = 0; s < skins; ++s) {
        skeleton.setSkin(rig->skins()[s].name);
        const size_t animations = std::min(rig->animations().size(), kMostAnimations);
        for (size_t a = 0; a < animations; ++a) {
            const engine::AnimationClip& clip = rig->animations()[a];
            for (const float time : {0.0f, clip.duration / 3, clip.duration, clip.duration * 1.5f + 0.1f}) {
                skeleton.setToSetupPose();
                clip.apply(skeleton, time, true);
                poseAndDraw(skeleton, batch);
            }
        }
    }
    return 0;
}
