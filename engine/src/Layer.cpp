/*
 * Sizes a layer to the window and lets it hear key releases on request. The listener is registered
 * with the director's event dispatcher and calls back into the layer through a bare this, so it
 * must be gone before the layer is; cleanup and the destructor both drop it.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() { dropKeypadListener(); }

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == isKeypadEnabled()) return;
    if (!enabled) {
        dropKeypadListener();
        return;
    }
    keypadListener_ = EventListenerKeyboard::create();
    // The layer holds its own reference, so keypadListener_ stays valid for dropKeypadListener,
    // which releases it.
    keypadListener_->retain();
    keypadListener_->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keypadListener_, this);
}

void Layer::dropKeypadListener() {
    if (!keypadListener_) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(keypadListener_);
    keypadListener_->release();
    keypadListener_ = nullptr;
}

void Layer::onKeyReleased(KeyCode, Event*) {}

void Layer::onEnter() { Node::onEnter(); }

void Layer::cleanup() {
    Node::cleanup();
    dropKeypadListener();
}

} // namespace engine
