#pragma once

#include "kit/ValueStep.h"

// A step of no length that sets its target's local z-order.
class ZorderChange : public ValueStep {
public:
    static ZorderChange* create(const unsigned& value);
    void startWithTarget(engine::Node* target) override;
};
