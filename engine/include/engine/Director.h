#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// Drives the frame. tick(dt) runs, in this order: functions handed over from other threads;
// unless paused, actions, per-frame updates and timers; a pending scene change; drawing;
// the autorelease pool.
class Director {
public:
    static Director* getInstance();

    // Surface size in pixels (the host sets it before launch).
    void setSurfaceSize(const Size& pixels);
    const Size& getSurfaceSize() const { return surfaceSize_; }
    // Exact fit: each axis of the design canvas stretched to the surface.
    void setDesignResolutionSize(const Size& design);
    bool hasDesignResolution() const { return hasDesignResolution_; }
    // The surface in pixels until a design resolution is set, then the design size.
    Size getWinSize() const;
    // Design units per surface pixel along each axis.
    Vec2 getViewScale() const;

    // The first scene: it enters at once (with a scene already running, this is replaceScene).
    void runWithScene(Scene* scene);
    // Takes effect at step 3 of the next tick; a second request before then replaces the first.
    // At the end of a tick that switched scenes, textures nothing holds leave the cache.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    bool isSceneChangePending() const { return nextScene_ != nullptr; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // Safe from any thread; runs at the start of the next tick, in arrival order.
    void performOnMainThread(std::function<void()> fn);

    void tick(double dt);
    // Called every tick after the actions and timers, even while paused (the audio engine ends
    // finished effects here). Returns an id for removeFrameHook.
    int addFrameHook(std::function<void(double)> hook);
    void removeFrameHook(int id);
    // False once the hook is removed or reset() forgot it.
    bool hasFrameHook(int id) const;
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // Ends the running scene (exit and cleanup) and forgets everything: pending scene change,
    // timers, actions, listeners, queued functions, frame hooks; dispatch on, not paused, pool
    // drained, surface back to 1024 x 768 without a design resolution. Tests and shutdown.
    void reset();

private:
    Director();
    ~Director();
    struct FrameHook {
        int id;
        std::function<void(double)> fn;
        bool removed;
    };
    void switchScene();
    void drawScene();
    void purgeUnusedMedia();
    void runMainThreadQueue();
    void runFrameHooks(double dt);
    static void endScene(Scene* scene);

    Size surfaceSize_{1024, 768};
    Size designSize_;
    bool hasDesignResolution_ = false;
    Scene* runningScene_ = nullptr;   // retained
    Scene* nextScene_ = nullptr;      // retained
    bool paused_ = false;
    bool sceneSwitched_ = false;      // this tick: unused textures go once the pool is drained
    double animationInterval_ = 1.0 / 60.0;
    double totalTime_ = 0;
    uint64_t totalFrames_ = 0;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Renderer* renderer_ = nullptr;
    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;
    std::vector<std::function<void()>> mainThreadRunning_;
    std::vector<FrameHook> frameHooks_;
    int nextFrameHookId_ = 1;
    bool runningFrameHooks_ = false;
};

// Message box of the platform: logged and recorded (no modal window here).
void messageBox(const char* text, const char* title);
struct MessageBoxRecord {
    std::string title;
    std::string text;
};
const std::vector<MessageBoxRecord>& messageBoxHistory();
void clearMessageBoxHistory();

} // namespace engine
