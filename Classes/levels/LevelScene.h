#pragma once

#include <initializer_list>

#include "engine/Event.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "kit/SoundStepGate.h"

namespace engine {
class DelayTime;
class EventListenerKeyboard;
class Scene;
class EventListenerTouchOneByOne;
class ParticleSystemQuad;
class SkeletonAnimation;
class Sprite;
}

class HintAnimation;
class ParticleSetup;
class SettingPanal;

// The shape every level layer shares: the panel and the overlays on top, a touch listener of its
// own, the back key with its two delivery paths, the input lock, the busy rule and the leave to
// the level map. A level fills in its Frame values and its scene; the frame runs the build steps
// around it in their fixed order.
class LevelScene : public engine::Layer, public SoundStepGate {
public:
    // Where the panel goes on wide screens.
    enum class PanelShift { ToLeftEdge, FiftyLeft };

    // How a finished level leaves: the six back-key steps, or effects stopped and a plain fade.
    enum class FinishLeave { BackKeySteps, Navigate };

    // The finish pattern's per-level values.
    struct Finale {
        float fireworksDelay = 0;      // passed to the celebration layer's fireworks
        float popupFade = 0;           // the pop-up background fading in at the finish
        float popupDelay = 0;          // ... after waiting hidden this long, when it is not 0
        float replayPopupFade = 0;     // ... and in the replay state
        FinishLeave leave = FinishLeave::BackKeySteps;
        float leaveFade = 1.5f;
        bool navigateStopsEffects = true;   // the short leave stops every effect, unless a level's
                                            // last lines must play on into the fade
    };

    struct Frame {
        int level = 0;                             // written to which_level; 0 leaves it as it is
        SettingPanal** panelGlobal = nullptr;      // the level's panel global
        PanelShift panelShift = PanelShift::ToLeftEdge;
        ParticleSetup** celebrationGlobal = nullptr;   // null: the celebration layer lives in the member only
        int celebrationZOrder = 1000;
        int hintZOrder = kNoHint;
        int edgeInset = kInsetUnchanged;
        bool layerTouchSwitch = false;             // the layer's own switch; it reaches no handler
        bool (*finishedFlag)() = nullptr;          // the level's finished flag; set at build: replay state
        Finale finale{};
    };

    static constexpr int kNoHint = -1;
    static constexpr int kInsetUnchanged = -1;
    static constexpr int kPanelZOrder = 1001;
    static constexpr float kPanelLeftEdgeX = -30;
    static constexpr float kPanelShift = 50;
    static constexpr float kKeyListenerDelay = 1.0f;
    static constexpr float kKeypadDelay = 2.0f;
    static constexpr float kBackKeyFade = 1.5f;
    static constexpr float kLayerWideScaleX = 0.8f;
    static constexpr engine::Vec2 kFireworksPoint{512, 384};
    // Every direct animation call of a level plays on this track; the custom actions use track 0.
    static constexpr int kAnimationTrack = 1;

    // The level's panel and celebration globals point into this layer: they are cleared with it,
    // unless a newer layer has taken them over.
    ~LevelScene() override;

    bool init() final;
    // Every way out of a level (the back key, its own leave, the panel's menu button) ends here.
    void onExitTransitionDidStart() override;

    // Called by a leave that has stopped every effect: no sound step of the level starts from
    // here on, whatever node it waits on. A leave whose scene could not be built gives them back.
    void cutSoundSteps();
    void giveSoundsBack();
    bool soundStepsCut() const override { return soundsCut; }

    // The back key: only code 6, and only the first delivery of a press leaves.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Reached only through the frame's own touch listener, after touchLocation is stored.
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Timer targets of the frame.
    void startKeyBack(float dt = 0);
    void EnableKeyBack(float dt = 0);
    void setTouchOn(float dt = 0);

    const engine::Vec2& getTouchLocation() const { return touchLocation; }
    bool isLeaving() const { return leaving; }
    bool wasFinishedAtBuild() const { return finishedAtBuild; }
    HintAnimation* getHintLayer() const { return hintLayer; }
    ParticleSetup* getCelebration() const { return celebration; }
    SettingPanal* getPanel() const { return panel; }
    engine::EventListenerKeyboard* getKeyListener() const { return keyListener; }

    // The busy rule: a node is busy while it runs any action.
    static bool isBusy(const engine::Node* node);
    // A plain delay that marks the node busy for that long.
    static void holdBusy(engine::Node* node, float seconds);
    // The sum of the lengths of the named animations (0 for a name the skeleton lacks).
    static float animationsLength(engine::SkeletonAnimation* skeleton, std::initializer_list<const char*> names);
    // A plain delay and then a tag change: the tag marks a state that ends after the delay.
    static void tagAfter(engine::Node* node, float seconds, unsigned tag);

protected:
    explicit LevelScene(const Frame& frame) : frame(frame) {}

    // Build steps of the level itself: scenery, characters and timers; then either its intro or,
    // when the finished flag was set at build, its replay state.
    virtual void buildScene() = 0;
    virtual void buildIntro() {}
    virtual void buildReplayState() {}
    // The wide-screen rule: the layer is squeezed to 0.8 by the frame; the level widens its
    // full-screen pictures here.
    virtual void widenPictures() {}
    // The node whose actions the back key stops besides the layer's own.
    virtual engine::Node* backKeyNode() const = 0;
    // Sounds that repeat as actions on the level's nodes. The outgoing scene keeps running
    // through the whole fade, so they are ended as it starts, lest they go on over the map.
    virtual void endSoundLoops() {}

    // Cancels one of the level's timers when it is pending; finding none pending is the usual
    // case, not a fault worth a log line.
    template <class T>
    void cancelPending(void (T::*selector)(float)) {
        if (isScheduled(selector)) unschedule(selector);
    }

    // Input lock: event dispatch off and the unlock scheduled for the lock's length.
    void lockInput(float seconds);
    void scheduleUnlock(float seconds);
    // The same lock, but an unlock already pending is cancelled first, so input returns after
    // exactly `seconds` (a pending timer scheduled again would keep its old time).
    void relockInput(float seconds);
    // A plain delay inside a level's sequences.
    static engine::DelayTime* wait(float seconds);
    // Event dispatch off with no unlock of its own: a later step of the level unlocks, or the
    // level leaves and the next scene's entering transition switches input back on.
    static void switchInputOff();
    // A one-shot timer run once after `delay` from now, whether or not it was pending.
    template <class T>
    void rescheduleOnce(void (T::*timer)(float), float delay) {
        cancelPending(timer);
        scheduleOnce(timer, delay);
    }
    // Ends every timer of the layer, as a step that is not a leave does, but arms a pending
    // unlock again for the time it had left, so input always comes back.
    void stopTimersKeepingUnlock();
    // The six leave steps of the back key, fading to the level map. One leave per level: any
    // later request, or one while another scene change is pending, does nothing.
    void leaveToMap(float fade);
    // The short leave of a finished level: effects stopped, timers ended, fade to the map.
    void navigateToMap(float fade);

    // A leave to another level scene (level 2 and its sub-scenes hand the scene to each other).
    // Every such leave ends the layer's timers, its keypad handling and input before the next
    // scene is built, so nothing of the leaving layer switches input back on during the fade;
    // `cuts` says what it stops besides.
    using SceneFactory = engine::Scene* (*)();
    enum class LeaveCuts { Nothing, LayerActionsAndEffects, Everything };
    void leaveToScene(SceneFactory next, float fade, LeaveCuts cuts);

    // The finish pattern's pieces, with the level's Finale values. The level runs them in its
    // own order and sets its own flags.
    void startFireworks();
    void startFireworks(float delay);   // when the delay is known only at the finish
    void fadeInPopup(engine::Sprite* popup) const;
    void fadeInReplayPopup(engine::Sprite* popup) const;
    void leaveFinished();

    // Scene building that tolerates a missing file: the node is then left out (null).
    engine::Sprite* addPicture(engine::Node* parent, const char* file, engine::Vec2 position, engine::Vec2 scale,
                               int z = 0);
    engine::ParticleSystemQuad* addParticles(engine::Node* parent, const char* file, engine::Vec2 position,
                                             engine::Vec2 scale, int z, bool running);
    static void widenX(engine::Node* node, float factor);
    // Shows the whole of another picture on the sprite at once; a missing file leaves it as it is.
    static void setPicture(engine::Sprite* sprite, const char* file);

    // Small pieces every level uses. Effects play once at pitch 1, pan 0, gain 1; a looped one
    // plays until its id is stopped. An id of kNoSound (nothing played yet, or a file missing)
    // is never sent to the audio engine to stop.
    static constexpr unsigned kNoSound = 0;
    static unsigned playEffect(const char* file);
    static unsigned playLoopedEffect(const char* file);
    static void stopEffect(unsigned id);
    static engine::Vec2 designScaleVec();
    static engine::Vec2 scaled(engine::Vec2 scale, float factor);
    static void restartParticles(engine::ParticleSystemQuad* particles);
    static void stopParticles(engine::ParticleSystemQuad* particles);

    engine::Vec2 touchLocation;
    engine::EventListenerKeyboard* keyListener = nullptr;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    SettingPanal* panel = nullptr;
    ParticleSetup* celebration = nullptr;
    HintAnimation* hintLayer = nullptr;

private:
    void buildFrameHead();
    void buildFrameTail();
    void addTouchListener();
    void storeTouch(engine::Touch* touch);
    bool claimLeave();
    void fadeTo(SceneFactory next, float fade);
    void endLevelTimers();
    void endLevelTimersAndSounds();

    static double schedulerTime();

    const Frame frame;
    bool finishedAtBuild = false;
    bool leaving = false;
    bool soundsCut = false;
    double unlockDue = 0;   // scheduler time at which the pending unlock fires
};
