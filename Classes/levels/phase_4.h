/*
 * Holds the state and the steps of one level scene built on LevelScene. The protected overrides
 * supply the scene's parts, touches come in through onTouchesBegan, and the methods taking a float
 * dt have the shape of a scheduler callback, so a step can run on a timer or by direct call.
 * Progress lives in one record per firefly plus a newcomer count and a voice step, which the const
 * getters expose without changing them.
 */
#pragma once

#include <array>

#include "levels/LevelScene.h"

namespace engine {
// Pointers to these types are enough here, so code that calls through them must include their
// headers itself.
class ParticleSystemQuad;
class Scene;
class SkeletonAnimation;
class Sprite;
}

class ParticleSetup;
class SettingPanal;
class SkeletonSprite;

// The running level 4's panel and celebration layer.
extern SettingPanal* setting_phase_4;
extern ParticleSetup* phase_4_parti;

// Level 4: a sleepy duck under the night sky and five fairy fireflies. A first tap lights a
// firefly, a second sends it to its bed; two of them wait outside and come in one per bed. When
// all five are in bed the duck falls asleep and the level fades back to the map.
class phase_4 : public LevelScene {
public:
    static constexpr int kFireflyCount = 5;

    // A firefly's state.
    static constexpr int kDark = 0;
    static constexpr int kLit = 1;
    static constexpr int kInBed = 2;

    // A firefly's opacity is its flight mark.
    static constexpr int kWaiting = 255;
    // The marks lie between 250 and 255, so even the lowest is about 98 percent opaque and the
    // changes can hardly be seen. Anything else that fades a firefly overwrites its mark.
    static constexpr int kFlying = 254;
    static constexpr int kGoingToBed = 253;
    static constexpr int kSettled = 250;

    // What the voice timer says.
    static constexpr int kGoodNightVoice = 4;

    static constexpr float kTapLock = 1.5f;
    static constexpr float kBuildLock = 5.0f;
    static constexpr float kWanderFirst = 0.1f;
    static constexpr float kWanderInterval = 9.5f;
    static constexpr float kIdleTurnFirst = 6.5f;
    static constexpr float kIdleTurnInterval = 2.0f;
    static constexpr float kDuckPoseFirst = 10.0f;
    static constexpr float kDuckPoseInterval = 2.4f;
    static constexpr float kAmbienceFirst = 0.1f;
    static constexpr float kAmbienceInterval = 19.0f;
    static constexpr float kPraiseDelay = 0.5f;
    static constexpr float kGoodNightDelay = 1.0f;
    static constexpr float kLeaveDelay = 8.0f;
    static constexpr float kPopupDelay = 5.5f;
    static constexpr float kPopupFade = 2.0f;
    static constexpr float kDuckSleepDelay = 4.0f;
    static constexpr float kSleepZDelay = 3.0f;
    static constexpr float kBedFlight = 1.5f;
    static constexpr float kSettleDelay = 1.5f;

    phase_4();
    static phase_4* create();
    static engine::Scene* scene();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    void set_charcter();
    void level_complated();
    // The default dt lets code call such a step with no argument, while a timer passes the elapsed
    // seconds.
    void bee_sleeping(float dt = 0);
    void normal_animation(float dt = 0);
    void idel_aniamtion(float dt = 0);
    void bee_rendom_animation(float dt = 0);
    void bee_random_pos(float dt = 0);
    void update_main(float dt = 0);
    void vocal_main_sound(float dt = 0);
    void night_ambiyance_sound(float dt = 0);
    void check_opecity(float dt = 0);
    void navigate(float dt = 0);
    // Nothing calls these two.
    void happy_aniamtion(float dt = 0);
    void bee_sleep_animation(float dt = 0);

    // Fireflies are numbered 1 to 5.
    engine::SkeletonAnimation* getFirefly(int i) const { return fireflies[i - 1].body; }
    // Subtracting 1 turns the number into an index: firefly 1 is entry 0 and firefly 5 is entry 4.
    // The array's operator[] checks no bounds, so 0 or 6 would read outside it.
    int getFireflyState(int i) const { return fireflies[i - 1].state; }
    SkeletonSprite* getBoneSprite(int i) const { return fireflies[i - 1].boneSprite; }
    engine::ParticleSystemQuad* getLightParticles(int i) const { return fireflies[i - 1].light; }
    engine::ParticleSystemQuad* getFireflySleepParticles(int i) const { return fireflies[i - 1].sleepZs; }
    // The pointer fields start as null, so a caller that may run before the scene is built must
    // check the result.
    engine::SkeletonAnimation* getDuck() const { return duck; }
    engine::Sprite* getSkySprite() const { return skySprite; }
    engine::Sprite* getPopupBackground() const { return popupBackground; }
    engine::ParticleSystemQuad* getSleepParticle() const { return sleepParticle; }
    int getNewcomerCount() const { return newcomerCount; }
    int getVoiceStep() const { return voiceStep; }
    unsigned getAmbienceId() const { return ambienceId; }

protected:
    void buildScene() override;
    void buildIntro() override;
    void buildReplayState() override;
    void widenPictures() override;
    engine::Node* backKeyNode() const override;

private:
    // The pointers are raw: copying or dropping a record neither retains nor frees the nodes.
    struct Firefly {
        engine::SkeletonAnimation* body = nullptr;
        SkeletonSprite* boneSprite = nullptr;
        engine::ParticleSystemQuad* light = nullptr;
        engine::ParticleSystemQuad* sleepZs = nullptr;
        int state = kDark;
    };

    void buildBackdrop();
    void buildDuck();
    void buildFirefly(int i);
    void buildSleepParticles();

    void tapDuck();
    void tapFirefly(int i);
    void lightUp(int i);
    void sendToBed(int i);
    void stirInBed(int i);
    void letNewcomerIn();
    void sayPraise();
    void sayAfter(int step, float delay);
    void startFinish();
    void wander(int i);

    engine::Sprite* popupBackground = nullptr;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* skySprite = nullptr;
    engine::SkeletonAnimation* duck = nullptr;
    engine::Sprite* duckShadow = nullptr;
    // The braces start every entry with null pointers and kDark. Firefly 1 sits at entry 0 here,
    // unlike in FireflySprites, where entry 0 stays null.
    std::array<Firefly, kFireflyCount> fireflies{};
    engine::ParticleSystemQuad* sleepParticle = nullptr;
    int newcomerCount = 0;
    int voiceStep = 0;
    unsigned voiceId = 0;
    unsigned ambienceId = 0;
};
