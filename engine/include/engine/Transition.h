#pragma once

#include "engine/Scene.h"

namespace engine {

// Holds the incoming and outgoing scenes while a scene change plays. On enter it switches
// event dispatch off, tells the outgoing scene its exit transition starts and lets the
// incoming scene enter (hidden until hideOutShowIn). finish() puts the incoming scene in its
// place at the next switch; on exit dispatch comes back on. It draws the outgoing scene, the
// incoming scene, then its own children.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }

    void hideOutShowIn();
    void finish();

protected:
    Scene* inScene_ = nullptr;    // retained
    Scene* outScene_ = nullptr;   // retained
    float duration_ = 0;

private:
    friend class Director;
    // The director hands over the scene that was running when the transition starts.
    void setOutScene(Scene* scene);
    bool finishRequested_ = false;
};

} // namespace engine
