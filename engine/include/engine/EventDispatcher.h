#pragma once

#include <vector>

#include "engine/Event.h"

namespace engine {

// Delivers touches and keys to listeners. The game switches all of it off to lock input
// during scripted sequences; while off, input is dropped, not queued.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // The node drawn on top is asked first.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Lower values are asked first; fixed-priority listeners come after scene-graph ones
    // for priorities > 0 and before them for priorities < 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // The global switch. Turning it off cancels every touch that a listener holds.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Input from the host (or the test harness), in surface pixels with y down.
    void handleTouchBegan(int id, Vec2 viewLocation);
    void handleTouchMoved(int id, Vec2 viewLocation);
    void handleTouchEnded(int id, Vec2 viewLocation);
    void handleTouchCancelled(int id, Vec2 viewLocation);
    void handleKeyPressed(KeyCode key);
    void handleKeyReleased(KeyCode key);

    size_t getListenerCount() const;

private:
    struct ActiveTouch {
        Touch* touch;                                      // retained
        std::vector<EventListenerTouchOneByOne*> claimers;   // retained, in claim order
    };
    enum class TouchPhase { Moved, Ended, Cancelled };
    using KeyCallback = std::function<void(KeyCode, Event*)>;

    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void cancelAllTouches();
    bool inputBlocked() const;
    bool isLive(const EventListener* listener) const;
    // The listeners of a type that may get input now, in the order they are asked.
    void collectListeners(EventListener::Type type, std::vector<EventListener*>& out);
    ActiveTouch* findTouch(int id);
    void dispatchTouchPhase(int id, Vec2 viewLocation, TouchPhase phase);
    void dispatchKey(KeyCode key, KeyCallback EventListenerKeyboard::*callback);
    void releaseTouch(ActiveTouch* active);
    void endDispatch();
    void compact();

    bool enabled_ = true;
    std::vector<EventListener*> listeners_;   // retained
    std::vector<ActiveTouch*> touches_;
    uint64_t nextOrder_ = 1;
    uint64_t walkStamp_ = 0;
    int dispatching_ = 0;
    bool needsCompact_ = false;
};

} // namespace engine
