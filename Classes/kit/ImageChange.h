#pragma once

#include <string>

#include "engine/Action.h"

// Swaps its target's picture once its own duration has passed. The swap runs on the target's
// own action list, so stopping the enclosing sequence does not cancel it.
class ImageChange : public engine::ActionInterval {
public:
    static ImageChange* create(const std::string& file, float duration);
    static ImageChange* create(const std::string& file);
    bool init(const std::string& file, float duration);
    bool init(const std::string& file);

    const std::string& getFileName() const { return file_; }

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    ImageChange* clone() const override;

    static constexpr float kFrameDelay = 0.1f;

private:
    std::string file_;
};
