/*
 * Acts as the running scene while one scene gives way to another, holding a reference to both.
 * Entering starts the old scene's exit and enters the new one hidden; finish shows the new scene
 * and asks the director to switch to it; exiting completes the remaining step of each. Event
 * dispatch is off between entering and exiting.
 */
#include "engine/Transition.h"

#include "Seconds.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* transition = new (std::nothrow) TransitionScene();
    if (!transition) return nullptr;
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        log(LogPriority::Warn, "engine", "transition: null incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    duration_ = checkedDuration(duration, "transition");
    // Retained before the old one is released, so passing the same scene again cannot destroy it.
    scene->retain();
    if (inScene_) inScene_->release();
    inScene_ = scene;
    return true;
}

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

void TransitionScene::setOutScene(Scene* scene) {
    if (scene) scene->retain();
    if (outScene_) outScene_->release();
    outScene_ = scene;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (outScene_) outScene_->onExitTransitionDidStart();
    // The incoming scene enters now, so its timers count from the start of the transition;
    // it stays hidden until the transition shows it.
    inScene_->setVisible(false);
    inScene_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Undoes the switch made in onEnter, so an override must still call this method or events stay
    // off.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (outScene_) outScene_->onExit();
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // The incoming scene is left out because it goes on running after the transition.
    if (outScene_) outScene_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // The old scene is drawn first, the new one over it, and the transition's own children on top.
    if (outScene_) outScene_->visit(renderer, parentToWorld);
    inScene_->visit(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
}

void TransitionScene::hideOutShowIn() {
    inScene_->setVisible(true);
    if (outScene_) outScene_->setVisible(false);
}

void TransitionScene::finish() {
    // Repeated calls would otherwise ask for the replacement more than once.
    if (finishRequested_) return;
    if (Director::getInstance()->getRunningScene() != this) {
        log(LogPriority::Warn, "engine", "transition: finish while not the running scene, ignored");
        return;
    }
    finishRequested_ = true;
    hideOutShowIn();
    Director::getInstance()->replaceScene(inScene_);
}

} // namespace engine
