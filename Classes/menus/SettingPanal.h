#pragma once

#include "engine/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Menu;
class MenuItemImage;
class Ref;
class Scene;
class Touch;
}

// The panel every level adds on top of itself: the corner button back to the map, and the
// gear with its column of music, sound-effect and share buttons, and the previous and next
// buttons, which the levels keep parked off-screen.
class SettingPanal : public engine::Layer {
public:
    static SettingPanal* create();
    // Nothing calls it.
    static engine::Scene* scene();

    bool init() override;
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    void hideSettingPanal();
    void showSettingPanal();

    // Button handlers.
    void Setting(engine::Ref* sender);
    void Menu(engine::Ref* sender);
    void Sound(engine::Ref* sender);
    void Sound_effect(engine::Ref* sender);
    void Share(engine::Ref* sender);
    void Next(engine::Ref* sender);
    void Pre(engine::Ref* sender);

    // Timer callbacks, and the switches the handlers use.
    void fun_settingTouchOn(float dt);
    void fun_settingTouchOff(float dt);
    void enable_all_button(float dt);
    void startShareTouch(float dt);
    void disable_all_button();

    // Nothing calls these.
    void Change_Level();
    void isdoneview();
    void isdoneview12();
    void effects_next();
    void effects_level();
    void open_setting_button();

    // The column is closed (1) or open (2).
    int getSettingState() const { return settingState; }

    struct Button {
        engine::MenuItemImage* item = nullptr;
        engine::Menu* menu = nullptr;
    };
    const Button& getSettingButton() const { return settingButton; }
    const Button& getMenuButton() const { return menuButton; }
    const Button& getMusicButton() const { return musicButton; }
    const Button& getEffectsButton() const { return effectsButton; }
    const Button& getShareButton() const { return shareButton; }
    const Button& getNextButton() const { return nextButton; }
    const Button& getPreviousButton() const { return previousButton; }

private:
    enum class Layout { Phone, SmallPhone, Tablet };
    static Layout layout();

    Button makeButton(const char* picture, void (SettingPanal::*handler)(engine::Ref*), int z, float itemScale);
    void placeColumn();
    void placeForLevel();
    void placeForTitle();
    void hideLevelEdgeButton();
    void setItemsVisible(bool visible);
    void setColumnTouch(bool on);
    static float openTarget();
    void flipColumn(float columnTarget, float degrees);
    void cancel(void (SettingPanal::*timer)(float));
    void press(engine::MenuItemImage* item) const;
    void pressForNextOrPrevious(engine::MenuItemImage* item) const;
    void stopParentLevel();
    // A leave from the level: no sound step of it starts after the effects were stopped, or
    // again once the leave could not be made.
    void cutParentSoundSteps(bool cut);
    void setParentKeypad(bool on);
    void step(Button& button, int by, bool ignorePulse);
    void giveInputBack(int by);
    bool leaving() const;
    bool gearUnderMenuButton() const;
    void capture();

    engine::Vec2 touchLocation;
    int settingState = 0;
    Button settingButton;
    Button menuButton;
    Button musicButton;
    Button effectsButton;
    Button shareButton;
    Button nextButton;
    Button previousButton;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    // Set when a scene change has been started: a level leaves once.
    bool leaving_ = false;
};
