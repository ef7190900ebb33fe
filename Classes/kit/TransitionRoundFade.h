#pragma once

#include "engine/Math.h"
#include "engine/Transition.h"

// The scene change used everywhere: a picture over both scenes shrinks from 17 times its size
// to its own size, the scenes swap, and it grows back.
class TransitionRoundFade : public engine::TransitionScene {
public:
    static constexpr const char* kPicture = "TransitionRoundFade.png";
    static constexpr float kLargeScale = 17.0f;
    static constexpr float kSmallScale = 1.0f;
    static constexpr int kPictureZOrder = 2;
    static constexpr int kPictureTag = static_cast<int>(0xFADEFADEu);

    static TransitionRoundFade* create(float duration, engine::Scene* scene);
    static TransitionRoundFade* create(float duration, engine::Scene* scene, const engine::Color3B& color);

    virtual bool initWithDuration(float duration, engine::Scene* scene, const engine::Color3B& color);
    virtual bool initWithDuration(float duration, engine::Scene* scene);

    void onEnter() override;
    void onExit() override;

private:
    engine::Color4B color_{0, 0, 0, 0};
};
