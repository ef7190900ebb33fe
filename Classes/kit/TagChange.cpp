/*
 * Sets the target's tag at the moment the action starts; with a null target no tag is changed.
 */
#include "kit/TagChange.h"

#include "engine/Node.h"

using namespace engine;

TagChange* TagChange::create(const unsigned& value) {
    return createAutoreleased<TagChange>(value);
}

void TagChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setTag(static_cast<int>(value_));
}
