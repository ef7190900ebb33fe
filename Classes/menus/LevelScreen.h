#pragma once

#include <array>

#include "engine/Layer.h"

#include "menus/Fireflies.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class ParticleSystemQuad;
class Scene;
class Sprite;
class Touch;
}
class LanguageSelection;
class ParticleSetup;

// The celebration layer of the running level map, and the language picker last opened there.
extern ParticleSetup* level_parti_main;
extern LanguageSelection* MultiLanguageLevel;

// The level map: six level pictures, each with its light (or, once the level is finished, a
// sparkle), the home button and the fireflies. A tap on a picture starts that level.
class LevelScreen : public engine::Layer {
public:
    static LevelScreen* create();
    static engine::Scene* scene();

    bool init() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Timer callbacks.
    void startKeyBack(float dt);
    void EnableKeyBack(float dt);
    void show_more(float dt);
    void open_level(float dt);
    // Nothing calls it.
    void setTouchOn(float dt);

    static constexpr int kLevels = 6;
    // Ids of the lights: 1 to 7 are the numbered ones, then the extra lights of levels 2 and 3.
    static constexpr int kLevelTwoLight = 8;
    static constexpr int kLevelThreeLight = 9;

    // Read by tests and the road script.
    engine::Sprite* getLight(int id) const;
    engine::ParticleSystemQuad* getSparkle(int level) const { return sparkles_[level]; }
    engine::Sprite* getHitArea(int level) const { return hitAreas_[level]; }
    engine::Sprite* getLevelPicture(int level) const { return levelPictures_[level]; }
    engine::Sprite* getHomeButton() const { return homeButton_; }
    engine::Sprite* getLanguageButton() const { return languageButton_; }
    engine::Sprite* getBackground() const { return background_; }
    bool isLeaving() const { return leaving_; }

private:
    void buildScenery();
    void buildButtons();
    void buildSpots();
    void buildLights();
    void markFinishedLevels();
    void tapLanguageButton();
    void tapHomeButton();
    void tapLevel(int level);
    void leaveToTitle();
    void giveInputBack();

    FireflySprites fireflies_{};
    engine::Sprite* moon_ = nullptr;
    std::array<engine::Sprite*, 8> lights_{};
    engine::Sprite* levelTwoLight_ = nullptr;
    engine::Sprite* levelThreeLight_ = nullptr;
    std::array<engine::ParticleSystemQuad*, kLevels + 1> sparkles_{};
    engine::Sprite* leaf_ = nullptr;
    engine::Sprite* secondLeaf_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Vec2 touchPoint_;
    std::array<engine::Sprite*, kLevels + 1> hitAreas_{};
    std::array<engine::Sprite*, kLevels + 1> levelPictures_{};
    engine::Sprite* branch_ = nullptr;
    engine::Sprite* secondBranch_ = nullptr;
    engine::Sprite* languageButton_ = nullptr;
    engine::Sprite* homeButton_ = nullptr;
    engine::EventListenerKeyboard* keyListener_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    // Set when a scene change has been started: a screen leaves once.
    bool leaving_ = false;
};
