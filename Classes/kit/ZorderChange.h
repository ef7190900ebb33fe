#pragma once

#include "engine/Action.h"

// A step of no length that sets its target's local z-order.
class ZorderChange : public engine::ActionInterval {
public:
    static ZorderChange* create(const unsigned& value);
    bool init(const unsigned& value);

    const unsigned& getFileName() const { return value_; }

    void startWithTarget(engine::Node* target) override;

private:
    unsigned value_ = 0;
};
