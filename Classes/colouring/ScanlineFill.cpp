#include "colouring/ScanlineFill.h"

#include <algorithm>
#include <bit>
#include <cstring>

using engine::Color4B;

namespace {

static_assert(std::endian::native == std::endian::little, "pixels and marks are read as little-endian words");
static_assert((CanvasPlanes::kMaxWidth >> ScanlineFill::kMarkBlockShift) < 32, "a row's mark blocks fit in one word");

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr Color4B kErased{255, 255, 255, 0};

// A point's mark during one fill. One bit each, so that eight marks are tested in one word.
constexpr uint8_t kClosed = 0;    // not the seed's colour
constexpr uint8_t kOpen = 1;      // the seed's colour, not reached yet
constexpr uint8_t kMarked = 2;    // visited, colour not written yet
constexpr uint8_t kPainted = 4;   // visited and painted
constexpr uint64_t kEveryByte = 0x0101010101010101ull;

// Seeds this dark are lines.
constexpr int kLineLevel = 9;
// A row with more runs than this is painted in one pass over all its points, which costs less
// than finding each run.
constexpr uint32_t kDenseRow = 48;
// The loops that vectorise work in blocks of a fixed count.
constexpr int kBlock = 16;

uint32_t rgbBits(Color4B c) { return std::bit_cast<uint32_t>(c) & kRgbMask; }
bool isLine(Color4B c) { return c.r <= kLineLevel && c.g <= kLineLevel && c.b <= kLineLevel; }

uint32_t load4(const Color4B* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store4(Color4B* p, uint32_t v) { std::memcpy(static_cast<void*>(p), &v, sizeof v); }

uint64_t load8(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

void store8(uint8_t* p, uint64_t word) { std::memcpy(p, &word, sizeof word); }

// Marks are read eight at a time, from words that may reach past the row: the margins around a
// row (CanvasPlanes::kMarkMargin) hold closed marks, so a walk stops at the row's ends.

// The bytes at positions n and above of a word, n from 0 to 8, as one bit per byte.
uint64_t bytesFrom(int n) { return n >= 8 ? 0 : kEveryByte << (8 * n); }
// The bytes below position n.
uint64_t bytesBelow(int n) { return kEveryByte & ~bytesFrom(n); }

// One bit per byte: the marks from `at` on that have kBit (or, with kSet false, lack it).
template <uint8_t kBit, bool kSet>
[[gnu::always_inline]] inline uint64_t marksWith(const uint8_t* marks, int at) {
    const uint64_t bits = load8(marks + at) >> std::countr_zero(kBit);
    return (kSet ? bits : ~bits) & kEveryByte;
}

// The first point in [x, end] whose mark has kBit (or lacks it), or end + 1.
template <uint8_t kBit, bool kSet = true>
[[gnu::always_inline]] inline int findMark(const uint8_t* marks, int x, int end) {
    while (x + 32 <= end + 1 && !(marksWith<kBit, kSet>(marks, x) | marksWith<kBit, kSet>(marks, x + 8) |
                                  marksWith<kBit, kSet>(marks, x + 16) | marksWith<kBit, kSet>(marks, x + 24)))
        x += 32;
    for (; x <= end; x += 8) {
        const uint64_t hits = marksWith<kBit, kSet>(marks, x) & bytesBelow(end + 1 - x);
        if (hits) return x + std::countr_zero(hits) / 8;
    }
    return end + 1;
}


[[gnu::always_inline]] inline void setMarks(uint8_t* marks, int left, int right, uint8_t mark) {
    const int n = right - left + 1;
    if (n > 8) {
        std::memset(marks + left, mark, static_cast<size_t>(n));
        return;
    }
    const uint64_t keep = ~(bytesBelow(n) * 0xFF);
    store8(marks + left, (load8(marks + left) & keep) | (kEveryByte * mark & ~keep));
}

// Marks points [from, to) of a row from the seed colour.
void markSpan(const Color4B* __restrict row, uint8_t* __restrict marks, int from, int to, uint32_t seedRgb) {
    auto markOf = [seedRgb](const Color4B* pixel) { return (load4(pixel) & kRgbMask) == seedRgb ? kOpen : kClosed; };
    int x = from;
    for (; x + kBlock <= to; x += kBlock)
        for (int i = 0; i < kBlock; ++i) marks[x + i] = markOf(row + x + i);
    for (; x < to; ++x) marks[x] = markOf(row + x);
}

// The mark blocks that points from to to (both in the row) fall in, as bits.
uint32_t blocksOf(int from, int to) {
    const int first = from >> ScanlineFill::kMarkBlockShift, last = to >> ScanlineFill::kMarkBlockShift;
    return ((2u << last) - 1) & ~((1u << first) - 1);
}

// The paint takes its alpha from the pattern's red: 255 where there is no pattern.
uint32_t shadedPaint(const Color4B* pattern, uint32_t rgb) { return rgb | ((255u - (load4(pattern) & 0xFFu)) << 24); }

template <bool kShaded>
void paintSpan(Color4B* __restrict current, Color4B* __restrict layer, const Color4B* __restrict pattern, int n,
               uint32_t paintBits) {
    int i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int k = 0; k < kBlock; ++k) {
            const uint32_t paint = kShaded ? shadedPaint(pattern + i + k, paintBits) : paintBits;
            store4(current + i + k, paint);
            store4(layer + i + k, paint);
        }
    }
    for (; i < n; ++i) {
        const uint32_t paint = kShaded ? shadedPaint(pattern + i, paintBits) : paintBits;
        store4(current + i, paint);
        store4(layer + i, paint);
    }
}

// Paints the marked points of a whole row, choosing by masks rather than branches so that the
// loop vectorises.
template <bool kShaded>
void paintMarkedRow(Color4B* __restrict current, Color4B* __restrict layer, const Color4B* __restrict pattern,
                    uint8_t* __restrict marks, int width, uint32_t paintBits) {
    int x = 0;
    for (; x + kBlock <= width; x += kBlock) {
        for (int k = 0; k < kBlock; ++k) {
            const uint8_t mark = marks[x + k];
            const uint32_t take = 0u - static_cast<uint32_t>(mark == kMarked);
            const uint32_t paint = (kShaded ? shadedPaint(pattern + x + k, paintBits) : paintBits) & take;
            store4(current + x + k, paint | (load4(current + x + k) & ~take));
            store4(layer + x + k, paint | (load4(layer + x + k) & ~take));
            marks[x + k] = static_cast<uint8_t>(mark ^ ((mark ^ kPainted) & take));
        }
    }
    for (; x < width; ++x) {
        if (marks[x] != kMarked) continue;
        paintSpan<kShaded>(current + x, layer + x, pattern + x, 1, paintBits);
        marks[x] = kPainted;
    }
}

} // namespace

bool ScanlineFill::setPage(CanvasPlanes* planes, Color4B* layer, int width, int height) {
    clearPage();
    if (!planes || !layer || width <= 0 || height <= 0 || width > CanvasPlanes::kMaxWidth ||
        height > CanvasPlanes::kMaxHeight)
        return false;
    if (!initStack(stack_, static_cast<size_t>(width) * height)) return false;
    planes_ = planes;
    layer_ = layer;
    width_ = width;
    height_ = height;
    prepareFill();
    return true;
}

void ScanlineFill::clearPage() {
    freeStack(stack_);
    planes_ = nullptr;
    layer_ = nullptr;
    width_ = 0;
    height_ = 0;
}

bool ScanlineFill::checkPixel(Color4B colour, Color4B seed) { return rgbBits(colour) == rgbBits(seed); }

bool ScanlineFill::isVisited(int x, int y) const {
    if (!planes_ || x < 0 || x >= width_ || y < 0 || y >= height_ || !(blocksMarked_[y] & blocksOf(x, x))) return false;
    return (planes_->marksRow(y)[x] & (kMarked | kPainted)) != 0;
}

bool ScanlineFill::floodFillTexture(int x, int y, Color4B fillColour, bool eraser) {
    if (!planes_ || x < 0 || x >= width_ || y < 0 || y >= height_) return false;
    seed_ = planes_->current(x, y);
    fill_ = fillColour;
    if (isLine(seed_) || checkPixel(seed_, fill_)) return false;
    eraser_ = eraser;
    seedRgb_ = rgbBits(seed_);
    prepareFill();
    int left = 0;
    uint8_t* marks = planes_->marksRow(y);
    ensureMarked(marks, y, x, x);
    markRun(marks, x, y, left);
    paintMarked();
    return true;
}

void ScanlineFill::prepareFill() {
    resetStack(stack_);
    blocksMarked_.fill(0);
    rowRuns_.fill(0);
}

[[gnu::always_inline]] inline void ScanlineFill::ensureMarked(uint8_t* marks, int y, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, width_ - 1);
    if (from > to) return;
    uint32_t wanted = blocksOf(from, to) & ~blocksMarked_[y];
    if (!wanted) return;
    if (!blocksMarked_[y]) {
        store8(marks - CanvasPlanes::kMarkMargin, kClosed * kEveryByte);
        store8(marks + width_, kClosed * kEveryByte);
    }
    blocksMarked_[y] |= wanted;
    const Color4B* row = planes_->currentRow(y);
    while (wanted) {
        // Neighbouring blocks are marked in one pass.
        const int first = std::countr_zero(wanted);
        const int count = std::countr_one(wanted >> first);
        wanted &= ~(((1u << count) - 1) << first);
        markSpan(row, marks, first << kMarkBlockShift, std::min(width_, (first + count) << kMarkBlockShift), seedRgb_);
    }
}

// The last point of the open stretch that goes right from x (x itself counts as open).
[[gnu::always_inline]] inline int ScanlineFill::openRightEnd(uint8_t* marks, int y, int x) {
    for (;;) {
        ensureMarked(marks, y, x + 1, x + 8);
        const uint64_t stops = marksWith<kOpen, false>(marks, x + 1);
        if (stops) return x + std::countr_zero(stops) / 8;
        x += 8;
    }
}

// The first point of the open stretch that goes left from x.
[[gnu::always_inline]] inline int ScanlineFill::openLeftEnd(uint8_t* marks, int y, int x) {
    for (;;) {
        // Bytes x - 8 to x - 1.
        ensureMarked(marks, y, x - 8, x - 1);
        const uint64_t stops = marksWith<kOpen, false>(marks, x - 8);
        if (stops) return x - std::countl_zero(stops) / 8;
        x -= 8;
    }
}

[[gnu::always_inline]] inline int ScanlineFill::markRun(uint8_t* marks, int x, int y, int& left) {
    left = openLeftEnd(marks, y, x);
    const int right = openRightEnd(marks, y, x);
    setMarks(marks, left, right, kMarked);
    ++rowRuns_[y];
    pushRange(stack_, makeFillRange(left, right, y));
    return right;
}

int ScanlineFill::linearFillFromX(int x, int y, Color4B colour) {
    if (!planes_ || x < 0 || x >= width_ || y < 0 || y >= height_) return x;
    uint8_t* marks = planes_->marksRow(y);
    ensureMarked(marks, y, x, x);
    int left = 0;
    const int right = markRun(marks, x, y, left);
    paintRun(y, left, right, colour);
    setMarks(marks, left, right, kPainted);
    return right;
}

[[gnu::always_inline]] inline void ScanlineFill::scanRow(int y, int from, int to) {
    uint8_t* marks = planes_->marksRow(y);
    ensureMarked(marks, y, from, to);
    int left = 0;
    for (int x = from; x <= to; x += 8) {
        // Long stretches with nothing open, such as the row a run was found from, go by fast.
        while (x + 32 <= to + 1 && !(marksWith<kOpen, true>(marks, x) | marksWith<kOpen, true>(marks, x + 8) |
                                     marksWith<kOpen, true>(marks, x + 16) | marksWith<kOpen, true>(marks, x + 24)))
            x += 32;
        if (x > to) return;
        // A run closes its own points and none other, so the word need not be read again: a
        // read straight after the run's marks were written would wait for those writes.
        for (uint64_t open = marksWith<kOpen, true>(marks, x) & bytesBelow(to + 1 - x); open;) {
            const int right = markRun(marks, x + std::countr_zero(open) / 8, y, left);
            open &= bytesFrom(right + 1 - x);
        }
    }
}

void ScanlineFill::drain() {
    if (!planes_) return;
    while (!checkStack(stack_)) {
        const FillRange run = popRange(stack_);
        if (run.y > 0) scanRow(run.y - 1, run.startX, run.endX);
        if (run.y + 1 < height_) scanRow(run.y + 1, run.startX, run.endX);
    }
    paintMarked();
}

void ScanlineFill::paintMarked() {
    const int width = width_;
    for (int y = 0; y < height_; ++y) {
        // Only this fill's marks are kMarked: every fill paints all of its own before it ends,
        // so the points between its marked blocks, whatever they hold, are never kMarked.
        const uint32_t blocks = blocksMarked_[y];
        if (!blocks) continue;
        const int from = std::countr_zero(blocks) << kMarkBlockShift;
        const int to = std::min(width, (32 - std::countl_zero(blocks)) << kMarkBlockShift) - 1;
        uint8_t* marks = planes_->marksRow(y);
        if (rowRuns_[y] > kDenseRow) {
            Color4B* current = planes_->currentRow(y) + from;
            Color4B* layer = layer_ + static_cast<ptrdiff_t>(y) * width + from;
            const int n = to - from + 1;
            if (!eraser_ && planes_->patternShades(y))
                paintMarkedRow<true>(current, layer, planes_->patternRow(y) + from, marks + from, n, rgbBits(fill_));
            else
                paintMarkedRow<false>(current, layer, nullptr, marks + from, n, eraser_ ? std::bit_cast<uint32_t>(kErased) : rgbBits(fill_) | kOpaque);
            continue;
        }
        for (int x = findMark<kMarked>(marks, from, to); x <= to; x = findMark<kMarked>(marks, x, to)) {
            const int end = findMark<kMarked, false>(marks, x, to) - 1;
            paintRun(y, x, end, fill_);
            setMarks(marks, x, end, kPainted);
            x = end + 1;
        }
    }
}

void ScanlineFill::paintRun(int y, int left, int right, Color4B colour) {
    Color4B* current = planes_->currentRow(y) + left;
    Color4B* layer = layer_ + static_cast<ptrdiff_t>(y) * width_ + left;
    const int n = right - left + 1;
    if (eraser_)
        paintSpan<false>(current, layer, nullptr, n, std::bit_cast<uint32_t>(kErased));
    else if (planes_->patternShades(y))
        paintSpan<true>(current, layer, planes_->patternRow(y) + left, n, rgbBits(colour));
    else
        paintSpan<false>(current, layer, nullptr, n, rgbBits(colour) | kOpaque);
}

int ScanlineFill::examineRuns(int maxRuns) {
    if (!planes_) return 0;
    int popped = 0;
    while (popped < maxRuns && !checkStack(stack_)) {
        const FillRange run = popRange(stack_);
        ++popped;
        for (int x = run.startX; x <= run.endX; ++x) {
            // Looked at, never painted: this step has no effect on the page.
            if (run.y > 0) (void)checkPixel(planes_->current(x, run.y - 1), seed_);
            if (run.y + 1 < height_) (void)checkPixel(planes_->current(x, run.y + 1), seed_);
        }
    }
    return popped;
}
