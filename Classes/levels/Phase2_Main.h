#pragma once

#include <array>

#include "levels/DoubledFigure.h"
#include "levels/LevelScene.h"

namespace engine {
class FiniteTimeAction;
class ParticleSystemQuad;
class Scene;
class Sprite;
}

class SettingPanal;

// The running level 2's panel.
extern SettingPanal* setting_Phase2;

// Level 2: a raccoon at its table, fed by dragging its four foods to its mouth. The soda sends
// it to the toilet, the milk puts it to sleep and a coin toss sends it dreaming on the moon or
// in the tree; back from the dream the level celebrates and fades to the map.
class Phase2_Main : public LevelScene {
public:
    static constexpr int kFoodCount = 4;

    // The raccoon's tag: reacting or waiting for a food (a tap on it is ignored), or ready.
    static constexpr int kRaccoonReacting = 10;
    static constexpr int kRaccoonReady = 11;

    // What the thought bubble shows.
    static constexpr int kBubbleNone = 0;
    static constexpr int kBubbleMoon = 1;
    static constexpr int kBubbleTummy = 2;
    static constexpr int kBubbleGoodNight = 3;

    static constexpr float kIdleInterval = 1.0f;
    static constexpr float kIdleFirstDelay = 2.0f;
    static constexpr float kUnlockDelay = 3.0f;
    static constexpr float kDropLock = 0.5f;
    static constexpr float kSubViewFade = 1.0f;
    static constexpr float kLeaveDelay = 2.5f;

    Phase2_Main();
    static Phase2_Main* create();
    static engine::Scene* scene();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    void char_Random_Anim(float dt = 0);
    void open_SubView(float dt = 0);
    void veiw_Done(float dt = 0);
    void eating_Particle(int kind);
    void show_Popup(int kind);

    // Foods are numbered 1 to 4.
    engine::Sprite* getFood(int food) const { return foodSprites[food]; }
    engine::Sprite* getFoodShadow(int food) const { return foodShadows[food]; }
    engine::Vec2 getFoodHome(int food) const { return foodHomes[food]; }
    engine::SkeletonAnimation* getRaccoon() const { return raccoon.body; }
    engine::SkeletonAnimation* getRaccoonCopy() const { return raccoon.copy; }
    engine::SkeletonAnimation* getSideRaccoon() const { return sideRaccoon.body; }
    engine::SkeletonAnimation* getSideRaccoonCopy() const { return sideRaccoon.copy; }
    engine::Sprite* getBackground() const { return backgroundSprite; }
    engine::Sprite* getBubble() const { return bubbleSprite; }
    engine::Sprite* getPopupBackground() const { return popupBackground; }
    engine::ParticleSystemQuad* getEatingParticle() const { return eatingParticle; }
    engine::ParticleSystemQuad* getSleepParticle() const { return sleepParticle; }
    int getSelectedFood() const { return selectedFood; }
    int getLastFood() const { return lastFood; }
    int getIdleTicks() const { return idleTicks; }
    int getBubbleKind() const { return bubbleKind; }
    bool isRaccoonSleeping() const { return isSleeping; }
    // Busy while the background runs a feeding's sound sequence (or the toilet trip).
    bool isLevelBusy() const;

protected:
    void buildScene() override;
    void buildIntro() override;
    void buildReplayState() override;
    void widenPictures() override;
    engine::Node* backKeyNode() const override;

private:
    void buildScenery();
    void buildFood(int food);
    void buildRaccoons();
    void buildOverlays();

    bool feedingBlocked() const;
    void pickFood(int food);
    void waitForFood(engine::SkeletonAnimation* skeleton);
    void wobble(int food, engine::Vec2 target);
    void dragFood(int food);
    bool atMouth(int food) const;
    void dropFood(int food);
    void tapRaccoon();
    void demandFood();
    void stirInSleep();
    void goToToilet();

    void feed(int food);
    void feedEaten(int food);
    void feedMilk();
    void feedSoda();
    void rememberFood(int food);
    void playMood(int food);
    void lookAround();

    engine::Sprite* backgroundSprite = nullptr;
    int selectedFood = 0;
    int lastFood = 0;
    int idleTicks = 0;
    int bubbleKind = kBubbleNone;
    bool isSleeping = false;
    engine::Sprite* chairSprite = nullptr;
    engine::Sprite* windowBgSprite = nullptr;
    engine::Sprite* windowUpSprite = nullptr;
    engine::Sprite* tableSprite = nullptr;
    std::array<engine::Sprite*, 10> foodSprites{};
    std::array<engine::Sprite*, 10> foodShadows{};
    engine::Sprite* bubbleSprite = nullptr;
    engine::Sprite* popupBackground = nullptr;
    engine::ParticleSystemQuad* eatingParticle = nullptr;
    engine::ParticleSystemQuad* sleepParticle = nullptr;
    std::array<engine::Vec2, 10> foodHomes{};
    DoubledFigure raccoon;
    DoubledFigure sideRaccoon;
};
