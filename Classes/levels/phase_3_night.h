#pragma once

#include "levels/HippoRoom.h"

namespace engine {
class ParticleSystemQuad;
class Scene;
class Sprite;
}

class ParticleSetup;
class SettingPanal;
class SkeletonSprite;

// The running cold room's panel and celebration layer.
extern SettingPanal* setting_phase_3_night;
extern ParticleSetup* phase_3_night_parti;

// Level 3's cold room: a shivering hippo on a snowy night. The child lights the fire and puts
// the blanket on, in either order; then the hippo asks for five body parts to be tapped, one
// after another, falls asleep and the level fades back to the map.
class phase_3_night : public HippoRoom {
public:
    static constexpr int kBodyParts = 5;
    // The blanket's opacity marks the progress: on the bench, on the hippo, then one less for
    // each body part answered.
    static constexpr int kBlanketOnBench = 255;
    static constexpr int kBlanketOnHippo = 254;
    static constexpr int kWoodLit = 254;

    static constexpr float kEntryLock = 9.0f;
    static constexpr float kAmbienceInterval = 19.0f;
    static constexpr float kAmbienceFirst = 0.1f;
    static constexpr float kVoiceDelay = 0.2f;
    static constexpr float kPromptAfterBlanket = 1.5f;
    static constexpr float kHintAfterBlanket = 1.8f;
    static constexpr float kAnswerUnlockExtra = 0.5f;
    static constexpr float kLeaveDelay = 8.2f;
    static constexpr float kBurstHold = 1.0f;

    phase_3_night();
    static phase_3_night* create();
    static engine::Scene* scene();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    // Timers and reactions.
    void cold_aniamtion(float dt = 0);
    void normal_aniamtion(float dt = 0);
    void all_animation(float dt = 0);
    void happy_aniamtion(float dt = 0);
    void sleeping_aniamtion(float dt = 0);
    void vocal_method(float dt = 0);
    void night_ambiyance_sound(float dt = 0);
    void check_two_tool();

    // Body part k (1 to 5): its tap rectangle in the layer's own space.
    static engine::Rect zoneRect(int k);

    engine::Sprite* getBlanket() const { return blanketSprite; }
    engine::Sprite* getWood() const { return woodSprite; }
    engine::Sprite* getFire() const { return fireSprite; }
    engine::Sprite* getGlow() const { return glowSprite; }
    engine::Sprite* getBackground() const { return backgroundSprite; }
    engine::ParticleSystemQuad* getTapBurst() const { return tapBurst; }
    engine::ParticleSystemQuad* getSnow() const { return snowParticle; }
    SkeletonSprite* getHintHand() const { return hintHand; }
    int getToolCount() const { return toolCount; }
    int getBodyPartStep() const { return bodyPartStep; }
    bool isFireLit() const { return fireLit == 1; }

protected:
    void buildScene() override;
    void buildIntro() override;
    void buildReplayState() override;
    void widenPictures() override;
    engine::Node* backKeyNode() const override;

private:
    void buildWindowAndRoom();
    void buildBed();
    void set_charcter();
    void buildFireplace();
    void level_complated();
    void voiceAfterDelay(int step);
    void startFire();

    bool tapSleepingHippo();
    bool tapWood();
    bool tapBlanket();
    bool tapBodyPart();
    void lightFire();
    void putBlanketOn();
    void answerBodyPart(int k);
    void useTool();
    void showHintWhilePromptOpen();

    engine::Sprite* backBgSprite = nullptr;
    engine::ParticleSystemQuad* snowParticle = nullptr;
    engine::ParticleSystemQuad* tapBurst = nullptr;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* upPartSprite = nullptr;
    engine::Sprite* blanketSprite = nullptr;
    engine::Sprite* woodSprite = nullptr;
    engine::Sprite* fireSprite = nullptr;
    engine::Sprite* glowSprite = nullptr;
    SkeletonSprite* hintHand = nullptr;
    int fireLit = 0;
    int toolCount = 0;
    int bodyPartStep = 0;
    int voiceStep = 0;
    unsigned voiceId = 0;
    unsigned coldSoundId = 0;
    unsigned ambienceId = 0;
};
