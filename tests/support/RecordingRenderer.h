#pragma once

#include <cstdint>
#include <vector>

#include "engine/Renderer.h"

// A renderer that keeps the triangles it is handed, for tests that look at what a node draws
// rather than at pixels. With `keep` off it only counts calls (benchmarks: no allocation).
class RecordingRenderer : public engine::Renderer {
public:
    struct Call {
        const engine::Texture2D* texture = nullptr;
        std::vector<engine::Vertex> vertices;
        std::vector<uint16_t> indices;
        engine::BlendFunc blend;
    };

    std::vector<Call> calls;
    bool keep = true;
    long drawCount = 0;

    void beginFrame() override {}
    void endFrame() override {}
    void drawTriangles(const engine::Texture2D* texture, const engine::Vertex* vertices, int vertexCount,
                       const uint16_t* indices, int indexCount, engine::BlendFunc blend) override;
    int createTarget(int, int) override { return 0; }
    void destroyTarget(int) override {}
    void pushTarget(int, const engine::Color4B*) override {}
    void popTarget() override {}
    bool readPixels(int, std::vector<uint8_t>&, int&, int&) override { return false; }
    void forgetTexture(const engine::Texture2D*) override {}
};
