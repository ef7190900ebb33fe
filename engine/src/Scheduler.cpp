/*
 * Runs per-frame updates and timed callbacks from one clock step, update(dt), with update entries
 * first and timers after. Callbacks may schedule, cancel or destroy targets while the lists are
 * being walked, so removal only marks an entry and compact frees it later. Entries added during a
 * tick wait for the next one. Targets are matched by address, and the list of paused targets also
 * applies to work scheduled later.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "Seconds.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "engine";

bool matches(const void* target, SEL_SCHEDULE selector, const std::string* key, const void* timerTarget,
             SEL_SCHEDULE timerSelector, const std::string& timerKey) {
    if (target != timerTarget) return false;
    // A timer is identified by target plus either selector or key. The selector test stops a keyed
    // lookup from matching a selector timer, whose key was never set.
    return key ? (!timerSelector && timerKey == *key) : timerSelector == selector;
}

} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Timer* timer : timers_) delete timer;
}

Scheduler::Timer* Scheduler::findTimer(const void* target, SEL_SCHEDULE selector, const std::string* key) const {
    for (Timer* timer : timers_) {
        // Timers marked as removed are passed over, so the same callback can be scheduled again
        // before the old timer is freed.
        if (!timer->removed && matches(target, selector, key, timer->target, timer->selector, timer->key)) return timer;
    }
    return nullptr;
}

void Scheduler::addTimer(Timer&& timer, float interval, unsigned repeat, std::optional<float> delay, bool paused) {
    const std::string* key = timer.selector ? nullptr : &timer.key;
    // When the same target and callback or key is pending, the new callback, repeat count and
    // delay are dropped along with the passed timer.
    if (Timer* pending = findTimer(timer.target, timer.selector, key)) {
        // Still pending: it keeps its due time; only the interval changes.
        pending->interval = secondsFromFloat(checkedDuration(interval, "schedule interval"));
        return;
    }
    auto* added = new Timer(std::move(timer));
    added->interval = secondsFromFloat(checkedDuration(interval, "schedule interval"));
    // Without a delay the first firing comes after one interval. With delay 0.5 and interval 2 the
    // firings are due at 0.5, 2.5 and 4.5 seconds.
    added->due = delay ? secondsFromFloat(checkedDuration(*delay, "schedule delay")) : added->interval;
    added->forever = repeat == kRepeatForever;
    // Counts the firings after the first: a repeat of 2 fires three times, going 2, 1, 0 before
    // the last.
    added->remaining = repeat;
    added->paused = paused || isTargetPaused(added->target);
    // Added during a tick, the timer sits that tick out and is not charged for time that passed
    // before it existed.
    added->firstTick = tick_ + 1;
    timers_.push_back(added);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Node* target, float interval, unsigned repeat,
                         std::optional<float> delay, bool paused) {
    if (!selector || !target) {
        log(LogPriority::Warn, kTag, "schedule: null callback or target");
        return;
    }
    Timer timer;
    timer.target = target;
    timer.owner = target;
    timer.selector = selector;
    addTimer(std::move(timer), interval, repeat, delay, paused);
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, const std::string& key, float interval,
                         unsigned repeat, std::optional<float> delay, bool paused, Ref* owner) {
    if (!callback || !target) {
        log(LogPriority::Warn, kTag, "schedule: empty callback or null target for key \"%s\"", key.c_str());
        return;
    }
    Timer timer;
    timer.target = target;
    timer.owner = owner;
    timer.key = key;
    timer.callback = std::move(callback);
    addTimer(std::move(timer), interval, repeat, delay, paused);
}

void Scheduler::markRemoved(Timer& timer) {
    // The timer may be the one whose callback is running now, and deleting it would destroy that
    // callback mid-call.
    timer.removed = true;
    needsCompact_ = true;
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Node* target) {
    Timer* timer = findTimer(target, selector, nullptr);
    if (!timer) {
        log(LogPriority::Warn, kTag, "unschedule: that callback is not scheduled");
        return;
    }
    markRemoved(*timer);
    if (!iterating_) compact();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    Timer* timer = findTimer(target, nullptr, &key);
    if (!timer) {
        log(LogPriority::Warn, kTag, "unschedule: \"%s\" is not scheduled", key.c_str());
        return;
    }
    markRemoved(*timer);
    if (!iterating_) compact();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Node* target) const {
    return findTimer(target, selector, nullptr) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, nullptr, &key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // The address must be forgotten too, or a new object allocated there would start out paused.
    std::erase(pausedTargets_, target);
    for (Timer* timer : timers_) {
        if (timer->target == target && !timer->removed) markRemoved(*timer);
    }
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target && !entry.removed) {
            entry.removed = true;
            needsCompact_ = true;
        }
    }
    if (!iterating_) compact();
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) {
        log(LogPriority::Warn, kTag, "scheduleUpdate: null target");
        return;
    }
    for (const UpdateEntry& entry : updates_) {
        // A target has at most one live update entry, so a repeated request changes nothing.
        if (entry.target == target && !entry.removed) return;
    }
    updates_.push_back({target, paused || isTargetPaused(target), false, tick_ + 1});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target && !entry.removed) {
            entry.removed = true;
            needsCompact_ = true;
        }
    }
    if (!iterating_) compact();
}

void Scheduler::pauseTarget(void* target) {
    // Remembered even if the target has no timers yet, so that whatever it schedules while paused
    // starts paused.
    if (!isTargetPaused(target)) pausedTargets_.push_back(target);
    for (Timer* timer : timers_) {
        if (timer->target == target) timer->paused = true;
    }
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) entry.paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    std::erase(pausedTargets_, target);
    for (Timer* timer : timers_) {
        if (timer->target == target) timer->paused = false;
    }
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) entry.paused = false;
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::beginTick() {
    // May be called ahead of update to open the frame early; update's own call then does nothing.
    // If tick_ goes from 7 to 8 here, a timer added before update runs gets firstTick 9 and is
    // skipped in tick 8.
    if (tickBegun_) return;
    tickBegun_ = true;
    ++tick_;
}

void Scheduler::fire(Timer& timer) {
    // Read before the carry changes it. With interval 0.1, an elapsed 0.12 leaves 0.02 towards the
    // next firing, while 0.35 leaves 0.1, not 0.25, so the timer fires again next tick but no
    // backlog builds up.
    const double sinceLast = timer.elapsed;
    // Carry the overshoot so firings stay on their grid, but never bank more than one interval:
    // a timer fires at most once per tick.
    timer.elapsed = std::clamp(timer.elapsed - timer.due, 0.0, timer.interval);
    // A separate start delay applies to the first firing only.
    timer.due = timer.interval;
    const bool last = !timer.forever && timer.remaining == 0;
    if (last) {
        // Marked before the callback runs, so the callback can schedule itself again under the
        // same key and get a new timer rather than alter this finished one.
        markRemoved(timer);
    } else if (!timer.forever) {
        --timer.remaining;
    }
    // The callback may drop the last outside reference to its owner. If the owner dies when keep
    // goes out of scope, iterating_ is still set, so its timers are only marked.
    RefPtr<Ref> keep(timer.owner);
    if (timer.selector) {
        Node* node = static_cast<Node*>(timer.target);
        (node->*timer.selector)(static_cast<float>(sinceLast));
    } else {
        timer.callback(static_cast<float>(sinceLast));
    }
}

void Scheduler::update(double dt) {
    beginTick();
    now_ += dt;
    iterating_ = true;
    // Indexed because callbacks can append to the vector, which would invalidate iterators.
    for (size_t i = 0; i < updates_.size(); ++i) {
        // A copy, since a reference into updates_ could dangle once update() schedules another
        // entry.
        const UpdateEntry entry = updates_[i];
        if (entry.removed || entry.paused || entry.firstTick > tick_) continue;
        RefPtr<Node> keep(entry.target);
        entry.target->update(static_cast<float>(dt));
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        // A reference is enough here: the vector holds pointers, and timers are not freed while
        // iterating_ is set.
        Timer& timer = *timers_[i];
        // Skipping before dt is added freezes a paused timer: stopped at 0.3 of 1 second, it needs
        // another 0.7 after resuming.
        if (timer.removed || timer.paused || timer.firstTick > tick_) continue;
        timer.elapsed += dt;
        if (timer.elapsed + kTimeTolerance < timer.due) continue;
        fire(timer);
    }
    // Both flags are cleared before compact, so that destructors it triggers see the tick as over.
    iterating_ = false;
    tickBegun_ = false;
    compact();
}

void Scheduler::unscheduleAll() {
    for (Timer* timer : timers_) markRemoved(*timer);
    for (UpdateEntry& entry : updates_) entry.removed = true;
    needsCompact_ = true;
    pausedTargets_.clear();
    if (!iterating_) compact();
}

size_t Scheduler::getTimerCount() const {
    // Leaves out timers that are cancelled but not yet freed; update entries are not counted.
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const Timer* t) { return !t->removed; }));
}

void Scheduler::compact() {
    // Destroying a callback may release the last reference to a node, whose destructor comes
    // back here; the outer loop picks up what it marks.
    if (compacting_) return;
    compacting_ = true;
    while (needsCompact_) {
        needsCompact_ = false;
        std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
        for (Timer* timer : timers_) {
            // Dead timers leave timers_ before the first delete, because a destructor that
            // re-enters the scheduler walks timers_ and must not meet a freed pointer.
            if (timer->removed) dead_.push_back(timer);
        }
        std::erase_if(timers_, [](const Timer* t) { return t->removed; });
        for (size_t i = 0; i < dead_.size(); ++i) delete dead_[i];
        dead_.clear();
    }
    compacting_ = false;
}

} // namespace engine
