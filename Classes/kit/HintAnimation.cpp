/*
 * Drives two sprites, a hand and a ring, that the layer creates once and reuses for tap and swipe
 * hints. init leaves both transparent and far from the origin; a hint call stops whatever its
 * sprite was doing, sets the pose and starts new actions that then run on their own. The Hide
 * methods end those actions and put the sprite out of sight again. A sprite pointer stays null
 * when its sprite could not be created, and the methods then skip it.
 */
#include "kit/HintAnimation.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/SceneWith.h"

using namespace engine;

namespace {

constexpr const char* kHandPicture = "Indication_Hand.png";
constexpr const char* kRingPicture = "Indication.png";
constexpr int kRingZOrder = 100000;

// Fade in, hold, fade out, rest: 1.5 s a cycle, from whatever opacity the hand has.
RepeatForever* blink() {
    return RepeatForever::create(Sequence::create(FadeTo::create(0.5f, 255), DelayTime::create(0.5f),
                                                  FadeTo::create(0.3f, 0), DelayTime::create(0.2f)));
}

// Returns null when no sprite could be created. Otherwise the sprite starts with zero opacity, so
// it stays unseen until a hint raises it.
Sprite* makeHintSprite(Node* layer, const char* picture) {
    Sprite* sprite = Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setScale(designScale().mean());
    sprite->setPosition(HintAnimation::kBuiltPosition);
    layer->addChild(sprite);
    sprite->setOpacity(0);
    return sprite;
}

float scaled(double factor, float a) {
    return static_cast<float>(factor * a);
}

// A count below zero makes no passes, like a count of zero.
unsigned passes(int count) {
    // Without the clamp, a count of -1 would convert to the largest unsigned value and repeat
    // almost without end.
    return static_cast<unsigned>(std::max(count, 0));
}

} // namespace

HintAnimation* HintAnimation::create() {
    return createAutoreleased<HintAnimation>();
}

Scene* HintAnimation::scene() {
    return sceneWith<HintAnimation>();
}

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    handSprite = makeHintSprite(this, kHandPicture);
    ringSprite = makeHintSprite(this, kRingPicture);
    return true;
}

void HintAnimation::BlinkHint(Vec2 pos) {
    if (!handSprite) return;
    handSprite->stopAllActions();
    handSprite->setRotation(static_cast<float>(hintRotation));
    // A one-way pass may have been stopped between its Hide and its Show, so visibility is
    // restored here.
    handSprite->runAction(Show::create());
    handSprite->setPosition(pos);
    handSprite->runAction(blink());
}

void HintAnimation::BlinkHint(Vec2 pos, float delay) {
    if (!handSprite) return;
    const DesignScale scale = designScale();
    // Zero scale keeps the hand unseen through the delay, although the blink below starts at once.
    // The zero-length ScaleTo then brings it to the design scale in one step.
    handSprite->setScale(0);
    handSprite->stopAllActions();
    handSprite->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0, scale.sx, scale.sy)));
    handSprite->setRotation(static_cast<float>(hintRotation));
    handSprite->runAction(Show::create());
    handSprite->setPosition(pos);
    handSprite->runAction(blink());
}

// Factors of the mean design scale, applied in double precision and rounded to a float.
void HintAnimation::roundHint(Vec2 pos, float delay, const RingScales& factors) {
    if (!ringSprite) return;
    const float a = designScale().mean();
    const float large = scaled(factors.large, a);
    const float small = scaled(factors.small, a);
    ringSprite->setScale(scaled(factors.start, a));
    ringSprite->stopAllActions();
    ringSprite->setLocalZOrder(kRingZOrder);
    // Runs beside the endless pulse below, so a parked ring pulses unseen until this raises its
    // opacity. With a mean of 2 and factors 0.5, 0.4 and 0.1, the ring is set to 1.0 and then
    // pulses between 0.2 and 0.8.
    ringSprite->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(0.01f, 255), ScaleTo::create(0, large)));
    ringSprite->setRotation(static_cast<float>(hintRotation));
    ringSprite->runAction(Show::create());
    ringSprite->setPosition(pos);
    ringSprite->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, small), DelayTime::create(0.01f),
                                                                 ScaleTo::create(0.5f, large), DelayTime::create(0.01f))));
}

void HintAnimation::RoundHint(Vec2 pos, float delay) {
    roundHint(pos, delay, {1.0, 0.8, 0.3});
}

void HintAnimation::RoundHint_small(Vec2 pos, float delay) {
    roundHint(pos, delay, {0.5, 0.4, 0.1});
}

void HintAnimation::park(Sprite* sprite) {
    if (!sprite) return;
    // Stopping comes first because a running fade would raise the opacity again.
    sprite->stopAllActions();
    sprite->setPosition(kParkedPosition);
    sprite->setOpacity(0);
}

void HintAnimation::HideHint() {
    park(handSprite);
    park(ringSprite);
}

void HintAnimation::HideRoundHint() {
    park(ringSprite);
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, int duration) {
    if (!handSprite) return;
    // The same inset shifts both ends, so the path keeps its length: with sx 2, a move from x 10
    // to 60 runs from 110 to 160.
    const float inset = 50 * designScale().sx;
    const Vec2 from(x1 + inset, y1);
    handSprite->stopAllActions();
    handSprite->setRotation(static_cast<float>(hintRotation));
    handSprite->setPosition(from);
    // The hand goes back to the start while hidden, so the jump is not seen. A pass lasts duration
    // plus 0.2 s: three passes of 2 s take 6.6 s after the delay.
    auto* pass = Sequence::create(MoveTo::create(static_cast<float>(duration), {x2 + inset, y2}), Hide::create(),
                                  Place::create(from), DelayTime::create(0.2f), Show::create());
    handSprite->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0),
                                           Repeat::create(pass, passes(count))));
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, int duration) {
    if (!handSprite) return;
    const float time = static_cast<float>(duration);
    handSprite->stopAllActions();
    handSprite->setRotation(static_cast<float>(hintRotation));
    handSprite->setPosition(x1, y1);
    handSprite->setVisible(true);
    // Out and back take duration each, so two passes of 3 s last 12 s and end at the start point.
    auto* pass = Sequence::create(MoveTo::create(time, {x2, y2}), MoveTo::create(time, {x1, y1}));
    handSprite->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0),
                                           Repeat::create(pass, passes(count))));
}
