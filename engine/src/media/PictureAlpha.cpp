#include "media/PictureAlpha.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Bilinear sampling reads the texels beside a sample point: a texel of margin keeps every
// pixel that could read another texel on the right side of a cut.
constexpr float kFilterMargin = 1.0f;

// A band of opaque rows shorter than this (unless it is the whole picture), or covering fewer
// pixels, saves less than the two draws it adds (the blending switched off and back on).
constexpr int kMinOpaqueRun = 64;
constexpr float kMinOpaqueBandArea = 256 * 256;

// Bands drawn without blending, at most, per quad: with the blended parts between them they
// stay within kMaxQuadPieces.
constexpr int kMaxOpaqueBands = (kMaxQuadPieces - 1) / 2;

constexpr float kOpen = std::numeric_limits<float>::infinity();

struct Span {
    float first = 0;
    float last = 0;
};

bool sameColour(const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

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

void addPiece(const Vertex quad[4], Span s, Span t, bool opaque, QuadPiece pieces[], int& count) {
    if (t.first >= t.last) return;
    QuadPiece& piece = pieces[count++];
    piece.corners[0] = pointOf(quad, s.first, t.first);
    piece.corners[1] = pointOf(quad, s.last, t.first);
    piece.corners[2] = pointOf(quad, s.last, t.last);
    piece.corners[3] = pointOf(quad, s.first, t.last);
    piece.opaque = opaque;
}

// One mapping from texture to quad covers both triangles when the texture coordinates run
// along the edges (u from corner 0 to 1, v from 0 to 3), the corners make a parallelogram and
// the colour is the same at every corner.
// Twice the area of the triangle 0 1 3: the whole parallelogram's.
float parallelogramArea(const Vertex quad[4]) {
    const Vec2 along = quad[1].position - quad[0].position;
    const Vec2 up = quad[3].position - quad[0].position;
    return std::abs(along.x * up.y - along.y * up.x);
}

bool isCuttable(const Vertex quad[4]) {
    const Vertex &a = quad[0], &b = quad[1], &c = quad[2], &d = quad[3];
    if (a.texCoord.y != b.texCoord.y || a.texCoord.x != d.texCoord.x || c.texCoord.x != b.texCoord.x ||
        c.texCoord.y != d.texCoord.y)
        return false;
    if (!sameColour(a.color, b.color) || !sameColour(a.color, c.color) || !sameColour(a.color, d.color)) return false;
    const Vec2 opposite = b.position + d.position - a.position;
    const float slack = 1e-3f * (1 + std::abs(opposite.x) + std::abs(opposite.y));
    return std::abs(opposite.x - c.position.x) <= slack && std::abs(opposite.y - c.position.y) <= slack;
}

} // namespace

PictureAlpha measurePictureAlpha(const std::vector<uint8_t>& rgba, int width, int height) {
    PictureAlpha alpha;
    alpha.width = width;
    alpha.height = height;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        alpha.x1 = width;   // nothing known: all of it may show, none of it is known opaque
        alpha.y1 = height;
        return alpha;
    }
    // Each bound starts past the far side and closes in on what the rows show.
    alpha.x0 = width;
    alpha.y0 = height;
    int runStart = -1;
    const auto endRun = [&](int end) {
        const bool wholePicture = runStart == 0 && end == height;
        if (runStart >= 0 && (end - runStart >= kMinOpaqueRun || wholePicture)) alpha.opaqueRuns.push_back({runStart, end});
        runStart = -1;
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        int first = 0;
        while (first < width && row[first * 4 + 3] == 0) ++first;
        if (first == width) {
            endRun(y);
            continue;
        }
        int last = width - 1;
        while (row[last * 4 + 3] == 0) --last;
        alpha.x0 = std::min(alpha.x0, first);
        alpha.x1 = std::max(alpha.x1, last + 1);
        alpha.y0 = std::min(alpha.y0, y);
        alpha.y1 = y + 1;
        bool opaque = first == 0 && last == width - 1;
        for (int x = 0; opaque && x < width; ++x) opaque = row[x * 4 + 3] == 255;
        if (!opaque) endRun(y);
        else if (runStart < 0) runStart = y;
    }
    endRun(height);
    // A quad takes only so many bands: the longest runs serve.
    auto& runs = alpha.opaqueRuns;
    if (runs.size() > static_cast<size_t>(kMaxOpaqueBands)) {
        std::sort(runs.begin(), runs.end(), [](RowRun a, RowRun b) { return a.end - a.first > b.end - b.first; });
        runs.resize(kMaxOpaqueBands);
        std::sort(runs.begin(), runs.end(), [](RowRun a, RowRun b) { return a.first < b.first; });
    }
    return alpha;
}

int cutQuad(const Vertex quad[4], const PictureAlpha& alpha, bool findOpaque, QuadPiece pieces[kMaxQuadPieces]) {
    if (alpha.empty()) return 0;
    const bool cuttable = isCuttable(quad);
    const float area = cuttable ? parallelogramArea(quad) : 0;
    if (cuttable && area == 0) return 0;   // scaled to nothing: it covers no pixel
    const bool bands = findOpaque && quad[0].color.a == 255 && !alpha.opaqueRuns.empty() && area >= kMinOpaqueBandArea;
    if ((alpha.whole() && !bands) || !cuttable) {
        std::copy(quad, quad + 4, pieces[0].corners);
        pieces[0].opaque = false;
        return 1;
    }
    const auto texWidth = static_cast<float>(alpha.width);
    const auto texHeight = static_cast<float>(alpha.height);
    const float uFrom = quad[0].texCoord.x * texWidth, uTo = quad[1].texCoord.x * texWidth;
    const float vFrom = quad[0].texCoord.y * texHeight, vTo = quad[3].texCoord.y * texHeight;
    float uLow, uHigh, vLow, vHigh;
    samplesReaching(alpha.x0, alpha.x1, alpha.width, uLow, uHigh);
    samplesReaching(alpha.y0, alpha.y1, alpha.height, vLow, vHigh);
    Span s, t;
    if (!keptSpan(uFrom, uTo, uLow, uHigh, s) || !keptSpan(vFrom, vTo, vLow, vHigh, t)) return 0;

    // The opaque bands across the kept part, in the order t runs.
    Span opaque[kMaxOpaqueBands];
    int bandCount = 0;
    for (const RowRun& run : alpha.opaqueRuns) {
        if (!bands || bandCount == kMaxOpaqueBands) break;
        float low, high;
        samplesWithin(run.first, run.end, alpha.height, low, high);
        Span band;
        if (!keptSpan(vFrom, vTo, low, high, band)) continue;
        band = {std::max(band.first, t.first), std::min(band.last, t.last)};
        if ((band.last - band.first) * (s.last - s.first) * area >= kMinOpaqueBandArea) opaque[bandCount++] = band;
    }
    // Runs come in row order, which is the order of t unless v runs against it.
    if (vTo < vFrom) std::reverse(opaque, opaque + bandCount);
    int count = 0;
    float at = t.first;
    for (int i = 0; i < bandCount; ++i) {
        const Span& band = opaque[i];
        addPiece(quad, s, {at, band.first}, false, pieces, count);
        addPiece(quad, s, band, true, pieces, count);
        at = band.last;
    }
    addPiece(quad, s, {at, t.last}, false, pieces, count);
    if (count == 1 && !pieces[0].opaque && s.first == 0 && s.last == 1 && t.first == 0 && t.last == 1)
        std::copy(quad, quad + 4, pieces[0].corners);   // nothing cut: drawn exactly as asked
    return count;
}

} // namespace engine
