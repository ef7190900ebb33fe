#include "kit/TagChange.h"

#include "engine/Node.h"

using namespace engine;

TagChange* TagChange::create(const unsigned& value) {
    return createAutoreleased<TagChange>(value);
}

bool TagChange::init(const unsigned& value) {
    initWithDuration(0);
    value_ = value;
    return true;
}

void TagChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setTag(static_cast<int>(value_));
}
