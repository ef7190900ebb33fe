#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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
    // pending keeps its pending time and replaces only its interval. The first firing comes
    // `delay` seconds after the request (a delay of 0: at the next tick), or one interval after
    // it when no delay is given.
    void schedule(SEL_SCHEDULE selector, Node* target, float interval, unsigned repeat, std::optional<float> delay,
                  bool paused);
    // `owner`, when given, is kept alive while its callback runs.
    void schedule(std::function<void(float)> callback, void* target, const std::string& key, float interval,
                  unsigned repeat, std::optional<float> delay, bool paused, Ref* owner = nullptr);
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

    // Marks the start of a tick, before the actions step: whatever is scheduled from here on
    // starts counting at the next tick. update() calls it when the director did not.
    void beginTick();
    // Per-frame updates, then timers, each in the order they were scheduled.
    void update(double dt);

    void unscheduleAll();
    double getTime() const { return now_; }
    size_t getTimerCount() const;

private:
    struct Timer {
        void* target = nullptr;
        Ref* owner = nullptr;   // retained around the callback only
        SEL_SCHEDULE selector = nullptr;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0;
        double due = 0;       // time from the last firing (or the start) to the next
        double elapsed = 0;   // time counted since the last firing (or the start)
        unsigned remaining = 0;   // firings left after the next one
        bool forever = false;
        bool paused = false;
        bool removed = false;
        uint64_t firstTick = 0;
    };
    struct UpdateEntry {
        Node* target = nullptr;
        bool paused = false;
        bool removed = false;
        uint64_t firstTick = 0;
    };
    Timer* findTimer(const void* target, SEL_SCHEDULE selector, const std::string* key) const;
    void addTimer(Timer&& timer, float interval, unsigned repeat, std::optional<float> delay, bool paused);
    void fire(Timer& timer);
    void markRemoved(Timer& timer);
    void compact();

    double now_ = 0;
    uint64_t tick_ = 0;
    bool tickBegun_ = false;
    std::vector<Timer*> timers_;
    std::vector<UpdateEntry> updates_;
    std::vector<void*> pausedTargets_;
    std::vector<Timer*> dead_;
    bool iterating_ = false;
    bool compacting_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
