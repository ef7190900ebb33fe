#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

using Rgba = std::array<int, 4>;

// An upright RGBA picture read back from a renderer.
struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    // Addressed in design fashion: y up from the bottom row.
    Rgba at(int x, int yUp) const {
        const size_t i = (static_cast<size_t>(height - 1 - yUp) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Per channel, within the rounding of the two rasterisers.
inline void expectColour(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
}
