#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Node;

enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
};

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* target) { currentTarget_ = target; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

// One finger. Locations in view are surface pixels with y down; getLocation() is in design
// coordinates with y up, through the exact-fit scale.
class Touch : public Ref {
public:
    Touch(int id, Vec2 viewLocation);
    int getId() const { return id_; }
    Vec2 getLocationInView() const { return location_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    void moveTo(Vec2 viewLocation);

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
};

// Convert a surface point (pixels, y down) to design coordinates (y up).
Vec2 convertToGL(Vec2 viewPoint);
// And back.
Vec2 convertToUI(Vec2 glPoint);

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    explicit EventListener(Type type) : type_(type) {}
    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getSceneGraphNode() const { return node_; }

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;     // scene-graph priority target (borrowed)
    int fixedPriority_ = 0;    // used when node_ is null
    uint64_t order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    // Began returns true to claim the touch; moves and the end go only to claimers.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

} // namespace engine
