#pragma once

#include <optional>

#include "engine/Renderer.h"

// A renderer that draws nothing and counts frames: enough to drive Node::visit in tests that
// check what is drawn and in which order, not how it looks.
class CountingRenderer : public engine::Renderer {
public:
    void beginFrame() override { ++frames; }
    void endFrame() override {}
    void drawTriangles(const engine::Texture2D*, const engine::Vertex*, int, const uint16_t*, int,
                       engine::BlendFunc) override {}
    int createTarget(int, int) override { return 0; }
    void destroyTarget(int) override {}
    void pushTarget(int, const engine::Color4B*) override {}
    void popTarget() override {}
    bool readPixels(int, std::vector<uint8_t>&, int&, int&) override { return false; }
    void forgetTexture(const engine::Texture2D*) override {}
    std::optional<engine::Rect> viewBounds() const override { return view; }

    int frames = 0;
    // None: every draw reaches the renderer, wherever it is.
    std::optional<engine::Rect> view;
};
