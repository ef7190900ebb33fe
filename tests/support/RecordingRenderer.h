#pragma once

#include <cstdint>
#include <vector>

#include "CountingRenderer.h"

// A renderer that keeps the triangles it is handed, for tests that look at what a node draws
// rather than at pixels. With `keep` off it only counts calls (benchmarks: no allocation).
class RecordingRenderer : public CountingRenderer {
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

    void drawTriangles(const engine::Texture2D* texture, const engine::Vertex* vertices, int vertexCount,
                       const uint16_t* indices, int indexCount, engine::BlendFunc blend) override;
};
