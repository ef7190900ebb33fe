/*
 * Declares a layer whose hand and ring are driven separately, so a ring hint can start or be
 * hidden without disturbing the hand.
 */
#pragma once

#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class Scene;
class Sprite;
}

// The overlay that shows where to tap: a blinking hand and a pulsing ring.
class HintAnimation : public engine::Layer {
public:
    static HintAnimation* create();
    static engine::Scene* scene();
    bool init() override;

    void BlinkHint(engine::Vec2 pos);
    void BlinkHint(engine::Vec2 pos, float delay);
    void RoundHint(engine::Vec2 pos, float delay);
    void RoundHint_small(engine::Vec2 pos, float delay);
    void HideHint();
    void HideRoundHint();
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, int duration);
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, int duration);

    // Null before init, and afterwards if the sprite could not be created.
    engine::Sprite* getHandSprite() const { return handSprite; }
    engine::Sprite* getRingSprite() const { return ringSprite; }

    static constexpr engine::Vec2 kBuiltPosition{1000000, 1000000};
    // Parking also clears the opacity, so hiding does not rest on this distance alone.
    static constexpr engine::Vec2 kParkedPosition{10000, 100000};

private:
    // Multiples of the mean design scale: the size set at the call, then the upper and lower ends
    // of the pulse.
    struct RingScales {
        double start;
        double large;
        double small;
    };
    void roundHint(engine::Vec2 pos, float delay, const RingScales& factors);
    static void park(engine::Sprite* sprite);

    engine::Vec2 unusedPoint;
    engine::Sprite* handSprite = nullptr;
    engine::Sprite* ringSprite = nullptr;
    int hintRotation = 0;
};
