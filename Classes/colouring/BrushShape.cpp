/*
 * Reduces an RGBA picture to the first bright row and the number of bright rows of each column,
 * clearing the old result first so that bad input leaves no columns.
 */
#include "colouring/BrushShape.h"

#include <algorithm>
#include <cstddef>

#include "engine/Log.h"

namespace {

bool isBright(const uint8_t* pixel) {
    return pixel[0] > BrushShape::kBrightLevel || pixel[1] > BrushShape::kBrightLevel ||
           pixel[2] > BrushShape::kBrightLevel;
}

} // namespace

void BrushShape::measure(const uint8_t* rgba, int width, int height) {
    clear();
    if (!rgba || width <= 0 || height <= 0) return;
    if (width > kMaxColumns)
        engine::log(engine::LogPriority::Warn, "BrushShape", "brush of %d columns measured over its first %d", width,
                    kMaxColumns);
    columns_ = std::min(width, kMaxColumns);
    for (int x = 0; x < columns_; ++x) {
        int first = -1;
        int count = 0;
        for (int y = 0; y < height; ++y) {
            // The row stride is the full width, not the capped column count: a 300 pixel wide
            // picture still steps 300 pixels a row.
            if (!isBright(rgba + (static_cast<ptrdiff_t>(y) * width + x) * 4)) continue;
            if (first < 0) first = y;
            ++count;
        }
        firstRow_[x] = first;
        rowCount_[x] = count;
    }
}
