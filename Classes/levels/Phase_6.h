#pragma once

#include <array>
#include <cstdint>

#include "levels/LevelScene.h"

namespace engine {
class ParticleSystemQuad;
class Scene;
class SkeletonAnimation;
class Sprite;
}

class ParticleSetup;
class SettingPanal;

// The running level 6's panel and celebration layer.
extern SettingPanal* setting_phase_6;
extern ParticleSetup* phase_6_parti;

// Level 6: the monkey's bedroom full of playing toys. The child switches the television off, stops
// each small toy and throws it into the toy box, then drags the teddy to the monkey, which falls
// asleep. Entered again once finished, the room is tidy and the monkey sleeps.
//
// The scene and the monkey's own steps are in Phase_6.cpp, the play in Phase_6Play.cpp.
class Phase_6 : public LevelScene {
public:
    // The opacity of the television, the trains and the four small toys is their state.
    static constexpr uint8_t kPlaying = 255;   // toys moving, television on, trains running
    static constexpr uint8_t kStopped = 254;
    static constexpr uint8_t kStored = 253;    // in the toy box

    // The four small toys, in the order a touch tests them.
    enum Toy { Ball, Plane, Spaceship, Car, kToyCount };
    // The looping sounds, in the order they start.
    enum Loop { CarLoop, PlaneLoop, SpaceshipLoop, TelevisionLoop, TrainLoop, kLoopCount };
    static constexpr int kTrainCount = 2;
    static constexpr int kSmallWheels = 6;
    static constexpr int kCarLights = 4;

    // Which line the praise step plays: 1 to 4 praise, 5 the final line.
    static constexpr int kFinalLine = 5;

    static constexpr float kIdleInterval = 2.7f;
    static constexpr float kIdleDelay = 10.0f;
    static constexpr float kHintInterval = 10.0f;
    static constexpr float kHintDelay = 1.0f;
    static constexpr float kBounceInterval = 16.0f;
    static constexpr float kBounceDelay = 0.1f;
    static constexpr float kIntroLock = 4.5f;
    static constexpr float kReactionLock = 1.0f;
    static constexpr float kTeddyOfferLock = 0.5f;
    static constexpr float kHappyDelay = 1.0f;
    static constexpr float kPraiseDelay = 0.2f;
    static constexpr float kBoxBurstDelay = 1.0f;
    static constexpr float kLeaveDelay = 7.5f;

    // A small toy and the parts of it that its taps show and hide.
    struct SmallToy {
        engine::Sprite* body = nullptr;
        engine::Sprite* shadow = nullptr;   // shown once stopped, hidden once stored
        engine::Sprite* light = nullptr;    // plane and spaceship only
    };

    struct Train {
        engine::Sprite* body = nullptr;
        engine::ParticleSystemQuad* smoke = nullptr;
        engine::Sprite* light = nullptr;
        engine::Sprite* shadow = nullptr;
        engine::Sprite* bigWheel = nullptr;
        std::array<engine::Sprite*, kSmallWheels> smallWheels{};
    };

    // The car's parts besides its body (SmallToy::body).
    struct CarParts {
        engine::ParticleSystemQuad* exhaust = nullptr;
        std::array<engine::Sprite*, kCarLights> lights{};
        engine::Sprite* shadow = nullptr;
        std::array<engine::Sprite*, 2> tyres{};
    };

    Phase_6();
    static Phase_6* create();
    static engine::Scene* scene();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // Scene and characters.
    void set_toy();
    void set_charecter();
    void level_complated();
    void normal_animation(float dt = 0);
    void idel_aniamtion(float dt = 0);
    void happy_aniamtion(float dt = 0);
    void toy_effects(float dt = 0);

    // Play.
    void sound_play();
    void update_main(float dt = 0);
    void effects_toy_rendom(float dt = 0);
    void tool_complated_parti(float dt = 0);
    void vocal_main(float dt = 0);
    void navigate(float dt = 0);
    void sfx_sound_stop(unsigned id);

    engine::Sprite* getBackground() const { return background; }
    engine::Sprite* getPopupBackground() const { return popupBackground; }
    engine::ParticleSystemQuad* getSleepParticle() const { return sleepParticle; }
    engine::SkeletonAnimation* getMonkey() const { return monkey; }
    engine::Sprite* getTeddy() const { return teddy; }
    engine::Sprite* getTelevision() const { return television; }
    engine::Sprite* getScreenLight() const { return screenLight; }
    engine::Sprite* getTrainTrack() const { return trainTrack; }
    const Train& getTrain(int i) const { return trains[i]; }
    const SmallToy& getToy(Toy toy) const { return toys[toy]; }
    const CarParts& getCarParts() const { return car; }
    engine::Sprite* getToyBoxBack() const { return toyBoxBack; }
    engine::Sprite* getToyBoxFront() const { return toyBoxFront; }
    engine::Sprite* getFinishedTelevision() const { return finishedTelevision; }
    engine::Sprite* getFullToyBox() const { return fullToyBox; }
    unsigned getLoopId(Loop loop) const { return loopIds[loop]; }
    int getPraiseIndex() const { return praiseIndex; }
    bool isDraggingTeddy() const { return teddyDrag == 1; }
    bool isTeddyOffered() const { return teddyOffered; }
    bool isTeddyCaught() const { return teddyCaught; }

protected:
    void buildScene() override;
    void buildIntro() override;
    void buildReplayState() override;
    void widenPictures() override;
    engine::Node* backKeyNode() const override;

private:
    // Scene build, in the order of the build table.
    engine::Sprite* buildTelevisionSet();
    void buildTrain(int i);
    void buildFlyer(int i);   // the spaceship or the plane
    void buildCar();
    void buildBall();
    void buildToyBox();
    void startEndlessMotions();
    void startTrain(int i);

    // Play: one function a reaction.
    bool hits(const engine::Node* node) const;
    void tapToy(Toy toy);
    void stopBall();
    void stopPlane();
    void stopSpaceship();
    void stopCar();
    void storeToy(Toy toy);
    void intoTheBox(Toy toy);
    void tapTelevision();
    void tapTrain(const Train& train);
    void tapSleepingMonkey();
    void wobble(engine::Node* node);

    // The common reaction steps.
    void lock();
    void happy();
    void rearmIdle();
    void praise();

    void offerTeddy();
    void catchTeddy();
    bool teddyMeetsTheMonkey() const;
    void stopToyLoops();

    engine::Sprite* background = nullptr;
    engine::Sprite* popupBackground = nullptr;
    engine::ParticleSystemQuad* sleepParticle = nullptr;
    engine::SkeletonAnimation* monkey = nullptr;
    engine::Sprite* monkeyShadow = nullptr;
    engine::Sprite* teddy = nullptr;

    // Table, top part and track stand in both rooms; the set and the box differ.
    engine::Sprite* tvTable = nullptr;
    engine::Sprite* tvTop = nullptr;
    engine::Sprite* trainTrack = nullptr;

    // Playing room.
    engine::Sprite* television = nullptr;
    engine::Sprite* screenLight = nullptr;
    std::array<Train, kTrainCount> trains{};
    std::array<SmallToy, kToyCount> toys{};
    CarParts car;
    engine::Sprite* toyBoxBack = nullptr;
    engine::Sprite* toyBoxFront = nullptr;

    // Finished room.
    engine::Sprite* finishedTelevision = nullptr;
    engine::Sprite* fullToyBox = nullptr;

    std::array<unsigned, kLoopCount> loopIds{};
    int teddyDrag = 0;
    int praiseIndex = 0;
    unsigned praiseVoiceId = 0;
    bool teddyOffered = false;
    bool teddyCaught = false;
};
