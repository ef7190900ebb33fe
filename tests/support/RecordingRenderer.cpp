/*
 * Counts each draw call and copies its triangles while `keep` is on.
 */
#include "RecordingRenderer.h"

void RecordingRenderer::drawTriangles(const engine::Texture2D* texture, const engine::Vertex* vertices,
                                      int vertexCount, const uint16_t* indices, int indexCount,
                                      engine::BlendFunc blend) {
    ++drawCount;
    if (!keep) return;
    // Vertices and indices are copied; the texture stays a bare pointer, owned elsewhere.
    calls.push_back({texture, {vertices, vertices + vertexCount}, {indices, indices + indexCount}, blend});
}
