#pragma once

#include <vector>

#include "engine/Ref.h"

namespace engine {

class Node;

inline constexpr int kActionTagInvalid = -1;

// Base of every action. The action manager steps it each tick until it is done.
class Action : public Ref {
public:
    ~Action() override;

    // The engine's clone and reverse: not supported by every action; those log and give null.
    virtual Action* clone() const;
    virtual Action* reverse() const;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped from outside; a composite action stops
    // the step running inside it.
    virtual void stop();
    virtual void step(float dt);
    // t runs from 0 to 1 over the duration (eases may pass values outside that range).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* originalTarget_ = nullptr;
    Node* target_ = nullptr;
    int tag_ = kActionTagInvalid;

private:
    friend class ActionManager;
    bool inManager_ = false;   // guards against running one action object twice
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration);
    // The duration as the decimal the caller wrote (0.2f counts as 0.2 s, not 0.2000000030 s),
    // so that frame counts come out exact.
    double getDurationSeconds() const { return seconds_; }
    // Time left over by the step that finished this action; sequences carry it into the next.
    virtual double getOvershoot() const { return 0; }

protected:
    float duration_ = 0;
    double seconds_ = 0;
};

// The base for timed actions, the game's own included: initWithDuration, then the engine calls
// startWithTarget, update(t) with t from 0 to 1, and stop. A zero-length action finishes on its
// first step. Negative or not-a-number durations are logged and taken as 0.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }
    double getOvershoot() const override { return overshoot_; }

protected:
    double elapsed_ = 0;
    double overshoot_ = 0;
    bool firstTick_ = true;
    bool done_ = false;
};

// Instant actions: no duration, act once on their first step.
class ActionInstant : public ActionInterval {
public:
    bool init() { return initWithDuration(0); }
};

// Steps every running action. Actions on one node update in the order they were started.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAllActions();

    void update(float dt);
    size_t getActionCount() const;

private:
    struct Entry {
        Action* action;   // retained
        Node* target;     // borrowed: a node removes its actions when it goes away
        bool paused;
        bool removed;
    };
    void markRemoved(Entry& entry);
    void compact();

    std::vector<Entry> entries_;
    std::vector<Action*> releasing_;
    bool updating_ = false;
    bool compacting_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
