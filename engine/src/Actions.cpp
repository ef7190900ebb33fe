/*
 * Implements the concrete actions: composites that run other actions, and leaves that change one
 * property of a node or call a function. A leaf reads the node's state in startWithTarget() and
 * sets the property from a fraction in update(), with the end value set exactly at t = 1.
 * Composites hand seconds to their parts through advance(), whether they are stepped directly or
 * driven by an ease through update(), and pass on the time a finished part did not use. A part may
 * run game code that stops the whole action, so the loops test finished_ or target_ after each
 * call into a part.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "Seconds.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

constexpr const char* kTag = "engine";

// create() for the simple kinds: construct, set the duration, autorelease.
template <class T>
T* make(float duration, const char* what) {
    // The caller fills in its own fields after this returns, so each create() that does so has to
    // test for the null that a failed allocation gives.
    T* action = new (std::nothrow) T();
    if (!action) return nullptr;
    action->initWithDuration(checkedDuration(duration, what));
    action->autorelease();
    return action;
}

// Clamping matters when an ease overshoots: a value of -20 becomes 0, where a bare cast to a byte
// could wrap round to a bright 236.
uint8_t clampByte(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

} // namespace

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration, "DelayTime"); }

// ---- CompositeAction ----

CompositeAction::~CompositeAction() {
    for (FiniteTimeAction* part : parts_) part->release();
}

// Takes a reference to each part, given back in the destructor. Parts of 0.5 s and 1.5 s make 2 s
// with Length::Sum and 1.5 s otherwise; a list without parts has length 0.
void CompositeAction::initWithParts(const std::vector<FiniteTimeAction*>& parts, Length length, const char* what) {
    double seconds = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        FiniteTimeAction* part = parts[i];
        if (!part) {
            // A trailing null is the old list terminator and says nothing.
            if (i + 1 != parts.size()) log(LogPriority::Warn, kTag, "%s: null action in the list, skipped", what);
            continue;
        }
        part->retain();
        parts_.push_back(part);
        const double d = part->getDurationSeconds();
        seconds = length == Length::Sum ? seconds + d : std::max(seconds, d);
    }
    initWithDuration(static_cast<float>(seconds));
    // Puts back the double that the float argument above may have rounded, so that the whole and
    // its parts agree on where the end is.
    seconds_ = seconds;
}

void CompositeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_ = false;
    progress_ = 0;
}

// The raw time goes straight to the parts, past the clock in ActionInterval::step(). A composite
// therefore ends when its parts do, not when its own count reaches seconds_.
void CompositeAction::step(float dt) {
    if (!finished_) advance(dt);
}

// The way in for an ease: the fraction becomes a distance in time from progress_. For a 2 s
// composite, t = 0.25 and then t = 0.4 advance the parts by 0.5 s and then 0.3 s.
void CompositeAction::update(float t) {
    if (finished_) return;
    if (t >= 1) {
        // Everything ends at t = 1. The steps take their time as floats, which can fall short of
        // their own lengths by a rounding step, so the end gets a millionth of slack.
        const double delta = std::max(0.0, seconds_ - progress_);
        progress_ = seconds_;
        advance(delta + seconds_ * 1e-6 + kTimeTolerance);
        return;
    }
    advanceTo(std::max(0.0, static_cast<double>(t)) * seconds_);
}

void CompositeAction::advanceTo(double goal) {
    // Parts can only be stepped forward. When a curve turns back they hold still until the goal
    // passes progress_ again. An equal goal still goes through with a delta of 0, which starts a
    // first step that has not begun.
    if (goal < progress_) return;
    const double delta = goal - progress_;
    progress_ = goal;
    advance(delta);
}

void CompositeAction::finish(double overshoot) {
    finished_ = true;
    done_ = true;
    overshoot_ = overshoot;
}

void CompositeAction::stop() {
    const bool wasRunning = !finished_;
    // Set before the parts are stopped, so that an advance() loop further up the stack sees it and
    // returns. wasRunning keeps the parts from being stopped again after a normal end.
    finished_ = true;
    if (wasRunning) stopInner();
    ActionInterval::stop();
}

// ---- Sequence ----

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new (std::nothrow) Sequence();
    if (!sequence) return nullptr;
    sequence->initWithParts(actions, Length::Sum, "Sequence");
    sequence->autorelease();
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const bool before = t < 0;
    if (finished_ || parts_.empty() || !(before || t > 1)) {
        CompositeAction::update(t);
        return;
    }
    // An ease that overshoots asks for a time before the start or past the end: the first or the
    // last step takes it and extrapolates; t = 1 still ends the sequence exactly.
    const size_t edge = before ? 0 : parts_.size() - 1;
    const double length = parts_[edge]->getDurationSeconds();
    // A step without length has no rate to extrapolate and would divide by zero below, so the
    // ordinary path takes over: t above 1 ends the sequence, t below 0 counts as 0.
    if (length <= 0) {
        CompositeAction::update(t);
        return;
    }
    const double edgeStart = before ? 0 : seconds_ - length;
    // Brings the sequence to the start of the edge step so that this step is the current one and
    // started. If it is not, because it has already ended or is not yet reached, the check below
    // leaves the node alone.
    advanceTo(edgeStart);
    if (finished_ || current_ != edge || !currentStarted_) return;
    // Converts the sequence's fraction to the step's own. With two steps of 1 s, t = 1.1 is 2.2 s,
    // which is 1.2 s into the last step, so it gets 1.2; t = -0.1 gives the first step -0.2.
    parts_[edge]->update(static_cast<float>((static_cast<double>(t) * seconds_ - edgeStart) / length));
}

// Carries unused time from step to step so that no tick is lost at a joint. With steps of 0.5 s
// and 1 s and dt = 0.75, the first ends 0.25 over and the second starts and advances by 0.25 in
// the same call. A step is started only when its turn comes, so it reads the node as the earlier
// steps left it.
void Sequence::advance(double dt) {
    double remaining = dt;
    while (!finished_ && current_ < parts_.size()) {
        FiniteTimeAction* action = parts_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            action->startWithTarget(target_);
        }
        action->step(static_cast<float>(remaining));
        if (finished_) return;   // stopped from inside the step (stopAllActions in a callback)
        if (!action->isDone()) return;
        remaining = action->getOvershoot();
        // The bookkeeping moves on before stop() is called: if that call stops the whole sequence,
        // stopInner() finds no started step and does not stop this one again.
        currentStarted_ = false;
        ++current_;
        action->stop();
        if (finished_) return;
    }
    // An empty sequence comes straight here and reports the full dt as overshoot.
    if (!finished_) finish(remaining);
}

void Sequence::stopInner() {
    if (!currentStarted_ || current_ >= parts_.size()) return;
    currentStarted_ = false;
    parts_[current_]->stop();
}

// ---- Spawn ----

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new (std::nothrow) Spawn();
    if (!spawn) return nullptr;
    spawn->initWithParts(actions, Length::Longest, "Spawn");
    spawn->stopped_.assign(spawn->parts_.size(), false);
    spawn->autorelease();
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    // Reset on each start, since the same spawn may run again inside a repeat. All parts then
    // start at once and read the node in the same state, unlike the steps of a sequence.
    stopped_.assign(parts_.size(), false);
    for (FiniteTimeAction* action : parts_) action->startWithTarget(target);
}

void Spawn::advance(double dt) {
    // step() of a composite bypasses the base clock, so elapsed_ is added up here for the
    // overshoot: parts of 1 s and 2 s given 2.5 s at once finish with 0.5 s over.
    elapsed_ += dt;
    bool all = true;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (stopped_[i]) continue;
        parts_[i]->step(static_cast<float>(dt));
        if (finished_) return;
        if (!parts_[i]->isDone()) {
            all = false;
            continue;
        }
        // Marked before stop(), so that a stop of the whole spawn from inside that call skips this
        // part.
        stopped_[i] = true;
        parts_[i]->stop();
        if (finished_) return;
    }
    if (all) finish(std::max(0.0, elapsed_ - seconds_));
}

void Spawn::stopInner() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (stopped_[i]) continue;
        stopped_[i] = true;
        parts_[i]->stop();
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log(LogPriority::Warn, kTag, "Repeat: null action");
        return nullptr;
    }
    auto* repeat = new (std::nothrow) Repeat();
    if (!repeat) return nullptr;
    repeat->initWithParts({action}, Length::Sum, "Repeat");
    // A plain alias: the reference that keeps the action alive is the one held in parts_.
    repeat->inner_ = action;
    repeat->times_ = times;
    // Replaces the length of one pass set by initWithParts(): a 0.5 s body repeated 3 times lasts
    // 1.5 s.
    const double total = action->getDurationSeconds() * static_cast<double>(times);
    repeat->setDuration(static_cast<float>(total));
    repeat->seconds_ = total;
    repeat->autorelease();
    return repeat;
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    total_ = 0;
    innerRunning_ = false;
}

// One call may cover several passes: a 0.5 s body given 1.2 s completes two and is 0.2 s into the
// third. With times_ at 0 the body never starts and the whole dt is reported as overshoot.
void Repeat::advance(double dt) {
    double remaining = dt;
    while (!finished_ && total_ < times_) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
        }
        inner_->step(static_cast<float>(remaining));
        if (finished_) return;
        if (!inner_->isDone()) return;
        remaining = inner_->getOvershoot();
        innerRunning_ = false;
        ++total_;
        inner_->stop();
        if (finished_) return;
        // A body that takes no time runs once per tick, so a huge count cannot spin a frame.
        if (inner_->getDurationSeconds() <= 0 && total_ < times_) return;
    }
    if (!finished_) finish(remaining);
}

void Repeat::stopInner() {
    if (!innerRunning_) return;
    innerRunning_ = false;
    inner_->stop();
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log(LogPriority::Warn, kTag, "RepeatForever: null action");
        return nullptr;
    }
    auto* repeat = new (std::nothrow) RepeatForever();
    if (!repeat) return nullptr;
    // This is not a composite with a parts_ list, so it holds its own reference and releases it in
    // the destructor.
    action->retain();
    repeat->inner_ = action;
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Leftover time flows into the next pass to keep the rhythm steady: a 0.5 s body given 1.2 s
// leaves 0.7, then 0.2, and ends the call 0.2 s into its third pass. Each restart makes the body
// read the node afresh, so a MoveBy goes on from where it stands.
void RepeatForever::step(float dt) {
    if (!target_) return;   // stopped
    inner_->step(dt);
    // A body that takes no time runs once per tick; a timed body may finish several passes.
    while (target_ && inner_->isDone()) {
        const double leftover = inner_->getOvershoot();
        inner_->stop();
        if (!target_) return;
        inner_->startWithTarget(target_);
        if (inner_->getDurationSeconds() <= 0 || leftover <= 0) return;
        inner_->step(static_cast<float>(leftover));
    }
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    // Clears target_, which doubles as the running flag that step() tests.
    Action::stop();
}

// ---- Moves ----

void PathStart::begin(const Node& target) {
    start = target.getPosition();
    previous = start;
}

void PathStart::place(Node& target, Vec2 offset) {
    // Whatever else moved the node since the last step is kept: relative moves stack.
    if (stacks) start += target.getPosition() - previous;
    // With stacking, suppose the last step put the node at offset 10 from 0 and another action
    // pushed it on to 15. start becomes 5, and the next offset of 20 places the node at 25,
    // keeping the push of 5.
    previous = start + offset;
    target.setPosition(previous);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* action = make<MoveBy>(duration, "MoveBy");
    if (action) action->delta_ = delta;
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    path_.begin(*target);
}

void MoveBy::update(float t) {
    if (!target_) return;
    path_.place(*target_, delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* action = make<MoveTo>(duration, "MoveTo");
    if (!action) return nullptr;
    action->end_ = position;
    action->path_.stacks = false;   // absolute: the later of two moves wins and it ends on its target
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is known only once the node's position is, so it is worked out on each start
    // and not in create().
    delta_ = end_ - path_.start;
}

void MoveTo::update(float t) {
    // Only exactly 1 takes this shortcut. A fraction above 1 from an overshooting ease goes on to
    // MoveBy and carries the node past the end.
    if (t == 1 && target_) {
        target_->setPosition(end_);   // start + (end - start) can miss end by a rounding step
        return;
    }
    MoveBy::update(t);
}

// ---- Jumps ----

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    JumpBy* action = make<JumpBy>(duration, "JumpBy");
    if (!action) return nullptr;
    action->delta_ = delta;
    action->height_ = height;
    action->jumps_ = jumps;
    return action;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    path_.begin(*target);
}

void JumpBy::update(float t) {
    if (!target_) return;
    // The position within the current jump. With 2 jumps, t = 0.25 gives phase 0.5 and a lift of
    // height_ * 4 * 0.25, the full height; t = 0.5 gives phase 0, back on the straight line.
    const float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // The arc is zero at whole jumps, so t = 1 lands exactly on the target.
    const float lift = t == 1 ? 0 : height_ * 4 * phase * (1 - phase);
    path_.place(*target_, Vec2(delta_.x * t, delta_.y * t + lift));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    JumpTo* action = make<JumpTo>(duration, "JumpTo");
    if (!action) return nullptr;
    action->end_ = position;
    action->height_ = height;
    action->jumps_ = jumps;
    action->path_.stacks = false;
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // JumpBy::update() works with a distance, so the absolute end is turned into one from where
    // the node stands now.
    delta_ = end_ - path_.start;
}

void JumpTo::update(float t) {
    if (t == 1 && target_) {
        target_->setPosition(end_);
        return;
    }
    JumpBy::update(t);
}

// ---- Bezier ----

namespace {
float bezierAt(float a, float b, float c, float d, float t) {
    // The cubic Bernstein weights, which add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    // Callers pass 0 for a, as their points are offsets from the start.
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
} // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    BezierBy* action = make<BezierBy>(duration, "BezierBy");
    if (action) action->config_ = config;
    return action;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    path_.begin(*target);
}

void BezierBy::update(float t) {
    if (!target_) return;
    const Vec2 offset = t == 1 ? config_.endPosition
                               : Vec2(bezierAt(0, config_.controlPoint1.x, config_.controlPoint2.x,
                                               config_.endPosition.x, t),
                                      bezierAt(0, config_.controlPoint1.y, config_.controlPoint2.y,
                                               config_.endPosition.y, t));
    path_.place(*target_, offset);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    BezierTo* action = make<BezierTo>(duration, "BezierTo");
    if (!action) return nullptr;
    action->absolute_ = config;
    action->path_.stacks = false;
    return action;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 start = path_.start;
    // The values follow the order of the fields in BezierConfig: end, first control point, second
    // control point. All three have the same type, so a swap would compile and bend the path.
    // absolute_ stays untouched, which lets the action start again from another position.
    config_ = {absolute_.endPosition - start, absolute_.controlPoint1 - start, absolute_.controlPoint2 - start};
}

void BezierTo::update(float t) {
    if (t == 1 && target_) {
        target_->setPosition(absolute_.endPosition);
        return;
    }
    BezierBy::update(t);
}

// ---- Place ----

Place* Place::create(const Vec2& position) {
    Place* action = make<Place>(0, "Place");
    if (action) action->position_ = position;
    return action;
}

// With length 0 the first step already calls update(1), so the node jumps at that step and not
// when the action starts. The fraction is ignored.
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

// ---- Rotation ----

RotateTo* RotateTo::create(float duration, float angle) {
    RotateTo* action = make<RotateTo>(duration, "RotateTo");
    if (action) action->end_ = angle;
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Picks the shorter way round. From 350 to 10, fmod gives -340 and the correction makes it
    // +20; start_ becomes -10 and the node turns from -10 to 10. fmod stays within 360 either way,
    // so one correction is enough.
    float diff = std::fmod(end_ - target->getRotation(), 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    delta_ = diff;
    // The same heading as now, counted so that the turn ends exactly on the requested angle.
    start_ = end_ - diff;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(t == 1 ? end_ : start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float angle) {
    RotateBy* action = make<RotateBy>(duration, "RotateBy");
    if (action) action->delta_ = angle;
    return action;
}

// The angle is not reduced as in RotateTo: 720 makes two full turns, and a repeat goes on from the
// rotation reached.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// ---- Scale ----

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = make<ScaleTo>(duration, "ScaleTo");
    if (action) action->end_ = {scaleX, scaleY};
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
    delta_ = end_ - start_;
    // update() reads final_ and not end_, because ScaleBy keeps factors in end_.
    final_ = end_;   // start + (end - start) can miss end by a rounding step
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setScale(final_.x, final_.y);
        return;
    }
    target_->setScale(start_.x + delta_.x * t, start_.y + delta_.y * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* action = make<ScaleBy>(duration, "ScaleBy");
    if (action) action->end_ = {scaleX, scaleY};   // the factors
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
    // The factors apply to the scale at the start: a node at 2 with factor 1.5 ends at 3, with a
    // delta_ of 1. Each further run multiplies again.
    final_ = {start_.x * end_.x, start_.y * end_.y};
    delta_ = final_ - start_;
}

// ---- Opacity and colour ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = make<FadeTo>(duration, "FadeTo");
    if (action) action->to_ = opacity;
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in create(), so a fade begins at whatever opacity the node has by
    // then.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setOpacity(to_);
        return;
    }
    // From 200 to 100 at t = 0.25 this is 200 - 25 = 175. The cast to float makes the difference
    // signed and fractional before it is scaled.
    target_->setOpacity(clampByte(from_ + (static_cast<float>(to_) - from_) * t));
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = make<FadeIn>(duration, "FadeIn");
    if (action) action->to_ = 255;
    return action;
}

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = make<FadeOut>(duration, "FadeOut");
    if (action) action->to_ = 0;
    return action;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    TintTo* action = make<TintTo>(duration, "TintTo");
    if (action) action->to_ = {red, green, blue};
    return action;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setColor(to_);
        return;
    }
    // Each channel is mixed and clamped by itself, so an overshooting ease can saturate one
    // channel while the others still move.
    const auto mix = [t](uint8_t a, uint8_t b) { return clampByte(a + (static_cast<float>(b) - a) * t); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

// ---- Instant actions ----

Show* Show::create() { return make<Show>(0, "Show"); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(0, "Hide"); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

FlipX* FlipX::create(bool flipped) {
    FlipX* action = make<FlipX>(0, "FlipX");
    if (action) action->flipped_ = flipped;
    return action;
}

void FlipX::update(float) {
    if (target_) target_->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) {
    FlipY* action = make<FlipY>(0, "FlipY");
    if (action) action->flipped_ = flipped;
    return action;
}

void FlipY::update(float) {
    if (target_) target_->setFlippedY(flipped_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    CallFunc* action = make<CallFunc>(0, "CallFunc");
    if (action) action->fn_ = std::move(fn);
    return action;
}

void CallFunc::update(float) {
    // An empty function is skipped. The call may stop any action, this one included; under the
    // manager the action outlives the call, because its reference is not released before the pass
    // ends.
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    CallFuncN* action = make<CallFuncN>(0, "CallFuncN");
    if (action) action->fn_ = std::move(fn);
    return action;
}

void CallFuncN::update(float) {
    // Passes the node the action was started on, so one function can serve several nodes.
    if (fn_) fn_(target_);
}

} // namespace engine
