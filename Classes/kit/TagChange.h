#pragma once

#include "engine/Action.h"

// A step of no length that sets its target's tag (the levels use tags as state marks).
class TagChange : public engine::ActionInterval {
public:
    static TagChange* create(const unsigned& value);
    bool init(const unsigned& value);

    const unsigned& getFileName() const { return value_; }

    void startWithTarget(engine::Node* target) override;

private:
    unsigned value_ = 0;
};
