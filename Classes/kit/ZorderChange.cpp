/*
 * Changes the target's drawing order among its siblings as soon as the action starts, and skips a
 * null target.
 */
#include "kit/ZorderChange.h"

#include "engine/Node.h"

using namespace engine;

ZorderChange* ZorderChange::create(const unsigned& value) {
    return createAutoreleased<ZorderChange>(value);
}

void ZorderChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setLocalZOrder(static_cast<int>(value_));
}
