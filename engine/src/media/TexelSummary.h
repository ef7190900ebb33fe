#pragma once

#include <cstdint>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

// Rows [first, end) of a picture whose texels are all fully opaque, or all one colour, or both.
struct RowRun {
    int first = 0;
    int end = 0;
    bool opaque = false;
    bool uniform = false;
    Color4B colour;   // when uniform
};

// What a picture's texels let a draw leave out, draw without blending or draw without the
// picture: the bounds of its texels whose alpha is not zero (columns [x0, x1), rows [y0, y1);
// empty when all are clear), and its long runs of opaque or one-colour rows.
struct TexelSummary {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width = 0, height = 0;
    std::vector<RowRun> runs;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool whole() const { return x0 == 0 && y0 == 0 && x1 == width && y1 == height; }
};

TexelSummary summariseTexels(const std::vector<uint8_t>& rgba, int width, int height);

// Nothing known of a picture: all of it may show, none of it is known opaque or of one colour.
TexelSummary wholeTexels(int width, int height);

// A part of a quad; whether every pixel it covers is drawn from fully opaque texels; and
// whether it needs no picture, its corners' colour being what the picture would give.
struct QuadPiece {
    Vertex corners[4];
    bool opaque = false;
    bool untextured = false;
};

constexpr int kMaxQuadPieces = 7;

// A quad (corners 0 1 2 3 around, drawn as triangles 0 1 2 and 0 2 3, texture coordinates
// along its edges) cut to what its picture shows, a texel more around it for linear filtering,
// and across into bands that sample only opaque rows (with `findOpaque`) or rows of one colour,
// that colour then folded into the corners'. Meant for blending in which a clear texel leaves
// the target as it was, and an opaque one replaces it. Returns the number of pieces, 0 when
// nothing shows; a quad it cannot cut comes back whole as one piece.
int cutQuad(const Vertex quad[4], const TexelSummary& texels, bool findOpaque, QuadPiece pieces[kMaxQuadPieces]);

} // namespace engine
