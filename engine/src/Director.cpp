#include "engine/Director.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "engine/Transition.h"

namespace engine {
namespace {

constexpr const char* kTag = "engine";
constexpr Size kDefaultSurface{1024, 768};

bool isUsableSize(const Size& size, const char* what) {
    if (size.width > 0 && size.height > 0) return true;
    log(LogPriority::Warn, kTag, "%s: invalid size %g x %g", what, static_cast<double>(size.width),
        static_cast<double>(size.height));
    return false;
}

TransitionScene* asTransition(Scene* scene) { return dynamic_cast<TransitionScene*>(scene); }

std::vector<MessageBoxRecord>& messageBoxes() {
    static std::vector<MessageBoxRecord> records;
    return records;
}

} // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes that die during static destruction still reach their managers.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

void Director::setSurfaceSize(const Size& pixels) {
    if (!isUsableSize(pixels, "setSurfaceSize")) return;
    surfaceSize_ = pixels;
}

void Director::setDesignResolutionSize(const Size& design) {
    if (!isUsableSize(design, "setDesignResolutionSize")) return;
    designSize_ = design;
    hasDesignResolution_ = true;
}

Size Director::getWinSize() const { return hasDesignResolution_ ? designSize_ : surfaceSize_; }

Vec2 Director::getViewScale() const {
    const Size win = getWinSize();
    return {win.width / surfaceSize_.width, win.height / surfaceSize_.height};
}

// ---- Scenes ----

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log(LogPriority::Warn, kTag, "runWithScene: null scene");
        return;
    }
    if (runningScene_) {
        log(LogPriority::Warn, kTag, "runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    scene->retain();
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log(LogPriority::Warn, kTag, "replaceScene: null scene, ignored");
        return;
    }
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    if (scene == runningScene_) {
        log(LogPriority::Warn, kTag, "replaceScene: that scene is already running, ignored");
        return;
    }
    // Retain first: the pending scene asked for again may have no other owner.
    scene->retain();
    if (nextScene_) {
        log(LogPriority::Info, kTag, "replaceScene: a scene change was already pending; the newer one wins");
        nextScene_->release();
    }
    nextScene_ = scene;
}

// Exit and clean up a scene that leaves the stage; a transition takes both of its scenes along.
void Director::endScene(Scene* scene) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
    if (TransitionScene* transition = asTransition(scene)) {
        if (Scene* in = transition->getInScene(); in && in->isRunning()) endScene(in);
    }
}

void Director::switchScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    sceneSwitched_ = true;
    Scene* old = runningScene_;
    runningScene_ = next;   // already retained for us
    TransitionScene* oldTransition = asTransition(old);

    if (oldTransition && next == oldTransition->getInScene()) {
        // The transition ends: the outgoing scene exits, the incoming one, already running, stays.
        oldTransition->onExit();
        oldTransition->cleanup();
        oldTransition->release();
        return;
    }

    TransitionScene* transition = asTransition(next);
    if (transition && !oldTransition && old != transition->getInScene()) {
        // The old scene keeps running under the transition until it finishes.
        transition->setOutScene(old);
        old->release();
        transition->onEnter();
        transition->onEnterTransitionDidFinish();
        return;
    }

    if (old) {
        endScene(old);
        old->release();
    }
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::drawScene() {
    if (!renderer_ || !runningScene_) return;
    renderer_->beginFrame();
    runningScene_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

// A scene that left the stage took its pictures and sounds with it: the map and the title must
// not hold every level's. Textures still held (by the new scene, an action, a member) stay, and
// so do the sounds still playing; one played again decodes again.
void Director::purgeUnusedMedia() {
    sceneSwitched_ = false;
    TextureCache::getInstance()->removeUnusedTextures();
    AudioEngine::getInstance()->dropIdleEffects();
}

// ---- Frame ----

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::performOnMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mainThreadMutex_);
    mainThreadQueue_.push_back(std::move(fn));
}

void Director::runMainThreadQueue() {
    {
        std::lock_guard lock(mainThreadMutex_);
        mainThreadRunning_.swap(mainThreadQueue_);
    }
    for (size_t i = 0; i < mainThreadRunning_.size(); ++i) mainThreadRunning_[i]();
    mainThreadRunning_.clear();
}

int Director::addFrameHook(std::function<void(double)> hook) {
    if (!hook) {
        log(LogPriority::Warn, kTag, "addFrameHook: empty hook");
        return 0;
    }
    const int id = nextFrameHookId_++;
    frameHooks_.push_back({id, std::move(hook), false});
    return id;
}

void Director::removeFrameHook(int id) {
    for (FrameHook& hook : frameHooks_) {
        if (hook.id == id) hook.removed = true;
    }
    if (!runningFrameHooks_) std::erase_if(frameHooks_, [](const FrameHook& h) { return h.removed; });
}

bool Director::hasFrameHook(int id) const {
    return std::any_of(frameHooks_.begin(), frameHooks_.end(),
                       [id](const FrameHook& h) { return h.id == id && !h.removed; });
}

void Director::runFrameHooks(double dt) {
    runningFrameHooks_ = true;
    const size_t count = frameHooks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!frameHooks_[i].removed) frameHooks_[i].fn(dt);
    }
    runningFrameHooks_ = false;
    std::erase_if(frameHooks_, [](const FrameHook& h) { return h.removed; });
}

void Director::tick(double dt) {
    runMainThreadQueue();
    if (!paused_) {
        scheduler_->beginTick();
        actionManager_->update(static_cast<float>(dt));
        scheduler_->update(dt);
    }
    runFrameHooks(dt);
    if (nextScene_) switchScene();
    drawScene();
    AutoreleasePool::instance().clear();
    if (sceneSwitched_) purgeUnusedMedia();
    totalTime_ += dt;
    ++totalFrames_;
}

void Director::reset() {
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (Scene* old = runningScene_) {
        runningScene_ = nullptr;
        endScene(old);
        old->release();
    }
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    {
        std::lock_guard lock(mainThreadMutex_);
        mainThreadQueue_.clear();
    }
    frameHooks_.clear();
    paused_ = false;
    sceneSwitched_ = false;
    surfaceSize_ = kDefaultSurface;
    designSize_ = {};
    hasDesignResolution_ = false;
    totalTime_ = 0;
    totalFrames_ = 0;
    clearMessageBoxHistory();
    AutoreleasePool::instance().clear();
}

// ---- Message box ----

void messageBox(const char* text, const char* title) {
    const char* safeText = text ? text : "";
    const char* safeTitle = title ? title : "";
    log(LogPriority::Info, kTag, "message box \"%s\": %s", safeTitle, safeText);
    messageBoxes().push_back({safeTitle, safeText});
}

const std::vector<MessageBoxRecord>& messageBoxHistory() { return messageBoxes(); }

void clearMessageBoxHistory() { messageBoxes().clear(); }

} // namespace engine
