#pragma once

#include <string>

#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class EventListenerTouchOneByOne;
class Scene;
class Touch;
}

// The celebration overlay: a single burst for a finished task, four fireworks for a level.
class ParticleSetup : public engine::Layer {
public:
    static constexpr int kSingleBurstZOrder = 10000;
    static constexpr int kFireworkZOrder = 100000;
    static constexpr int kFireworkCount = 4;

    static ParticleSetup* create();
    static engine::Scene* scene();
    bool init() override;

    // finish: the four fireworks, the first after `delay` (pos is not used); otherwise one burst
    // at pos (screen units) after `delay`.
    void ResetParticle(bool finish, engine::Vec2 pos, float delay);
    void ResetParticle(const char* file, engine::Vec2 pos, float delay);
    void ResetTimer(float dt);
    void ResetTimer1(float dt);

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

private:
    void storeTouch(engine::Touch* touch);

    engine::Vec2 touchLocation;
    int burstIndex = 0;
    std::string plistName;
    bool singleBurstOff = false;
    engine::Vec2 burstPos;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
