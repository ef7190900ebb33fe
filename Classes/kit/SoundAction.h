#pragma once

#include <string>

#include "engine/Action.h"

// Plays a sound effect when it starts and stops it when it ends or is stopped, so a sound
// longer than the step is cut at the step's end. A step whose node lies under a SoundStepGate
// that has cut its sounds runs its length silently.
class SoundAction : public engine::ActionInterval {
public:
    static SoundAction* create(const std::string& file, float duration);
    bool init(const std::string& file, float duration);

    const std::string& getFileName() const { return file_; }
    unsigned getID() const { return id_; }

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    SoundAction* clone() const override;
    SoundAction* reverse() const override;

private:
    std::string file_;
    unsigned id_ = 0;
};
