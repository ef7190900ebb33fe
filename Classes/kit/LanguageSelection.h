/*
 * Declares a layer that keeps plain pointers to its menu and buttons for later lookup. The buttons
 * are children of the menu, and the menu is a child of the layer, so the pointers are useful only
 * while that tree stands.
 */
#pragma once

#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class Menu;
class MenuItemImage;
class Ref;
class Scene;
class Touch;
}

// The language picker pop-up: eleven language buttons and a close button; each pop-up takes
// exactly one press.
class LanguageSelection : public engine::Layer {
public:
    // Sizes both the button table and languageItems. Raising it without adding a table row would
    // leave a zero-filled row.
    static constexpr int kLanguageCount = 11;
    // Lies outside 0 to 10, so it cannot be mistaken for a language tag.
    static constexpr int kCloseTag = 1001;
    static constexpr int kBackdropTag = 1000;

    static LanguageSelection* create();
    static engine::Scene* createScene();
    bool init() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);

    void Button_TouchMethod(engine::Ref* sender);
    // The dt parameter fits the scheduler and is ignored; the default allows a direct call.
    void removeFromParentTHIS(float dt = 0);
    void navigate(float dt = 0);

    // Null until init has built the menu.
    engine::Menu* getButtonMenu() const { return buttonMenu; }
    engine::MenuItemImage* getCloseItem() const { return closeItem; }
    engine::MenuItemImage* getLanguageItem(int tag) const;

private:
    engine::MenuItemImage* makeButton(const char* file, int tag, float scale, engine::Vec2 pos);
    void pulse(engine::Node* button);

    engine::Menu* buttonMenu = nullptr;
    engine::Size winSize;
    engine::MenuItemImage* backdropItem = nullptr;
    engine::MenuItemImage* closeItem = nullptr;
    engine::MenuItemImage* languageItems[kLanguageCount] = {};
    engine::Vec2 touchLocation;
};
