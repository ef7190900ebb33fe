#pragma once

#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class Scene;
class Sprite;
}

// The first scene: one full-screen picture for 0.2 s, then the title screen.
class SplashActivity : public engine::Layer {
public:
    static engine::Scene* scene();
    static SplashActivity* create();
    bool init() override;

    void Navigate(float dt = 0);

private:
    engine::Size winSize;
    engine::Sprite* splashSprite = nullptr;
    float sx = 1;
    float sy = 1;
};
