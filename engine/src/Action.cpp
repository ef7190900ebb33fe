/*
 * Gives actions their default behaviour, keeps the clock of timed ones and runs them from a
 * manager. addAction() takes a reference and starts the action on its node; update() then steps
 * the unpaused entries once per tick, and an interval action turns its elapsed seconds into a
 * fraction of its length for its own update(). Removal has two stages: the entry is marked and the
 * action stopped, then compact() erases the entry and releases the reference. This keeps the
 * indices of the list valid while a step runs game code.
 */
#include "engine/Action.h"

#include <algorithm>

#include "Seconds.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {
constexpr const char* kTag = "engine";
}

Action::~Action() = default;

Action* Action::clone() const {
    log(LogPriority::Warn, kTag, "clone: not supported by this action");
    return nullptr;
}

Action* Action::reverse() const {
    log(LogPriority::Warn, kTag, "reverse: not supported by this action");
    return nullptr;
}

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

// seconds_ is the double that step() measures against. Composites and eases overwrite it
// afterwards with an unrounded value, so this call has to come before theirs.
void FiniteTimeAction::setDuration(float duration) {
    duration_ = duration;
    seconds_ = secondsFromFloat(duration);
}

// ---- ActionInterval ----

bool ActionInterval::initWithDuration(float duration) {
    setDuration(checkedDuration(duration, "action"));
    return true;
}

bool ActionInterval::isDone() const { return done_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    overshoot_ = 0;
    firstTick_ = true;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    // The first step already counts its time: a 1 s delay started before the first tick ends
    // on the 60th tick of 1/60 s.
    elapsed_ = firstTick_ ? dt : elapsed_ + dt;
    firstTick_ = false;
    // The tolerance lets ticks that add up a rounding error short still end on time. A 1 s action
    // given one step of 1.25 s ends with an overshoot of 0.25, which a sequence hands to its next
    // step.
    if (elapsed_ + kTimeTolerance >= seconds_) {
        done_ = true;
        overshoot_ = std::max(0.0, elapsed_ - seconds_);
        update(1);
        return;
    }
    update(static_cast<float>(elapsed_ / seconds_));
}

// ---- ActionManager ----

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log(LogPriority::Warn, kTag, "runAction: null action or target");
        return;
    }
    if (action->inManager_) {
        log(LogPriority::Warn, kTag, "runAction: that action is already running");
        return;
    }
    action->retain();
    action->inManager_ = true;
    entries_.push_back({action, target, paused, false});
    action->startWithTarget(target);
}

// Clearing inManager_ here lets the same action be added again at once, even from its own stop();
// the old entry keeps its own reference until compact(). Callers mark before they call stop(), so
// a nested removal skips the entry and does not stop it twice.
void ActionManager::markRemoved(Entry& entry) {
    entry.removed = true;
    entry.action->inManager_ = false;
    needsCompact_ = true;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    // stop() may run game code that starts or stops actions; walk by index.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].target != target || entries_[i].removed) continue;
        markRemoved(entries_[i]);
        entries_[i].action->stop();
    }
    // During update() the erasing has to wait, as it would shift the entries under that loop;
    // update() compacts when its pass is over.
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action != action || entries_[i].removed) continue;
        markRemoved(entries_[i]);
        action->stop();
        break;
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.target != target || entry.removed || entry.action->getTag() != tag) continue;
        markRemoved(entry);
        entry.action->stop();
        break;
    }
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_) {
        if (entry.target == target && !entry.removed && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (const Entry& entry : entries_) {
        if (entry.target == target && !entry.removed) ++n;
    }
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target) entry.paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target) entry.paused = false;
    }
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) continue;
        markRemoved(entries_[i]);
        entries_[i].action->stop();
    }
    if (!updating_) compact();
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions started during this pass take their first step at the next tick.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].paused) continue;
        Action* action = entries_[i].action;
        // The target may remove itself from a callback; it lives until the step returns.
        RefPtr<Node> keep(entries_[i].target);
        action->step(dt);
        // The step may have removed the action, which also stopped it, so the mark is checked
        // before stopping here. The entry is looked up again by index because a step may have
        // appended to the list.
        if (!entries_[i].removed && action->isDone()) {
            markRemoved(entries_[i]);
            action->stop();
        }
    }
    updating_ = false;
    compact();
}

size_t ActionManager::getActionCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

// Releasing the last reference runs destructors, which may remove more actions and come back here.
// The nested call returns at once and leaves needsCompact_ set, so the outer loop makes another
// pass.
void ActionManager::compact() {
    if (compacting_) return;
    compacting_ = true;
    while (needsCompact_) {
        needsCompact_ = false;
        for (const Entry& entry : entries_) {
            if (entry.removed) releasing_.push_back(entry.action);
        }
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        for (size_t i = 0; i < releasing_.size(); ++i) releasing_[i]->release();
        releasing_.clear();
    }
    compacting_ = false;
}

} // namespace engine
