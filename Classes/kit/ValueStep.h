#pragma once

#include "engine/Action.h"

// A step of no length that carries one value for its target; TagChange and ZorderChange say
// which property it sets.
class ValueStep : public engine::ActionInterval {
public:
    bool init(const unsigned& value) {
        value_ = value;
        return initWithDuration(0);
    }
    const unsigned& getFileName() const { return value_; }

protected:
    unsigned value_ = 0;
};
