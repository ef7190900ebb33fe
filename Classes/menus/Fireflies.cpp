/*
 * Creates four firefly sprites, places them at fixed start points and gives each a repeating move
 * between two random points with a random pause at each.
 */
#include "menus/Fireflies.h"

#include "engine/Actions.h"
#include "engine/Layer.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

#include "kit/Helpers.h"
#include "menus/SceneBuild.h"

namespace {

constexpr const char* kFireflyPicture = "main_firefly.png";
constexpr int kFireflyZ = 10;
constexpr float kLegSeconds = 3.0f;

constexpr std::array<engine::Vec2, 5> kStartPoints{{
    {0, 0},
    {254.378723f, 723.33374f},
    {523.024719f, 119.407219f},
    {972.281189f, 660.428101f},
    {721.631409f, 434.827118f},
}};

// A point whose x lies in [left, left + 300] and y in [0, 700] of the design canvas.
engine::Vec2 drawPoint(float left, const DesignScale& scale) {
    // The remainder runs from 0 to 300, so left = 700 gives a design x from 700 to 1000 before
    // scaling.
    const float x = scale.sx * (left + static_cast<float>(engine::random32() % 301));
    const float y = scale.sy * static_cast<float>(engine::random32() % 701);
    return {x, y};
}

float drawPause() {
    // Dividing by the largest 32-bit value gives 0 to 1, so a pause lasts 0.5 to 1.5 seconds.
    return 0.5f + static_cast<float>(engine::random32() / 4294967295.0);
}

void startCircuit(engine::Sprite* firefly, const DesignScale& scale) {
    const engine::Vec2 left = drawPoint(100, scale);
    const float leftPause = drawPause();
    const engine::Vec2 right = drawPoint(700, scale);
    const float rightPause = drawPause();
    // The check comes after the draws, so a missing sprite still uses up its six random numbers
    // and the later fireflies get the same sequence as otherwise.
    if (!firefly) return;
    firefly->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(kLegSeconds, left), engine::DelayTime::create(leftPause),
        engine::MoveTo::create(kLegSeconds, right), engine::DelayTime::create(rightPause))));
}

} // namespace

void addWanderingFireflies(engine::Layer* layer, FireflySprites& fireflies) {
    const DesignScale scale = designScale();
    fireflies[0] = nullptr;
    for (size_t i = 1; i < fireflies.size(); ++i) {
        fireflies[i] = createSprite(layer, kFireflyPicture, 0, 0, kFireflyZ);
    }
    for (size_t i = 1; i < fireflies.size(); ++i) {
        if (fireflies[i]) fireflies[i]->setPosition(at(scale, kStartPoints[i]));
    }
    for (size_t i = 1; i < fireflies.size(); ++i) startCircuit(fireflies[i], scale);
}
