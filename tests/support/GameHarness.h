#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Host.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {
class Scene;
}

// Drives the engine the way the host does: fixed 1/60 s ticks, touches in design points,
// the back key. Each test gets a fresh director with the process's headless renderer, its
// ticks undrawn unless the test asks (drawing is most of what a tick costs), a seeded random
// source, the audio engine on the silent backend with its state and history cleared, a host
// with nothing registered that records every call, the asset pack on the search paths and a
// fresh writable folder of its own.
class GameHarness {
public:
    static constexpr double kTick = 1.0 / 60.0;
    static constexpr double kDragSeconds = 0.25;

    explicit GameHarness(uint64_t seed = 1);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Whole ticks: advance(1.0) is 60 ticks.
    void advance(double seconds);
    void ticks(int count);
    // A tick draws only when asked to: a test that reads what is drawn (pixels, read-back, a
    // renderer's counts or calls) draws the frames it reads. Undrawn ticks run without a
    // renderer, so a render texture made in one of them has no target. Between ticks the
    // director keeps the renderer the test chose (the headless one unless it set another).
    // One tick in `interval` is drawn, counting from the next tick; 0 (the default) draws none.
    void drawEvery(int interval) {
        drawInterval_ = interval;
        ticked_ = 0;
    }
    // The next `count` ticks are drawn, whatever drawEvery says.
    void drawNextFrames(int count) { drawLeft_ = count; }

    // Inside a tick: its number, counting from 1 after the harness reset the director.
    static uint64_t currentTick();

    // Design points (y up), delivered as surface pixels (y down) through the exact fit.
    void touchDown(engine::Vec2 design);
    void touchMove(engine::Vec2 design);
    void touchUp(engine::Vec2 design);
    void tap(engine::Vec2 design);
    // A tap on the centre of the node's bounding box, where a finger lands on it.
    void tapNode(const engine::Node* node);
    // Down at `from`, one move per tick along the line, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds = kDragSeconds);
    void backKey();

    // Runs `scene` (a new empty one when null) as the first scene and returns it.
    engine::Scene* runScene(engine::Scene* scene = nullptr);
    engine::Scene* runningScene() const;
    // The running scene's first child: the screen's own layer, null while none runs (or while a
    // transition holds the stage).
    static engine::Node* runningLayer();
    // What the game played and asked of the host; tests may register host handlers.
    engine::AudioEngine& audio() const { return *engine::AudioEngine::getInstance(); }
    engine::Host& host() const { return engine::Host::instance(); }
    const std::vector<engine::HostCall>& hostCalls() const { return host().getCalls(); }
    // The last drawn frame as a PNG file; false (logged) when it could not be written.
    bool saveFrame(const std::string& path) const;
    const std::string& writablePath() const { return writable_.path(); }

    // Starts the game as the host does: the start-up hook, the surface size, the launch step.
    // The stored settings stay in this harness's writable folder, so a second call is a
    // second launch of the same installation.
    void startGame(engine::Size surface = {1024, 768});
    // The app leaving and returning to the screen.
    void background();
    void foreground();

    const LogCapture& log() const { return log_; }
    LogCapture& log() { return log_; }

private:
    static int ticksFor(double seconds);
    static constexpr int kTouchId = 0;
    LogCapture log_;
    TempDir writable_;
    bool drawsNextTick();
    int drawInterval_ = 0;
    long ticked_ = 0;
    int drawLeft_ = 0;
};

// The centre of a node's bounding box in design points of the screen.
engine::Vec2 centreOf(const engine::Node* node);

// True while the engine hands touches to the screens: a screen's input lock is off.
inline bool dispatchOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

// The running screen's layer when it is a T.
template <class T>
T* runningLayer() {
    return dynamic_cast<T*>(GameHarness::runningLayer());
}

// Ticks until a T runs (at most `seconds`); null when none came.
template <class T>
T* waitFor(GameHarness& game, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / GameHarness::kTick) && !runningLayer<T>(); ++i) game.ticks(1);
    return runningLayer<T>();
}
