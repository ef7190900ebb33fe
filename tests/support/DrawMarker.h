#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

// A node that writes its name into a list each time it is drawn.
class DrawMarker : public engine::Node {
public:
    static DrawMarker* create(std::vector<std::string>* drawn, const std::string& name);
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;

private:
    std::vector<std::string>* drawn_ = nullptr;
    std::string name_;
};
