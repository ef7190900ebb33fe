#pragma once

// A node that can close its subtree to sound steps: once a level's leave has stopped its
// effects, a step still pending on any of its nodes (a cry, a voice line) must not start a new
// one over the next screen.
class SoundStepGate {
public:
    virtual bool soundStepsCut() const = 0;

protected:
    ~SoundStepGate() = default;
};
