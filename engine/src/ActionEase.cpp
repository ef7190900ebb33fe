/*
 * Bends the time of another interval action. The ease runs the clock with the inner action's
 * length and passes each fraction through its curve to the inner update(); the inner action is
 * started and stopped along with it but never stepped from here. Curves may leave the range 0 to
 * 1, and the result is passed on unclamped.
 */
#include "engine/ActionEase.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Math.h"

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;

} // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log(LogPriority::Warn, "engine", "ease: null action");
        return false;
    }
    initWithDuration(action->getDuration());
    // initWithDuration() takes a float, so the exact length is copied after it; a composite's sum
    // may not fit a float.
    seconds_ = action->getDurationSeconds();
    action->retain();
    inner_ = action;
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // target_ is null before a start and after a stop, so a second stop() does not reach the inner
    // action again.
    if (target_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are passed exactly, whatever rounding the curve has there.
    inner_->update(t <= 0 ? 0.0f : t >= 1 ? 1.0f : ease(t));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createEase<EaseBackIn>(action); }
// Dips below 0 first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088, so a move backs off
// by 9% of its way before it goes forward.
float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createEase<EaseBackOut>(action); }
// The mirror image of EaseBackIn: t = 0.5 gives about 1.088, past the end, and the curve then
// settles back to 1.
float EaseBackOut::ease(float t) const {
    const float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) { return createEase<EaseBackInOut>(action); }
float EaseBackInOut::ease(float t) const {
    const float o = kBackOvershoot * 1.525f;
    float u = t * 2;
    if (u < 1) return (u * u * ((o + 1) * u - o)) / 2;
    u -= 2;
    return (u * u * ((o + 1) * u + o)) / 2 + 1;
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createEase<EaseSineIn>(action); }
float EaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createEase<EaseSineOut>(action); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return createEase<EaseSineInOut>(action); }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EaseIn* ease = createEase<EaseIn>(action);
    if (ease) ease->rate_ = rate;
    return ease;
}
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* ease = createEase<EaseOut>(action);
    if (ease) ease->rate_ = rate;
    return ease;
}
// The inverse of EaseIn for the same rate: with rate 2, EaseIn takes 0.5 to 0.25 and this takes
// 0.25 to 0.5.
float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    EaseInOut* ease = createEase<EaseInOut>(action);
    if (ease) ease->rate_ = rate;
    return ease;
}
// Two mirrored halves that meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float EaseInOut::ease(float t) const {
    const float u = t * 2;
    if (u < 1) return 0.5f * std::pow(u, rate_);
    return 1 - 0.5f * std::pow(2 - u, rate_);
}

} // namespace engine
