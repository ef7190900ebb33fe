#pragma once

#include "kit/ValueStep.h"

// A step of no length that sets its target's tag (the levels use tags as state marks).
class TagChange : public ValueStep {
public:
    static TagChange* create(const unsigned& value);
    void startWithTarget(engine::Node* target) override;
};
