#pragma once

#include <array>

#include "engine/Math.h"

// The brush's rainbow: twelve blocks of a hundred shades, entries 1 to 1200; entry 0 and the
// entries after the last block stay transparent black.
class RainbowPalette {
public:
    static constexpr int kSize = 1250;
    static constexpr int kBlocks = 12;
    static constexpr int kShadesPerBlock = 100;
    static constexpr int kLastFilled = kBlocks * kShadesPerBlock;

    RainbowPalette() { colours_.fill({0, 0, 0, 0}); }

    // setMultiColor's table.
    void fill();
    // Transparent black for an index outside the palette.
    engine::Color4B at(int index) const;

private:
    std::array<engine::Color4B, kSize> colours_;
};
