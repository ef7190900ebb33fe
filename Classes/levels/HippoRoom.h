#pragma once

#include "levels/HippoFigure.h"
#include "levels/LevelScene.h"

namespace engine {
class ParticleSystemQuad;
class SkeletonAnimation;
class Sprite;
}

// What both rooms of level 3 have around their hippo, built the same way: the bed, the pop-up
// background, the sleep Zs, the sleeping hippo's answer to a tap and the leave at the finish.
// Each room calls the builders where its own build order puts them.
class HippoRoom : public LevelScene {
public:
    void navigate(float dt = 0);

    engine::Sprite* getPopupBackground() const { return popupBackground; }
    engine::ParticleSystemQuad* getSleepParticle() const { return sleepParticle; }
    engine::SkeletonAnimation* getHippo() const { return hippo.body; }

protected:
    using LevelScene::LevelScene;

    // The pop-up background, hidden and clear until the finish.
    void buildPopup();
    void buildBedPieces();   // the shadow, the back part and the pillow
    // The Zs, stopped and hidden until the hippo sleeps.
    void buildSleepZs();
    // The sleeping hippo tapped: the tap sound, `tap` once and `sleep` looped again, input
    // locked for the tap's length.
    void tapAsleep(const char* tap, const char* sleep);

    HippoFigure hippo;
    engine::Sprite* popupBackground = nullptr;
    engine::Sprite* bedShadowSprite = nullptr;
    engine::Sprite* backPartSprite = nullptr;
    engine::Sprite* pillowSprite = nullptr;
    engine::ParticleSystemQuad* sleepParticle = nullptr;
};
