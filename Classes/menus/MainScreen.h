/*
 * Holds the title screen's state and entry points. init builds everything and then hands control
 * to timers, touches and the shared menu handler; the play button leads from there through play to
 * OpenLevelScreen. The node pointers do not own what they point to: the scene tree keeps the
 * nodes. A sprite, skeleton or menu item pointer is null when its node could not be made, so it is
 * tested before use.
 */
#pragma once

#include "engine/Layer.h"

#include "menus/Fireflies.h"

namespace engine {
class AudioEngine;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Menu;
class MenuItemImage;
class Ref;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}

// The title screen: the sleeping panda, the owl, the fireflies, the title and the menu whose
// play button leads to the level map. Every entry resets the shared progress of a visit.
class MainScreen : public engine::Layer {
public:
    static MainScreen* create();
    static engine::Scene* scene();

    bool init() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Timer callbacks.
    void char_Random_Anim(float dt);
    // tapTitle calls this as well, with 0 as dt; the value is ignored.
    void PlayTitle(float dt);
    void ResetTimer(float dt);
    void StartMusic(float dt);
    void RandomButtonEffect(float dt);
    void EnabledView(float dt);
    void show_more(float dt);
    void TouchOn(float dt);
    void EnableKeyBack(float dt);
    // Unlike its neighbours this is no timer callback: play runs it at the end of a one-second
    // action on the layer.
    void OpenLevelScreen();

    void ButtonAction(engine::Ref* sender);
    void TapSound();

    // Kept for the screen's owners; nothing on the live screen calls them.
    void Share_Method();
    void EntrySound();
    void TouchOff();

    // Read by tests and the road script.
    engine::MenuItemImage* getPlayItem() const { return playItem_; }
    engine::MenuItemImage* getMusicItem() const { return musicItem_; }
    engine::MenuItemImage* getEffectsItem() const { return effectsItem_; }
    engine::MenuItemImage* getLanguageItem() const { return languageItem_; }
    engine::Menu* getMenu() const { return menu_; }
    engine::Sprite* getTitle() const { return title_; }
    engine::SkeletonAnimation* getOwl() const { return owl_; }
    engine::SkeletonAnimation* getPanda() const { return panda_; }
    engine::SkeletonAnimation* getBigFirefly() const { return bigFirefly_; }
    bool isTitleVoiceOpen() const { return titleVoiceGate_; }
    engine::EventListenerKeyboard* getKeyListener() const { return keyListener_; }

private:
    void buildScenery();
    void buildCharacters();
    void buildMenu();
    void GenerateBird();
    void startTimers();
    bool isBusy() const;
    void pressEffect(engine::MenuItemImage* item) const;
    void openLanguagePicker();
    void switchEffects();
    void switchMusic();
    // on is a reference to one of the global switches, so the flip changes the shared value
    // itself.
    void flipSwitch(engine::MenuItemImage* item, int& on, const char* (*picture)(int),
                    void (engine::AudioEngine::*setVolume)(float));
    void play();
    void tapTitle();
    void tapOwl();

    engine::Menu* menu_ = nullptr;
    engine::MenuItemImage* playItem_ = nullptr;
    engine::MenuItemImage* languageItem_ = nullptr;
    engine::MenuItemImage* musicItem_ = nullptr;
    engine::MenuItemImage* effectsItem_ = nullptr;
    engine::Sprite* title_ = nullptr;
    // Open means the title voice may play; PlayTitle shuts it and ResetTimer opens it 4 s later.
    bool titleVoiceGate_ = false;
    engine::Sprite* backBackground_ = nullptr;
    engine::Sprite* frontBackground_ = nullptr;
    engine::SkeletonAnimation* panda_ = nullptr;
    engine::SkeletonAnimation* owl_ = nullptr;
    engine::SkeletonAnimation* bigFirefly_ = nullptr;
    engine::Sprite* moon_ = nullptr;
    FireflySprites smallFireflies_{};
    // Last touch in the layer's own coordinates; updated even while the layer is busy.
    engine::Vec2 touchPoint_;
    // Disabled until EnableKeyBack, and onKeyReleased checks it again before acting.
    engine::EventListenerKeyboard* keyListener_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
