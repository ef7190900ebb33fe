/*
 * Plays an Animation's frames on a Sprite over the action's time. create retains the animation and
 * the destructor releases it, so update can rely on it.
 */
#include <algorithm>
#include <cmath>

#include "engine/Actions.h"
#include "engine/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* action = new (std::nothrow) Animate();
    if (!action) return nullptr;
    action->initWithDuration(animation->getDuration());
    animation->retain();
    action->animation_ = animation;
    action->autorelease();
    return action;
}

Animate::~Animate() {
    if (animation_) animation_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update of each run sets its frame even if the last run
    // ended on the same one.
    shownFrame_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (frames.empty() || !sprite) return;
    // Frames share the time equally: with 4 of them, t = 0.5 gives floor(2.0) = 2, and t = -0.1
    // gives floor(-0.4) = -1, raised to 0.
    const int count = static_cast<int>(frames.size());
    // Eased time may leave [0, 1]; frames never do.
    const int frame = t >= 1 ? count - 1 : std::clamp(static_cast<int>(std::floor(t * static_cast<float>(count))), 0, count - 1);
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    sprite->setSpriteFrame(frames[static_cast<size_t>(frame)]);
}

} // namespace engine
