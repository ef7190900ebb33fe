#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/Math.h"

// The canvas' per-point state, one plane per kind, each stored row by row with a fixed row
// length so that a step along a row stays in the cache. Allocated once, with the canvas.
class CanvasPlanes {
public:
    static constexpr int kMaxWidth = 1250;
    static constexpr int kMaxHeight = 770;
    static constexpr size_t kPoints = static_cast<size_t>(kMaxWidth) * kMaxHeight;

    // Every plane zeroed; false when the memory cannot be had.
    bool allocate();
    bool isAllocated() const { return current_ != nullptr; }

    static constexpr bool contains(int x, int y) { return x >= 0 && x < kMaxWidth && y >= 0 && y < kMaxHeight; }
    static constexpr size_t indexOf(int x, int y) { return static_cast<size_t>(y) * kMaxWidth + x; }

    // What the page shows now.
    engine::Color4B* currentRow(int y) { return current_.get() + indexOf(0, y); }
    engine::Color4B& current(int x, int y) { return current_[indexOf(x, y)]; }
    engine::Color4B current(int x, int y) const { return current_[indexOf(x, y)]; }
    // The page as loaded, for the reset.
    engine::Color4B& initial(int x, int y) { return initial_[indexOf(x, y)]; }
    engine::Color4B initial(int x, int y) const { return initial_[indexOf(x, y)]; }
    // The pattern picture; its red channel shades the paint. A row remembers whether any of its
    // points has red in it, so that painting a row without shading need not read the pattern.
    const engine::Color4B* patternRow(int y) const { return pattern_.get() + indexOf(0, y); }
    engine::Color4B pattern(int x, int y) const { return pattern_[indexOf(x, y)]; }
    void setPattern(int x, int y, engine::Color4B colour) {
        pattern_[indexOf(x, y)] = colour;
        if (colour.r != 0) patternShades_[y] = 1;
    }
    bool patternShades(int y) const { return patternShades_[y] != 0; }
    // The flood fill's mark of each point (ScanlineFill says what they mean). Each row of marks
    // has kMarkMargin spare bytes before and after it, where the fill keeps stops, so that a
    // word read around any point of the row stays inside the plane and ends at the row's ends.
    static constexpr int kMarkMargin = 8;
    static constexpr size_t kMarkStride = kMaxWidth + 2 * kMarkMargin;
    uint8_t* marksRow(int y) { return marks_.get() + kMarkMargin + static_cast<size_t>(y) * kMarkStride; }
    // The stencil picture as read back, over the whole canvas.
    engine::Color4B& stencil(int x, int y) { return stencil_[indexOf(x, y)]; }
    engine::Color4B stencil(int x, int y) const { return stencil_[indexOf(x, y)]; }

private:
    std::array<uint8_t, kMaxHeight> patternShades_{};
    std::unique_ptr<engine::Color4B[]> current_;
    std::unique_ptr<engine::Color4B[]> initial_;
    std::unique_ptr<engine::Color4B[]> pattern_;
    std::unique_ptr<uint8_t[]> marks_;
    std::unique_ptr<engine::Color4B[]> stencil_;
};
