#include "engine/EventDispatcher.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Transition.h"

namespace engine {
namespace {

constexpr const char* kTag = "engine";

// Fixed priorities below 0 come before the scene graph, the others after it.
int groupOf(const Node* node, int fixedPriority) {
    if (node) return 1;
    return fixedPriority < 0 ? 0 : 2;
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (listener->registered_) {
        log(LogPriority::Warn, kTag, "addEventListener: the listener is already registered");
        return;
    }
    // Removed during this dispatch and added back: it is still in the list and still retained.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listener->retain();
        listeners_.push_back(listener);
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    listener->paused_ = node && !node->isRunning();
    listener->order_ = nextOrder_++;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log(LogPriority::Warn, kTag, "addEventListenerWithSceneGraphPriority: null listener or node");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        log(LogPriority::Warn, kTag, "addEventListenerWithFixedPriority: null listener");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) {
        log(LogPriority::Warn, kTag, "removeEventListener: null listener");
        return;
    }
    if (!listener->registered_) return;
    listener->registered_ = false;
    listener->node_ = nullptr;
    needsCompact_ = true;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    for (EventListener* listener : listeners_) {
        if (listener->registered_ && listener->node_ == node) {
            listener->registered_ = false;
            listener->node_ = nullptr;
            needsCompact_ = true;
        }
    }
    if (dispatching_ == 0) compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* listener : listeners_) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
    needsCompact_ = true;
    // The listeners are gone, so held touches end without a word.
    std::vector<ActiveTouch*> touches;
    touches.swap(touches_);
    for (ActiveTouch* active : touches) releaseTouch(active);
    if (dispatching_ == 0) compact();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (EventListener* listener : listeners_) {
        if (listener->node_ == node) listener->paused_ = true;
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (EventListener* listener : listeners_) {
        if (listener->node_ == node) listener->paused_ = false;
    }
}

void EventDispatcher::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) cancelAllTouches();
}

bool EventDispatcher::inputBlocked() const {
    if (!enabled_) return true;
    // While a scene change plays, neither scene gets input, whatever turned the switch back on.
    const Scene* running = Director::getInstance()->getRunningScene();
    return dynamic_cast<const TransitionScene*>(running) != nullptr;
}

bool EventDispatcher::isLive(const EventListener* listener) const {
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) return false;
    return !listener->node_ || listener->node_->isRunning();
}

void EventDispatcher::collectListeners(EventListener::Type type, std::vector<EventListener*>& out) {
    out.clear();
    // Number the running scene's nodes in draw order; the later drawn is asked first.
    ++walkStamp_;
    uint64_t order = 0;
    const auto walk = [&](auto&& self, Node* node) -> void {
        const auto& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) self(self, children[i]);
        node->eventStamp_ = walkStamp_;
        node->eventOrder_ = ++order;
        for (; i < children.size(); ++i) self(self, children[i]);
    };
    if (Scene* running = Director::getInstance()->getRunningScene()) walk(walk, running);

    for (EventListener* listener : listeners_) {
        if (listener->type_ != type || !isLive(listener)) continue;
        if (listener->node_ && listener->node_->eventStamp_ != walkStamp_) continue;   // not in the running scene
        out.push_back(listener);
    }
    std::stable_sort(out.begin(), out.end(), [](const EventListener* a, const EventListener* b) {
        const int ga = groupOf(a->node_, a->fixedPriority_);
        const int gb = groupOf(b->node_, b->fixedPriority_);
        if (ga != gb) return ga < gb;
        if (ga == 1) return a->node_->eventOrder_ > b->node_->eventOrder_;
        return a->fixedPriority_ < b->fixedPriority_;
    });
}

EventDispatcher::ActiveTouch* EventDispatcher::findTouch(int id) {
    for (ActiveTouch* active : touches_) {
        if (active->touch->getId() == id) return active;
    }
    return nullptr;
}

void EventDispatcher::releaseTouch(ActiveTouch* active) {
    for (EventListenerTouchOneByOne* claimer : active->claimers) claimer->release();
    active->touch->release();
    delete active;
}

void EventDispatcher::cancelAllTouches() {
    std::vector<ActiveTouch*> touches;
    touches.swap(touches_);
    ++dispatching_;
    for (ActiveTouch* active : touches) {
        for (EventListenerTouchOneByOne* claimer : active->claimers) {
            if (!claimer->registered_ || !claimer->onTouchCancelled) continue;
            Event event(Event::Type::Touch);
            event.setCurrentTarget(claimer->node_);
            RefPtr<Node> keep(claimer->node_);
            claimer->onTouchCancelled(active->touch, &event);
        }
        releaseTouch(active);
    }
    endDispatch();
}

void EventDispatcher::handleTouchBegan(int id, Vec2 viewLocation) {
    if (inputBlocked()) return;
    if (findTouch(id)) handleTouchCancelled(id, viewLocation);   // a finger we never saw lift

    auto* active = new ActiveTouch{new Touch(id, viewLocation), {}};
    touches_.push_back(active);
    const RefPtr<Touch> touch(active->touch);

    std::vector<EventListener*> listeners;
    collectListeners(EventListener::Type::TouchOneByOne, listeners);
    ++dispatching_;
    Event event(Event::Type::Touch);
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        if (!isLive(listener) || !listener->onTouchBegan) continue;
        event.setCurrentTarget(listener->node_);
        const RefPtr<Node> keep(listener->node_);
        const bool claimed = listener->onTouchBegan(touch.get(), &event);
        // The callback may have switched input off, which ends this touch.
        ActiveTouch* now = findTouch(id);
        if (!now || now->touch != touch.get()) break;
        if (claimed) {
            listener->retain();
            now->claimers.push_back(listener);
            if (listener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    ActiveTouch* now = findTouch(id);
    if (now && now->touch == touch.get() && now->claimers.empty()) {
        std::erase(touches_, now);
        releaseTouch(now);
    }
    endDispatch();
}

void EventDispatcher::dispatchTouchPhase(int id, Vec2 viewLocation, TouchPhase phase) {
    ActiveTouch* active = findTouch(id);
    if (!active) return;
    if (inputBlocked()) {
        cancelAllTouches();
        return;
    }
    const RefPtr<Touch> touch(active->touch);
    touch->moveTo(viewLocation);
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers(active->claimers.begin(), active->claimers.end());
    if (phase != TouchPhase::Moved) {
        std::erase(touches_, active);
        releaseTouch(active);
    }
    ++dispatching_;
    Event event(Event::Type::Touch);
    for (const auto& listener : claimers) {
        if (!listener->registered_ || listener->paused_) continue;
        if (phase != TouchPhase::Cancelled && !isLive(listener.get())) continue;
        const auto& callback = phase == TouchPhase::Moved   ? listener->onTouchMoved
                               : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                            : listener->onTouchCancelled;
        if (!callback) continue;
        event.setCurrentTarget(listener->getSceneGraphNode());
        const RefPtr<Node> keep(listener->getSceneGraphNode());
        callback(touch.get(), &event);
        if (phase == TouchPhase::Moved) {
            const ActiveTouch* now = findTouch(id);
            if (!now || now->touch != touch.get()) break;
        }
    }
    endDispatch();
}

void EventDispatcher::handleTouchMoved(int id, Vec2 viewLocation) {
    dispatchTouchPhase(id, viewLocation, TouchPhase::Moved);
}

void EventDispatcher::handleTouchEnded(int id, Vec2 viewLocation) {
    dispatchTouchPhase(id, viewLocation, TouchPhase::Ended);
}

void EventDispatcher::handleTouchCancelled(int id, Vec2 viewLocation) {
    dispatchTouchPhase(id, viewLocation, TouchPhase::Cancelled);
}

void EventDispatcher::dispatchKey(KeyCode key, KeyCallback EventListenerKeyboard::*callback) {
    if (inputBlocked()) return;
    std::vector<EventListener*> listeners;
    collectListeners(EventListener::Type::Keyboard, listeners);
    ++dispatching_;
    Event event(Event::Type::Keyboard);
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        const KeyCallback& fn = listener->*callback;
        if (!isLive(listener) || !fn) continue;
        event.setCurrentTarget(listener->getSceneGraphNode());
        const RefPtr<Node> keep(listener->getSceneGraphNode());
        fn(key, &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

void EventDispatcher::handleKeyPressed(KeyCode key) { dispatchKey(key, &EventListenerKeyboard::onKeyPressed); }

void EventDispatcher::handleKeyReleased(KeyCode key) { dispatchKey(key, &EventListenerKeyboard::onKeyReleased); }

size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const EventListener* l) { return l->registered_; }));
}

void EventDispatcher::endDispatch() {
    if (--dispatching_ == 0 && needsCompact_) compact();
}

void EventDispatcher::compact() {
    needsCompact_ = false;
    std::vector<EventListener*> gone;
    for (EventListener* listener : listeners_) {
        if (!listener->registered_) gone.push_back(listener);
    }
    if (gone.empty()) return;
    std::erase_if(listeners_, [](const EventListener* l) { return !l->registered_; });
    for (EventListener* listener : gone) listener->release();
}

} // namespace engine
