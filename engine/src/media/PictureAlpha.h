#pragma once

#include <cstdint>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

// Rows [first, end) of a picture in which every texel is fully opaque.
struct RowRun {
    int first = 0;
    int end = 0;
};

// What a picture's alpha lets a draw leave out or draw without blending: the bounds of its
// texels whose alpha is not zero (columns [x0, x1), rows [y0, y1); empty when all are clear),
// and its long runs of fully opaque rows.
struct PictureAlpha {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width = 0, height = 0;
    std::vector<RowRun> opaqueRuns;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool whole() const { return x0 == 0 && y0 == 0 && x1 == width && y1 == height; }
};

PictureAlpha measurePictureAlpha(const std::vector<uint8_t>& rgba, int width, int height);

// A part of a quad, and whether every pixel it covers is drawn from fully opaque texels.
struct QuadPiece {
    Vertex corners[4];
    bool opaque = false;
};

constexpr int kMaxQuadPieces = 7;

// A sprite's quad (corners 0 1 2 3 around, drawn as triangles 0 1 2 and 0 2 3, texture
// coordinates along its edges) cut to what its picture shows, a texel more around it for
// linear filtering, and, with `findOpaque`, across into bands that sample only opaque rows.
// Meant for blending in which a clear texel leaves the target as it was, and an opaque one
// replaces it. Returns the number of pieces, 0 when nothing shows; a quad it cannot cut comes
// back whole as one piece.
int cutQuad(const Vertex quad[4], const PictureAlpha& alpha, bool findOpaque, QuadPiece pieces[kMaxQuadPieces]);

} // namespace engine
