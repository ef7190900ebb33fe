#pragma once

#include <array>
#include <cstdint>

// The brush picture as per-column spans of bright rows, measured once and stamped many times.
class BrushShape {
public:
    static constexpr int kMaxColumns = 200;
    // Brighter than this in red, green or blue is part of the brush.
    static constexpr int kBrightLevel = 25;

    // From upright RGBA8888 pixels; columns past kMaxColumns are left out.
    void measure(const uint8_t* rgba, int width, int height);
    void clear() { columns_ = 0; }

    int columns() const { return columns_; }
    // The first bright row of a column, -1 when it has none.
    int firstRow(int column) const { return firstRow_[column]; }
    int rowCount(int column) const { return rowCount_[column]; }

private:
    int columns_ = 0;
    std::array<int, kMaxColumns> firstRow_{};
    std::array<int, kMaxColumns> rowCount_{};
};
