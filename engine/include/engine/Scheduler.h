#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

// Timers and per-frame updates. Due times are kept in double seconds; something due at t fires
// in the first tick whose accumulated time reaches t (1e-9 tolerance). A timer fires at most
// once per tick. Callbacks may schedule, unschedule (themselves too) or change scenes freely.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    // A timer is keyed by (target, selector) or (target, key). Scheduling a key that is still
    // pending keeps its pending time and replaces only its interval.
    void schedule(SEL_SCHEDULE selector, Node* target, float interval, unsigned repeat, float delay, bool paused);
    void schedule(std::function<void(float)> callback, void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(SEL_SCHEDULE selector, Node* target);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(SEL_SCHEDULE selector, const Node* target) const;
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(void* target);

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Per-frame updates, then timers, each in the order they were scheduled.
    void update(double dt);

    void unscheduleAll();
    double getTime() const { return now_; }
    size_t getTimerCount() const;

private:
    struct Timer;
    struct UpdateEntry;
    Timer* findTimer(const void* target, SEL_SCHEDULE selector, const std::string* key) const;
    void compact();

    double now_ = 0;
    uint64_t nextOrder_ = 1;
    std::vector<Timer*> timers_;
    std::vector<UpdateEntry> updates_;
    std::vector<void*> pausedTargets_;
    bool iterating_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
