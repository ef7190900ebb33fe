#pragma once

#include "engine/Node.h"

namespace engine {

// The root of a running tree. It has the window's content size and scales about its centre.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    bool isScene() const override { return true; }

protected:
    bool scalesAboutCentre() const override { return true; }
};

} // namespace engine
