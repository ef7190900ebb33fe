#pragma once

#include "engine/Event.h"
#include "engine/Node.h"

namespace engine {

class EventListenerKeyboard;

// A full-window node. Like a scene it scales about its centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;
    bool isLayer() const override { return true; }

    // The layer's own touch switch. It is only a flag: none of the game's handlers hang on it.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // While on, every key release is also delivered to onKeyReleased.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadListener_ != nullptr; }
    virtual void onKeyReleased(KeyCode key, Event* event);

    void onEnter() override;
    void cleanup() override;

protected:
    bool scalesAboutCentre() const override { return true; }

private:
    void dropKeypadListener();
    bool touchEnabled_ = false;
    EventListenerKeyboard* keypadListener_ = nullptr;
};

} // namespace engine
