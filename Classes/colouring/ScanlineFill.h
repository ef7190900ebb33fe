#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "colouring/CanvasPlanes.h"
#include "colouring/FillRangeStack.h"
#include "engine/Math.h"

// The tap-to-fill of the colouring canvas: horizontal runs on a stack, a visited mark per point
// and an exact colour test, four-connected. It paints the canvas' current colours and the colour
// layer's pixels (RGBA8888, `width` pixels a row) together; uploading is the caller's.
//
// The walk over the page is the slow part of a fill, so it runs on the one-byte marks alone,
// which stay in the cache where the colour planes do not: the marks of a block of 64 points
// are set from the seed colour the first time the fill reaches the block (open or closed), so
// a narrow area costs its own width and not the page's; a run's points become visited as it is
// found, and the colours of the visited points are written row by row when the walk is done.
// The result is the same as painting each run as it is found.
class ScanlineFill {
public:
    static constexpr int kMarkBlockShift = 6;

    // The page: room for one run per point.
    bool setPage(CanvasPlanes* planes, engine::Color4B* layer, int width, int height);
    void clearPage();
    bool hasPage() const { return planes_ != nullptr; }

    // Takes the seed at (x, y); false (nothing painted) on a line pixel or when the seed already
    // has the fill colour. Otherwise clears the marks and paints the first run.
    bool floodFillTexture(int x, int y, engine::Color4B fillColour, bool eraser);
    // Paints every run still on the stack and the runs they reach.
    void drain();
    // Pops up to `maxRuns` runs and looks at their neighbours without painting; returns the count.
    int examineRuns(int maxRuns);

    // Empties the stack; every point becomes unvisited.
    void prepareFill();
    // Paints the run through (x, y) in `colour` and pushes it; returns its right end.
    int linearFillFromX(int x, int y, engine::Color4B colour);
    // Red, green and blue equal; alpha is not compared.
    static bool checkPixel(engine::Color4B colour, engine::Color4B seed);

    bool isVisited(int x, int y) const;
    engine::Color4B seedColour() const { return seed_; }
    engine::Color4B fillColour() const { return fill_; }
    const FillRangeStack& stack() const { return stack_; }

private:
    // Sets the marks of every block of row y that points from to to reach and that this fill
    // has not marked yet (and, on the row's first, its stops).
    void ensureMarked(uint8_t* marks, int y, int from, int to);
    int openRightEnd(uint8_t* marks, int y, int x);
    int openLeftEnd(uint8_t* marks, int y, int x);
    // Marks the run through (x, y) visited and pushes it; returns its right end, and its left
    // one in `left` (two plain values: a run returned whole is copied through memory, slowly).
    int markRun(uint8_t* marks, int x, int y, int& left);
    void scanRow(int y, int from, int to);
    // Writes the colours of the points marked but not yet painted.
    void paintMarked();
    void paintRun(int y, int left, int right, engine::Color4B colour);

    CanvasPlanes* planes_ = nullptr;
    engine::Color4B* layer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    FillRangeStack stack_;
    std::array<uint32_t, CanvasPlanes::kMaxHeight> blocksMarked_{};   // a bit a block of 64 points
    std::array<uint32_t, CanvasPlanes::kMaxHeight> rowRuns_{};   // runs marked per row
    engine::Color4B seed_{0, 0, 0, 0};
    engine::Color4B fill_{0, 0, 0, 0};
    uint32_t seedRgb_ = 0;
    bool eraser_ = false;
};
