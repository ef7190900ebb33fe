#pragma once

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"

// The listeners of the menus' screens, registered with the screen's scene-graph priority.

// Delivers key releases to the screen's key-release handler; it starts switched off.
template <class Screen>
engine::EventListenerKeyboard* listenForKeys(Screen* screen) {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [screen](engine::KeyCode key, engine::Event* event) {
        screen->onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
    listener->setEnabled(false);
    return listener;
}

// Delivers one touch at a time to the screen's three touch operations; it does not swallow.
template <class Screen>
engine::EventListenerTouchOneByOne* listenForTouches(Screen* screen) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [screen](engine::Touch* touch, engine::Event* event) {
        return screen->onTouchesBegan(touch, event);
    };
    listener->onTouchMoved = [screen](engine::Touch* touch, engine::Event* event) {
        screen->onTouchesMoved(touch, event);
    };
    listener->onTouchEnded = [screen](engine::Touch* touch, engine::Event* event) {
        screen->onTouchesEnded(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
    return listener;
}
