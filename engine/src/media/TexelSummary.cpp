#include "media/TexelSummary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Bilinear sampling reads the texels beside a sample point: a texel of margin keeps every
// pixel that could read another texel on the right side of a cut.
constexpr float kFilterMargin = 1.0f;

// A band shorter than this (unless it is the whole picture), or covering fewer pixels, saves
// less than the two draws it adds.
constexpr int kMinRun = 64;
constexpr float kMinBandArea = 256 * 256;

// Bands at most per quad: with the plain parts between them they stay within kMaxQuadPieces.
constexpr int kMaxBands = (kMaxQuadPieces - 1) / 2;

constexpr float kOpen = std::numeric_limits<float>::infinity();

struct Span {
    float first = 0;
    float last = 0;
};

// A span of a quad along t, and what its texels let it be drawn as.
struct Band {
    Span t;
    const RowRun* run = nullptr;   // null for the plain parts
};

bool sameTexel(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 4) == 0; }

// What the driver makes of a picture's colour tinted by a vertex's: each channel's product,
// rounded.
Color4B tinted(Color4B texel, Color4B tint) {
    const auto channel = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    return {channel(texel.r, tint.r), channel(texel.g, tint.g), channel(texel.b, tint.b), channel(texel.a, tint.a)};
}

// The part of 0..1 along an edge whose texel coordinate, going from `from` to `to`, stays
// within [low, high]; false when none does.
bool keptSpan(float from, float to, float low, float high, Span& span) {
    if (from == to) {
        span = {0, 1};
        return from >= low && from <= high;
    }
    const float a = (low - from) / (to - from);
    const float b = (high - from) / (to - from);
    span = {std::max(0.0f, std::min(a, b)), std::min(1.0f, std::max(a, b))};
    return span.first < span.last;
}

// The texel coordinates whose samples read only texels [begin, end): a side at the picture's
// edge stays open, as coordinates past it sample the edge texels.
void samplesWithin(int begin, int end, int size, float& low, float& high) {
    low = begin == 0 ? -kOpen : static_cast<float>(begin) + kFilterMargin;
    high = end == size ? kOpen : static_cast<float>(end) - kFilterMargin;
}

// The texel coordinates whose samples may read texels [begin, end).
void samplesReaching(int begin, int end, int size, float& low, float& high) {
    low = begin == 0 ? -kOpen : static_cast<float>(begin) - kFilterMargin;
    high = end == size ? kOpen : static_cast<float>(end) + kFilterMargin;
}

Vertex pointOf(const Vertex quad[4], float s, float t) {
    const Vec2 along = quad[1].position - quad[0].position;
    const Vec2 up = quad[3].position - quad[0].position;
    const Vec2 alongUv = quad[1].texCoord - quad[0].texCoord;
    const Vec2 upUv = quad[3].texCoord - quad[0].texCoord;
    return {quad[0].position + along * s + up * t, quad[0].color, quad[0].texCoord + alongUv * s + upUv * t};
}

// Whether a band over `run` may be drawn unblended: opaque texels under an opaque tint, where
// the blending asked for is the one an opaque texel replaces the target in.
bool unblended(const RowRun& run, bool findOpaque, Color4B tint) { return run.opaque && findOpaque && tint.a == 255; }

// A band of the quad as a piece; false when it draws nothing (a one-colour band left clear).
bool makePiece(const Vertex quad[4], Span s, const Band& band, bool findOpaque, QuadPiece& piece) {
    piece.corners[0] = pointOf(quad, s.first, band.t.first);
    piece.corners[1] = pointOf(quad, s.last, band.t.first);
    piece.corners[2] = pointOf(quad, s.last, band.t.last);
    piece.corners[3] = pointOf(quad, s.first, band.t.last);
    piece.opaque = band.run && unblended(*band.run, findOpaque, quad[0].color);
    piece.untextured = band.run && band.run->uniform;
    if (!piece.untextured) return true;
    const Color4B colour = tinted(band.run->colour, quad[0].color);
    for (Vertex& corner : piece.corners) corner.color = colour;
    return colour.a > 0;
}

// Twice the area of the triangle 0 1 3: the whole parallelogram's.
float parallelogramArea(const Vertex quad[4]) {
    const Vec2 along = quad[1].position - quad[0].position;
    const Vec2 up = quad[3].position - quad[0].position;
    return std::abs(along.x * up.y - along.y * up.x);
}

// One mapping from texture to quad covers both triangles when the texture coordinates run
// along the edges (u from corner 0 to 1, v from 0 to 3), the corners make a parallelogram and
// the colour is the same at every corner.
bool isCuttable(const Vertex quad[4]) {
    const Vertex &a = quad[0], &b = quad[1], &c = quad[2], &d = quad[3];
    if (a.texCoord.y != b.texCoord.y || a.texCoord.x != d.texCoord.x || c.texCoord.x != b.texCoord.x ||
        c.texCoord.y != d.texCoord.y)
        return false;
    if (a.color != b.color || a.color != c.color || a.color != d.color) return false;
    const Vec2 opposite = b.position + d.position - a.position;
    const float slack = 1e-3f * (1 + std::abs(opposite.x) + std::abs(opposite.y));
    return std::abs(opposite.x - c.position.x) <= slack && std::abs(opposite.y - c.position.y) <= slack;
}

// Whether a band over `run` is worth its draws, and can be drawn other than plainly.
bool serves(const RowRun& run, bool findOpaque, Color4B tint) {
    return run.uniform || unblended(run, findOpaque, tint);
}

// A row's kind: its texels all opaque, all one colour.
struct RowKind {
    bool opaque = true;
    bool uniform = true;

    bool sameAs(const RowKind& other, const uint8_t* row, const uint8_t* otherRow) const {
        return opaque == other.opaque && uniform == other.uniform && (!uniform || sameTexel(row, otherRow));
    }
};

RowKind kindOf(const uint8_t* row, int width) {
    RowKind kind;
    for (int x = 0; x < width && (kind.opaque || kind.uniform); ++x) {
        kind.opaque = kind.opaque && row[x * 4 + 3] == 255;
        kind.uniform = kind.uniform && sameTexel(row, row + x * 4);
    }
    return kind;
}

} // namespace

TexelSummary wholeTexels(int width, int height) {
    TexelSummary texels;
    texels.width = texels.x1 = width;
    texels.height = texels.y1 = height;
    return texels;
}

TexelSummary summariseTexels(const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return wholeTexels(width, height);
    TexelSummary texels;
    texels.width = width;
    texels.height = height;
    const auto rowAt = [&](int y) { return rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; };
    // Each bound starts past the far side and closes in on what the rows show.
    texels.x0 = width;
    texels.y0 = height;
    int runStart = 0;
    RowKind runKind = kindOf(rowAt(0), width);
    const auto endRun = [&](int end) {
        const bool worthIt = end - runStart >= kMinRun || (runStart == 0 && end == height);
        if (!worthIt || !(runKind.opaque || runKind.uniform)) return;
        const uint8_t* texel = rowAt(runStart);
        texels.runs.push_back({runStart, end, runKind.opaque, runKind.uniform, {texel[0], texel[1], texel[2], texel[3]}});
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rowAt(y);
        const RowKind kind = kindOf(row, width);
        if (!kind.sameAs(runKind, row, rowAt(runStart))) {
            endRun(y);
            runStart = y;
            runKind = kind;
        }
        int first = 0;
        while (first < width && row[first * 4 + 3] == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (row[last * 4 + 3] == 0) --last;
        texels.x0 = std::min(texels.x0, first);
        texels.x1 = std::max(texels.x1, last + 1);
        texels.y0 = std::min(texels.y0, y);
        texels.y1 = y + 1;
    }
    endRun(height);
    // A quad takes only so many bands: the longest runs serve.
    auto& runs = texels.runs;
    if (runs.size() > static_cast<size_t>(kMaxBands)) {
        std::sort(runs.begin(), runs.end(), [](const RowRun& a, const RowRun& b) { return a.end - a.first > b.end - b.first; });
        runs.resize(kMaxBands);
        std::sort(runs.begin(), runs.end(), [](const RowRun& a, const RowRun& b) { return a.first < b.first; });
    }
    return texels;
}

int cutQuad(const Vertex quad[4], const TexelSummary& texels, bool findOpaque, QuadPiece pieces[kMaxQuadPieces]) {
    if (texels.empty()) return 0;
    const bool cuttable = isCuttable(quad);
    const float area = cuttable ? parallelogramArea(quad) : 0;
    if (cuttable && area == 0) return 0;   // scaled to nothing: it covers no pixel
    const bool bands = area >= kMinBandArea &&
                       std::any_of(texels.runs.begin(), texels.runs.end(),
                                   [&](const RowRun& run) { return serves(run, findOpaque, quad[0].color); });
    if ((texels.whole() && !bands) || !cuttable) {
        std::copy(quad, quad + 4, pieces[0].corners);
        pieces[0].opaque = pieces[0].untextured = false;
        return 1;
    }
    const auto texWidth = static_cast<float>(texels.width);
    const auto texHeight = static_cast<float>(texels.height);
    const float uFrom = quad[0].texCoord.x * texWidth, uTo = quad[1].texCoord.x * texWidth;
    const float vFrom = quad[0].texCoord.y * texHeight, vTo = quad[3].texCoord.y * texHeight;
    float uLow, uHigh, vLow, vHigh;
    samplesReaching(texels.x0, texels.x1, texels.width, uLow, uHigh);
    samplesReaching(texels.y0, texels.y1, texels.height, vLow, vHigh);
    Span s, t;
    if (!keptSpan(uFrom, uTo, uLow, uHigh, s) || !keptSpan(vFrom, vTo, vLow, vHigh, t)) return 0;

    // The bands across the kept part, in the order t runs.
    Band found[kMaxBands];
    int bandCount = 0;
    for (const RowRun& run : texels.runs) {
        if (!bands || bandCount == kMaxBands) break;
        if (!serves(run, findOpaque, quad[0].color)) continue;
        float low, high;
        samplesWithin(run.first, run.end, texels.height, low, high);
        Span band;
        if (!keptSpan(vFrom, vTo, low, high, band)) continue;
        band = {std::max(band.first, t.first), std::min(band.last, t.last)};
        if ((band.last - band.first) * (s.last - s.first) * area >= kMinBandArea) found[bandCount++] = {band, &run};
    }
    // Runs come in row order, which is the order of t unless v runs against it.
    if (vTo < vFrom) std::reverse(found, found + bandCount);
    int count = 0;
    const auto add = [&](const Band& band) {
        if (band.t.first < band.t.last && makePiece(quad, s, band, findOpaque, pieces[count])) ++count;
    };
    float at = t.first;
    for (int i = 0; i < bandCount; ++i) {
        add({{at, found[i].t.first}, nullptr});
        add(found[i]);
        at = found[i].t.last;
    }
    add({{at, t.last}, nullptr});
    if (count == 1 && bandCount == 0 && s.first == 0 && s.last == 1 && t.first == 0 && t.last == 1)
        std::copy(quad, quad + 4, pieces[0].corners);   // nothing cut: drawn exactly as asked
    return count;
}

} // namespace engine
