/*
 * Starts scale animations on a node and returns at once; the node's action list carries them on.
 * The public recipes choose a target shape and pass it to a shared helper, except the endless
 * jump, which builds its own sequence. Square recipes settle at the separate x and y design
 * scales, circle recipes at their mean on both axes. Targets are absolute, so a node's earlier
 * custom scale is lost. Running actions are not stopped first, so overlapping recipes compete for
 * the same scale.
 */
#include "kit/JellyEffects.h"

#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"   // before Menu.h, which uses SpriteFrame undeclared
#include "engine/Menu.h"
#include "kit/Globals.h"

using namespace engine;

namespace {

struct ScaleStep {
    float x;
    float y;
};

// Each step takes t, so the whole sequence lasts t times the number of steps.
Sequence* scaleSteps(float t, const std::vector<ScaleStep>& steps) {
    std::vector<FiniteTimeAction*> actions;
    for (const ScaleStep& step : steps) actions.push_back(ScaleTo::create(t, step.x, step.y));
    return Sequence::createWithArray(actions);
}

// Here d is a delay before three steps: with t 0.1 and d 0.5 the node settles after 0.8 s.
void bouncing(Node* node, float t, float d, ScaleStep last) {
    if (!node) return;
    const DesignScale s = designScale();
    node->runAction(Sequence::create(DelayTime::create(d),
                                     scaleSteps(t, {{1.2f * s.sx, 0.9f * s.sy}, {0.85f * s.sx, s.sy}, last})));
}

// Here d is the time of the squash to 0.4 of the height, not a delay. EaseBackOut then carries the
// scale a little past the recovery size before it settles.
void smart(Node* node, float t, float d, ScaleStep recovery) {
    if (!node) return;
    const DesignScale s = designScale();
    node->runAction(Sequence::create(ScaleTo::create(d, s.sx, 0.4f * s.sy),
                                     EaseBackOut::create(ScaleTo::create(t, recovery.x, recovery.y))));
}

// Five steps without a delay, so it lasts 5t; the recipes that use it ignore their d.
void shaking(Node* node, float t, ScaleStep first, ScaleStep last) {
    if (!node) return;
    const DesignScale s = designScale();
    node->runAction(scaleSteps(t, {first, {s.sx, 1.2f * s.sy}, {1.2f * s.sx, s.sy}, {s.sx, 1.2f * s.sy}, last}));
}

ScaleStep designed() {
    const DesignScale s = designScale();
    return {s.sx, s.sy};
}

// With a mean of 1.5 and a factor of 1.2, both axes get 1.8.
ScaleStep uniformMean(float factor = 1.0f) {
    const float a = designScale().mean();
    return {factor * a, factor * a};
}

} // namespace

void JellyEffects::BouncingJelly_Square_Menu(MenuItem* item, float t, float d) {
    bouncing(item, t, d, designed());
}

void JellyEffects::BouncingJelly_Square(Sprite* sprite, float t, float d) {
    bouncing(sprite, t, d, designed());
}

void JellyEffects::BouncingJelly_Circle(Sprite* sprite, float t, float d) {
    bouncing(sprite, t, d, uniformMean());
}

void JellyEffects::SmartJelly_Square(Sprite* sprite, float t, float d) {
    smart(sprite, t, d, designed());
}

void JellyEffects::SmartJelly_Circle(Sprite* sprite, float t, float d) {
    smart(sprite, t, d, uniformMean());
}

void JellyEffects::SimpleJelly(Sprite* sprite, float t, float) {
    shaking(sprite, t, {1.2f, 1.2f}, designed());
}

void JellyEffects::ShakingJelly_Square(Sprite* sprite, float t, float) {
    shaking(sprite, t, uniformMean(1.2f), designed());
}

void JellyEffects::ShakingJelly_Circle(Sprite* sprite, float t, float) {
    shaking(sprite, t, uniformMean(1.2f), uniformMean());
}

void JellyEffects::Jumping_Circle(Sprite* sprite, float t, float d) {
    if (!sprite) return;
    const DesignScale s = designScale();
    const float hop = 10 * s.sy;
    auto* left = Spawn::create(JumpBy::create(t, {0, 0}, hop, 1), RotateTo::create(t, -5), ScaleTo::create(t, s.sx, 1.1f * s.sy));
    auto* right = Spawn::create(JumpBy::create(t, {0, 0}, hop, 1), RotateTo::create(t, 5), ScaleTo::create(t, 1.1f * s.sx, s.sy));
    // One round lasts d plus 2t and repeats until the sprite's actions are stopped. The jumps have
    // no net movement, so the position does not drift, but the sprite rests through d still tilted
    // at 5 degrees after the first round.
    sprite->runAction(RepeatForever::create(Sequence::create(DelayTime::create(d), left, right)));
}
