// A 1024 x 768 headless frame of three full-screen pictures, 200 sprites of 100 x 100 and 500
// small particles, ticked and drawn by the director; and the re-upload of a full-screen
// RGBA8888 texture after a change of its pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "HeadlessRenderer.h"
#include "TestPictures.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

using namespace engine;

constexpr int kPictures = 3;
constexpr int kSprites = 200;

// About 500 particles alive at any time: 50 born a second, each living 10 s.
constexpr const char* kParticleDescription = R"(<plist version="1.0"><dict>
<key>maxParticles</key><integer>500</integer>
<key>particleLifespan</key><real>10</real>
<key>duration</key><real>-1</real>
<key>emitterType</key><integer>0</integer>
<key>angle</key><real>90</real><key>angleVariance</key><real>180</real>
<key>speed</key><real>20</real><key>speedVariance</key><real>10</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-1</real>
<key>sourcePositionVariancex</key><real>400</real><key>sourcePositionVariancey</key><real>300</real>
<key>startParticleSize</key><real>12</real><key>finishParticleSize</key><real>4</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>
<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0.5</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>bench spark.png</string>
</dict></plist>)";

ParticleSystemQuad* buildScene(GameHarness& harness) {
    const std::string dir = harness.writablePath();
    TempDir::writeFile(dir + "bench.plist", kParticleDescription);
    writeTwoColourPng(dir + "bench spark.png", 16, 16, {255, 255, 255, 255}, {255, 255, 255, 128}, false);
    FileUtils::getInstance()->addSearchPath(dir);

    Scene* scene = harness.runScene();
    const Color4B backdrop[kPictures][2] = {{{40, 40, 90, 255}, {20, 20, 60, 255}},
                                            {{90, 140, 60, 128}, {60, 90, 40, 96}},
                                            {{255, 255, 255, 32}, {200, 200, 255, 16}}};
    for (int i = 0; i < kPictures; ++i) {
        Texture2D* texture = cacheTwoColourTexture("bench backdrop " + std::to_string(i), 1024, 768, backdrop[i][0],
                                                   backdrop[i][1], i % 2 == 0);
        Sprite* picture = Sprite::createWithTexture(texture);
        picture->setPosition(512, 384);
        scene->addChild(picture);
    }
    Texture2D* spriteTexture = cacheTwoColourTexture("bench sprite", 100, 100, {255, 80, 80, 255}, {80, 80, 255, 160}, false);
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(spriteTexture);
        sprite->setPosition(static_cast<float>(random32() % 1024), static_cast<float>(random32() % 768));
        sprite->setRotation(static_cast<float>(random32() % 360));
        sprite->setOpacity(static_cast<uint8_t>(128 + random32() % 128));
        sprite->setFlippedX(i % 2 == 0);
        scene->addChild(sprite);
    }
    ParticleSystemQuad* particles = ParticleSystemQuad::create("bench.plist");
    particles->setPosition(512, 384);
    scene->addChild(particles);
    for (int i = 0; i < 100; ++i) particles->update(0.1f);   // ten seconds: the system is full
    harness.drawNextFrames(1);   // the pictures uploaded before the frames measured
    harness.ticks(1);
    return particles;
}

// One whole frame: actions, updates (the particle simulation), drawing, and the wait for the
// software GL to finish the frame.
void BM_HeadlessFramePicturesSpritesParticles(benchmark::State& state) {
    GameHarness harness;
    const ParticleSystemQuad* particles = buildScene(harness);
    SdlRenderer& renderer = headlessRenderer();
    for (auto _ : state) {
        Director::getInstance()->tick(GameHarness::kTick);
        renderer.finish();
    }
    state.counters["particles"] = particles->getParticleCount();
    if (const char* shot = std::getenv("BENCH_MEDIA_FRAME")) harness.saveFrame(shot);
    state.SetLabel(renderer.getBackendName());
}
BENCHMARK(BM_HeadlessFramePicturesSpritesParticles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same scene on SDL's software renderer (the fallback when no GL context can be had).
void BM_SoftwareFramePicturesSpritesParticles(benchmark::State& state) {
    static auto software = SdlRenderer::createHeadless(1024, 768, true);
    GameHarness harness;
    buildScene(harness);
    Director::getInstance()->setRenderer(software.get());
    for (auto _ : state) Director::getInstance()->tick(GameHarness::kTick);
    Director::getInstance()->setRenderer(&headlessRenderer());
    state.SetLabel(software->getBackendName());
}
BENCHMARK(BM_SoftwareFramePicturesSpritesParticles)->Unit(benchmark::kMillisecond);

// A full-screen RGBA8888 picture changed in memory and uploaded again (the colouring canvas).
void BM_ReuploadFullScreenRGBA8888(benchmark::State& state) {
    SdlRenderer& renderer = headlessRenderer();
    std::vector<uint8_t> pixels(1024 * 768 * 4, 200);
    RefPtr<Texture2D> texture(Texture2D::create());
    texture->initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, 1024, 768, Size(1024, 768));
    renderer.uploadTexture(texture.get());
    uint8_t shade = 0;
    for (auto _ : state) {
        texture->getPixels()[static_cast<size_t>(shade) * 4] = shade;
        ++shade;
        texture->markDirty();
        renderer.uploadTexture(texture.get());
    }
    renderer.finish();
}
BENCHMARK(BM_ReuploadFullScreenRGBA8888)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
