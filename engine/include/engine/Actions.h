#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Math.h"

namespace engine {

class Animation;

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

// The actions that step other actions. The action manager steps them; an ease that drives one
// through update(t) moves it forward to the time t names (it cannot go back), and t = 1 ends it.
class CompositeAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return finished_; }

protected:
    ~CompositeAction() override;
    enum class Length { Sum, Longest };
    // Keeps the parts (null ones logged and dropped) and takes its length from them.
    void initWithParts(const std::vector<FiniteTimeAction*>& parts, Length length, const char* what);
    // Moves the inner actions on by dt seconds; calls finish() when the last one ends.
    virtual void advance(double dt) = 0;
    // Stops whatever inner action is running: the composite is stopped from outside.
    virtual void stopInner() = 0;
    void finish(double overshoot);
    // Moves on to `goal` seconds from the start; an earlier goal is ignored.
    void advanceTo(double goal);
    bool finished_ = false;
    std::vector<FiniteTimeAction*> parts_;   // retained

private:
    double progress_ = 0;
};

// Runs its steps one after another. Leftover time carries into the next step, several
// zero-length steps run in one tick, and each finished step's stop runs before the next starts.
class Sequence : public CompositeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    // A trailing null ends the list, as in the older calling style.
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    void startWithTarget(Node* target) override;
    // Past either end (an overshooting ease), the first or the last step extrapolates.
    void update(float t) override;

private:
    void advance(double dt) override;
    void stopInner() override;

    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its parts together; it lasts as long as its longest part.
class Spawn : public CompositeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    // A trailing null ends the list, as in the older calling style.
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    void startWithTarget(Node* target) override;

private:
    void advance(double dt) override;
    void stopInner() override;

    std::vector<bool> stopped_;
};

// Runs its inner action `times` times (0 ends at once).
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;

private:
    void advance(double dt) override;
    void stopInner() override;

    FiniteTimeAction* inner_ = nullptr;   // the one part
    unsigned times_ = 0;
    unsigned total_ = 0;
    bool innerRunning_ = false;
};

// Runs its inner action again and again; a zero-length body runs at most once per tick.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    ActionInterval* inner_ = nullptr;   // retained
};

// The path actions' bookkeeping: where the path started and, for the relative kinds, what other
// moves did to the node since the last step, so that moves stack.
struct PathStart {
    Vec2 start;
    Vec2 previous;
    bool stacks = true;   // the To kinds are absolute
    void begin(const Node& target);
    // Puts the target at start + offset.
    void place(Node& target, Vec2 offset);
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    PathStart path_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    PathStart path_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
};

struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    PathStart path_;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig absolute_;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;

private:
    Vec2 position_;
};

// Turns the shorter way to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0;
    float start_ = 0;
    float delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0;
    float start_ = 0;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 end_;
    Vec2 start_;
    Vec2 delta_;
    Vec2 final_;   // where t = 1 puts it, exactly
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
};

// From the target's opacity at start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_;
    Color3B from_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void update(float t) override;

private:
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    void update(float t) override;

private:
    bool flipped_ = false;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

private:
    std::function<void()> fn_;
};

// Calls with the action's target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    std::function<void(Node*)> fn_;
};

// Shows an animation's frames on a sprite, each for the animation's delay; the last frame stays.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_; }

private:
    Animation* animation_ = nullptr;   // retained
    int shownFrame_ = -1;
};

} // namespace engine
