/*
 * Bends the progress of an interval action along a curve. A wrapper is an ActionInterval itself,
 * so it keeps its own clock and receives plain progress through update, while each kind supplies
 * its curve in ease. The static create functions share createEase, which builds, initialises and
 * autoreleases the wrapper.
 */
#pragma once

#include <new>

#include "engine/Action.h"

namespace engine {

// Wraps an interval action and reshapes its time. Eases may pass t outside [0, 1]; the inner
// action extrapolates and lands exactly on its end at t = 1.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    bool initWithAction(ActionInterval* action);
    // Pure and const: the result should depend on t and the kind's own settings alone.
    virtual float ease(float t) const = 0;
    // create() of each kind: null (and one log line) for a null inner action.
    template <class T>
    static T* createEase(ActionInterval* action) {
        T* ease = new (std::nothrow) T();
        if (!ease) return nullptr;
        if (!ease->initWithAction(action)) {
            // Deleted directly because it has not been handed to the autorelease pool yet.
            delete ease;
            return nullptr;
        }
        // The caller gets a borrowed object and must retain it to keep it.
        ease->autorelease();
        return ease;
    }
    ActionInterval* inner_ = nullptr;   // retained
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
protected:
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
protected:
    float ease(float t) const override;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
protected:
    float ease(float t) const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
protected:
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
protected:
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
protected:
    float ease(float t) const override;
};

// t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
protected:
    float ease(float t) const override;
    // createEase takes no rate, so it has to be set on the finished object. The default of 1
    // leaves t unchanged; a rate of 2 turns 0.5 into 0.25.
    float rate_ = 1;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
protected:
    float ease(float t) const override;
    float rate_ = 1;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
protected:
    float ease(float t) const override;
    float rate_ = 1;
};

} // namespace engine
