#pragma once

#include "engine/Math.h"
#include "levels/LevelScene.h"

namespace engine {
class ParticleSystemQuad;
class Scene;
class SkeletonAnimation;
class Sprite;
}

class SettingPanal;

// The running moon scene's panel.
extern SettingPanal* setting_Phase2_Moon;

// Level 2's moon dream: the raccoon lies on a crescent moon over the water and a star bobs
// beside it. A tap on the raccoon rocks it to sleep and the scene hands level 2 back; a tap on
// the star makes it jump and splash.
class phase_2_moon : public LevelScene {
public:
    static constexpr float kUnlockDelay = 3.5f;
    static constexpr float kReturnDelay = 5.5f;
    static constexpr float kReturnFade = 1.0f;
    static constexpr float kStarBobDepth = 15;
    static constexpr float kStarBobTime = 1.5f;
    static constexpr float kStarJumpHeight = 150;
    static constexpr float kStarJumpTime = 1.0f;
    static constexpr float kStarRest = 1.1f;

    phase_2_moon();
    static phase_2_moon* create();
    static engine::Scene* scene();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    void set_charcter();
    void star_effect(float dt = 0);
    void view_Done(float dt = 0);

    engine::Sprite* getSky() const { return skySprite; }
    engine::Sprite* getMoon() const { return moonSprite; }
    engine::Sprite* getStar() const { return starSprite; }
    engine::Vec2 getStarHome() const { return starHome; }
    engine::SkeletonAnimation* getRaccoon() const { return raccoon; }
    engine::ParticleSystemQuad* getSleepParticle() const { return sleepParticle; }

protected:
    void buildScene() override;
    void widenPictures() override;
    engine::Node* backKeyNode() const override;

private:
    void buildWater();
    void buildMoon();
    void tapStar();
    void rockRaccoon();
    bool onRaccoon(engine::Vec2 point) const;

    engine::Sprite* skySprite = nullptr;
    engine::Sprite* waterSprite = nullptr;
    engine::Sprite* moonSprite = nullptr;
    engine::Sprite* waterRipple = nullptr;
    engine::Sprite* moonShadow = nullptr;
    engine::Sprite* starSprite = nullptr;
    engine::Sprite* starRipple = nullptr;
    engine::SkeletonAnimation* raccoon = nullptr;
    engine::ParticleSystemQuad* sleepParticle = nullptr;
    engine::Vec2 starHome;
};
