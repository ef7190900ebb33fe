/*
 * Builds a timed action that does its work at the start: startWithTarget gives the target a
 * separate sequence of a delay and a one-frame animation. The forms without a duration use zero,
 * and clone rebuilds the action from file name and duration alone.
 */
#include "kit/ImageChange.h"

#include "engine/Actions.h"
#include "engine/Sprite.h"

using namespace engine;

ImageChange* ImageChange::create(const std::string& file, float duration) {
    return createAutoreleased<ImageChange>(file, duration);
}

ImageChange* ImageChange::create(const std::string& file) {
    return createAutoreleased<ImageChange>(file);
}

bool ImageChange::init(const std::string& file, float duration) {
    const bool ok = initWithDuration(duration);
    file_ = file;
    return ok;
}

bool ImageChange::init(const std::string& file) {
    return init(file, 0);
}

void ImageChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    Animation* animation = Animation::create();
    animation->setDelayPerUnit(kFrameDelay);
    animation->addSpriteFrameWithFile(file_);
    // A picture that cannot be loaded was logged by the frame loader; the target keeps its own.
    if (animation->getFrames().empty()) return;
    // The delay equals this action's own duration, so with 2 s the picture changes 2 s after the
    // start, just as this action runs out.
    target->runAction(Sequence::create(DelayTime::create(getDuration()), Animate::create(animation)));
}

void ImageChange::stop() {
    ActionInterval::stop();
}

ImageChange* ImageChange::clone() const {
    return create(getFileName(), getDuration());
}
